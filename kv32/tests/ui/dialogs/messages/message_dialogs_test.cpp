// The message dialogs offscreen over the scripted router: the records they
// send, the rules of the send dialog, and what the two reading dialogs show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QPlainTextEdit>

#include "fw/core/clock.h"
#include "fw/core/codepage.h"
#include "fw/core/rescheck.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/forms/messages/message_send.h"
#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/messages/msg_dlgs.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/session_core.h"
#include "support/clock_support.h"
#include "support/kv32_fixture.h"

namespace {

using kv32test::Msg;

// Right-pads with spaces to the fixed width of a wire-record field; for example Pad("BRK2", 12)
// gives "BRK2" followed by 8 spaces. s must not be longer than width, or the unsigned subtraction
// wraps and the string constructor throws.
std::string Pad(const std::string& s, size_t width)
{
    return s + std::string(width - s.size(), ' ');
}

// Reply payload of an accepted send: the text and a terminating NUL. SendOutcomes shows only
// "Message accepted." reaching the box.
std::string Accepted()
{
    return std::string("Message accepted.") + '\0';
}

// Reply payload of a refusal: the text, a NUL, then "0". Paired with reply type 192, the box shows
// the text alone.
std::string Refused(const char* text)
{
    return std::string(text) + '\0' + "0";
}

void AddFirm(const char* code, const char* name, const char* type)
{
    ParticipantRec p;
    std::strcpy(p.szCode, code);
    std::strcpy(p.szName, name);
    std::strcpy(p.szType, type);
    ParticipantTable().AddRec(p);
}

void AddTrader(const char* code, const char* name, const char* firm)
{
    TraderRec t;
    std::strcpy(t.szCode, code);
    std::strcpy(t.szName, name);
    std::strcpy(t.szFirm, firm);
    TraderTable().AddRec(t);
}

// Builds a message from BRK2T1 of BRK2, timed 14:30:05 and keyed "00000042". EditMode expects that
// time and key, taken from the record rather than the clock, in the change records it sends.
ExchMessageRec Message(const char* text, char display, char status, const char* toUser, const char* toFirm)
{
    ExchMessageRec m {};
    m.time = CDateTime(2026, 12, 10, 14, 30, 5);
    std::strcpy(m.szFromUser, "BRK2T1");
    std::strcpy(m.szFromFirm, "BRK2");
    std::strcpy(m.szToUser, toUser);
    std::strcpy(m.szToFirm, toFirm);
    std::strcpy(m.szReceived, text);
    std::strcpy(m.szMessage, text);
    m.cDisplayMode = display;
    m.cStatus = status;
    // With cDataFeed 'Y', edit mode checks the info-feed box and the change record's first flag
    // letter is "Y".
    m.cDataFeed = 'Y';
    std::strcpy(m.szKey, "00000042");
    m.nReference = -1;
    return m;
}

// The session is TRADER01 of BRK1. The three firms with traders (BRK1, BRK2, EXCH) are the three
// the send dialog lists, and the issuer ISS1 has none. BRK2T2's firm is written "brk2", so it is
// listed under BRK2 only because the match ignores case.
class MessageDialogs : public kv32test::Kv32Fixture {
protected:
    MessageDialogs()
        : session("TRADER01")
    {
        session.m_sUser = "TRADER01";
        session.m_bSaveLogs = 0; // the log stays off disk
        // The global session pointer is set here and cleared in the destructor, so no test sees a
        // stale session.
        ps = &session;
        AddFirm("BRK1", "Broker One", "BROK");
        AddFirm("BRK2", "Broker Two", "BROK");
        AddFirm("ISS1", "Issuer One", "ISSR");
        AddFirm("EXCH", "The Exchange", "EXCH");
        AddTrader("TRADER01", "Trader One", "BRK1");
        AddTrader("BRK2T1", "Second Trader", "BRK2");
        AddTrader("BRK2T2", "Third Trader", "brk2");
        AddTrader("EXCHT1", "Exchange Trader", "EXCH");
        MessageTextRec draft {};
        std::strcpy(draft.szName, "Closing");
        std::strcpy(draft.szText, "The market closes early today.");
        MessageTextTable().AddRec(draft);
    }
    ~MessageDialogs() override
    {
        session.m_bSaveLogs = 0;
        // Frees every table the tests fill. The globals are then put back to their idle values
        // (fLogDisplay 0, nCurrentLog -1), so each test starts from empty tables.
        for (CVorlPermTarget* t : std::initializer_list<CVorlPermTarget*> { &ParticipantTable(), &TraderTable(),
                 &MessageTextTable(), &ExchMessageTable(), &AlertLogTable() })
            t->Free();
        fLogDisplay = 0;
        nCurrentLog = -1;
        ps = nullptr;
    }

