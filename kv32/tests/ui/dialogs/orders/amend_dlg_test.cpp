// The order amend dialog offscreen over the scripted router: what it shows of
// the order, what it sends when one value changed, and its refusals.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "kv32/ui/windows/quote_wnd.h"
#include "kvcore/ui/num_edit_widget.h"
#include "support/typed_keys.h"
#include "ui/dialogs/orders/order_dialogs_support.h"

namespace kv32test {
namespace {

// Fills the record fields that an amendment leaves alone, which go out as spaces rather than
// zeros.
std::string Blanks(size_t n)
{
    return std::string(n, ' ');
}

using AmendDialog = OrderDialogTest;

// Only the quantity is changed here, so every other value field in the amend record must go out
// blank.
TEST_F(AmendDialog, ChangingOnlyTheQuantitySendsOnlyTheQuantity)
{
    AddOrder(DayOrder(4711));
    router.Reply({ { 193, Accepted("Order 4711 amended.") } });
    CAmendDlg dlg(OrderRow(4711));
    // runModal runs the lambda while the dialog is modal, so the reads below see the fields as the
    // dialog first filled them from order 4711.
    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_ORD_BOARD), "Main board");
        EXPECT_EQ(d.itemText(IDC_AMD_SECURITY), "SEC1");
        EXPECT_EQ(d.itemText(IDC_ORD_ACCOUNT), "ACC1");
        EXPECT_EQ(d.itemText(IDC_AMD_REFERENCE), "REF1");
        EXPECT_EQ(d.itemText(IDC_AMD_PRICE_LABEL), "Price:");
        EXPECT_EQ(d.isButtonChecked(IDC_AMD_DAY), 1);
        EXPECT_FALSE(d.isItemEnabled(IDC_AMD_EXPIRY_DATE));
        EXPECT_FALSE(d.isItemEnabled(IDC_AMD_HIDDEN)) << "the order has no hidden quantity";
        EXPECT_FALSE(d.isItemEnabled(IDC_AMD_YIELD));
        TypeNumber(d, IDC_AMD_QUANTITY, "250");
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    const std::vector<std::string> sent = Sent(137);
    ASSERT_EQ(sent.size(), 1u);
    // Of the 32 flags only index 25 is set; the good-till-date test below expects this flag to
    // drop to '0' once the validity moves to a date.
    std::string flags(32, '0');
    flags[25] = '1';
    // Layout traced: 12-character user, 12-digit order number from offset 12, 32 flags from 24, 30
    // blanks from 56 (the 9-digit price sits at 68 inside them), the 16-digit quantity at 86, then
    // 103 blanks: 12+12+32+30+16+103 = 205.
    const std::string golden
        = "TRADER01    000000004711" + flags + Blanks(30) + "0000000000000250" + Blanks(103);
    ASSERT_EQ(golden.size(), 205u);
    EXPECT_EQ(sent[0], golden);
    // The text of the accepted reply reaches the user as the one message box.
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Order 4711 amended.");
}

// Ctrl+A selects the whole number, so that what is typed next replaces it instead of joining it.
TEST_F(AmendDialog, CtrlASelectsTheNumberSoTypingReplacesIt)
{
    AddOrder(DayOrder(4711));
    router.Reply({ { 193, Accepted("Order 4711 amended.") } });
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        // Types over a field as a user would: End puts the caret after the number, Ctrl+A selects
        // it all, then each character goes in as a bare key press carrying only its text.
        const auto typeOver = [&d](uint32_t id, const char* keys) {
            QWidget* edit = d.item(id);
            d.gotoItem(id);
            PressKey(edit, Qt::Key_End);
            PressKey(edit, Qt::Key_A, Qt::ControlModifier);
            for (const char* p = keys; *p != '\0'; ++p) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(*p)));
                QApplication::sendEvent(edit, &press);
            }
        };
        // Had Ctrl+A not selected, "20" would join the existing 100 instead of replacing it.
        typeOver(IDC_AMD_QUANTITY, "20");
        EXPECT_EQ(d.itemText(IDC_AMD_QUANTITY), "20");
        typeOver(IDC_AMD_PRICE, "5976.55");
        // In English the price is shown grouped with a comma; in the next step it is padded to two
        // decimals.
        EXPECT_EQ(d.itemText(IDC_AMD_PRICE), "5,976.55");
        typeOver(IDC_AMD_PRICE, "12.5");
        EXPECT_EQ(d.itemText(IDC_AMD_PRICE), "12.50");
        d.userClick(fw::kIdOk);
    });
    // The price ends at 12.50, the order's own, so only the quantity 20 is looked for in the
    // record.
    const std::vector<std::string> sent = Sent(137);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("0000000000000020"), std::string::npos) << sent[0];
}

