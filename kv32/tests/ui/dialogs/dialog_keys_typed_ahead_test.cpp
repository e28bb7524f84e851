// Every dialog template of the program and every type of the program's message box, in English and
// Hungarian, with every access key a person can use followed by Enter, and by Space, typed ahead
// (no turn of the event loop between the keys, as a busy window receives them): the dialog ends up
// exactly as with a pause after each key. The key acts when it is pressed, so Enter or Space meets
// the dialog as the key left it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeySequence>
#include <QLineEdit>
#include <map>
#include <string>
#include <vector>

#include "click_notes.h"
#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/test/type_ahead.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/text.h"
#include "kvcore/dialogs/message_box_dlg.h"
#include "program_dialogs.h"
#include "support/number_gestures.h"
#include "usable_keys.h"

namespace {

using kv32test::ClickNotes;
using kv32test::UsableKeys;

int KeyOf(const QString& caption)
{
    return kv32test::AccessKeyOf(caption);
}

// What the dialog shows after the keys: the clicks in order, the buttons checked, the control
// with the focus and the text of an edit that has it.
std::string Outcome(ClickNotes& d)
{
    std::string out = "clicks";
    for (const uint32_t id : d.clicks)
        out += " " + std::to_string(id);
    out += "; checked";
    for (const uint32_t id : d.itemIds())
        if (auto* button = qobject_cast<QAbstractButton*>(d.item(id));
            button != nullptr && button->isChecked())
            out += " " + std::to_string(id);
    out += "; focus " + std::to_string(d.focusId());
    if (auto* edit = qobject_cast<QLineEdit*>(d.item(d.focusId())))
        out += " \"" + fw::fromQt(edit->text()) + "\"";
    return out;
}

std::string TypedInto(const fw::DialogTemplate& t, const std::vector<fw::test::TypedKey>& keys, bool ahead)
{
    ClickNotes dialog(t);
    if (!fw::test::showActive(dialog))
        return "the dialog did not become the active window";
    if (ahead)
        fw::test::typeAhead(dialog, keys);
    else
        fw::test::typeOneByOne(dialog, keys);
    std::string out = Outcome(dialog);
    dialog.hide();
    return out;
}

class KeysTypedAhead : public ::testing::TestWithParam<bool> { };

TEST_P(KeysTypedAhead, EveryAccessKeyOfEveryDialogThenEnterOrSpaceActsAsWithAPause)
{
    fw::App app;
    const bool hungarian = GetParam();
    kv32test::Language language(hungarian);
    const std::vector<const fw::DialogTemplate*> dialogs = kv32test::ProgramDialogs();
    int compared = 0;
    for (const fw::DialogTemplate* t : dialogs) {
        std::map<int, uint32_t> keys;
        {
            ClickNotes probe(*t);
            if (!fw::test::showActive(probe)) {
                ADD_FAILURE() << "dialog " << t->id << " did not become the active window";
                continue;
            }
            keys = UsableKeys(probe);
            probe.hide();
        }
        for (const auto& [key, control] : keys)
            for (const Qt::Key after : { Qt::Key_Return, Qt::Key_Space }) {
                const std::vector<fw::test::TypedKey> typed
                    = { fw::test::typed(QKeyCombination(Qt::AltModifier, Qt::Key(key))),
                          fw::test::typed(after) };
                const std::string paused = TypedInto(*t, typed, false);
                const std::string ahead = TypedInto(*t, typed, true);
                ++compared;
                EXPECT_EQ(ahead, paused) << (hungarian ? "hu" : "en") << " dialog " << t->id << " ("
                                         << t->titleEn << "), the key of control " << control << " then "
                                         << (after == Qt::Key_Return ? "Enter" : "Space");
            }
    }
    EXPECT_GT(compared, 200);
    ::testing::Test::RecordProperty("compared", compared);
}

// The program's box of every type, Yes (or the first button) the default: each button's key, with
// Alt or alone, then Enter or Space at once gives that button's answer, as with a pause.
TEST_P(KeysTypedAhead, EveryButtonKeyOfEveryBoxThenEnterOrSpaceIsItsAnswer)
{
    fw::App app;
    const bool hungarian = GetParam();
    kv32test::Language language(hungarian);
    int answered = 0;
    for (const uint32_t type : kv32test::kBoxTypes)
        for (const uint32_t id : CMessageBoxDlg::ButtonsOf(type))
            for (const Qt::KeyboardModifier alt : { Qt::AltModifier, Qt::NoModifier })
                for (const Qt::Key after : { Qt::Key_Return, Qt::Key_Space })
                    for (const bool ahead : { true, false }) {
                        CMessageBoxDlg box("Sure?", type, 0);
                        int key = 0;
                        const int result = fw::test::runModal(box, [&](fw::Dialog& d) {
                            EXPECT_TRUE(fw::test::showActive(d));
                            key = KeyOf(qobject_cast<QAbstractButton*>(d.item(id))->text());
                            if (key == 0) {
                                d.endDialog(0);
                                return;
                            }
                            const std::vector<fw::test::TypedKey> typed
                                = { fw::test::typed(QKeyCombination(alt, Qt::Key(key))),
                                      fw::test::typed(after) };
                            if (ahead)
                                fw::test::typeAhead(d, typed);
                            else
                                fw::test::typeOneByOne(d, typed);
                            if (d.isVisible())
                                d.endDialog(0);
                        });
                        if (key == 0)
                            continue;
                        ++answered;
                        EXPECT_EQ(result, static_cast<int>(id))
                            << (hungarian ? "hu" : "en") << " type " << type << ", button " << id
                            << (alt == Qt::AltModifier ? " by Alt and its key" : " by its key alone")
                            << " then " << (after == Qt::Key_Return ? "Enter" : "Space")
                            << (ahead ? " typed ahead" : " apart");
                    }
    EXPECT_GT(answered, 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysTypedAhead, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hungarian" : "English"; });

} // namespace