    // Keeps only the send, change and withdraw requests from the router's record. Any other
    // request the dialogs make is ignored.
    std::vector<Msg> Sent() const
    {
        std::vector<Msg> sent;
        for (const Msg& m : router.Requests())
            if (m.type == MSGTYPE_MESSAGE_SEND || m.type == MSGTYPE_MESSAGE_CHANGE || m.type == MSGTYPE_MESSAGE_WITHDRAW)
                sent.push_back(m);
        return sent;
    }

    // A fixed clock at 09:05:07, which is why the send dialog's time reads "090507" and fresh
    // records carry it.
    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 9, 5, 7) };
    // Declared after clock, so it is built after it and dropped before it. It installs the clock
    // for the fixture's lifetime.
    fw::ClockScope clockScope { clock };
    CSession session;
    fw::test::Script script;
};

TEST(MessageDialogResources, TemplatesAndTextsAreComplete)
{
    const fw::ResourceSet set { "kv32-message-dialogs-check", Kv32MessageDialogStrings(),
        Kv32MessageDialogTemplates() };
    // Checks the strings and templates of the message dialogs together as a single set.
    const fw::ResourceReport report = fw::checkResources(std::span(&set, 1));
    EXPECT_TRUE(report.ok()) << report.text();
}

// The golden layout traced from the cases: sender 12, user 12, firm 12, info-feed flag Y/N,
// urgency letter, time 6, an 8-character key on a change only, then the text padded to 640. That
// gives 12+12+12+2+6+640 = 684, 692 with the key, and 20 for a withdrawal, which carries only the
// sender and the key.
TEST_F(MessageDialogs, BuilderSendsTheGoldenRecords)
{
    const std::string user = Pad("TRADER01", 12);
    const std::string text = "Line one\r\nLine two";
    struct Case {
        const char* name;
        int mode;
        std::string firm, user;
        char letter;
        int infoFeed;
        int type;
        std::string golden;
    } const cases[] = {
        { "all users, urgent, info feed", 0, "", "", 'P', 1, MSGTYPE_MESSAGE_SEND,
            user + Pad("", 12) + Pad("", 12) + "YP" + "093000" + Pad(text, 640) },
        { "one firm, every user", 0, "BRK2", "", 'S', 0, MSGTYPE_MESSAGE_SEND,
            user + Pad("", 12) + Pad("BRK2", 12) + "NS" + "093000" + Pad(text, 640) },
        { "change of a waiting message", 1, "BRK2", "BRK2T1", 'S', 0, MSGTYPE_MESSAGE_CHANGE,
            user + Pad("BRK2T1", 12) + Pad("BRK2", 12) + "NS" + "093000" + "00000042" + Pad(text, 640) },
        { "withdrawal", 2, "", "", 'S', 0, MSGTYPE_MESSAGE_WITHDRAW, user + "00000042" },
    };
    const size_t lengths[] = { 684, 684, 692, 20 };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Clears the record so Sent sees only this case's request. The 193 reply and the OK answer
        // cover the confirmation box.
        router.ClearRecord();
        router.Reply({ { 193, Accepted() } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        // The builder returns 1 once the accepted reply comes back.
        EXPECT_EQ(SendMsgType144Request(c.firm, c.user, text, c.letter, 0, c.infoFeed, "093000", "00000042", c.mode), 1)
            << c.name;
        const std::vector<Msg> sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].type, c.type) << c.name;
        EXPECT_EQ(sent[0].bytes, c.golden) << c.name;
        EXPECT_EQ(sent[0].bytes.size(), lengths[i]) << c.name;
    }
}

