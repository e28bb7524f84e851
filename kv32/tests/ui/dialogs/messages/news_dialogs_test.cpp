// The news dialogs offscreen over the scripted router: the records they send,
// the order of the checks, the lists a changed item selects, the text fetched
// by request 69, the head of a file and the desktop opener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "fw/core/clock.h"
#include "fw/core/codepage.h"
#include "fw/core/paths.h"
#include "fw/core/profile.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/forms/messages/message_send_form.h"
#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/dialog_templates.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/messages/news_dlgs.h"
#include "kv32/ui/dialogs/messages/news_opener.h"
#include "kvcore/app/session_core.h"
#include "kvcore/app/unsendable_message.h"
#include "support/clock_support.h"
#include "support/kv32_fixture.h"
#include "support/scoped_env.h"
#include "support/security_records.h"

namespace {

using kv32test::End;
using kv32test::Msg;

// Right-pads s with spaces to a fixed-width field, so s must not be longer than width. Example:
// Pad("ISS1", 12) gives "ISS1" and eight spaces, as the issuer field of the sent records.
std::string Pad(const std::string& s, size_t width)
{
    return s + std::string(width - s.size(), ' ');
}

std::string Accepted()
{
    // The NUL is appended as a char because a literal holding "\0" would end the std::string at
    // that byte.
    return std::string("News accepted.") + '\0';
}

std::string Refused(const char* text)
{
    // The host's refusal: the text, a NUL, then "0". The dialog shows only the part before the NUL
    // (see AHostRefusalKeepsTheInput).
    return std::string(text) + '\0' + "0";
}

// Characters typed as key presses, as a keyboard layout that has them sends them.
void TypeText(QWidget* field, const QString& text)
{
    for (const QChar ch : text) {
        // Key_unknown with the character as the event text lets the field take characters that no
        // key code names. The matching release completes each keystroke.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

void Spill(const std::string& path, const std::string& bytes)
{
    // The temporary stream is opened in binary mode, so "\r\n" and non-ASCII bytes land unchanged.
    // It closes at the end of the statement, so the file is complete before the next line reads
    // it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A news head of type "ANN" in language "HU" for security "ALFA". Its time 11:22:33 shows up as
// "112233" in the amendment record, and its flags and display mode as "YN" plus the mode. Each
// string argument must fit its fixed array.
NewsRec Head(int32_t id, const char* title, const char* issuer, char display)
{
    NewsRec h;
    h.nNewsId = id;
    std::strcpy(h.szTypeCode, "ANN");
    std::strcpy(h.szType, "announcement");
    std::strcpy(h.szLanguageCode, "HU");
    std::strcpy(h.szLanguage, "Hungarian");
    std::strcpy(h.szIssuer, issuer);
    std::strcpy(h.szSecurity, "ALFA");
    h.dateTime = CDateTime(2026, 12, 10, 11, 22, 33);
    std::strcpy(h.szTitle, title);
    h.cFlag1 = 'Y';
    h.cFlag2 = 'n';
    h.cDisplayMode = display;
    return h;
}

// Seeds the reference tables the dialogs read, sets the session user that opens every record, and
// keeps a per-process temporary folder for files.
class NewsDialogs : public kv32test::Kv32Fixture {
protected:
    NewsDialogs()
        : session("TRADER01")
    {
        session.m_sUser = "TRADER01";
        session.m_bConfirm = 0;
        session.m_bSaveLogs = 0;
        ps = &session;
        for (const auto& [code, name, type] :
            { std::tuple { "ISS1", "Alfa Issuer", "ISSR" }, std::tuple { "ISS2", "Alfa Issuer Two", "ISSR" },
                std::tuple { "BRK1", "Broker One", "BROK" } }) {
            // Participants go in as ISS1, ISS2, BRK1. Only the two of type ISSR reach the issuer
            // list (2 items in SendsTheGoldenRecordOfANewItem), and index 0 is ISS1.
            ParticipantRec p;
            std::strcpy(p.szCode, code);
            std::strcpy(p.szName, name);
            std::strcpy(p.szType, type);
            ParticipantTable().AddRec(p);
        }
        for (const auto& [code, name] :
            { std::pair { "ANN", "Announcement" }, std::pair { "RES", "Result" } }) {
            NewsTypeRec t {};
            std::strcpy(t.szCode, code);
            std::strcpy(t.szName, name);
            NewsTypeTable().AddRec(t);
        }
        // HU comes second, so FillIn's language index 1 puts "HU" into the record.
        for (const auto& [code, name] : { std::pair { "EN", "English" }, std::pair { "HU", "Hungarian" } }) {
            LanguageRec l {};
            std::strcpy(l.szCode, code);
            std::strcpy(l.szName, name);
            LanguageTable().AddRec(l);
        }
        kv32test::SecuritySpec spec;
        spec.key = 1;
        spec.board = "MAIN";
        spec.instrument = "ALFA00000001";
        spec.shortName = "ALFA";
        spec.name = "Alfa shares";
        // Instrument ALFA00000001 is what an amendment carries for the head's security "ALFA".
        SecurityTable().DecodeSnapshot(kv32test::SecuritySnapshot(spec));
        // The process id in the folder name keeps test processes that run side by side apart. The
        // destructor removes the folder.
        dir = std::filesystem::temp_directory_path() / ("newsdlg-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~NewsDialogs() override
    {
        // Freeing all five tables lets each test start from the fixture's seed alone.
        for (CVorlPermTarget* t : std::initializer_list<CVorlPermTarget*> {
                 &ParticipantTable(), &NewsTypeTable(), &LanguageTable(), &SecurityTable(), &NewsTable() })
            t->Free();
        // A test's opener lambda captures its locals by reference, so it is reset before those
        // locals are gone.
        KvDesktopOpener() = {};
        ps = nullptr;
        std::filesystem::remove_all(dir);
    }

    // Filters the router's recorded requests by message type, keeping their send order.
    std::vector<Msg> Sent(int type) const
    {
        std::vector<Msg> sent;
        for (const Msg& m : router.Requests())
            if (m.type == type)
                sent.push_back(m);
        return sent;
    }

    // Issuer, type, language and title chosen.
    static void FillIn(fw::Dialog& d)
    {
        // Issuer index 0 is ISS1 and language index 1 is HU. The "\n" typed in the text goes out
        // as "\r\n".
        d.userSelect(IDC_NEWS_ISSUER, 0);
        d.userSelect(IDC_NEWS_TYPE, 0);
        d.userSelect(IDC_NEWS_LANGUAGE, 1);
        d.userType(IDC_NEWS_TITLE, "Annual report");
        d.userType(IDC_NEWS_TEXT, "First line\nSecond line");
    }

    // Members are built in declaration order, so the clock scope is in place before the session is
    // made. A new item's record carries this 09:05:07 as "090507".
    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 9, 5, 7) };
    fw::ClockScope clockScope { clock };
    CSession session;
    std::filesystem::path dir;
};

TEST_F(NewsDialogs, SendsTheGoldenRecordOfANewItem)
{
    // One canned reply answers the send. The scripted OK answers the message box that follows.
    router.Reply({ { 193, Accepted() } });
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CNewsDlg dlg;
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        // Default checkboxes of a new item, which show up in the record's flag field as "NYS".
        EXPECT_TRUE(d.isButtonChecked(IDC_NEWS_REGULAR));
        EXPECT_TRUE(d.isButtonChecked(IDC_NEWS_FLASH));
        EXPECT_FALSE(d.isButtonChecked(IDC_NEWS_INFO_FEED));
        EXPECT_EQ(d.itemCount(IDC_NEWS_ISSUER), 2) << "issuers only";
        FillIn(d);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    // The typed "\n" becomes "\r\n", so the text is 10 + 2 + 11 = 23 characters, written as
    // "0023".
    const std::string text = "First line\r\nSecond line";
    // Field widths are 12+4+2+12+12+6+40+80+3+4+5000 = 5175. No security is chosen and no
    // attachment is named, so those 12 and 80 bytes are blank.
    const std::string golden = Pad("TRADER01", 12) + "ANN " + "HU" + Pad("ISS1", 12) + Pad("", 12) + "090507"
        + Pad("Annual report", 40) + Pad("", 80) + "NYS" + "0023" + Pad(text, 5000);
    const std::vector<Msg> sent = Sent(MSGTYPE_NEWS_SEND);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 5175u);
    EXPECT_EQ(sent[0].bytes, golden);
}

TEST_F(NewsDialogs, ChecksInTheirOrderAndKeepsTheDialogOpen)
{
    // Each case fills one field more than the one before. OK must then name the first missing
    // field, put focus on it, stay open, and send nothing.
    struct Case {
        const char* name;
        void (*act)(fw::Dialog&);
        std::string box;
        uint32_t focus;
    } const cases[] = {
        { "nothing chosen", [](fw::Dialog&) {}, "Issuer is mandatory", IDC_NEWS_ISSUER },
        { "issuer only", [](fw::Dialog& d) { d.userSelect(IDC_NEWS_ISSUER, 1); }, "Type is mandatory",
            IDC_NEWS_TYPE },
        { "no language",
            [](fw::Dialog& d) {
                d.userSelect(IDC_NEWS_ISSUER, 1);
                d.userSelect(IDC_NEWS_TYPE, 1);
            },
            "Language is mandatory", IDC_NEWS_LANGUAGE },
        { "no title",
            [](fw::Dialog& d) {
                FillIn(d);
                // Everything is filled except the title, so the title check is reached only after
                // issuer, type and language pass.
                d.userType(IDC_NEWS_TITLE, "");
            },
            "Title is mandatory", IDC_NEWS_TITLE },
    };
    for (const Case& c : cases) {
        // Clears the recorded requests so Sent sees only this case's traffic.
        router.ClearRecord();
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CNewsDlg dlg;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            c.act(d);
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible()) << c.name;
            EXPECT_EQ(d.focusId(), c.focus) << c.name;
            // Cancel ends the modal run once the checks are made.
            d.userClick(fw::kIdCancel);
        });
        EXPECT_EQ(boxes.messageBoxes(), std::vector<std::string> { c.box }) << c.name;
        EXPECT_TRUE(Sent(MSGTYPE_NEWS_SEND).empty()) << c.name;
    }
}

