// The suspend and unsuspend dialog offscreen over the scripted router: what
// each kind sends, the states offered for a security, the read-only view of a
// trading event and a refusal that keeps the dialog open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include <QPlainTextEdit>

#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "ui/dialogs/supervision/supervision_fixture.h"

namespace {

using namespace supervisiontest;

class SuspendDialog : public SupervisionFixture { };

// Pads a text with spaces to the 640 characters the message takes in a request: the 39-character
// "Trading suspended for technical reasons" gets 601 spaces.
std::string Message(const std::string& text)
{
    return text + std::string(640 - text.size(), ' ');
}

TEST_F(SuspendDialog, ASecurityOfTheSecuritiesWindowIsSuspendedAtATime)
{
    // The display type set here is expected back as the checked urgent box and as the 'P' near the
    // end of the request.
    KvDisplayType() = 'P';
    FakeActiveRow securities(kListSecurities, kAlfa);
    // The accepted answer and the OK for the message box that follows it are queued before
    // anything opens.
    router.Reply({ { 193, Accepted() } });
    script.answerMessageBox(fw::IDOK);
    // The hook runs when KvRunSuspendForActiveRow opens IDD_SUSPEND, with ALFA taken from the
    // active securities row.
    script.expectDialog(IDD_SUSPEND, [](fw::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Suspend trading for the security");
        EXPECT_EQ(d.itemText(IDC_SUSP_SUBJECT_LABEL), "Security");
        EXPECT_EQ(d.itemText(fw::kIdOk), "Suspend");
        EXPECT_EQ(d.itemText(IDC_SUSP_SUBJECT), "ALFA");
        EXPECT_TRUE(d.isButtonChecked(IDC_SUSP_URGENT)) << "the user's display type";
        EXPECT_EQ(d.itemCount(IDC_SUSP_NEW_STATE), 2);
        EXPECT_EQ(d.itemText(IDC_SUSP_NEW_STATE), "Suspended");
        EXPECT_EQ(d.itemCount(IDC_SUSP_REASON), 3);
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "no message yet";
        EXPECT_FALSE(d.isItemEnabled(IDC_SUSP_TIME));
        // Choosing a reason writes its message into the text, which is what turns OK on.
        d.userSelect(IDC_SUSP_REASON, 2);
        EXPECT_EQ(d.itemText(IDC_SUSP_MESSAGE),
            "Security ALFA has been halted owing to reference price adjustment.");
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        // The second state and a timed suspension are chosen so the request below carries them;
        // the time field opens only once the timed option is clicked.
        d.userSelect(IDC_SUSP_NEW_STATE, 1);
        d.userClick(IDC_SUSP_AT_TIME);
        EXPECT_TRUE(d.isItemEnabled(IDC_SUSP_TIME));
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(KvRunSuspendForActiveRow(kSuspendSecurity), fw::IDOK);
    // This call opens no dialog, so exactly one request 142 is recorded.
    EXPECT_EQ(KvRunSuspendForActiveRow(kSuspendIssuer), 0) << "the securities window has no issuer";
    ASSERT_EQ(Sent(142).size(), 1u);
    // The security request is the user, the kind byte, the 12-character security field, the time,
    // the padded message, the display type and a final character.
    EXPECT_EQ(Sent(142)[0],
        kUser + '\x09' + "ALFA00000001" + "101500"
            + Message("Security ALFA has been halted owing to reference price adjustment.") + "P" + "H");
}

TEST_F(SuspendDialog, ChoosingAnotherSecurityOffersItsOwnStates)
{
    CSuspendDlg dlg;
    dlg.m_nKind = kSuspendSecurity;
    dlg.m_sPresetSecurityName = "ALFA";
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        // findStringExact with -1 searches the whole list, so the selection goes to BETA wherever
        // it sits.
        d.userSelect(IDC_SUSP_SUBJECT, d.findStringExact(IDC_SUSP_SUBJECT, -1, "BETA"));
        EXPECT_EQ(d.itemText(IDC_SUSP_MESSAGE), "") << "the message of the other security is gone";
        EXPECT_FALSE(d.isItemEnabled(IDC_SUSP_NEW_STATE)) << "a closed security may only become active";
        d.userType(IDC_SUSP_MESSAGE, "Closed for good");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "no state to move to";
        // GOVT is chosen to show the state list coming back once a security with a state to move
        // to is picked.
        d.userSelect(IDC_SUSP_SUBJECT, d.findStringExact(IDC_SUSP_SUBJECT, -1, "GOVT"));
        EXPECT_TRUE(d.isItemEnabled(IDC_SUSP_NEW_STATE));
        EXPECT_EQ(d.itemText(IDC_SUSP_NEW_STATE), "Suspended");
        d.userSelect(IDC_SUSP_REASON, 0);
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.onCancel();
    });
    // Cancel sends nothing even after a message was typed.
    EXPECT_TRUE(Sent(142).empty());
}

TEST_F(SuspendDialog, AllTradingSendsTheCommaCodeAtSevenAndARefusalKeepsTheDialogOpen)
{
    // The first send is refused and the second accepted; one message box is answered after each of
    // the two answers.
    router.Reply({ { 192, Refused() } });
    router.Reply({ { 193, Accepted() } });
    script.answerMessageBox(fw::IDOK);
    script.answerMessageBox(fw::IDOK);
    CSuspendDlg dlg;
    dlg.m_nKind = kSuspendAll;
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_SUSP_SUBJECT), "All");
        EXPECT_FALSE(d.isItemEnabled(IDC_SUSP_SUBJECT));
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userSelect(IDC_SUSP_REASON, 0);
        d.userClick(fw::kIdOk);
        // The refused dialog keeps its message, so the second OK sends the same request again.
        EXPECT_TRUE(d.isVisible()) << "refused";
        EXPECT_EQ(d.itemText(IDC_SUSP_MESSAGE), "Trading suspended for technical reasons");
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    const std::string golden
        = kUser + ',' + "070000" + Message("Trading suspended for technical reasons") + ' ';
    // Both sends are the same bytes, so one golden string covers both.
    EXPECT_EQ(Sent(142), (std::vector<std::string> { golden, golden }));
    // 660 bytes: a 12-character user, the comma, the six-digit time, 640 of message and the final
    // space.
    EXPECT_EQ(Sent(142)[0].size(), 660u);
}

