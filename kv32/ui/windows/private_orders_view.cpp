/*
 * Turns the private order book window's commands into calls on the list logic. The constructor
 * binds each command id to a rule on rows or selection, and release also gets a test on the
 * current record. Each handler fetches the document through Doc() and does nothing when the view
 * has none. Move and export pin the chosen records before any dialog so that FindChosen can locate
 * them again afterwards. The popup override swaps in a menu with an import item when the grid has
 * no rows.
 */
#include "kv32/ui/windows/private_orders_view.h"

#include <string_view>

#include "fw/core/msgbox.h"
#include "fw/ui/app.h"
#include "fw/ui/mainframe.h"
#include "kv32/logic/filters/order_list.h"
#include "kv32/logic/filters/order_list_import.h"
#include "kv32/logic/lists/order_copies.h"
#include "kv32/logic/lists/private_orders_list.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/order_list_strings.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kv32/ui/dialogs/shell/wai_dlg.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/message_box.h"
#include "kvcore/res/grid_ids.h"

CPrivateOrderView::CPrivateOrderView(QWidget* parent)
    : CListView(parent)
{
    // Release is enabled only when a current record exists and its status text differs from the
    // table's text for the rejected state; the test compares strings, so it relies on szStatus
    // holding exactly that state text.
    const auto notRejected = [](const std::uint8_t* current) {
        const auto* order = reinterpret_cast<const CLocalOrderRec*>(current);
        return order != nullptr
            && std::string_view(order->szStatus) != LocalOrderTable().StateText(LocalOrderState::Rejected);
    };
    MapCommand(ID_POB_RELEASE, KvCommandRule::NeedCurrentRow, notRejected, [this] { OnRelease(); });
    MarkAsking(ID_POB_RELEASE);
    MapCommand(ID_POB_MOVE, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnMove(); });
    MapCommand(ID_POB_DELETE, KvCommandRule::NeedSelection, nullptr, [this] { OnDelete(); });
    MapCommand(ID_POB_AMEND, KvCommandRule::NeedCurrentRow, nullptr, [this] { OnAmend(); });
    MapCommand(ID_POB_CLEAR, KvCommandRule::NeedRows, nullptr, [this] { OnClear(); });
    // Export works on the selection and Export All on every row; both go through OnExport, which
    // picks its records with ExportRecords(all).
    MapCommand(ID_LIST_EXPORT, KvCommandRule::NeedSelection, nullptr, [this] { OnExport(false); });
    MapCommand(ID_LIST_EXPORT_ALL, KvCommandRule::NeedRows, nullptr, [this] { OnExport(true); });
    // Import needs no rows, so it stays available in an empty window.
    MapCommand(ID_POB_IMPORT, KvCommandRule::Always, nullptr, [this] { OnImport(); });
}

CPrivateOrderView::~CPrivateOrderView() = default;

CPrivateOrderDoc* CPrivateOrderView::Doc() const
{
    return dynamic_cast<CPrivateOrderDoc*>(GetListDoc());
}

void CPrivateOrderView::OnRelease()
{
    if (CPrivateOrderDoc* doc = Doc())
        ReleasePrivateOrders(*doc, SelectedRows(), *this);
}

void CPrivateOrderView::OnMove()
{
    CPrivateOrderDoc* doc = Doc();
    if (doc == nullptr)
        return;
    // The orders are those selected when the dialog opens.
    const KvChosenRecords chosen = ChosenRecords();
    CWAIDlg dlg;
    if (dlg.doModal() != fw::IDOK)
        return;
    // FindChosen returns where the pinned records sit now, so a list that changed while the dialog
    // was open still moves the same orders; a false result shows the refused-field message.
    if (!MovePrivateOrders(*doc, FindChosen(chosen), dlg.Identifier()))
        KvMessageBox(KvListWindowString(IDS_LIST_FIELD_REFUSED), fw::MB_ICONEXCLAMATION);
}