TEST_F(NewsDialogs, AFetchedTextPastTheRecordIsRefusedNotCut)
{
    // A head that already holds its body, so no fetch is made and the router records nothing.
    NewsTable().AddRec(Head(9, "Long", "Alfa Issuer", 'S'));
    // 4990 characters plus 6 line breaks are shown as 4996. Counted with each break as two, that
    // is 4990 + 12 = 5002, which is over 5000, so OK refuses the text rather than cutting it.
    NewsTable().GetRec(0)->body
        = std::make_shared<const std::string>(std::string(4990, 'x') + std::string(6, '\n'));
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CNewsDlg dlg;
    dlg.SetMode(3, 0);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_NEWS_TEXT).size(), 4996u) << "shown whole";
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusId(), IDC_NEWS_TEXT);
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(boxes.messageBoxes(),
        std::vector<std::string> { "The text is longer than 5000 characters (a line break counts as two)." });
    EXPECT_TRUE(router.Requests().empty());
}

TEST_F(NewsDialogs, EmptyReferenceListsCloseTheDialog)
{
    // Tables are freed one more per case and never refilled. Case two therefore runs with
    // languages and types empty, and case three with all three empty. The single box each time
    // shows the order of the loads: issuers, then types, then languages.
    struct Case {
        CVorlPermTarget* table;
        const char* box;
    } const cases[] = {
        { &LanguageTable(), "Cannot load languages" },
        { &NewsTypeTable(), "Cannot load newstypes" },
        { &ParticipantTable(), "Couldn't Load Issuers" },
    };
    for (const Case& c : cases) {
        c.table->Free();
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CNewsDlg dlg;
        bool scriptRan = false;
        // The dialog closes during setup. The script sees it not visible, and the result is
        // IDCANCEL.
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) { scriptRan = d.isVisible(); });
        EXPECT_EQ(result, fw::IDCANCEL) << c.box;
        EXPECT_FALSE(scriptRan) << c.box << ": closed before anything could be typed";
        EXPECT_EQ(boxes.messageBoxes(), std::vector<std::string> { c.box });
    }
}

