/*
 * Supplies the dialogs and tables that tests of numeric edit fields work through. Each opener is
 * named; it may queue the host's replies on the router, then builds a dialog and hands it, with
 * the clicks that open its number fields, to a DialogUse callback. Two lists hold templates that
 * are not opened and fields that stay closed with the reason, and a scan finds the program's
 * templates with numeric edits. The fixture fills the market, adjusts ALFA and adds one order and
 * one negotiated deal. Its destructor clears them again, since these tables are reached through
 * global accessors.
 */
#include "ui/dialogs/numbers/number_dialogs.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fw/core/resources.h"
#include "kv32/logic/filters/all_filters.h"
#include "kv32/logic/forms/auction/auction_form.h"
#include "kv32/logic/forms/deals/neg_deal_form.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/forms/supervision/ref_price_form.h"
#include "kv32/logic/forms/supervision/set_limits_form.h"
#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/filter_dialog_ids.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/trade_event_table.h"
#include "kv32/ui/dialogs/alerts/alert_def_dlgs.h"
#include "kv32/ui/dialogs/alerts/ordcount_alert_dlg.h"
#include "kv32/ui/dialogs/auction/auction_dlg.h"
#include "kv32/ui/dialogs/deals/nd_amend_dlg.h"
#include "kv32/ui/dialogs/deals/neg_deal_dlg.h"
#include "kv32/ui/dialogs/market/mm_order_dlg.h"
#include "kv32/ui/dialogs/market/mm_tick_dlg.h"
#include "kv32/ui/dialogs/market/permission_dlg.h"
#include "kv32/ui/dialogs/market/price_control_event_dlg.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kv32/ui/dialogs/orders/withdraw_dlg.h"
#include "kv32/ui/dialogs/shell/setup_dlgs.h"
#include "kv32/ui/dialogs/supervision/ref_price_dlg.h"
#include "kv32/ui/dialogs/supervision/schedule_entry_dlg.h"
#include "kv32/ui/dialogs/supervision/set_limits_dlg.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "kvcore/dialogs/column_chooser_dlg.h"
#include "support/table_feed.h"
#include "support/trading_records.h"
#include "ui/dialogs/auction/auction_fixture.h"

