// The shortcut keys page in a property sheet, offscreen: what the lists show, the assign
// dialog, and that only an applied sheet changes the table in force.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "kvcore/dialogs/chooser_ids.h"
#include "kvcore/dialogs/shortcut_keys_page.h"
#include "kvcore/ui/hot_key_edit.h"

namespace {

// Fn(n) counts on from fw::vk::F1, so Fn(1) is F1 and Fn(5) is F1 + 4; the sum is narrowed to 16
// bits.
constexpr std::uint16_t Fn(int n)
{
    return static_cast<std::uint16_t>(fw::vk::F1 + n - 1);
}

// The AccelVirtKey flag is ORed into the flag byte of every record Key builds, so each one names a
// virtual key; mods adds AccelControl, AccelShift or AccelAlt bits, and cmd is the command to run,
// 0 where only the key matters, as in the HotKeyEdit cases.
fw::AccelRecord Key(std::uint16_t key, std::uint8_t mods = 0, std::uint16_t cmd = 0)
{
    return fw::AccelRecord { static_cast<std::uint8_t>(fw::AccelVirtKey | mods), key, cmd };
}

// A single KeyPress, with no release, is delivered synchronously; on a null target the fatal
// assertion returns from Press only, so the calling test goes on.
void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
}

// app is declared first, so it is built before anything that needs it and destroyed last.
struct ShortcutKeysPageTest : ::testing::Test {
    fw::App app;
    // Each entry is an id, a name and a description; 61536 is expected to be left out of the
    // page's macro list.
    const KvCommandList commands = {
        { 35940, "Log on", "Log on to the host" },
        { 61536, "Close", "Close the window" }, // a window-system command
        { 35941, "Log off", "Log off from the host" },
        { 35968, "Refresh", "Refresh the active window" },
    };
    // Refresh (35968) starts with F5 and Ctrl+R, and Log on (35940) with F2, in that order.
    KvShortcutTable table { { Key(Fn(5), 0, 35968), Key('R', fw::AccelControl, 35968),
        Key(Fn(2), 0, 35940) } };
    // Only Log off (35941) has a default, F9, so after Reset All it is the only command with a
    // key.
    const std::vector<fw::AccelRecord> defaults = { Key(Fn(9), 0, 35941) };
    // Counts calls of the callback that puts a table in force, one per applied sheet.
    int putInForce = 0;

    // The macro list's entry of a command.
    static int MacroIndex(fw::Dialog& page, std::uint32_t command)
    {
        // The scan compares each item's data with the command id, so -1 means the command is not
        // listed at all.
        for (int i = 0; i < page.itemCount(IDC_SHORTCUT_MACROS); ++i)
            if (page.itemData(IDC_SHORTCUT_MACROS, i) == command)
                return i;
        return -1;
    }
    // The strings come back in list order, so comparisons also check order, e.g. F5 before Ctrl+R
    // as the table stores them.
    static std::vector<std::string> Assigned(fw::Dialog& page)
    {
        std::vector<std::string> keys;
        for (int i = 0; i < page.itemCount(IDC_SHORTCUT_ASSIGNED); ++i)
            keys.push_back(page.itemString(IDC_SHORTCUT_ASSIGNED, i));
        return keys;
    }
};

