// Every numeric field of every dialog the workstation registers, in the dialog's own class, in
// English and in Hungarian with the program's own number settings: the number the dialog sets
// on opening and every way a user enters one either leave the field showing the number it
// stores, digit for digit, or are refused where the user sees it with the field unchanged.
// The templates come from the program: one with numbers that the table of openers does not
// reach fails the test unless it is on the short list of templates not opened, with a reason.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "fw/core/resources.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "kv32/logic/res/dialog_templates.h"
#include "support/number_gestures.h"
#include "ui/dialogs/numbers/number_dialogs.h"
#include "ui/dialogs/numbers/number_field_check.h"

namespace numbertest {
namespace {

std::map<uint32_t, std::string> TemplatesWithNumbers()
{
    return ProgramTemplatesWith(
        [](const fw::DialogTemplate&, const fw::ControlDef& c) { return HoldsNumber(c); });
}

std::vector<uint32_t> NumberIds(uint32_t templateId)
{
    std::vector<uint32_t> ids;
    if (const fw::DialogTemplate* t = fw::findDialog(templateId))
        for (const fw::ControlDef& c : t->controls)
            if (HoldsNumber(c))
                ids.push_back(c.id);
    return ids;
}

std::string ClosedReason(uint32_t templateId, uint32_t fieldId)
{
    for (const ClosedField& c : ClosedFields())
        if (c.templateId == templateId && c.fieldId == fieldId)
            return c.reason;
    return {};
}

uint32_t FieldId(fw::Dialog& d, QWidget* field)
{
    for (uint32_t id : d.itemIds())
        if (d.item(id) == field)
            return id;
    return 0;
}

using NumberFieldCheck = NumberDialogFixture;

TEST_F(NumberFieldCheck, EveryNumericFieldOfEveryDialogShowsWhatItStoresOrRefusesVisibly)
{
    Kv32RegisterDialogTemplates();
    std::set<uint32_t> opened;
    size_t fieldsChecked = 0;
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const DialogOpener& opener : DialogOpeners()) {
            const std::string where = std::string(hungarian ? "hu " : "en ") + opener.name;
            opener.open(router, [&](fw::Dialog& dlg, const std::function<void(fw::Dialog&)>& prepare) {
                fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    opened.insert(d.templateId());
                    // Focus changes end an entry as they do for the user: the dialog is the active window.
                    ASSERT_TRUE(fw::test::showActive(d)) << where;
                    prepare(d);
                    // Each number the template holds is a numeric field of the opened dialog.
                    std::set<uint32_t> found;
                    for (QWidget* field : NumberFields(d))
                        found.insert(FieldId(d, field));
                    for (uint32_t id : NumberIds(d.templateId()))
                        EXPECT_TRUE(found.count(id) != 0 || ClosedReason(d.templateId(), id) != "")
                            << where << " (" << d.templateId() << "): the template's number " << id
                            << " is no numeric field of the opened dialog";
                    for (QWidget* field : NumberFields(d)) {
                        const uint32_t id = FieldId(d, field);
                        const std::string name = where + " (" + std::to_string(d.templateId()) + "), field "
                            + std::to_string(id);
                        for (const std::string& fault : ShownAgainstStored(field, "as the dialog set it"))
                            ADD_FAILURE() << name << ": " << fault;
                        if (!field->isVisibleTo(&d) || !field->isEnabled()) {
                            EXPECT_NE(ClosedReason(d.templateId(), id), "")
                                << name << ": closed to typing, and not on the list of closed fields";
                            continue;
                        }
                        ++fieldsChecked;
                        for (const std::string& fault : CheckEntries(field, hungarian))
                            ADD_FAILURE() << name << ": " << fault;
                        for (const std::string& fault : CheckArrivals(d, field, hungarian))
                            ADD_FAILURE() << name << ": " << fault;
                        const auto sent = [&] { return router.Requests().size(); };
                        for (const std::string& fault : CheckEntryEnds(d, field, hungarian, sent))
                            ADD_FAILURE() << name << ": " << fault;
                        for (const std::string& fault : CheckMends(field, hungarian, sent))
                            ADD_FAILURE() << name << ": " << fault;
                        for (const std::string& fault :
                            CheckGesturesThatEndNothing(d, field, hungarian, sent))
                            ADD_FAILURE() << name << ": " << fault;
                        for (const std::string& fault : CheckLetterAfterRefusal(field, hungarian, sent))
                            ADD_FAILURE() << name << ": " << fault;
                    }
                    d.onCancel();
                });
            });
        }
    }
    // Apart, as OK may close the dialog and what it sends stays in the session: OK after a press
    // released off Cancel, with a number just typed into the dialog's first open field.
    const auto records = [&] {
        std::vector<std::string> bytes;
        for (const kv32test::Msg& m : router.Requests())
            bytes.push_back(m.bytes);
        return bytes;
    };
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const DialogOpener& opener : DialogOpeners()) {
            const std::string where = std::string(hungarian ? "hu " : "en ") + opener.name;
            opener.open(router, [&](fw::Dialog& dlg, const std::function<void(fw::Dialog&)>& prepare) {
                fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << where;
                    prepare(d);
                    for (QWidget* field : NumberFields(d))
                        if (field->isVisibleTo(&d) && field->isEnabled()) {
                            for (const std::string& fault : CheckOkAfterCancelPress(d, field, records))
                                ADD_FAILURE() << where << " (" << d.templateId() << "), field "
                                              << FieldId(d, field) << ": " << fault;
                            break;
                        }
                    if (d.isVisible())
                        d.onCancel();
                });
            });
        }
    }
    // The program's templates with numbers, each opened in its class or listed with a reason.
    std::set<uint32_t> unopened;
    for (const UnopenedTemplate& u : UnopenedTemplates()) {
        unopened.insert(u.id);
        EXPECT_EQ(opened.count(u.id), 0u) << "template " << u.id << " is opened after all: " << u.reason;
    }
    for (const auto& [id, title] : TemplatesWithNumbers())
        EXPECT_TRUE(opened.count(id) != 0 || unopened.count(id) != 0)
            << "template " << id << " (" << title << ") holds numbers but no dialog class of it is opened";
    EXPECT_LE(UnopenedTemplates().size(), 3u) << "the list of templates not opened is meant to stay short";
    EXPECT_GT(fieldsChecked, 40u);
}

} // namespace
} // namespace numbertest
