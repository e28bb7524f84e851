// The market maker form offscreen over the scripted router: the 140 records
// of its three send buttons, what each security allows, the last quote
// offered again, the close-after-send setting, its questions and tool tips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/locale.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/forms/market/mm_order_form.h"
#include "kv32/logic/forms/market/mm_order_record.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/ui/dialogs/market/mm_order_dlg.h"
#include "kv32/ui/windows/quote_wnd.h"
#include "kvcore/app/intl.h"
#include "kvcore/ui/num_edit_widget.h"
#include "kvcore/values/intl_info.h"
#include "support/kv32_fixture.h"
#include "support/typed_keys.h"
#include "ui/dialogs/deals/deal_fixture.h"

namespace {

using namespace dealtest;
using kv32test::End;
using kv32test::Msg;

// The user name padded to twelve characters; every golden record starts with it, and the block
// offsets below count these 12 bytes.
const std::string kUser = "TRADER01    ";

// resize pads with spaces or cuts to width, so Pad("ACC1", 12) gives "ACC1" followed by eight
// spaces, the width of the account field in each side's block.
std::string Pad(std::string text, size_t width)
{
    text.resize(width, ' ');
    return text;
}

// Builds the 32-character flag field, all '0' except a '1' at each given index; Flags({ 1, 5, 24
// }) sets indexes 1, 5 and 24. Each index must lie in 0 to 31.
std::string Flags(std::initializer_list<int> on)
{
    std::string f(32, '0');
    for (int p : on)
        f[static_cast<size_t>(p)] = '1';
    return f;
}

// Left-pads with zeros to a fixed width: Digits(500, 16) gives thirteen zeros then "500". The
// value's digits must fit in the width.
std::string Digits(long long value, size_t width)
{
    std::string s = std::to_string(value);
    return std::string(width - s.size(), '0') + s;
}

// Market data with per-security order flags and a router that answers every request. Each test
// reads what the form sent through Quotes().
class MarketMakerForm : public kv32test::Kv32Fixture {
protected:
    MarketMakerForm()
    {
        // The market rows must exist before GetRec below changes them.
        FillMarket();
        // Per-row settings: the top-up, session and day flags as '1'/'0' characters, and the lot
        // size.
        struct Extra {
            int row;
            char topUp, session, day;
            double lot;
        };
        // ALFA allows everything with lot 100, BETA allows only day orders, GOVT only session
        // orders, and SELLONLY allows all with lot 1. TheSecurityDecidesWhatMayBeEntered checks
        // the dialog against exactly these values.
        for (const Extra& e : { Extra { kAlfa, '1', '1', '1', 100 }, Extra { kBeta, '0', '0', '1', 1 },
                 Extra { kGovt, '0', '1', '0', 0 }, Extra { kSellOnly, '1', '1', '1', 1 } }) {
            SecurityRec* s = SecurityTable().GetRec(e.row);
            s->cTopUpFlag = e.topUp;
            s->cSessionOrderFlag = e.session;
            s->cDayOrderFlag = e.day;
            s->dLot = CDouble(e.lot, 0);
        }
        // The host converts prices and yields and accepts every quote.
        router.AnswerWith([](const std::vector<Msg>& request) -> std::vector<Msg> {
            const Msg& m = request.front();
            if (m.type == 95)
                return { { 95, "000004125" }, End() };
            if (m.type == 94)
                return { { 94, "000001250" }, End() };
            // The text ends with an explicit NUL byte. The message box scripts still expect just
            // "Quote accepted.".
            return { { 193, std::string("Quote accepted.") + '\0' } };
        });
    }
    // Undoes FillMarket so the next test starts from empty tables.
    ~MarketMakerForm() override { ClearMarket(); }

