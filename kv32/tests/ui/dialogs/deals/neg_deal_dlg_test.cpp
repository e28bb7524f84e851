// The negotiated deal input offscreen over the scripted router: what it sends,
// when it sends nothing, the Yield box, the counterparty of one's own firm and
// the prices taken from the active window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fw/core/clock.h"
#include "fw/core/codepage.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/values/number_text.h"
#include "support/clock_support.h"
#include "support/kv32_fixture.h"
#include "ui/dialogs/deals/deal_fixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

namespace {

using namespace dealtest;
using kv32test::End;
using kv32test::Msg;

// The accepted reply's text ends in a NUL; the message box shows the text without that byte, as
// the first test checks.
std::string Accepted()
{
    return std::string("Deal 7 sent to the counterparty.") + '\0';
}

// Shares the market and session setup with the other deal tests, but its FillIn sets price and
// quantity through the dialog's setters.
class NegDealDialog : public kv32test::Kv32Fixture {
protected:
    NegDealDialog() { FillMarket(); }
    ~NegDealDialog() override { ClearMarket(); }

    // The deals sent so far.
    std::vector<std::string> Deals() const { return SentDeals(router); }

    // ALFA on the main board, 1500 at 12.50 with Broker Two's first trader.
    static void FillIn(fw::Dialog& d)
    {
        // Security 0 on board 0 is ALFA, and counterparty 0 of firm 1 is BRK2T1, as the golden
        // record shows.
        auto& dlg = static_cast<CNegDealDlg&>(d);
        d.userSelect(IDC_ND_BOARD, 0);
        d.userSelect(IDC_ND_SECURITY, 0);
        d.userSelect(IDC_ND_COUNTER_FIRM, 1);
        d.userSelect(IDC_ND_COUNTERPARTY, 0);
        dlg.SetPriceText("12.50");
        dlg.SetQuantity(1500);
        d.userType(IDC_ND_REFERENCE, "REF-7");
        d.userType(IDC_ND_CONFIRM_PERIOD, "30");
        d.userType(IDC_ND_REMINDER, "5");
    }

    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 10, 15, 0) };
    fw::ClockScope clockScope { clock };
    DealSession deal;
    fw::test::Script script;
};

TEST_F(NegDealDialog, SendsTheGoldenRecordAndClosesOnAcceptance)
{
    router.Reply({ { 193, Accepted() } });
    script.answerMessageBox(fw::IDOK);
    CNegDealDlg dlg(kDealSell);
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_TRUE(d.isButtonChecked(IDC_ND_SELL));
        // Before FillIn nothing is chosen, so OK is off.
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "nothing chosen yet";
        FillIn(d);
        // The first of the session's two accounts is filled in.
        EXPECT_EQ(d.itemText(IDC_ND_ACCOUNT), "ACC1");
        EXPECT_EQ(d.itemText(IDC_ND_TRADE_SOURCE), "Over the counter") << "the last source listed";
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    // The user code padded to twelve characters; it appears twice in the record.
    const std::string user = "TRADER01    ";
    // Layout traced from this record: user 0–11, account 12–23, side 24, board and instrument
    // 25–41, counterparty 42–53, price 54–62 (12.50 as 000001250), a blank yield 63–71, quantity
    // 72–87, reference 88–127, confirm period 128–131, reminder 132–135, user again 136–147, the
    // clock's date 148–155, six blanks, source O at 162 and a closing NUL, 164 bytes in all.
    const std::string golden = user + "ACC1        " + "S" + "0MAINALFA00000001" + "BRK2T1      "
        + "000001250" + std::string(9, ' ') + "0000000000001500" + "REF-7" + std::string(35, ' ') + "0030"
        + "0005" + user + "20261210" + std::string(6, ' ') + "O" + std::string(1, '\0');
    ASSERT_EQ(Deals().size(), 1u);
    EXPECT_EQ(Deals()[0], golden);
    EXPECT_EQ(Deals()[0].size(), 164u);
    EXPECT_EQ(script.messageBoxes(), std::vector<std::string> { "Deal 7 sent to the counterparty." });
}

