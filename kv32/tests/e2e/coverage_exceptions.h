// The commands and other things that no scenario can touch, each with its reason: the coverage
// check asks no step for them, and the check that every handled command is reachable asks no
// menu item, button, context item or shortcut for the commands among them. Kept short: what a
// scenario cannot reach yet belongs in the backlog instead.
#pragma once

#include <vector>

#include "coverage_check.h"

inline const std::vector<CoverageException>& KvCoverageExceptions()
{
    static const std::vector<CoverageException> exceptions = {
        { "command 57670", "the empty command that fills a toolbar gap: running it does nothing to see" },
        { "command 57665", "Exit ends the program, which the player does itself after the last step" },
        // The program posts these to itself on an event; what the user meets is
        // the event's dialog or message box, which the dialogs' rule asks for.
        { "command 113", "posted when a news headline arrives (the received news dialog)" },
        { "command 115", "posted when the print log cannot print (a message box)" },
        { "command 32803", "posted when a message arrives (the received message dialog)" },
        { "command 35954", "posted when the host asks the workstation to log off" },
        { "command 35955", "posted after the host logged the user out (a message box)" },
        { "command 57680", "Next Window: the window area switches windows with Ctrl+Tab itself, on no menu" },
        { "command 35959",
            "posted at logon when the ticker was open at the last logoff (the ticker window)" },
        { "command 35960", "Open/Close Ticker Window: on no menu or toolbar (View > Ticker opens the ticker)" },
        // Rows of the permission table (always allowed) that no menu, toolbar,
        // shortcut or handler of the program names: nothing can run them.
        { "command 33002", "a permission row only: no menu item, button, shortcut or handler runs it" },
        { "command 33003", "a permission row only: no menu item, button, shortcut or handler runs it" },
    };
    return exceptions;
}
