// Every dialog template the program registers (the core library's and the workstation's) and the
// common dialogs' own: the members of the class tests over dialogs.
#pragma once

#include <string_view>
#include <vector>

#include "fw/core/resources.h"
#include "fw/ui/commondlg.h"
#include "kv32/logic/res/dialog_templates.h"

namespace kv32test {

inline std::vector<const fw::DialogTemplate*> ProgramDialogs()
{
    Kv32RegisterDialogTemplates();
    std::vector<const fw::DialogTemplate*> dialogs;
    for (const fw::ResourceSet& set : fw::resourceSets()) {
        const std::string_view module = set.module;
        if (module.starts_with("kvcore") || module.starts_with("kv32"))
            for (const fw::DialogTemplate& t : set.dialogs)
                dialogs.push_back(&t);
    }
    for (const fw::DialogTemplate& t : fw::commonDialogResources().dialogs)
        dialogs.push_back(&t);
    return dialogs;
}

} // namespace kv32test
