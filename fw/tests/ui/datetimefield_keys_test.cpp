// The keys of a date or time field that may be blank, as a user meets them in a shown dialog in
// English and in Hungarian: an empty group stays empty under every key that types nothing into it
// (Enter, Tab, Shift+Tab, Escape, Space, a sign, a click elsewhere or on OK), and the dialog reads
// no date or time; a digit or an arrow key starts a value; Tab leaves the field at once; the arrow
// keys move between its parts. Keys follow one another without a turn of the event loop, as a user typing
// ahead gives them.
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/dialog.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The dialog id and its control ids, used both by the template and by the tests.
enum : uint32_t {
    kWhenDlg = 64031,
    kName = 4311,
    kWhen = 4312,
    kAt = 4313,
    kNote = 4314,
};

// Tab order follows these rows, as the tests expect it: name, date, time, note. The two DateTime
// controls carry extra values and style flags: both allow a blank value, and kAt also has
// StyleTime.
constexpr fw::ControlDef kControls[] = {
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "&Name", "&Név" },
    { kName, fw::ControlKind::Edit, 0, 1 },
    { fw::kStaticId, fw::ControlKind::Label, 1, 0, "&Until", "&Eddig" },
    { kWhen, fw::ControlKind::DateTime, 1, 1, nullptr, nullptr, 1, 1, fw::StyleAllowBlank },
    { fw::kStaticId, fw::ControlKind::Label, 2, 0, "&Time", "&Idő" },
    { kAt, fw::ControlKind::DateTime, 2, 1, nullptr, nullptr, 1, 1, fw::StyleTime | fw::StyleAllowBlank },
    { fw::kStaticId, fw::ControlKind::Label, 3, 0, "N&ote", "&Megjegyzés" },
    { kNote, fw::ControlKind::Edit, 3, 1 },
    { fw::kIdOk, fw::ControlKind::DefaultButton, 4, 0, "OK", "OK" },
    { fw::kIdCancel, fw::ControlKind::Button, 4, 1, "Cancel", "Mégse" },
};
// One template for kWhenDlg, titled in both languages.
constexpr fw::DialogTemplate kTemplates[] = { { kWhenDlg, "Until", "Eddig", kControls } };
// Registered once for the whole suite in SetUpTestSuite.
const fw::ResourceSet kSet { "fw_ui_tests_datetime_keys", {}, kTemplates };

// A moment with both date and time parts; it fills the other field while one is tested, and fills
// a field before Delete empties it.
const QDateTime kMoment(QDate(2030, 12, 31), QTime(15, 30, 0));

// Reads both fields when OK is pressed, as a dialog reads them to build its record.
struct UntilDialog : fw::Dialog {
    UntilDialog()
        : fw::Dialog(kWhenDlg)
    {
    }
    // Captures both values before the base onOK ends the dialog; readAtOk stays empty when the
    // dialog closes any other way.
    void onOK() override
    {
        readAtOk.emplace(field(kWhen)->value(), field(kAt)->value());
        fw::Dialog::onOK();
    }
    fw::DateTimeField* field(uint32_t id) { return itemAs<fw::DateTimeField>(id); }
    std::optional<std::pair<std::optional<QDateTime>, std::optional<QDateTime>>> readAtOk;
};

struct DateTimeFieldKeys : ::testing::Test {
    fw::App app;
    static void SetUpTestSuite() { fw::addResources(kSet); }
    // Restores the English language and locale after each test, since useLanguage changes both for
    // the whole program.
    void TearDown() override
    {
        fw::setLanguage(fw::Language::English);
        fw::setDisplayLocale(fw::englishLocale());
    }
};

// Sets both the program language and the display locale; the labels come from the first, and the
// field's format presumably from the second.
void useLanguage(bool hungarian)
{
    fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
    fw::setDisplayLocale(hungarian ? fw::hungarianLocale() : fw::englishLocale());
}

// Keys one after another into whatever has the focus, with no turn of the event loop between them.
void typeAhead(std::initializer_list<QKeyCombination> keys)
{
    for (const QKeyCombination key : keys)
        fw::test::pressKey(key);
}

const QKeyCombination kEnter(Qt::Key_Return);
const QKeyCombination kTab(Qt::Key_Tab);
const QKeyCombination kBacktab(Qt::ShiftModifier, Qt::Key_Backtab);
const QKeyCombination kEscape(Qt::Key_Escape);
const QKeyCombination kDelete(Qt::Key_Delete);

enum class End { Enter, Tab, ShiftTab, Escape, Space, Sign, ClickElsewhere, ClickOk };

struct EndCase {
    const char* name;
    End end;
    int result; // 0: the dialog stays open
    uint32_t focusAfter; // 0: not judged
};