TEST_F(MessageDialogs, SendDialogRules)
{
    CMsgSendDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        // Opening: firm "All", both lists and the user "All" off, Regular, Send off.
        EXPECT_TRUE(d.isButtonChecked(IDC_MSG_ALL_FIRMS));
        EXPECT_FALSE(d.isItemEnabled(IDC_MSG_FIRM));
        EXPECT_FALSE(d.isItemEnabled(IDC_MSG_USER));
        EXPECT_FALSE(d.isItemEnabled(IDC_MSG_ALL_USERS));
        EXPECT_TRUE(d.isButtonChecked(IDC_MSG_REGULAR));
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        EXPECT_EQ(d.itemText(fw::kIdOk), "&Send");
        // The time field comes from the manual clock, not the wall clock.
        EXPECT_EQ(static_cast<CMsgSendDlg&>(d).TimeText(), "090507");
        // The member firms that have users, the logged-on user's own selected.
        ASSERT_EQ(d.itemCount(IDC_MSG_FIRM), 3);
        EXPECT_EQ(d.itemText(IDC_MSG_FIRM), "Broker One");
        EXPECT_EQ(d.itemString(IDC_MSG_USER, 0), "Trader One");

        // Traced: clearing the firm "All" enables all three controls. Checking the user "All" then
        // disables only the user list. Checking the firm "All" again disables all three, whatever
        // the user "All" state.
        struct Step {
            const char* name;
            uint32_t click;
            bool firmList, allUsers, userList;
        } const steps[] = {
            { "firm All cleared", IDC_MSG_ALL_FIRMS, true, true, true },
            { "user All checked", IDC_MSG_ALL_USERS, true, true, false },
            { "user All cleared", IDC_MSG_ALL_USERS, true, true, true },
            { "firm All checked again", IDC_MSG_ALL_FIRMS, false, false, false },
        };
        for (const Step& s : steps) {
            d.userClick(s.click);
            EXPECT_EQ(d.isItemEnabled(IDC_MSG_FIRM), s.firmList) << s.name;
            EXPECT_EQ(d.isItemEnabled(IDC_MSG_ALL_USERS), s.allUsers) << s.name;
            EXPECT_EQ(d.isItemEnabled(IDC_MSG_USER), s.userList) << s.name;
        }
        // Another firm lists its users, matched without regard to case.
        d.userClick(IDC_MSG_ALL_FIRMS);
        d.userSelect(IDC_MSG_FIRM, 1);
        ASSERT_EQ(d.itemCount(IDC_MSG_USER), 2);
        EXPECT_EQ(d.itemString(IDC_MSG_USER, 1), "Third Trader");
        // A draft replaces the text; text enables Send, no text disables it.
        d.userType(IDC_MSG_TEXT, "something typed");
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userSelect(IDC_MSG_DRAFT, 0);
        EXPECT_EQ(d.itemText(IDC_MSG_TEXT), "The market closes early today.");
        d.userType(IDC_MSG_TEXT, "");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        // Typing stops at 615 characters: a longer change is undone whole.
        d.userType(IDC_MSG_TEXT, "abc");
        d.userType(IDC_MSG_TEXT, std::string(616, 'y'));
        EXPECT_EQ(d.itemText(IDC_MSG_TEXT), "abc");
        d.userType(IDC_MSG_TEXT, std::string(615, 'y'));
        EXPECT_EQ(d.itemText(IDC_MSG_TEXT).size(), 615u);
        d.userClick(fw::kIdCancel);
    });
    // Cancel must send nothing.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MessageDialogs, SendOutcomes)
{
    const std::string user = Pad("TRADER01", 12);
    struct Case {
        const char* name;
        void (*act)(fw::Dialog&);
        std::vector<Msg> reply;
        int result; // IDOK closed, 0 still open
        std::string record; // empty: nothing sent
        std::vector<std::string> boxes;
        uint32_t focus;
    };
    // Every accepted record carries "Hello" padded to the 640-character text field.
    const std::string text = Pad("Hello", 640);
    // In the last case, 580 letters plus 35 line breaks make 615 characters, within the typing
    // limit. Because a line break counts as two, that is 580 + 70 = 650, past 640, so it is
    // refused before sending.
    const Case cases[] = {
        { "one user of one firm, accepted",
            [](fw::Dialog& d) {
                d.userClick(IDC_MSG_ALL_FIRMS);
                d.userSelect(IDC_MSG_FIRM, 1);
                d.userSelect(IDC_MSG_USER, 1);
                d.userType(IDC_MSG_TEXT, "Hello");
            },
            { { 193, Accepted() } }, fw::IDOK, user + Pad("BRK2T2", 12) + Pad("BRK2", 12) + "NS090507" + text,
            { "Message accepted." }, 0 },
        { "Non-Display says Command sent.",
            [](fw::Dialog& d) {
                d.userClick(IDC_MSG_NON_DISPLAY);
                d.userType(IDC_MSG_TEXT, "Hello");
            },
            { { 193, Accepted() } }, fw::IDOK, user + Pad("", 24) + "NN090507" + text, { "Command sent." }, 0 },
        { "a refusal keeps the dialog and its text",
            [](fw::Dialog& d) {
                d.userClick(IDC_MSG_URGENT);
                d.userClick(IDC_MSG_INFO_FEED);
                d.userType(IDC_MSG_TEXT, "Hello");
            },
            { { 192, Refused("Not allowed.") } }, 0, user + Pad("", 24) + "YP090507" + text, { "Not allowed." }, 0 },
        { "a user who left the firm is refused",
            [](fw::Dialog& d) {
                d.userClick(IDC_MSG_ALL_FIRMS);
                d.userSelect(IDC_MSG_FIRM, 1);
                d.userType(IDC_MSG_TEXT, "Hello");
                // The rename happens after the user is chosen. The box still names the name shown
                // in the list, and focus goes to the user list.
                std::strcpy(TraderTable().GetRec(1)->szName, "Renamed");
            },
            {}, 0, "", { "The user is not known at the firm: Second Trader" }, IDC_MSG_USER },
        { "a firm that left is refused",
            [](fw::Dialog& d) {
                d.userClick(IDC_MSG_ALL_FIRMS);
                d.userSelect(IDC_MSG_FIRM, 1);
                d.userType(IDC_MSG_TEXT, "Hello");
                // Turning BRK2 into an issuer after it is chosen makes the firm check refuse it,
                // with focus on the firm list.
                std::strcpy(ParticipantTable().GetRec(1)->szType, "ISSR");
            },
            {}, 0, "", { "The firm is not known: Broker Two" }, IDC_MSG_FIRM },
        { "line breaks that push the text past 640 bytes",
            [](fw::Dialog& d) { d.userType(IDC_MSG_TEXT, std::string(580, 'x') + std::string(35, '\n')); }, {}, 0,
            "", { "The text is longer than 640 characters (a line break counts as two)." }, IDC_MSG_TEXT },
    };
    for (const Case& c : cases) {
        router.ClearRecord();
        if (!c.reply.empty())
            router.Reply(c.reply);
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CMsgSendDlg dlg;
        std::string typed;
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            c.act(d);
            d.userClick(fw::kIdOk);
            // Still visible means OK did not close the dialog. The text and focus are read before
            // Cancel closes it.
            if (d.isVisible()) {
                typed = d.itemText(IDC_MSG_TEXT);
                if (c.focus != 0) {
                    EXPECT_EQ(d.focusId(), c.focus) << c.name;
                }
                d.userClick(fw::kIdCancel);
            }
        });
        // Any result other than IDOK, such as the Cancel above, counts as 0.
        EXPECT_EQ(result == fw::IDOK ? fw::IDOK : 0, c.result) << c.name;
        const std::vector<Msg> sent = Sent();
        if (c.record.empty()) {
            EXPECT_TRUE(sent.empty()) << c.name;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.name;
            EXPECT_EQ(sent[0].bytes, c.record) << c.name;
        }
        if (!c.boxes.empty()) {
            EXPECT_EQ(boxes.messageBoxes(), c.boxes) << c.name;
        }
        if (c.result == 0) {
            EXPECT_FALSE(typed.empty()) << c.name << ": the text stays";
        }
        // Restore what a case changed in the tables.
        std::strcpy(TraderTable().GetRec(1)->szName, "Second Trader");
        std::strcpy(ParticipantTable().GetRec(1)->szType, "BROK");
    }
}

