// The order withdraw dialog offscreen over the scripted router: what it opens
// with, what the "All" boxes enable, the golden withdrawal of every order, and
// the choices it refuses.
#include <gtest/gtest.h>

#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/ui/dialogs/orders/withdraw_dlg.h"
#include "support/number_gestures.h"
#include "support/typed_keys.h"
#include "ui/dialogs/orders/order_dialogs_support.h"

namespace kv32test {
namespace {

// The five "All" boxes, looped over by several tests.
constexpr uint32_t kAllBoxes[]
    = { IDC_WD_ALL_BOARD, IDC_WD_ALL_SECURITY, IDC_WD_ALL_ACCOUNT, IDC_WD_ALL_FIRM, IDC_WD_ALL_USER };

// Clicks only when the box differs from the wanted state. The change therefore goes through the
// dialog's click handling, with its enabling and disabling. Asking twice for the same state is a
// no-op.
void Check(fw::Dialog& d, uint32_t id, bool on)
{
    if ((d.isButtonChecked(id) != 0) != on)
        d.userClick(id); // a click toggles the box
}

// Order 4711 is a buy with DayOrder's default user. Order 4712 is a sell by TRADER02, and both
// traders belong to BRK1. The session gets two accounts, so account list index 1 is "Second
// account".
class WithdrawDialog : public OrderDialogTest {
protected:
    WithdrawDialog()
    {
        OrderSpec sell = DayOrder(4712, 'S');
        sell.user = "TRADER02";
        AddOrder(DayOrder(4711));
        AddOrder(sell);
        CTrAccLocalArray& accounts = *session.GetTrAccLocal();
        accounts.m_entries = { { "ACC1", "First account" }, { "ACC2", "Second account" } };
    }
};

// The dialog opens on 4712. Board, security and sell side come from that order, and the account
// and firm start empty. Picking Broker One lists its two users with the order's user chosen.
// Switching to the second board leaves only its one security, with no choice made, while OK stays
// enabled.
TEST_F(WithdrawDialog, OpensOnTheSelectedOrder)
{
    CWithdrawDlg dlg(OrderRow(4712));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_ORD_BOARD), "Main board");
        EXPECT_EQ(d.itemText(IDC_WD_SECURITY), "SEC1");
        EXPECT_EQ(d.itemCount(IDC_WD_SECURITY), 2) << "SEC1 and PDS1 are on the main board";
        EXPECT_EQ(dlg.Screen().orderNo, "4712");
        EXPECT_EQ(d.isButtonChecked(IDC_ORD_BUY), 0);
        EXPECT_EQ(d.isButtonChecked(IDC_ORD_SELL), 1);
        EXPECT_EQ(d.itemText(IDC_ORD_ACCOUNT), "");
        EXPECT_EQ(d.itemText(IDC_ORD_FIRM), "");
        EXPECT_EQ(d.itemCount(IDC_ORD_FIRM), 2);
        for (uint32_t box : kAllBoxes)
            EXPECT_EQ(d.isButtonChecked(box), 0) << box;
        // Choosing the firm lists its users with the order's user chosen.
        d.userSelect(IDC_ORD_FIRM, d.findStringExact(IDC_ORD_FIRM, -1, "Broker One"));
        EXPECT_EQ(d.itemCount(IDC_ORD_USER), 2);
        EXPECT_EQ(d.itemText(IDC_ORD_USER), "Trader Two");
        // Another board: its securities, the previous choice gone.
        d.userSelect(IDC_ORD_BOARD, d.findStringExact(IDC_ORD_BOARD, -1, "Second board"));
        EXPECT_EQ(d.itemCount(IDC_WD_SECURITY), 1);
        EXPECT_EQ(d.itemText(IDC_WD_SECURITY), "");
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.onCancel();
    });
}

// Checking sell on top of the order's buy gives both sides. The single type-138 request is then:
// the user padded to 12, 'A', a blank side, 12 blanks for the number, '=' and 78 blanks. That is
// 12+1+1+12+1+78 = 105 characters.
TEST_F(WithdrawDialog, EveryAllAndBothSidesSendsTheGoldenRecord)
{
    router.Reply({ { 193, Accepted("2 orders withdrawn.") } });
    CWithdrawDlg dlg(OrderRow(4711));
    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        for (uint32_t box : kAllBoxes)
            Check(d, box, true);
        Check(d, IDC_ORD_SELL, true);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    const std::vector<std::string> sent = Sent(138);
    ASSERT_EQ(sent.size(), 1u);
    const std::string golden = "TRADER01    A " + std::string(12, ' ') + "=" + std::string(78, ' ');
    ASSERT_EQ(golden.size(), 105u);
    EXPECT_EQ(sent[0], golden);
}

