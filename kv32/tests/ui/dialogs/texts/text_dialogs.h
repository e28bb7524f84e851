// How each dialog class of the workstation that holds typed text fields and is not among the number
// check's openers is opened for the typed text check: the class itself on the number check's small
// market, with the reference data it needs put in the tables while it is open.
#pragma once

#include <span>

#include "ui/dialogs/numbers/number_dialogs.h"

namespace texttest {

std::span<const numbertest::DialogOpener> TextDialogOpeners();

} // namespace texttest
