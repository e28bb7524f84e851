// The amendment and the confirmation of a negotiated deal from the deals
// window, offscreen over the scripted router: the records they send, when
// they send nothing, and where a refusal leaves them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs/deals/deal_fixture.h"
#include "fw/core/clock.h"
#include "fw/test/fwtest.h"
#include "kv32/ui/dialogs/deals/nd_amend_dlg.h"
#include "kv32/ui/dialogs/deals/nd_conf_dlg.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kvcore/app/profile_settings.h"
#include "support/clock_support.h"
#include "support/kv32_fixture.h"
#include "support/table_feed.h"
#include "support/locale_support.h"
#include "support/trading_records.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using namespace dealtest;
using kv32test::Msg;

const std::string kUser = "TRADER01    ";

// Resizes to exactly `width`: shorter text is filled with spaces and longer text is cut. For
// example, Pad("NEWREF", 40) is NEWREF followed by 34 spaces. This is how the 40-wide reference
// field and the 12-wide account field of the expected records are built.
std::string Pad(std::string text, size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A key pressed and let go on the dialog's control with the focus, as the keyboard sends it.
void Press(fw::Dialog& d, int key, const QString& text = {})
{
    // ASSERT_NE in a void helper only returns from Press on failure. The calling test goes on, but
    // it is already marked failed.
    QWidget* focus = d.focusWidget();
    ASSERT_NE(focus, nullptr);
    // Both events go straight to the focused control through sendEvent. They are handled before
    // Press returns, so the caller can read the dialog's state on the very next line.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &release);
}

void Type(fw::Dialog& d, const std::string& text)
{
    // A lower-case letter is sent as the Qt key of that letter, so 'c' becomes Qt::Key_C with text
    // "c". Digits, capitals and '-' are passed as their own character codes, which are the same
    // values Qt uses for those keys.
    for (const char c : text)
        Press(d, c >= 'a' && c <= 'z' ? c - 'a' + Qt::Key_A : c, QString(QChar(c)));
}

// Each test gets a market filled on construction. On destruction the negotiated-deal table is
// freed and the market cleared, so deals added in one test are gone in the next.
class DealAnswerDialogs : public kv32test::Kv32Fixture {
protected:
    DealAnswerDialogs() { FillMarket(); }
    ~DealAnswerDialogs() override
    {
        NegDealTable().Free();
        ClearMarket();
    }

    // A deal of 1500 ALFA at 12.34 from Broker Two's first trader; row returned.
    int AddDeal(kv32test::DealSpec spec)
    {
        // The deal is fed as a request record and then looked up by its number. A negative row
        // means the number was not found, and every caller asserts or checks against that.
        kv32test::Feed(NegDealTable(), CNegDealTable::kRequest, kv32test::DealRecord(spec));
        return NegDealTable().FindRowByNumber(static_cast<uint32_t>(spec.number));
    }
    static kv32test::DealSpec PriceDeal()
    {
        // The deal is number 77 with counterparty firm BRK2, reference REF-77, periods 30 and 5,
        // and source 'O'. Its 32-character text is all '0' except a '1' at index 13; the yield
        // deal in the tests sets index 10 instead.
        kv32test::DealSpec s = kv32test::AlfaSaleToBroker2(77);
        s.counterFirm = "BRK2";
        s.reference = "REF-77";
        s.timeout = 30;
        s.warning = 5;
        s.settleDate = "20261214";
        s.text = std::string(32, '0');
        s.text[13] = '1';
        s.source = 'O';
        return s;
    }
    // Amends the deal `spec` in the language in force: `work` works the dialog, whose OK is
    // clicked after it (as the host accepts). The amendment record sent, or empty when none was.
    std::string Amend(const kv32test::DealSpec& spec, const std::function<void(fw::Dialog&)>& work)
    {
        const int row = AddDeal(spec);
        EXPECT_GE(row, 0);
        // Without a row there is no dialog to open. The EXPECT above has already failed, and
        // callers see an empty record.
        if (row < 0)
            return {};
        // The router is primed with the host's accepting reply: a type-193 message whose text ends
        // in a NUL. The success box it brings is answered OK on the next lines.
        router.Reply({ { 193, std::string("Deal amended.") + '\0' } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CNDAmendDlg dlg(false, row);
        // Records are counted before the dialog runs. Records sent earlier in the same test, for
        // example by the other language's iteration, then do not count as this dialog's output.
        const size_t before = Sent(kDealAmendTransaction).size();
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            work(d);
            d.userClick(fw::kIdOk);
            // If OK was refused, the dialog is still open. Cancelling it lets runModal return, and
            // the count check below then fails and yields an empty string.
            if (d.isVisible())
                d.onCancel();
        });
        const std::vector<std::string> sent = Sent(kDealAmendTransaction);
        EXPECT_EQ(sent.size(), before + 1);
        return sent.size() == before + 1 ? sent.back() : std::string();
    }
    std::vector<std::string> Sent(int type) const
    {
        // Keeps the raw bytes of every request of the given type that the router recorded, in the
        // order they were sent.
        std::vector<std::string> sent;
        for (const Msg& m : router.Requests())
            if (m.type == type)
                sent.push_back(m.bytes);
        return sent;
    }

    // The clock stands at 10:15:00 local time. clockScope is declared after clock, so it installs
    // an already-built clock and removes it before the clock is destroyed.
    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 10, 15, 0) };
    fw::ClockScope clockScope { clock };
    DealSession deal;
    fw::test::Script script;
};