// The message goes out as the message dialogs send theirs: line breaks as CR LF, and a
// character that Windows-1250 cannot hold refused with the message dialogs' words, not
// sent as '?'.
TEST_F(SuspendDialog, TheMessageIsCheckedAndSentAsTheMessageDialogsSendTheirs)
{
    router.Reply({ { 193, Accepted() } });
    script.answerMessageBox(fw::IDOK); // the refusals
    script.answerMessageBox(fw::IDOK);
    script.answerMessageBox(fw::IDOK); // the host's answer
    CSuspendDlg dlg;
    dlg.m_nKind = kSuspendAll;
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        auto* edit = d.itemAs<QPlainTextEdit>(IDC_SUSP_MESSAGE);
        ASSERT_NE(edit, nullptr);
        // U+65E5 has no Windows-1250 byte, so the first OK is refused before anything goes out.
        edit->setPlainText(QString::fromUtf8("Halted \xe6\x97\xa5"));
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible()) << "refused";
        // 640 characters, two of them line breaks: 642 bytes as sent.
        edit->setPlainText(QString(638, QLatin1Char('a')) + QStringLiteral("\n\n"));
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible()) << "too long with its CR LFs";
        // This text goes out with its line break as CR LF: 18 characters padded with 622 spaces.
        edit->setPlainText(QString::fromUtf8("Halted\nuntil noon"));
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    // The count is checked before the two boxes are read by index.
    ASSERT_GE(script.messageBoxes().size(), 2u);
    EXPECT_EQ(script.messageBoxes()[0], "The text holds a character that cannot be sent: U+65E5");
    EXPECT_EQ(script.messageBoxes()[1], "The text is longer than 640 characters (a line break counts as two).");
    EXPECT_EQ(Sent(142), (std::vector<std::string> { kUser + ',' + "070000" + Message("Halted\r\nuntil noon") + ' ' }));
}

TEST_F(SuspendDialog, UnsuspendKindsStartWithTheirMessage)
{
    // Each case gives a kind and one preset that is set as both the security and the issuer name.
    struct Case {
        int kind;
        const char* preset;
        const char* message; // nullptr: OK stays off
    };
    const Case cases[] = {
        { kUnsuspendAll, "", "All Trading has been unsuspended" },
        { kUnsuspendSecurity, "ALFA", "Security ALFA has been unsuspended" },
        { kUnsuspendIssuer, "Issuer Two", "Issuer Issuer Two has been unsuspended" },
        { kUnsuspendIssuer, "Nobody", nullptr },
    };
    for (const Case& c : cases) {
        // Clearing the record keeps each case's count of request 142 to its own sends.
        router.ClearRecord();
        // Answers are queued only for cases that send, so no answer is left over for the next
        // case.
        if (c.message != nullptr) {
            router.Reply({ { 193, Accepted() } });
            script.answerMessageBox(fw::IDOK);
        }
        CSuspendDlg dlg;
        dlg.m_nKind = c.kind;
        dlg.m_sPresetSecurityName = c.preset;
        dlg.m_sPresetIssuerName = c.preset;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(fw::kIdOk), "Unsuspend");
            if (c.message == nullptr) {
                EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << c.preset;
                EXPECT_FALSE(d.isItemEnabled(IDC_SUSP_REASON));
                d.userType(IDC_SUSP_MESSAGE, "typed");
                EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "no issuer to send";
                d.onCancel();
                return;
            }
            EXPECT_EQ(d.itemText(IDC_SUSP_MESSAGE), c.message);
            EXPECT_TRUE(d.isItemEnabled(fw::kIdOk)) << c.kind;
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(Sent(142).size(), c.message == nullptr ? 0u : 1u) << c.kind;
    }
}

