// How each dialog class of the workstation that holds date or time fields is opened for the date
// field check: the number and typed text checks' openers, and openers of their own for the
// choices that open the dates (an order good till a date, amended or entered). The check takes
// the templates from the program and asks this table only how to build their classes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/dialogs/numbers/number_dialogs.h"

namespace datetest {

const std::vector<numbertest::DialogOpener>& DateDialogOpeners();

// A template with dates that the check does not open, and why.
struct UnopenedTemplate {
    std::uint32_t id;
    const char* reason;
};
std::span<const UnopenedTemplate> UnopenedDateTemplates();

// Why a field that may be blank stays closed to typing in every dialog opened; empty when it is
// not on the short list.
std::string ClosedDateReason(std::uint32_t templateId, std::uint32_t fieldId);

} // namespace datetest