    // The router keeps every request for the whole test, in send order. Tests therefore compare
    // the count before and after a run to find the record that run added.
    std::vector<std::string> Quotes() const
    {
        std::vector<std::string> sent;
        for (const Msg& m : router.Requests())
            if (m.type == kMMOrderTransaction)
                sent.push_back(m.bytes);
        return sent;
    }
    // The first exact match is searched from the start (-1). The board is chosen before the
    // security, as a user would do it.
    static void ChooseAlfa(fw::Dialog& d)
    {
        d.userSelect(IDC_MM_BOARD, d.findStringExact(IDC_MM_BOARD, -1, "Main Board"));
        d.userSelect(IDC_MM_SECURITY, d.findStringExact(IDC_MM_SECURITY, -1, "ALFA"));
    }
    // A two-sided quote on ALFA: buy 1000 at 12.50 topped up by 500, sell
    // 2000 at 12.60 topped up by the host.
    static void FillQuote(fw::Dialog& d)
    {
        // runModal hands over the CMMkrOrder under test as a plain dialog, so the downcast reaches
        // its own setters.
        auto& f = static_cast<CMMkrOrder&>(d);
        ChooseAlfa(d);
        f.SetPriceText(true, "12.50");
        f.SetQuantity(true, 1000);
        f.SetTopUp(true, 500);
        d.userType(IDC_MM_BUY_REFERENCE, "MMB");
        f.SetPriceText(false, "12.60");
        f.SetQuantity(false, 2000);
        // Checking Use Top up on the sell side sends 16 'T' bytes in place of the top-up digits
        // and disables that field.
        d.userClick(IDC_MM_SELL_USE_TOPUP);
        d.userType(IDC_MM_SELL_REFERENCE, "MMS");
    }

    // Tests change this session's flags, such as m_bOrderExit and m_bConfirm, before opening the
    // form.
    DealSession deal;
};

// The interface language and the number form of the running session, changed as the program
// changes them: the language, then the locale record read again from the user's settings (as the
// main frame does when they change). English and the record from before come back at the end.
class SessionLanguage {
public:
    // name only labels SCOPED_TRACE output. language and locale are what Switch installs.
    struct Form {
        const char* name;
        fw::Language language;
        fw::LocaleInfo locale;
    };
    // Saves the locale record in force so the destructor can put it back.
    SessionLanguage()
        : m_saved(KvIntl())
    {
    }
    // Resets the language first, then drops the injected source, and only then restores the saved
    // record. Otherwise a later read could still see the test's locale.
    ~SessionLanguage()
    {
        fw::setLanguage(fw::Language::English);
        KvSetLocaleSource(nullptr);
        KvSetIntl(m_saved);
    }
    SessionLanguage(const SessionLanguage&) = delete;
    SessionLanguage& operator=(const SessionLanguage&) = delete;
    // The source is installed before GetIntlInfo reads the settings again; in the other order the
    // old number form would stay. The lambda copies the locale, so it does not depend on the Form
    // outliving it.
    void Switch(const Form& form)
    {
        fw::setLanguage(form.language);
        KvSetLocaleSource([locale = form.locale] { return std::optional<fw::LocaleInfo>(locale); });
        GetIntlInfo();
    }

private:
    fw::LocaleInfo m_saved;
};

// Only the thousands separator changes; the decimal comma stays, so 123456.78 shows as
// "123.456,78".
fw::LocaleInfo HungarianWithDotGroups()
{
    fw::LocaleInfo l = fw::hungarianLocale();
    l.thousandSep = ".";
    return l;
}

const SessionLanguage::Form kEnglish { "English", fw::Language::English, fw::englishLocale() };
const SessionLanguage::Form kHungarian { "Hungarian", fw::Language::Hungarian, fw::hungarianLocale() };
const SessionLanguage::Form kHungarianDots { "Hungarian with dot groups", fw::Language::Hungarian,
    HungarianWithDotGroups() };

// ASSERT_NE returns only from this helper on failure, and the test goes on. gotoItem first puts
// the focus on the field, as a user's keys would need.
void TypeInto(fw::Dialog& d, uint32_t id, const std::string& keys)
{
    QWidget* edit = d.item(id);
    ASSERT_NE(qobject_cast<KvNumEditWidget*>(edit), nullptr) << id << " is a numeric edit";
    d.gotoItem(id);
    kv32test::TypeOver(edit, keys.c_str());
}

// Record layout: user 12, "0MAINALFA00000001" 17, two letters naming the button, then a 134-byte
// buy block and a 134-byte sell block (12+17+2+134+134 = 299). A side's block is account 12, flags
// 32, price 9, a second 9-byte price field, quantity 16, top-up 16 and reference 40.
TEST_F(MarketMakerForm, EachButtonSendsItsBlocks)
{
    const std::string head = kUser + "0MAINALFA00000001";
    // 12.50 in ALFA's two decimals goes out as 000001250. The second 9-byte field stays blank
    // because ALFA quotes in price. The buy flags differ from the sell flags only at index 11.
    const std::string buyBlock = Pad("ACC1", 12) + Flags({ 1, 5, 11, 24 }) + "000001250" + std::string(9, ' ')
        + Digits(1000, 16) + Digits(500, 16) + Pad("MMB", 40);
    const std::string sellBlock = Pad("ACC1", 12) + Flags({ 1, 5, 24 }) + "000001260" + std::string(9, ' ')
        + Digits(2000, 16) + std::string(16, 'T') + Pad("MMS", 40);
    // A side that is not sent still takes up its 134 bytes: blank text fields, zero flags and zero
    // numbers.
    const std::string emptyBuy = std::string(12, ' ') + std::string(32, '0') + std::string(18, ' ')
        + std::string(32, '0') + std::string(40, ' ');
    // Even the unsent sell side carries 16 'T' bytes, because FillQuote leaves Use Top up checked.
    const std::string emptySell = std::string(12, ' ') + std::string(32, '0') + std::string(18, ' ')
        + std::string(16, '0') + std::string(16, 'T') + std::string(40, ' ');
    struct Case {
        const char* name;
        uint32_t button;
        std::string golden;
    };
    const Case cases[] = {
        { "Buy", IDC_MM_SEND_BUY, head + "B0" + buyBlock + emptySell },
        { "Sell", IDC_MM_SEND_SELL, head + "S0" + emptyBuy + sellBlock },
        { "Both", fw::kIdOk, head + "00" + buyBlock + sellBlock },
    };
    for (const Case& c : cases) {
        // Without this, the previous case's remembered quote would be filled in when ALFA is
        // chosen again.
        KvKeepQuote(kAlfa, {}, {}); // each case starts without a remembered quote
        fw::test::Script boxes;
        // One OK, for the box that shows the host's reply.
        boxes.answerMessageBox(fw::IDOK);
        const size_t before = Quotes().size();
        CMMkrOrder dlg;
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            FillQuote(d);
            EXPECT_FALSE(d.isItemEnabled(IDC_MM_SELL_TOPUP)) << "Use Top up empties and disables the field";
            d.userClick(c.button);
        });
        // The dialog closes after a successful send here, so runModal returns IDOK for each
        // button.
        EXPECT_EQ(result, fw::IDOK) << c.name;
        ASSERT_EQ(Quotes().size(), before + 1) << c.name;
        EXPECT_EQ(Quotes().back(), c.golden) << c.name;
        EXPECT_EQ(Quotes().back().size(), kMMOrderLength) << c.name;
    }
}