// Real keys into the price and the quantity: keys that make no number are refused as typed, and
// the record carries exactly the number the field shows, or nothing goes out when it is the
// order's own value.
TEST_F(AmendDialog, TypedNumbersGoOutExactlyAsShown)
{
    struct Case {
        uint32_t id;
        const char* keys;
        const char* shown;
        const char* wire; // nullptr: nothing sent
    };
    // Worked cases: "12a5" drops the letter and shows 125.00, sent as 000012500 in hundredths;
    // "1e3" drops the 'e'; "12.555" keeps two decimals; an eighth whole digit is refused, so
    // 9,999,999.99 stays. In the quantity a minus is dropped, a thirteenth digit is refused, and
    // "1.6" is shown but refused on OK.
    const Case cases[] = {
        // The price: 9 digits in the security's 2 decimals.
        { IDC_AMD_PRICE, "12a5", "125.00", "000012500" }, { IDC_AMD_PRICE, "1e3", "13.00", "000001300" },
        { IDC_AMD_PRICE, "1-2", "12.00", "000001200" }, { IDC_AMD_PRICE, "12.555", "12.55", "000001255" },
        { IDC_AMD_PRICE, "9999999.99", "9,999,999.99", "999999999" },
        { IDC_AMD_PRICE, "99999999.99", "9,999,999.99", "999999999" }, // one digit too many
        { IDC_AMD_PRICE, "0.01", "0.01", "000000001" },
        { IDC_AMD_PRICE, "12.5", "12.50", nullptr }, // the order's own price
        // The quantity: 12 digits, no decimals, none negative.
        { IDC_AMD_QUANTITY, "1.6", "1.6", nullptr }, // a decimal where there are none: shown, refused, nothing sent
        { IDC_AMD_QUANTITY, "-5", "5", "0000000000000005" },
        { IDC_AMD_QUANTITY, "999999999999", "999,999,999,999", "0000999999999999" },
        { IDC_AMD_QUANTITY, "9999999999999", "999,999,999,999", "0000999999999999" },
        { IDC_AMD_QUANTITY, "abc", "100", nullptr }, // nothing taken: the order's quantity stays
    };
    AddOrder(DayOrder(4711));
    for (const Case& c : cases) {
        // Clearing per case makes Sent(137) hold only what this dialog sent.
        router.ClearRecord();
        // A reply is queued only when a record is expected to go out.
        if (c.wire != nullptr)
            router.Reply({ { 193, Accepted("Order 4711 amended.") } });
        CAmendDlg dlg(OrderRow(4711));
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            QWidget* edit = d.item(c.id);
            ASSERT_NE(qobject_cast<KvNumEditWidget*>(edit), nullptr) << c.id << " is a numeric edit";
            d.gotoItem(c.id);
            TypeOver(edit, c.keys);
            shown = d.itemText(c.id);
            d.userClick(fw::kIdOk);
            // When OK was refused or nothing changed the dialog stays open, and Cancel ends
            // runModal.
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        const std::vector<std::string> sent = Sent(137);
        if (c.wire == nullptr) {
            EXPECT_TRUE(sent.empty()) << c.keys;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.keys;
        ASSERT_EQ(sent[0].size(), 205u) << c.keys;
        const bool price = c.id == IDC_AMD_PRICE;
        // The price is 9 characters at 68 and the quantity 16 at 86; whichever one was not typed
        // must stay blank.
        EXPECT_EQ(sent[0].substr(price ? 68 : 86, price ? 9 : 16), c.wire) << c.keys;
        EXPECT_EQ(sent[0].substr(price ? 86 : 68, price ? 16 : 9), std::string(price ? 16 : 9, ' '))
            << "only the changed field: " << c.keys;
    }
}

TEST_F(AmendDialog, AClearedReferenceSendsAStar)
{
    AddOrder(DayOrder(4711));
    router.Reply({ { 193, Accepted("Amended") } });
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        // Emptying the reference is a change in itself and goes out as a lone "*" in the
        // 40-character reference field at 118.
        d.userType(IDC_AMD_REFERENCE, "");
        d.userClick(fw::kIdOk);
    });
    const std::vector<std::string> sent = Sent(137);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(118, 40), "*" + Blanks(39));
    // The 32 blanks from 86 cover the 16-character quantity and the 16 characters after it.
    EXPECT_EQ(sent[0].substr(86, 32), Blanks(32)) << "no quantity";
}

