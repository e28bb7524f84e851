/*
 * Implements the view that every list window shares. It binds Options > Filter and Go To, and
 * gives subclasses helpers that bind a command's handler together with its enabling. Enabling
 * starts from KvCommandEnabled on RowState and then, when a state test is given, runs it on
 * CurrentRecord, all afresh at each update. Multi-row commands take the selection as
 * KvChosenRecords first and resolve it to host indices later through the document's row source. Go
 * To parses a number and maps it through FindHostIndexOfNumber and RowOfHostIndex.
 */
#include "kv32/ui/windows/list_view.h"

#include <charconv>

#include "fw/core/msgbox.h"
#include "fw/ui/childframe.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/order_list_strings.h"
#include "kv32/ui/dialogs/shell/selection_dlgs.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/message_box.h"
#include "kvcore/frame/app_core.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/res/grid_ids.h"

CListView::CListView(QWidget* parent)
    : CTView(parent)
{
    Kv32RegisterListWindowResources();
    commands().onCommand(ID_OPTIONS_FILTER, [this] { OnFilter(); });
    commands().onUpdate(ID_OPTIONS_FILTER, [this](fw::CmdUI& ui) {
        ui.enable(HasFilterDialog());
    });
    commands().onCommand(ID_VIEW_GOTO, [this] { OnGoTo(); });
    // Always enabled; a view that keeps the default FindHostIndexOfNumber finds no row.
    commands().onUpdate(ID_VIEW_GOTO, [](fw::CmdUI& ui) { ui.enable(true); });
}

CListView::~CListView() = default;

CTableIndexDoc* CListView::GetListDoc() const
{
    return dynamic_cast<CTableIndexDoc*>(GetDocument());
}

CTDoc* CListView::GetTableDoc() const
{
    return dynamic_cast<CTDoc*>(GetDocument());
}

KvRowState CListView::RowState() const
{
    KvRowState state;
    if (const CTDoc* doc = GetTableDoc()) {
        state.current = doc->GetCurrentIndex();
        state.rows = doc->GetRowCount();
        // The rows filled here are thrown away; only GetSelectedRows' return value is kept in
        // selected.
        std::vector<unsigned> rows;
        state.selected = doc->GetSelectedRows(rows);
    }
    // Without a table document the state stays default-built.
    return state;
}

std::vector<unsigned> CListView::SelectedRows() const
{
    std::vector<unsigned> rows;
    if (const CTDoc* doc = GetTableDoc())
        doc->GetSelectedRows(rows);
    return rows;
}

const std::uint8_t* CListView::CurrentRecord() const
{
    const CTDoc* doc = GetTableDoc();
    return doc == nullptr ? nullptr : doc->GetRowData(doc->GetCurrentIndex());
}

void CListView::MapCommand(unsigned id, KvCommandRule rule, StateTest state, std::function<void()> run)
{
    commands().onCommand(id, std::move(run));
    // The state test runs only once the rule allows the command, and it may receive null when
    // there is no current row.
    commands().onUpdate(id, [this, id, rule, state = std::move(state)](fw::CmdUI& ui) {
        bool on = KvCommandEnabled(rule, id, RowState());
        if (on && state)
            on = state(CurrentRecord());
        ui.enable(on);
    });
}

void CListView::MarkAsking(unsigned id)
{
    // Keyed by the runtime class name, so each view class declares its own asking commands.
    KvAskingCommands().insert({ metaObject()->className(), id });
}

// The installed dialog is looked up at every update and again when the command runs, so a dialog
// installed later enables the command with no new binding.
void CListView::MapDialogCommand(unsigned id, KvCommandRule rule, StateTest state, std::function<int()> argument)
{
    MapCommand(
        id, rule,
        [id, state = std::move(state)](const std::uint8_t* current) {
            return KvFindCommandDialog(id) != nullptr && (!state || state(current));
        },
        [id, argument = std::move(argument)] {
            if (const KvCommandDialog* dialog = KvFindCommandDialog(id))
                (*dialog)(argument ? argument() : 0);
        });
}

void CListView::MapForwardedCommand(unsigned id, KvCommandRule rule, StateTest state)
{
    // No handler is bound here; only the enabling is.
    commands().onUpdate(id, [this, id, rule, state = std::move(state)](fw::CmdUI& ui) {
        bool on = KvCommandEnabled(rule, id, RowState());
        if (on && state)
            on = state(CurrentRecord());
        // The handler is the main frame's or the application's: ask along the
        // frame's route, which reaches them (the view's own stops at its frame).
        fw::ChildFrame* frame = parentFrame();
        ui.enable(on && (frame != nullptr ? frame->hasCommandHandler(id) : hasCommandHandler(id)));
    });
}

void CListView::DisableSorting()
{
    for (unsigned id : { ID_SORT_DLG, ID_SORT_ASCENDING, ID_SORT_DESCENDING })
        commands().onUpdate(id, [](fw::CmdUI& ui) { ui.enable(false); });
}

// Null without an application or without a window for the table; otherwise whatever OpenTable
// returns.
CTDoc* CListView::OpenListWindow(std::uint32_t tableId)
{
    CKvAppCore* app = CKvAppCore::Instance();
    if (app == nullptr || !KvHasListWindow(tableId))
        return nullptr;
    return app->OpenTable(tableId, true, true, nullptr);
}

const CListRowSource* CListView::RowSource() const
{
    return dynamic_cast<const CListRowSource*>(GetDocument());
}

