// The logged-on menu: every item reaches a handler of the program, the items of list-window
// commands leave it when no window handles them, and the options sheet carries the program's
// page after the frame's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fw/core/menu.h"
#include "fw/core/msgbox.h"
#include "fw/core/records.h"
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/printing.h"
#include "fw/ui/propertysheet.h"
#include "fw/ui/shown_box.h"
#include "fw/ui/text.h"
#include "kv/build_tree.h"
#include "kv32/app/doc_templates.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_frame.h"
#include "kv32/app/main_menu.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/command_bindings.h"
#include "kv32/logic/host/option_files.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/right_table.h"
#include "kv32/ui/dialogs/alerts/alert_openers.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/res/table_ids.h"
#include "started_app.h"
#include "support/scratch_dir.h"

namespace {

class MainMenu : public StartedApp {
protected:
    static void Commands(const fw::Menu& menu, std::vector<uint32_t>& out)
    {
        for (const fw::Menu& item : menu.items()) {
            if (item.isPopup())
                Commands(item, out);
            else if (!item.isSeparator())
                out.push_back(item.id());
        }
    }
    static fw::Menu LoggedOnMenu()
    {
        const fw::MenuTemplate* tmpl = fw::findMenu(IDR_KV_LOGGED_ON);
        return tmpl != nullptr ? fw::buildMenu(*tmpl, fw::language()) : fw::Menu();
    }
};

TEST_F(MainMenu, EveryItemReachesAHandlerOrLeavesWithNoWindowToHandleIt)
{
    const fw::Menu menu = LoggedOnMenu();
    std::vector<uint32_t> ids;
    Commands(menu, ids);
    ASSERT_GT(ids.size(), 60u);
    // The commands of the active list window itself (Options > Grid holds its grid's).
    const std::set<uint32_t> viewCommands { ID_OPTIONS_DISPLAYORDER, ID_OPTIONS_POPUP, ID_OPTIONS_TITLE,
        ID_OPTIONS_COLOR, ID_GRID_ZOOMIN, ID_GRID_ZOOMOUT, ID_GRID_ZOOM100, ID_SORT_DLG, ID_GRID_NOSORT,
        ID_GRID_SIZETOCONTENT, ID_GRID_SHRINKVIEW, ID_GRID_EXCEL };
    const std::span<const unsigned> windowOnly = KvWindowOnlyCommands();
    std::set<uint32_t> seen;
    for (const uint32_t id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(seen.insert(id).second) << "listed twice";
        fw::CmdUI ui(id, fw::CmdUI::Source::Menu);
        frame->routeUpdate(ui);
        const bool windowCommand = std::find(windowOnly.begin(), windowOnly.end(), id) != windowOnly.end();
        if (windowCommand) {
            EXPECT_TRUE(ui.removed());
            continue;
        }
        EXPECT_FALSE(ui.removed());
        EXPECT_TRUE(frame->hasCommandHandler(id) || viewCommands.count(id) == 1);
    }
    // Every list window the program opens by a command is on the menu.
    for (const CKvOpenCommand& open : KvOpenCommands())
        EXPECT_EQ(seen.count(open.commandId), 1u) << open.commandId;
}

// Link Excel and the other commands of a table's grid are found from the main menu too, not only
// from the title row's corner, and act on the window in front.
TEST_F(MainMenu, OptionsGridOffersTheGridCommandsOfTheWindowInFront)
{
    CSessionCore session;
    ps = &session;
    frame->SetInterface(IDR_KV_LOGGED_ON);
    fw::Menu* options = frame->menuModel().findPopup("Options");
    ASSERT_NE(options, nullptr);
    fw::Menu* grid = options->findPopup("Grid");
    ASSERT_NE(grid, nullptr);
    const fw::MenuTemplate* corner = fw::findMenu(IDM_GRID_POPUP);
    ASSERT_NE(corner, nullptr);
    std::vector<uint32_t> cornerIds;
    Commands(fw::buildMenu(*corner, fw::language()), cornerIds);
    for (const uint32_t id : cornerIds)
        if (id != ID_OPTIONS_COLOR) { // Options > Color... itself
            EXPECT_NE(grid->find(id), nullptr) << id << " is on the corner's popup but not on Options > Grid";
        }

    ASSERT_NE(app->OpenTable(8, true, true, nullptr), nullptr);
    const fw::Menu shown = frame->preparePopup(*grid);
    const fw::Menu* link = shown.find(ID_GRID_EXCEL);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->enabled());
    EXPECT_EQ(link->plainText(), "Link Excel");
    ps = nullptr;
}

