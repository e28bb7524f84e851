// How each dialog class of the workstation that holds date or time fields is opened for the date
// field check: the number and typed text checks' openers, and openers of their own for the
// choices that open the dates (an order good till a date, amended or entered, a deal settling on
// a day amended). The check takes the templates from the program and asks this table only how to
// build their classes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/dialogs/numbers/number_dialogs.h"

namespace datetest {

const std::vector<numbertest::DialogOpener>& DateDialogOpeners();

// The templates with dates that the check does not open, and why.
std::span<const numbertest::UnopenedTemplate> UnopenedDateTemplates();

} // namespace datetest