namespace numbertest {
namespace {

using dealtest::FakeActiveRow;

// Used as both the order's number and its sequence, and as the key OrderRow looks up.
constexpr uint32_t kOrderNumber = 4711;
constexpr long long kDealNumber = 77;

void AddOrder()
{
    kv32test::OrderSpec o;
    o.number = o.seq = kOrderNumber;
    o.code = "0MAINALFA00000001";
    // A day stop order with a hidden part and a minimum fill, so that amending opens every number.
    for (size_t flag : { 1, 11, 12, 16, 17, 25 })
        o.flags[flag] = '1';
    o.price = 1250;
    o.trigger = 1200;
    o.quantity = 100;
    o.hidden = 40;
    o.minimumFill = 20;
    o.balance = 60;
    o.expiryDate = o.settleDate = "00000000";
    // The order reaches the table as a host reply to the orders request, as a broadcast would
    // deliver it.
    kv32test::Feed(KvTables().orders, COrderTable::kRequest, kv32test::OrderRecord(o));
}

void AddDeal()
{
    kv32test::Feed(NegDealTable(), CNegDealTable::kRequest,
        kv32test::DealRecord(kv32test::AlfaSaleToBroker2(kDealNumber)));
}

int OrderRow()
{
    return KvTables().orders.FindRow(kOrderNumber);
}

int DealRow()
{
    // The deal number is kept as long long for DealRecord, but the lookup takes a uint32_t.
    return NegDealTable().FindRowByNumber(static_cast<uint32_t>(kDealNumber));
}

// The board and the security chosen in their lists, as a user picks them.
auto ChooseAlfa(uint32_t board, uint32_t security)
{
    // The ids are captured by value because the lambda is called after ChooseAlfa returns. Rows
    // are found by exact text, so the order of a list does not matter.
    return [board, security](fw::Dialog& d) {
        d.userSelect(board, d.findStringExact(board, -1, "Main Board"));
        d.userSelect(security, d.findStringExact(security, -1, "ALFA"));
    };
}

// An alert made for the subject, which opens its criterion's number; `criterion` picks the
// line (-1: the one the dialog offers first).
auto CreateAlert(int criterion)
{
    return [criterion](fw::Dialog& d) {
        d.userClick(IDC_ALERT_CREATE);
        // With -1 the criterion list is left at whatever the dialog selects first.
        if (criterion >= 0)
            d.userSelect(IDC_ALERT_CRITERION, criterion);
    };
}

// An auction dialog on the first board's first security, whose summary (`summaryCode`) the
// host answers; the summary opens the range and price fields.
template <class TDialog> DialogOpener Auction(const char* name, int summaryCode)
{
    return { name,
        [summaryCode](kv32test::ScriptedRouter& router, const DialogUse& use) {
            // The reply is queued before the dialog is built, so it is waiting when the dialog
            // asks for the summary after its board and security are chosen.
            router.Reply(
                { { summaryCode, auctiontest::Summary(auctiontest::kAlfaCode, "AUC7", 12, 3500000, 250000) },
                    kv32test::End() });
            TDialog dlg;
            use(dlg, [](fw::Dialog& d) {
                d.userSelect(IDC_AU_BOARD, 0);
                d.userSelect(IDC_AU_SECURITY, 0);
            });
        } };
}

const std::vector<DialogOpener>& Openers()
{
    // Built once, on the first call. The span DialogOpeners returns points into this static vector
    // and stays valid for the rest of the run.
    static const std::vector<DialogOpener> openers = {
        { "order amend",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CAmendDlg dlg(OrderRow());
                use(dlg, kNothing);
            } },
        { "order withdraw",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CWithdrawDlg dlg(OrderRow());
                use(dlg, kNothing);
            } },
        { "order entry",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                COrderEntryDlg dlg(1, 0);
                dlg.Form().convert = nullptr;
                use(dlg, [](fw::Dialog& d) {
                    ChooseAlfa(IDC_OE_BOARD, IDC_OE_SECURITY)(d);
                    d.userSelect(IDC_OE_ACCOUNT, 0);
                });
            } },
        { "order entry of a primary distribution",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                COrderEntryDlg dlg(1, 1);
                dlg.Form().convert = nullptr;
                use(dlg, [](fw::Dialog& d) {
                    d.userSelect(IDC_OE_BOARD, d.findStringExact(IDC_OE_BOARD, -1, "Main Board"));
                    d.userSelect(IDC_OE_SECURITY, d.findStringExact(IDC_OE_SECURITY, -1, "PRIM"));
                    d.userSelect(IDC_OE_ACCOUNT, 0);
                });
            } },
        { "negotiated deal",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CNegDealDlg dlg(kDealSell);
                use(dlg, ChooseAlfa(IDC_ND_BOARD, IDC_ND_SECURITY));
            } },
        { "deal amendment",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CNDAmendDlg dlg(false, DealRow());
                use(dlg, kNothing);
            } },
        { "market maker order",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CMMkrOrder dlg;
                use(dlg, ChooseAlfa(IDC_MM_BOARD, IDC_MM_SECURITY));
            } },
        { "reference price",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                // Declared before the dialog, so ALFA stays the active securities row until after
                // the dialog is destroyed.
                FakeActiveRow securities(kListSecurities, dealtest::kAlfa);
                CRefPriceLimitDlg dlg(kRefPriceTyped);
                use(dlg, kNothing);
            } },
        { "set limits",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CSetLimitsDlg dlg(
                    CCashLimitRow { "ACC1", "TRADER01", "BRK1", "CP01", 2000000, -1000, 5000 }, kLimitFirm);
                use(dlg, kNothing);
            } },
        Auction<CPrimaryAuctionDlg>("primary auction", 120),
        Auction<CBuyBackAuctionDlg>("buy-back auction", 173),
        { "trader alert",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CTraderAlertDlg dlg(0);
                use(dlg, CreateAlert(-1));
            } },
        { "firm alert",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CFirmAlertDlg dlg(0);
                use(dlg, CreateAlert(-1));
            } },
        { "security alert on a price",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CSecAlertDlg dlg(dealtest::kAlfa);
                use(dlg, CreateAlert(0));
            } },
        { "security alert on a change in percent",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                CSecAlertDlg dlg(dealtest::kAlfa);
                use(dlg, CreateAlert(2));
            } },
        Plain<COrdCountAlertDlg>("order count alert"),
        Plain<COptionsDlg>("workstation setup"),
        Plain<CMMkrTickDlg>("market maker tick"),
        Plain<CPermissionDlg>("permission"),
        { "schedule entry",
            [](kv32test::ScriptedRouter& router, const DialogUse& use) {
                // The schedule's one reply is queued before the dialog is made.
                router.Reply({ { 91, "0000000001002OPEN        CLOSE       " }, kv32test::End() });
                CScheduleEntryDlg dlg;
                use(dlg, kNothing);
            } },
        { "market replay",
            [](kv32test::ScriptedRouter& router, const DialogUse& use) {
                // The reply to request 25 is 252 zero characters.
                router.Reply({ { 25, std::string(252, '0') }, kv32test::End() });
                CMarketReplayDlg dlg;
                use(dlg, kNothing);
            } },
        Filter<CFilterOrderDlg, COrdersFilter>("order filter"),
        Filter<CFilterNDealDlg, CNDealsFilter>("negotiated deal filter"),
        Filter<CFilterTradeDlg, CTradesFilter>("trade filter"),
        { "price control event",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                TradeEventRec event;
                event.cEventType = 'G';
                std::strcpy(event.szObjectCode, "ALFA");
                event.dRefPrice = CDouble(12.75, 2);
                CPriceControlEventDlg dlg(event);
                use(dlg, kNothing);
            } },
        { "columns with fixed columns",
            [](kv32test::ScriptedRouter&, const DialogUse& use) {
                // The dialog is given the selection's address, so the vector is declared before
                // the dialog and outlives it.
                std::vector<std::uint16_t> selection = { 0, 1, 2 };
                CFormatExDlg dlg(
                    0, { "Trades", "Change", "Security", "Last" }, &selection, nullptr, nullptr, nullptr, 0);
                dlg.ShowFixedColumns(1);
                use(dlg, kNothing);
            } },
    };
    return openers;
}