// Real keys into the buy side's price, quantity and top-up: keys that make no number are refused
// as typed, and the buy block carries exactly the numbers the fields show.
TEST_F(MarketMakerForm, TypedNumbersGoOutExactlyAsShown)
{
    struct Case {
        uint32_t id;
        const char* keys;
        const char* shown;
        const char* wire;
    };
    // Refused keys are dropped as typed. "12a5" becomes 125, a minus sign is never taken, and a
    // third decimal or an eighth integer digit is refused, so nine wire digits hold at most
    // 9,999,999.99. The quantity refuses the final 0 of 42949672000 because 4294967295 is its
    // limit.
    const Case cases[] = {
        // The price: 9 digits in ALFA's 2 decimals, none negative.
        { IDC_MM_BUY_PRICE, "12a5", "125.00", "000012500" },
        { IDC_MM_BUY_PRICE, "1e3", "13.00", "000001300" },
        { IDC_MM_BUY_PRICE, "-1.5", "1.50", "000000150" },
        { IDC_MM_BUY_PRICE, "12.555", "12.55", "000001255" },
        { IDC_MM_BUY_PRICE, "9999999.99", "9,999,999.99", "999999999" },
        { IDC_MM_BUY_PRICE, "99999999.99", "9,999,999.99", "999999999" }, // one digit too many
        // The quantities: whole numbers 0 to 4294967295.
        { IDC_MM_BUY_QUANTITY, "1e300", "1,300", "0000000000001300" },
        { IDC_MM_BUY_QUANTITY, "-500", "500", "0000000000000500" },
        { IDC_MM_BUY_QUANTITY, "4294967200", "4,294,967,200", "0000004294967200" },
        { IDC_MM_BUY_QUANTITY, "42949672000", "4,294,967,200", "0000004294967200" }, // beyond the range
        { IDC_MM_BUY_TOPUP, "5x00", "500", "0000000000000500" },
        { IDC_MM_BUY_TOPUP, "0", "0", "0000000000000000" },
    };
    // ASSERT_NE returns only from the lambda, and the case goes on.
    const auto typeInto = [](fw::Dialog& d, uint32_t id, const char* keys) {
        QWidget* edit = d.item(id);
        ASSERT_NE(qobject_cast<KvNumEditWidget*>(edit), nullptr) << id << " is a numeric edit";
        d.gotoItem(id);
        kv32test::TypeOver(edit, keys);
    };
    // Offsets inside the buy block: price at 44 (account 12 plus flags 32), quantity at 62
    // (44+9+9), top-up at 78 (62+16).
    constexpr size_t kBuyBlock = 12 + 17 + 2; // user, security, the button's two letters
    for (const Case& c : cases) {
        KvKeepQuote(kAlfa, {}, {});
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        const size_t before = Quotes().size();
        CMMkrOrder dlg;
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            ChooseAlfa(d);
            typeInto(d, IDC_MM_BUY_PRICE, "12.5");
            typeInto(d, IDC_MM_BUY_QUANTITY, "1000");
            // Price and quantity are filled first so the buy side is complete. The case's keys are
            // typed last, over whatever that field held.
            typeInto(d, c.id, c.keys);
            shown = d.itemText(c.id);
            d.userClick(IDC_MM_SEND_BUY);
            // If the send left the form open, Cancel ends the modal run so the loop can go on.
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        ASSERT_EQ(Quotes().size(), before + 1) << c.keys;
        const size_t offset = c.id == IDC_MM_BUY_PRICE ? 44 : c.id == IDC_MM_BUY_QUANTITY ? 62 : 78;
        EXPECT_EQ(Quotes().back().substr(kBuyBlock + offset, c.id == IDC_MM_BUY_PRICE ? 9 : 16), c.wire)
            << c.keys;
    }
}

