// How each dialog class whose only widgets of the program are lists to choose from (no number,
// date or typed text, so the number, date and text checks do not open it) is opened for the class
// tests over dialogs: the class itself on the number check's small market.
#pragma once

#include <span>

#include "ui/dialogs/numbers/number_dialogs.h"

namespace choicetest {

std::span<const numbertest::DialogOpener> ChoiceDialogOpeners();

// The templates with such lists that no opener builds, and why.
std::span<const numbertest::UnopenedTemplate> UnopenedChoiceTemplates();

} // namespace choicetest