TEST_F(ShortcutKeysPageTest, ListsCommandsWithTheirKeysAndAppliesOnlyOnApply)
{
    CShortcutKeysPage page(commands, table, defaults, [&](const KvShortcutTable&) { ++putInForce; });
    fw::PropertySheet sheet("Customize");
    sheet.addPage(page);
    fw::test::Script script;
    // The script answers the assign dialog that Create opens. Pressing F2 shows its present owner
    // Log on, because the table maps F2 to 35940; the next key replaces it, and Ctrl+Shift+F6
    // belongs to no command, so the owner field empties.
    script.expectDialog(IDD_ASSIGN_SHORTCUT, [](fw::Dialog& d) {
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)); // no key yet
        QWidget* field = d.item(IDC_SHORTCUT_NEW_KEY);
        Press(field, Qt::Key_F2);
        EXPECT_EQ(d.itemText(IDC_SHORTCUT_NEW_KEY), "F2");
        EXPECT_EQ(d.itemText(IDC_SHORTCUT_CURRENT), "Log on"); // where F2 goes now
        Press(field, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(d.itemText(IDC_SHORTCUT_NEW_KEY), "Ctrl+Shift+F6");
        EXPECT_EQ(d.itemText(IDC_SHORTCUT_CURRENT), "");
        d.userClick(fw::kIdOk);
    });
    fw::test::runModal(sheet, [&](fw::Dialog&) {
        // The page's own OK and Cancel stay hidden because the sheet supplies those buttons.
        EXPECT_TRUE(page.item(fw::kIdOk)->isHidden());
        EXPECT_TRUE(page.item(fw::kIdCancel)->isHidden());
        // Three, not four: the window-system command is filtered out.
        ASSERT_EQ(page.itemCount(IDC_SHORTCUT_MACROS), 3);
        EXPECT_EQ(MacroIndex(page, 61536), -1);
        page.userSelect(IDC_SHORTCUT_MACROS, MacroIndex(page, 35968));
        EXPECT_EQ(page.itemText(IDC_SHORTCUT_DESCRIPTION), "Refresh the active window");
        EXPECT_EQ(Assigned(page), (std::vector<std::string> { "F5", "Ctrl+R" }));
        // Create runs the scripted dialog; the key chosen there is appended after the command's
        // existing keys.
        page.userClick(IDC_SHORTCUT_CREATE);
        EXPECT_EQ(Assigned(page), (std::vector<std::string> { "F5", "Ctrl+R", "Ctrl+Shift+F6" }));
        EXPECT_TRUE(sheet.isApplyEnabled());
        // The page edits its own copy; the shared table keeps its three records until Apply.
        EXPECT_EQ(table.m_entries.size(), 3u) << "nothing in force before Apply";
        // Apply calls the callback once and appends the new record: Ctrl+Shift+F6 becomes Fn(6)
        // with AccelControl | AccelShift for 35968.
        sheet.userClick(fw::kIdApplyNow);
        EXPECT_EQ(putInForce, 1);
        EXPECT_EQ(table.m_entries.back(), Key(Fn(6), fw::AccelControl | fw::AccelShift, 35968));

        // The only key of a command removed: the list is empty, the command stays.
        page.userSelect(IDC_SHORTCUT_MACROS, MacroIndex(page, 35940));
        ASSERT_EQ(Assigned(page), (std::vector<std::string> { "F2" }));
        // Index 0 selects F2, the only key listed, so Remove has a key to act on.
        page.userSelect(IDC_SHORTCUT_ASSIGNED, 0);
        page.userClick(IDC_SHORTCUT_REMOVE);
        EXPECT_TRUE(Assigned(page).empty());
        EXPECT_NE(MacroIndex(page, 35940), -1);
        sheet.userClick(fw::kIdCancel);
    });
    EXPECT_TRUE(script.allAnswersUsed());
    // After the sheet closes, the table holds the three original records plus the applied one,
    // with F2 for Log on still at index 2.
    EXPECT_EQ(putInForce, 1) << "the removal after Apply was cancelled";
    EXPECT_EQ(table.m_entries.size(), 4u);
    EXPECT_EQ(table.m_entries[2], Key(Fn(2), 0, 35940));
}