KvChosenRecords CListView::ChosenRecords() const
{
    const CListRowSource* source = RowSource();
    // Without a row source the chosen set is empty, so a multi-row command sends nothing.
    return source == nullptr ? KvChosenRecords() : KvChosenRecords(*source, SelectedRows());
}

std::vector<unsigned> CListView::FindChosen(const KvChosenRecords& chosen) const
{
    const CListRowSource* source = RowSource();
    return source == nullptr ? std::vector<unsigned>() : KvFindChosen(*source, chosen);
}

int CListView::SendForSelection(const KvRowAction& action)
{
    return SendForRecords(ChosenRecords(), action);
}

int CListView::SendForRecords(const KvChosenRecords& chosen, const KvRowAction& action)
{
    const CListRowSource* source = RowSource();
    // Without a row source nothing is sent and 0 is returned; otherwise the list logic sends, with
    // this view as the window port.
    return source == nullptr ? 0 : KvSendForRecords(*source, chosen, action, *this);
}

KvChosenRecords CListView::ExportRecords(bool all) const
{
    const CListRowSource* source = RowSource();
    // With all set but no row source, the export falls back to the selection.
    if (!all || source == nullptr)
        return ChosenRecords();
    std::vector<unsigned> rows;
    if (const CTDoc* doc = GetTableDoc())
        for (int row = 0; row < doc->GetRowCount(); ++row)
            rows.push_back(static_cast<unsigned>(row));
    return KvChosenRecords(*source, rows);
}

void CListView::ExportToOrderList(bool all, const OrderListWriter& write)
{
    const CTableIndexDoc* doc = GetListDoc();
    const KvChosenRecords chosen = ExportRecords(all);
    // No file is asked for when there is no document or no record to write.
    if (doc == nullptr || chosen.empty())
        return;
    const std::string path = AskFileName(false, IDS_ODL_EXPORT_TITLE, IDS_ODL_EXPORT_FILTER, "odl");
    if (path.empty())
        return;
    // The records as they stand once the file is named.
    std::vector<const std::uint8_t*> records;
    // Records that left the table while the file dialog was up are dropped by FindChosen.
    for (unsigned index : FindChosen(chosen))
        records.push_back(doc->HostRecord(static_cast<int>(index)));
    // A nonzero result is the id of an error text, shown in a message box.
    if (const std::uint32_t error = write(path, records))
        KvMessageBox(Kv32OrderListString(error), fw::MB_ICONHAND);
}

std::string CListView::AskFileName(bool open, unsigned titleId, unsigned filterId, const std::string& defaultExt)
{
    CKvAppCore* app = CKvAppCore::Instance();
    CMainFrameCore* frame = app != nullptr ? app->GetMainFrame() : nullptr;
    // Without an application or main frame no dialog is shown and the name is empty.
    if (frame == nullptr)
        return {};
    RegisterOrderListStrings();
    return frame->GetFilename(open, "", fw::loadString(titleId), filterId, defaultExt);
}

bool CListView::HasFilterDialog() const
{
    const CTableIndexDoc* doc = GetListDoc();
    return doc != nullptr && KvFindFilterDialog(doc->GetTableID()) != nullptr;
}

void CListView::OnFilter()
{
    CTableIndexDoc* doc = GetListDoc();
    const KvFilterDialog* dialog = doc == nullptr ? nullptr : KvFindFilterDialog(doc->GetTableID());
    // Only an IDOK answer reloads the document under a wait cursor, so a cancel leaves the rows as
    // they were.
    if (dialog == nullptr || (*dialog)(doc->Filter()) != fw::IDOK)
        return;
    KvWaitCursor wait;
    doc->UpdateDocument(0, nullptr);
}

void CListView::OnGoTo()
{
    CTDoc* doc = GetTableDoc();
    if (doc == nullptr)
        return;
    CGotoDlg dlg(doc->GetTableID());
    if (dlg.doModal() != fw::IDOK)
        return;
    const int row = FindRowOfText(dlg.Text());
    if (row >= 0)
        ShowFoundRow(row);
}

void CListView::ShowFoundRow(int row)
{
    SetSelection(row);
}

int CListView::FindRowOfText(const std::string& text) const
{
    const CTableIndexDoc* doc = GetListDoc();
    std::uint32_t number = 0;
    // The whole text must be an unsigned decimal that fits 32 bits. "123" gives 123, while "12a",
    // " 12", "", "-1" or "4294967296" give -1.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (doc == nullptr || error != std::errc() || end != text.data() + text.size())
        return -1;
    return doc->RowOfHostIndex(FindHostIndexOfNumber(number));
}

void CListView::DoPopUpMenu(QPoint point, unsigned menuId)
{
    // A menu id passed in is used as given; 0 becomes the grid popup only when no menu is
    // registered under the view's id.
    if (menuId == 0 && fw::findMenu(GetViewID()) == nullptr)
        menuId = IDM_GRID_POPUP;
    CTView::DoPopUpMenu(point, menuId);
}

void CListView::OpenTable(std::uint32_t tableId)
{
    CKvAppCore* app = CKvAppCore::Instance();
    // Does nothing without an application or a window for the table, and unlike OpenListWindow it
    // drops the document.
    if (app != nullptr && KvHasListWindow(tableId))
        app->OpenTable(tableId, true, true, nullptr);
}

void CListView::UpdateAllViews(std::uint32_t tableId)
{
    // The documents read their rows again: a view alone would repaint the old ones.
    if (CKvAppCore* app = CKvAppCore::Instance())
        app->UpdateAllDocuments(tableId, 0, nullptr);
}