TEST_F(NewsDialogs, AChangedItemFetchesItsTextAndSendsTheAmendment)
{
    // Issuer "alfa issuer" matches "Alfa Issuer" exactly when case is ignored. That match wins
    // over "Alfa Issuer Two", which it is also a prefix of.
    NewsTable().AddRec(Head(77, "Other item", "Alfa Issuer Two", 'S'));
    NewsTable().AddRec(Head(4711, "Quarterly figures", "alfa issuer", 'P'));
    const std::string body = "Body line\r\nsecond  ";
    // The fetch of the text gets the length-prefixed body followed by End(). Any other request is
    // accepted.
    router.AnswerWith([&](const std::vector<Msg>& request) -> std::vector<Msg> {
        if (!request.empty() && request[0].type == MSGTYPE_NEWS_REQ)
            return { { MSGTYPE_NEWS_REQ, "0019" + body }, End() };
        return { { 193, Accepted() } };
    });
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    const std::string file = (dir / "Jelent\xe9s.pdf").string();
    Spill(file, "pdf");
    CNewsDlg dlg;
    dlg.SetMode(3, 1);
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_NEWS_TITLE), "Quarterly figures");
        EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), "Body line\nsecond");
        EXPECT_EQ(d.itemText(IDC_NEWS_ISSUER), "Alfa Issuer") << "exact match before prefix";
        EXPECT_EQ(d.itemText(IDC_NEWS_TYPE), "Announcement");
        EXPECT_EQ(d.itemText(IDC_NEWS_LANGUAGE), "Hungarian");
        EXPECT_EQ(d.itemText(IDC_NEWS_SECURITY), "ALFA");
        EXPECT_TRUE(d.isButtonChecked(IDC_NEWS_INFO_FEED));
        EXPECT_FALSE(d.isButtonChecked(IDC_NEWS_FLASH));
        EXPECT_TRUE(d.isButtonChecked(IDC_NEWS_URGENT));
        d.userClick(fw::kIdOk);
        EXPECT_FALSE(d.isVisible());
    });
    const std::vector<Msg> asked = Sent(MSGTYPE_NEWS_REQ);
    ASSERT_EQ(asked.size(), 1u);
    // The request key is the user padded to 12, then the item id as 8 zero-filled digits: 4711
    // gives "00004711".
    EXPECT_EQ(asked[0].bytes, Pad("TRADER01", 12) + "00004711");
    const std::vector<Msg> sent = Sent(MSGTYPE_NEWS_AMEND);
    ASSERT_EQ(sent.size(), 1u);
    const std::string text = "Body line\r\nsecond";
    // The time comes from the head, not from the clock. The text is sent again trimmed: 9 + 2 + 6
    // = 17 characters, "0017".
    EXPECT_EQ(sent[0].bytes,
        Pad("TRADER01", 12) + "00004711" + "ANN " + "HU" + Pad("ISS1", 12) + "ALFA00000001" + "112233"
            + Pad("Quarterly figures", 40) + Pad("", 80) + "YNP" + "0017" + Pad(text, 5000));
    // A new item's 5175 bytes plus the 8-digit id make 5183.
    EXPECT_EQ(sent[0].bytes.size(), 5183u);
}