TEST_F(MarketMakerForm, EachSidesYieldBoxDecidesItsFieldAndConversion)
{
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CMMkrOrder dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        auto& f = static_cast<CMMkrOrder&>(d);
        // GOVT on the Bond Board opens with both sides' yield boxes checked.
        d.userSelect(IDC_MM_BOARD, d.findStringExact(IDC_MM_BOARD, -1, "Bond Board"));
        d.userSelect(IDC_MM_SECURITY, d.findStringExact(IDC_MM_SECURITY, -1, "GOVT"));
        f.SetPriceText(true, "4.125");
        // Unchecking the sell box alone switches only that side. The buy side keeps its yield
        // label and three decimals, while the sell side returns to price with two.
        d.userClick(IDC_MM_SELL_YIELD); // the sell side quotes a price
        EXPECT_EQ(d.itemText(IDC_MM_SELL_PRICE_LABEL), "Pric&e:")
            << "the template's caption, its shortcut key kept";
        EXPECT_EQ(d.itemText(IDC_MM_SELL_CONVERTED_LABEL), "Yield:");
        EXPECT_EQ(f.PriceDecimals(false), 2);
        EXPECT_EQ(d.itemText(IDC_MM_BUY_PRICE_LABEL), "Yield:");
        EXPECT_EQ(f.PriceDecimals(true), 3);
        f.SetPriceText(false, "12.60");
        // Leaving the price field triggers the conversion request. The router's 000004125 shows as
        // 4.125.
        d.userLeave(IDC_MM_SELL_PRICE);
        EXPECT_EQ(d.itemText(IDC_MM_SELL_CONVERTED), "4.125") << "the host's conversion";
        f.SetQuantity(true, 10);
        f.SetQuantity(false, 10);
        d.userClick(fw::kIdOk);
    });
    // The buy side, in yield, fills the second 9-byte field and leaves the price field blank, and
    // it has flag 10 set. The sell side fills the price field. Top-ups are zeros because GOVT has
    // no top-up.
    const std::string golden = kUser + "0BONDGOVT00000001" + "00" + Pad("ACC1", 12) + Flags({ 1, 5, 10, 24 })
        + std::string(9, ' ') + "000004125" + Digits(10, 16) + std::string(16, '0') + std::string(40, ' ')
        + Pad("ACC1", 12) + Flags({ 1, 5, 24 }) + "000001260" + std::string(9, ' ') + Digits(10, 16)
        + std::string(16, '0') + std::string(40, ' ');
    ASSERT_EQ(Quotes().size(), 1u);
    EXPECT_EQ(Quotes().back(), golden);
    // Both sides asked the one conversion of the host, without a settlement date.
    for (const Msg& m : router.Requests()) {
        if (m.type == 94 || m.type == 95) {
            // Byte 12 is right after the 12-byte user, so each conversion request carries the same
            // security key as the quote record.
            EXPECT_EQ(m.bytes.find("0BONDGOVT00000001"), 12u) << m.bytes;
        }
    }
}

