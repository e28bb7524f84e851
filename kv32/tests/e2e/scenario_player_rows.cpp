// Scenario player steps on grid rows: the front grid, finding, expecting and selecting rows, shots.
#include "scenario_player.h"
#include "scenario_player_text.h"
#include "scenario_reach.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "fw/ui/childframe.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "fw/ui/mainframe.h"
#include "kv32/app/kv_app.h"
#include "kv32/tests/support/grid_gestures.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/gridview/table_view.h"

// Null when there is no main frame or when the active view is not a fw::GridView. Callers inside
// WaitFor fetch it again on each poll, because the window in front may change while they wait.
fw::GridView* CScenarioPlayer::FrontGrid() const
{
    CMainFrameCore* frame = m_app.GetMainFrame();
    return frame != nullptr ? dynamic_cast<fw::GridView*>(frame->activeView()) : nullptr;
}

// Returns the active view's id when that view is a CTView, and 0 otherwise. Callers treat 0 as "no
// table" and test the result directly in an if.
std::uint32_t CScenarioPlayer::FrontTable() const
{
    CMainFrameCore* frame = m_app.GetMainFrame();
    const auto* view = frame != nullptr ? dynamic_cast<const CTView*>(frame->activeView()) : nullptr;
    return view != nullptr ? view->GetViewID() : 0;
}

void CScenarioPlayer::NoteFrontWindow()
{
    CMainFrameCore* frame = m_app.GetMainFrame();
    fw::ChildFrame* child = frame != nullptr ? frame->activeChild() : nullptr;
    // Acts only when the active child frame differs from the last one noted, so a window is
    // covered and resized once each time it comes to the front. When there is no child, null is
    // noted.
    if (child == m_frontChild)
        return;
    m_frontChild = child;
    if (const std::uint32_t table = FrontTable()) {
        Cover("table " + std::to_string(table));
        // Each table window that comes to the front is given the same fixed size, 1240 by 360.
        child->resize(1240, 360);
    }
}

// Each wanted text must match some cell of the row, in any column and in any order, and two texts
// may match the same cell. An empty list of texts matches any row. A grid with no source matches
// nothing.
bool CScenarioPlayer::RowMatches(fw::GridView& grid, int row, const std::vector<std::string>& texts) const
{
    fw::GridSource* source = grid.source();
    if (source == nullptr)
        return false;
    const int cols = grid.colCount();
    for (const std::string& wanted : texts) {
        bool cell = false;
        for (int c = 0; c < cols && !cell; ++c) {
            fw::CellStyle style;
            // Grid rows here count from 0, while the source counts rows and columns from 1; source
            // row 0 holds the column titles, as TitlePopup reads them. So grid row r is source row
            // r+1.
            source->cellStyle(row + 1, c + 1, style);
            // The cell is converted from cp1250 to UTF-8 and trimmed before the comparison, so a
            // wanted "Buy|Vesz" or "E2E*" compares with the text the user sees.
            cell = CellMatches(Trimmed(Utf8(style.value)), wanted);
        }
        if (!cell)
            return false;
    }
    return true;
}

int CScenarioPlayer::FindRow(fw::GridView& grid, const std::vector<std::string>& texts) const
{
    // Searches from the top and returns the first matching row, or -1 when no row matches.
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r)
        if (RowMatches(grid, r, texts))
            return r;
    return -1;
}

std::string CScenarioPlayer::Rows(fw::GridView& grid) const
{
    std::string out;
    fw::GridSource* source = grid.source();
    // Only the first 12 rows are listed, which keeps a failure message short. For a row with the
    // cells "E2E1" and "Buy", the text is "\n    |E2E1 |Buy".
    for (int r = 0; source != nullptr && r < grid.rowCount() && r < 12; ++r) {
        out += "\n   ";
        for (int c = 0; c < grid.colCount(); ++c) {
            fw::CellStyle style;
            source->cellStyle(r + 1, c + 1, style);
            out += " |" + Trimmed(Utf8(style.value));
        }
    }
    return out;
}

void CScenarioPlayer::ExpectRow(const ScenarioStep& step)
{
    fw::GridView* grid = nullptr;
    // WaitFor polls until a row shows up; a host's answer may add that row only after some time.
    // On a timeout, grid keeps what the last poll found, which chooses the failure text.
    const bool seen = WaitFor([&] {
        grid = FrontGrid();
        return grid != nullptr && FindRow(*grid, step.args) >= 0;
    });
    if (!seen)
        Fail(step,
            grid == nullptr ? std::string("no list window is in front")
                            : "no such row; the rows:" + Rows(*grid));
}

