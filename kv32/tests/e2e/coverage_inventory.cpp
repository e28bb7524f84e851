/*
 * Writes the inventory that the coverage check parses: one "table" line per template row, "never"
 * lines, "command" lines with their sources, and "dialog" lines marked buttonless where needed.
 * Commands are gathered from the row menus, two grid popups, the logged-on main menu, the
 * permission table and both command maps into one map, so each id gets a single line listing every
 * source.
 */
#include "coverage_inventory.h"

#include <map>
#include <set>
#include <string_view>

#include "fw/core/menu.h"
#include "fw/core/resources.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_menu.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/res/dialog_templates.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/res/grid_ids.h"

namespace {

// The probe asks the command maps for every id up to the framework's own
// range, so ranges bound by one handler count id by id.
constexpr std::uint32_t kFirstCommandId = 1;
constexpr std::uint32_t kLastCommandId = 0xEFFF;

// Walks popups recursively; separators and id 0 are skipped. The set lets an id found in several
// menus keep each source once.
void AddMenuCommands(const fw::Menu& menu, const std::string& from, std::map<std::uint32_t, std::set<std::string>>& out)
{
    for (const fw::Menu& item : menu.items()) {
        if (item.isPopup())
            AddMenuCommands(item, from, out);
        else if (!item.isSeparator() && item.id() != 0)
            out[item.id()].insert(from);
    }
}

// Only plain and default buttons count; a template with neither is reported as buttonless.
bool HasButton(const fw::DialogTemplate& t)
{
    for (const fw::ControlDef& c : t.controls)
        if (c.kind == fw::ControlKind::Button || c.kind == fw::ControlKind::DefaultButton)
            return true;
    return false;
}

bool IsOwnModule(std::string_view module)
{
    return module.starts_with("kvcore") || module.starts_with("kv32");
}

} // namespace

std::string KvCoverageInventory(CKvApp& app)
{
    // Called before the resource sets are read below, so the dialogs it registers can be among
    // them.
    Kv32RegisterDialogTemplates();

    std::string out;
    std::map<std::uint32_t, std::set<std::string>> commands;
    // Each row's menu, when one exists, is credited as "menu-<row id>".
    for (const CKvTemplateRow& row : app.m_templateRows) {
        out += "table " + std::to_string(row.id) + "\n";
        if (const fw::MenuTemplate* menu = fw::findMenu(row.id))
            AddMenuCommands(fw::buildMenu(*menu, fw::Language::English), "menu-" + std::to_string(row.id), commands);
    }
    for (const std::uint32_t popup : { std::uint32_t(IDM_GRID_POPUP), std::uint32_t(IDM_COLUMN_POPUP) })
        if (const fw::MenuTemplate* menu = fw::findMenu(popup))
            AddMenuCommands(fw::buildMenu(*menu, fw::Language::English), "menu-" + std::to_string(popup), commands);
    if (const fw::MenuTemplate* menu = fw::findMenu(IDR_KV_LOGGED_ON))
        AddMenuCommands(fw::buildMenu(*menu, fw::Language::English), "menu-main", commands);
    for (const CommandPermission& row : CommandPermissionTable()) {
        commands[row.commandId].insert("permission");
        // A msgType of -1 marks a command the permission table never allows.
        if (row.msgType == -1)
            out += "never " + std::to_string(row.commandId) + "\n";
    }
    const fw::CommandMap& appMap = app.commands();
    const fw::CommandMap* frameMap = app.GetMainFrame() != nullptr ? &app.GetMainFrame()->commands() : nullptr;
    // Asks every id from 1 to 0xEFFF. An id handled by both maps still gets "handler" only once.
    for (std::uint32_t id = kFirstCommandId; id <= kLastCommandId; ++id)
        if (appMap.findCommand(id) != nullptr || (frameMap != nullptr && frameMap->findCommand(id) != nullptr))
            commands[id].insert("handler");
    // The permission table ends with a row of zeros, which is no command.
    commands.erase(0);
    // The map gives ascending ids with sources sorted, e.g. "command 32994 handler menu-main
    // permission".
    for (const auto& [id, from] : commands) {
        out += "command " + std::to_string(id);
        for (const std::string& f : from)
            out += " " + f;
        out += "\n";
    }
    // Keyed by id, so a later module's template with the same id overwrites the earlier button
    // flag.
    std::map<std::uint32_t, bool> dialogs; // id -> the template has a button
    for (const fw::ResourceSet& set : fw::resourceSets())
        if (IsOwnModule(set.module))
            for (const fw::DialogTemplate& t : set.dialogs)
                dialogs[t.id] = HasButton(t);
    for (const auto& [id, button] : dialogs)
        out += "dialog " + std::to_string(id) + (button ? "" : " buttonless") + "\n";
    return out;
}
