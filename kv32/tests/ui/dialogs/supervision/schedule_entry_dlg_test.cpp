// The trading event entry dialog offscreen over the scripted router: the
// transitions the host lists, instrument and security exclusive, the question
// for a time already past, the record of an added event, and the modify
// variant that only shows an event.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QTest>

#include "fw/ui/datetimefield.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/ui/dialogs/supervision/schedule_entry_dlg.h"
#include "ui/dialogs/supervision/supervision_fixture.h"

namespace {

using namespace supervisiontest;

// Builds the host's reply to message 91: "0000000001", the count as three zero-padded digits, then
// each name left-justified in 12 columns. For example, { "OPEN", "CLOSE", "HALT" } gives
// "0000000001003", then "OPEN" and eight blanks, "CLOSE" and seven, "HALT" and eight.
std::string Transitions(const std::vector<std::string>& names)
{
    // Four bytes hold three digits and the terminator, so counts up to 999 fit.
    char count[4];
    std::snprintf(count, sizeof count, "%03zu", names.size());
    std::string reply = "0000000001" + std::string(count);
    for (const std::string& n : names)
        reply += n + std::string(12 - n.size(), ' ');
    return reply;
}

// Only hours, minutes and seconds reach the sent records in these tests, so the date part of the
// value is fixed.
void SetTime(fw::Dialog& d, int hour, int minute)
{
    d.itemAs<fw::DateTimeField>(IDC_SE_TIME)->setValue(QDateTime(QDate(2000, 1, 1), QTime(hour, minute, 0)));
}

class ScheduleEntryDialog : public SupervisionFixture {
protected:
    // The list reply is queued before the dialog is built, and the dialog's transition list is
    // already filled when the test body runs. End() closes the reply sequence for message 91.
    void ListTransitions() { router.Reply({ { 91, Transitions({ "OPEN", "CLOSE", "HALT" }) }, End() }); }
};

TEST_F(ScheduleEntryDialog, AnAddedEventCarriesTheChosenTransitionAndSubject)
{
    // Replies are queued in order: the transition list, then the acceptance of the add. The one
    // message box answer dismisses the "Accepted." notice.
    ListTransitions();
    router.Reply({ { 193, Accepted() } });
    script.answerMessageBox(fw::IDOK);
    CScheduleEntryDlg dlg;
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Add Trading Time");
        EXPECT_EQ(d.itemCount(IDC_SE_TRANSITION), 3);
        EXPECT_EQ(d.itemText(IDC_SE_TRANSITION), "OPEN");
        EXPECT_EQ(d.curSel(IDC_SUP_BOARD), -1);
        EXPECT_EQ(d.curSel(IDC_SE_INSTRUMENT), -1);
        d.userSelect(IDC_SUP_BOARD, 0);
        // Choosing board 0 fills the security list with its three securities.
        EXPECT_EQ(d.itemCount(IDC_SUP_SECURITY), 3);
        d.userSelect(IDC_SUP_SECURITY, 0);
        d.userSelect(IDC_SE_INSTRUMENT, 0);
        // Instrument and security are exclusive: choosing either clears the other, so the record
        // ends up with the security only.
        EXPECT_EQ(d.curSel(IDC_SUP_SECURITY), -1) << "an instrument clears the security";
        d.userSelect(IDC_SUP_SECURITY, 0);
        EXPECT_EQ(d.curSel(IDC_SE_INSTRUMENT), -1) << "a security clears the instrument";
        // Index 2 is HALT, the third transition listed.
        d.userSelect(IDC_SE_TRANSITION, 2);
        d.userType(IDC_SE_PRIORITY, "5");
        SetTime(d, 14, 30);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    EXPECT_EQ(Sent(91), std::vector<std::string> { kUser + "0000000000" });
    // Record 142 is the user, '*', time HHMMSS, a two-digit priority, the transition padded to 12,
    // the board padded to 8 and the 12-character security.
    EXPECT_EQ(Sent(142),
        std::vector<std::string> {
            kUser + '*' + "143000" + "05" + "HALT        " + "MAIN" + "    " + "ALFA00000001" });
}

TEST_F(ScheduleEntryDialog, ATimeAlreadyPastAsksAndNoKeepsTheDialog)
{
    ListTransitions();
    router.Reply({ { 193, Accepted() } });
    // The three answers go to the past-time question (No), the same question again (Yes), and the
    // "Accepted." notice.
    script.answerMessageBox(fw::IDNO);
    script.answerMessageBox(fw::IDYES);
    script.answerMessageBox(fw::IDOK);
    CScheduleEntryDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        SetTime(d, 9, 0);
        d.userClick(fw::kIdOk);
        // No leaves the dialog open, so the second OK asks again.
        EXPECT_TRUE(d.isVisible());
        d.userClick(fw::kIdOk);
    });
    ASSERT_EQ(script.messageBoxes().size(), 3u);
    EXPECT_EQ(script.messageBoxes()[0],
        "The given Trade Event time is earlier than the System time! Do you want to continue?");
    // Nothing chosen but the transition: blanks for board, instrument and security.
    EXPECT_EQ(Sent(142),
        std::vector<std::string> { kUser + '*' + "090000" + "00" + "OPEN        " + std::string(20, ' ') });
}