TEST_F(DealAnswerDialogs, AmendmentRecordsOfPricedYieldAndMatchedDeals)
{
    // The yield deal has price 0 and yield 4125, an empty reference and zero periods. Its record
    // must carry blanks, '*' and blanks in those fields, as the second golden shows.
    kv32test::DealSpec yieldDeal = PriceDeal();
    yieldDeal.number = 78;
    yieldDeal.code = "0BONDGOVT00000001";
    yieldDeal.side = 'B';
    yieldDeal.price = 0;
    yieldDeal.yield = 4125;
    yieldDeal.text = std::string(32, '0');
    yieldDeal.text[10] = '1';
    yieldDeal.reference = "";
    yieldDeal.timeout = 0;
    yieldDeal.warning = 0;
    yieldDeal.dissTime = "101500";
    kv32test::DealSpec matched = PriceDeal();
    matched.number = 79;
    // Status 'M' is opened read-only in its case. The reference typed there is ignored, and the
    // record repeats the deal's own values.
    matched.status = 'M';

    struct Case {
        const char* name;
        kv32test::DealSpec spec;
        bool readOnly;
        std::function<void(fw::Dialog&)> edit;
        std::string golden;
    };
    // Layout of the amendment record, widths in characters: user 12, deal number 12, account 12,
    // counterparty 12, price 9, yield 9, quantity 16, reference 40, confirmation period 4,
    // reminder 4, settlement date 8, time 6, source 1. That is 145 in all, with the price at
    // offset 48 and the quantity at offset 66.
    const Case cases[] = {
        { "price deal, quantity and reference changed", PriceDeal(), false,
            [](fw::Dialog& d) {
                static_cast<CNDAmendDlg&>(d).SetQuantity(2000);
                d.userType(IDC_NA_REFERENCE, "NEWREF");
            },
            kUser + "000000000077" + "ACC2        " + "BRK2T1      " + "000001234" + std::string(9, ' ')
                + "0000000000002000" + Pad("NEWREF", 40) + "0030" + "0005" + "20261214" + std::string(6, ' ') + "O" },
        { "yield deal: blanks for the price, '*' and empty periods", yieldDeal, false, nullptr,
            kUser + "000000000078" + "ACC2        " + "BRK2T1      " + std::string(9, ' ') + "000004125"
                + "0000000000001500" + Pad("*", 40) + "    " + "    " + std::string(8, ' ') + "101500" + "O" },
        { "matched deal sends its own values", matched, true,
            [](fw::Dialog& d) { d.userType(IDC_NA_REFERENCE, "IGNORED"); },
            kUser + "000000000079" + "ACC2        " + "BRK2T1      " + "000001234" + std::string(9, ' ')
                + "0000000000001500" + Pad("REF-77", 40) + "0030" + "0005" + "20261214" + std::string(6, ' ')
                + "O" },
    };
    for (const Case& c : cases) {
        // Each case primes its own reply and its own box answer, since a reply is used up by the
        // one record it answers.
        router.Reply({ { 193, std::string("Deal amended.") + '\0' } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        const int row = AddDeal(c.spec);
        ASSERT_GE(row, 0) << c.name;
        CNDAmendDlg dlg(c.readOnly, row);
        const size_t before = Sent(kDealAmendTransaction).size();
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            if (c.edit)
                c.edit(d);
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(result, fw::IDOK) << c.name;
        const std::vector<std::string> sent = Sent(kDealAmendTransaction);
        ASSERT_EQ(sent.size(), before + 1) << c.name;
        EXPECT_EQ(sent.back(), c.golden) << c.name;
        // The length check catches a field of the wrong width, even where the fields before it
        // match the golden.
        EXPECT_EQ(sent.back().size(), kDealAmendLength) << c.name;
    }
}

// The amendment starts from the deal's own digits, in both languages with the program's own number
// settings: a quantity past what the field lets be typed and a price of nine digits show and go
// back digit for digit, never through a double that would round them or fall back to 0.
TEST_F(DealAnswerDialogs, AmendmentStartsFromTheDealsOwnDigitsInBothLanguages)
{
    for (const bool hungarian : { false, true }) {
        kvtest::IntlScope intl(hungarian ? fw::hungarianLocale() : fw::englishLocale());
        kv32test::DealSpec large = PriceDeal();
        // A different number per language is needed because the table is not freed between the
        // iterations. FindRowByNumber then finds this iteration's deal and not the one added
        // before.
        large.number = hungarian ? 91 : 90;
        // 123456789 with two decimals shows as 1,234,567.89. The 12-digit quantity is longer than
        // the field lets be typed, so both values must come from the deal's digits and not from
        // input.
        large.price = 123456789;
        large.quantity = 123456789012;
        std::string price, quantity;
        bool ok = false;
        const std::string sent = Amend(large, [&](fw::Dialog& d) {
            price = d.itemText(IDC_NA_PRICE);
            quantity = d.itemText(IDC_NA_QUANTITY);
            ok = d.isItemEnabled(fw::kIdOk);
        });
        EXPECT_EQ(price, hungarian ? "1 234 567,89" : "1,234,567.89");
        EXPECT_EQ(quantity, hungarian ? "123 456 789 012" : "123,456,789,012");
        EXPECT_TRUE(ok) << hungarian;
        ASSERT_FALSE(sent.empty()) << hungarian;
        // The price and quantity fields of the record, at offsets 48 and 66, hold the same digits
        // unchanged: 9 for the price, and 16 for the quantity zero-padded.
        EXPECT_EQ(sent.substr(48, 9), "123456789") << hungarian;
        EXPECT_EQ(sent.substr(66, 16), "0000123456789012") << hungarian;
    }
}

// A quantity past what the field lets be typed, shown as the deal has it, is edited digit by digit:
// Backspace at its end takes the last digit, and OK sends the number the field then shows.
TEST_F(DealAnswerDialogs, ALargeQuantityLosesOneDigitPerBackspace)
{
    for (const bool hungarian : { false, true }) {
        kvtest::IntlScope intl(hungarian ? fw::hungarianLocale() : fw::englishLocale());
        kv32test::DealSpec large = PriceDeal();
        large.number = hungarian ? 93 : 92;
        // With End and two Backspaces, 5000000000 becomes 500000000 and then 50000000. Each press
        // drops one digit from the end, and the field regroups its separators each time.
        large.quantity = 5000000000;
        std::vector<std::string> shown;
        const std::string sent = Amend(large, [&](fw::Dialog& d) {
            QWidget* quantity = d.item(IDC_NA_QUANTITY);
            d.gotoItem(IDC_NA_QUANTITY);
            shown.push_back(d.itemText(IDC_NA_QUANTITY));
            for (const int key : { int(Qt::Key_End), int(Qt::Key_Backspace), int(Qt::Key_Backspace) }) {
                // Only key presses are sent, straight to the quantity control, which the gotoItem
                // call above has focused.
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QApplication::sendEvent(quantity, &press);
                if (key == Qt::Key_Backspace)
                    shown.push_back(d.itemText(IDC_NA_QUANTITY));
            }
        });
        const std::vector<std::string> expected = hungarian
            ? std::vector<std::string> { "5 000 000 000", "500 000 000", "50 000 000" }
            : std::vector<std::string> { "5,000,000,000", "500,000,000", "50,000,000" };
        EXPECT_EQ(shown, expected) << hungarian;
        ASSERT_FALSE(sent.empty()) << hungarian;
        // The record carries what the field shows last, 50000000, padded with zeros to 16 digits.
        EXPECT_EQ(sent.substr(66, 16), "0000000050000000") << hungarian;
    }
}

// The deal amendment's price in both languages with the program's own number settings: F3 steps
// the price as the field shows it, a sign is refused where the deal is priced, and the record
// carries the stepped price digit for digit.
TEST_F(DealAnswerDialogs, AmendmentStepsThePriceAndRefusesASignInBothLanguages)
{
    for (const bool hungarian : { false, true }) {
        kvtest::IntlScope intl(hungarian ? fw::hungarianLocale() : fw::englishLocale());
        // The router's record and, at the end of the loop, the deal table are cleared. Deal 77 can
        // then be added again, and `sent` holds only this iteration's record.
        router.ClearRecord();
        router.Reply({ { 193, std::string("Deal amended.") + '\0' } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        const int row = AddDeal(PriceDeal());
        ASSERT_GE(row, 0);
        CNDAmendDlg dlg(false, row);
        std::string stepped, signed_;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            QWidget* price = d.item(IDC_NA_PRICE);
            price->setFocus();
            // F3 on the focused price steps it once, from 12.34 to 12.44 as the field shows it.
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            QApplication::sendEvent(price, &f3);
            stepped = d.itemText(IDC_NA_PRICE);
            // A minus with its text is offered to the field. Because the deal is priced, the text
            // must stay as stepped.
            QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
            QApplication::sendEvent(price, &minus);
            signed_ = d.itemText(IDC_NA_PRICE);
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(stepped, hungarian ? "12,44" : "12.44");
        EXPECT_EQ(signed_, stepped) << "no sign for a price";
        const std::vector<std::string> sent = Sent(kDealAmendTransaction);
        ASSERT_EQ(sent.size(), 1u) << hungarian;
        // The stepped 12.44 goes out as 000001244, the nine price digits without a separator.
        EXPECT_EQ(sent[0].substr(48, 9), "000001244") << sent[0];
        NegDealTable().Free();
    }
}

// A matched deal's amendment shows the deal as it stands: the step keys leave its price alone,
// so that what shows is what goes out.
TEST_F(DealAnswerDialogs, AMatchedDealsPriceIsNotStepped)
{
    for (const bool hungarian : { false, true }) {
        kvtest::IntlScope intl(hungarian ? fw::hungarianLocale() : fw::englishLocale());
        router.ClearRecord();
        router.Reply({ { 193, std::string("Deal amended.") + '\0' } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        kv32test::DealSpec matched = PriceDeal();
        matched.status = 'M';
        const int row = AddDeal(matched);
        ASSERT_GE(row, 0);
        CNDAmendDlg dlg(true, row);
        std::string before, after;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            before = d.itemText(IDC_NA_PRICE);
            for (const Qt::KeyboardModifier shift : { Qt::NoModifier, Qt::ShiftModifier }) {
                QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, shift);
                // F3 and Shift+F3 are sent to the dialog itself, not to the price control. In a
                // read-only amendment, neither may change the shown price.
                QApplication::sendEvent(&d, &f3);
            }
            after = d.itemText(IDC_NA_PRICE);
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(before, hungarian ? "12,34" : "12.34");
        EXPECT_EQ(after, before) << hungarian;
        const std::vector<std::string> sent = Sent(kDealAmendTransaction);
        ASSERT_EQ(sent.size(), 1u) << hungarian;
        // The record carries the unstepped price, 12.34 as 000001234.
        EXPECT_EQ(sent[0].substr(48, 9), "000001234") << sent[0];
        NegDealTable().Free();
    }
}

TEST_F(DealAnswerDialogs, AmendmentShowsTheDealAndEnablesByState)
{
    // The yield deal keeps PriceDeal's number until it is set to 90 below. It must not reach
    // AddDeal as 77, or FindRowByNumber would find the priced deal's row.
    kv32test::DealSpec yieldDeal = PriceDeal();
    yieldDeal.code = "0BONDGOVT00000001";
    yieldDeal.yield = 4125;
    yieldDeal.text[10] = '1';
    const int priced = AddDeal(PriceDeal());
    yieldDeal.number = 90;
    const int yielded = AddDeal(yieldDeal);
    const std::vector<uint32_t> entries = { IDC_NA_ACCOUNT, IDC_NA_COUNTER_FIRM, IDC_NA_COUNTERPARTY, IDC_NA_PRICE,
        IDC_NA_QUANTITY, IDC_NA_REFERENCE, IDC_NA_CONFIRM_PERIOD, IDC_NA_REMINDER, IDC_NA_SETTLE_DATE,
        IDC_NA_CONFIRM };
    struct Case {
        int row;
        bool readOnly;
        bool entriesEnabled;
        const char* priceLabel;
        std::string price;
        int decimals;
    };
    // The cases are: priced and editable, priced and read-only, and yield-based and editable. The
    // yield of 4125 shows as 4.125 with three decimals and the label "Yield:". The side and yield
    // choices stay disabled in every case.
    for (const Case& c : { Case { priced, false, true, "&Price:", "12.34", 2 },
             Case { priced, true, false, "&Price:", "12.34", 2 }, Case { yielded, false, true, "Yield:", "4.125", 3 } }) {
        CNDAmendDlg dlg(c.readOnly, c.row);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            auto& a = static_cast<CNDAmendDlg&>(d);
            EXPECT_EQ(d.windowTitle().toStdString(),
                "Amend Negotiated Deal " + std::to_string(NegDealTable().GetRec(c.row)->nDealNo));
            EXPECT_FALSE(d.isItemEnabled(IDC_NA_BUY));
            EXPECT_FALSE(d.isItemEnabled(IDC_NA_SELL));
            EXPECT_TRUE(d.isButtonChecked(IDC_NA_SELL));
            EXPECT_FALSE(d.isItemEnabled(IDC_NA_YIELD));
            EXPECT_EQ(d.itemText(IDC_NA_PRICE_LABEL), c.priceLabel);
            EXPECT_EQ(a.PriceText(), c.price);
            EXPECT_EQ(a.PriceDecimals(), c.decimals);
            EXPECT_EQ(d.itemText(IDC_NA_COUNTER_FIRM), "Broker Two");
            EXPECT_EQ(d.itemText(IDC_NA_COUNTERPARTY), "Second Trader");
            EXPECT_EQ(d.itemText(IDC_NA_ACCOUNT), "ACC2");
            for (uint32_t id : entries)
                EXPECT_EQ(d.isItemEnabled(id), c.entriesEnabled) << id;
            // OK is enabled even when read-only, since a read-only amendment still sends the
            // deal's values.
            EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
            if (!c.readOnly) {
                // A quantity of 0 disables OK. Only the editable cases try it, as the read-only
                // dialog has its entries disabled.
                a.SetQuantity(0);
                EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "a quantity of 0";
            }
            d.userClick(fw::kIdCancel);
        });
    }
    // Every case closed with Cancel, so no amendment record may have been sent.
    EXPECT_TRUE(Sent(kDealAmendTransaction).empty());
}

TEST_F(DealAnswerDialogs, AmendmentRefusalsSendNothingOrKeepTheDialogOpen)
{
    fErrorCheckEx = 1;
    const int row = AddDeal(PriceDeal());
    kv32test::DealSpec gone = PriceDeal();
    gone.number = 88;
    gone.counterUser = "GONE01";
    // GONE01 is taken as no known user. The dialog refuses such a deal locally, before anything is
    // sent.
    const int goneRow = AddDeal(gone);
    struct Case {
        const char* name;
        int row;
        std::function<void(fw::Dialog&)> edit;
        // `reply` is primed only where the host is expected to answer. `sent` is how many records
        // the case adds: 0 when the dialog refuses by itself, and 1 when the host refuses.
        std::vector<Msg> reply;
        unsigned focus;
        std::string box;
        size_t sent;
    };
    const Case cases[] = {
        { "a letter in the period", row, [](fw::Dialog& d) { d.userType(IDC_NA_CONFIRM_PERIOD, "3x"); }, {},
            IDC_NA_CONFIRM_PERIOD, "Invalid number format.", 0 },
        { "a counterparty that is no user", goneRow, nullptr, {},
            IDC_NA_COUNTERPARTY, "Invalid value.", 0 },
        { "the host names the counterparty", row, nullptr,
            { { 192, std::string("Unknown counterparty.") + '\0' + "4" } }, IDC_NA_COUNTERPARTY,
            "Unknown counterparty.", 1 },
    };
    for (const Case& c : cases) {
        if (!c.reply.empty())
            router.Reply(c.reply);
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        const size_t before = Sent(kDealAmendTransaction).size();
        CNDAmendDlg dlg(false, c.row);
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            if (c.edit)
                c.edit(d);
            d.userClick(fw::kIdOk);
            // After a refusal the dialog must stay open with the focus on the offending field. It
            // is then cancelled, so each case ends with IDCANCEL.
            EXPECT_TRUE(d.isVisible()) << c.name;
            EXPECT_EQ(d.focusId(), c.focus) << c.name;
            d.userClick(fw::kIdCancel);
        });
        EXPECT_EQ(result, fw::IDCANCEL) << c.name;
        // Each refusal shows exactly one box. For the host's refusal, the box is the text before
        // the NUL of the type-192 reply.
        EXPECT_EQ(boxes.messageBoxes(), std::vector<std::string> { c.box }) << c.name;
        EXPECT_EQ(Sent(kDealAmendTransaction).size(), before + c.sent) << c.name;
    }
}

TEST_F(DealAnswerDialogs, ConfirmationSendsAccountAndReferenceAfterItsQuestion)
{
    const int row = AddDeal(PriceDeal());
    // Layout of the confirmation record: user 12, deal number 12, account 12, reference 40. The
    // question shows the security, price/quantity and the account the dialog starts with.
    const std::string question = "Do you really want to confirm a Sell deal as follows?\nSecurity:\tMain Board/ALFA\n"
                                 "Price/Qty:\t12.34/1,500\nAccount:\tACC1";
    struct Case {
        const char* name;
        int confirmSetting;
        bool noAccounts;
        std::vector<std::string> boxes;
        std::string golden; // empty: nothing sent
        const char* reference = nullptr; // typed by the confirming side
    };
    // The confirming side starts from the deal's reference (REF-77) and sends it, or its own.
    const Case cases[] = {
        { "No to the question", 1, false, { question }, "" },
        { "Yes to the question", 1, false, { question, "Deal confirmed." },
            kUser + "000000000077" + "ACC1        " + Pad("OWN-5", 40), "OWN-5" },
        // The empty account list says where accounts are defined; the deal goes without one.
        { "no accounts and no question", 0, true,
            { "No trading account defined.\n\nUse \"Trading Accounts\" command from \"Session\" menu.",
                "Deal confirmed." },
            kUser + "000000000077" + std::string(12, ' ') + Pad("REF-77", 40) },
    };
    for (const Case& c : cases) {
        // m_bConfirm and the account list carry over between cases. The case that clears the
        // accounts is last, because the list is not restored.
        deal.session.m_bConfirm = c.confirmSetting;
        if (c.noAccounts)
            deal.session.GetTrAccLocal()->m_entries.clear();
        fw::test::Script boxes;
        if (c.noAccounts)
            boxes.answerMessageBox(fw::IDOK);
        if (c.confirmSetting)
            boxes.answerMessageBox(c.golden.empty() ? fw::IDNO : fw::IDYES);
        boxes.answerMessageBox(fw::IDOK);
        if (!c.golden.empty())
            router.Reply({ { 193, std::string("Deal confirmed.") + '\0' } });
        const size_t before = Sent(kDealConfirmTransaction).size();
        CNDConfDlg dlg(row);
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "Confirm Negotiated Deal 77");
            EXPECT_EQ(d.itemText(IDC_NA_COUNTERPARTY), "Second Trader");
            EXPECT_EQ(d.itemText(IDC_NA_PRICE), "12.34");
            EXPECT_EQ(d.itemText(IDC_NA_REFERENCE), "REF-77");
            if (c.reference != nullptr)
                d.userType(IDC_NA_REFERENCE, c.reference);
            d.userClick(fw::kIdOk);
            // When the question is answered No, the dialog stays open and is cancelled here. This
            // is why that case's result is IDCANCEL.
            if (d.isVisible())
                d.userClick(fw::kIdCancel);
        });
        EXPECT_EQ(boxes.messageBoxes(), c.boxes) << c.name;
        const std::vector<std::string> sent = Sent(kDealConfirmTransaction);
        if (c.golden.empty()) {
            EXPECT_EQ(result, fw::IDCANCEL) << c.name;
            EXPECT_EQ(sent.size(), before) << c.name;
        } else {
            EXPECT_EQ(result, fw::IDOK) << c.name;
            ASSERT_EQ(sent.size(), before + 1) << c.name;
            EXPECT_EQ(sent.back(), c.golden) << c.name;
            EXPECT_EQ(sent.back().size(), kDealConfirmLength) << c.name;
        }
    }
}