TEST_F(MarketMakerForm, TheSecurityDecidesWhatMayBeEntered)
{
    struct Case {
        const char* board;
        const char* security;
        bool yield, accounts, topUp, session, day;
        uint32_t validity;
        const char* lot;
        const char* priceLabel;
        int decimals;
    };
    // BETA allows only day orders, so Day ends up checked. The other rows check Session. SELLONLY
    // has accounts disabled and empty. GOVT's lot of 0 still shows as "X 1".
    const Case cases[] = {
        { "Main Board", "ALFA", false, true, true, true, true, IDC_MM_SESSION, "X 100", "Price:", 2 },
        { "Main Board", "BETA", false, true, false, false, true, IDC_MM_DAY, "X 1", "Price:", 2 },
        { "Bond Board", "GOVT", true, true, false, true, false, IDC_MM_SESSION, "X 1", "Yield:", 3 },
        { "Main Board", "SELLONLY", false, false, true, true, true, IDC_MM_SESSION, "X 1", "Price:", 2 },
    };
    CMMkrOrder dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        auto& f = static_cast<CMMkrOrder&>(d);
        // Before a security is chosen, OK stays disabled.
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "no security yet";
        for (const Case& c : cases) {
            d.userSelect(IDC_MM_BOARD, d.findStringExact(IDC_MM_BOARD, -1, c.board));
            d.userSelect(IDC_MM_SECURITY, d.findStringExact(IDC_MM_SECURITY, -1, c.security));
            for (bool buy : { true, false }) {
                const uint32_t yield = buy ? IDC_MM_BUY_YIELD : IDC_MM_SELL_YIELD;
                const uint32_t account = buy ? IDC_MM_BUY_ACCOUNT : IDC_MM_SELL_ACCOUNT;
                EXPECT_EQ(d.isItemEnabled(yield), c.yield) << c.security;
                EXPECT_EQ(d.isButtonChecked(yield) != 0, c.yield) << c.security;
                // Price labels keep the template's shortcut key, and that key differs per side
                // ("&Price:" for buy, "Pric&e:" for sell). A yield label has none.
                const std::string priceLabel = c.priceLabel != std::string("Price:") ? c.priceLabel
                    : buy                                                            ? "&Price:"
                                                                                     : "Pric&e:";
                EXPECT_EQ(d.itemText(buy ? IDC_MM_BUY_PRICE_LABEL : IDC_MM_SELL_PRICE_LABEL), priceLabel);
                EXPECT_EQ(f.PriceDecimals(buy), c.decimals) << c.security;
                EXPECT_EQ(d.isItemEnabled(account), c.accounts) << c.security;
                EXPECT_EQ(d.itemText(account), c.accounts ? "ACC1" : "") << c.security;
                EXPECT_EQ(d.isItemEnabled(buy ? IDC_MM_BUY_TOPUP : IDC_MM_SELL_TOPUP), c.topUp) << c.security;
                EXPECT_EQ(d.isItemEnabled(buy ? IDC_MM_BUY_USE_TOPUP : IDC_MM_SELL_USE_TOPUP), c.topUp);
                EXPECT_EQ(d.itemText(buy ? IDC_MM_BUY_LOT : IDC_MM_SELL_LOT), c.lot) << c.security;
            }
            EXPECT_EQ(d.isItemEnabled(IDC_MM_SESSION), c.session) << c.security;
            EXPECT_EQ(d.isItemEnabled(IDC_MM_DAY), c.day) << c.security;
            EXPECT_TRUE(d.isButtonChecked(c.validity)) << c.security;
            EXPECT_TRUE(d.isItemEnabled(fw::kIdOk)) << c.security;
        }
        d.userClick(fw::kIdCancel);
    });
    // Cancel sends nothing, however many securities were chosen.
    EXPECT_TRUE(Quotes().empty());
}