// Real keys into the price and the quantity: keys that make no number are refused as they are
// typed, and the record carries exactly the numbers the fields show.
TEST_F(NegDealDialog, TheRecordCarriesExactlyTheNumbersTheFieldsShow)
{
    // shown is the text the field holds after the keys; offset and width pick the record field,
    // and a width of 0 marks a case where nothing may be sent.
    const struct {
        uint32_t id;
        const char* keys;
        const char* shown;
        size_t offset, width;
        int decimals;
    } cases[] = {
        { IDC_ND_PRICE, "12a5", "125.00", 54, 9, 2 },
        { IDC_ND_PRICE, "1e3", "13.00", 54, 9, 2 },
        { IDC_ND_PRICE, "0.01", "0.01", 54, 9, 2 },
        { IDC_ND_PRICE, "9999999.99", "9,999,999.99", 54, 9, 2 },
        { IDC_ND_PRICE, "99999999.99", "9,999,999.99", 54, 9, 2 },
        // A decimal where there are none: shown as typed, refused, nothing sent.
        { IDC_ND_QUANTITY, "1.6", "1.6", 0, 0, 0 },
        { IDC_ND_QUANTITY, "-5", "5", 72, 16, 0 },
        // A whole number of the record's 16 digits, past 32 bits: a digit past them is rolled back.
        { IDC_ND_QUANTITY, "4294967296", "4,294,967,296", 72, 16, 0 },
        { IDC_ND_QUANTITY, "999999999999", "999,999,999,999", 72, 16, 0 },
        { IDC_ND_QUANTITY, "99999999999999999", "9,999,999,999,999,999", 72, 16, 0 },
    };
    // Traces: "12a5" drops the a, giving 125.00; "1e3" gives 13.00; the price keeps seven whole
    // digits, so the eighth 9 of 99999999.99 is refused; the quantity keeps sixteen, so the
    // seventeenth 9 is dropped.
    for (const auto& c : cases) {
        router.ClearRecord();
        router.Reply({ { 193, Accepted() } });
        script.answerMessageBox(fw::IDOK);
        CNegDealDlg dlg(kDealSell);
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            FillIn(d);
            QWidget* edit = d.item(c.id);
            d.gotoItem(c.id);
            // Ctrl+A selects what FillIn put there, so the first key replaces it instead of adding
            // to it.
            QKeyEvent all(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
            QApplication::sendEvent(edit, &all);
            for (const char* p = c.keys; *p != '\0'; ++p) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(*p)));
                QApplication::sendEvent(edit, &press);
            }
            shown = d.itemText(c.id);
            d.userClick(fw::kIdOk);
            // A refused value leaves the dialog open; cancelling ends runModal.
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        // Only the 1.6 case has width 0: its refusal must send nothing.
        if (c.width == 0) {
            EXPECT_TRUE(Deals().empty()) << c.keys;
            continue;
        }
        ASSERT_EQ(Deals().size(), 1u) << c.keys;
        // The record field must equal the shown text scaled by Cur2Str, e.g. 0.01 at two decimals
        // as 000000001.
        EXPECT_EQ(Deals()[0].substr(c.offset, c.width),
            Cur2Str(shown, static_cast<int>(c.width), c.decimals).value_or("?"))
            << c.keys;
    }
}

TEST_F(NegDealDialog, OkStaysOffWithoutDealsOrQuantity)
{
    // No reply is queued and the dialog is cancelled; the last check makes sure nothing was sent.
    CNegDealDlg dlg(kDealBuy);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        auto& dlg = static_cast<CNegDealDlg&>(d);
        FillIn(d);
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        // OK follows the quantity at once: 0 turns it off, and 10 leaves the choice to the
        // security.
        dlg.SetQuantity(0);
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "a quantity of 0";
        dlg.SetQuantity(10);
        d.userSelect(IDC_ND_SECURITY, 1); // BETA allows no deals
        EXPECT_EQ(dlg.SecurityRow(), kBeta);
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "deals not allowed";
        // Back on ALFA with quantity 10, OK comes on again.
        d.userSelect(IDC_ND_SECURITY, 0);
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdCancel);
    });
    EXPECT_TRUE(Deals().empty());
}

