// The deal amendment and confirmation, the market maker form, the tick and
// permission dialogs and the price control event viewer in English and
// Hungarian: each built in every run with its texts in the language and the
// items chosen in it, and saved as PNG files when KV32_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/text.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/ui/dialogs/deals/nd_amend_dlg.h"
#include "kv32/ui/dialogs/deals/nd_conf_dlg.h"
#include "kv32/ui/dialogs/market/mm_order_dlg.h"
#include "kv32/ui/dialogs/market/mm_tick_dlg.h"
#include "kv32/ui/dialogs/market/permission_dlg.h"
#include "kv32/ui/dialogs/market/price_control_event_dlg.h"
#include "support/kv32_fixture.h"
#include "support/table_feed.h"
#include "support/trading_records.h"
#include "ui/dialogs/deals/deal_fixture.h"

namespace {

using namespace dealtest;

class MarketDialogPictures : public kv32test::Kv32Fixture {
protected:
    MarketDialogPictures()
    {
        FillMarket();
        SecurityRec* alfa = SecurityTable().GetRec(kAlfa);
        alfa->cTopUpFlag = '1';
        alfa->cSessionOrderFlag = '1';
        alfa->cDayOrderFlag = '1';
        alfa->dLot = CDouble(100, 0);
        ExchMessageRec m {};
        std::strcpy(m.szKey, "00000042");
        std::strcpy(m.szReceived, "Price limits of BETA set after the opening auction.");
        ExchMessageTable().AddRec(m);
    }
    ~MarketDialogPictures() override
    {
        NegDealTable().Free();
        TradeEventTable().Free();
        ExchMessageTable().Free();
        ClearMarket();
        fw::setLanguage(fw::Language::English);
    }
    int AddDeal(long long number, char status)
    {
        kv32test::DealSpec s = kv32test::AlfaSaleToBroker2(number);
        s.status = status;
        s.reference = "REF-77";
        s.text[13] = '1';
        kv32test::Feed(NegDealTable(), CNegDealTable::kRequest, kv32test::DealRecord(s));
        return NegDealTable().FindRowByNumber(static_cast<uint32_t>(number));
    }
    static int AddEvent(char type, const char* security)
    {
        TradeEventRec e;
        e.cEventType = type;
        std::strcpy(e.szObjectCode, security);
        std::strcpy(e.szMessageKey, "00000042");
        e.dRefPrice = CDouble(12.75, 2);
        e.dUpperLimit = CDouble(10.0, 3);
        e.dLowerLimit = CDouble(7.5, 3);
        TradeEventTable().AddRec(e);
        return TradeEventTable().GetCount() - 1;
    }
    // Runs the dialog, lets `prepare` fill and check it, checks that it shows its
    // template's texts in the language of the moment (but for `ownTexts`, which the
    // dialog sets itself), and keeps its picture when a folder is named.
    void Shoot(fw::Dialog& dlg, const char* name, const char* suffix,
        std::function<void(fw::Dialog&)> prepare = {}, const std::vector<uint32_t>& ownTexts = {})
    {
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            SCOPED_TRACE(std::string(name) + "-" + suffix);
            if (prepare)
                prepare(d);
            d.adjustSize();
            EXPECT_EQ(
                fw::test::textsNotFromTemplate(d, fw::language(), ownTexts), std::vector<std::string> {});
            const QImage image = d.grab().toImage();
            EXPECT_FALSE(image.isNull());
            if (const char* dir = std::getenv("KV32_SHOT_DIR"))
                image.save(QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(name, suffix)));
            d.userClick(fw::kIdCancel);
        });
    }
    DealSession deal;
};