// The box names the first character that cannot be sent (by its code: Windows-1250 has no form
// to show it in), in the user's language, and the text keeps the focus.
TEST_F(MessageDialogs, UnencodableCharacterIsRefusedNotReplaced)
{
    // Each case sets its language, and the expected box text is in that language.
    const struct {
        fw::Language language;
        const char* typed;
        const char* box;
    } cases[] = {
        { fw::Language::English, "Price in \xe2\x82\xac and \xe6\x97\xa5 or \xe2\x84\xa2",
            "The text holds a character that cannot be sent: U+65E5" },
        { fw::Language::Hungarian, "\xc5\x91r\xc3\xbclt \xf0\x9f\x98\x80 \xe6\x97\xa5",
            "A sz\xc3\xb6vegben nem k\xc3\xbcldhet\xc5\x91 karakter van: U+1F600" },
    };
    for (const auto& c : cases) {
        fw::setLanguage(c.language);
        router.ClearRecord();
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CMsgSendDlg dlg;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            auto* edit = d.itemAs<QPlainTextEdit>(IDC_MSG_TEXT);
            ASSERT_NE(edit, nullptr);
            // The text is set on the edit directly, so it does not pass through the typing path.
            edit->setPlainText(QString::fromUtf8(c.typed));
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_MSG_TEXT));
            d.userClick(fw::kIdCancel);
        });
        // English is restored before the assertions, so a failing ASSERT cannot leave the next
        // test in Hungarian.
        fw::setLanguage(fw::Language::English);
        EXPECT_TRUE(Sent().empty());
        ASSERT_EQ(boxes.messageBoxes().size(), 1u);
        // Boxes are recorded in Windows-1250, so they are converted to UTF-8 before comparing.
        EXPECT_EQ(fw::cp1250ToUtf8(boxes.messageBoxes()[0]), c.box);
    }
}