TEST_F(DateTimeFieldKeys, AnEmptyGroupStaysEmptyUnderEveryKeyThatTypesNothing)
{
    // Enter and a click on OK end the dialog with IDOK and Escape ends it with IDCANCEL; every
    // other key leaves it open, and a click on the note field must move focus there.
    const EndCase ends[] = {
        { "Enter", End::Enter, fw::IDOK, 0 },
        { "Tab", End::Tab, 0, 0 },
        { "Shift+Tab", End::ShiftTab, 0, 0 },
        { "Escape", End::Escape, fw::IDCANCEL, 0 },
        { "Space", End::Space, 0, 0 },
        { "a sign", End::Sign, 0, 0 },
        { "a click on another field", End::ClickElsewhere, 0, kNote },
        { "a click on OK", End::ClickOk, fw::IDOK, 0 },
    };
    for (const bool hungarian : { false, true }) {
        useLanguage(hungarian);
        // Two languages, two fields, two ways of becoming empty and eight ends make 64 dialogs,
        // each a fresh one.
        for (const uint32_t id : { kWhen, kAt })
            for (const bool openedBlank : { true, false })
                for (const EndCase& c : ends) {
                    const std::string where = std::string(hungarian ? "hu " : "en ")
                        + (id == kWhen ? "date" : "time")
                        + (openedBlank ? " opened blank, " : " emptied by Delete, ") + c.name;
                    UntilDialog dlg;
                    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                        ASSERT_TRUE(fw::test::showActive(d)) << where;
                        fw::DateTimeField* field = dlg.field(id);
                        const uint32_t other = id == kWhen ? kAt : kWhen;
                        // The other field is filled and its value kept, to check that the keys
                        // change only the field under test.
                        dlg.field(other)->setValue(kMoment);
                        const std::optional<QDateTime> otherValue = dlg.field(other)->value();
                        field->setValue(openedBlank ? std::nullopt : std::optional<QDateTime>(kMoment));
                        d.gotoItem(id);
                        // A field opened with a value is first emptied with Delete, so both ways
                        // reach the same empty state before the end key.
                        if (!openedBlank)
                            typeAhead({ kDelete });
                        switch (c.end) {
                        case End::Enter:
                            typeAhead({ kEnter });
                            break;
                        case End::Tab:
                            typeAhead({ kTab });
                            break;
                        case End::ShiftTab:
                            typeAhead({ kBacktab });
                            break;
                        case End::Escape:
                            typeAhead({ kEscape });
                            break;
                        case End::Space:
                            fw::test::typeKeys(" ");
                            break;
                        case End::Sign:
                            fw::test::typeKeys("-");
                            break;
                        case End::ClickElsewhere:
                            QTest::mouseClick(d.item(kNote), Qt::LeftButton);
                            break;
                        case End::ClickOk:
                            QTest::mouseClick(d.item(fw::kIdOk), Qt::LeftButton);
                            break;
                        }
                        // The field must be blank in every way it reports: isBlank, no value and
                        // empty text.
                        EXPECT_TRUE(field->isBlank()) << where;
                        EXPECT_EQ(field->value(), std::nullopt) << where;
                        EXPECT_EQ(d.itemText(id), "") << where;
                        EXPECT_EQ(dlg.field(other)->value(), otherValue) << where;
                        if (c.end == End::Tab) {
                            EXPECT_EQ(d.focusId(), id == kWhen ? kAt : kNote)
                                << where << ": Tab leaves at once";
                        }
                        if (c.end == End::ShiftTab) {
                            EXPECT_EQ(d.focusId(), id == kWhen ? kName : kWhen) << where;
                        }
                        if (c.focusAfter != 0) {
                            EXPECT_EQ(d.focusId(), c.focusAfter) << where;
                        }
                        // A dialog still open is ended with 0, which matches the cases whose
                        // expected result is 0.
                        if (d.isVisible())
                            d.endDialog(0);
                    });
                    EXPECT_EQ(result, c.result) << where;
                    // When OK closed the dialog, onOK must have run and read no value for the
                    // field under test.
                    if (c.result == fw::IDOK) {
                        ASSERT_TRUE(dlg.readAtOk.has_value()) << where;
                        const auto& [when, at] = *dlg.readAtOk;
                        EXPECT_EQ(id == kWhen ? when : at, std::nullopt)
                            << where << ": the dialog read a value";
                    }
                }
    }
}