TEST_F(NewsDialogs, AnAmendmentNamesItsAttachment)
{
    NewsTable().AddRec(Head(12, "With file", "Alfa Issuer", 'N'));
    NewsTable().GetRec(0)->body = std::make_shared<const std::string>("Known text");
    // The upload goes to a site that is not there: nothing is sent and the dialog stays.
    const std::string ini = dir.string();
    // The INI folder is taken from VEXA_INI_DIR. Its FTP site cannot be reached, so the upload
    // fails and the message-box text starts with "Cannot connect to FTP site: ".
    Spill(ini + "/kv32.ini", "[NEWS]\nFtpUrl=ftp://127.0.0.1:1/ftp\nFtpPassive=1\n");
    kvtest::ScopedEnv env("VEXA_INI_DIR", ini);
    // The path as the file system names the file (UTF-8).
    const std::string file = ini + "/K\xc3\xb6zlem\xc3\xa9ny.pdf";
    Spill(file, "pdf");
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CNewsDlg dlg;
    dlg.SetMode(3, 0);
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), "Known text") << "no fetch for a head with its text";
        d.userType(IDC_NEWS_PATH, file);
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible()) << "a failed upload keeps the dialog";
        EXPECT_EQ(d.itemText(IDC_NEWS_PATH), file);
        d.userClick(fw::kIdCancel);
    });
    ASSERT_EQ(boxes.messageBoxes().size(), 1u);
    EXPECT_EQ(boxes.messageBoxes()[0].rfind("Cannot connect to FTP site: ", 0), 0u)
        << boxes.messageBoxes()[0];
    EXPECT_TRUE(router.Requests().empty());

    // With the file's name in the record: the builder alone, as the upload needs a server.
    CNewsForm form;
    // Builds the amendment record directly, with an attachment name, without going through the
    // upload.
    ASSERT_EQ(form.Open(3, 0, CDateTime(2026, 12, 10, 8, 0, 0)), CNewsForm::kOpened);
    int code = 0;
    const std::string record = form.BuildRecord("K\xf6zlem\xe9ny.pdf", code);
    EXPECT_EQ(code, MSGTYPE_NEWS_AMEND);
    ASSERT_EQ(record.size(), 5183u);
    // Offsets follow the widths: user 0–12, id 12–20, type, language, issuer, security and time up
    // to 56, title 56–96, attachment name 96–176, flags 176–179, length 179–183.
    EXPECT_EQ(record.substr(12, 8), "00000012");
    EXPECT_EQ(record.substr(96, 80), Pad("K\xf6zlem\xe9ny.pdf", 80));
    // The head's display mode 'N' is the third flag. "Known text" is 10 characters, "0010".
    EXPECT_EQ(record.substr(176, 3), "YNN");
    EXPECT_EQ(record.substr(179, 4), "0010");
}

TEST_F(NewsDialogs, AHostRefusalKeepsTheInput)
{
    // 192 is answered with a refusal, so the dialog keeps everything typed and shows only the
    // refusal's text.
    router.Reply({ { 192, Refused("No rights to publish.") } });
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CNewsDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        FillIn(d);
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.itemText(IDC_NEWS_TITLE), "Annual report");
        EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), "First line\nSecond line");
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(boxes.messageBoxes(), std::vector<std::string> { "No rights to publish." });
    // The refused record was still sent once.
    EXPECT_EQ(Sent(MSGTYPE_NEWS_SEND).size(), 1u);
}