TEST_F(MessageDialogs, EditModeChangesTheWaitingMessage)
{
    // A waiting message with display 'P' to one user: it opens for update with Urgent checked. Its
    // CRLF text is shown with "\n" and sent back with "\r\n".
    ExchMessageTable().AddRec(Message("First\r\nSecond", 'P', 'P', "BRK2T1", "BRK2"));
    // Status 'p' also counts as waiting. Display 'N' checks Non-Display, and with no firm or user
    // both "All" boxes are checked.
    ExchMessageTable().AddRec(Message("To everybody", 'N', 'p', "", ""));
    // Status 'S' is already sent: the dialog opens as a plain Send with empty text, and Cancel
    // sends nothing.
    ExchMessageTable().AddRec(Message("Already sent", 'P', 'S', "", ""));
    const std::string user = Pad("TRADER01", 12);
    struct Case {
        int index;
        const char* button;
        std::string text;
        bool allFirms, allUsers;
        uint32_t radio;
        std::string record;
    } const cases[] = {
        { 0, "&Update", "First\nSecond", false, false, IDC_MSG_URGENT,
            user + Pad("BRK2T1", 12) + Pad("BRK2", 12) + "YP143005" + "00000042" + Pad("First\r\nSecond", 640) },
        { 1, "&Update", "To everybody", true, true, IDC_MSG_NON_DISPLAY,
            user + Pad("", 24) + "YN143005" + "00000042" + Pad("To everybody", 640) },
        { 2, "&Send", "", true, false, IDC_MSG_REGULAR, "" },
    };
    for (const Case& c : cases) {
        router.ClearRecord();
        router.Reply({ { 193, Accepted() } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CMsgSendDlg dlg;
        // Chooses the message record by index before the dialog is initialized.
        dlg.SetEditMode(c.index);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(fw::kIdOk), c.button) << c.index;
            EXPECT_EQ(d.itemText(IDC_MSG_TEXT), c.text) << c.index;
            EXPECT_EQ(d.isButtonChecked(IDC_MSG_ALL_FIRMS) != 0, c.allFirms) << c.index;
            EXPECT_EQ(d.isButtonChecked(IDC_MSG_ALL_USERS) != 0, c.allUsers) << c.index;
            EXPECT_TRUE(d.isButtonChecked(c.radio)) << c.index;
            if (c.record.empty()) {
                d.userClick(fw::kIdCancel);
                return;
            }
            // With the firm "All" checked, the list keeps the user's own firm. Otherwise it shows
            // the message's firm.
            EXPECT_EQ(d.itemText(IDC_MSG_FIRM), c.allFirms ? "Broker One" : "Broker Two") << c.index;
            EXPECT_TRUE(d.isButtonChecked(IDC_MSG_INFO_FEED)) << c.index;
            d.userClick(fw::kIdOk);
        });
        const std::vector<Msg> sent = Sent();
        if (c.record.empty()) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.index;
        EXPECT_EQ(sent[0].type, MSGTYPE_MESSAGE_CHANGE);
        EXPECT_EQ(sent[0].bytes, c.record) << c.index;
    }
}

