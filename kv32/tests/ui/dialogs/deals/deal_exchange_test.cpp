// A deal entered in the dialog, against the simulated exchange in process: the
// scripted router hands each request packet to the exchange and its reply back.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/exchange.h"
#include "ui/dialogs/deals/deal_fixture.h"
#include "fw/core/clock.h"
#include "fw/test/fwtest.h"
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/host/kv_app_logic.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/router/info_req.h"
#include "support/clock_support.h"
#include "support/exchange_link.h"
#include "support/scratch_settings.h"
#include "support/scripted_router.h"
#include "support/locale_support.h"
#include "support/number_gestures.h"
#include "support/ui_recorder.h"
#include "kvcore/values/number_text.h"
#include "fw/core/strings.h"

#include <QTest>
#include <cmath>

namespace {

// link is built from router and declared after it, and clockScope after clock, so member order is
// construction order here; the destructor unhooks the active row, frees each table in
// apPermTargets and clears the global session pointer before the members go.
class DealAgainstExchange : public ::testing::Test {
protected:
    DealAgainstExchange()
        : router("BRK1T1")
        , link(router, "BRK1T1")
    {
    }
    ~DealAgainstExchange() override
    {
        KvSetActiveRow(nullptr);
        for (CVorlPermTarget* table : CVorlPermTarget::apPermTargets)
            table->Free();
        ps = nullptr;
    }


    // The host tables the deal input reads, and the row of a security of the block board, where
    // deals are allowed.
    void LoadMarket(int& row)
    {
        CKvTables& t = KvTables();
        // Each table must report 1 from Load before the poll below collects their requests.
        CVorlPermTarget* const order[] = { &t.boards, &t.statuses, &t.sectors, &t.markets, &t.instruments,
            &t.letterCodes, &t.securities, &t.participants, &t.traders };
        for (CVorlPermTarget* table : order)
            ASSERT_EQ(table->Load(), 1);
        // One poll brings the permission strings with the first change reports.
        app.CollectAllRequests();
        ASSERT_TRUE(VORLInfoReqEnd());
        ASSERT_EQ(app.VORLInfoReqRecv(), 1);
        // Set before the search so that a failed ASSERT, which returns only from this helper,
        // leaves row at -1 for the caller to see.
        row = -1;
        for (int i = 0; i < t.securities.GetCount() && row < 0; ++i) {
            const SecurityRec& s = *t.securities.GetRec(i);
            // Compares the four characters after the first one of the code, and the loop stops at
            // the first such security whose deal flag is '1'.
            if (std::string_view(s.szCode + 1, 4) == "BLCK" && s.cNegDealFlag == '1')
                row = i;
        }
        ASSERT_GE(row, 0) << "the seed data has a security that allows deals";
    }

    kv32test::ScratchSettingsDir settings;
    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 12, 0, 0) };
    fw::ClockScope clockScope { clock };
    kv32test::ScriptedRouter router;
    kv32test::UiRecorder ui;
    CKvAppLogic app;
    kv32test::ExchangeLink link;
    CSession session { "BRK1T1" };
};

TEST_F(DealAgainstExchange, DealEnteredInTheDialogIsAccepted)
{
    CKvTables& t = KvTables();
    int row = -1;
    // ASSERT_NO_FATAL_FAILURE stops the test when an assertion inside LoadMarket failed, since
    // those only leave the helper.
    ASSERT_NO_FATAL_FAILURE(LoadMarket(row));
    ASSERT_GE(row, 0) << "the seed data has a security that allows deals";
    const int firm = t.participants.FindByCode("BRK2");
    ASSERT_GE(firm, 0);
    const std::string firmName = t.participants.GetRec(firm)->szName;

    session.m_sUser = "BRK1T1";
    // The user's single trading account, which the entered deal must carry as its account.
    session.GetTrAccLocal()->m_entries = { { "BRK1A1", "" } };
    ps = &session;
    // Opening the dialog from the securities window on the found row is what picks the security,
    // checked through SecurityRow below.
    dealtest::FakeActiveRow securities(kListSecurities, row);
    // Counted first, so the checks below look only at the one deal this dialog adds, whatever the
    // seed data already holds.
    const size_t dealsBefore = link.host->data().deals.size();

    fw::test::Script script;
    script.answerMessageBox(fw::IDOK);
    CNegDealDlg dlg(kDealSell);
    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        auto& deal = static_cast<CNegDealDlg&>(d);
        EXPECT_EQ(deal.SecurityRow(), row) << "opened from the securities window";
        // findStringExact from -1 searches the whole list for the firm's name, so the choice does
        // not rest on list position.
        d.userSelect(IDC_ND_COUNTER_FIRM, d.findStringExact(IDC_ND_COUNTER_FIRM, -1, firmName));
        d.userSelect(IDC_ND_COUNTERPARTY, 0);
        deal.SetPriceText("2774.50");
        deal.SetQuantity(100);
        d.userType(IDC_ND_CONFIRM_PERIOD, "30");
        d.userType(IDC_ND_REFERENCE, "DESK-1");
        ASSERT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    // rfind at position 0 only tests whether the box text starts with "Deal ".
    EXPECT_EQ(script.messageBoxes()[0].rfind("Deal ", 0), 0u) << script.messageBoxes()[0];
    ASSERT_EQ(link.host->data().deals.size(), dealsBefore + 1);
    const exchange::Deal& entered = link.host->data().deals.back();
    EXPECT_EQ(entered.user, "BRK1T1");
    EXPECT_EQ(entered.account, "BRK1A1");
    EXPECT_EQ(entered.side, 'S');
    EXPECT_EQ(entered.counterFirm, "BRK2");
    // 2774.50 arrives as 277450, the shown price with its decimal point dropped.
    EXPECT_EQ(entered.price, 277450);
    EXPECT_EQ(entered.quantity, 100);
    EXPECT_EQ(entered.reference, "DESK-1");
    EXPECT_EQ(entered.confirmMinutes, 30);
    EXPECT_EQ(entered.source, 'N') << "the last trade source listed";
}

