// Texts the user types that go to the host: the records are built in Windows-1250, the host's
// code page, so a character without a Windows-1250 form would leave as '?'. A dialog asks here
// before it sends; a text with such a character is refused with the character named, nothing sent.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fw/core/resources.h"
#include "kvcore/app/unsendable_message.h"
#include "kvcore/kvcore_api.h"

namespace fw {
class Dialog;
}

// A control of a template whose text the user types and the dialog sends as it stands: a one-line
// or multi-line edit or an editable combo box that is not read-only and does not take a number
// (digits only or right-aligned, which the numeric edits serve).
KVCORE_API bool KvTypedTextControl(const fw::ControlDef& control);

// The first character of a typed text that has no Windows-1250 form, or nothing when every one
// has one.
KVCORE_API std::optional<char32_t> KvUnsendableCharacter(const QString& typed);

// Every typed text field of the dialog's template that is shown and open to typing holds only
// characters the host's code page carries; otherwise false, the user told which character of
// which field (the first) cannot be sent, and that field given the focus. The fields in
// `keptLocal` never go to the host and take any character.
KVCORE_API bool KvSendableFields(fw::Dialog& dialog, std::span<const std::uint32_t> keptLocal = {});

// The fields in `keptInFile` are written to a file of the user's own, which is Windows-1250 as
// well: the same refusal, with words that say the character cannot be kept.
KVCORE_API bool KvKeepableFields(fw::Dialog& dialog, std::span<const std::uint32_t> keptInFile);