TEST_F(AmendDialog, NothingChangedSendsNothingAndStaysOpen)
{
    AddOrder(DayOrder(4711));
    // With confirmation on, a question would normally come before sending; this test shows the
    // nothing-changed refusal comes first, as a box with no icon, and the dialog stays open.
    session.m_bConfirm = 1;
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.isButtonChecked(IDC_ORD_CONFIRM), 1);
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        d.onCancel();
    });
    EXPECT_TRUE(Sent(137).empty());
    ASSERT_EQ(ui.boxes.size(), 1u) << "no question before the refusal";
    EXPECT_EQ(ui.boxes[0].text, "Nothing has changed");
    EXPECT_EQ(ui.boxes[0].flags & fw::MB_ICONMASK, 0u) << "no icon";
}

TEST_F(AmendDialog, TheQuestionComesLastAndNoSendsNothing)
{
    AddOrder(DayOrder(4711));
    session.m_bConfirm = 1;
    // Answering No to the question keeps the dialog open and sends nothing; the question names the
    // side, board/security, price/quantity and account.
    ui.boxAnswer = fw::IDNO;
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        TypeNumber(d, IDC_AMD_QUANTITY, "300");
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        d.onCancel();
    });
    EXPECT_TRUE(Sent(137).empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
        "Do you really want to amend a Buy order as follows?\nSecurity:\tMain "
        "board/SEC1\nPrice/Qty:\t12.50/300\n"
        "Account:\tACC1");
}

TEST_F(AmendDialog, ARefusalNamingAFieldMovesTheFocusThere)
{
    AddOrder(DayOrder(4711));
    struct Case {
        int field;
        uint32_t focus;
    } const cases[] = { { 7, IDC_AMD_QUANTITY }, { 5, IDC_AMD_PRICE }, { 1, IDC_ORD_ACCOUNT } };
    for (const Case& c : cases) {
        router.Reply({ { 192, Refused("Refused", c.field) } });
        CAmendDlg dlg(OrderRow(4711));
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            TypeNumber(d, IDC_AMD_QUANTITY, "999");
            // The focus is moved off the quantity first, so a focus on the quantity afterwards can
            // only come from the refusal.
            d.gotoItem(IDC_AMD_REFERENCE);
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible()) << c.field;
            EXPECT_EQ(d.focusId(), c.focus) << c.field;
            d.onCancel();
        });
    }
    // The record is not cleared between cases, so the three sends add up to 3.
    EXPECT_EQ(Sent(137).size(), 3u);
}