// Short on purpose: a template with numbers belongs in the table above.
constexpr UnopenedTemplate kUnopened[] = {
    { 0, "" }, // none so far: the table above opens every template with numbers
};

constexpr ClosedField kClosed[] = {
    { 0, 0, "" },
    { IDD_ORDER_ENTRY, IDC_OE_TRIGGER, "opens with a stop order, which the check does not pick" },
    { IDD_ORDER_ENTRY, IDC_OE_MIN_FILL, "opens with a minimum fill, which the check does not pick" },
    { IDD_SEC_ALERT, IDC_ALERT_VALUE, "hidden while the criterion is a change in percent" },
    { IDD_SEC_ALERT, IDC_ALERT_PERCENT, "shown only while the criterion is a change in percent" },
};

} // namespace

void FilterOn(fw::Dialog& d)
{
    // A click toggles the check box, so it is clicked only while checked. A dialog whose filtering
    // is already on stays on.
    if (d.isButtonChecked(IDC_FLT_NO_FILTERING) != 0)
        d.userClick(IDC_FLT_NO_FILTERING);
}

std::map<std::uint32_t, std::string> ProgramTemplatesWith(
    const std::function<bool(const fw::DialogTemplate&, const fw::ControlDef&)>& holds)
{
    // Scans only resource sets whose module name begins with "kvcore" or "kv32". Each template
    // with at least one matching control is stored once, keyed by its id, with its English title.
    std::map<std::uint32_t, std::string> found;
    for (const fw::ResourceSet& set : fw::resourceSets()) {
        const std::string_view module = set.module;
        if (module.starts_with("kvcore") || module.starts_with("kv32"))
            for (const fw::DialogTemplate& t : set.dialogs)
                for (const fw::ControlDef& c : t.controls)
                    if (holds(t, c))
                        found[t.id] = t.titleEn;
    }
    return found;
}

bool HoldsNumber(const fw::ControlDef& c)
{
    // Counts only edits with an id, numeric or right-aligned style, and neither multiline nor
    // read-only. A right-aligned read-only edit, for example, is left out.
    return c.id != fw::kStaticId && c.kind == fw::ControlKind::Edit
        && (c.style & (fw::StyleNumber | fw::StyleRight))
        && !(c.style & (fw::StyleMultiline | fw::StyleReadOnly));
}

std::span<const DialogOpener> DialogOpeners()
{
    return Openers();
}

std::span<const UnopenedTemplate> UnopenedTemplates()
{
    // Dropping the leading entry leaves an empty span while the list has nothing else.
    return std::span(kUnopened).subspan(1);
}

std::span<const ClosedField> ClosedFields()
{
    return std::span(kClosed).subspan(1);
}

NumberDialogFixture::NumberDialogFixture()
{
    dealtest::FillMarket();
    // ALFA takes every kind of market maker quote, in lots of 100.
    SecurityRec* alfa = SecurityTable().GetRec(dealtest::kAlfa);
    // Every market maker quote flag is set on ALFA and its lot is 100, so the market maker dialogs
    // offer all their number fields.
    alfa->cTopUpFlag = alfa->cSessionOrderFlag = alfa->cDayOrderFlag = '1';
    alfa->dLot = CDouble(100, 0);
    AddOrder();
    AddDeal();
}

NumberDialogFixture::~NumberDialogFixture()
{
    KvTables().orders.Free();
    // Freeing the table does not reset the highest order number, so it is zeroed here to keep it
    // from carrying into the next fixture.
    KvTables().orders.m_nMaxOrderNo = 0;
    NegDealTable().Free();
    dealtest::ClearMarket();
}

} // namespace numbertest