// A key that types into the empty group starts a value; Delete and Backspace empty it again.
TEST_F(DateTimeFieldKeys, ADigitOrAnArrowKeyStartsAValueAndDeleteOrBackspaceEmptiesIt)
{
    // Each key is paired with Delete and then with Backspace, in both languages: 20 runs.
    const struct {
        const char* name;
        QKeyCombination key;
    } starts[] = {
        { "a digit", QKeyCombination(Qt::Key_1) },
        { "Up", QKeyCombination(Qt::Key_Up) },
        { "Down", QKeyCombination(Qt::Key_Down) },
        { "Right", QKeyCombination(Qt::Key_Right) },
        { "Left", QKeyCombination(Qt::Key_Left) },
    };
    for (const bool hungarian : { false, true }) {
        useLanguage(hungarian);
        for (const auto& s : starts)
            for (const QKeyCombination empties : { kDelete, QKeyCombination(Qt::Key_Backspace) }) {
                const std::string where = std::string(hungarian ? "hu " : "en ") + s.name;
                UntilDialog dlg;
                fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << where;
                    fw::DateTimeField* field = dlg.field(kWhen);
                    field->setValue(std::nullopt);
                    d.gotoItem(kWhen);
                    // One key is enough to make the field non-blank and give it shown text.
                    typeAhead({ s.key });
                    EXPECT_FALSE(field->isBlank()) << where;
                    EXPECT_NE(d.itemText(kWhen), "") << where;
                    // Delete or Backspace empties the field again, and the Tab that follows moves
                    // focus to the time field.
                    typeAhead({ empties, kTab });
                    EXPECT_TRUE(field->isBlank()) << where;
                    EXPECT_EQ(d.focusId(), uint32_t(kAt)) << where;
                    d.endDialog(0);
                });
            }
    }
}

// A filled field: Tab and Shift+Tab leave it from any part, Left and Right move between its parts
// and stop at either end, and the value stays as it was.
TEST_F(DateTimeFieldKeys, TabLeavesAtOnceAndTheArrowKeysMoveBetweenTheParts)
{
    for (const bool hungarian : { false, true }) {
        useLanguage(hungarian);
        for (const uint32_t id : { kWhen, kAt }) {
            const std::string where
                = std::string(hungarian ? "hu " : "en ") + (id == kWhen ? "date" : "time");
            UntilDialog dlg;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                ASSERT_TRUE(fw::test::showActive(d)) << where;
                fw::DateTimeField* field = dlg.field(id);
                // The shown text and value are kept to prove that moving between parts changes
                // neither.
                field->setValue(kMoment);
                const QString shown = field->text();
                const std::optional<QDateTime> value = field->value();
                d.gotoItem(id);
                // Both a date field and a time field must show at least three parts.
                const int parts = field->sectionCount();
                ASSERT_GE(parts, 3) << where;
                field->setCurrentSectionIndex(0);
                std::vector<QDateTimeEdit::Section> visited { field->currentSection() };
                // Right is pressed once per part starting from part 0: the first parts-1 presses
                // step through parts 1 to parts-1, and the last press stays on the final part, so
                // with three parts visited holds parts 0, 1, 2, 2.
                for (int i = 0; i < parts; ++i) {
                    typeAhead({ QKeyCombination(Qt::Key_Right) });
                    visited.push_back(field->currentSection());
                }
                EXPECT_EQ(d.focusId(), id) << where << ": Right at the last part stays in the field";
                for (int i = 0; i < parts - 1; ++i)
                    EXPECT_EQ(visited[i + 1], field->sectionAt(i + 1)) << where << ", part " << i + 1;
                EXPECT_EQ(visited.back(), field->sectionAt(parts - 1)) << where;
                // Left from the last part reaches the part before it and selects its text.
                typeAhead({ QKeyCombination(Qt::Key_Left) });
                EXPECT_EQ(field->currentSection(), field->sectionAt(parts - 2)) << where;
                EXPECT_EQ(field->findChild<QLineEdit*>()->selectedText(),
                    field->sectionText(field->currentSection()))
                    << where << ": the part reached is selected";
                EXPECT_EQ(field->text(), shown) << where;
                // From the middle part, one Tab forward and one back.
                field->setCurrentSectionIndex(1);
                typeAhead({ kTab });
                EXPECT_EQ(d.focusId(), id == kWhen ? kAt : kNote) << where << ": Tab from the middle part";
                // Focus is put back on the field before Shift+Tab, since the Tab above left it.
                d.gotoItem(id);
                field->setCurrentSectionIndex(1);
                typeAhead({ kBacktab });
                EXPECT_EQ(d.focusId(), id == kWhen ? kName : kWhen)
                    << where << ": Shift+Tab from the middle part";
                // After all the moves, the value is what it was before them.
                EXPECT_EQ(field->value(), value) << where;
                d.endDialog(0);
            });
        }
    }
}

} // namespace