TEST_F(MessageDialogs, ReceivedMessageShowsTheLatestUrgentOrTheChosenOne)
{
    CExchMessageTable& messages = ExchMessageTable();
    messages.AddRec(Message("Urgent and read", 'P', 'S', "TRADER01", "BRK1"));
    messages.AddRec(Message("Regular one", 'S', 'S', "", ""));
    struct Case {
        const char* name;
        int lastPopup;
        int chosen;
        std::string text, toUser;
    } const cases[] = {
        { "latest urgent", 0, -1, "Urgent and read", "TRADER01" },
        { "latest is not urgent", 1, -1, "", "" },
        { "none yet", -1, -1, "", "" },
        { "chosen", -1, 1, "Regular one", "" },
        { "chosen past the end", 0, 9, "", "" },
    };
    for (const Case& c : cases) {
        // m_nLastPopup indexes the latest message. Traced: 0 is urgent ('P') and is shown. 1 has
        // display 'S' and is left empty. -1 means none.
        messages.m_nLastPopup = c.lastPopup;
        CMsgRecvDlg dlg;
        // SetMessage shows the chosen record whatever its display mode, while an index past the
        // end (9) leaves every field empty.
        if (c.chosen >= 0)
            dlg.SetMessage(c.chosen);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_MSG_TEXT), c.text) << c.name;
            EXPECT_EQ(d.itemText(IDC_RECV_TO_USER), c.toUser) << c.name;
            EXPECT_EQ(d.itemText(IDC_RECV_FROM_USER), c.text.empty() ? "" : "BRK2T1") << c.name;
            EXPECT_EQ(d.itemText(IDC_RECV_TIME).empty(), c.text.empty()) << c.name;
            // Focus starts on OK in every case, the empty ones included.
            EXPECT_EQ(d.focusId(), fw::kIdOk) << c.name;
            d.userClick(fw::kIdOk);
        });
    }
    // Put back to -1, the value for "none yet".
    messages.m_nLastPopup = -1;
}

