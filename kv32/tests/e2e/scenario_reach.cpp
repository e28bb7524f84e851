/*
 * Finds how a user could reach a command id in the main frame's current state, and runs the
 * command by that same route. FindUserReach tries four routes in a fixed order and returns the
 * first that holds the command: the main menu as it would show now, the context menus of the view
 * in front, the visible toolbars, then the shortcut table. RunByUserReach takes that result back
 * and runs the command: through the frame's command handler for the menu and shortcut routes, by
 * triggering the button's action for a toolbar, or by opening the popup with a hook that picks the
 * item. The popup hook lives on fw::MainFrame, so RunByUserReach sets it just before its one popup
 * and clears it right after.
 */
#include "scenario_reach.h"

#include <QAction>
#include <QPoint>
#include <QToolBar>

#include "fw/core/menu.h"
#include "fw/ui/toolbars.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/frame/toolbar_manager.h"
#include "kvcore/gridview/table_view.h"
#include "kvcore/res/grid_ids.h"

namespace {

// The popup as the user would see it now, its submenus opened likewise.
bool ShowsCommand(fw::MainFrame& frame, const fw::Menu& popup, std::uint32_t id)
{
    // preparePopup gives the popup as it would be shown now, so an item that the update pass hides
    // is not found. The recursion opens submenus the same way. A match depends only on the id:
    // whether the item is enabled is not checked here.
    const fw::Menu shown = frame.preparePopup(popup);
    for (const fw::Menu& item : shown.items()) {
        if (item.isPopup()) {
            if (ShowsCommand(frame, item, id))
                return true;
        } else if (!item.isSeparator() && item.id() == id)
            return true;
    }
    return false;
}

// Only popups on the menu bar are searched, so a command that sits directly on the bar is never
// found by this route.
bool OnMainMenu(fw::MainFrame& frame, std::uint32_t id)
{
    for (const fw::Menu& top : frame.menuModel().items())
        if (top.isPopup() && ShowsCommand(frame, top, id))
            return true;
    return false;
}

// The menus a right click in the window in front shows: its own, the grid's and the column's.
constexpr unsigned kContextMenus[] = { 0, IDM_GRID_POPUP, IDM_COLUMN_POPUP };

CTView* FrontView(CMainFrameCore& frame)
{
    return dynamic_cast<CTView*>(frame.activeView());
}

// Scans bar slots 0 to 31 and skips any slot with no bar or with a hidden bar. A button matches
// when its action's data holds the command id and the action is visible. The first match is
// returned, and nullptr means no route by toolbar.
QAction* ToolbarButton(CMainFrameCore& frame, std::uint32_t id)
{
    fw::CommandBars& bars = frame.GetToolBarManager().Bars();
    for (int n = 0; n < 32; ++n) {
        QToolBar* bar = bars.bar(fw::CommandBars::barIdOf(n));
        if (bar == nullptr || bar->isHidden())
            continue;
        for (QAction* action : bar->actions())
            if (action->data().toUInt() == id && action->isVisible())
                return action;
    }
    return nullptr;
}

} // namespace

// Gives the route's name for coverage lines such as "command N through the main menu", which
// scenario_test checks word for word.
const char* ScenarioWayName(ScenarioReach::Way way)
{
    switch (way) {
    case ScenarioReach::Way::Menu:
        return "main menu";
    case ScenarioReach::Way::Context:
        return "context menu";
    case ScenarioReach::Way::Toolbar:
        return "toolbar";
    case ScenarioReach::Way::Shortcut:
        return "shortcut key";
    case ScenarioReach::Way::None:
        break;
    }
    return "no way";
}

ScenarioReach FindUserReach(CMainFrameCore& frame, std::uint32_t id)
{
    // The main menu comes first, so a command that is on it as well as on a toolbar always reports
    // Menu.
    if (OnMainMenu(frame, id))
        return { ScenarioReach::Way::Menu };
    if (CTView* view = FrontView(frame)) {
        // The 0 entry asks BuildPopUpMenu for the view's own popup. The other two ask for the
        // grid's popup and the column's popup. The id of the popup that held the command is kept,
        // so that RunByUserReach can open that same popup.
        for (const unsigned menuId : kContextMenus) {
            const std::optional<fw::Menu> popup = view->BuildPopUpMenu(menuId);
            if (popup && ShowsCommand(frame, *popup, id))
                return { ScenarioReach::Way::Context, menuId };
        }
    }
    if (ToolbarButton(frame, id) != nullptr)
        return { ScenarioReach::Way::Toolbar };
    // Any entry in the shortcut table for the id counts, whatever its key.
    for (const fw::AccelRecord& key : frame.GetShortcutTable())
        if (key.cmd == id)
            return { ScenarioReach::Way::Shortcut };
    // A default-built result has Way::None and contextMenuId 0.
    return {};
}

bool RunByUserReach(CMainFrameCore& frame, std::uint32_t id, const ScenarioReach& reach)
{
    switch (reach.way) {
    case ScenarioReach::Way::Menu:
    case ScenarioReach::Way::Shortcut:
        // The shortcut route runs the command through the frame's command handler, just as a menu
        // choice does, and does not send a key.
        return frame.onMenuCommand(id);
    case ScenarioReach::Way::Toolbar:
        // The button is looked up again, because the toolbars may have changed since FindUserReach
        // ran. If it is gone, the result is false.
        if (QAction* button = ToolbarButton(frame, id)) {
            button->trigger();
            return true;
        }
        return false;
    case ScenarioReach::Way::Context: {
        CTView* view = FrontView(frame);
        if (view == nullptr)
            return false;
        bool offered = false;
        // The hook answers the popup in place of a user: it returns the id to choose the item when
        // the shown menu finds it, and 0 otherwise. offered then tells the caller whether anything
        // ran.
        fw::MainFrame::setPopupHook([&](const fw::Menu& shown) -> std::uint32_t {
            offered = shown.find(id) != nullptr;
            return offered ? id : 0;
        });
        // A default QPoint is passed as the position. contextMenuId chooses the same popup that
        // FindUserReach found the command on.
        view->DoPopUpMenu(QPoint(), reach.contextMenuId);
        fw::MainFrame::setPopupHook({});
        return offered;
    }
    case ScenarioReach::Way::None:
        break;
    }
    return false;
}