// With no box checked, the record has: the user, 'A', 'B' for the buy order, 4711 zero-padded to
// 12 digits, '=', 30 blanks, "BRD1INSTR0000001" and 32 blanks. That is 27+30+16+32 = 105
// characters, the same length as the all-orders record.
TEST_F(WithdrawDialog, OneOrderGoesOutWithItsNumberBoardAndSecurity)
{
    router.Reply({ { 193, Accepted("1 order withdrawn.") } });
    CWithdrawDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) { d.userClick(fw::kIdOk); });
    const std::vector<std::string> sent = Sent(138);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0],
        "TRADER01    AB000000004711=" + std::string(18, ' ') + std::string(12, ' ') + "BRD1INSTR0000001"
            + std::string(32, ' '));
}

// Real keys into the order number, a whole number of 0 to 4294967295 without digit groups: keys that make no
// such number are refused as typed, and the record carries exactly the number the field shows.
TEST_F(WithdrawDialog, ATypedOrderNumberGoesOutExactlyAsShown)
{
    // A letter and a minus sign are dropped as typed. "1.5" is shown but refused at OK, so nothing
    // is sent. 4294967295 fits in ten digits, and an eleventh digit is refused, which leaves that
    // maximum. Each wire value is the shown number zero-padded to 12.
    const struct {
        const char* keys;
        const char* shown;
        const char* wire;
    } cases[] = {
        { "4712", "4712", "000000004712" }, { "47a12", "4712", "000000004712" },
        { "-5", "5", "000000000005" }, { "1.5", "1.5", nullptr }, // a decimal where there are none: shown, refused
        { "4294967295", "4294967295", "004294967295" },
        { "42949672951", "4294967295", "004294967295" }, // beyond the range
    };
    for (const auto& c : cases) {
        // Clearing the record makes Sent count only this pass's requests; the accepted reply is
        // scripted again for the new dialog.
        router.ClearRecord();
        router.Reply({ { 193, Accepted("1 order withdrawn.") } });
        CWithdrawDlg dlg(OrderRow(4711));
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            QWidget* number = d.item(IDC_ORD_NUMBER);
            ASSERT_NE(qobject_cast<KvNumEditWidget*>(number), nullptr);
            d.gotoItem(IDC_ORD_NUMBER);
            TypeOver(number, c.keys);
            shown = d.itemText(IDC_ORD_NUMBER);
            d.userClick(fw::kIdOk);
            // A refused number leaves the dialog open after OK, so it is cancelled to end the
            // modal run.
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        const std::vector<std::string> sent = Sent(138);
        if (c.wire == nullptr) {
            EXPECT_TRUE(sent.empty()) << c.keys;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.keys;
        // The order number occupies characters 14 to 25, after the 12-character user, the 'A' and
        // the side.
        EXPECT_EQ(sent[0].substr(14, 12), c.wire) << c.keys;
    }
}

// An order number pasted with the user's own digit groups goes out as that number, in either
// language; one that reads two ways is refused and the field keeps its number.
TEST_F(WithdrawDialog, AGroupedOrderNumberPastesByOneRuleInBothLanguages)
{
    // Comma groups in English and both space separators in Hungarian read as 123456. A dot in
    // Hungarian reads two ways, so the field keeps the order's number 4711. Because buy stays
    // checked, OK still sends one record, carrying 4711.
    const struct {
        bool hungarian;
        const char* clip;
        const char* wire;
    } cases[] = {
        { false, "123,456", "000000123456" },
        { true, "123 456", "000000123456" },
        { true,
            "123\xA0"
            "456",
            "000000123456" },
        { true, "123.456", "000000004711" },
    };
    for (const auto& c : cases) {
        Language language(c.hungarian);
        router.ClearRecord();
        router.Reply({ { 193, Accepted("1 order withdrawn.") } });
        ui.boxes.clear();
        CWithdrawDlg dlg(OrderRow(4711));
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            QWidget* number = d.item(IDC_ORD_NUMBER);
            d.gotoItem(IDC_ORD_NUMBER);
            // Ctrl+A selects the whole field, so the paste replaces the number rather than
            // inserting into it.
            QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
            Paste(number, c.clip);
            Check(d, IDC_ORD_BUY, true);
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        const std::vector<std::string> sent = Sent(138);
        std::string boxTexts;
        for (const auto& box : ui.boxes)
            boxTexts += box.text + " | ";
        ASSERT_EQ(sent.size(), 1u) << c.clip << ": " << boxTexts;
        EXPECT_EQ(sent[0].substr(14, 12), c.wire) << c.clip;
        // A refusal is recognised by the wire still carrying the opened order's number.
        const bool refused = std::string(c.wire) == "000000004711";
        bool told = false;
        for (const auto& box : ui.boxes)
            told = told || box.text.find(TwoWaysGroupMarkText('.', KvDecimalChar())) != std::string::npos;
        EXPECT_EQ(told, refused) << c.clip << ": the box names the mark that reads two ways";
    }
}

// Any single "All" box disables the number and its label, and unchecking it restores them. The
// security box disables only the security list, and the board list stays usable.
TEST_F(WithdrawDialog, AnyAllDisablesTheOrderNumber)
{
    CWithdrawDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_TRUE(d.isItemEnabled(IDC_ORD_NUMBER));
        for (uint32_t box : kAllBoxes) {
            Check(d, box, true);
            EXPECT_FALSE(d.isItemEnabled(IDC_ORD_NUMBER)) << box;
            EXPECT_FALSE(d.isItemEnabled(IDC_WD_NUMBER_LABEL)) << box;
            Check(d, box, false);
            EXPECT_TRUE(d.isItemEnabled(IDC_ORD_NUMBER)) << box;
        }
        // Each box disables its own list.
        Check(d, IDC_WD_ALL_SECURITY, true);
        EXPECT_FALSE(d.isItemEnabled(IDC_WD_SECURITY));
        EXPECT_TRUE(d.isItemEnabled(IDC_ORD_BOARD));
        d.onCancel();
    });
}

