#include "kvcore/app/unsendable_message.h"

#include <cstdio>

#include "fw/core/strings.h"
#include "kvcore/res/ids.h"

std::string KvUnsendableMessage(char32_t character)
{
    // The message is Windows-1250 text, which has no form for the character to show it in, so
    // the box names it by its code.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    return fw::loadString(IDS_TEXT_NOT_SENDABLE) + code;
}
