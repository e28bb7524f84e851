// Every command the program handles is offered to the user somewhere: on a main menu, a
// toolbar's buttons, a list window's context menus or a shortcut key. A handler that nothing
// reaches is either dead code or a feature the user cannot find.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "e2e/coverage_exceptions.h"
#include "fw/core/menu.h"
#include "fw/core/resources.h"
#include "fw/ui/view.h"
#include "kv32/app/main_menu.h"
#include "kv32/logic/host/permissions.h"
#include "kvcore/app/session_core.h"
#include "kvcore/frame/toolbar_manager.h"
#include "kvcore/gridview/table_view.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/res/table_ids.h"
#include "started_app.h"

namespace {

// The framework's own ids (window list, system commands) start above this.
constexpr std::uint32_t kLastCommandId = 0xEFFF;

// The handlers of a target and of the targets its commands pass on to, probed id by id so that
// a range bound by one handler counts each of its ids.
void AddHandled(fw::CmdTarget& target, std::set<std::uint32_t>& handled)
{
    for (fw::CmdTarget* t : target.route())
        for (std::uint32_t id = 1; id <= kLastCommandId; ++id)
            if (t->commands().findCommand(id) != nullptr)
                handled.insert(id);
}

void AddMenu(const fw::Menu& menu, std::set<std::uint32_t>& reach)
{
    for (const fw::Menu& item : menu.items()) {
        if (item.isPopup())
            AddMenu(item, reach);
        else if (!item.isSeparator() && item.id() != 0)
            reach.insert(item.id());
    }
}

void AddMenuResource(std::uint32_t id, std::set<std::uint32_t>& reach)
{
    if (const fw::MenuTemplate* menu = fw::findMenu(id))
        AddMenu(fw::buildMenu(*menu, fw::Language::English), reach);
}

void AddAccelerators(std::uint32_t id, std::set<std::uint32_t>& reach)
{
    if (const fw::AccelTable* table = fw::findAccel(id))
        for (const fw::AccelRecord& key : table->entries)
            reach.insert(key.cmd);
}

std::set<std::uint32_t> ExceptedCommands()
{
    std::set<std::uint32_t> ids;
    constexpr std::string_view kPrefix = "command ";
    for (const CoverageException& e : KvCoverageExceptions()) {
        const std::string_view key = e.key;
        if (key.starts_with(kPrefix))
            ids.insert(static_cast<std::uint32_t>(std::stoul(std::string(key.substr(kPrefix.size())))));
    }
    return ids;
}

// The windows are opened within a session, which some need for their criteria.
class ReachableCommands : public StartedApp {
protected:
    void SetUp() override
    {
        StartedApp::SetUp();
        ps = &session;
    }
    void TearDown() override
    {
        ps = nullptr;
        StartedApp::TearDown();
    }

    CSessionCore session;
};

TEST_F(ReachableCommands, EveryHandledCommandHasAMenuItemButtonContextItemOrShortcut)
{
    std::set<std::uint32_t> handled;
    AddHandled(*app, handled);
    AddHandled(*frame, handled);
    std::set<std::uint32_t> reach;

    // The main menus as the templates give them, before any user's rights cut them, and the
    // shortcut keys of each interface.
    for (const std::uint32_t menu : { IDR_KV_LOGGED_OFF, IDR_KV_LOGGED_ON }) {
        AddMenuResource(menu, reach);
        AddAccelerators(menu, reach);
    }
    for (const KvButtonGroup& group : frame->GetToolBarManager().Model().Groups())
        for (const std::uint32_t id : group.buttons)
            if (id != 0)
                reach.insert(id);

    // Every list window, open: its view's and document's handlers, and its context menus (the
    // user picks the items of the table's own from its menu).
    int windows = 0;
    for (const CKvTemplateRow& row : app->m_templateRows) {
        SCOPED_TRACE(row.id);
        CTDoc* doc = app->OpenTable(row.id, true, true, nullptr);
        if (doc == nullptr) {
            ADD_FAILURE() << "window " << row.id << " does not open";
            continue;
        }
        ++windows;
        for (fw::DocumentView* v : doc->views()) {
            auto* view = dynamic_cast<fw::View*>(v);
            ASSERT_NE(view, nullptr);
            AddHandled(*view, handled);
        }
        AddMenuResource(row.id, reach);
    }
    ASSERT_GT(windows, 10);
    for (const std::uint32_t popup : { std::uint32_t(IDM_GRID_POPUP), std::uint32_t(IDM_COLUMN_POPUP) })
        AddMenuResource(popup, reach);
    // The shortcut keys in force, which the user may have changed.
    for (const fw::AccelRecord& key : frame->GetShortcutTable())
        reach.insert(key.cmd);

    // The probe sees the handlers of every kind of target: the application, a list window's
    // view, its document and its frame, and a window of its own kind (the ticker).
    for (const std::uint32_t id : { ID_KV_APP_ABOUT, unsigned(ID_GRID_ZOOMIN), unsigned(ID_GRID_EXCEL),
             unsigned(ID_WINDOW_ALWAYSONTOP), 33180u })
        EXPECT_TRUE(handled.contains(id)) << id;

    // A command the permission table allows no user is reached by nobody, wherever it stands;
    // the Price Entry and Company Disclosure commands are such, and have no handler either.
    for (const CommandPermission& row : CommandPermissionTable())
        if (row.msgType == -1)
            reach.erase(row.commandId);
    const std::set<std::uint32_t> excepted = ExceptedCommands();
    std::string unreachable;
    for (const std::uint32_t id : handled)
        if (!reach.contains(id) && !excepted.contains(id))
            unreachable += " " + std::to_string(id);
    EXPECT_EQ(unreachable, "") << "handled, yet no menu item, button, context item or shortcut offers them";
}

} // namespace
