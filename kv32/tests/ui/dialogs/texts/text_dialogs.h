// How each dialog class of the workstation that holds typed text fields and is not among the number
// check's openers is opened for the typed text check: the class itself on the number check's small
// market, with the reference data it needs put in the tables while it is open.
#pragma once

#include <cstdint>
#include <span>

#include "fw/core/resources.h"

#include "ui/dialogs/numbers/number_dialogs.h"

namespace texttest {

std::span<const numbertest::DialogOpener> TextDialogOpeners();

// A text of the template that the user types and the dialog sends to the host (the program's own
// texts, kept to itself, take any character).
bool SentTypedText(std::uint32_t templateId, const fw::ControlDef& control);

// The templates with such texts that the check does not open, and why.
std::span<const numbertest::UnopenedTemplate> UnopenedTextTemplates();

} // namespace texttest
