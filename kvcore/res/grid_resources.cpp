// The grid windows' popups and texts. A command's string is its prompt: the status-bar text,
// then after "\n" the tool tip.
#include "kvcore/res/grid_resources.h"

#include "kvcore/res/grid_ids.h"

namespace {

// Row layout as in the other tables: id, English, Hungarian. The IDS_ entries are plain labels and
// messages; IDS_EXCEL_LINKED_TO takes one %s, set on its own line between the two newlines. Every
// Command item in the two popups below has its id listed here, so each menu command has a prompt
// in this table.
constexpr fw::StringEntry kGridStrings[] = {
    { IDS_LINK_EXCEL, "Link E&xcel", "E&xcel csatolása" },
    { IDS_UNLINK_EXCEL, "Unlink E&xcel", "E&xcel leválasztása" },
    { IDS_CANNOT_START_EXCEL, "Cannot Start EXCEL", "Az EXCEL nem indítható" },
    { IDS_EXCEL_LINKED_TO, "The list is linked to the workbook\n%s\nwhich is rewritten whenever the list changes.",
        "A lista a következő munkafüzethez csatolva:\n%s\nA munkafüzet a lista minden változásakor frissül." },
    { IDS_FIT_CONTROL, "Fit Control", "Illesztett cella" },
    { IDS_UNFIX, "&Unfix", "Rögzítés &feloldása" },
    { IDS_FIX, "&Fix", "&Rögzítés" },
    { ID_OPTIONS_COLOR, "Set color set for the active window\nColor", "Az aktív ablak színeinek beállítása\nSzínek" },
    { ID_GRID_ZOOMIN, "Zoom-in\nZoom In", "Nagyítás\nNagyítás" },
    { ID_GRID_ZOOMOUT, "Zoom-out\nZoom Out", "Kicsinyítés\nKicsinyítés" },
    { ID_GRID_ZOOM100, "No Zoom\nNo Zoom", "Eredeti méret\nEredeti méret" },
    { ID_GRID_NOSORT, "Turn off sorting\nNo Sorting", "Rendezés kikapcsolása\nRendezés nélkül" },
    { ID_GRID_SIZETOCONTENT, "Size all columns to content\nSize To Content",
        "Minden oszlop méretezése a tartalomhoz\nMéretezés a tartalomhoz" },
    { ID_GRID_SHRINKVIEW, "Shrink window to size of grid\nShrink Window",
        "Az ablak zsugorítása a táblázat méretére\nAblak zsugorítása" },
    { ID_SORT_ASCENDING, "Sort column, smallest at top\nSort Ascending", "Oszlop rendezése, a legkisebb felül\nNövekvő" },
    { ID_SORT_DESCENDING, "Sort column, largest at top\nSort Descending",
        "Oszlop rendezése, a legnagyobb felül\nCsökkenő" },
    { ID_COL_NOSORT, "No sorting\nNo Sorting", "Nincs rendezés\nRendezés nélkül" },
    { ID_COL_SIZETOCONTENT, "Size this column to content\nSize To Content",
        "Az oszlop méretezése a tartalomhoz\nMéretezés a tartalomhoz" },
    { ID_COL_FIX, "(Un)Fix column on screen\nFix", "Oszlop rögzítése vagy feloldása a képernyőn\nRögzítés" },
    { ID_SORT_DLG, "Sort the active table\nSort By", "Az aktív táblázat rendezése\nRendezés" },
    { ID_GRID_EXCEL, "(Un)Link to Excel\nExcel", "Csatolás az Excelhez vagy leválasztás\nExcel" },
};

using fw::MenuEntryKind;

// Entries form a tree by their first field: level 0 is the popup itself with id 0, and the level-1
// rows are its items in display order. Separators give only level and kind. A '&' marks the
// following letter as the item's access key. The last item starts with the same label as
// IDS_LINK_EXCEL.
constexpr fw::MenuEntry kGridPopup[] = {
    { 0, MenuEntryKind::Popup, 0, "&Grid", "&Táblázat" },
    { 1, MenuEntryKind::Command, ID_OPTIONS_COLOR, "Co&lor...", "&Színek..." },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, ID_GRID_ZOOMIN, "&Zoom In", "&Nagyítás" },
    { 1, MenuEntryKind::Command, ID_GRID_ZOOMOUT, "Zoo&m Out", "&Kicsinyítés" },
    { 1, MenuEntryKind::Command, ID_GRID_ZOOM100, "&No Zoom", "&Eredeti méret" },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, ID_SORT_DLG, "&Sort By...", "&Rendezés..." },
    { 1, MenuEntryKind::Command, ID_GRID_NOSORT, "N&o Sorting", "Ren&dezés nélkül" },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, ID_GRID_SIZETOCONTENT, "Size To &Content", "Méretezés a &tartalomhoz" },
    { 1, MenuEntryKind::Command, ID_GRID_SHRINKVIEW, "Shrink &Window", "Ablak &zsugorítása" },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, ID_GRID_EXCEL, "Link E&xcel", "E&xcel csatolása" },
};

// Same layout as kGridPopup; its "&Fix" item has the same English and Hungarian text as IDS_FIX.
constexpr fw::MenuEntry kColumnPopup[] = {
    { 0, MenuEntryKind::Popup, 0, "&Column", "&Oszlop" },
    { 1, MenuEntryKind::Command, ID_SORT_ASCENDING, "Sort &Ascend.", "&Növekvő rendezés" },
    { 1, MenuEntryKind::Command, ID_SORT_DESCENDING, "Sort &Descend.", "&Csökkenő rendezés" },
    { 1, MenuEntryKind::Command, ID_COL_NOSORT, "No &Sorting", "Ren&dezés nélkül" },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, ID_COL_SIZETOCONTENT, "Size To &Content", "Méretezés a &tartalomhoz" },
    { 1, MenuEntryKind::Command, ID_COL_FIX, "&Fix", "&Rögzítés" },
};

// Binds each popup array to its IDM_ id from grid_ids.h, 52 for the grid popup and 53 for the
// column popup.
constexpr fw::MenuTemplate kGridMenus[] = {
    { IDM_GRID_POPUP, kGridPopup },
    { IDM_COLUMN_POPUP, kColumnPopup },
};

// The empty braces leave the set without dialogs, so strings and menus are registered together
// under "kvcore-grid".
const fw::ResourceSet kGridResources { "kvcore-grid", kGridStrings, {}, kGridMenus };

// Registered when the library loads, after kvcore's own strings.
[[maybe_unused]] const bool kRegistered = (fw::addResources(kGridResources), true);

} // namespace

// Returns the same set that is registered above, by reference to the file's static object.
const fw::ResourceSet& KvGridResources() { return kGridResources; }
