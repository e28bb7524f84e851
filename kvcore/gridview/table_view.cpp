/*
 * Grid view of a table window. On top of CTGXView it places its frame from the document's stored
 * placement, builds and shows the popup menus, and runs the table options: column chooser, popup
 * editor, window title and printing. The column and popup dialogs come from KvTableDialogHooks,
 * one instance shared by the process, and each command does nothing while its hook is empty. Frame
 * queries fall back to the document or to defaults when the view has no parent frame.
 */
#include "kvcore/gridview/table_view.h"

#include "fw/core/msgbox.h"
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "fw/ui/childframe.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/placement.h"
#include "fw/ui/printing.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/menu_access.h"
#include "kvcore/app/session_core.h"
#include "kvcore/dialogs/title_dlg.h"
#include "kvcore/frame/app_core.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/gridview/table_dialogs.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/res/table_ids.h"

namespace {

constexpr std::size_t kMaxItemText = 256;

// Null when there is no application or no main frame.
CMainFrameCore* MainFrameCore()
{
    CKvAppCore* app = CKvAppCore::Instance();
    return app != nullptr ? app->GetMainFrame() : nullptr;
}

} // namespace

KvTableDialogHooks& KvTableDialogs()
{
    // Function-local static, so every table view sees the same hooks.
    static KvTableDialogHooks hooks;
    return hooks;
}

CTView::CTView(QWidget* parent)
    : kvcore::CTGXView(parent)
{
    MapTableCommands();
}

CTView::~CTView() = default;

CTDoc* CTView::GetDocument() const
{
    return dynamic_cast<CTDoc*>(document());
}

uint32_t CTView::GetViewID() const
{
    const CTDoc* doc = GetDocument();
    return doc != nullptr ? doc->GetDocID() : 0;
}

void CTView::onInitialUpdate()
{
    kvcore::CTGXView::onInitialUpdate();
    const CTDoc* doc = GetDocument();
    // The placement is applied after the base initial update, and only when the document holds a
    // position.
    if (doc != nullptr && doc->m_wndPlacement.hasPosition())
        SetFramePlacement(doc->m_wndPlacement);
}

void CTView::onBeginPrinting(bool preview)
{
    // The main frame hears that a preview opens before printing starts; onEndPrinting closes it
    // again.
    if (CMainFrameCore* frame = MainFrameCore())
        frame->PreviewOpen(preview);
    kvcore::CTGXView::onBeginPrinting(preview);
}

void CTView::onEndPrinting()
{
    if (CMainFrameCore* frame = MainFrameCore())
        frame->PreviewOpen(false);
    kvcore::CTGXView::onEndPrinting();
}

std::optional<fw::Menu> CTView::BuildPopUpMenu(unsigned menuId) const
{
    // Menu id 0 means the view's own id, which is the document id.
    const unsigned id = menuId != 0 ? menuId : GetViewID();
    const fw::MenuTemplate* tmpl = fw::findMenu(id);
    if (tmpl == nullptr)
        return std::nullopt;
    fw::Menu menu = fw::buildMenu(*tmpl, fw::language());
    PruneMenu(&menu);
    // For the grid and column popups the template's first item must be a submenu, and that submenu
    // is returned; otherwise there is no menu.
    if (id == IDM_GRID_POPUP || id == IDM_COLUMN_POPUP) {
        const fw::Menu* first = menu.itemAt(0);
        if (first == nullptr || !first->isPopup())
            return std::nullopt;
        return *first;
    }
    // For other ids, the popup is built from the item positions in the stored layout, in their
    // order. With no layout entry the popup is empty.
    fw::Menu popup = fw::Menu::popup({});
    const KvLayoutEntry* entry = ps != nullptr ? ps->GetLayout(id) : nullptr;
    if (entry == nullptr)
        return popup;
    for (std::uint16_t pos : entry->popup) {
        // A definition stored while the user had more rights may name items no longer there.
        const fw::Menu* item = menu.itemAt(pos);
        if (item == nullptr)
            continue;
        // Submenus are checked as kPopupItemId and commands by their own id, and denied items are
        // left out. Texts are cut to 256 bytes.
        if (!CanAccess(item->isPopup() ? kPopupItemId : item->id(), 0))
            continue;
        if (item->isSeparator()) {
            popup.add(fw::Menu::separator());
            continue;
        }
        std::string text = item->text().substr(0, kMaxItemText);
        if (item->isPopup()) {
            fw::Menu sub = *item;
            sub.setText(std::move(text));
            popup.add(std::move(sub));
        } else {
            popup.add(fw::Menu::command(item->id(), std::move(text)));
        }
    }
    return popup;
}

void CTView::DoPopUpMenu(QPoint point, unsigned menuId)
{
    std::optional<fw::Menu> popup = BuildPopUpMenu(menuId);
    fw::App* app = fw::App::instance();
    fw::MainFrame* frame = app != nullptr ? app->mainFrame() : nullptr;
    // Without a menu or a main frame nothing is shown.
    if (!popup || frame == nullptr)
        return;
    frame->trackPopupMenu(*popup, point);
}

