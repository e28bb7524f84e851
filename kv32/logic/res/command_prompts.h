// The status-bar prompts of the list windows' own commands (context menus) and of the main
// menu's Print Log On, in English and Hungarian under the command ids: the main frame shows the
// prompt while the user points at a command.
#pragma once

#include <span>

#include "fw/core/resources.h"

std::span<const fw::StringEntry> Kv32CommandPrompts();
// Adds the prompts to the program's strings once.
void Kv32RegisterCommandPrompts();
