// Every dialog class with numbers that the number check opens (the order entry, the amendment, the
// withdrawal, the deal input and amendment, the market maker order, the tick, the permission and
// the rest), in English and in Hungarian: a number the field cannot take typed into its first open
// numeric field, a press on Cancel released off it, then each key a person has next on Cancel:
// Enter or Space cancels without a box; an access key, alone or with Alt, meets the waiting entry
// judged first: refused with its box, the field focused again, the dialog still open, and nothing
// sent.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QLabel>
#include <set>
#include <string>
#include <vector>

#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "kv32/logic/res/dialog_templates.h"
#include "support/keys_on_cancel.h"
#include "support/number_gestures.h"
#include "ui/dialogs/numbers/number_dialogs.h"
#include "ui/dialogs/numbers/number_field_check.h"

namespace numbertest {
namespace {

uint32_t FieldId(fw::Dialog& d, const QWidget* field)
{
    for (uint32_t id : d.itemIds())
        if (d.item(id) == field)
            return id;
    return 0;
}

// The letter of a label's access key that moves the focus to another control than the field (the
// only control with that key); 0 when the dialog has none.
char OtherFieldsLetter(fw::Dialog& d, const QWidget* field)
{
    std::vector<int> keys;
    std::vector<int> candidates;
    const auto keyOf = [](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        return key.isEmpty() ? 0 : int(key[0].key());
    };
    for (QLabel* label : d.findChildren<QLabel*>())
        if (label->buddy() != nullptr && label->isVisible()) {
            keys.push_back(keyOf(label->text()));
            if (label->buddy() != field && label->buddy()->isEnabled())
                candidates.push_back(keyOf(label->text()));
        }
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (b->isVisible())
            keys.push_back(keyOf(b->text()));
    for (const int key : candidates)
        if (key >= Qt::Key_A && key <= Qt::Key_Z && std::count(keys.begin(), keys.end(), key) == 1)
            return char('a' + (key - Qt::Key_A));
    return 0;
}

QWidget* FirstOpenField(fw::Dialog& d)
{
    for (QWidget* field : NumberFields(d))
        if (field->isVisibleTo(&d) && field->isEnabled())
            return field;
    return nullptr;
}

using WaitingEntryKeys = NumberDialogFixture;

TEST_F(WaitingEntryKeys, AnEntryLeftWaitingOffCancelIsJudgedBeforeAnyKeyActsInEveryDialog)
{
    Kv32RegisterDialogTemplates();
    // No function key: which one a dialog takes is its own (the dialogs' own tests press them).
    const size_t keyCount = kv32test::KeysOnCancel('a', Qt::Key_unknown).size();
    size_t checked = 0;
    std::set<std::string> driven;
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const DialogOpener& opener : DialogOpeners())
            for (size_t k = 0; k < keyCount; ++k) {
                std::string what = std::string(hungarian ? "hu " : "en ") + opener.name;
                opener.open(router, [&](fw::Dialog& dlg, const std::function<void(fw::Dialog&)>& prepare) {
                    ShownBoxes boxes;
                    size_t sentBefore = 0;
                    bool keyed = false;
                    bool openAfter = false;
                    bool fieldFocused = false;
                    bool cancels = false;
                    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                        ASSERT_TRUE(fw::test::showActive(d)) << what;
                        prepare(d);
                        QWidget* field = FirstOpenField(d);
                        const char letter = field != nullptr ? OtherFieldsLetter(d, field) : 0;
                        const kv32test::KeyOnCancel key = kv32test::KeysOnCancel(letter, Qt::Key_unknown)[k];
                        // Enter after the refusal acts on the field as the refusal left it: what
                        // it does then is the dialog's own (its tests).
                        if (field == nullptr || letter == 0 || d.item(fw::kIdCancel) == nullptr
                            || std::string(key.name).starts_with("Shift+Tab")) {
                            d.onCancel();
                            return;
                        }
                        const uint32_t id = FieldId(d, field);
                        what += " (" + std::to_string(d.templateId()) + "), field " + std::to_string(id)
                            + ", " + key.name;
                        cancels = key.cancels;
                        sentBefore = router.Requests().size();
                        d.gotoItem(id);
                        fw::test::typeKeys(RefusedText(field, hungarian).c_str());
                        kv32test::PressOffCancel(d);
                        key.press(d);
                        fw::test::processEvents();
                        keyed = true;
                        openAfter = d.isVisible();
                        fieldFocused = d.focusId() == id;
                        if (d.isVisible())
                            d.onCancel();
                    });
                    if (!keyed)
                        return;
                    driven.insert(opener.name);
                    ++checked;
                    EXPECT_EQ(router.Requests().size(), sentBefore) << what << ": something was sent";
                    EXPECT_EQ(result, fw::IDCANCEL) << what;
                    if (cancels) {
                        EXPECT_FALSE(openAfter) << what;
                        EXPECT_EQ(boxes.count(), 0u) << what << ": " << boxes.last();
                    } else {
                        EXPECT_TRUE(openAfter) << what;
                        EXPECT_EQ(boxes.count(), 1u) << what << ": " << boxes.last();
                        EXPECT_TRUE(fieldFocused) << what << ": the refused field has the focus back";
                    }
                });
            }
    }
    EXPECT_GT(checked, 80u);
    // Those without a label's key to another field, or without Cancel, have no such keys to meet.
    EXPECT_GT(driven.size(), 10u);
    ::testing::Test::RecordProperty("dialogs", int(driven.size()));
}

} // namespace
} // namespace numbertest