void CTView::SetIconic(bool iconic)
{
    // The frame calls this on its change to or from minimised, when the window already
    // shows its new state: a minimise always comes from a window that was shown.
    if (iconic && parentFrame() != nullptr)
        SetSelection(-1);
}

void CTView::OnOptionsDisplayOrder()
{
    CTDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    KvColumnChooserArgs args;
    args.captionId = IDS_COLUMNS_CAPTION;
    for (std::size_t id = 0; id < doc->m_available.size(); ++id) {
        KvColumnTitle title;
        if (doc->m_atoms)
            title.text = doc->GetColumnTitleText(static_cast<int>(id));
        else
            title.stringId = doc->m_available[id];
        args.titles.push_back(std::move(title));
    }
    // The widths as the user left them go back into the document first, whatever the answer.
    doc->StoreColumnWidths();
    // The dialog gets a pointer to the document's own m_selected.
    args.selection = &doc->m_selected;
    args.view = this;
    args.mandatory = doc->m_columnChooser;
    args.showFixed = 1;
    args.fixedCount = frozenCols();
    const auto& dialog = KvTableDialogs().chooseColumns;
    // Only an answer of 1 applies: a negative fixed count becomes 0, and RestructControl applies
    // the columns again.
    if (!dialog || dialog(args) != 1)
        return;
    doc->m_fixedColumns = std::max(args.fixedCount, 0);
    setFrozenCols(doc->m_fixedColumns);
    RestructControl();
}

void CTView::OnOptionsPopup()
{
    CTDoc* doc = GetDocument();
    KvLayoutEntry* entry = ps != nullptr && doc != nullptr ? ps->GetLayout(doc->GetDocID()) : nullptr;
    const auto& dialog = KvTableDialogs().editPopup;
    // It needs both a layout entry and the hook. The hook gets the entry's popup list by
    // reference.
    if (entry != nullptr && dialog)
        dialog(*this, doc->GetDocID(), entry->popup);
}

void CTView::OnOptionsTitle()
{
    CTDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    std::string byDefault;
    // MakeTitle fills in the default title. The dialog opens on the custom title, or on the
    // default when there is none.
    doc->MakeTitle(byDefault);
    CSetWinTextDlg dialog(doc, byDefault, this);
    dialog.m_sTitle = doc->m_sCustomTitle.empty() ? byDefault : doc->m_sCustomTitle;
    if (dialog.doModal() != fw::IDOK)
        return;
    const std::string& title = dialog.m_sTitle;
    // The default text stores no custom title, so a later change of the default shows through.
    doc->m_sCustomTitle = title == byDefault ? std::string() : title;
    // Example: with default "Orders" and "Orders" typed, the custom title is cleared and the
    // default is shown.
    doc->setTitle(doc->m_sCustomTitle.empty() ? byDefault : title);
}

fw::WindowPlacement CTView::GetFramePlacement() const
{
    const fw::ChildFrame* frame = parentFrame();
    if (frame != nullptr)
        return fw::placementOf(*frame);
    const CTDoc* doc = GetDocument();
    // Without a frame, the document's stored placement is returned, or a default one when there is
    // no document.
    return doc != nullptr ? doc->m_wndPlacement : fw::WindowPlacement {};
}

void CTView::SetFramePlacement(const fw::WindowPlacement& placement)
{
    if (fw::ChildFrame* frame = parentFrame())
        fw::applyPlacement(*frame, placement);
}

bool CTView::IsFrameAlwaysOnTop() const
{
    const fw::ChildFrame* frame = parentFrame();
    return frame != nullptr && frame->isAlwaysOnTop();
}

void CTView::SetFrameAlwaysOnTop()
{
    if (fw::ChildFrame* frame = parentFrame())
        frame->setAlwaysOnTop(true);
}

bool CTView::FrameHasCaption() const
{
    const fw::ChildFrame* frame = parentFrame();
    // A view without a frame counts as having a caption.
    return frame == nullptr || frame->hasCaption();
}

void CTView::RemoveFrameCaption()
{
    if (fw::ChildFrame* frame = parentFrame())
        frame->setCaption(false);
}

void CTView::ApplyLayout()
{
    // Before initialisation nothing is done; onInitialUpdate applies both itself.
    if (GetDocument() == nullptr || !IsInitialized())
        return;
    ShowDocumentZoom();
    RestructControl();
}

void CTView::MapTableCommands()
{
    fw::CommandMap& map = commands();
    map.onCommand(ID_OPTIONS_DISPLAYORDER, [this] { OnOptionsDisplayOrder(); });
    map.onCommand(ID_OPTIONS_POPUP, [this] { OnOptionsPopup(); });
    map.onCommand(ID_OPTIONS_TITLE, [this] { OnOptionsTitle(); });
    map.onCommand(ID_FILE_PRINT, [this] { fw::printView(*this, false); });
    map.onCommand(ID_FILE_PRINT_PREVIEW, [this] { fw::printView(*this, true); });
    // Print and preview are enabled by the access right for their command id.
    const auto printRight = [](fw::CmdUI& ui) { ui.enable(CanAccess(ui.id(), 0) != 0); };
    map.onUpdate(ID_FILE_PRINT, printRight);
    map.onUpdate(ID_FILE_PRINT_PREVIEW, printRight);
}