void CPrivateOrderView::OnDelete()
{
    if (CPrivateOrderDoc* doc = Doc())
        DeletePrivateOrders(*doc, SelectedRows());
}

void CPrivateOrderView::OnAmend()
{
    CPrivateOrderDoc* doc = Doc();
    // The current grid row is mapped to its index in the local order table; a missing document or
    // a negative mapping ends the command.
    const int index = doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
    if (index < 0)
        return;
    // The dialog changes the order in the book instead of sending it.
    COrderEntryDlg dlg(IsBuySide(LocalOrderTable().GetAt(index)->szBuySell) ? 1 : 2, 0);
    dlg.SetPrivateOrder(index);
    dlg.doModal();
}

void CPrivateOrderView::OnClear()
{
    if (CPrivateOrderDoc* doc = Doc())
        ClearPrivateOrders(*doc);
}

void CPrivateOrderView::OnExport(bool all)
{
    CPrivateOrderDoc* doc = Doc();
    // The records are gathered before the file dialog, so an empty set, such as no selection,
    // returns without asking for a path.
    const KvChosenRecords chosen = ExportRecords(all);
    if (doc == nullptr || chosen.empty())
        return;
    const std::string path
        = AskFileName(false, IDS_ODL_EXPORT_TITLE, IDS_ODL_PRIVATE_EXPORT_FILTER, "odl|txt");
    if (path.empty())
        return;
    std::vector<const CLocalOrderRec*> orders;
    // Each found index is a local order table index; the pointers are collected in found order,
    // and a nonzero result from the exporter is a string id shown as the error.
    for (unsigned index : FindChosen(chosen))
        orders.push_back(LocalOrderTable().GetAt(static_cast<int>(index)));
    if (const std::uint32_t error = ExportPrivateOrdersFile(path, orders))
        KvMessageBox(Kv32OrderListString(error), fw::MB_ICONHAND);
}

void CPrivateOrderView::OnImport()
{
    CPrivateOrderDoc* doc = Doc();
    if (doc == nullptr)
        return;
    const std::string path = AskFileName(true, IDS_ODL_IMPORT_TITLE, IDS_ODL_PRIVATE_IMPORT_FILTER, "odl");
    if (path.empty())
        return;
    // The wait cursor lasts until the function returns, covering both reading the file and
    // appending its orders.
    KvWaitCursor wait;
    COrderListImport imported = ImportPrivateOrdersFile(path);
    // A file error is reported, but the orders that were read are still appended afterwards.
    if (const std::string error = imported.FileErrorText(); !error.empty())
        KvMessageBox(error, fw::MB_ICONHAND);
    AppendImportedOrders(*doc, imported.orders);
}

std::optional<fw::Menu> CPrivateOrderView::EmptyWindowMenu() const
{
    // The usual grid popup with an Import item appended, labelled with the import title after an &
    // and followed by an ellipsis; empty when the grid popup cannot be built.
    std::optional<fw::Menu> menu = BuildPopUpMenu(IDM_GRID_POPUP);
    if (menu)
        menu->add(fw::Menu::command(ID_POB_IMPORT, "&" + Kv32OrderListString(IDS_ODL_IMPORT_TITLE) + "..."));
    return menu;
}

void CPrivateOrderView::DoPopUpMenu(QPoint point, unsigned menuId)
{
    const CPrivateOrderDoc* doc = Doc();
    // Only the grid popup of a document with zero rows gets the import menu; any other menu id, a
    // missing document or a non-empty list falls back to the base handling.
    if (menuId != IDM_GRID_POPUP || doc == nullptr || doc->GetRowCount() != 0) {
        CListView::DoPopUpMenu(point, menuId);
        return;
    }
    std::optional<fw::Menu> menu = EmptyWindowMenu();
    fw::App* app = fw::App::instance();
    // The menu is tracked by the main frame; without an application or a frame nothing is shown.
    fw::MainFrame* frame = app != nullptr ? app->mainFrame() : nullptr;
    if (menu && frame != nullptr)
        frame->trackPopupMenu(*menu, point);
}