TEST_F(MarketDialogPictures, PicturesInBothLanguages)
{
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        NegDealTable().Free();
        TradeEventTable().Free();
        const int open = AddDeal(77, 'O');
        const int matched = AddDeal(78, 'M');
        // The deal's own figures, as the deal record carries them; the caption names the
        // deal and the price label follows the price or yield shown.
        // Both show the deal's reference; the confirming side may change it.
        const auto showsTheDeal = [](const char* number, const char* account, const char* reference) {
            return [number, account, reference](fw::Dialog& d) {
                EXPECT_NE(fw::fromQt(d.windowTitle()).find(number), std::string::npos);
                EXPECT_EQ(d.itemText(IDC_NA_BOARD), "Main Board");
                EXPECT_EQ(d.itemText(IDC_NA_SECURITY), "ALFA");
                EXPECT_EQ(d.itemText(IDC_NA_ACCOUNT), account);
                EXPECT_EQ(d.itemText(IDC_NA_REFERENCE), reference);
            };
        };
        {
            CNDAmendDlg dlg(false, open);
            Shoot(dlg, "deal-amend", suffix, showsTheDeal("77", "ACC2", "REF-77"), { 0 });
        }
        {
            CNDAmendDlg dlg(true, matched);
            Shoot(dlg, "deal-amend-matched", suffix, showsTheDeal("78", "ACC2", "REF-77"), { 0 });
        }
        {
            // The confirming side answers with an account of its own.
            CNDConfDlg dlg(open);
            Shoot(dlg, "deal-confirm", suffix, showsTheDeal("77", "ACC1", "REF-77"), { 0 });
        }
        {
            CMMkrOrder dlg;
            Shoot(dlg, "market-maker", suffix,
                [](fw::Dialog& d) {
                    auto& f = static_cast<CMMkrOrder&>(d);
                    d.userSelect(IDC_MM_BOARD, d.findStringExact(IDC_MM_BOARD, -1, "Main Board"));
                    d.userSelect(IDC_MM_SECURITY, d.findStringExact(IDC_MM_SECURITY, -1, "ALFA"));
                    f.SetPriceText(true, "12.50");
                    f.SetQuantity(true, 1000);
                    f.SetTopUp(true, 500);
                    f.SetPriceText(false, "12.60");
                    f.SetQuantity(false, 2000);
                    d.userClick(IDC_MM_SELL_USE_TOPUP);
                    d.userType(IDC_MM_BUY_REFERENCE, "MMB");
                    d.userType(IDC_MM_SELL_REFERENCE, "MMS");
                    EXPECT_EQ(d.itemText(IDC_MM_BOARD), "Main Board");
                    EXPECT_EQ(d.itemText(IDC_MM_SECURITY), "ALFA");
                    EXPECT_EQ(f.PriceText(true), "12.50");
                    EXPECT_EQ(f.PriceText(false), "12.60");
                    EXPECT_EQ(d.isButtonChecked(IDC_MM_SELL_USE_TOPUP), 1);
                    EXPECT_EQ(d.itemText(IDC_MM_SELL_REFERENCE), "MMS");
                    EXPECT_EQ(d.itemText(IDC_MM_BUY_LOT), "X 100") << "the security's lot";
                },
                // The lots follow the security.
                { IDC_MM_BUY_LOT, IDC_MM_SELL_LOT });
        }
        {
            CMMkrTickDlg dlg;
            Shoot(dlg, "market-tick", suffix, [](fw::Dialog& d) {
                d.userSelect(IDC_TK_BOARD, d.findStringExact(IDC_TK_BOARD, -1, "Main Board"));
                d.userSelect(IDC_TK_SECURITY, d.findStringExact(IDC_TK_SECURITY, -1, "ALFA"));
                d.userClick(IDC_TK_DOWN);
                d.userType(IDC_TK_TICKS, "3");
                EXPECT_EQ(d.itemText(IDC_TK_BOARD), "Main Board");
                EXPECT_EQ(d.itemText(IDC_TK_SECURITY), "ALFA");
                EXPECT_EQ(d.isButtonChecked(IDC_TK_DOWN), 1);
                EXPECT_EQ(d.isButtonChecked(IDC_TK_UP), 0);
                EXPECT_EQ(d.itemText(IDC_TK_TICKS), "3");
            });
        }
        for (bool deleteMode : { false, true }) {
            CPermissionDlg dlg;
            dlg.SetFirm("BRK2");
            dlg.SetUser("BRK2T1");
            dlg.SetPriority("DEALER");
            dlg.SetDeleteMode(deleteMode);
            // Deleting says so in the caption and on the OK button.
            Shoot(
                dlg, deleteMode ? "permission-delete" : "permission-set", suffix,
                [](fw::Dialog& d) {
                    d.userClick(IDC_PM_SECURITY);
                    d.userSelect(IDC_PM_ITEMS, d.findStringExact(IDC_PM_ITEMS, -1, "GOVT"));
                    d.userType(IDC_PM_ROLE, "5");
                    EXPECT_EQ(d.isButtonChecked(IDC_PM_SECURITY), 1);
                    EXPECT_EQ(d.itemText(IDC_PM_ITEMS), "GOVT");
                    EXPECT_EQ(d.itemText(IDC_PM_ROLE), "5");
                },
                deleteMode ? std::vector<uint32_t> { 0, fw::kIdOk } : std::vector<uint32_t> {});
        }
        for (const auto& [type, name] : { std::pair { 'G', "control-event-reference" },
                 std::pair { 'H', "control-event-limits" } }) {
            CPriceControlEventDlg dlg(*TradeEventTable().GetRec(AddEvent(type, "BETA")));
            // The caption names the kind of event; the figures are the event's.
            Shoot(dlg, name, suffix,
                [type](fw::Dialog& d) {
                    EXPECT_EQ(d.itemText(IDC_PC_SECURITY), "BETA");
                    EXPECT_EQ(d.itemText(IDC_PC_REFERENCE), type == 'G' ? "12.75" : "");
                    EXPECT_EQ(d.itemText(IDC_PC_UPPER), type == 'H' ? "10.000" : "");
                    EXPECT_EQ(
                        d.itemText(IDC_PC_MESSAGE), "Price limits of BETA set after the opening auction.");
                },
                { 0 });
        }
    }
}

} // namespace
