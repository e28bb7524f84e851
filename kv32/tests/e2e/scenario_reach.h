// How a user reaches a command now: on the main menu as it shows, on a visible toolbar, on the
// context menus of the window in front, or by a shortcut key; and running it that way.
#pragma once

#include <cstdint>
#include <string>

class CMainFrameCore;

struct ScenarioReach {
    enum class Way { None, Menu, Context, Toolbar, Shortcut };
    Way way = Way::None;
    unsigned contextMenuId = 0; // the popup of the window in front that holds it (0: its own)
};

const char* ScenarioWayName(ScenarioReach::Way way);
// The first way a user finds the command, in the order above.
ScenarioReach FindUserReach(CMainFrameCore& frame, std::uint32_t id);
// Runs the command the way it was found; false when nothing ran it.
bool RunByUserReach(CMainFrameCore& frame, std::uint32_t id, const ScenarioReach& reach);