void CScenarioPlayer::SelectRow(const ScenarioStep& step)
{
    fw::GridView* grid = nullptr;
    int row = -1;
    // Both the grid and the row are found again on each poll, because the window in front may
    // change while the step waits.
    const bool seen = WaitFor([&] {
        grid = FrontGrid();
        row = grid != nullptr ? FindRow(*grid, step.args) : -1;
        return row >= 0;
    });
    if (!seen)
        return Fail(step,
            grid == nullptr ? std::string("no list window is in front")
                            : "no row " + step.args[0] + "; the rows:" + Rows(*grid));
    // The step kinds are handled as follows: "also-row" adds the row to the selection;
    // "double-click" selects the row and then double-clicks it; any other kind replaces the
    // selection.
    const bool add = step.kind == "also-row";
    // A click gives the grid the keyboard's focus.
    (grid->frozenCols() >= 1 ? grid->frozenTable() : grid->scrollTable())->setFocus(Qt::MouseFocusReason);
    if (!add)
        grid->clearSelection();
    // The range spans the whole row, from column 1 to colCount, in the source's one-based
    // coordinates.
    grid->selectRange({ row + 1, 1, row + 1, grid->colCount() }, add);
    // The current cell moves only for a new selection, so adding a row leaves the current cell
    // where it was.
    if (!add)
        grid->setCurrentCell(row + 1, 1);
    if (step.kind == "double-click") {
        Cover("double-click");
        grid->onCellDoubleClicked(row + 1, 1);
    }
}

void CScenarioPlayer::TitlePopup(const ScenarioStep& step)
{
    // args[0] is the column title, and args[1] the command, which Id resolves. Without an id the
    // step does nothing more.
    const auto id = Id(step, 1);
    if (!id)
        return;
    fw::GridView* grid = nullptr;
    int col = 0;
    const auto titled = [&] {
        fw::GridSource* source = grid->source();
        // Reads the titles from source row 0 and returns the first column, counted from 1, whose
        // title matches; 0 means none. It reads grid, so it is only called after grid has been
        // found.
        for (int c = 1; source != nullptr && c <= grid->colCount(); ++c) {
            fw::CellStyle style;
            source->cellStyle(0, c, style);
            if (CellMatches(Trimmed(Utf8(style.value)), step.args[0]))
                return c;
        }
        return 0;
    };
    const bool seen = WaitFor([&] {
        grid = FrontGrid();
        col = grid != nullptr ? titled() : 0;
        return col > 0;
    });
    if (!seen)
        return Fail(step,
            grid == nullptr ? std::string("no list window is in front")
                            : "no column is titled " + step.args[0] + "; the rows:" + Rows(*grid));
    // The hook answers the right-click popup in place of a user. It chooses the command only when
    // the popup holds it and it is enabled, and returns 0 otherwise.
    bool offered = false;
    fw::MainFrame::setPopupHook([&](const fw::Menu& shown) -> std::uint32_t {
        const fw::Menu* item = shown.find(*id);
        offered = item != nullptr && item->enabled();
        return offered ? *id : 0u;
    });
    kv32test::RightClickCell(*grid, 0, col);
    // The hook is cleared right after the click. A later popup would otherwise be answered by this
    // hook, and the locals the hook captures would by then be gone.
    fw::MainFrame::setPopupHook({});
    if (!offered)
        return Fail(step, "the popup of the title " + step.args[0] + " offers no command " + step.args[1]);
    Cover("command " + step.args[1] + " run");
    Cover("command " + step.args[1] + " through the title popup");
    // A per-table line is added only when the window in front is a table view.
    if (const std::uint32_t table = FrontTable())
        Cover("table " + std::to_string(table) + " command " + step.args[1]);
}

// Does nothing when no folder for pictures was given. The file is shotDir/name-language.png, for
// example "e2e-orders-window-hu.png". A failed save is only logged and does not fail a step.
void CScenarioPlayer::Shot(const std::string& name, bool underDialogs)
{
    if (m_options.shotDir.empty())
        return;
    // The scenario's own dialog, even when a host event's dialog is opening over it.
    QWidget* target = nullptr;
    // A null entry on m_dialogs belongs to a held box: HoldBox pushes nullptr together with the
    // box onto m_heldBoxes, so the picture is then of that box.
    if (!underDialogs && !m_dialogs.empty())
        target = m_dialogs.back() != nullptr ? static_cast<QWidget*>(m_dialogs.back())
                                             : m_heldBoxes.back().data();
    else if (!underDialogs)
        target = QApplication::activeModalWidget();
    // With underDialogs set, every dialog is passed over and the picture falls to the active child
    // frame, or, without one, to the main frame.
    if (!underDialogs && target == nullptr && m_shownWindow != nullptr && m_shownWindow->isVisible())
        target = m_shownWindow;
    CMainFrameCore* frame = m_app.GetMainFrame();
    if (target == nullptr && frame != nullptr)
        target = frame->activeChild();
    if (target == nullptr)
        target = frame;
    if (target == nullptr)
        return;
    QDir().mkpath(QString::fromStdString(m_options.shotDir));
    const std::string path = m_options.shotDir + "/" + name + "-" + Language() + ".png";
    if (!target->grab().save(QString::fromStdString(path)))
        std::fprintf(stderr, "scenario: the picture %s could not be written\n", path.c_str());
}