// A security that allows no deals keeps OK grey and says so in the dialog, in the user's
// language; a quantity of 0 keeps OK grey without that reason, and another security clears it.
TEST_F(NegDealDialog, ASecurityWithoutDealsSaysWhyOkStaysOff)
{
    const std::pair<fw::Language, const char*> languages[] = {
        { fw::Language::English, "Negotiated deals are not allowed for this security." },
        { fw::Language::Hungarian, "Ezzel az értékpapírral nem köthető tárgyalásos ügylet." },
    };
    // Unset in a normal run, so no picture is saved.
    const char* shots = std::getenv("KV32_SHOT_DIR"); // the documented picture shows the reason
    for (const auto& [language, reason] : languages) {
        fw::setLanguage(language);
        // One file per language: deal-input-en.png or deal-input-hu.png.
        const QString picture
            = QStringLiteral("deal-input-%1.png")
                  .arg(language == fw::Language::English ? QStringLiteral("en") : QStringLiteral("hu"));
        CNegDealDlg dlg(kDealBuy);
        fw::test::runModal(dlg, [reason, shots, picture](fw::Dialog& d) {
            auto& dlg = static_cast<CNegDealDlg&>(d);
            FillIn(d);
            EXPECT_EQ(d.itemText(IDC_ND_REASON), "");
            dlg.SetQuantity(0);
            EXPECT_EQ(d.itemText(IDC_ND_REASON), "") << "the quantity is the user's to mend";
            dlg.SetQuantity(10);
            d.userSelect(IDC_ND_SECURITY, 1); // BETA allows no deals
            EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
            // The item text is converted from code page 1250 before it is compared with the UTF-8
            // literal, so the Hungarian accents match.
            EXPECT_EQ(fw::cp1250ToUtf8(d.itemText(IDC_ND_REASON)), reason);
            EXPECT_TRUE(d.item(IDC_ND_REASON)->isVisible());
            if (shots != nullptr)
                d.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(picture));
            d.userSelect(IDC_ND_SECURITY, 0);
            EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
            EXPECT_EQ(d.itemText(IDC_ND_REASON), "");
            d.userClick(fw::kIdCancel);
        });
        // The language is global; English is restored after each pass so the next pass and later
        // tests start from it.
        fw::setLanguage(fw::Language::English);
    }
    EXPECT_TRUE(Deals().empty());
}

TEST_F(NegDealDialog, RefusedChecksAndAnswersSendNothing)
{
    struct Case {
        const char* name;
        const char* confirmPeriod;
        int confirmSetting;
        unsigned focus;
        std::string box;
    };
    // Built from FillIn's values, with 1500 shown grouped as 1,500.
    const std::string question
        = "Do you really want to enter following Sell negotiated deal?\nSecurity:\tMain Board/ALFA\n"
          "Price/Qty:\t12.50/1,500\nAccount:\tACC1";
    // First case: confirmation off, a letter in the period fails the number check and focus goes
    // to the period. Second: confirmation on, and the question is answered No.
    const Case cases[] = {
        { "letter in the period", "3x", 0, IDC_ND_CONFIRM_PERIOD, "Invalid number format." },
        { "No to the question", "30", 1, 0, question },
    };
    for (const Case& c : cases) {
        fw::test::Script boxes;
        // With confirmation on the question is answered No; with it off the format error box is
        // answered OK.
        boxes.answerMessageBox(c.confirmSetting ? fw::IDNO : fw::IDOK);
        // Sets the state the Confirm box opens with, checked at the top of the body.
        deal.session.m_bConfirm = c.confirmSetting;
        CNegDealDlg dlg(kDealSell);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.isButtonChecked(IDC_ND_CONFIRM), c.confirmSetting) << c.name;
            FillIn(d);
            d.userType(IDC_ND_CONFIRM_PERIOD, c.confirmPeriod);
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible()) << c.name;
            // A focus of 0 marks the case that does not check focus.
            if (c.focus != 0) {
                EXPECT_EQ(d.focusId(), c.focus) << c.name;
            }
            d.userClick(fw::kIdCancel);
        });
        EXPECT_EQ(boxes.messageBoxes(), std::vector<std::string> { c.box }) << c.name;
        EXPECT_TRUE(Deals().empty()) << c.name;
    }
}

TEST_F(NegDealDialog, HostRefusalKeepsTheDialogOpenAtTheNamedField)
{
    fErrorCheckEx = 1;
    // The refusal text ends in a NUL followed by "7"; the dialog then puts focus on the quantity
    // field, as checked below.
    router.Reply({ { 192, std::string("Invalid quantity.") + '\0' + "7" } });
    script.answerMessageBox(fw::IDOK);
    CNegDealDlg dlg(kDealSell);
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        FillIn(d);
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusId(), IDC_ND_QUANTITY);
        EXPECT_EQ(static_cast<CNegDealDlg&>(d).QuantityText(), "1,500") << "the values stay";
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(result, fw::IDCANCEL);
    // The deal did go out once; the refusal came from the host's reply, not from a check in the
    // dialog.
    EXPECT_EQ(Deals().size(), 1u);
    EXPECT_EQ(script.messageBoxes(), std::vector<std::string> { "Invalid quantity." });
}