TEST_F(NewsDialogs, AnUnknownIssuerSelectsNothing)
{
    struct Case {
        const char* issuer;
        std::string shown;
    } const cases[] = {
        { "", "" }, // an issuer code the participants do not know leaves an empty name
        { "Alfa", "" }, // two issuers begin with it
        { "alfa issuer t", "Alfa Issuer Two" },
        { "ALFA ISSUER", "Alfa Issuer" },
    };
    for (const Case& c : cases) {
        // Freed each time so the head this case adds is record 0, the one the dialog shows.
        NewsTable().Free();
        NewsTable().AddRec(Head(5, "Item", c.issuer, 'S'));
        NewsTable().GetRec(0)->body = std::make_shared<const std::string>("x");
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CNewsDlg dlg;
        dlg.SetMode(3, 0);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_NEWS_ISSUER), c.shown) << c.issuer;
            d.userClick(fw::kIdCancel);
        });
    }
    NewsTable().Free();
    // An issuer name that selects nothing leaves the combo empty, so OK stops at the first check.
    NewsTable().AddRec(Head(5, "Item", "", 'S'));
    NewsTable().GetRec(0)->body = std::make_shared<const std::string>("x");
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CNewsDlg dlg;
    dlg.SetMode(3, 0);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        d.userClick(fw::kIdOk);
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(boxes.messageBoxes(), std::vector<std::string> { "Issuer is mandatory" });
}

TEST_F(NewsDialogs, GetHeaderTakesTheHeadOfAFile)
{
    std::string nine;
    for (int i = 1; i <= 9; ++i)
        nine += "line " + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        std::string bytes; // empty: no file
        std::string text;
        std::string box;
    } const cases[] = {
        { "nine lines", nine, "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7", "" },
        // A line is read up to its 511th character; the rest of it is read as the next line.
        { "a 600-character line", std::string(600, 'a') + "\nnext\n",
            std::string(511, 'a') + "\n" + std::string(89, 'a') + "\nnext", "" },
        { "a line break right after the 511th character", std::string(511, 'a') + "\r\nnext\n",
            std::string(511, 'a') + "\nnext", "" },
        { "UTF-8", "\xc3\x81rfolyam \xc5\x91r\xc3\xbclt\n", "\xc1rfolyam \xf5r\xfclt", "" },
        { "UTF-8 after a byte-order mark", "\xEF\xBB\xBF\xc3\x81rfolyam\r\nRates\r\n", "\xc1rfolyam\nRates",
            "" },
        { "ASCII after a byte-order mark", "\xEF\xBB\xBFRates\n", "Rates", "" },
        // The line is cut at its 511th character, which is the 511th and 512th byte.
        { "UTF-8 cut after a two-byte character", std::string(510, 'a') + "\xc5\x91xyz\n",
            std::string(510, 'a') + "\xf5\nxyz", "" },
        // A long form of a slash is no UTF-8: the bytes are Windows-1250 letters.
        { "a malformed UTF-8 sequence", "x\xc0\xafy \xc3\x81\n", "x\xc0\xafy \xc3\x81", "" },
        { "Windows-1250", "\xc1rfolyam\n", "\xc1rfolyam", "" },
        { "missing", "", "", "Cannot open file:  *" },
        // The character that keeps the file out is named, not the file.
        { "UTF-8 with a character Windows-1250 lacks", "\xc3\x81rfolyam \xe6\x97\xa5\n", "",
            "The text holds a character that cannot be sent: U+65E5" },
    };
    // One path serves every case. It is removed first so that the "missing" case does not find an
    // earlier case's file.
    for (const Case& c : cases) {
        const std::string path = (dir / "head.txt").string();
        std::filesystem::remove(path);
        // An empty byte string means no file is written.
        if (!c.bytes.empty())
            Spill(path, c.bytes);
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CNewsDlg dlg;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            d.userType(IDC_NEWS_PATH, path);
            d.userClick(IDC_NEWS_GET_HEADER);
            EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), c.text) << c.name;
            d.userClick(fw::kIdCancel);
        });
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.messageBoxes().empty()) << c.name;
        } else {
            ASSERT_EQ(boxes.messageBoxes().size(), 1u) << c.name;
            std::string box = c.box;
            // A '*' in the expected text is replaced with this case's file path, which depends on
            // the process id.
            if (const size_t star = box.find('*'); star != std::string::npos)
                box.replace(star, 1, path);
            EXPECT_EQ(boxes.messageBoxes()[0], box) << c.name;
        }
    }
}

