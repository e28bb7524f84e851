// The table windows' texts. A command's string is its prompt: the status-bar text, then after
// "\n" the tool tip.
#include "fw/core/resources.h"
#include "kvcore/res/table_ids.h"

namespace {

// Each entry gives a string id, then its English text, then the same text in a second language; a
// translation keeps the same "\n" split so that the tool tip stays apart from the prompt.
constexpr fw::StringEntry kStrings[] = {
    { IDS_COLUMNS_CAPTION, "Columns", "Oszlopok" },
    { ID_OPTIONS_DISPLAYORDER, "Set column set for the active window\nColumns",
        "Az aktív ablak oszlopainak beállítása\nOszlopok" },
    { ID_OPTIONS_POPUP, "Define popup for active window\nPopUp",
        "Az aktív ablak helyi menüjének megadása\nHelyi menü" },
    { ID_OPTIONS_TITLE, "Set title for the active window\nTitle", "Az aktív ablak címének beállítása\nCím" },
    { ID_WINDOW_ALWAYSONTOP, "Always on top application window\nAlways on Top",
        "Mindig a többi fölött maradó ablak\nMindig felül" },
    { ID_FILE_PRINT, "Print the active window\nPrint", "Az aktív ablak nyomtatása\nNyomtatás" },
    { ID_FILE_PRINT_PREVIEW, "Show the printed pages of the active window\nPrint Preview",
        "Az aktív ablak nyomtatási képének megjelenítése\nNyomtatási kép" },
};

// The set is registered under the name "kvcore-table" and refers to kStrings, which lives for the
// whole program.
const fw::ResourceSet kResources { "kvcore-table", kStrings };

// Registration runs during this unit's static initialization: the comma expression calls
// fw::addResources and yields true, and [[maybe_unused]] keeps the unread flag from drawing a
// warning.
[[maybe_unused]] const bool kRegistered = (fw::addResources(kResources), true);

} // namespace
