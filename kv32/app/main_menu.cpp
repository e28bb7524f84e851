// The program's menus: the logged-off one, and the logged-on one with every command the program
// offers. Items of the commands that belong to one kind of list window (Edit) leave the menu
// when the active window does not handle them; those the user may not use are cut by the
// rights when the interface is shown.
#include "kv32/app/main_menu.h"

#include "fw/core/resources.h"
#include "fw/ui/mainframe.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/command_bindings.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/ui/windows/view_openers.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/frame/app_core.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/res/table_ids.h"

namespace {

using fw::MenuEntry;
using fw::MenuEntryKind;
// One-letter aliases keep each row of the menu tables short.
constexpr MenuEntryKind P = MenuEntryKind::Popup;
constexpr MenuEntryKind C = MenuEntryKind::Command;
constexpr MenuEntryKind S = MenuEntryKind::Separator;

// Each row gives a level, a kind, a command id and the item's English and Hungarian text. Level 0
// starts a top-level popup and each higher level sits inside the nearest popup one level above it.
// Popups and separators carry command id 0 or none. The logged-off menu only logs on, exits and
// shows the About box.
constexpr MenuEntry kLoggedOffMenu[] = {
    { 0, P, 0, "&Session", "&Munkamenet" },
    { 1, C, ID_KV_LOGON, "Log &on...", "&Bejelentkezés..." },
    { 1, S },
    { 1, C, CKvAppCore::ID_APP_EXIT, "E&xit", "&Kilépés" },
    { 0, P, 0, "&Help", "&Súgó" },
    { 1, C, ID_KV_APP_ABOUT, "&About kv32...", "A kv32 &névjegye..." },
};

// Several items use bare numbers that must match the handlers bound elsewhere: 32880, 32881, 33097
// and 33098 the suspend commands, 33077, 33187 and 33188 the reference price, 32882 the trading
// event and 33163 the market replay bound by the application; 32856, 60020 and 32894 the account
// dialogs bound by the main frame. Changing a number here without its binding leaves the item
// without a handler. Workspaces 2 to 4 are counted from ID_KV_WORKSPACE_1.
constexpr MenuEntry kLoggedOnMenu[] = {
    { 0, P, 0, "&Session", "&Munkamenet" },
    { 1, C, ID_KV_LOGOFF, "Log o&ff", "&Kijelentkezés" },
    { 1, C, ID_KV_REFRESH, "&Refresh", "&Frissítés" },
    { 1, S },
    { 1, C, ID_PRINT_LOG_ON, "Print Log &On", "Naplónyomtatás &indítása" },
    { 1, C, ID_PRINT_LOG_END, "End Print &Log", "&Naplónyomtatás lezárása" },
    { 1, C, CKvAppCore::ID_FILE_PRINT_SETUP, "Print Set&up...", "Nyomtató &beállítása..." },
    { 1, S },
    { 1, P, 0, "&Trading Accounts", "Kereskedési &számlák" },
    { 2, C, 32856, "&User...", "&Felhasználó..." },
    { 2, C, 60020, "&Groups...", "&Csoportok..." },
    { 1, S },
    { 1, C, CKvAppCore::ID_APP_EXIT, "E&xit", "Ki&lépés" },

    { 0, P, 0, "&Edit", "Sz&erkesztés" },
    { 1, C, 32994, "&Buy...", "&Vétel..." },
    { 1, C, 32995, "&Sell...", "&Eladás..." },
    { 1, P, 0, "&Negotiated Deal", "&Tárgyalásos ügylet" },
    { 2, C, 32970, "&Input...", "&Felvitel..." },
    { 2, C, 32971, "&Confirm...", "&Megerősítés..." },
    { 1, C, 33091, "&Market Maker...", "Árjegyzői &megbízás..." },
    { 1, C, 33161, "Tic&k Up/Down...", "Árlépés fel/&le..." },
    { 1, P, 0, "&Withdraw", "Visszavo&nás" },
    { 2, C, ID_ORDER_WITHDRAW_ALL, "&All Orders", "Az összes &megbízás" },
    { 2, C, ID_ORDER_WITHDRAW_TODAY, "&Today Orders", "&A mai megbízások" },
    { 1, S },
    { 1, C, 32894, "Depository &Accounts...", "Letéti s&zámlák..." },
    { 1, C, 32882, "Add Trading &Event...", "&Kereskedési esemény felvétele..." },
    { 1, P, 0, "Sus&pend", "&Felfüggesztés" },
    { 2, C, 32880, "&All Trading", "A teljes &kereskedés" },
    { 1, P, 0, "&Unsuspend", "Felfüggesztés fel&oldása" },
    { 2, C, 32881, "All &Trading", "A teljes &kereskedés" },
    { 1, C, 33097, "Suspend &Issuer and its securities", "Ki&bocsátó és értékpapírjai felfüggesztése" },
    { 1, C, 33098, "Unsuspend Issuer and i&ts securities", "Kibocsátó és értékpapírjai felfüggesztésének feloldás&a" },
    { 1, P, 0, "&Reference Price", "&Referenciaár" },
    { 2, C, 33077, "&Change Reference Price...", "Referenciaár &módosítása..." },
    { 2, C, 33187, "Ref. price to &upper limit...", "Referenciaár a &felső korlátra..." },
    { 2, C, 33188, "Ref. price to &lower limit...", "Referenciaár az &alsó korlátra..." },
    { 1, S },
    { 1, C, 33169, "Primar&y Auction Window...", "El&sődleges aukció ablak..." },
    { 1, C, 33186, "Buy-ba&ck Auction Window...", "Visszavásárlási a&ukció ablak..." },
    { 1, S },
    { 1, C, ID_OPR_LOGON_VERIFY_ON, "Logon Verify &On", "Be&jelentkezés-ellenőrzés be" },
    { 1, C, ID_OPR_LOGON_VERIFY_OFF, "Logon Verify O&ff", "Bejelentkezés-ellenőrzés k&i" },
    { 1, C, 33163, "Market Rep&lay...", "&Piac visszajátszása..." },

    { 0, P, 0, "&Query", "&Lekérdezés" },
    { 1, C, 32847, "&Order...", "&Megbízás..." },
    { 1, C, 32933, "Summary by &Board...", "Összesítés &táblánként..." },

    { 0, P, 0, "&View", "&Nézet" },
    { 1, P, 0, "Su&mmaries", "Össze&sítések" },
    { 2, C, 32932, "&Equities...", "&Részvények..." },
    { 2, C, 32919, "&Indices", "&Indexek" },
    { 1, C, 32911, "&Boards", "&Táblák" },
    { 1, C, 32944, "Mar&kets", "&Piacok" },
    { 1, C, 32945, "&Instruments", "&Instrumentumok" },
    { 1, C, 32796, "S&ecurities...", "&Értékpapírok..." },
    { 1, C, 32983, "&Securities on Boards", "Értékpapírok a tá&blákon" },
    { 1, S },
    { 1, P, 0, "&Orders", "&Megbízások" },
    { 2, C, 32797, "&Orders", "&Megbízások" },
    { 2, C, ID_VIEW_UNMATCHED_ORDERS, "&Unmatched Orders", "&Nem teljesült megbízások" },
    { 2, C, 32780, "Order &counting", "Megbízás&számlálás" },
    { 1, C, 32798, "&Trades", "&Kötések" },
    { 1, C, 33146, "Last &N Trades", "&Utolsó N kötés" },
    { 1, C, 32946, "Negotiated &Deals", "Tárgyalásos &ügyletek" },
    { 1, C, 33148, "&Private Order Book", "Saját &ajánlati könyv" },
    { 1, C, 33179, "Ti&cker", "&Futószalag" },
    { 1, P, 0, "Securit&y Position", "Értékpapír-p&ozíció" },
    { 2, C, 32895, "&Firm", "&Cég" },
    { 2, C, 36001, "&Trading Account...", "&Kereskedési számla..." },
    { 1, P, 0, "Cas&h Position", "Pé&nzpozíció" },
    { 2, C, ID_VIEW_CASH_FIRM, "&Firm", "&Cég" },
    { 2, C, ID_VIEW_CASH_USER, "&User", "&Felhasználó" },
    { 2, C, ID_VIEW_CASH_ACCOUNT, "&Trading Account", "&Kereskedési számla" },
    { 1, C, 32790, "Trading &Accounts", "Kereskedési szám&lák" },
    { 1, S },
    { 1, C, 32841, "&Firms", "&Cégek" },
    { 1, C, ID_VIEW_USERS, "&Users", "F&elhasználók" },
    { 1, P, 0, "E&vents", "Esemén&yek" },
    { 2, C, 32981, "&Trading Events", "&Kereskedési események" },
    { 2, C, 36000, "&Control Events", "&Felügyeleti események" },
    { 2, C, 33029, "&Audit Events", "&Auditesemények" },
    { 2, C, 33030, "Audit T&ypes", "Audit&eseménytípusok" },
    { 1, C, 33017, "Alert &Logs", "&Riasztási napló" },
    { 1, C, 33144, "&Replies", "&Válaszok" },
    { 1, S },
    { 1, C, 32958, "&Go To...", "Ugr&ás..." },

    { 0, P, 0, "&News", "&Hírek" },
    { 1, C, 32967, "&List", "&Lista" },
    { 1, C, ID_SEND_NEWS, "&Send...", "&Küldés..." },

    { 0, P, 0, "&Messages", "&Üzenetek" },
    { 1, C, 32920, "&List", "&Lista" },
    { 1, C, ID_SEND_MESSAGE, "&Send...", "&Küldés..." },

    { 0, P, 0, "&Options", "&Beállítások" },
    { 1, C, ID_KV_OPTIONS_PASSWORD, "&Password...", "&Jelszó..." },
    { 1, C, ID_KV_OPTIONS_CALCULATOR, "&Calculator", "&Számológép" },
    { 1, C, ID_KV_OPTIONS_MOUSE, "&Mouse", "&Egér" },
    { 1, C, ID_KV_OPTIONS_UI, "&Windows", "&Ablakkezelés" },
    { 1, C, ID_KV_OPTIONS_SAVER_START, "Sa&ver Start", "Képernyőkímélő &indítása" },
    { 1, C, ID_KV_OPTIONS_SAVER_SETUP, "&Saver Setup", "Képernyőkímélő &beállítása" },
    { 1, S },
    { 1, C, ID_KV_BENCH_SETUP, "&Bench Setup...", "M&unkaállomás beállítása..." },
    { 1, C, ID_KV_CUSTOMIZE, "Customi&ze...", "&Testreszabás..." },
    { 1, C, ID_CONFIRM_OPERATIONS, "Con&firm Operations", "&Műveletek megerősítése" },
    { 1, C, ID_SUSPEND_NOTIFY, "Suspend Notif&y", "&Felfüggesztés jelzése" },
    { 1, S },
    { 1, C, ID_OPTIONS_DISPLAYORDER, "C&olumns...", "&Oszlopok..." },
    { 1, C, ID_OPTIONS_POPUP, "Pop&Up...", "&Helyi menü..." },
    { 1, C, ID_OPTIONS_TITLE, "&Title...", "&Cím..." },
    { 1, C, ID_OPTIONS_COLOR, "Co&lor...", "S&zínek..." },
    // The active table's grid commands, as the title row's corner offers them.
    { 1, P, 0, "&Grid", "Táb&lázat" },
    { 2, C, ID_GRID_ZOOMIN, "&Zoom In", "&Nagyítás" },
    { 2, C, ID_GRID_ZOOMOUT, "Zoo&m Out", "&Kicsinyítés" },
    { 2, C, ID_GRID_ZOOM100, "&No Zoom", "&Eredeti méret" },
    { 2, S },
    { 2, C, ID_SORT_DLG, "&Sort By...", "&Rendezés..." },
    { 2, C, ID_GRID_NOSORT, "N&o Sorting", "Ren&dezés nélkül" },
    { 2, S },
    { 2, C, ID_GRID_SIZETOCONTENT, "Size To &Content", "Méretezés a &tartalomhoz" },
    { 2, C, ID_GRID_SHRINKVIEW, "Shrink &Window", "Ablak &zsugorítása" },
    { 2, S },
    { 2, C, ID_GRID_EXCEL, "Link E&xcel", "E&xcel csatolása" },
    { 1, C, 57607, "P&rint...", "N&yomtatás..." },
    { 1, C, 57608, "Pr&int Preview", "&Nyomtatási kép" },
    { 1, S },
    { 1, P, 0, "S&ave", "Ment&és" },
    { 2, C, ID_KV_WORKSPACE_SAVE, "&Workspace...", "&Munkaterület..." },
    { 2, P, 0, "&Alerts", "&Riasztások" },
    { 3, C, 33007, "&Users...", "&Felhasználók..." },
    { 3, C, 33008, "&Firms...", "&Cégek..." },
    { 3, C, 33009, "&Securities...", "&Értékpapírok..." },
    { 3, C, 33192, "&Order counting...", "&Megbízásszámlálás..." },
    { 2, C, 33010, "Alert &Logs...", "Riasztási &napló..." },
    { 2, C, 33194, "&Default Selections...", "&Alapértelmezett választások..." },
    { 1, P, 0, "R&estore", "&Visszaállítás" },
    { 2, C, ID_KV_WORKSPACE_RESTORE, "&Workspace...", "&Munkaterület..." },
    { 2, P, 0, "&Alerts", "&Riasztások" },
    { 3, C, 33011, "&Users...", "&Felhasználók..." },
    { 3, C, 33012, "&Firms...", "&Cégek..." },
    { 3, C, 33013, "&Securities...", "&Értékpapírok..." },
    { 3, C, 33193, "&Order counting...", "&Megbízásszámlálás..." },
    { 2, C, 33014, "Alert &Logs...", "Riasztási &napló..." },
    { 2, C, 33195, "&Default Selections...", "&Alapértelmezett választások..." },
    { 1, P, 0, "Save o&n Logoff", "Mentés &kijelentkezéskor" },
    { 2, C, ID_KV_WORKSPACE_AUTOSAVE, "&Workspace", "&Munkaterület" },
    { 2, C, ID_SAVE_ALERTS_AT_LOGOFF, "&Alerts", "&Riasztások" },
    { 2, C, ID_SAVE_LOGS_AT_LOGOFF, "Alert &Logs", "Riasztási &napló" },
    { 1, S },
    { 1, C, ID_KV_WORKSPACE_1, "Workspace&1", "Munkaterület &1" },
    { 1, C, ID_KV_WORKSPACE_1 + 1, "Workspace&2", "Munkaterület &2" },
    { 1, C, ID_KV_WORKSPACE_1 + 2, "Workspace&3", "Munkaterület &3" },
    { 1, C, ID_KV_WORKSPACE_1 + 3, "Workspace&4", "Munkaterület &4" },
    { 1, C, ID_KV_WORKSPACE_5, "Workspace&5", "Munkaterület &5" },
    { 1, S },
    { 1, C, ID_TRAFFIC_AVERAGE, "Networ&k Traffic", "H&álózati forgalom" },
    { 1, C, ID_DIAGNOSTIC_FILE, "&Diagnostic File", "&Diagnosztikai fájl" },

    { 0, P, 0, "&Window", "&Ablak" },
    { 1, C, ID_KV_WINDOW_RESTORE, "&Restore", "&Előző méret" },
    { 1, C, ID_KV_WINDOW_MOVE, "&Move", "Át&helyezés" },
    { 1, C, ID_KV_WINDOW_SIZE, "&Size", "&Méretezés" },
    { 1, C, ID_KV_WINDOW_MINIMIZE, "Mi&nimize", "&Kis méret" },
    { 1, C, ID_KV_WINDOW_MAXIMIZE, "Ma&ximize", "&Teljes méret" },
    { 1, S },
    { 1, C, ID_KV_WINDOW_CLOSE_ALL, "Close &All", "Az összes &bezárása" },
    { 1, C, 35962, "Always on &Top", "Mindig &felül" },
    { 1, S },
    { 1, C, fw::cmd::WindowCascade, "&Cascade", "&Lépcsőzetes elrendezés" },
    { 1, C, fw::cmd::WindowTileHorz, "Tile &Horizontal", "&Vízszintes mozaik" },
    { 1, C, fw::cmd::WindowTileVert, "Tile &Vertical", "F&üggőleges mozaik" },
    { 1, C, fw::cmd::WindowArrange, "Arrange &Icons", "&Ikonok elrendezése" },
    { 1, C, fw::cmd::WindowNext, "Next &Window", "Következő &ablak" },
    { 1, S },
    { 1, C, fw::cmd::ViewStatusBar, "Status &Bar", "Állapot&sor" },

    { 0, P, 0, "&Help", "&Súgó" },
    { 1, C, ID_KV_APP_ABOUT, "&About kv32...", "A kv32 &névjegye..." },
};

// The menus are keyed by the same ids that CMainFrame returns for its logged-off and logged-on
// states.
constexpr fw::MenuTemplate kMenus[] = {
    { IDR_KV_LOGGED_OFF, kLoggedOffMenu },
    { IDR_KV_LOGGED_ON, kLoggedOnMenu },
};

// The keys a user of a desktop program expects for the frame's own commands; the user's
// table from the Shortcut Keys page replaces them once restored.
constexpr std::uint8_t kCtrl = fw::AccelVirtKey | fw::AccelControl;
// Each flag set marks the key as a virtual key, held with Control or with Shift.
constexpr std::uint8_t kShift = fw::AccelVirtKey | fw::AccelShift;
// Counted from F1 because the function keys' virtual codes follow each other: F2 is F1 + 1, F6 is
// F1 + 5.
constexpr std::uint16_t kF2 = fw::vk::F1 + 1, kF4 = fw::vk::F1 + 3, kF5 = fw::vk::F1 + 4, kF6 = fw::vk::F1 + 5;

// Logged off, Ctrl+L is the only key and runs the logon.
constexpr fw::AccelRecord kLoggedOffKeys[] = {
    { kCtrl, 'L', ID_KV_LOGON },
};

// 57607 and 57608 are the Print and Print Preview items' ids, so Ctrl+P and Ctrl+F2 run the same
// commands as the menu. kCtrl | fw::AccelShift gives Ctrl+Shift+L for logoff; F5 alone refreshes,
// while Shift+F5 cascades the windows.
constexpr fw::AccelRecord kLoggedOnKeys[] = {
    // Message 20519 tells the user to turn log printing on again with Ctrl+O.
    { kCtrl, 'O', ID_PRINT_LOG_ON },
    { kCtrl, 'P', 57607 },
    { kCtrl, kF2, 57608 },
    { kCtrl | fw::AccelShift, 'L', ID_KV_LOGOFF },
    { fw::AccelVirtKey, kF5, ID_KV_REFRESH },
    { kCtrl, kF6, fw::cmd::WindowNext },
    { kShift, kF5, fw::cmd::WindowCascade },
    { kShift, kF4, fw::cmd::WindowTileHorz },
};

// Keyed by the same resource ids as the menus, so each state's menu comes with its own keys.
constexpr fw::AccelTable kAccels[] = {
    { IDR_KV_LOGGED_OFF, kLoggedOffKeys },
    { IDR_KV_LOGGED_ON, kLoggedOnKeys },
};

// Both states carry the same window title in each language.
constexpr fw::StringEntry kStrings[] = {
    { IDR_KV_LOGGED_OFF, "kv32 Trader Workstation", "kv32 kereskedői munkaállomás" },
    { IDR_KV_LOGGED_ON, "kv32 Trader Workstation", "kv32 kereskedői munkaállomás" },
};

// One named set carries the strings, menus and key tables above to fw::addResources; the empty
// braces leave that part of the set empty.
const fw::ResourceSet kResources { "kv32-main-frame", kStrings, {}, kMenus, kAccels };

} // namespace

// Called from the CMainFrame constructor before it binds any commands.
void KvRegisterMainMenus()
{
    // A function-local static is initialised only once, so the resources are added on the first
    // call and every later call adds nothing; the comma expression runs the call and yields true.
    static const bool registered = (fw::addResources(kResources), true);
    (void)registered;
}
