// How each dialog class of the workstation that holds numeric fields is opened for the number
// field check: the class itself, built on the small market of the deal tests, a logged-on
// trader, one order and one deal, with the choices made that open its fields. The check takes
// the templates from the program and asks this table only how to build their classes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "fw/ui/dialog.h"
#include "support/kv32_fixture.h"
#include "ui/dialogs/deals/deal_fixture.h"

namespace numbertest {

// What the check does with an opened dialog: `prepare` makes the user's choices that open the
// dialog's fields (a board and a security, a box unticked); it runs inside the modal loop.
using DialogUse = std::function<void(fw::Dialog& dialog, const std::function<void(fw::Dialog&)>& prepare)>;

struct DialogOpener {
    const char* name;
    // Builds the dialog (queuing the host's answers it asks for first) and hands it to `use`.
    std::function<void(kv32test::ScriptedRouter& router, const DialogUse& use)> open;
};

// Nothing to choose: the dialog opens its fields itself.
inline const std::function<void(fw::Dialog&)> kNothing = [](fw::Dialog&) {};

// The filter dialogs open with "no filtering" ticked, which closes every other field.
void FilterOn(fw::Dialog& d);

// The dialog built from the arguments, with nothing to choose.
template <class TDialog, class... TArgs> DialogOpener Plain(const char* name, TArgs... args)
{
    return { name, [=](kv32test::ScriptedRouter&, const DialogUse& use) {
                TDialog dlg(args...);
                use(dlg, kNothing);
            } };
}

// A filter dialog over empty criteria, its fields opened.
template <class TDialog, class TCriteria> DialogOpener Filter(const char* name)
{
    return { name, [](kv32test::ScriptedRouter&, const DialogUse& use) {
                TCriteria criteria;
                TDialog dlg(criteria);
                use(dlg, FilterOn);
            } };
}

// A template with numbers that the check does not open, and why.
struct UnopenedTemplate {
    std::uint32_t id;
    const char* reason;
};

// A numeric field that stays closed to typing in the opened dialog, and why.
struct ClosedField {
    std::uint32_t templateId;
    std::uint32_t fieldId;
    const char* reason;
};

// The program's own templates (the core library's and the workstation's) with a control that
// `holds` says yes to, by id with their English titles.
std::map<std::uint32_t, std::string> ProgramTemplatesWith(
    const std::function<bool(const fw::DialogTemplate&, const fw::ControlDef&)>& holds);

// A template field that holds a number: a one-line edit marked for digits or right-aligned, as
// the program's templates mark every number it fills in.
bool HoldsNumber(const fw::ControlDef& c);

std::span<const DialogOpener> DialogOpeners();
std::span<const UnopenedTemplate> UnopenedTemplates();
std::span<const ClosedField> ClosedFields();

// The market, the trader, order 4711 and deal 77 in the tables; emptied again afterwards.
class NumberDialogFixture : public kv32test::Kv32Fixture {
protected:
    NumberDialogFixture();
    ~NumberDialogFixture() override;

    dealtest::DealSession deal;
};

} // namespace numbertest
