#include "kvcore/app/unsendable_message.h"

#include <cstdint>
#include <cstdio>

#include "fw/core/strings.h"
#include "kvcore/res/ids.h"

namespace {

// The message is Windows-1250 text, which has no form for the character to show it in, so the
// box names it by its code.
std::string NamedByCode(std::uint32_t stringId, char32_t character)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    return fw::loadString(stringId) + code;
}

} // namespace

std::string KvUnsendableMessage(char32_t character)
{
    return NamedByCode(IDS_TEXT_NOT_SENDABLE, character);
}

std::string KvUnkeepableMessage(char32_t character)
{
    return NamedByCode(IDS_TEXT_NOT_KEPT, character);
}