TEST_F(MainMenu, TheEditMenuKeepsOnlyWhatNoWindowIsNeededForWhenShown)
{
    frame->SetInterface(IDR_KV_LOGGED_ON);
    fw::Menu* edit = frame->menuModel().findPopup("Edit");
    ASSERT_NE(edit, nullptr);
    const fw::Menu shown = frame->preparePopup(*edit);
    std::vector<uint32_t> ids;
    Commands(shown, ids);
    // Suspending an issuer needs its operator code, which a user without rights lacks.
    EXPECT_EQ(ids, (std::vector<uint32_t> { 32975, 32976 }));
    // Both languages name every item.
    for (const fw::Language language : { fw::Language::English, fw::Language::Hungarian }) {
        const fw::Menu built = fw::buildMenu(*fw::findMenu(IDR_KV_LOGGED_ON), language);
        std::vector<uint32_t> all;
        Commands(built, all);
        for (const uint32_t id : all)
            EXPECT_FALSE(built.find(id)->plainText().empty()) << id;
    }
}

TEST_F(MainMenu, TheCustomizeSheetEndsWithTheDefaultSelectionPage)
{
    fw::PropertySheet sheet("Customize", frame);
    std::vector<uint32_t> pages;
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        auto& shown = dynamic_cast<fw::PropertySheet&>(d);
        for (int i = 0; i < shown.pageCount(); ++i)
            pages.push_back(shown.page(i)->templateId());
        shown.userClick(fw::kIdCancel);
    });
    frame->DoCustomize(sheet);
    fw::Dialog::setModalHook({});
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages.back(), IDD_DEFAULT_SELECTION);
}

// About opens at any time; the bench setup only within a session.
TEST_F(MainMenu, AboutAndBenchSetupOpenTheirDialogs)
{
    std::vector<uint32_t> shown;
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        shown.push_back(d.templateId());
        d.onCancel();
    });
    for (const unsigned idr : { IDR_KV_LOGGED_OFF, IDR_KV_LOGGED_ON }) {
        frame->SetInterface(idr);
        EXPECT_NE(frame->menuModel().find(ID_KV_APP_ABOUT), nullptr) << idr;
    }
    EXPECT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_APP_ABOUT));
    fw::App::runCommandIfEnabled(frame, ID_KV_BENCH_SETUP);
    fw::Dialog::setModalHook({});
    EXPECT_EQ(shown, (std::vector<uint32_t> { IDD_ABOUT }));
}

// Every option file's dialog, saving or restoring, opens in the user's settings folder
// (the default selections' too, which offer no name of their own).
TEST_F(MainMenu, OptionFileDialogsOpenInTheSettingsFolder)
{
    const std::string savedFolder = sSettingsPath;
    sSettingsPath = dir.Path() + "/";
    std::vector<std::string> names;
    fw::setFileDialogHook([&](const fw::FileDialogRequest& request) -> std::optional<std::string> {
        names.push_back(request.defaultName);
        return std::nullopt;
    });
    for (const CKvOptionFileCommand& c : KvOptionFileCommands())
        KvRunOptionFileCommand(c.kind, c.save);
    fw::setFileDialogHook({});
    sSettingsPath = savedFolder;
    ASSERT_EQ(names.size(), KvOptionFileCommands().size());
    for (const std::string& name : names)
        EXPECT_EQ(name.rfind(dir.Path() + "/", 0), 0u) << name;
}