// The user's path: the time typed or left as the dialog showed it, time passing while
// the dialog is open, and OK pressed with the Enter key. A time more than a few seconds
// before the trading-system time is questioned, the one left as shown included.
TEST_F(ScheduleEntryDialog, ATimeAlreadyPastIsQuestionedHoweverItCameIn)
{
    // The clock opens the dialog at 10:15:00. "101459" with 1.2 s open is accepted, but "101430"
    // is questioned, as is the shown time after 61 s. The tolerance therefore lies between about
    // 2.2 s and 31.2 s.
    const struct {
        const char* name;
        const char* typed; // keys into the time control, none: left as shown
        int64_t openMs; // how long the dialog stays open before Enter
        const char* sent; // the event's time sent, none: asked and answered No
    } cases[] = {
        { "left as shown, a second later", nullptr, 1200, "101500" },
        { "left as shown, a minute later", nullptr, 61000, nullptr },
        { "typed later", "102000", 1200, "102000" },
        { "typed earlier", "090000", 0, nullptr },
        { "typed a second before the opening", "101459", 1200, "101459" },
        { "typed half a minute before the opening", "101430", 1200, nullptr },
    };
    const std::string asked
        = "The given Trade Event time is earlier than the System time! Do you want to continue?";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The router's record is cleared per case so that Sent(142) shows only this case's add.
        router.ClearRecord();
        ListTransitions();
        // An accepted case needs the host's acceptance and an OK for its notice. A questioned case
        // needs only the No, and nothing is sent.
        if (c.sent != nullptr) {
            router.Reply({ { 193, Accepted() } });
            script.answerMessageBox(fw::IDOK);
        } else {
            script.answerMessageBox(fw::IDNO);
        }
        // The script's list of message boxes grows across cases, so each case compares only the
        // boxes after this mark.
        const size_t boxesBefore = script.messageBoxes().size();
        CScheduleEntryDlg dlg;
        bool stayedOpen = false;
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            auto* time = d.itemAs<fw::DateTimeField>(IDC_SE_TIME);
            ASSERT_NE(time, nullptr);
            EXPECT_EQ(time->value()->time(), QTime(10, 15, 0)) << "the trading-system time at opening";
            time->setFocus();
            if (c.typed != nullptr) {
                // Tabbing into the control selects its first part; the digits then fill
                // hours, minutes and seconds in turn.
                QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
                QApplication::sendEvent(time, &tabbedIn);
                QTest::keyClicks(time, QString::fromLatin1(c.typed));
            }
            // Advancing the clock moves the trading-system time on while the dialog stays open. A
            // shown time left untouched falls behind it this way.
            clock.advance(c.openMs);
            // Enter in the time field presses OK.
            QTest::keyClick(time, Qt::Key_Return);
            stayedOpen = d.isVisible();
            // After No the dialog is still open, so it is cancelled to end the modal run.
            if (stayedOpen)
                d.onCancel();
        });
        const std::vector<std::string> boxes(
            script.messageBoxes().begin() + boxesBefore, script.messageBoxes().end());
        if (c.sent != nullptr) {
            EXPECT_EQ(result, fw::IDOK);
            EXPECT_EQ(boxes, std::vector<std::string> { "Accepted." }) << "no question";
            EXPECT_EQ(Sent(142),
                std::vector<std::string> {
                    kUser + '*' + c.sent + "00" + "OPEN        " + std::string(20, ' ') });
        } else {
            EXPECT_TRUE(stayedOpen) << "No keeps the dialog";
            EXPECT_EQ(boxes, std::vector<std::string> { asked });
            EXPECT_TRUE(Sent(142).empty());
        }
        // The clock returns to the fixture's opening moment, so the next case again opens at
        // 10:15:00 and is not shifted by this case's advance.
        clock.setWallTime(kvtest::LocalMoment(2026, 12, 10, 10, 15, 0));
    }
}