TEST_F(MarketMakerForm, TheLastQuoteComesBackWhenTheSecurityIsChosenAgain)
{
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CMMkrOrder first;
    // The first run leaves ALFA's quote remembered, and the second form restores it on choosing
    // ALFA.
    fw::test::runModal(first, [](fw::Dialog& d) {
        FillQuote(d);
        d.userClick(fw::kIdOk);
    });
    CMMkrOrder second;
    fw::test::runModal(second, [](fw::Dialog& d) {
        auto& f = static_cast<CMMkrOrder&>(d);
        ChooseAlfa(d);
        EXPECT_EQ(f.PriceText(true), "12.50");
        EXPECT_EQ(f.QuantityText(true), "1,000");
        EXPECT_EQ(f.TopUpText(true), "500");
        EXPECT_FALSE(d.isButtonChecked(IDC_MM_BUY_USE_TOPUP));
        EXPECT_EQ(f.PriceText(false), "12.60");
        EXPECT_EQ(f.QuantityText(false), "2,000");
        // Restoring the Use Top up check also disables the sell top-up field again.
        EXPECT_TRUE(d.isButtonChecked(IDC_MM_SELL_USE_TOPUP));
        EXPECT_FALSE(d.isItemEnabled(IDC_MM_SELL_TOPUP));
        d.userSelect(IDC_MM_SECURITY, d.findStringExact(IDC_MM_SECURITY, -1, "BETA"));
        EXPECT_EQ(f.QuantityText(true), "") << "BETA has no quote of its own";
        d.userClick(fw::kIdCancel);
    });
}

// A quote typed and sent in one language; the session's language and number form change; the form
// opened again on the security shows the same numbers in the new form, and sending sends exactly
// the digits that went the first time.
TEST_F(MarketMakerForm, TheLastQuoteComesBackInTheNumberFormOfTheMoment)
{
    struct Case {
        SessionLanguage::Form sent, shown;
        std::vector<std::string> fields; // buy price, quantity, top-up; sell price, quantity
    };
    const Case cases[] = {
        { kEnglish, kHungarian, { "123 456,78", "1 234 567", "250 000", "12,50", "3 000 000 000" } },
        { kEnglish, kHungarianDots, { "123.456,78", "1.234.567", "250.000", "12,50", "3.000.000.000" } },
        { kHungarian, kEnglish, { "123,456.78", "1,234,567", "250,000", "12.50", "3,000,000,000" } },
        { kHungarianDots, kEnglish, { "123,456.78", "1,234,567", "250,000", "12.50", "3,000,000,000" } },
    };
    const uint32_t ids[] = { IDC_MM_BUY_PRICE, IDC_MM_BUY_QUANTITY, IDC_MM_BUY_TOPUP, IDC_MM_SELL_PRICE,
        IDC_MM_SELL_QUANTITY };
    // The sell block follows the buy block, at 31+134 = 165.
    constexpr size_t kBuyBlock = 12 + 17 + 2;
    constexpr size_t kSellBlock = kBuyBlock + 134; // one side's block is 134 bytes
    SessionLanguage language;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sent.name) + " then " + c.shown.name);
        KvKeepQuote(kAlfa, {}, {});
        const size_t before = Quotes().size();
        // The number form in force while typing decides which decimal separator the price keys
        // must use.
        language.Switch(c.sent);
        const std::string point = c.sent.locale.decimalSep;
        {
            fw::test::Script boxes;
            boxes.answerMessageBox(fw::IDOK);
            CMMkrOrder dlg;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                ChooseAlfa(d);
                TypeInto(d, IDC_MM_BUY_PRICE, "123456" + point + "78");
                TypeInto(d, IDC_MM_BUY_QUANTITY, "1234567");
                TypeInto(d, IDC_MM_BUY_TOPUP, "250000");
                TypeInto(d, IDC_MM_SELL_PRICE, "12" + point + "5");
                TypeInto(d, IDC_MM_SELL_QUANTITY, "3000000000");
                d.userClick(IDC_MM_SELL_USE_TOPUP);
                d.userClick(fw::kIdOk);
            });
        }
        ASSERT_EQ(Quotes().size(), before + 1);
        const std::string first = Quotes().back();
        // 123456.78 in two decimals goes out as 012345678 in every number form.
        EXPECT_EQ(first.substr(kBuyBlock + 44, 9), "012345678");
        EXPECT_EQ(first.substr(kBuyBlock + 62, 32), Digits(1234567, 16) + Digits(250000, 16));
        EXPECT_EQ(first.substr(kSellBlock + 44, 9), "000001250");
        // 3000000000 is below the 4294967295 limit. The sell top-up goes as 'T' bytes because Use
        // Top up was checked.
        EXPECT_EQ(first.substr(kSellBlock + 62, 32), Digits(3000000000, 16) + std::string(16, 'T'));

        language.Switch(c.shown);
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CMMkrOrder again;
        std::vector<std::string> shown;
        fw::test::runModal(again, [&](fw::Dialog& d) {
            ChooseAlfa(d);
            for (uint32_t id : ids)
                shown.push_back(d.itemText(id));
            EXPECT_TRUE(d.isButtonChecked(IDC_MM_SELL_USE_TOPUP));
            d.userClick(fw::kIdOk);
        });
        // The remembered values are formatted again in the new form's separators, not shown as
        // they were typed.
        EXPECT_EQ(shown, c.fields);
        ASSERT_EQ(Quotes().size(), before + 2);
        // Reformatting changes only what is shown. The second send is byte for byte the first
        // record.
        EXPECT_EQ(Quotes().back(), first) << "the same digits go out again";
    }
}

