// What a person does after a mouse press on a dialog's Cancel released off the button: the entry of
// the field the press left waits, and the focus is on Cancel. Each key that follows either acts on
// the dialog (it must meet the waiting entry judged first) or cancels it (as a click on Cancel).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPoint>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/test/box_keys.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/dialog.h"
#include "support/number_gestures.h"

namespace kv32test {

// The press on Cancel, released off it.
inline void PressOffCancel(fw::Dialog& d)
{
    QWidget* cancel = d.item(fw::kIdCancel);
    QTest::mousePress(cancel, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(cancel, Qt::LeftButton, {}, QPoint(-20, -20));
}

struct KeyOnCancel {
    const char* name;
    std::function<void(fw::Dialog&)> press;
    bool cancels; // else the waiting entry is judged before the key acts
};

// The keys, for a dialog whose access key `letter` (lower case, in the language shown) moves the
// focus to another field than the one waiting, and whose `sendKey` sends or steps what it holds
// (Qt::Key_unknown: none is pressed).
inline std::vector<KeyOnCancel> KeysOnCancel(char letter, Qt::Key sendKey)
{
    const Qt::Key letterKey = static_cast<Qt::Key>(Qt::Key_A + (letter - 'a'));
    std::vector<KeyOnCancel> keys = {
        { "Enter on Cancel", [](fw::Dialog&) { fw::test::pressKey(Qt::Key_Return); }, true },
        { "Space on Cancel", [](fw::Dialog&) { fw::test::pressKey(Qt::Key_Space); }, true },
        { "an access key alone", [letter](fw::Dialog&) { fw::test::typeKeys(std::string(1, letter).c_str()); },
            false },
        { "an access key with Alt", [letterKey](fw::Dialog&) { fw::test::pressKey(Qt::ALT | letterKey); },
            false },
        { "the function key", [sendKey](fw::Dialog&) { fw::test::pressKey(sendKey); }, false },
        { "Shift+Tab to OK and Enter",
            [](fw::Dialog&) {
                fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
                fw::test::pressKey(Qt::Key_Return);
            },
            false },
    };
    if (sendKey == Qt::Key_unknown)
        keys.erase(keys.begin() + 4);
    return keys;
}

// A dialog that sends to the host, as the keys on its Cancel meet it: made anew for each case,
// with what the user had done before (a quote taken, an account chosen); the host answers
// whatever goes out, and the test asks whether anything did.
struct DialogSending {
    std::function<std::unique_ptr<fw::Dialog>()> make;
    std::function<void(fw::Dialog&)> prepare = [](fw::Dialog&) { };
    std::function<void()> answerAnything;
    std::function<bool()> nothingSent;
};

// A number typed into `field` that the dialog must refuse: one that reads two ways, or a
// decimal where whole numbers go, as typed in each language's number settings.
struct WaitingEntry {
    uint32_t field;
    const char* what;
    const char* en;
    const char* hu;
};

inline std::string InLanguage(bool hungarian, const std::string& what)
{
    return std::string(hungarian ? "hu " : "en ") + what;
}

// Tab to Cancel and Enter (or Space) sends nothing, whatever `field` holds, in both languages.
inline void CheckTabToCancelSendsNothing(const DialogSending& kind, uint32_t field)
{
    for (const bool hungarian : { false, true })
        for (const fw::test::Road road : { fw::test::Road::TabEnter, fw::test::Road::TabSpace }) {
            const Language language(hungarian);
            const std::string what = InLanguage(hungarian, fw::test::roadName(road));
            kind.answerAnything();
            fw::test::Script script;
            const std::unique_ptr<fw::Dialog> dlg = kind.make();
            bool reached = false;
            const int result = fw::test::runModal(*dlg, [&](fw::Dialog& d) {
                ASSERT_TRUE(fw::test::showActive(d)) << what;
                kind.prepare(d);
                d.gotoItem(field);
                fw::test::typeKeys("250");
                reached = fw::test::pressButton(d, *qobject_cast<QAbstractButton*>(d.item(fw::kIdCancel)), road);
                if (d.isVisible())
                    d.onCancel();
            });
            EXPECT_TRUE(reached) << what;
            EXPECT_EQ(result, fw::IDCANCEL) << what;
            EXPECT_TRUE(kind.nothingSent()) << what;
            EXPECT_TRUE(script.messageBoxes().empty()) << what;
        }
}

// Each entry left waiting by a press on Cancel released off it, then each key of KeysOnCancel:
// a key that cancels does so without a box; any other meets the entry judged first, refused with
// its box, the field focused again and the dialog still open. Nothing is sent either way.
inline void CheckEntriesLeftWaitingOffCancel(const DialogSending& kind, const std::vector<WaitingEntry>& entries,
    char accessLetterEn, char accessLetterHu, Qt::Key sendKey)
{
    for (const bool hungarian : { false, true })
        for (const WaitingEntry& entry : entries)
            for (const KeyOnCancel& key : KeysOnCancel(hungarian ? accessLetterHu : accessLetterEn, sendKey)) {
                const Language language(hungarian);
                const std::string what = InLanguage(hungarian, std::string(entry.what) + ", " + key.name);
                kind.answerAnything();
                fw::test::Script script;
                script.answerMessageBox(fw::IDOK); // the refusal
                const std::unique_ptr<fw::Dialog> dlg = kind.make();
                bool openAfter = false;
                bool fieldFocused = false;
                const int result = fw::test::runModal(*dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << what;
                    kind.prepare(d);
                    d.gotoItem(entry.field);
                    fw::test::typeKeys(hungarian ? entry.hu : entry.en);
                    PressOffCancel(d);
                    key.press(d);
                    fw::test::processEvents();
                    openAfter = d.isVisible();
                    fieldFocused = d.focusId() == entry.field;
                    if (d.isVisible())
                        d.onCancel();
                });
                EXPECT_TRUE(kind.nothingSent()) << what;
                EXPECT_EQ(result, fw::IDCANCEL) << what;
                if (key.cancels) {
                    EXPECT_FALSE(openAfter) << what;
                    EXPECT_TRUE(script.messageBoxes().empty()) << what;
                } else {
                    EXPECT_TRUE(openAfter) << what;
                    EXPECT_EQ(script.messageBoxes().size(), 1u) << what;
                    EXPECT_TRUE(fieldFocused) << what << ": the refused field has the focus back";
                }
            }
}

} // namespace kv32test
