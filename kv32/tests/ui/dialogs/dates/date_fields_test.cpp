// Every date or time field that may be blank, in every dialog the workstation registers, in the
// dialog's own class, in English and in Hungarian: left blank as the dialog opened it, or emptied
// by Delete, the field stays blank under Enter, Tab, Shift+Tab, Escape and a click on OK, and the
// dialog reads no date or time there; Tab and Shift+Tab leave the field at once and Escape still
// cancels the dialog. The fields come from the program's templates; a template with a date or
// time that no opener builds fails the test unless it is on the short list below with its reason.
#include <gtest/gtest.h>

#include <QTest>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fw/core/resources.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/res/dialog_templates.h"
#include "support/number_gestures.h"
#include "ui/dialogs/dates/date_dialogs.h"
#include "ui/dialogs/numbers/number_field_check.h"

namespace datetest {
namespace {

using numbertest::DialogOpener;

std::map<uint32_t, std::string> TemplatesWithDates()
{
    return numbertest::ProgramTemplatesWith([](const fw::DialogTemplate&, const fw::ControlDef& c) {
        return c.kind == fw::ControlKind::DateTime;
    });
}

// The template's date and time fields that the opened dialog lets be blank.
std::vector<uint32_t> BlankableFields(fw::Dialog& d)
{
    std::vector<uint32_t> ids;
    if (const fw::DialogTemplate* t = fw::findDialog(d.templateId()))
        for (const fw::ControlDef& c : t->controls)
            if (auto* field = d.itemAs<fw::DateTimeField>(c.id);
                c.kind == fw::ControlKind::DateTime && field != nullptr && field->blankAllowed())
                ids.push_back(c.id);
    return ids;
}

bool OpenToTyping(fw::Dialog& d, uint32_t id)
{
    QWidget* field = d.item(id);
    return field->isVisibleTo(&d) && field->isEnabled();
}

// A field the dialog keeps from the user as it says itself: hidden, or shown read-only.
bool ShownOnlyOrHidden(fw::Dialog& d, uint32_t id)
{
    auto* field = d.itemAs<fw::DateTimeField>(id);
    return !field->isVisibleTo(&d) || field->isReadOnly();
}

enum class Start { AsOpened, Emptied };
enum class End { Enter, Tab, ShiftTab, Escape, ClickOk };

const char* Name(Start s)
{
    return s == Start::AsOpened ? "left blank" : "emptied by Delete";
}

const char* Name(End e)
{
    switch (e) {
    case End::Enter:
        return "Enter";
    case End::Tab:
        return "Tab";
    case End::ShiftTab:
        return "Shift+Tab";
    case End::Escape:
        return "Escape";
    case End::ClickOk:
        return "a click on OK";
    }
    return "";
}

// The field blank as the case starts it, with the focus in it. A field the dialog opened with a
// value is emptied by Delete; one it opened blank first gets a value from the Up key.
void StartIn(fw::Dialog& d, uint32_t id, Start start)
{
    d.gotoItem(id);
    if (start == Start::AsOpened)
        return;
    if (d.itemAs<fw::DateTimeField>(id)->isBlank())
        fw::test::pressKey(QKeyCombination(Qt::Key_Up));
    fw::test::pressKey(QKeyCombination(Qt::Key_Delete));
}

// OK, or where a dialog has none, its default button; 0 for neither.
uint32_t OkButton(fw::Dialog& d)
{
    if (QWidget* ok = d.item(fw::kIdOk); ok != nullptr && ok->isVisibleTo(&d))
        return fw::kIdOk;
    return d.item(d.defaultItem()) != nullptr ? d.defaultItem() : 0;
}

void Finish(fw::Dialog& d, End end)
{
    switch (end) {
    case End::Enter:
        fw::test::pressKey(QKeyCombination(Qt::Key_Return));
        break;
    case End::Tab:
        fw::test::pressKey(QKeyCombination(Qt::Key_Tab));
        break;
    case End::ShiftTab:
        fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
        break;
    case End::Escape:
        fw::test::pressKey(QKeyCombination(Qt::Key_Escape));
        break;
    case End::ClickOk:
        QTest::mouseClick(d.item(OkButton(d)), Qt::LeftButton);
        break;
    }
}

// Where the field is not blank after the case, or the key did not do what it does elsewhere.
std::vector<std::string> Judge(fw::Dialog& d, uint32_t id, End end)
{
    std::vector<std::string> faults;
    auto* field = d.itemAs<fw::DateTimeField>(id);
    if (!field->isBlank() || field->value().has_value() || !d.itemText(id).empty())
        faults.push_back("reads \"" + d.itemText(id) + "\", not blank");
    if ((end == End::Tab || end == End::ShiftTab) && d.focusId() == id)
        faults.push_back("the focus stayed in the field");
    if (end == End::Escape && d.isVisible())
        faults.push_back("Escape did not cancel the dialog");
    return faults;
}

struct Tally {
    std::set<uint32_t> opened;
    std::set<std::pair<uint32_t, uint32_t>> blankable; // template, field
    std::set<std::pair<uint32_t, uint32_t>> checked;
    // Closed to typing in some dialog without being hidden or read-only there.
    std::set<std::pair<uint32_t, uint32_t>> closedOtherwise;
    size_t cases = 0;
};

// One case in a freshly opened dialog of the opener: the keys that end the dialog.
void CheckClosingCase(kv32test::ScriptedRouter& router, const DialogOpener& opener, const std::string& where,
    uint32_t id, Start start, End end)
{
    opener.open(router, [&](fw::Dialog& dlg, const std::function<void(fw::Dialog&)>& prepare) {
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            ASSERT_TRUE(fw::test::showActive(d)) << where;
            prepare(d);
            const std::string name
                = where + ", field " + std::to_string(id) + ", " + Name(start) + ", " + Name(end);
            ASSERT_TRUE(OpenToTyping(d, id)) << name;
            // A dialog without OK or a default button (the market replay acts by its own buttons)
            // has no click on OK to try.
            if (end == End::ClickOk && OkButton(d) == 0) {
                d.onCancel();
                return;
            }
            StartIn(d, id, start);
            Finish(d, end);
            for (const std::string& fault : Judge(d, id, end))
                ADD_FAILURE() << name << ": " << fault;
            if (d.isVisible())
                d.onCancel();
        });
    });
}