TEST_F(MessageDialogs, AlertLogMessageShowsTheEntryAndResetsOnClose)
{
    CLogEntry order;
    // The order-counting entry names its firm ("Broker Two") and leaves the user empty. The
    // security alert is shown with the session user TRADER01 and his firm.
    order.InitKind7000("Main Board", "Broker Two", "Too many orders", 12, "101500");
    CLogEntry alert;
    alert.Reset();
    alert.nKind = LOG_KIND_SECURITY_ALERT;
    std::strcpy(alert.szShortName, "ALFA");
    std::strcpy(alert.szBoardName, "Main Board");
    std::strcpy(alert.szText, "Price above 12");
    AlertLogTable().AddEntry(order, 0);
    AlertLogTable().AddEntry(alert, 0);
    struct Case {
        const char* name;
        int index;
        std::string firm, user, description;
    } const cases[] = {
        { "order counting alert names its firm", 0, "Broker Two", "", "Too many orders" },
        { "other kinds name the user and his firm", 1, "Broker One", "TRADER01", "Price above 12" },
        { "an index outside the log", 5, "", "", "" },
    };
    for (const Case& c : cases) {
        // Cleared per case, so exactly one beep per opening is counted. An index outside the log
        // still beeps.
        ui.beeps.clear();
        // The dialog reads nCurrentLog and fLogDisplay when built. Closing it puts them back to -1
        // and 0, which the checks after each case expect.
        nCurrentLog = c.index;
        fLogDisplay = 1;
        CLogRecvDlg dlg;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_LOG_FIRM), c.firm) << c.name;
            EXPECT_EQ(d.itemText(IDC_LOG_USER), c.user) << c.name;
            EXPECT_EQ(d.itemText(IDC_LOG_DESCRIPTION), c.description) << c.name;
            EXPECT_EQ(d.itemText(IDC_LOG_BOARD), c.description.empty() ? "" : "Main Board") << c.name;
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(ui.beeps, std::vector<unsigned> { 0x30 }) << c.name;
        EXPECT_EQ(fLogDisplay, 0) << c.name;
        EXPECT_EQ(nCurrentLog, -1) << c.name;
    }
}

TEST_F(MessageDialogs, MainFrameCommandsOpenTheDialogs)
{
    // Registers the message dialogs with the shell, so KvRunShellDialog can open them by dialog
    // id.
    KvInstallMessageDialogs();
    struct Case {
        unsigned dialog;
        const char* caption;
    } const cases[] = {
        { IDD_SEND_MESSAGE, "Send Message" },
        { IDD_RECEIVED_MESSAGE, "Received Message" },
        { IDD_ALERT_LOG_MESSAGE, "Alert Log Message" },
        { IDD_RECEIVED_NEWS, "Received News" },
    };
    for (const Case& c : cases) {
        std::string shown;
        // The hook records the caption and ends the dialog with IDCANCEL, so no modal loop waits
        // for input.
        fw::Dialog::setModalHook([&](fw::Dialog& d) {
            shown = d.windowTitle().toStdString();
            d.endDialog(fw::IDCANCEL);
        });
        KvRunShellDialog(c.dialog);
        // An empty hook removes it before the next case installs its own.
        fw::Dialog::setModalHook({});
        EXPECT_EQ(shown, c.caption);
    }
    // Clears the installed runner, so later tests do not open these dialogs through it.
    KvShellDialogsPort().run = {};
}

} // namespace