// The attachment's folder stays on this machine and takes any character; its name goes with the
// news and is refused when it holds a character the host cannot carry, in either language.
TEST_F(NewsDialogs, AnAttachmentsFolderTakesAnyCharacterItsNameIsChecked)
{
    NewsTable().AddRec(Head(12, "With file", "Alfa Issuer", 'N'));
    NewsTable().GetRec(0)->body = std::make_shared<const std::string>("Known text");
    struct Case {
        const char* name;
        const char* path; // UTF-8, typed as keys
        bool refused;
    };
    // Typed a key at a time, like a user's layout would send it. The folder's letter is never
    // sent, but a name holding it would be.
    const Case cases[] = {
        { "a folder with a Cyrillic letter", "/nowhere/\xd0\x96/report.pdf", false },
        { "a name with a Cyrillic letter", "/nowhere/\xd0\x96report.pdf", true },
    };
    // An upload that gets past the check goes to a site that is not there.
    Spill(dir.string() + "/kv32.ini", "[NEWS]\nFtpUrl=ftp://127.0.0.1:1/ftp\nFtpPassive=1\n");
    kvtest::ScopedEnv env("VEXA_INI_DIR", dir.string());
    // Both languages run the same cases. The language is put back to English at the end so later
    // tests read English texts.
    for (const bool hungarian : { false, true }) {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (hungarian ? " hu" : " en"));
            fw::test::Script boxes;
            boxes.answerMessageBox(fw::IDOK);
            CNewsDlg dlg;
            dlg.SetMode(3, 0);
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                d.gotoItem(IDC_NEWS_PATH);
                TypeText(d.item(IDC_NEWS_PATH), QString::fromUtf8(c.path));
                d.userClick(fw::kIdOk);
                EXPECT_TRUE(d.isVisible());
                if (c.refused) {
                    EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_NEWS_PATH));
                }
                d.userClick(fw::kIdCancel);
            });
            // The folder passes; the upload then fails and says so.
            ASSERT_EQ(boxes.messageBoxes().size(), 1u);
            // The boxes hold text in the host code page, so the expected text is converted from
            // UTF-8 before comparing.
            const std::string named = fw::utf8ToCp1250(hungarian
                    ? "A sz\xc3\xb6vegben nem k\xc3\xbcldhet\xc5\x91 karakter van: U+0416"
                    : "The text holds a character that cannot be sent: U+0416")
                                          .text;
            // Only the refused name shows the unsendable-character text. The folder case shows the
            // failed-upload text instead.
            EXPECT_EQ(boxes.messageBoxes()[0] == named, c.refused) << boxes.messageBoxes()[0];
            EXPECT_TRUE(router.Requests().empty());
        }
    }
    fw::setLanguage(fw::Language::English);
}

// The bytes this process has read from files so far (the kernel's count).
long long BytesReadByThisProcess()
{
    // On Linux, rchar counts bytes passed through read calls, cache hits included. Where the file
    // cannot be opened, the loop never matches and -1 is returned.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// An endless line without a break, counting what is taken from it.
class EndlessLine : public std::streambuf {
public:
    // The total number of characters handed out so far, in 4096-character steps.
    size_t given = 0;

protected:
    int_type underflow() override
    {
        // Each refill hands out 4096 'a's and never reports end of file. A reader that waits for a
        // line break would never stop.
        chunk_.assign(4096, 'a');
        given += chunk_.size();
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::string chunk_;
};

// Get Header reads no more of a file than it keeps: seven lines of 511 characters, however long
// the file's first line is.
TEST_F(NewsDialogs, GetHeaderOfAHugeLineReadsOnlyWhatItKeeps)
{
    // A file with no break is cut into lines of 511, of which seven are kept: 7 × 511 characters
    // joined by "\n".
    std::string seven;
    for (int i = 0; i < 7; ++i)
        seven += (i == 0 ? "" : "\n") + std::string(511, 'a');
    EndlessLine endless;
    std::istream in(&endless);
    std::string text;
    ASSERT_EQ(KvReadNewsHeader(in, text), NewsHeaderResult::Ok);
    EXPECT_EQ(MsgTextLf(text), seven);
    // Seven lines need 3577 characters, so a bound of 20 KiB allows a few 4096-character refills
    // and no more.
    EXPECT_LE(endless.given, 20u * 1024) << "a line without end is read only as far as the head goes";

    // The same through the dialog, of a 48 MB file without a line break.
    const std::string path = (dir / "huge.txt").string();
    {
        // 48 blocks of 1 MiB with no line break anywhere.
        std::ofstream out(path, std::ios::binary);
        const std::string block(1 << 20, 'a');
        for (int i = 0; i < 48; ++i)
            out << block;
    }
    fw::test::Script boxes;
    CNewsDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        d.userType(IDC_NEWS_PATH, path);
        // When /proc is unreadable, before is -1 and the bound on bytes read is skipped.
        const long long before = BytesReadByThisProcess();
        d.userClick(IDC_NEWS_GET_HEADER);
        const long long read = BytesReadByThisProcess() - before;
        EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), seven);
        if (before >= 0) {
            EXPECT_LT(read, 4LL << 20) << "of a 48 MB file";
        }
        d.userClick(fw::kIdCancel);
    });
    EXPECT_TRUE(boxes.messageBoxes().empty());
}

