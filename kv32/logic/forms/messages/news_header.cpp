// The head of a file as news text, read as the news dialog's "Get Header" takes it.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/file_reader.h"
#include "kv32/logic/forms/messages/news_form.h"

namespace {

constexpr int kHeaderLines = 7;
constexpr size_t kHeaderLineChars = 511;
// Seven lines of 511 characters with their line breaks, each character up to four bytes of
// UTF-8, after a byte-order mark: the most of a file the head can need, whatever its lines.
constexpr size_t kHeaderBytes = 3 + kHeaderLines * (kHeaderLineChars * 4 + 2);

bool Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The lines of the head of `bytes` as a line reader with a 511-character buffer takes them: up to
// a line break or 511 characters, whichever comes first. A line break right after 511 characters
// ends that line rather than making an empty one. `utf8`: a character is a UTF-8 sequence (its
// continuation bytes are not counted), else a byte. Each line is given without its break.
std::vector<std::string_view> HeadLines(std::string_view bytes, bool utf8)
{
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (lines.size() < static_cast<size_t>(kHeaderLines) && at < bytes.size()) {
        const size_t start = at;
        size_t characters = 0;
        bool broken = false;
        while (at < bytes.size()) {
            if (bytes[at] == '\n') {
                broken = true;
                break;
            }
            if (characters == kHeaderLineChars && !(utf8 && Continuation(bytes[at])))
                break;
            if (!(utf8 && Continuation(bytes[at])))
                ++characters;
            ++at;
        }
        if (!broken && at + 1 < bytes.size() && bytes[at] == '\r' && bytes[at + 1] == '\n') {
            // A CR LF right after the 511th character: the CR belongs to the break.
            broken = true;
            ++at;
        }
        std::string_view line = bytes.substr(start, at - start);
        if (broken) {
            ++at; // past the line feed
            if (line.ends_with('\r'))
                line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string_view>& lines)
{
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i)
        joined.append(i == 0 ? "" : "\r\n").append(lines[i]);
    return joined;
}

// The bytes of the lines, from the first one's start to the last one's end.
std::string_view Span(std::string_view bytes, const std::vector<std::string_view>& lines)
{
    if (lines.empty())
        return {};
    return bytes.substr(0, static_cast<size_t>(lines.back().data() + lines.back().size() - bytes.data()));
}

// The head of the file from its first `kHeaderBytes` bytes (fewer: the whole file).
NewsHeaderResult HeaderOf(const std::string& head, std::string& text, char32_t* unsendable)
{
    const bool cut = head.size() == kHeaderBytes;
    const std::string_view bytes = fw::withoutUtf8Mark(head);
    // The encoding is told from the lines whole, counted as UTF-8 characters; a file that is no
    // UTF-8 is Windows-1250, one byte a character, and its lines are counted again so.
    const std::string_view asUtf8 = Span(bytes, HeadLines(bytes, true));
    fw::UserText decoded = fw::userTextToCp1250(asUtf8, cut && asUtf8.size() == bytes.size());
    if (!decoded.ok()) {
        if (unsendable != nullptr)
            *unsendable = decoded.unmappable;
        return NewsHeaderResult::NotSendable;
    }
    // Taken as it stands: ASCII, or bytes that are no UTF-8.
    if (decoded.text == asUtf8)
        text = Joined(HeadLines(bytes, false));
    else
        text = Joined(HeadLines(decoded.text, false));
    return NewsHeaderResult::Ok;
}

} // namespace

NewsHeaderResult KvReadNewsHeader(std::istream& in, std::string& text, char32_t* unsendable)
{
    std::string head(kHeaderBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    if (in.bad())
        return NewsHeaderResult::CannotOpen;
    head.resize(static_cast<size_t>(in.gcount()));
    return HeaderOf(head, text, unsendable);
}

NewsHeaderResult KvReadNewsHeader(const std::string& path, std::string& text, char32_t* unsendable)
{
    // A folder, a pipe or a file that fails to be read is no empty file: the text typed stays.
    fw::FileReader in(path);
    std::string head;
    if (!in.isOpen() || !in.readUpTo(head, kHeaderBytes))
        return NewsHeaderResult::CannotOpen;
    return HeaderOf(head, text, unsendable);
}
