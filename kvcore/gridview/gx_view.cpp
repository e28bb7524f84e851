/*
 * Grid view of a CTGXDoc. It feeds the framework grid through m_data, takes the shared grid
 * properties, and applies the widths, frozen columns and zoom kept in the document through
 * RestructControl and ShowDocumentZoom. MapCommands binds command ids to handlers that change the
 * document (sort keys, zoom) or the grid (widths, frozen count), and binds update handlers that
 * enable, remove or relabel menu items. m_bInitialized keeps the property refresh, font changes
 * and SetSelection's fallback row off until onInitialUpdate has run. It also implements
 * GXGridAccess, so the document can read and set the current cell, the selection and the scroll
 * position.
 */
#include "kvcore/gridview/gx_view.h"

#include <utility>

#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "fw/ui/childframe.h"
#include "kvcore/app/session_core.h"
#include "kvcore/dialogs/color_select_dlg.h"
#include "kvcore/dialogs/grid_props_page.h"
#include "kvcore/dialogs/sort_dlg.h"
#include "kvcore/frame/app_core.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/frame/wait_cursor.h"
#include "kvcore/grid/gx_doc.h"
#include "kvcore/res/grid_ids.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace kvcore {

namespace {

// The wait cursor for the length of a sort.
struct WaitCursor {
    WaitCursor() { KvShowWaitCursor(true); }
    ~WaitCursor() { KvShowWaitCursor(false); }
    // Copies are deleted, so only one object switches the cursor off.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CTGXView::CTGXView(QWidget* parent) : fw::GridView(parent)
{
    MapCommands();
    // A double click on a title's right edge fits that column to its content.
    for (QTableView* table : { frozenTable(), scrollTable() })
        connect(table->horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int logical) { FitColumns(logical + 1, logical + 1); });
}

CTGXView::~CTGXView() = default;

CTGXDoc* CTGXView::GetDocument() const { return dynamic_cast<CTGXDoc*>(document()); }

void CTGXView::onInitialUpdate()
{
    // The source is bound before the base initial update so the grid can read cells. Updates stay
    // locked so properties, zoom and structure arrive in one repaint.
    m_data.SetDocument(GetDocument());
    setSource(&m_data);
    const bool wasLocked = lockUpdates(true);
    // The look every table grid shares (lines, 3D titles, marking, colours, font, printed page).
    setProperties(KvGridProperties());
    ShowDocumentZoom();
    fw::GridView::onInitialUpdate();
    RestructControl();
    lockUpdates(wasLocked);
    // Set only after all is applied, so onUpdate skips the property refresh until then.
    m_bInitialized = true;
    redraw();
}

void CTGXView::onUpdate(fw::View* sender, intptr_t hint, fw::Hint* object)
{
    // Only a full update (hint 0, no object) after initialisation reads the shared properties
    // again, and it sets them only when they differ.
    if (m_bInitialized && hint == 0 && object == nullptr && properties() != KvGridProperties())
        setProperties(KvGridProperties());
    fw::GridView::onUpdate(sender, hint, object);
}

void CTGXView::ShowDocumentZoom()
{
    CTGXDoc* doc = GetDocument();
    if (!doc)
        return;
    // A stored zoom no step could reach (a damaged layout record) shows at 100.
    if (doc->m_zoom < kZoomMin || doc->m_zoom > kZoomMax * 11 / 10)
        doc->m_zoom = 100;
    setZoom(doc->m_zoom);
}

void CTGXView::DoPopUpMenu(QPoint, unsigned) { }

int CTGXView::TitleWidth(int col)
{
    // A column the user never sized is as wide as its title (bold, as a sorted
    // title shows), and never narrower than the grid's default: a Hungarian
    // title is often twice its English twin.
    constexpr int kDefaultWidth = 80;
    constexpr int kTitleMargin = 16;
    QFont bold = baseFont();
    bold.setBold(true);
    // The header is read by 0-based section. Example: a bold title 50 px wide plus 16 gives 66, so
    // the 80 default wins.
    const QString title = model().headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    return std::max(kDefaultWidth, QFontMetrics(bold).horizontalAdvance(title) + kTitleMargin);
}

int CTGXView::RestructControl()
{
    CTGXDoc* doc = GetDocument();
    if (!doc)
        return 1;
    const bool wasLocked = lockUpdates(true);
    model().syncCounts();
    for (int col = 1; col <= doc->GetColumnNumber(); ++col) {
        // m_selected maps a display position to a column id, and m_width is indexed by id. An id
        // beyond m_width or a stored 0 falls back to TitleWidth. The loop needs at least
        // GetColumnNumber entries in m_selected.
        const std::size_t id = doc->m_selected[static_cast<std::size_t>(col - 1)];
        const int width = id < doc->m_width.size() ? doc->m_width[id] : 0;
        setColWidth(col, width != 0 ? width : TitleWidth(col));
    }
    setFrozenCols(doc->GetFixedColumns());
    lockUpdates(wasLocked);
    redraw();
    return 1;
}

void CTGXView::ResetControl() { onUpdate(nullptr, 0, nullptr); }

void CTGXView::SetSelection(int docRow)
{
    CTGXDoc* doc = GetDocument();
    if (!doc)
        return;
    // Grid row i+1 shows document row m_rowMap[i]. Example: with map {5,2,9}, docRow 2 is found at
    // index 1, so grid row 2. docRow 7 is missing: before initialisation the row stays -1, after
    // it becomes 8. A negative docRow leaves no current cell.
    clearSelection();
    int gridRow = -1;
    if (docRow >= 0) {
        const auto& map = doc->m_rowMap;
        const auto found = std::find(map.begin(), map.end(), static_cast<std::uint32_t>(docRow));
        if (found != map.end())
            gridRow = static_cast<int>(found - map.begin()) + 1;
        else if (m_bInitialized)
            gridRow = docRow + 1;
    }
    setCurrentCell(gridRow, 1);
    // The current cell is set even when out of range, but the row is selected only when it exists.
    if (gridRow >= 1 && gridRow <= rowCount())
        selectRange({ gridRow, 1, gridRow, colCount() });
}

// Position 0 is grid column 1, the first data column.
int CTGXView::GetColWidth(unsigned pos) const { return colWidth(static_cast<int>(pos) + 1); }

int CTGXView::SelColor()
{
    CColorSelectDlg dlg(this);
    return dlg.doModal();
}

int CTGXView::RunSortDialog()
{
    CTGXDoc* doc = GetDocument();
    if (!doc)
        return 0;
    std::vector<std::string> titles;
    for (std::size_t id = 0; id < doc->m_available.size(); ++id)
        titles.push_back(doc->GetColumnTitleText(static_cast<int>(id)));
    CDlgTabSort dlg(std::move(titles), doc->m_sortKeys, this);
    return dlg.doModal();
}

void CTGXView::ResizeParentToFit(bool shrinkOnly)
{
    fw::ChildFrame* frame = parentFrame();
    if (!frame || frame->isMaximized())
        return;
    // One pixel is added to the content each way. With shrinkOnly a side that is already no larger
    // than the content stays. Example: client 600x400 and content 500x450 give wanted 500x400, a
    // delta of (-100, 0).
    const QSize content = contentSize() + QSize(1, 1);
    QSize client = size();
    QSize wanted = content;
    if (shrinkOnly) {
        if (client.width() <= content.width())
            wanted.setWidth(client.width());
        if (client.height() <= content.height())
            wanted.setHeight(client.height());
    }
    const QSize delta = wanted - client;
    // The delta goes to the frame, whose size includes its borders, so the view changes by the
    // same amount.
    if (!delta.isNull())
        frame->resize(frame->size() + delta);
}

void CTGXView::SetLogFont(const QFont& font)
{
    // ResetControl sends a full update, which also takes the shared properties again.
    if (font.family().isEmpty() || !m_bInitialized)
        return;
    setBaseFont(font);
    ResetControl();
}

QFont CTGXView::GetLogFont() const { return m_bInitialized ? baseFont() : QFont(); }

void CTGXView::SetZoom(int zoom)
{
    CTGXDoc* doc = GetDocument();
    if (!doc)
        return;
    // The document keeps the zoom. Frames set to fit the window shrink to the new content.
    doc->m_zoom = zoom;
    setZoom(zoom);
    if (doc->m_fitWindow)
        ResizeParentToFit(true);
}

void CTGXView::OnGridZoomin()
{
    // Steps use integer arithmetic, so in and out don't always cancel: 100 out gives 90, and 90 in
    // gives 99; 110 out gives 100.
    if (CTGXDoc* doc = GetDocument())
        SetZoom(ZoomInStep(doc->m_zoom));
}

void CTGXView::OnGridZoomout()
{
    if (CTGXDoc* doc = GetDocument())
        SetZoom(ZoomOutStep(doc->m_zoom));
}

void CTGXView::OnGridZoom100() { SetZoom(100); }

int CTGXView::CurrentColumn() const
{
    // While a title popup runs, its column wins. Title row or header column cells give 0.
    if (m_nPopupColumn > 0)
        return m_nPopupColumn;
    const fw::GridCell cell = currentCell();
    return cell.valid() && cell.row >= 1 && cell.col >= 1 ? cell.col : 0;
}

void CTGXView::SortCurrentColumn(int ascending)
{
    CTGXDoc* doc = GetDocument();
    const int col = CurrentColumn();
    if (!doc || col == 0)
        return;
    // The wait cursor lasts through SetSortColumn and ends at scope exit.
    WaitCursor wait;
    doc->SetSortColumn(col, ascending);
}

void CTGXView::GridSelect(const std::vector<int>& rows, fw::GridCell current)
{
    // The current cell first: moving it must not take the selection with it. The rows changed
    // under the user, who stays where they were reading.
    if (current.valid())
        setCurrentCell(current.row, current.col, false);
    else
        setCurrentCell(-1, -1, false);
    clearSelection();
    // Runs of neighbouring rows become one range each.
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        selectRange({ rows[i], 1, rows[end - 1], colCount() }, true);
        i = end;
    }
}

