// The text files a user may write with another program: the news file whose head becomes a news
// text, the order lists in the tagged and in the tab-delimited form, the local permission file and
// the settings file. Saved as UTF-8 with or without a byte-order mark or as Windows-1250, with a
// multi-byte character where a line or a field is cut, each is read as the user wrote it, or
// refused with a message, in English and in Hungarian, that names the character that is really
// there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/profile.h"
#include "fw/core/strings.h"
#include "kv32/logic/filters/order_list.h"
#include "kv32/logic/filters/order_list_import.h"
#include "kv32/logic/forms/messages/news_form.h"
#include "kv32/logic/host/local_permissions.h"
#include "kvcore/app/unsendable_message.h"
#include "logic/filters/private_order_samples.h"
#include "logic/security_test_fixture.h"

namespace kv32test {
namespace {

namespace fs = std::filesystem;

// Where the user's words go in a file.
constexpr std::string_view kPlace = "WORDS";
const std::string kMark = "\xEF\xBB\xBF";
// "Árfolyam őrült" as UTF-8; the file's other text is the program's own.
const std::string kWords = "\xc3\x81rfolyam \xc5\x91r\xc3\xbclt";
// A Cyrillic letter, which Windows-1250 lacks.
const std::string kWordsBeyondCp1250 = "\xc3\x81rfolyam \xd0\x96";

// What a reader made of the file: the words as the program took them, or what the user is told.
struct Outcome {
    std::string taken;
    std::string refusal;
};

struct Reader {
    const char* name;
    const char* fileName;
    // The file in Windows-1250 as the program or its user writes it, kPlace for the words.
    std::function<std::string()> file;
    std::function<Outcome(const fs::path&)> read;
    // A value that names a folder or a program keeps the file's own bytes; other texts are the
    // program's Windows-1250 text.
    bool keepsBytes = false;
    // What a file that holds no free text reads as (the permission file); empty when the words.
    std::string fixedTaken;
    // The characters a line or a field keeps (0: no limit), and text past them that is dropped.
    size_t keeps = 0;
    std::string beyond;
};

std::string Replaced(std::string text, std::string_view what, const std::string& with)
{
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << text;
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// The file in the encoding the user saved it in, the words as they are in that encoding.
std::string Saved(const std::string& cp1250File, const std::string& words, bool utf8, bool mark)
{
    const std::string file = utf8 ? fw::cp1250ToUtf8(cp1250File) : cp1250File;
    return (mark ? kMark : std::string()) + Replaced(file, kPlace, words);
}

std::string Cp1250(const std::string& utf8)
{
    const fw::ToCp1250Result converted = fw::utf8ToCp1250(utf8);
    EXPECT_TRUE(converted.ok()) << utf8;
    return converted.text;
}

std::string Refusal(bool hungarian, const char* code)
{
    return Cp1250(std::string(hungarian ? "A szövegben nem küldhető karakter van: "
                                        : "The text holds a character that cannot be sent: ")
        + code);
}

class UserTextFiles : public SecurityFixture {
protected:
    UserTextFiles()
    {
        book.EndSession();
        Feed(SecurityTable(), 17, SecuritySnapshot(SecuritySpec()));
        fs::create_directories(dir);
    }
    ~UserTextFiles() override
    {
        book.EndSession();
        fw::setLanguage(fw::Language::English);
        fs::remove_all(dir);
    }

    // One private order of the book, its broker reference the user's words, as the export writes it.
    std::string OrderListFile(OrderListForm form)
    {
        PrivateOrder order = kFirst;
        order.reference = kPlace;
        book.RemoveAll();
        EXPECT_EQ(book.AddFromEntry(order.EntryText(), -1), 0);
        std::string text;
        if (form == OrderListForm::Tagged) {
            EXPECT_TRUE(ExportPrivateOrdersXml(*book.GetAt(0), text));
        } else {
            WritePrivateOrderTextHeader(text);
            EXPECT_TRUE(ExportPrivateOrderLine(*book.GetAt(0), text));
        }
        return text;
    }

    static Outcome ImportedReference(const fs::path& path)
    {
        std::vector<std::string> told;
        const COrderListImport read = ImportPrivateOrdersFile(path, [&](const COrderListDiagnostic& d) {
            told.push_back(d.Text());
            return false;
        });
        if (!read.FileErrorText().empty())
            told.insert(told.begin(), read.FileErrorText());
        if (!told.empty() || read.orders.size() != 1)
            return { "", told.empty() ? "no order" : told.front() };
        std::string reference = read.orders[0].szReference;
        reference.erase(reference.find_last_not_of(' ') + 1);
        return { reference, "" };
    }

    std::vector<Reader> Readers()
    {
        return {
            { "news file head", "news.txt",
                [] { return std::string("Rates\r\n") + std::string(kPlace) + "\r\n"; },
                [](const fs::path& path) -> Outcome {
                    std::string text;
                    char32_t character = 0;
                    if (KvReadNewsHeader(path.string(), text, &character) == NewsHeaderResult::NotSendable)
                        return { "", KvUnsendableMessage(character) };
                    // The rest of a long line is read as the next line: the words' line is the first.
                    const std::string taken = Replaced(text, "Rates\r\n", "");
                    return { taken.substr(0, taken.find("\r\n")), "" };
                },
                false, "", 511, "xyz" },
            { "tagged order list", "book.odl", [this] { return OrderListFile(OrderListForm::Tagged); },
                ImportedReference, false, "", 40, "" },
            { "tab-delimited order list", "book.txt", [this] { return OrderListFile(OrderListForm::Text); },
                ImportedReference, false, "", 40, "" },
            { "local permission file", kKvLocalPermissionFile,
                [] { return "; " + std::string(kPlace) + "\r\n[MsgTypes]\r\n132=1\r\n"; },
                [](const fs::path& path) -> Outcome {
                    const std::optional<CKvLocalPermissions> read = KvReadLocalPermissions(path);
                    if (!read)
                        return { "", "not read" };
                    std::string taken;
                    for (const auto& [type, value] : read->msgTypes)
                        taken += std::to_string(type) + "=" + std::to_string(value);
                    return { taken, "" };
                },
                false, "132=1", 0, "" },
            { "settings file", "kv32.ini",
                [] { return "[general]\r\nSettingsPath=/home/" + std::string(kPlace) + "\r\n"; },
                [](const fs::path& path) -> Outcome {
                    return { Replaced(fw::Profile(path.string()).getString("general", "SettingsPath"),
                                 "/home/", ""),
                        "" };
                },
                true, "", 0, "" },
        };
    }

    CLocalOrderTable& book = LocalOrderTable();
    fs::path dir = fs::temp_directory_path() / ("kv32_user_text_" + std::to_string(::getpid()));
};

TEST_F(UserTextFiles, ReadAsTheUserWroteThemOrRefusedWithTheCharacterNamed)
{
    struct Case {
        const char* name;
        std::string words; // UTF-8 unless saved in Windows-1250
        bool utf8;
        bool mark;
        bool cut; // the words fill the line or field and a multi-byte character ends them
        const char* refusedCode; // for a reader that takes the words into Windows-1250
    };
    const Case cases[] = {
        { "Windows-1250", kWords, false, false, false, nullptr },
        { "UTF-8", kWords, true, false, false, nullptr },
        { "UTF-8 with a byte-order mark", kWords, true, true, false, nullptr },
        { "Windows-1250 after a byte-order mark", kWords, false, true, false, nullptr },
        { "UTF-8, a multi-byte character at the cut", "\xc5\x91", true, false, true, nullptr },
        { "UTF-8 with a mark, a multi-byte character at the cut", "\xc5\x91", true, true, true, nullptr },
        { "UTF-8 with a character Windows-1250 lacks", kWordsBeyondCp1250, true, false, false, "U+0416" },
        { "UTF-8 with a mark and a character Windows-1250 lacks", kWordsBeyondCp1250, true, true, false,
            "U+0416" },
        // Not UTF-8 (a long form of a slash): the bytes are Windows-1250 letters, nothing is named.
        { "a malformed UTF-8 sequence", "x\xc0\xafy", false, false, false, nullptr },
        { "a malformed UTF-8 sequence after a mark", "x\xc0\xafy", false, true, false, nullptr },
    };
    for (const bool hungarian : { false, true }) {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        for (const Reader& reader : Readers()) {
            for (const Case& c : cases) {
                if (c.cut && reader.keeps == 0)
                    continue;
                SCOPED_TRACE(std::string(hungarian ? "hu " : "en ") + reader.name + ": " + c.name);
                std::string words = c.words;
                if (c.cut)
                    words = std::string(reader.keeps - 1, 'a') + words + reader.beyond;
                const std::string saved = c.utf8 ? words : (c.words == kWords ? Cp1250(words) : words);
                const fs::path path = dir / reader.fileName;
                std::ofstream(path, std::ios::binary | std::ios::trunc)
                    << Saved(reader.file(), saved, c.utf8, c.mark);

                const Outcome outcome = reader.read(path);
                if (c.refusedCode != nullptr && !reader.keepsBytes && reader.fixedTaken.empty()) {
                    EXPECT_EQ(outcome.refusal, Refusal(hungarian, c.refusedCode));
                    EXPECT_EQ(outcome.taken, "");
                    continue;
                }
                EXPECT_EQ(outcome.refusal, "");
                if (!reader.fixedTaken.empty()) {
                    EXPECT_EQ(outcome.taken, reader.fixedTaken);
                    continue;
                }
                std::string expected = reader.keepsBytes || !c.utf8 ? saved : Cp1250(saved);
                if (c.cut)
                    expected.resize(reader.keeps);
                EXPECT_EQ(outcome.taken, expected);
            }
        }
    }
}

} // namespace
} // namespace kv32test
