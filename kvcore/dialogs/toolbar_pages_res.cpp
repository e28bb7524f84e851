// Texts and templates of the "Toolbars" and "Commands" pages, registered when the library loads.
#include "fw/core/resources.h"
#include "kvcore/dialogs/toolbar_pages.h"

namespace {

using fw::ControlDef;
using fw::ControlKind;

// The one text of these pages, the label of a separator entry, given in both of its languages.
constexpr fw::StringEntry kStrings[] = {
    { IDS_TOOLBAR_SEPARATOR, "(separator)", "(elválasztó)" },
};

// The "Toolbars" page: a list of toolbars, a visibility check box and a reset button for the
// selected one, then three check boxes that apply to every toolbar. Each entry gives an id, a
// kind, two numbers, two texts and, where present, further layout values and a style.
constexpr ControlDef kToolBars[] = {
    { fw::kStaticId, ControlKind::Label, 0, 0, "&Toolbars:", "&Eszköztárak:" },
    { IDC_TOOLBARS_LIST, ControlKind::ListBox, 1, 0, nullptr, nullptr, 4, 1, fw::StyleNone, 28 },
    { IDC_TOOLBARS_VISIBLE, ControlKind::CheckBox, 1, 1, "&Visible", "&Látható" },
    { IDC_TOOLBARS_RESET, ControlKind::Button, 2, 1, "&Reset", "&Visszaállítás" },
    { IDC_TOOLBARS_TOOLTIPS, ControlKind::CheckBox, 5, 0, "Sho&w tooltips", "&Gombleírások megjelenítése", 1, 2 },
    { IDC_TOOLBARS_FLYBY, ControlKind::CheckBox, 6, 0, "Show help in the &status bar",
        "Súgó az állapot&sorban", 1, 2 },
    { IDC_TOOLBARS_LARGE, ControlKind::CheckBox, 7, 0, "&Large buttons", "&Nagy gombok", 1, 2 },
    { fw::kIdOk, ControlKind::Button, 8, 0, "OK", "OK", 1, 1, fw::StyleHidden },
    { fw::kIdCancel, ControlKind::Button, 8, 1, "Cancel", "Mégse", 1, 1, fw::StyleHidden },
};

// The "Commands" page: categories with their commands, a description of the selected command, and
// a chosen toolbar's buttons with "Add" and "Remove" beside them. The description starts with
// empty texts.
constexpr ControlDef kCommands[] = {
    { fw::kStaticId, ControlKind::Label, 0, 0, "Cate&gories:", "&Kategóriák:" },
    { IDC_TOOLBAR_GROUPS, ControlKind::ListBox, 1, 0, nullptr, nullptr, 3, 1, fw::StyleNone, 18 },
    { fw::kStaticId, ControlKind::Label, 0, 1, "Co&mmands:", "&Parancsok:" },
    { IDC_TOOLBAR_COMMANDS, ControlKind::ListBox, 1, 1, nullptr, nullptr, 3, 1, fw::StyleNone, 26 },
    { fw::kStaticId, ControlKind::Label, 4, 0, "Description", "Leírás" },
    { IDC_TOOLBAR_DESCRIPTION, ControlKind::Label, 4, 1, "", "", 1, 2, fw::StyleNone, 40 },
    { fw::kStaticId, ControlKind::Label, 5, 0, "Tool&bar:", "Eszköz&tár:" },
    { IDC_TOOLBAR_BAR, ControlKind::ComboList, 5, 1, nullptr, nullptr, 1, 1, fw::StyleNone, 26 },
    { fw::kStaticId, ControlKind::Label, 6, 0, "B&uttons:", "&Gombok:" },
    { IDC_TOOLBAR_BUTTONS, ControlKind::ListBox, 6, 1, nullptr, nullptr, 3, 1, fw::StyleNone, 26 },
    { IDC_TOOLBAR_ADD, ControlKind::Button, 6, 2, "&Add", "&Hozzáadás" },
    { IDC_TOOLBAR_REMOVE, ControlKind::Button, 7, 2, "&Remove", "&Eltávolítás" },
    { fw::kIdOk, ControlKind::Button, 9, 1, "OK", "OK", 1, 1, fw::StyleHidden },
    { fw::kIdCancel, ControlKind::Button, 9, 2, "Cancel", "Mégse", 1, 1, fw::StyleHidden },
};

// Both dialog ids carry the same caption, so the two pages show the same title. Each id is tied to
// its own control array.
constexpr fw::DialogTemplate kDialogs[] = {
    { IDD_TOOLBARS, "Toolbars", "Eszköztárak", kToolBars },
    { IDD_TOOLBAR_COMMANDS, "Toolbars", "Eszköztárak", kCommands },
};

// The set's name labels these strings and templates as one group when they are added to the
// framework.
const fw::ResourceSet kResources { "kvcore-toolbar-pages", kStrings, kDialogs };
// The comma operator makes addResources run while this file's statics are initialised, before any
// code can ask for these ids. The bool exists only to hold that call, and the attribute keeps the
// compiler from warning that it is never read.
[[maybe_unused]] const bool kRegistered = (fw::addResources(kResources), true);

} // namespace