TEST_F(AmendDialog, AQuantityBelowTheMinimumFillIsRefusedBeforeSending)
{
    OrderSpec spec = DayOrder(4711);
    // Flag 16 together with minimumFill 50 gives the order a minimum fill; a quantity of 40 below
    // it is refused locally with a stop-icon box, the focus goes to the minimum-fill field and
    // nothing is sent.
    spec.flags[16] = '1';
    spec.minimumFill = 50;
    AddOrder(spec);
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_TRUE(d.isItemEnabled(IDC_AMD_MIN_FILL));
        TypeNumber(d, IDC_AMD_QUANTITY, "40");
        d.userClick(fw::kIdOk);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_AMD_MIN_FILL));
        d.onCancel();
    });
    EXPECT_TRUE(Sent(137).empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Invalid value.");
    EXPECT_EQ(ui.boxes[0].flags & fw::MB_ICONMASK, static_cast<unsigned>(fw::MB_ICONSTOP));
}

TEST_F(AmendDialog, AmountOrdersShowTheirAmountReadOnly)
{
    OrderSpec spec = DayOrder(4711);
    spec.code = "0BRD1INSTR0000003";
    // With no quantity the order is carried by its value: 500000 is shown in the price field as
    // 5000.00, in two decimals, and the price cannot be edited.
    spec.quantity = 0;
    spec.value = 500000;
    AddOrder(spec);
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_FALSE(d.isItemEnabled(IDC_AMD_PRICE));
        ASSERT_NE(dlg.Form(), nullptr);
        EXPECT_EQ(dlg.Screen().price, "5000.00");
        d.onCancel();
    });
}

TEST_F(AmendDialog, GoodTillDateEnablesItsDateAndTime)
{
    AddOrder(DayOrder(4711));
    router.Reply({ { 193, Accepted("Amended") } });
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        // checkButton only sets the state; the userClick that follows runs the handler that
        // enables the expiry date and time and puts the focus on the date.
        d.checkButton(IDC_AMD_DAY, 0);
        d.checkButton(IDC_AMD_UNTIL_DATE, 1);
        d.userClick(IDC_AMD_UNTIL_DATE);
        EXPECT_TRUE(d.isItemEnabled(IDC_AMD_EXPIRY_DATE));
        EXPECT_TRUE(d.isItemEnabled(IDC_AMD_EXPIRY_TIME));
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_AMD_EXPIRY_DATE));
        auto* date = d.itemAs<fw::DateTimeField>(IDC_AMD_EXPIRY_DATE);
        ASSERT_NE(date, nullptr);
        date->setValue(QDateTime(QDate(2030, 6, 28), QTime(0, 0)));
        d.checkButton(IDC_AMD_UNTIL_DATE, 0);
        d.checkButton(IDC_AMD_GTC, 1);
        // Choosing good-till-cancelled clears the screen's expiry date, so the date has to be set
        // again after going back to until-date.
        d.userClick(IDC_AMD_GTC);
        EXPECT_FALSE(d.isItemEnabled(IDC_AMD_EXPIRY_DATE));
        EXPECT_EQ(dlg.Screen().expiryDate, "");
        d.checkButton(IDC_AMD_GTC, 0);
        d.checkButton(IDC_AMD_UNTIL_DATE, 1);
        d.userClick(IDC_AMD_UNTIL_DATE);
        date->setValue(QDateTime(QDate(2030, 6, 28), QTime(0, 0)));
        d.userClick(fw::kIdOk);
    });
    const std::vector<std::string> sent = Sent(137);
    ASSERT_EQ(sent.size(), 1u);
    // The chosen date goes at offset 158; flag 26 (until date) is set and flag 25 is cleared.
    EXPECT_EQ(sent[0].substr(158, 8), "20300628");
    EXPECT_EQ(sent[0][24 + 26], '1');
    EXPECT_EQ(sent[0][24 + 25], '0');
}