// Reset All is confirmed with IDOK and replaces the page's keys with the defaults, so Log off
// shows F9; Cancel then leaves the shared table and the callback untouched.
TEST_F(ShortcutKeysPageTest, CancelledSheetKeepsTheTable)
{
    const std::vector<fw::AccelRecord> before = table.m_entries;
    CShortcutKeysPage page(commands, table, defaults, [&](const KvShortcutTable&) { ++putInForce; });
    fw::PropertySheet sheet("Customize");
    sheet.addPage(page);
    fw::test::Script script;
    script.answerMessageBox(fw::IDOK);
    fw::test::runModal(sheet, [&](fw::Dialog&) {
        page.userClick(IDC_SHORTCUT_RESET_ALL);
        page.userSelect(IDC_SHORTCUT_MACROS, MacroIndex(page, 35941));
        EXPECT_EQ(Assigned(page), (std::vector<std::string> { "F9" }));
        sheet.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(table.m_entries, before);
    EXPECT_EQ(putInForce, 0);
}

TEST_F(ShortcutKeysPageTest, ButtonsWithoutAChoiceExplainThemselves)
{
    // This page is built without the apply callback.
    CShortcutKeysPage page(commands, table, defaults);
    fw::PropertySheet sheet("Customize");
    sheet.addPage(page);
    fw::test::Script script;
    // The answers are used in order: the two explanations from Create with no command chosen and
    // Remove with no key chosen, then IDCANCEL for the Reset All question.
    script.answerMessageBox(fw::IDOK); // the two explanations offer nothing else
    script.answerMessageBox(fw::IDOK);
    script.answerMessageBox(fw::IDCANCEL);
    fw::test::runModal(sheet, [&](fw::Dialog&) {
        page.userClick(IDC_SHORTCUT_CREATE);
        page.userClick(IDC_SHORTCUT_REMOVE);
        page.userClick(IDC_SHORTCUT_RESET_ALL); // cancelled: nothing changes
        EXPECT_FALSE(sheet.isApplyEnabled());
        sheet.userClick(fw::kIdOk);
    });
    ASSERT_EQ(script.messageBoxes().size(), 3u);
    EXPECT_EQ(script.messageBoxes()[0], fw::loadString(IDS_SHORTCUT_SELECT_MACRO));
    EXPECT_EQ(script.messageBoxes()[1], fw::loadString(IDS_SHORTCUT_SELECT_SHORTCUT));
    EXPECT_EQ(script.messageBoxes()[2], fw::loadString(IDS_SHORTCUT_RESET_ALL));
    // MB_ICONMASK keeps only the icon bits of the box type, so other style flags do not affect the
    // comparison.
    EXPECT_EQ(script.messageBoxTypes()[0] & fw::MB_ICONMASK, fw::MB_ICONEXCLAMATION);
    EXPECT_EQ(table.m_entries.size(), 3u);
}

// KvAccelOfKey turns a Qt key and its modifiers into a record with command 0; keypad digits become
// Numpad codes (Key_7 becomes Numpad0 + 7), while a bare modifier or an unmapped key like
// Key_Eacute gives an empty record.
TEST(HotKeyEdit, KeysBecomeAcceleratorRecords)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        fw::AccelRecord expected;
    } const cases[] = {
        { Qt::Key_F5, Qt::NoModifier, Key(Fn(5)) },
        { Qt::Key_A, Qt::ControlModifier, Key('A', fw::AccelControl) },
        { Qt::Key_7, Qt::KeypadModifier, Key(fw::vk::Numpad0 + 7) },
        { Qt::Key_Delete, Qt::AltModifier | Qt::ShiftModifier,
            Key(fw::vk::Delete, fw::AccelAlt | fw::AccelShift) },
        { Qt::Key_Control, Qt::ControlModifier, fw::AccelRecord {} }, // a modifier alone
        { Qt::Key_Eacute, Qt::NoModifier, fw::AccelRecord {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvAccelOfKey(c.key, c.mods), c.expected) << c.key;

    // The edit keeps the last key it accepted: Tab leaves Shift+F3 in place, and Backspace clears
    // both the key and the text.
    KvHotKeyEdit edit;
    Press(&edit, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(edit.Key(), Key(Fn(3), fw::AccelShift));
    Press(&edit, Qt::Key_Tab); // the dialog's key
    EXPECT_EQ(edit.Key(), Key(Fn(3), fw::AccelShift));
    Press(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Key().key, 0);
    EXPECT_TRUE(edit.text().isEmpty());
}

} // namespace