// Session > Print Setup... runs the framework's print setup, whose choice the
// list windows print with from then on.
TEST_F(MainMenu, PrintSetupKeepsThePaperChosen)
{
    frame->SetInterface(IDR_KV_LOGGED_ON);
    EXPECT_NE(frame->menuModel().find(CKvAppCore::ID_FILE_PRINT_SETUP), nullptr);
    std::vector<uint32_t> shown;
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        shown.push_back(d.templateId());
        constexpr uint32_t kPaper = 31;
        d.userSelect(kPaper, d.findString(kPaper, -1, "Legal"));
        d.userClick(fw::kIdOk);
    });
    EXPECT_TRUE(fw::App::runCommandIfEnabled(frame, CKvAppCore::ID_FILE_PRINT_SETUP));
    fw::Dialog::setModalHook({});
    EXPECT_EQ(shown, (std::vector<uint32_t> { fw::kPrintSetupDialogId }));
    EXPECT_EQ(fw::printerSetup().paper, fw::Paper::Legal);
    fw::setPrinterSetup({});
}

TEST_F(MainMenu, SecuritiesRunsTheSecuritySelection)
{
    std::vector<uint32_t> shown;
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        shown.push_back(d.templateId());
        d.onCancel();
    });
    frame->SetInterface(IDR_KV_LOGGED_ON);
    EXPECT_NE(frame->menuModel().find(ID_SECURITIES_SELECTION), nullptr);
    EXPECT_TRUE(fw::App::runCommandIfEnabled(frame, ID_SECURITIES_SELECTION));
    fw::Dialog::setModalHook({});
    EXPECT_EQ(shown, (std::vector<uint32_t> { IDD_ALERT_SELECT }));
}

} // namespace

namespace {

// The supervisors' commands of the Edit menu open their dialogs within a session.
TEST_F(MainMenu, SuspendReferencePriceAndTradingEventOpenTheirDialogs)
{
    std::vector<uint32_t> shown;
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        if (fw::isMessageBox(d))
            return; // answered by whoever answers the fixture's boxes
        shown.push_back(d.templateId());
        d.onCancel();
    });
    const uint32_t commands[] = { 32880, 32881, 33097, 33098, 33077, 33187, 33188, 32882 };
    for (uint32_t id : commands)
        (*app->commands().findCommand(id))(id);
    EXPECT_TRUE(shown.empty()) << "no session";
    CSession session("SUPER1");
    ps = &session;
    const fw::Menu menu = LoggedOnMenu();
    for (uint32_t id : commands) {
        EXPECT_NE(menu.find(id), nullptr) << id;
        (*app->commands().findCommand(id))(id);
    }
    ps = nullptr;
    fw::Dialog::setModalHook({});
    EXPECT_EQ(shown, (std::vector<uint32_t> { 242, 242, 242, 242, 235, 235, 235, 148 }));
}

} // namespace