GXGridAccess::Spot CTGXView::GridSpot() const
{
    const fw::GridView::Scroll scroll = scrollSpot();
    Spot spot;
    spot.top = scroll.top;
    spot.atTop = scroll.atTop;
    spot.atEnd = scroll.atEnd;
    // The rows a window of its height holds from the top row on.
    const int shown = std::max(scrollTable()->viewport()->height() / std::max(rowHeight(), 1), 1);
    spot.bottom = std::min(scroll.top + shown, rowCount());
    return spot;
}

void CTGXView::GridShowCurrent()
{
    const fw::GridCell cell = currentCell();
    // Setting the same cell again with scrolling brings it into view. Nothing happens when no data
    // row is current.
    if (cell.valid() && cell.row >= 1)
        setCurrentCell(cell.row, cell.col, true);
}

// 1 means ascending and 0 descending, as SetSortColumn and IsSorted take it.
void CTGXView::OnSortAscending() { SortCurrentColumn(1); }
void CTGXView::OnSortDescending() { SortCurrentColumn(0); }

void CTGXView::OnColNoSort()
{
    CTGXDoc* doc = GetDocument();
    const int col = CurrentColumn();
    if (!doc || col == 0)
        return;
    WaitCursor wait;
    doc->RemoveSortColumn(col);
}

