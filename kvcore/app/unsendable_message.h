// The words for a character that the host's code page (Windows-1250) cannot carry: a typed text
// that holds one is not sent, and neither is a file's text brought in to be sent.
#pragma once

#include <string>

#include "kvcore/kvcore_api.h"

// The message that names it ("... cannot be sent: U+0416"), in the user's language.
KVCORE_API std::string KvUnsendableMessage(char32_t character);
// The same for a text the program keeps in a file of its own, which is Windows-1250 too
// ("... cannot be kept: U+0416").
KVCORE_API std::string KvUnkeepableMessage(char32_t character);