namespace {

// The seed's rights of one kind of user ("set" of rights.txt) in the program's rights table.
void GrantSeedRights(const std::string& set)
{
    RightTable().Free();
    std::ifstream in(kv::build_tree::SourcePath("hostsim/exchange/data/rights.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '|');)
            cells.push_back(cell);
        if (cells.size() != 4 || cells[0] != set)
            continue;
        RightRec rec { RightTable().GetCount(), std::stoi(cells[1]), std::stoi(cells[2]),
            std::stoi(cells[3]) };
        RightTable().AddRec(rec);
    }
}

// What each kind of seed user finds on the logged-on menu of the commands that need a right:
// the host's rights of the kind decide, and the menu drops what they refuse.
TEST_F(MainMenu, EachKindOfSeedUserIsOfferedWhatItsRightsAllow)
{
    const std::vector<uint32_t> everyone { 32787, 32788, 32790, 32802, 32847, 32895, 32919, 32920, 32932, 32967,
        32970, 32971, 32981, 32994, 32995, 33161, 33170, 33171, 36001 };
    const auto with = [&](std::vector<uint32_t> more) {
        more.insert(more.end(), everyone.begin(), everyone.end());
        std::sort(more.begin(), more.end());
        return more;
    };
    const std::map<std::string, std::vector<uint32_t>> kinds {
        { "trader", with({}) },
        { "approver", with({}) },
        { "maker", with({ 33091 }) },
        { "manager", with({ 32780, 32894, 33172, 33192, 33193, 60020 }) },
        { "supervisor",
            with({ 32780, 32880, 32881, 32882, 32894, 32966, 33029, 33030, 33077, 33091, 33097, 33098, 33163,
                33169, 33172, 33186, 33187, 33188, 33192, 33193, 36000, 60020 }) },
    };
    for (const auto& [kind, offered] : kinds) {
        SCOPED_TRACE(kind);
        GrantSeedRights(kind);
        ASSERT_GT(RightTable().GetCount(), 0) << "no rights of this kind in the seed";
        frame->SetInterface(IDR_KV_LOGGED_ON);
        std::vector<uint32_t> ids;
        Commands(frame->menuModel(), ids);
        std::vector<uint32_t> needingRights;
        for (const uint32_t id : ids) {
            const CommandPermission* row = FindCommandPermission(id);
            if (row != nullptr && (row->msgType != 0 || row->oprCode != 0))
                needingRights.push_back(id);
        }
        std::sort(needingRights.begin(), needingRights.end());
        EXPECT_EQ(needingRights, offered);
    }
    RightTable().Free();
}

} // namespace

namespace {

// The status-bar prompt of a command: its string up to the tool tip.
std::string Prompt(uint32_t id)
{
    const std::string text = fw::loadString(id);
    return text.substr(0, text.find('\n'));
}

// Every command whose prompt the program gives shows it, in English and in Hungarian.
TEST_F(MainMenu, CommandsShowTheirPromptsInBothLanguages)
{
    const std::pair<uint32_t, const char*> prompts[] = {
        { 33159, "Withdraw selected orders and place a copy in the private order book." },
        { 35962, "Always on top application window" },
        { 35946, "Set filter for the active window" },
        { 35947, "Set column set for the active window" },
        { 35950, "Define popup for active window" },
        { 35952, "Set title for the active window" },
        { 35948, "Set color set for the active window" },
        { 35984, "Zoom-in" },
        { 35985, "Zoom-out" },
        { 35986, "No Zoom" },
        { 35987, "Turn off sorting" },
        { 35988, "Size all columns to content" },
        { 35989, "Shrink window to size of grid" },
        { 35994, "Sort column, smallest at top" },
        { 35995, "Sort column, largest at top" },
        { 35996, "No sorting" },
        { 35997, "Size this column to content" },
        { 35998, "(Un)Fix column on screen" },
        { 35999, "Sort the active table" },
        { 35975, "Enable or disable current workspace autosave" },
        { 35976, "Save current workspace" },
        { 35977, "Restore previously saved workspace" },
        { 35978, "Restore or create Workspace 1" },
        { 35979, "Restore or create Workspace 2" },
        { 35980, "Restore or create Workspace 3" },
        { 35981, "Restore or create Workspace 4" },
        { 35982, "Restore or create Workspace 5" },
        { 35949, "Change own password" },
        { 35943, "Start the calculator" }, // no Windows program here
        { 35942, "Enable or disable mouse" },
        { 35953, "Enable or disable windows manipulation" },
        { 35944, "Start screen saver" },
        { 35945, "Screen saver setup" },
        { 35963, "Restore active window Size and Position" },
        { 35964, "Move active window" },
        { 35965, "Change active window Size" },
        { 35966, "Minimize active window" },
        { 35967, "Maximize active window" },
        { 35961, "Close all windows" },
        { 35951, "Customize bench setup" },
        { 32928, "Turn the orders and trades log printing on" },
    };
    for (const auto& [id, english] : prompts) {
        SCOPED_TRACE(id);
        fw::setLanguage(fw::Language::English);
        EXPECT_EQ(Prompt(id), english);
        fw::setLanguage(fw::Language::Hungarian);
        const std::string hungarian = Prompt(id);
        EXPECT_FALSE(hungarian.empty());
        EXPECT_NE(hungarian, english);
    }
    fw::setLanguage(fw::Language::English);
}

} // namespace

namespace {

// An item's name as the permission table writes it: no mnemonic, no key, no ellipsis.
std::string ItemName(const fw::Menu& item)
{
    std::string name = item.plainText();
    name = name.substr(0, name.find('\t'));
    if (name.ends_with("..."))
        name.resize(name.size() - 3);
    return name;
}

// The command at the end of the path of names, or 0.
uint32_t CommandAt(const fw::Menu& menu, const std::vector<std::string>& path)
{
    const fw::Menu* here = &menu;
    for (size_t i = 0; i < path.size(); ++i) {
        const fw::Menu* next = nullptr;
        for (const fw::Menu& item : here->items())
            if (!item.isSeparator() && ItemName(item) == path[i] && item.isPopup() == (i + 1 < path.size()))
                next = &item;
        if (next == nullptr)
            return 0;
        here = next;
    }
    return here->id();
}

// Every command the permission table names by its place in a menu is found there under that name.
TEST_F(MainMenu, EveryPathThePermissionTableNamesLeadsToItsCommand)
{
    struct Case {
        uint32_t menu;
        uint32_t command;
        std::vector<std::string> path;
    } const cases[] = {
        { IDR_KV_LOGGED_ON, 60020, { "Session", "Trading Accounts", "Groups" } },
        { IDR_KV_LOGGED_ON, 32932, { "View", "Summaries", "Equities" } },
        { IDR_KV_LOGGED_ON, 32919, { "View", "Summaries", "Indices" } },
        { IDR_KV_LOGGED_ON, 32780, { "View", "Orders", "Order counting" } },
        { IDR_KV_LOGGED_ON, 36001, { "View", "Security Position", "Trading Account" } },
        { IDR_KV_LOGGED_ON, 33172, { "View", "Cash Position", "Firm" } },
        { IDR_KV_LOGGED_ON, 33170, { "View", "Cash Position", "User" } },
        { IDR_KV_LOGGED_ON, 33171, { "View", "Cash Position", "Trading Account" } },
        { IDR_KV_LOGGED_ON, 32981, { "View", "Events", "Trading Events" } },
        { IDR_KV_LOGGED_ON, 36000, { "View", "Events", "Control Events" } },
        { IDR_KV_LOGGED_ON, 33029, { "View", "Events", "Audit Events" } },
        { IDR_KV_LOGGED_ON, 33030, { "View", "Events", "Audit Types" } },
        { IDR_KV_LOGGED_ON, 32880, { "Edit", "Suspend", "All Trading" } },
        { IDR_KV_LOGGED_ON, 32881, { "Edit", "Unsuspend", "All Trading" } },
        { IDR_KV_LOGGED_ON, 33097, { "Edit", "Suspend Issuer and its securities" } },
        { IDR_KV_LOGGED_ON, 33098, { "Edit", "Unsuspend Issuer and its securities" } },
        { IDR_KV_LOGGED_ON, 32894, { "Edit", "Depository Accounts" } },
        { IDR_KV_LOGGED_ON, 33077, { "Edit", "Reference Price", "Change Reference Price" } },
        { IDR_KV_LOGGED_ON, 33187, { "Edit", "Reference Price", "Ref. price to upper limit" } },
        { IDR_KV_LOGGED_ON, 33188, { "Edit", "Reference Price", "Ref. price to lower limit" } },
        { IDR_KV_LOGGED_ON, 32788, { "Edit", "Withdraw", "All Orders" } },
        { IDR_KV_LOGGED_ON, 32787, { "Edit", "Withdraw", "Today Orders" } },
        { IDR_KV_LOGGED_ON, 33163, { "Edit", "Market Replay" } },
        { IDR_KV_LOGGED_ON, 33192, { "Options", "Save", "Alerts", "Order counting" } },
        { IDR_KV_LOGGED_ON, 33193, { "Options", "Restore", "Alerts", "Order counting" } },
        { IDR_KV_LOGGED_ON, 32967, { "News", "List" } },
        { IDR_KV_LOGGED_ON, 32966, { "News", "Send" } },
        { IDR_KV_LOGGED_ON, 32920, { "Messages", "List" } },
        { IDR_KV_LOGGED_ON, 32802, { "Messages", "Send" } },
        // The context menus of the Securities and Users windows.
        { 6, 32862, { "Suspend", "Security" } },
        { 6, 32863, { "Unsuspend", "Security" } },
        { 16, 33185, { "Permissions", "Role" } },
        { 16, 33182, { "Permissions", "Set" } },
        { 16, 33183, { "Permissions", "Delete" } },
        { 16, 33184, { "Permissions", "Set Access Group" } },
        // Company disclosure (33100) is never allowed and has no place on a menu.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const fw::MenuTemplate* tmpl = fw::findMenu(c.menu);
        ASSERT_NE(tmpl, nullptr) << c.menu;
        EXPECT_EQ(CommandAt(fw::buildMenu(*tmpl, fw::Language::English), c.path), c.command);
        // The Hungarian menu holds the command in the same place.
        const fw::Menu hungarian = fw::buildMenu(*tmpl, fw::Language::Hungarian);
        EXPECT_NE(hungarian.find(c.command), nullptr);
    }
}

// Alt and one letter reach one item of a popup: no two items of a popup share a mnemonic, and
// every item has one, in either language, in every menu the program has: both interfaces' main
// menus, the grid's popups and every list window's context menu.
TEST_F(MainMenu, MnemonicsAreUniqueInEveryMenuAndPopupInBothLanguages)
{
    const std::function<void(const fw::Menu&, const std::string&)> check
        = [&](const fw::Menu& popup, const std::string& where) {
              std::map<std::u32string, std::string> taken;
              for (const fw::Menu& item : popup.items()) {
                  if (item.isSeparator())
                      continue;
                  const QString text = fw::toQt(item.text());
                  const int amp = text.indexOf('&');
                  const std::string name = where + " > " + item.plainText();
                  if (amp < 0 || amp + 1 >= text.size()) {
                      ADD_FAILURE() << name << " has no mnemonic";
                  } else {
                      const std::u32string key = text.mid(amp + 1, 1).toLower().toStdU32String();
                      const auto [at, fresh] = taken.emplace(key, name);
                      EXPECT_TRUE(fresh) << name << " shares its mnemonic with " << at->second;
                  }
                  if (item.isPopup())
                      check(item, name);
              }
          };
    KvDocTemplateTable(); // the list windows' menus come with their windows
    int menus = 0;
    for (const fw::ResourceSet& set : fw::resourceSets()) {
        const std::string_view module = set.module;
        if (!module.starts_with("kvcore") && !module.starts_with("kv32"))
            continue;
        for (const fw::MenuTemplate& menu : set.menus) {
            ++menus;
            for (const fw::Language language : { fw::Language::English, fw::Language::Hungarian }) {
                SCOPED_TRACE(language == fw::Language::English ? "English" : "Hungarian");
                check(fw::buildMenu(menu, language), std::string(set.module) + " " + std::to_string(menu.id));
            }
        }
    }
    EXPECT_GT(menus, 20) << "every menu of the program";
}

} // namespace

namespace {

// Each interface brings its keys: the menu names them beside their commands, and the user's own
// table from the Shortcut Keys page replaces them.
TEST_F(MainMenu, TheDefaultKeysShowInTheMenusAndTheUsersTableReplacesThem)
{
    const auto keyOf = [this](uint32_t id) {
        const fw::Menu* item = frame->menuModel().find(id);
        if (item == nullptr)
            return std::string("not on the menu");
        const size_t tab = item->text().find('\t');
        return tab == std::string::npos ? std::string() : item->text().substr(tab + 1);
    };
    frame->SetInterface(IDR_KV_LOGGED_OFF);
    EXPECT_EQ(keyOf(ID_KV_LOGON), "Ctrl+L");
    frame->SetInterface(IDR_KV_LOGGED_ON);
    const std::pair<uint32_t, const char*> keys[] = {
        { ID_PRINT_LOG_ON, "Ctrl+O" }, { 57607, "Ctrl+P" }, { 57608, "Ctrl+F2" }, { ID_KV_LOGOFF, "Ctrl+Shift+L" },
        { ID_KV_REFRESH, "F5" }, { fw::cmd::WindowNext, "Ctrl+F6" }, { fw::cmd::WindowCascade, "Shift+F5" },
        { fw::cmd::WindowTileHorz, "Shift+F4" },
    };
    for (const auto& [id, key] : keys)
        EXPECT_EQ(keyOf(id), key) << id;
    // No key reaches two commands.
    std::set<std::pair<uint8_t, uint16_t>> taken;
    for (const fw::AccelRecord& a : frame->GetShortcutTable())
        EXPECT_TRUE(taken.insert({ a.flags, a.key }).second) << fw::accelKeyName(a);

    frame->SetShortcutTable({ fw::AccelRecord { fw::AccelVirtKey | fw::AccelControl, 'K', ID_PRINT_LOG_ON } });
    EXPECT_EQ(keyOf(ID_PRINT_LOG_ON), "Ctrl+K");
    EXPECT_EQ(keyOf(57607), "") << "the user's table holds no key for Print";
}

} // namespace
