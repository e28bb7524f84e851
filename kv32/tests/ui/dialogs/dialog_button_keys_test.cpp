// Every dialog template of the program and every type of the program's message box, in English and
// Hungarian, pressed by each road a person has: for every enabled push button, Tab to it and Enter,
// Tab to it and Space, do what a click on it does; every button's access key typed alone, with the
// focus on a button, does what Alt and the key does and what a click does; Enter with the focus in
// an edit presses the template's default button. A box answers with the button pressed, whichever
// road reached it; Escape is Cancel where the box offers it, and the close is the safe answer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "fw/test/box_keys.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/text.h"
#include "kvcore/dialogs/message_box_dlg.h"
#include "click_notes.h"
#include "program_dialogs.h"
#include "support/number_gestures.h"

namespace {

using fw::test::Road;
using Ids = std::vector<uint32_t>;

using kv32test::ClickNotes;

int KeyOf(const QString& caption)
{
    return kv32test::AccessKeyOf(caption);
}

// How many controls a person can reach by each access key now (hidden and greyed ones take none).
std::map<int, int> KeyUse(fw::Dialog& dialog)
{
    std::map<int, int> use;
    const auto count = [&use, &dialog](QWidget* w, const QString& caption) {
        if (const int key = KeyOf(caption); key != 0 && w->isVisibleTo(&dialog) && w->isEnabled())
            ++use[key];
    };
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            count(label, label->text());
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        count(box, box->title());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        count(button, button->text());
    return use;
}

uint32_t IdOf(const fw::Dialog& dialog, const QWidget* w)
{
    for (const uint32_t id : dialog.itemIds())
        if (dialog.item(id) == w)
            return id;
    return 0;
}

// Each road to each enabled push button of the template's dialog; the problems found.
std::vector<std::string> CheckTemplate(const fw::DialogTemplate& t, int& pressed)
{
    std::vector<std::string> problems;
    ClickNotes dialog(t);
    if (!fw::test::showActive(dialog))
        return { "the dialog did not become the active window" };
    std::vector<QPushButton*> buttons;
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (IdOf(dialog, b) != 0 && b->isVisibleTo(&dialog) && b->isEnabled())
            buttons.push_back(b);
    const auto press = [&](QPushButton* b, Road road) {
        const uint32_t id = IdOf(dialog, b);
        dialog.clicks.clear();
        if (!fw::test::pressButton(dialog, *b, road)) {
            // A button the template keeps out of the Tab order is reached by its key or the mouse.
            if ((road == Road::TabEnter || road == Road::TabSpace) && (b->focusPolicy() & Qt::TabFocus) == 0)
                return;
            problems.push_back(std::string(fw::test::roadName(road)) + " does not reach button " + std::to_string(id));
            return;
        }
        ++pressed;
        if (dialog.clicks != Ids { id })
            problems.push_back(std::string(fw::test::roadName(road)) + " to button " + std::to_string(id) + " \""
                + fw::fromQt(b->text()) + "\" gave " + std::to_string(dialog.clicks.size()) + " clicks"
                + (dialog.clicks.empty() ? std::string() : ", the first of " + std::to_string(dialog.clicks[0])));
    };
    for (QPushButton* b : buttons) {
        press(b, Road::Click);
        press(b, Road::TabEnter);
        press(b, Road::TabSpace);
    }
    // A key shared by two controls moves the focus between them instead (the access keys' own test).
    const std::map<int, int> use = KeyUse(dialog);
    for (QPushButton* b : buttons)
        if (const int key = KeyOf(b->text()); key != 0 && use.at(key) == 1) {
            press(b, Road::Letter);
            press(b, Road::AltKey);
        }
    // Enter in every edit that takes it presses the default button (never a greyed one).
    const uint32_t def = dialog.defaultItem();
    QWidget* defaultButton = dialog.item(def);
    const Ids byEnter = defaultButton != nullptr && defaultButton->isVisibleTo(&dialog) && defaultButton->isEnabled()
        ? Ids { def }
        : Ids {};
    for (const uint32_t id : dialog.itemIds()) {
        auto* edit = qobject_cast<QLineEdit*>(dialog.item(id));
        if (edit == nullptr || !edit->isVisibleTo(&dialog) || !edit->isEnabled())
            continue;
        dialog.gotoItem(id);
        dialog.clicks.clear();
        fw::test::pressKey(Qt::Key_Return);
        ++pressed;
        if (dialog.clicks != byEnter)
            problems.push_back("Enter in edit " + std::to_string(id) + " gave "
                + std::to_string(dialog.clicks.size()) + " clicks, not the default button " + std::to_string(def));
    }
    dialog.hide();
    return problems;
}

class ButtonKeys : public ::testing::TestWithParam<bool> { };

TEST_P(ButtonKeys, EveryRoadToEveryButtonOfEveryDialogIsItsClick)
{
    fw::App app;
    const bool hungarian = GetParam();
    kv32test::Language language(hungarian);
    const std::vector<const fw::DialogTemplate*> dialogs = kv32test::ProgramDialogs();
    int pressed = 0;
    for (const fw::DialogTemplate* t : dialogs)
        for (const std::string& problem : CheckTemplate(*t, pressed))
            ADD_FAILURE() << (hungarian ? "hu" : "en") << " dialog " << t->id << " (" << t->titleEn << "): " << problem;
    EXPECT_GT(dialogs.size(), 60u);
    ::testing::Test::RecordProperty("presses", pressed);
}

// Every type of box, with each default, by every road to every button it shows.
TEST_P(ButtonKeys, EveryRoadToEveryButtonOfEveryBoxGivesItsAnswer)
{
    fw::App app;
    const bool hungarian = GetParam();
    kv32test::Language language(hungarian);
    const auto& types = kv32test::kBoxTypes;
    const uint32_t defaults[] = { 0, fw::MB_DEFBUTTON2, KV_MB_DEFBUTTON3 };
    int answered = 0;
    for (const uint32_t type : types)
        for (const uint32_t def : defaults)
            for (const uint32_t id : CMessageBoxDlg::ButtonsOf(type))
                for (const Road road : fw::test::kAllRoads) {
                    // The keys' own road and the access keys do not depend on the default.
                    if (road == Road::Keys || ((road == Road::Letter || road == Road::AltKey) && def != 0))
                        continue;
                    CMessageBoxDlg box("Sure?", type | def, 0);
                    bool reached = false;
                    const int result = fw::test::runModal(box, [&](fw::Dialog& d) {
                        EXPECT_TRUE(fw::test::showActive(d));
                        auto* button = qobject_cast<QAbstractButton*>(d.item(id));
                        reached = fw::test::pressButton(box, *button, road);
                        if (d.isVisible())
                            d.endDialog(0);
                    });
                    const std::string where = std::string(hungarian ? "hu" : "en") + " type " + std::to_string(type | def)
                        + ", button " + std::to_string(id) + " by " + fw::test::roadName(road);
                    const bool cancel = id == fw::IDCANCEL;
                    const auto* button = qobject_cast<const QAbstractButton*>(box.item(id));
                    const bool hasKey = button != nullptr && KeyOf(button->text()) != 0;
                    const bool reachable = road == Road::Escape || road == Road::Close ? cancel
                        : road == Road::Letter || road == Road::AltKey               ? hasKey
                                                                                     : true;
                    EXPECT_EQ(reached, reachable) << where;
                    if (reached) {
                        ++answered;
                        EXPECT_EQ(result, static_cast<int>(id)) << where;
                    }
                }
    // A box without Cancel stays up under Escape, and its close is the answer that changes nothing.
    for (const uint32_t type : types) {
        CMessageBoxDlg box("Sure?", type, 0);
        const bool offersCancel = box.SafeAnswer() == fw::IDCANCEL;
        bool openAfterEscape = false;
        const int byClose = fw::test::runModal(box, [&](fw::Dialog& d) {
            EXPECT_TRUE(fw::test::showActive(d));
            fw::test::pressKey(Qt::Key_Escape);
            openAfterEscape = d.isVisible();
            if (d.isVisible())
                d.close();
        });
        EXPECT_EQ(openAfterEscape, !offersCancel) << type;
        EXPECT_EQ(byClose, box.SafeAnswer()) << type;
    }
    ::testing::Test::RecordProperty("answered", answered);
}

INSTANTIATE_TEST_SUITE_P(Languages, ButtonKeys, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hungarian" : "English"; });

} // namespace