TEST_F(AmendDialog, TheQuoteShowsWhileAPriceOrQuantityHasTheFocus)
{
    AddOrder(DayOrder(4711));
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        // The dialog opens with the focus on the quantity.
        ASSERT_NE(dlg.QuoteWindow(), nullptr);
        EXPECT_EQ(dlg.QuoteWindow()->Security(), SecurityTable().FindByName("SEC1"));
        // In its own place inside the dialog: it hides no control.
        const QRect quote(dlg.QuoteWindow()->mapTo(&d, QPoint(0, 0)), dlg.QuoteWindow()->size());
        // The quote window takes the geometry of the IDC_AMD_QUOTE_AREA placeholder; only the
        // dialog's direct children are checked for overlap.
        EXPECT_EQ(quote, d.item(IDC_AMD_QUOTE_AREA)->geometry());
        EXPECT_TRUE(d.rect().contains(quote));
        for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isVisible() && w != d.item(IDC_AMD_QUOTE_AREA)) {
                EXPECT_FALSE(quote.intersects(w->geometry())) << w->metaObject()->className();
            }
        }
        // A focus-out from the quantity removes the quote window, and a focus-in on the trigger
        // field brings it back.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(d.item(IDC_AMD_QUANTITY), &out);
        EXPECT_EQ(dlg.QuoteWindow(), nullptr);
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(d.item(IDC_AMD_TRIGGER), &in);
        EXPECT_NE(dlg.QuoteWindow(), nullptr);
        d.onCancel();
    });
}

TEST_F(AmendDialog, WithoutAnOrderNothingCanBeSent)
{
    // Row -1 loads no order: there is no form and OK is disabled, yet a click on GTC still goes
    // through its handler before Cancel.
    CAmendDlg dlg(-1);
    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(dlg.Form(), nullptr);
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userClick(IDC_AMD_GTC);
        d.onCancel();
    });
    EXPECT_EQ(result, fw::IDCANCEL);
    EXPECT_TRUE(Sent(137).empty());
}

TEST_F(AmendDialog, DamagedExpiryTextsOpenAsNoExpiry)
{
    struct Case {
        const char* date;
        const char* time;
        const char* shownDate;
    } const cases[] = { { "20301231", "      ", "20301231" }, { "2030AB31", "1530xx", "" },
        { "        ", "153000", "" } };
    long long number = 4700;
    for (const Case& c : cases) {
        // Numbering from 4701 gives each case its own order row.
        OrderSpec spec = DayOrder(++number);
        spec.flags = std::string(32, '0');
        // Flags 23 (until time) and 26 (until date) are set, as the host would report an order
        // with a date and a time.
        spec.flags[23] = spec.flags[26] = '1';
        spec.expiryDate = c.date;
        spec.expiryTime = c.time;
        AddOrder(spec);
        CAmendDlg dlg(OrderRow(static_cast<uint32_t>(number)));
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.isButtonChecked(IDC_AMD_UNTIL_DATE), 1) << c.date;
            EXPECT_EQ(dlg.Screen().expiryDate, c.shownDate) << c.date;
            d.onCancel();
        });
    }
}

TEST_F(AmendDialog, FunctionKeysStepThePriceAndMoveTheFocus)
{
    AddOrder(DayOrder(4711));
    CAmendDlg dlg(OrderRow(4711));
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        // F3 steps the price 12.50 up by 0.10 to 12.60; two Shift+F3 presses step it down to
        // 12.40. F6, F7 and F8 then move the focus to the account, the price and the quantity.
        PressKey(&d, Qt::Key_F3);
        EXPECT_EQ(dlg.Screen().price, "12.60");
        PressKey(&d, Qt::Key_F3, Qt::ShiftModifier);
        PressKey(&d, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(dlg.Screen().price, "12.40");
        PressKey(&d, Qt::Key_F6);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_ORD_ACCOUNT));
        PressKey(&d, Qt::Key_F7);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_AMD_PRICE));
        PressKey(&d, Qt::Key_F8);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_AMD_QUANTITY));
        d.onCancel();
    });
}

} // namespace
} // namespace kv32test