// A price typed or pasted and refused with the program's box: the box says what the field showed
// before the entry, and after its OK the field shows that again. Opened on the security of the
// active securities list, the price shows the zero the form puts in though no price is entered yet;
// chosen in the form, a security without a quote of its own leaves the price empty.
TEST_F(MarketMakerForm, ARefusedPriceBoxNamesWhatTheFieldShowed)
{
    struct Case {
        const SessionLanguage::Form* form;
        bool fromList;
        const char* shown;
        const char* holds;
    };
    const Case cases[] = {
        { &kEnglish, true, "0.00", "The field now holds 0.00." },
        { &kHungarian, true, "0,00", "A mező tartalma most: 0,00." },
        { &kEnglish, false, "", "The field is empty, as it was before." },
        { &kHungarian, false, "", "A mező üres, ahogy előtte volt." },
    };
    SessionLanguage language;
    for (const Case& c : cases) {
        for (const bool pasted : { false, true }) {
            SCOPED_TRACE(std::string(c.form->name) + (c.fromList ? ", opened on the list's security" : "")
                + (pasted ? ", pasted" : ", typed"));
            language.Switch(*c.form);
            KvKeepQuote(kAlfa, {}, {});
            // The active row exists only for the cases opened from the list, and it is released at
            // the end of each iteration.
            std::optional<FakeActiveRow> active;
            if (c.fromList)
                active.emplace(kListSecurities, kAlfa);
            // The other language's decimal point, out of place here.
            const std::string foreign = c.form->locale.decimalSep == "," ? "." : ",";
            fw::test::Script boxes;
            boxes.answerMessageBox(fw::IDOK);
            std::string before, after;
            CMMkrOrder dlg;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                if (!c.fromList)
                    ChooseAlfa(d);
                ASSERT_EQ(d.itemText(IDC_MM_SECURITY), "ALFA");
                before = d.itemText(IDC_MM_BUY_PRICE);
                if (pasted) {
                    QWidget* field = d.item(IDC_MM_BUY_PRICE);
                    d.gotoItem(IDC_MM_BUY_PRICE);
                    QGuiApplication::clipboard()->setText(QString::fromStdString("2774" + foreign + "50"));
                    // Ctrl+A selects the field's content, and Ctrl+V replaces it with the
                    // clipboard text, as a user's paste would.
                    for (const Qt::Key key : { Qt::Key_A, Qt::Key_V }) {
                        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
                        QApplication::sendEvent(field, &press);
                    }
                } else {
                    TypeInto(d, IDC_MM_BUY_PRICE, "5976" + foreign);
                }
                after = d.itemText(IDC_MM_BUY_PRICE);
                d.userClick(fw::kIdCancel);
            });
            EXPECT_EQ(before, c.shown);
            EXPECT_EQ(after, c.shown) << "back after the box";
            ASSERT_EQ(boxes.messageBoxes().size(), 1u);
            // Recorded box texts are converted from code page 1250, so the Hungarian accented text
            // can be compared as UTF-8.
            const std::string box = fw::cp1250ToUtf8(boxes.messageBoxes()[0]);
            EXPECT_NE(box.find(c.holds), std::string::npos) << box;
        }
    }
    EXPECT_TRUE(Quotes().empty());
}