TEST_F(SuspendDialog, AnIssuerChosenInTheDialogIsSentByItsCode)
{
    router.Reply({ { 193, Accepted() } });
    script.answerMessageBox(fw::IDOK);
    CSuspendDlg dlg;
    dlg.m_nKind = kSuspendIssuer;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        // The issuer kinds hide the new state list.
        EXPECT_TRUE(d.item(IDC_SUSP_NEW_STATE)->isHidden());
        d.userSelect(IDC_SUSP_SUBJECT, 0);
        // Seven reasons are offered once an issuer is chosen.
        EXPECT_EQ(d.itemCount(IDC_SUSP_REASON), 7);
        d.userSelect(IDC_SUSP_REASON, 4);
        // Clicking non-display is expected to show as the final 'N' of the request.
        d.userClick(IDC_SUSP_NON_DISPLAY);
        d.userClick(fw::kIdOk);
    });
    ASSERT_EQ(Sent(142).size(), 1u);
    // The issuer goes out by its code ISS1 padded to 12 characters, not by its name, while the
    // message names it with the word Issuer in front.
    EXPECT_EQ(Sent(142)[0],
        kUser + '\x0c' + "ISS1        " + "070000"
            + Message("Issuer Issuer One Trading suspended on company's request") + 'N');
}

// The issuer kinds offer the issuers only: a broker or the exchange has no securities to
// suspend with it.
TEST_F(SuspendDialog, TheIssuerKindsListOnlyIssuers)
{
    // A broker, the exchange and a third issuer are added; only the issuer-type record should join
    // the two issuers already offered.
    for (const auto& [code, name, type] : { std::tuple { "BRK1", "Broker One", "BROK" },
             std::tuple { "EXCH", "The Exchange", "EXCH" }, std::tuple { "ISS3", "Issuer Three", "ISSR" } }) {
        ParticipantRec p;
        std::strcpy(p.szCode, code);
        std::strcpy(p.szName, name);
        std::strcpy(p.szType, type);
        ParticipantTable().AddRec(p);
    }
    for (int kind : { kSuspendIssuer, kUnsuspendIssuer }) {
        CSuspendDlg dlg;
        dlg.m_nKind = kind;
        std::vector<std::string> offered;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            for (int i = 0; i < d.itemCount(IDC_SUSP_SUBJECT); ++i)
                offered.push_back(d.itemString(IDC_SUSP_SUBJECT, i));
            d.onCancel();
        });
        // Sorted, since only the set of names offered is checked, not their order.
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, (std::vector<std::string> { "Issuer One", "Issuer Three", "Issuer Two" })) << kind;
    }
    EXPECT_TRUE(Sent(142).empty());
}

TEST_F(SuspendDialog, ATradingEventIsShownReadOnlyAndNothingIsSent)
{
    AddMessage("00000007", "Security ALFA suspended by the exchange");
    // Rows 0 and 1 are a security and an issuer event; the 'G' event at row 2 has no message and
    // is the price event used at the end.
    AddEvent('A', "ALFA", "Long name of ALFA", "00000007", 9);
    AddEvent('E', "ISS1", "Issuer One", "00000099", 11);
    AddEvent('G', "ALFA", "", "", 12);
    struct Case {
        int row;
        const char* caption;
        const char* message;
        int hour;
    };
    // No message is added for row 1's code, so its dialog shows the fallback text.
    const Case cases[] = {
        { 0, "Suspend trading for the security", "Security ALFA suspended by the exchange", 9 },
        { 1, "Suspend trading for the issuer", "No Message was found", 11 },
    };
    for (const Case& c : cases) {
        script.expectDialog(IDD_SUSPEND, [&](fw::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
            EXPECT_EQ(d.itemText(IDC_SUSP_MESSAGE), c.message);
            EXPECT_TRUE(d.item(IDC_SUSP_MESSAGE)->property("readOnly").toBool());
            EXPECT_FALSE(d.isItemEnabled(IDC_SUSP_SUBJECT));
            EXPECT_FALSE(d.isItemEnabled(IDC_SUSP_REASON));
            // -1: no state is selected in the view.
            EXPECT_EQ(d.curSel(IDC_SUSP_NEW_STATE), -1);
            EXPECT_TRUE(d.item(IDC_SUSP_TIME)->isHidden());
            // The shown time is built from the event's stored hour at half past.
            EXPECT_EQ(d.itemText(IDC_SUSP_EVENT_TIME), CDateTime(2026, 12, 10, c.hour, 30, 0).FormatTime());
            EXPECT_EQ(d.itemText(fw::kIdOk), "OK");
            EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
            d.userClick(fw::kIdOk);
        });
        // The event row is made active before KvRunSuspendForActiveRow(0) is asked to open it.
        FakeActiveRow events(28, c.row);
        EXPECT_EQ(KvRunSuspendForActiveRow(0), fw::IDOK);
    }
    // No dialog opens for the price event, so no hook is queued for it.
    EXPECT_EQ(KvRunSuspendEvent(2), 0) << "a price event is no suspension";
    EXPECT_TRUE(Sent(142).empty());
    // Both queued dialog hooks must have run.
    EXPECT_TRUE(script.allAnswersUsed());
}

} // namespace