// The account's name stands on the status bar while the list has the focus; leaving it gives
// the bar back its own text, and so does closing the dialog.
TEST_F(WithdrawDialog, LeavingTheAccountGivesTheStatusBarItsTextBack)
{
    // Selecting an account puts its name on the status bar, and leaving the list restores the
    // saved text. The inner block destroys the dialog before the last check. The account is
    // selected again before cancelling, so closing the dialog must also restore the saved text.
    const std::string warning = "Trading ends in 5 minutes";
    ui.status = warning;
    {
        CWithdrawDlg dlg(OrderRow(4711));
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            d.userSelect(IDC_ORD_ACCOUNT, 1);
            EXPECT_EQ(ui.status, "Second account");
            d.userLeave(IDC_ORD_ACCOUNT);
            EXPECT_EQ(ui.status, warning);
            d.userSelect(IDC_ORD_ACCOUNT, 1);
            d.onCancel();
        });
    }
    EXPECT_EQ(ui.status, warning);
}

// Choosing a specific account unchecks and disables "All" for firms and enables the firm list.
// Checking "All" for accounts enables the firm box again.
TEST_F(WithdrawDialog, ASpecificAccountTakesAwayAllFirms)
{
    CWithdrawDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        Check(d, IDC_WD_ALL_FIRM, true);
        d.userSelect(IDC_ORD_ACCOUNT, 1);
        EXPECT_EQ(d.isButtonChecked(IDC_WD_ALL_FIRM), 0);
        EXPECT_FALSE(d.isItemEnabled(IDC_WD_ALL_FIRM));
        EXPECT_TRUE(d.isItemEnabled(IDC_ORD_FIRM));
        EXPECT_EQ(ui.statusTexts.back(), "Second account");
        Check(d, IDC_WD_ALL_ACCOUNT, true);
        EXPECT_TRUE(d.isItemEnabled(IDC_WD_ALL_FIRM));
        d.onCancel();
    });
}