using DateFieldCheck = numbertest::NumberDialogFixture;

TEST_F(DateFieldCheck, EveryBlankDateOrTimeStaysBlankUnderEveryKeyThatTypesNothing)
{
    Kv32RegisterDialogTemplates();
    const std::map<uint32_t, std::string> withDates = TemplatesWithDates();
    Tally tally;
    numbertest::ShownBoxes boxes; // what OK or Enter raises is answered on the program's own box
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const DialogOpener& opener : DateDialogOpeners()) {
            const std::string where = std::string(hungarian ? "hu " : "en ") + opener.name;
            // The fields as the dialog opens, and the keys that leave the dialog open, in one dialog.
            std::vector<std::pair<uint32_t, bool>> open; // field, opened blank
            opener.open(router, [&](fw::Dialog& dlg, const std::function<void(fw::Dialog&)>& prepare) {
                if (withDates.count(dlg.templateId()) == 0)
                    return;
                fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << where;
                    prepare(d);
                    tally.opened.insert(d.templateId());
                    for (const uint32_t id : BlankableFields(d)) {
                        tally.blankable.insert({ d.templateId(), id });
                        if (OpenToTyping(d, id))
                            open.push_back({ id, d.itemAs<fw::DateTimeField>(id)->isBlank() });
                        else if (!ShownOnlyOrHidden(d, id))
                            tally.closedOtherwise.insert({ d.templateId(), id });
                    }
                    for (const auto& [id, openedBlank] : open) {
                        for (const Start start : { Start::AsOpened, Start::Emptied }) {
                            if (start == Start::AsOpened && !openedBlank)
                                continue;
                            for (const End end : { End::Tab, End::ShiftTab }) {
                                StartIn(d, id, start);
                                Finish(d, end);
                                for (const std::string& fault : Judge(d, id, end))
                                    ADD_FAILURE() << where << ", field " << id << ", " << Name(start) << ", "
                                                  << Name(end) << ": " << fault;
                                ++tally.cases;
                            }
                        }
                        tally.checked.insert({ d.templateId(), id });
                    }
                    d.onCancel();
                });
            });
            // The keys that may end the dialog, each in a dialog of its own.
            for (const auto& [id, openedBlank] : open)
                for (const Start start : { Start::AsOpened, Start::Emptied }) {
                    if (start == Start::AsOpened && !openedBlank)
                        continue;
                    for (const End end : { End::Enter, End::Escape, End::ClickOk }) {
                        CheckClosingCase(router, opener, where, id, start, end);
                        ++tally.cases;
                    }
                }
        }
    }
    std::set<uint32_t> unopened;
    for (const numbertest::UnopenedTemplate& u : UnopenedDateTemplates()) {
        unopened.insert(u.id);
        EXPECT_EQ(tally.opened.count(u.id), 0u)
            << "template " << u.id << " is opened after all: " << u.reason;
    }
    for (const auto& [id, title] : withDates)
        EXPECT_TRUE(tally.opened.count(id) != 0 || unopened.count(id) != 0)
            << "template " << id << " (" << title
            << ") holds a date or time but no dialog class of it is opened";
    // A field that may be blank is checked in some opened dialog of its class, unless every
    // dialog of it hides the field or shows it read-only.
    for (const auto& field : tally.blankable)
        EXPECT_TRUE(tally.checked.count(field) != 0 || tally.closedOtherwise.count(field) == 0)
            << "template " << field.first << ", field " << field.second
            << " may be blank but is closed to typing in every dialog opened";
    EXPECT_LE(UnopenedDateTemplates().size(), 3u)
        << "the list of templates not opened is meant to stay short";
    EXPECT_GT(tally.checked.size(), 10u);
    EXPECT_GT(tally.cases, 100u);
}

} // namespace
} // namespace datetest
