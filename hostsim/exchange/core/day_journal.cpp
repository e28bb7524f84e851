/*
 * Keeps a trading day's journal as text lines. JournalLine and ParseJournalLine turn an entry into
 * a line and back: the kind letter, the HHMMSS time, then the fields for that kind, with message
 * bytes written as lowercase hex or "-" when empty. DayJournal::open creates the folder and file
 * and takes a non-blocking exclusive flock. It then either loads the same day's entries through
 * readExisting, or copies the old content to journal.old and truncates the file to a new header.
 * After open the descriptor sits at the end of the file, and append writes each line with
 * writeAll, cutting back a partial line when the write fails.
 */
#include "core/day_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace exchange {

namespace {

constexpr const char* kHeader = "exchange-day 1 ";
constexpr const char* kHex = "0123456789abcdef";

std::string hex(std::string_view bytes)
{
    // Empty data is written as "-" so that the field is never blank; the whitespace split in
    // ParseJournalLine could not read a blank field back. A byte 0x1f gives b>>4 = 1 and b&15 =
    // 15, so it is written as "1f".
    if (bytes.empty())
        return "-";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int hexDigit(char c)
{
    // Only lowercase digits are accepted, matching what hex writes.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unhex(const std::string& text)
{
    if (text == "-")
        return std::string();
    // For "4a", hi is 4 and lo is 10, giving byte 74. Odd lengths and empty text are refused.
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

template <typename T> bool number(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12x" fails, and so do "+5" and, for unsigned types, "-5",
    // because from_chars does not take those signs.
    return ec == std::errc() && p == end;
}

bool validTime(const std::string& t)
{
    // Exactly six digits are required, with no check on the range of hours or minutes.
    return t.size() == 6 && t.find_first_not_of("0123456789") == std::string::npos;
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // Short writes are continued and EINTR is retried. A return of 0 counts as a failure so
        // the loop cannot spin.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

RequestPacket JournalEntry::packet() const
{
    RequestPacket p;
    p.clientSlot = clientSlot;
    p.sequence = sequence;
    for (const auto& [type, data] : messages)
        p.messages.push_back({ type, data });
    return p;
}

std::string JournalLine(const JournalEntry& e)
{
    // The line's first character is the Kind's character value.
    std::string line(1, static_cast<char>(e.kind));
    line += ' ' + e.time;
    switch (e.kind) {
    case JournalEntry::Kind::Packet:
        // Slot 3, sequence 7 at 093000 with one message of type 129 and bytes "ab" gives "K 093000
        // 3 7 1 129 6162".
        line += ' ' + std::to_string(e.clientSlot) + ' ' + std::to_string(e.sequence) + ' '
            + std::to_string(e.messages.size());
        for (const auto& [type, data] : e.messages)
            line += ' ' + std::to_string(type) + ' ' + hex(data);
        break;
    case JournalEntry::Kind::LoggedOut:
        line += ' ' + std::to_string(e.clientSlot);
        break;
    case JournalEntry::Kind::DueItems:
        break;
    }
    return line;
}

std::optional<JournalEntry> ParseJournalLine(const std::string& line)
{
    std::istringstream in(line);
    std::string kind, word;
    JournalEntry e;
    if (!(in >> kind >> e.time) || kind.size() != 1 || !validTime(e.time))
        return std::nullopt;
    switch (kind[0]) {
    case 'K': {
        std::size_t count = 0;
        // The message count must be between 1 and 1000.
        if (!(in >> word) || !number(word, e.clientSlot) || !(in >> word) || !number(word, e.sequence)
            || !(in >> word) || !number(word, count) || count == 0 || count > 1000)
            return std::nullopt;
        e.kind = JournalEntry::Kind::Packet;
        for (std::size_t i = 0; i < count; ++i) {
            int type = 0;
            std::string data;
            if (!(in >> word) || !number(word, type) || !(in >> data))
                return std::nullopt;
            auto bytes = unhex(data);
            if (!bytes)
                return std::nullopt;
            e.messages.emplace_back(type, std::move(*bytes));
        }
        break;
    }
    case 'T':
        e.kind = JournalEntry::Kind::DueItems;
        break;
    case 'O':
        e.kind = JournalEntry::Kind::LoggedOut;
        if (!(in >> word) || !number(word, e.clientSlot))
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    // Any word after the expected fields rejects the line.
    if (in >> word)
        return std::nullopt; // more than the entry holds
    return e;
}

DayJournal::~DayJournal()
{
    if (fd_ >= 0)
        ::close(fd_); // also drops the lock
}

bool DayJournal::open(
    const std::string& folder, const std::string& tradingDate, bool fresh, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // path_ is set before the error check, so path() names the journal even when open fails.
    fs::create_directories(folder, ec);
    path_ = (fs::path(folder) / "journal.txt").string();
    if (ec) {
        error = folder + ": " + ec.message();
        return false;
    }
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a second exchange fail at once instead of waiting for the lock.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error = path_ + ": the day is kept by another exchange";
        return false;
    }
    bool sameDay = false;
    // A fresh start never reads the file, so entries_ stays empty.
    if (!fresh && !readExisting(tradingDate, sameDay, error))
        return false;
    if (fresh || !sameDay) {
        // The day the journal held stays readable beside the new one.
        const fs::path old = fs::path(folder) / "journal.old";
        if (fs::file_size(path_, ec) > 0 && !ec)
            fs::copy_file(path_, old, fs::copy_options::overwrite_existing, ec);
        // Truncation, rewinding and the new header line happen in this order, so the header lands
        // at offset 0.
        if (ec || ::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0
            || !writeAll(fd_, kHeader + tradingDate + "\n")) {
            error = path_ + ": cannot start the day anew" + (ec ? ": " + ec.message() : std::string());
            return false;
        }
        entries_.clear();
    }
    ::lseek(fd_, 0, SEEK_END);
    return true;
}

bool DayJournal::readExisting(const std::string& tradingDate, bool& sameDay, std::string& error)
{
    std::string text;
    char buffer[65536];
    for (;;) {
        // pread at offset text.size() reads the whole file without moving the descriptor's
        // position.
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, static_cast<off_t>(text.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = path_ + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    if (text.empty())
        return true; // a new journal: the day starts from the data set
    std::size_t at = 0, lineNumber = 0;
    std::vector<JournalEntry> read;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        ++lineNumber;
        // The tail without a newline is truncated at its start so that the next append follows a
        // whole line.
        if (end == std::string::npos) {
            // Cut short by a stop in the middle of a write: never answered, so dropped.
            droppedTorn_ = true;
            if (::ftruncate(fd_, static_cast<off_t>(at)) != 0) {
                error = path_ + ": " + std::strerror(errno);
                return false;
            }
            break;
        }
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (lineNumber == 1) {
            if (line.rfind(kHeader, 0) != 0) {
                error = path_ + " line 1: not the journal of a simulated exchange's day";
                return false;
            }
            sameDay = line.substr(std::strlen(kHeader)) == tradingDate;
            // Another day's journal returns with sameDay false and nothing loaded, and open then
            // starts the day anew.
            if (!sameDay)
                return true; // another day's journal: nothing of it is replayed
            continue;
        }
        auto entry = ParseJournalLine(line);
        // The file is left unchanged here, because truncation happens only at the final
        // unterminated segment and that segment comes after every line already parsed.
        if (!entry) {
            error = path_ + " line " + std::to_string(lineNumber) + ": not a journal entry";
            return false;
        }
        read.push_back(std::move(*entry));
    }
    // When even the header was torn, the file is treated as another day's, and open rewrites the
    // header.
    if (lineNumber <= 1 && droppedTorn_) {
        sameDay = false; // not even the header was whole
        read.clear();
    }
    entries_ = std::move(read);
    return true;
}

bool DayJournal::append(const JournalEntry& entry)
{
    if (fd_ < 0)
        return false;
    // The end offset is remembered so that a failed write can be cut back to it.
    const off_t before = ::lseek(fd_, 0, SEEK_END);
    if (writeAll(fd_, JournalLine(entry) + "\n"))
        return true;
    // No half line stays for the next entry to follow.
    if (before >= 0 && ::ftruncate(fd_, before) == 0)
        ::lseek(fd_, before, SEEK_SET);
    return false;
}

} // namespace exchange