// Every road by which the news dialog takes a path, in both languages: the Open dialog (and the
// folder it remembers in the profile, where the next Open starts), the path typed into its field.
// A file "jelentés.txt" in "Letöltések" is read by Get Header and handed to the desktop by View
// under the name the file system gives it; a name with a letter the host's code page lacks is
// refused with that letter named before anything is uploaded or sent.
TEST_F(NewsDialogs, AFileUnderAHungarianNameIsTakenOnEveryRoadOfTheDialog)
{
    // The path fields of every template the program registers: the attachment's is the one there
    // is, walked here; a path field added later fails this until its dialog is walked too.
    Kv32RegisterDialogTemplates();
    // After registration, exactly one template path field exists: the news dialog's attachment
    // field.
    EXPECT_EQ(fw::pathFields(), (std::vector<std::pair<uint32_t, uint32_t>> { { IDD_NEWS, IDC_NEWS_PATH } }));

    const std::string folder = (dir / "Let\xc3\xb6lt\xc3\xa9sek").string();
    const std::string file = folder + "/jelent\xc3\xa9s.txt";
    std::filesystem::create_directories(folder);
    Spill(file, "\xc3\x89ves jelent\xc3\xa9s\n");
    // Same folder as the file, but its name holds a letter that the host code page lacks.
    Spill(folder + "/\xd0\x96.txt", "x");
    // An upload that got past the check would go to a site that is not there, and say so.
    Spill(dir.string() + "/kv32.ini", "[NEWS]\nFtpUrl=ftp://127.0.0.1:1/ftp\nFtpPassive=1\n");
    kvtest::ScopedEnv env("VEXA_INI_DIR", dir.string());
    std::vector<std::string> opened;
    // Records the paths that View hands to the desktop instead of opening anything.
    KvDesktopOpener() = [&](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    for (const bool hungarian : { false, true }) {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        for (const bool typed : { false, true }) {
            SCOPED_TRACE(std::string(hungarian ? "hu " : "en ") + (typed ? "typed" : "picked"));
            // The picked runs store LastFilePath in this INI. Writing it fresh each run keeps a
            // remembered folder from reaching the next run.
            std::filesystem::remove(dir / "kv32.ini");
            Spill(dir.string() + "/kv32.ini", "[NEWS]\nFtpUrl=ftp://127.0.0.1:1/ftp\nFtpPassive=1\n");
            opened.clear();
            fw::test::Script script;
            if (!typed) {
                // The first Open picks the file. The second is cancelled, which leaves the path
                // field as it was.
                script.answerFile(file);
                script.answerFile(std::nullopt);
            }
            script.answerMessageBox(fw::IDOK);
            CNewsDlg dlg;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                if (typed) {
                    d.gotoItem(IDC_NEWS_PATH);
                    TypeText(d.item(IDC_NEWS_PATH), QString::fromUtf8(file.c_str()));
                } else {
                    d.userClick(IDC_NEWS_OPEN);
                    // The next Open starts in the folder of the file picked.
                    d.userClick(IDC_NEWS_OPEN);
                }
                EXPECT_EQ(d.itemText(IDC_NEWS_PATH), file);
                d.userClick(IDC_NEWS_GET_HEADER);
                EXPECT_EQ(d.itemText(IDC_NEWS_TEXT), "\xc9ves jelent\xe9s");
                d.userClick(IDC_NEWS_VIEW);
                // The same folder, a name the host's code page cannot carry.
                d.setItemText(IDC_NEWS_PATH, folder + "/\xd0\x96.txt");
                FillIn(d);
                d.userClick(fw::kIdOk);
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_NEWS_PATH));
                d.userClick(fw::kIdCancel);
            });
            EXPECT_EQ(opened, std::vector<std::string> { file });
            ASSERT_EQ(script.messageBoxes().size(), 1u);
            // The expected text comes in the current language, naming code point 0416.
            EXPECT_EQ(script.messageBoxes()[0], KvUnsendableMessage(0x0416));
            EXPECT_TRUE(router.Requests().empty()) << "nothing is sent";
            if (!typed) {
                ASSERT_EQ(script.fileRequests().size(), 2u);
                // The second Open starts in the folder of the first pick, shown as that folder
                // with a trailing slash.
                EXPECT_EQ(script.fileRequests()[1].defaultName, folder + "/");
                EXPECT_EQ(fw::Profile("kv32.ini").getString("NEWS", "LastFilePath"), folder);
            }
        }
    }
    fw::setLanguage(fw::Language::English);
}

