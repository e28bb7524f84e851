// The status texts and short names ("status text\nshort name") of the commands on the Trading
// and View toolbars: the buttons show the short name, the status bar the text, and the
// Customize sheet lists the commands by them.
#pragma once

#include <span>

#include "fw/core/strings.h"

// Registers the texts once; the toolbars' definitions call it before any bar is built.
void Kv32RegisterToolbarStrings();
std::span<const fw::StringEntry> Kv32ToolbarStrings();
