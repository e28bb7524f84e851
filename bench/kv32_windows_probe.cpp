// kv32_windows_probe: the workstation program as kv32_logon_bench starts it, with a user's
// windows open while it catches up with the day: once logged on from its command line, an
// orders window filtered as View's "Unmatched Orders" (the orders not traded) sorted by price,
// the trades window sorted by price and the securities window sorted by short name; or, with
// KV32_PROBE_WINDOWS=orders, the full Orders window alone sorted by price, saved in a workspace
// at its top and restored from it. What it prints is kv32's own trace (logged on, caught up, the
// longest turn of the event loop, the longest release of the updates held back from the windows)
// and, once caught up, the rows each window shows at its top.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fw/core/msgbox.h"
#include "fw/ui/gridview.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/termination.h"
#include "kv32/logic/tables/order_table.h"
#include "kv32/logic/tables/security_table.h"
#include "kv32/logic/tables/trade_table.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/lists/list_criteria.h"
#include "kv32/logic/lists/table_index_doc.h"
#include "kvcore/app/intl.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/doc/ct_doc.h"

namespace {

// Sorts the window by the first column with one of the titles (else its first column).
void SortBy(CTDoc* doc, std::initializer_list<const char*> titles, bool ascending)
{
    if (doc == nullptr)
        return;
    int column = 1;
    for (int v = doc->GetColumnNumber(); v >= 1; --v)
        for (const char* title : titles)
            if (doc->GetColumnTitle(v) == title)
                column = v;
    doc->SetSortColumn(column, ascending ? 1 : 0);
    std::fprintf(stderr, "kv32_windows_probe: table %u sorted by \"%s\", %d rows\n", doc->GetDocID(),
        doc->GetColumnTitle(column).c_str(), doc->GetRowCount());
}

// Once the day has come in: the rows each list window shows, as "table <id>: rows <first>-<last>
// of <count> in view".
void TellRowsInView(CKvApp& app)
{
    for (const auto& tmpl : app.docTemplates())
        for (const auto& doc : tmpl->documents()) {
            const auto* table = dynamic_cast<const CTDoc*>(doc.get());
            const auto* grid
                = table == nullptr ? nullptr : dynamic_cast<const fw::GridView*>(table->firstView());
            if (grid == nullptr)
                continue;
            const auto [first, last] = grid->visibleRows();
            std::fprintf(stderr, "kv32_windows_probe: once caught up, table %u: rows %d-%d of %d in view\n",
                table->GetDocID(), first, last, grid->rowCount());
        }
}

// The windows open now, saved in a workspace and restored from it as a logon restores them.
void RestoreFromWorkspace()
{
    if (ps == nullptr)
        return;
    const std::string file = sSettingsPath + "/probe.kvw";
    const bool restored = ps->SaveWorkspace(file.c_str()) != 0 && ps->RestoreWorkspace(file.c_str()) != 0;
    std::fprintf(
        stderr, "kv32_windows_probe: windows %s from a workspace\n", restored ? "restored" : "NOT restored");
}

} // namespace

int main(int argc, char** argv)
{
    fw::setMessageBoxHook([](const std::string& text, uint32_t type) {
        std::fprintf(stderr, "kv32_windows_probe: message: %s\n", text.c_str());
        return fw::unattendedAnswer(type);
    });
    QApplication qt(argc, argv);
    KvApplyInterfaceLanguage();
    CKvApp app;
    if (!app.start()) {
        app.finish();
        return 1;
    }
    CKvTerminationWatch termination([&app] { app.postCommand(&app, CKvAppCore::ID_APP_EXIT); });
    // The windows open as a user opens them right after the logon, before the day comes in.
    const char* which = std::getenv("KV32_PROBE_WINDOWS");
    const bool fullOrders = which != nullptr && std::string(which) == "orders";
    QTimer::singleShot(0, &app, [&app, fullOrders] {
        CTDoc* orders = app.OpenTable(COrderTable::kTableId, true, true, nullptr);
        auto* list = dynamic_cast<CTableIndexDoc*>(orders);
        if (auto* criteria = list == nullptr ? nullptr : dynamic_cast<CCriteriaOf<COrdersFilter, COrderRec>*>(&list->Filter())) {
            // Every order; or every order that has not traded, as View's "Unmatched Orders" lists them.
            criteria->Get().m_bNoFiltering = fullOrders ? 1 : 0;
            criteria->Get().m_bShowMatched = fullOrders ? 1 : 0;
        }
        SortBy(orders, { "Price", "\xC1r" }, false);
        if (fullOrders) {
            RestoreFromWorkspace();
            return;
        }
        SortBy(app.OpenTable(CTradeTable::kTableId, true, true, nullptr), { "Price", "\xC1r" }, false);
        SortBy(app.OpenTable(CSecurityTable::kTableId, true, true, nullptr), { "Short Name", "R\xF6vid n\xE9v" },
            true);
    });
    // Seen catching up, then caught up: what the windows show.
    QTimer watch;
    bool catchingUp = false;
    QObject::connect(&watch, &QTimer::timeout, &app, [&app, &watch, &catchingUp] {
        const CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current();
        if (frame == nullptr)
            return;
        if (frame->IsCatchingUp()) {
            catchingUp = true;
        } else if (catchingUp) {
            watch.stop();
            TellRowsInView(app);
        }
    });
    watch.start(20);
    const int result = QApplication::exec();
    const int exitResult = app.finish();
    return result != 0 ? result : exitResult;
}