TEST_F(NewsDialogs, ViewOpensTheFileThroughTheDesktop)
{
    const std::string file = (dir / "report.pdf").string();
    Spill(file, "pdf");
    std::vector<std::string> opened;
    struct Case {
        const char* name;
        std::string path;
        bool desktopTakes;
        int code;
        std::string box;
    } const cases[] = {
        { "opened", file, true, 0, "" },
        { "missing file", (dir / "none.pdf").string(), true, 2, "The specified file was not found" },
        { "missing folder", (dir / "none" / "x.pdf").string(), true, 3, "The specified path was not found." },
        { "nothing opens it", file, false, 31,
            "There is no application associated with the given filename extension." },
    };
    for (const Case& c : cases) {
        // The opener is reset per case so it returns this case's answer. The files that do not
        // exist never reach it.
        KvDesktopOpener() = [&](const std::string& path) {
            opened.push_back(path);
            return c.desktopTakes;
        };
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        // The return code and the message box depend on the case: 0 with no box when opened, 2 for
        // a missing file, 3 for a missing folder, 31 when nothing takes the file.
        EXPECT_EQ(KvOpenNewsDocument(c.path), c.code) << c.name;
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.messageBoxes().empty()) << c.name;
        } else {
            EXPECT_EQ(boxes.messageBoxes(), std::vector<std::string> { c.box }) << c.name;
        }
    }
    // Only the two cases whose file exists reached the desktop.
    EXPECT_EQ(opened, (std::vector<std::string> { file, file }));
    EXPECT_EQ(KvShellErrorText(5), "The operating system denied access to the specified file.");
    // Code 7 gives "Unknown error".
    EXPECT_EQ(KvShellErrorText(7), "Unknown error");
}

TEST(NewsTextReply, DecodesOnlyWhatTheMessageHolds)
{
    struct Case {
        std::string message;
        bool ok;
        std::string text;
    } const cases[] = {
        { "0000", true, "" },
        { "0005Hello", true, "Hello" },
        { "0008Hi      ", true, "Hi" },
        { "5   Hello", true, "Hello" },
        { "0009Hello", false, "" },
        { "00x5Hello", false, "" },
        { "    Hello", false, "" },
        { "00", false, "" },
    };
    for (const Case& c : cases) {
        // Preset so the check shows that only a successful decode writes the text; on failure the
        // text goes unchecked.
        std::string text = "unchanged";
        EXPECT_EQ(DecodeNewsTextReply(c.message, text), c.ok) << c.message;
        if (c.ok) {
            EXPECT_EQ(text, c.text) << c.message;
        }
    }
}

TEST_F(NewsDialogs, TheFetchedTextLandsOnTheRequestedHead)
{
    NewsTable().AddRec(Head(1, "First", "Alfa Issuer", 'S'));
    NewsTable().AddRec(Head(2, "Second", "Alfa Issuer", 'S'));
    struct Case {
        std::string reply;
        int stored;
        std::string text;
    } const cases[] = {
        { "0004Text", 1, "Text" },
        { "0003New ", 1, "New" }, // a new fetch replaces the body
        { "0099Short", 0, "" },
    };
    for (const Case& c : cases) {
        // Cleared each case so every fetch starts from a head without text.
        NewsTable().GetRec(1)->body.reset();
        router.Reply({ { MSGTYPE_NEWS_REQ, c.reply }, End() });
        // A reply claiming 99 characters but holding 5 fails to decode, so nothing is stored and 0
        // is returned.
        EXPECT_EQ(KvFetchNewsText(1), c.stored) << c.reply;
        EXPECT_FALSE(NewsTable().GetRec(0)->body) << c.reply << ": the other head stays as it was";
        if (c.stored) {
            ASSERT_TRUE(NewsTable().GetRec(1)->body);
            EXPECT_EQ(*NewsTable().GetRec(1)->body, c.text);
        }
    }
    // The user is padded to 12, then the number comes as 8 zero-filled digits.
    EXPECT_EQ(NewsTextRequestKey(2), Pad("TRADER01", 12) + "00000002");
}

TEST_F(NewsDialogs, ItemAndReceivedNewsShowTheirItems)
{
    NewsTable().AddRec(Head(1, "Urgent one", "Alfa Issuer", 'P'));
    NewsTable().AddRec(Head(2, "Regular one", "Alfa Issuer", 'S'));
    // The item dialog fetches its text. "0009" gives the 9 characters "Full text".
    router.Reply({ { MSGTYPE_NEWS_REQ, "0009Full text" }, End() });
    CNewsItemDlg item(1);
    fw::test::runModal(item, [](fw::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Regular one");
        EXPECT_EQ(d.itemText(IDC_ITEM_TEXT), "Full text");
        EXPECT_EQ(d.itemText(IDC_ITEM_ISSUER), "Alfa Issuer");
        EXPECT_FALSE(d.itemText(IDC_ITEM_TIME).empty());
        d.userClick(fw::kIdOk);
    });
    // With record 0's display mode 'P', the receive dialog shows its title. Once it is set to 'S',
    // like the other head, it shows none.
    for (const bool urgent : { true, false }) {
        if (!urgent)
            NewsTable().GetRec(0)->cDisplayMode = 'S';
        CNewsRecvDlg recv;
        fw::test::runModal(recv, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_RECV_NEWS_TITLE), urgent ? "Urgent one" : "");
            d.userClick(fw::kIdOk);
        });
    }
}

} // namespace