TEST_F(MarketMakerForm, StaysOpenWhenOrderExitIsOffAndAsksOneQuestionPerSide)
{
    // With order exit off, the form stays open after a send and Cancel reads "Close". With confirm
    // on, each side gets its own question.
    deal.session.m_bOrderExit = 0;
    deal.session.m_bConfirm = 1;
    const std::string buyQuestion
        = "Do you really want to enter following Buy order?\nSecurity:\tMain Board/ALFA\n"
          "Price/Qty:\t12.50/1,000\nAccount:\tACC1";
    const std::string sellQuestion
        = "Do you really want to enter following Sell order?\nSecurity:\tMain Board/ALFA\n"
          "Price/Qty:\t12.60/2,000\nAccount:\tACC1";
    fw::test::Script boxes;
    // Answers are used in order: Yes to buy, No to sell, then Yes and Yes, and OK for the host's
    // reply box.
    boxes.answerMessageBox(fw::IDYES);
    boxes.answerMessageBox(fw::IDNO);
    boxes.answerMessageBox(fw::IDYES);
    boxes.answerMessageBox(fw::IDYES);
    boxes.answerMessageBox(fw::IDOK);
    CMMkrOrder dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(fw::kIdCancel), "Close");
        FillQuote(d);
        // Both sides go in one record, so a No to the sell question after a Yes to buy stops the
        // whole send.
        d.userClick(fw::kIdOk); // No to the sell question: nothing goes
        EXPECT_TRUE(Quotes().empty());
        d.userClick(fw::kIdOk);
        EXPECT_EQ(Quotes().size(), 1u);
        EXPECT_TRUE(d.isVisible()) << "ready for the next quote";
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(boxes.messageBoxes(),
        (std::vector<std::string> {
            buyQuestion, sellQuestion, buyQuestion, sellQuestion, "Quote accepted." }));
}

TEST_F(MarketMakerForm, NothingGoesWithoutASecurityAndARefusalKeepsTheValues)
{
    // Every request now gets the refusal reply, which the form shows as a box.
    router.AnswerWith([](const std::vector<Msg>&) -> std::vector<Msg> {
        return { { 192, std::string("Market maker not registered.") + '\0' } };
    });
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CMMkrOrder dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        auto& f = static_cast<CMMkrOrder&>(d);
        for (uint32_t id : { uint32_t(IDC_MM_SEND_BUY), uint32_t(IDC_MM_SEND_SELL), uint32_t(fw::kIdOk) })
            EXPECT_FALSE(d.isItemEnabled(id)) << id;
        FillQuote(d);
        d.userClick(fw::kIdOk);
        // After a refusal, the form stays open with every field as typed, even though the record
        // was sent once.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(f.PriceText(true), "12.50");
        EXPECT_EQ(f.QuantityText(false), "2,000");
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(boxes.messageBoxes(), (std::vector<std::string> { "Market maker not registered." }));
    EXPECT_EQ(Quotes().size(), 1u);
}

TEST_F(MarketMakerForm, ToolTipsAndTheQuoteWindowOfEachSide)
{
    CMMkrOrder dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        auto& f = static_cast<CMMkrOrder&>(d);
        EXPECT_EQ(d.item(IDC_MM_SEND_SELL)->toolTip().toStdString(), "Send the sell order only");
        EXPECT_EQ(d.item(fw::kIdCancel)->toolTip().toStdString(), "");
        ChooseAlfa(d);
        // Focus on a sell field opens a quote window on the chosen security, and losing focus
        // closes it again.
        d.onNotify(IDC_MM_SELL_QUANTITY, fw::Notify::SetFocus);
        ASSERT_NE(f.QuoteWindow(), nullptr);
        EXPECT_EQ(f.QuoteWindow()->Security(), kAlfa);
        d.onNotify(IDC_MM_SELL_QUANTITY, fw::Notify::KillFocus);
        EXPECT_EQ(f.QuoteWindow(), nullptr);
        d.userClick(fw::kIdCancel);
    });
}

} // namespace
