/*
 * Builds the table of dialog openers that the date field check walks: it starts from the number
 * and typed text checks' openers and adds openers that bring a dialog to a state where its date or
 * time fields are open. An order good till a date and a deal with a settlement date are fed into
 * the tables before their amend dialogs are built. Order entry gets GTD and, where enabled,
 * settlement clicked. The market replay and suspend dialogs get the choice that opens their times
 * clicked, and two filters with date bounds are added. Each opener builds its dialog on its own
 * stack and hands it to the DialogUse with a step to run once it is shown. The table is built
 * once, on first use.
 */
#include "ui/dialogs/dates/date_dialogs.h"

#include "kv32/logic/filters/all_filters.h"
#include "kv32/logic/forms/orders/order_record.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/filter_dialog_ids.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/deals/nd_amend_dlg.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "support/table_feed.h"
#include "support/trading_records.h"
#include "ui/dialogs/texts/text_dialogs.h"

namespace datetest {
namespace {

using numbertest::DialogOpener;
using numbertest::DialogUse;

// An order on ALFA valid until the last day of 2030, without an expiry time.
constexpr uint32_t kUntilDateOrder = 4712;

// The order's number and sequence are the same constant, which is how the amend opener finds its
// row.
void AddUntilDateOrder()
{
    kv32test::OrderSpec o;
    // The flags are set by position in the spec; the expiry time is six spaces, and the settlement
    // date is all zeros.
    o.number = o.seq = kUntilDateOrder;
    o.code = "0MAINALFA00000001";
    for (size_t flag : { 1, 17, 26 })
        o.flags[flag] = '1';
    o.price = 1250;
    o.quantity = 100;
    o.balance = 100;
    o.expiryDate = "20301231";
    o.expiryTime = "      ";
    o.settleDate = "00000000";
    kv32test::Feed(KvTables().orders, COrderTable::kRequest, kv32test::OrderRecord(o));
}

// A sale of ALFA settling on a given day: its amendment opens the settlement date.
constexpr long long kSettlingDeal = 78;

void AddSettlingDeal()
{
    kv32test::DealSpec deal = kv32test::AlfaSaleToBroker2(kSettlingDeal);
    // With the settlement flag and a date set, the amendment opens its settlement date.
    deal.text[kFlagSettle] = '1';
    deal.settleDate = "20261214";
    kv32test::Feed(NegDealTable(), CNegDealTable::kRequest, kv32test::DealRecord(deal));
}

std::vector<DialogOpener> Build()
{
    // The number and text openers come first, so every dialog they open is also checked for dates.
    std::vector<DialogOpener> openers(numbertest::DialogOpeners().begin(), numbertest::DialogOpeners().end());
    openers.insert(openers.end(), texttest::TextDialogOpeners().begin(), texttest::TextDialogOpeners().end());
    openers.push_back(
        { "order amend of an order good till a date", [](kv32test::ScriptedRouter&, const DialogUse& use) {
             AddUntilDateOrder();
             CAmendDlg dlg(KvTables().orders.FindRow(kUntilDateOrder));
             // Nothing more is done once the dialog is shown: the fed order's own state opens its
             // date.
             use(dlg, [](fw::Dialog&) {});
         } });
    openers.push_back({ "deal amendment of a deal with a settlement date",
        [](kv32test::ScriptedRouter&, const DialogUse& use) {
            AddSettlingDeal();
            CNDAmendDlg dlg(false, NegDealTable().FindRowByNumber(static_cast<uint32_t>(kSettlingDeal)));
            use(dlg, [](fw::Dialog&) {});
        } });
    // Good till a date, with a settlement date: every date of the order entry open.
    const auto entryUntilDate = [](const char* name, int kind, const char* security) {
        return DialogOpener { name,
            [kind, security](kv32test::ScriptedRouter&, const DialogUse& use) {
                COrderEntryDlg dlg(1, kind);
                dlg.Form().convert = nullptr;
                use(dlg, [security](fw::Dialog& d) {
                    // Board and security are chosen by their exact text and the first account is
                    // taken before GTD is clicked; the settlement box is clicked only when the
                    // chosen security leaves it enabled.
                    d.userSelect(IDC_OE_BOARD, d.findStringExact(IDC_OE_BOARD, -1, "Main Board"));
                    d.userSelect(IDC_OE_SECURITY, d.findStringExact(IDC_OE_SECURITY, -1, security));
                    d.userSelect(IDC_OE_ACCOUNT, 0);
                    d.userClick(IDC_OE_GTD);
                    if (d.isItemEnabled(IDC_OE_SETTLE))
                        d.userClick(IDC_OE_SETTLE);
                });
            } };
    };
    openers.push_back(entryUntilDate("order entry good till a date", 0, "ALFA"));
    openers.push_back(entryUntilDate("order entry of a primary distribution good till a date", 1, "PRIM"));
    // The times that a choice of the dialog opens.
    const auto clicked = [](const char* name, auto open, uint32_t choice) {
        // The open function receives a DialogUse, and the choice is clicked in the preparation
        // step once the dialog is shown; use is captured by reference, which holds because open
        // runs within this call.
        return DialogOpener { name, [open, choice](kv32test::ScriptedRouter& router, const DialogUse& use) {
                                 open(router, [&](fw::Dialog& dlg) {
                                     use(dlg, [choice](fw::Dialog& d) { d.userClick(choice); });
                                 });
                             } };
    };
    const auto replay = [](kv32test::ScriptedRouter& router, const std::function<void(fw::Dialog&)>& use) {
        // The reply is queued before the replay dialog is built.
        router.Reply({ { 25, std::string(252, '0') }, kv32test::End() });
        CMarketReplayDlg dlg;
        use(dlg);
    };
    const auto suspend = [](kv32test::ScriptedRouter&, const std::function<void(fw::Dialog&)>& use) {
        CSuspendDlg dlg;
        use(dlg);
    };
    openers.push_back(clicked("market replay by an interval", replay, IDC_MODE_INTERVAL));
    openers.push_back(clicked("market replay up to a time", replay, IDC_MODE_STOP_AT));
    openers.push_back(clicked("suspend at a time", suspend, IDC_SUSP_AT_TIME));
    // The filters with date bounds that the number check does not open, their fields opened.
    openers.push_back(numbertest::Filter<CFilterLogDlg, CLogsFilter>("alert log filter"));
    openers.push_back(numbertest::Filter<CFilterAuditDlg, CAuditsFilter>("audit filter"));
    return openers;
}

// Short on purpose: a template with dates belongs in an opener.
constexpr numbertest::UnopenedTemplate kUnopened[] = {
    { 0, "" },
};

} // namespace

const std::vector<DialogOpener>& DateDialogOpeners()
{
    // A function-local static: Build runs on the first call only, and later calls return the same
    // vector.
    static const std::vector<DialogOpener> openers = Build();
    return openers;
}

std::span<const numbertest::UnopenedTemplate> UnopenedDateTemplates()
{
    // The first entry of kUnopened is never returned: subspan(1) drops it, so the list given back
    // is empty.
    return std::span(kUnopened).subspan(1);
}

} // namespace datetest