void CTGXView::OnGridNoSort()
{
    // Column 0 is what the whole-grid command passes. Unlike the column commands, it runs without
    // the wait cursor.
    if (CTGXDoc* doc = GetDocument())
        doc->SetSortColumn(0, 0);
}

void CTGXView::FitColumns(int first, int last)
{
    // The main frame neither polls nor repaints tables while the columns are measured.
    CKvAppCore* app = CKvAppCore::Instance();
    // Updates are locked only when a main frame exists, and released right after the fit.
    CMainFrameCore* frame = app ? app->GetMainFrame() : nullptr;
    if (frame)
        frame->LockUpdates(true);
    fitColumnsToContent(first, last);
    if (frame)
        frame->LockUpdates(false);
}

void CTGXView::OnGridSizeToContent()
{
    FitColumns(1, colCount());
    CTGXDoc* doc = GetDocument();
    if (doc && doc->m_fitWindow)
        ResizeParentToFit(true);
}

void CTGXView::OnColSizeToContent()
{
    // Each selected range fits its own column span. With no selection the current column fits, if
    // there is one.
    const auto ranges = selectionRanges();
    if (ranges.empty()) {
        if (const int col = CurrentColumn())
            FitColumns(col, col);
        return;
    }
    for (const fw::GridRange& range : ranges)
        FitColumns(range.left, range.right);
}

void CTGXView::OnGridShrinkView() { ResizeParentToFit(true); }

void CTGXView::OnColFix()
{
    const int col = CurrentColumn();
    if (col == 0)
        return;
    // Toggle. A column beyond the frozen area freezes up to and including itself; one inside
    // unfreezes all. Example: with 2 frozen, column 4 gives 4 and column 1 gives 0.
    setFrozenCols(col > frozenCols() ? col : 0);
}

void CTGXView::OnSortDlg()
{
    CTGXDoc* doc = GetDocument();
    if (!doc)
        return;
    // The dialog's answer is ignored, and the update runs either way. keep lives to the end of the
    // function, around UpdateDocument.
    RunSortDialog();
    // The user's own sort (the rows still stand as before it): the current cell's record is
    // brought into view.
    CTGXDoc::SelectionKeeper keep(*doc, CTGXDoc::SelectionKeeper::View::ShowsCurrent);
    doc->UpdateDocument(0, nullptr);
}

