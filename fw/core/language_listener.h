#pragma once
// The one party told of every setting of the user interface's language (fw::setLanguage), after
// it: the windowing layer, whose own texts follow the language.
#include "fw/core/fw_core_api.h"
#include "fw/core/strings.h"

namespace fw {

FW_CORE_API void setLanguageListener(void (*listener)(Language));

} // namespace fw