TEST_F(ScheduleEntryDialog, WithoutTransitionsNothingCanBeAdded)
{
    // An empty list is answered as "0000000001000".
    router.Reply({ { 91, Transitions({}) }, End() });
    CScheduleEntryDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemCount(IDC_SE_TRANSITION), 0);
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.onCancel();
    });
    EXPECT_TRUE(Sent(142).empty());
}

TEST_F(ScheduleEntryDialog, TheModifyVariantShowsTheEventOfTheTradingEventsWindow)
{
    ScheduleRec rec;
    std::strcpy(rec.szCode, "EV1");
    rec.time = CDateTime(2026, 12, 10, 16, 45, 30);
    rec.nPriority = 7;
    std::strcpy(rec.szTransition, "CLOSE");
    std::strcpy(rec.szBoard, "MAIN");
    std::strcpy(rec.szSecurity, "BETA00000001");
    // The stored event is what the modify variant shows. Board and security appear by their
    // display texts, "Main Board" and "BETA", not by their stored codes.
    ScheduleTable().AddRec(rec);
    ListTransitions();
    // The check runs when KvRunScheduleEntryEditForActiveRow opens the dialog. Every input is
    // disabled and OK is hidden, so the variant can only be closed.
    script.expectDialog(IDD_SCHEDULE_ENTRY, [](fw::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Modify Trading Time");
        EXPECT_EQ(d.itemText(IDC_SE_TRANSITION), "CLOSE");
        EXPECT_EQ(d.itemText(IDC_SUP_BOARD), "Main Board");
        EXPECT_EQ(d.itemText(IDC_SUP_SECURITY), "BETA");
        EXPECT_EQ(d.itemText(IDC_SE_PRIORITY), "7");
        EXPECT_EQ(d.itemAs<fw::DateTimeField>(IDC_SE_TIME)->value()->time(), QTime(16, 45, 30));
        for (uint32_t id :
            { IDC_SE_TIME, IDC_SE_PRIORITY, IDC_SE_TRANSITION, IDC_SUP_BOARD, IDC_SUP_SECURITY })
            EXPECT_FALSE(d.isItemEnabled(id)) << id;
        EXPECT_TRUE(d.item(fw::kIdOk)->isHidden());
        EXPECT_EQ(d.itemText(fw::kIdCancel), "&Close");
        d.onCancel();
    });
    // Row 0 of list 20 opens the dialog, and the helper returns the dialog's result, IDCANCEL.
    FakeActiveRow events(20, 0);
    EXPECT_EQ(KvRunScheduleEntryEditForActiveRow(), fw::IDCANCEL);
    FakeActiveRow orders(kListOrders, 0);
    // With a row of another list active, the helper returns 0 rather than a dialog result.
    EXPECT_EQ(KvRunScheduleEntryEditForActiveRow(), 0);
    EXPECT_TRUE(Sent(142).empty());
}

} // namespace