// Enter presses the default button at once, as in every dialog, wherever the focus stands: on
// the trading account as the dialog opens it (its text selected whole), on an account typed or
// chosen with the arrow key, on the reference; in both languages.
TEST_F(DealAnswerDialogs, TheFirstEnterConfirms)
{
    const int row = AddDeal(PriceDeal());
    // With the confirmation setting off, no question is asked, so the one Enter goes straight to
    // sending.
    deal.session.m_bConfirm = 0;
    struct Case {
        const char* name;
        unsigned field; // 0: where the dialog put the focus
        std::function<void(fw::Dialog&)> keys;
        const char* account;
        const char* reference;
    };
    const Case cases[] = {
        { "the account as it opened", 0, nullptr, "ACC1", "REF-77" },
        { "an account typed", IDC_NA_ACCOUNT, [](fw::Dialog& d) { Type(d, "ACC2"); }, "ACC2", "REF-77" },
        { "the next account by the arrow key", IDC_NA_ACCOUNT, [](fw::Dialog& d) { Press(d, Qt::Key_Down); }, "ACC2", "REF-77" },
        { "a reference typed", IDC_NA_REFERENCE, [](fw::Dialog& d) { Type(d, "OWN-5"); }, "ACC1", "OWN-5" },
    };
    for (const bool hungarian : { false, true }) {
        const kvtest::IntlScope intl(hungarian ? fw::hungarianLocale() : fw::englishLocale());
        // Both the number locale and the program's language are switched. The language is reset to
        // English at the end, so later tests see English texts.
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (hungarian ? " (hu)" : "");
            fw::test::Script boxes;
            boxes.answerMessageBox(fw::IDOK);
            router.Reply({ { 193, std::string("Deal confirmed.") + '\0' } });
            const size_t before = Sent(kDealConfirmTransaction).size();
            CNDConfDlg dlg(row);
            bool closedByOneEnter = false;
            const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                if (c.field != 0)
                    d.gotoItem(c.field);
                // A field of 0 checks the dialog's own initial focus, which must be the trading
                // account.
                ASSERT_EQ(d.focusId(), c.field != 0 ? c.field : unsigned { IDC_NA_ACCOUNT }) << name;
                if (c.keys)
                    c.keys(d);
                Press(d, Qt::Key_Return);
                // The dialog is checked right after the single Return. A dialog still open is
                // cancelled, so a failure cannot hang runModal.
                closedByOneEnter = !d.isVisible();
                if (d.isVisible())
                    d.userClick(fw::kIdCancel);
            });
            EXPECT_TRUE(closedByOneEnter) << name;
            EXPECT_EQ(result, fw::IDOK) << name;
            const std::vector<std::string> sent = Sent(kDealConfirmTransaction);
            ASSERT_EQ(sent.size(), before + 1) << name;
            // Down from ACC1 gives ACC2, the next entry in the session's account list.
            EXPECT_EQ(sent.back(), kUser + "000000000077" + Pad(c.account, 12) + Pad(c.reference, 40)) << name;
        }
    }
    fw::setLanguage(fw::Language::English);
}