// In a Hungarian session: the prefilled price stepped up with F3 and the quantity pasted with its
// digit groups; the exchange takes the deal at exactly the price the field showed, and the
// user's deals table gets it back so.
TEST_F(DealAgainstExchange, HungarianDealWithTheStepKeyAndAPastedQuantity)
{
    // The locale is scoped but the language is not, so English is set back right after the dialog
    // closes.
    kvtest::IntlScope intl(fw::hungarianLocale());
    fw::setLanguage(fw::Language::Hungarian);
    CKvTables& t = KvTables();
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(LoadMarket(row));
    // The price decimals of the found security; the step size and the scaling of the table's price
    // below both derive from it.
    const int decimals = t.securities.GetRec(row)->nPriceDec;
    const int firm = t.participants.FindByCode("BRK2");
    ASSERT_GE(firm, 0);
    const std::string firmName = t.participants.GetRec(firm)->szName;
    session.m_sUser = "BRK1T1";
    session.GetTrAccLocal()->m_entries = { { "BRK1A1", "" } };
    ps = &session;
    dealtest::FakeActiveRow securities(kListSecurities, row);
    const size_t dealsBefore = link.host->data().deals.size();

    fw::test::Script script;
    script.answerMessageBox(fw::IDOK);
    CNegDealDlg dlg(kDealSell);
    std::string prefilled, stepped, quantity;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        d.userSelect(IDC_ND_COUNTER_FIRM, d.findStringExact(IDC_ND_COUNTER_FIRM, -1, firmName));
        d.userSelect(IDC_ND_COUNTERPARTY, 0);
        QWidget* price = d.item(IDC_ND_PRICE);
        price->setFocus();
        prefilled = d.itemText(IDC_ND_PRICE);
        QTest::keyClick(price, Qt::Key_F3);
        stepped = d.itemText(IDC_ND_PRICE);
        // A paste with digit groups; the field then shows 12 500, grouped with a space.
        kv32test::Perform(d.item(IDC_ND_QUANTITY), kv32test::Gesture::PastedGrouped, "12500");
        quantity = d.itemText(IDC_ND_QUANTITY);
        d.userType(IDC_ND_CONFIRM_PERIOD, "30");
        ASSERT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdOk);
    });
    fw::setLanguage(fw::Language::English);
    EXPECT_EQ(quantity, "12 500");
    // Cur2Str turns the shown texts into the record's nine-digit scaled form (12.50 at two
    // decimals is 000001250), so the step can be checked in whole units.
    const std::optional<std::string> before = Cur2Str(prefilled, 9, decimals);
    const std::optional<std::string> after = Cur2Str(stepped, 9, decimals);
    ASSERT_TRUE(before && after) << prefilled << " / " << stepped;
    ASSERT_GE(decimals, 1);
    // tenth is 10 to the power decimals − 1; at two decimals it is 10, so a step from 12.50 to
    // 12.60 adds 10 to 1250.
    long long tenth = 1;
    for (int i = 1; i < decimals; ++i)
        tenth *= 10;
    EXPECT_EQ(std::stoll(*after), std::stoll(*before) + tenth) << prefilled << " stepped to " << stepped;
    ASSERT_EQ(link.host->data().deals.size(), dealsBefore + 1);
    const exchange::Deal& entered = link.host->data().deals.back();
    EXPECT_EQ(entered.price, std::stoll(*after));
    EXPECT_EQ(entered.quantity, 12500);

    // The deals table asked for now brings the deal in at that price.
    ASSERT_EQ(t.deals.Load(), 1);
    // Three polls let the deals table's reports arrive; the receive counts are not checked, only
    // the table's final contents.
    for (int poll = 0; poll < 3; ++poll) {
        app.CollectAllRequests();
        ASSERT_TRUE(VORLInfoReqEnd());
        app.VORLInfoReqRecv();
    }
    bool found = false;
    for (int i = 0; i < t.deals.GetCount(); ++i) {
        const auto* deal = t.deals.GetRec(i);
        // dPrice is a decimal value, so it is scaled by tenth × 10 (10 to the power decimals) and
        // rounded before comparing: 12.6 at two decimals gives 1260.
        const long long price = static_cast<long long>(std::llround(static_cast<double>(deal->dPrice) * tenth * 10));
        // Any row with that price and 12500 is enough; other deals in the table do not matter.
        found = found || (price == std::stoll(*after) && static_cast<double>(deal->dQty) == 12500);
    }
    EXPECT_TRUE(found) << "the deal at " << stepped << " in the deals table";
}

} // namespace

#endif