TEST_F(NegDealDialog, YieldSwapsPriceAndYieldAndTheRecordFollows)
{
    // The host converts 12.50 to the yield 4.125 and back.
    router.AnswerWith([](const std::vector<Msg>& request) -> std::vector<Msg> {
        // Answers by the type of the first message; each conversion reply ends with End(), while
        // the deal gets the single accepted message.
        const Msg& m = request.front();
        if (m.type == 95)
            return { { 95, "000004125" }, End() };
        if (m.type == 94)
            return { { 94, "000001250" }, End() };
        return { { 193, Accepted() } };
    });
    script.answerMessageBox(fw::IDOK);
    CNegDealDlg dlg(kDealBuy);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        auto& dlg = static_cast<CNegDealDlg&>(d);
        // Board 1 is Bond Board, where security 0 is GOVT.
        d.userSelect(IDC_ND_BOARD, 1);
        d.userSelect(IDC_ND_SECURITY, 0); // GOVT: quoted by yield, so Yield comes on
        EXPECT_EQ(dlg.SecurityRow(), kGovt);
        EXPECT_TRUE(d.isItemEnabled(IDC_ND_YIELD));
        EXPECT_TRUE(d.isButtonChecked(IDC_ND_YIELD));
        EXPECT_EQ(d.itemText(IDC_ND_PRICE_LABEL), "Yield:");
        EXPECT_EQ(d.itemText(IDC_ND_CONVERTED_LABEL), "Price:");
        // Three decimals in yield mode, as 4.125 shows.
        EXPECT_EQ(dlg.PriceDecimals(), 3);

        d.userClick(IDC_ND_YIELD); // back to a price
        EXPECT_EQ(d.itemText(IDC_ND_PRICE_LABEL), "Price:");
        dlg.SetPriceText("12.50");
        // Leaving the price field asks the host for the conversion, which fills the converted
        // field with 4.125.
        d.userLeave(IDC_ND_PRICE);
        EXPECT_EQ(d.itemText(IDC_ND_CONVERTED), "4.125");
        d.userClick(IDC_ND_YIELD); // the converted yield takes the field
        EXPECT_EQ(dlg.PriceText(), "4.125");
        EXPECT_EQ(d.itemText(IDC_ND_CONVERTED), "12.50");

        d.userSelect(IDC_ND_COUNTER_FIRM, 1);
        d.userSelect(IDC_ND_COUNTERPARTY, 0);
        dlg.SetQuantity(100);
        d.userType(IDC_ND_CONFIRM_PERIOD, "10");
        d.userClick(fw::kIdOk);
    });
    ASSERT_EQ(Deals().size(), 1u);
    // With Yield on, the price field at 54–62 is blank and the yield fills 63–71 at three
    // decimals: 4.125 as 000004125.
    EXPECT_EQ(Deals()[0].substr(54, 18), std::string(9, ' ') + "000004125") << "price blank, yield given";
    // Side B for a buy, then the BOND board and the GOVT instrument.
    EXPECT_EQ(Deals()[0].substr(24, 18), "B0BONDGOVT00000001");
}

TEST_F(NegDealDialog, OwnFirmSecurityFixesTheCounterpartyToTheUser)
{
    CNegDealDlg dlg(kDealSell);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        d.userSelect(IDC_ND_BOARD, 0);
        // Index 2 on the main board is OWNS, whose own-firm flag sets the counterparty to the
        // logged-on trader and locks both boxes.
        d.userSelect(IDC_ND_SECURITY, 2); // OWNS
        EXPECT_EQ(d.itemText(IDC_ND_COUNTER_FIRM), "Broker One");
        EXPECT_EQ(d.itemText(IDC_ND_COUNTERPARTY), "Trader One");
        EXPECT_FALSE(d.isItemEnabled(IDC_ND_COUNTER_FIRM));
        EXPECT_FALSE(d.isItemEnabled(IDC_ND_COUNTERPARTY));
        d.userSelect(IDC_ND_SECURITY, 0); // ALFA: open again
        EXPECT_TRUE(d.isItemEnabled(IDC_ND_COUNTERPARTY));

        d.userSelect(IDC_ND_SECURITY, 3); // SELLONLY: sell only, no account, no settlement date
        EXPECT_FALSE(d.isItemEnabled(IDC_ND_BUY));
        EXPECT_TRUE(d.isButtonChecked(IDC_ND_SELL));
        EXPECT_FALSE(d.isItemEnabled(IDC_ND_ACCOUNT));
        EXPECT_FALSE(d.isItemEnabled(IDC_ND_SETTLE_DATE));
        EXPECT_TRUE(d.item(IDC_ND_DISSEMINATION)->isHidden());
        d.userClick(fw::kIdCancel);
    });
}