TEST_F(DealAnswerDialogs, TheDealsWindowsCommandsOpenThemOnItsCurrentDeal)
{
    // Registers the command dialogs that KvFindCommandDialog looks up below. They are unregistered
    // at the end, so no registration outlives the test.
    KvInstallDealAnswerDialogs();
    const int row = AddDeal(PriceDeal());
    // The deals list reports `row` as its current record. The commands read it to choose the deal
    // they open.
    FakeActiveRow window(kListNegDeals, row);
    for (unsigned command : { unsigned { ID_LIST_AMEND }, unsigned { ID_DEAL_CONFIRM } }) {
        const KvCommandDialog* run = KvFindCommandDialog(command);
        ASSERT_NE(run, nullptr) << command;
        std::string title;
        // The dialog is intercepted by its resource id and cancelled. Its title tells which deal
        // was opened.
        script.expectDialog(command == ID_LIST_AMEND ? IDD_ND_AMEND : IDD_ND_CONFIRM, [&](fw::Dialog& d) {
            title = d.windowTitle().toStdString();
            d.userClick(fw::kIdCancel);
        });
        EXPECT_EQ((*run)(0), fw::IDCANCEL);
        EXPECT_EQ(title, command == ID_LIST_AMEND ? "Amend Negotiated Deal 77" : "Confirm Negotiated Deal 77");
    }
    // With no current record, the command returns IDCANCEL without opening a dialog, so no
    // expectDialog is set.
    window.record = -1;
    EXPECT_EQ((*KvFindCommandDialog(ID_LIST_AMEND))(0), fw::IDCANCEL) << "no current deal: nothing opens";
    KvSetCommandDialog(ID_LIST_AMEND, nullptr);
    KvSetCommandDialog(ID_DEAL_CONFIRM, nullptr);
}

} // namespace