// Each action makes OK refuse: the dialog stays open, focus moves to the named control, and one
// box with a stop icon shows the message. The firm and user cases empty their table after
// choosing, so the choice no longer resolves.
TEST_F(WithdrawDialog, UnresolvedChoicesAndNoSideAreRefused)
{
    struct Case {
        const char* name;
        void (*act)(fw::Dialog&);
        const char* message;
        uint32_t focus;
    } const cases[] = {
        { "no side", [](fw::Dialog& d) { Check(d, IDC_ORD_BUY, false); }, "Check \"Buy\", \"Sell\" or both.",
            IDC_ORD_BUY },
        { "a firm gone from the table",
            [](fw::Dialog& d) {
                d.userSelect(IDC_ORD_FIRM, d.findStringExact(IDC_ORD_FIRM, -1, "Broker Two"));
                KvTables().participants.Free();
            },
            "Unknown firm: choose a firm from the list or check \"All\".", IDC_ORD_FIRM },
        { "a user gone from the table",
            [](fw::Dialog& d) {
                d.userSelect(IDC_ORD_FIRM, d.findStringExact(IDC_ORD_FIRM, -1, "Broker One"));
                d.userSelect(IDC_ORD_USER, 0);
                KvTables().traders.Free();
            },
            "Unknown user: choose a user from the list or check \"All\".", IDC_ORD_USER },
        { "no security chosen", [](fw::Dialog& d) { d.setCurSel(IDC_WD_SECURITY, -1); }, "Invalid security.",
            IDC_WD_SECURITY },
    };
    // The tables are refilled on each pass because earlier passes and the cases empty them.
    // TRADER02 is not added back.
    for (const Case& c : cases) {
        ui.boxes.clear();
        AddFirm("BRK1", "Broker One");
        AddFirm("BRK2", "Broker Two");
        AddTrader("TRADER01", "Trader One", "BRK1");
        AddTrader("TRADER03", "Trader Three", "BRK2");
        CWithdrawDlg dlg(OrderRow(4711));
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            c.act(d);
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible()) << c.name;
            EXPECT_EQ(d.focusId(), c.focus) << c.name;
            d.onCancel();
        });
        // Emptied after each pass, so the next pass adds its rows to empty tables without
        // duplicates.
        KvTables().participants.Free();
        KvTables().traders.Free();
        ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
        EXPECT_EQ(ui.boxes[0].text, c.message) << c.name;
        EXPECT_EQ(ui.boxes[0].flags & fw::MB_ICONMASK, static_cast<unsigned>(fw::MB_ICONSTOP)) << c.name;
    }
    // None of the refusals sends a request.
    EXPECT_TRUE(Sent(138).empty());
}

// With confirmation on, the first OK is answered No: nothing is sent and the dialog stays open.
// The second OK is answered Yes, so one request goes out. The scripted type-192 reply built by
// Refused keeps the dialog open.
TEST_F(WithdrawDialog, ConfirmationNoSendsNothingAndRefusalKeepsItOpen)
{
    session.m_bConfirm = 1;
    ui.boxAnswer = fw::IDNO;
    CWithdrawDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        ui.boxAnswer = fw::IDYES;
        router.Reply({ { 192, Refused("No standing order matches.", 0) } });
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible()) << "a refusal keeps the dialog open";
        d.onCancel();
    });
    ASSERT_GE(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Do you really want to withdraw one or more orders?");
    EXPECT_EQ(Sent(138).size(), 1u);
}

// With order colours on, a lone sell side paints the window in the second colour. Both sides give
// the standard window, and a lone buy side uses the first colour for buttons. Toggling buy off and
// on after the setting is switched off reruns the colour update with buy alone, which now gives
// the standard colour.
TEST_F(WithdrawDialog, OneSideTakesItsColour)
{
    session.m_settings.options.orderColor = 1;
    session.m_colour1 = fw::Color::rgb(10, 20, 30);
    session.m_colour2 = fw::Color::rgb(200, 100, 50);
    const QColor standard = QApplication::palette().color(QPalette::Window);
    CWithdrawDlg dlg(OrderRow(4712));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.palette().color(QPalette::Window), QColor(200, 100, 50)) << "the sell order's colour";
        Check(d, IDC_ORD_BUY, true);
        EXPECT_EQ(d.palette().color(QPalette::Window), standard) << "both sides";
        Check(d, IDC_ORD_SELL, false);
        EXPECT_EQ(d.palette().color(QPalette::Button), QColor(10, 20, 30));
        session.m_settings.options.orderColor = 0;
        Check(d, IDC_ORD_BUY, false);
        Check(d, IDC_ORD_BUY, true);
        EXPECT_EQ(d.palette().color(QPalette::Window), standard) << "the setting off";
        d.onCancel();
    });
}

// F5 moves the focus to the security list and F6 to the account list.
TEST_F(WithdrawDialog, FunctionKeysMoveTheFocus)
{
    CWithdrawDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        PressKey(&d, Qt::Key_F5);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_WD_SECURITY));
        PressKey(&d, Qt::Key_F6);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_ORD_ACCOUNT));
        d.onCancel();
    });
}

} // namespace
} // namespace kv32test