void CTGXView::OnOptionsColor()
{
    // Only OK (1) updates every document, so all views repaint in the new colours.
    if (SelColor() != 1)
        return;
    if (CKvAppCore* app = CKvAppCore::Instance())
        app->UpdateAllDocuments(0, 0, nullptr);
}

void CTGXView::onContextMenu(int row, int col, QPoint globalPos)
{
    // Negative cells open nothing. Other data cells pass 0, which the table view resolves to its
    // own menu.
    if (row < 0 || col < 0)
        return;
    if (row == 0 && col == 0)
        DoPopUpMenu(globalPos, IDM_GRID_POPUP);
    else if (row == 0) {
        // The title's commands act on the column clicked, whichever cell is current.
        const int previous = std::exchange(m_nPopupColumn, col);
        DoPopUpMenu(globalPos, IDM_COLUMN_POPUP);
        // Restored after DoPopUpMenu returns, so CurrentColumn falls back to the current cell.
        m_nPopupColumn = previous;
    } else
        DoPopUpMenu(globalPos, 0);
}

void CTGXView::MapCommands()
{
    fw::CommandMap& map = commands();
    map.onCommand(ID_OPTIONS_COLOR, [this] { OnOptionsColor(); });
    map.onCommand(ID_GRID_ZOOMIN, [this] { OnGridZoomin(); });
    map.onCommand(ID_GRID_ZOOMOUT, [this] { OnGridZoomout(); });
    map.onCommand(ID_GRID_ZOOM100, [this] { OnGridZoom100(); });
    map.onCommand(ID_GRID_NOSORT, [this] { OnGridNoSort(); });
    map.onCommand(ID_GRID_SIZETOCONTENT, [this] { OnGridSizeToContent(); });
    map.onCommand(ID_GRID_SHRINKVIEW, [this] { OnGridShrinkView(); });
    map.onCommand(ID_SORT_ASCENDING, [this] { OnSortAscending(); });
    map.onCommand(ID_SORT_DESCENDING, [this] { OnSortDescending(); });
    map.onCommand(ID_COL_NOSORT, [this] { OnColNoSort(); });
    map.onCommand(ID_COL_SIZETOCONTENT, [this] { OnColSizeToContent(); });
    map.onCommand(ID_COL_FIX, [this] { OnColFix(); });
    map.onCommand(ID_SORT_DLG, [this] { OnSortDlg(); });

    map.onUpdate(ID_GRID_ZOOMIN, [this](fw::CmdUI& ui) {
        const CTGXDoc* doc = GetDocument();
        // source() is null until onInitialUpdate binds m_data, so zooming stays disabled before
        // that.
        ui.enable(doc && source() && doc->m_zoom < kZoomMax);
    });
    map.onUpdate(ID_GRID_ZOOMOUT, [this](fw::CmdUI& ui) {
        const CTGXDoc* doc = GetDocument();
        ui.enable(doc && source() && doc->m_zoom > kZoomMin);
    });
    map.onUpdate(ID_GRID_ZOOM100, [this](fw::CmdUI& ui) {
        const CTGXDoc* doc = GetDocument();
        // At 100 the item is removed from the menu, not disabled.
        if (doc && doc->m_zoom == 100)
            ui.remove();
    });
    map.onUpdate(ID_GRID_NOSORT, [this](fw::CmdUI& ui) {
        const CTGXDoc* doc = GetDocument();
        if (doc && doc->m_sortKeys.empty())
            ui.remove();
    });
    // Makes one update handler per direction: it is enabled for a current data column not already
    // sorted that way.
    auto sortable = [this](int ascending) {
        return [this, ascending](fw::CmdUI& ui) {
            const CTGXDoc* doc = GetDocument();
            const int col = CurrentColumn();
            ui.enable(doc && col != 0 && !doc->IsSorted(col, ascending));
        };
    };
    map.onUpdate(ID_SORT_ASCENDING, sortable(1));
    map.onUpdate(ID_SORT_DESCENDING, sortable(0));
    map.onUpdate(ID_COL_NOSORT, [this](fw::CmdUI& ui) {
        const CTGXDoc* doc = GetDocument();
        const int col = CurrentColumn();
        if (!doc || col == 0 || (!doc->IsSorted(col, 1) && !doc->IsSorted(col, 0)))
            ui.remove();
    });
    map.onUpdate(ID_COL_FIX, [this](fw::CmdUI& ui) {
        const int col = CurrentColumn();
        // Only menu items are relabelled: Fix for a column beyond the frozen area, Unfix
        // otherwise, matching OnColFix.
        if (!ui.isMenu() || col == 0)
            return;
        ui.setText(fw::loadString(col > frozenCols() ? IDS_FIX : IDS_UNFIX));
    });
}

} // namespace kvcore