TEST_F(NegDealDialog, PricesComeFromTheActiveWindow)
{
    // Opened from the securities window on ALFA: the offer for a sell, and a
    // later choice of security takes that security's own price.
    SecurityTable().GetRec(kOwns)->dOffer = CDouble(33.3, 2);
    {
        // Installed only inside these braces, so the next block opens with no securities row
        // active; ALFA's offer 12.60 is the sell price, and picking index 2 (OWNS) takes the 33.30
        // offer set just above.
        FakeActiveRow securities(kListSecurities, kAlfa);
        CNegDealDlg dlg(kDealSell);
        fw::test::runModal(dlg, [](fw::Dialog& d) {
            auto& dlg = static_cast<CNegDealDlg&>(d);
            EXPECT_EQ(d.itemText(IDC_ND_BOARD), "Main Board");
            EXPECT_EQ(d.itemText(IDC_ND_SECURITY), "ALFA");
            EXPECT_EQ(dlg.PriceText(), "12.60");
            d.userSelect(IDC_ND_SECURITY, 2);
            EXPECT_EQ(dlg.PriceText(), "33.30");
            d.userClick(fw::kIdCancel);
        });
    }
    // The summary window gives its board.
    {
        // Record -1: the summary window gives only its board, found by name.
        FakeActiveRow summary(kListSummary, -1);
        summary.board = BoardTable().FindByName("Bond Board");
        ASSERT_GE(summary.board, 0);
        CNegDealDlg dlg(kDealBuy);
        fw::test::runModal(dlg, [](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_ND_BOARD), "Bond Board");
            d.userClick(fw::kIdCancel);
        });
    }
    // The order book's current row gives the buy price from its first column.
    FakeActiveRow book(kListOrderBook, 0);
    // The key names the BOND board and the ALFA instrument after its first character, which is the
    // kBondAlfa row.
    book.bookKey = "0BONDALFA00000001";
    // A buy takes the bid 12.35, not the offer.
    book.book.bid = CDouble(12.35, 2);
    book.book.offer = CDouble(12.45, 2);
    CNegDealDlg dlg(kDealBuy);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        auto& dlg = static_cast<CNegDealDlg&>(d);
        EXPECT_EQ(d.itemText(IDC_ND_BOARD), "Bond Board");
        EXPECT_EQ(dlg.SecurityRow(), kBondAlfa);
        EXPECT_EQ(dlg.PriceText(), "12.35");
        d.userClick(fw::kIdCancel);
    });
}

TEST_F(NegDealDialog, FunctionKeysStepThePriceAndMoveTheFocus)
{
    CNegDealDlg dlg(kDealSell);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        auto& dlg = static_cast<CNegDealDlg&>(d);
        FillIn(d);
        // F3 steps the price up by 0.10 from 12.50; with the second argument true it steps down,
        // twice from 12.60 to 12.40.
        dlg.OnFunctionKey(Qt::Key_F3, false);
        EXPECT_EQ(dlg.PriceText(), "12.60");
        dlg.OnFunctionKey(Qt::Key_F3, true);
        dlg.OnFunctionKey(Qt::Key_F3, true);
        EXPECT_EQ(dlg.PriceText(), "12.40");
        // F5 to F8 each move focus to one field, checked in turn.
        const std::pair<int, unsigned> moves[] = { { Qt::Key_F5, IDC_ND_SECURITY },
            { Qt::Key_F6, IDC_ND_ACCOUNT }, { Qt::Key_F7, IDC_ND_PRICE }, { Qt::Key_F8, IDC_ND_QUANTITY } };
        for (const auto& [key, id] : moves) {
            dlg.OnFunctionKey(key, false);
            EXPECT_EQ(d.focusId(), id) << key;
        }
        d.userClick(fw::kIdCancel);
    });
}

} // namespace
