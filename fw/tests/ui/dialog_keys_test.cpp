// The keys of a dialog as the desktop's dialog manager gives them: Enter presses the push button
// that has the focus, and the default button only from another control (never a greyed one);
// Space presses the focused button; a letter typed while the focus is on a button, a check box or
// a radio button is that letter's access key; a sheet's pages follow the same rules.
#include "fw/core/resources.h"
#include "fw/test/box_keys.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/propertysheet.h"
#include "fw/ui/text.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

enum : uint32_t {
    kKeysDlg = 64021,
    kName = 4201,
    kFlag = 4202,
    kSend = 4203,
    kClear = 4204,
    kKeysPage = 64022,
    kReset = 4205,
};

constexpr fw::ControlDef kControls[] = {
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "&Name", "&Név" },
    { kName, fw::ControlKind::Edit, 0, 1 },
    { kFlag, fw::ControlKind::CheckBox, 1, 0, "&Flag", "&Jelző" },
    { kSend, fw::ControlKind::Button, 2, 0, "&Send", "&Küldés" },
    { kClear, fw::ControlKind::Button, 2, 1, "C&lear", "&Törlés" },
    { fw::kIdOk, fw::ControlKind::DefaultButton, 3, 0, "OK", "OK" },
    { fw::kIdCancel, fw::ControlKind::Button, 3, 1, "Cancel", "Mégse" },
};
// A page with a button of its own, as the shortcut keys' "Reset All".
constexpr fw::ControlDef kPageControls[] = {
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "&Name", "&Név" },
    { kName, fw::ControlKind::Edit, 0, 1 },
    { kReset, fw::ControlKind::Button, 1, 0, "&Reset All", "&Mindet vissza" },
};
constexpr fw::DialogTemplate kTemplates[] = {
    { kKeysDlg, "Keys", "Billentyűk", kControls },
    { kKeysPage, "Page", "Lap", kPageControls },
};
const fw::ResourceSet kSet { "fw_ui_tests_keys", {}, kTemplates };

// Notes every click it hears of; OK and Cancel end it as usual.
struct KeysDialog : fw::Dialog {
    KeysDialog()
        : fw::Dialog(kKeysDlg)
    {
    }
    void onNotify(uint32_t id, fw::Notify code) override
    {
        if (code == fw::Notify::Clicked)
            clicks.push_back(id);
        fw::Dialog::onNotify(id, code);
    }
    std::vector<uint32_t> clicks;
};

struct DialogKeysTest : ::testing::Test {
    fw::App app;
    static void SetUpTestSuite() { fw::addResources(kSet); }
    void TearDown() override { fw::setLanguage(fw::Language::English); }
};

using Ids = std::vector<uint32_t>;

QPushButton* Button(fw::Dialog& d, uint32_t id)
{
    return qobject_cast<QPushButton*>(d.item(id));
}

// What each road to each button does in the dialog, in both languages: the clicks the dialog
// heard and its result.
TEST_F(DialogKeysTest, EveryRoadToAButtonDoesWhatItsClickDoes)
{
    struct Case {
        uint32_t button;
        fw::test::Road road;
        Ids clicks;
        int result; // 0: still open
    };
    using R = fw::test::Road;
    const Case cases[] = {
        { kSend, R::TabEnter, { kSend }, 0 },
        { kClear, R::TabEnter, { kClear }, 0 },
        { fw::kIdCancel, R::TabEnter, { fw::kIdCancel }, fw::IDCANCEL },
        { fw::kIdOk, R::TabEnter, { fw::kIdOk }, fw::IDOK },
        { kSend, R::TabSpace, { kSend }, 0 },
        { fw::kIdCancel, R::TabSpace, { fw::kIdCancel }, fw::IDCANCEL },
        { kSend, R::Letter, { kSend }, 0 },
        { kClear, R::Letter, { kClear }, 0 },
        { kFlag, R::Letter, { kFlag }, 0 },
        { kSend, R::AltKey, { kSend }, 0 },
        { kSend, R::Click, { kSend }, 0 },
        { fw::kIdCancel, R::Escape, {}, fw::IDCANCEL },
        { fw::kIdCancel, R::Close, {}, fw::IDCANCEL },
    };
    for (const fw::Language language : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(language);
        for (const Case& c : cases) {
            const std::string where = std::string(fw::test::roadName(c.road)) + " to " + std::to_string(c.button)
                + (language == fw::Language::Hungarian ? " in Hungarian" : "");
            KeysDialog dlg;
            bool pressed = false;
            const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                EXPECT_TRUE(fw::test::showActive(d));
                d.gotoItem(kName);
                auto* button = qobject_cast<QAbstractButton*>(d.item(c.button));
                pressed = fw::test::pressButton(dlg, *button, c.road);
                if (d.isVisible())
                    d.endDialog(0);
            });
            EXPECT_TRUE(pressed) << where;
            EXPECT_EQ(dlg.clicks, c.clicks) << where;
            EXPECT_EQ(result, c.result) << where;
        }
    }
}

// From a control that is no push button Enter presses the default button, never a greyed one;
// a letter typed into an edit is text, and on a button a letter that is nobody's key does nothing.
TEST_F(DialogKeysTest, EnterElsewhereIsTheDefaultButtonAndLettersInAnEditAreText)
{
    struct Case {
        const char* name;
        uint32_t focus;
        uint32_t defaultButton; // 0: the template's
        bool defaultGreyed;
        const char* keys;
        Ids clicks;
        int result;
    };
    const Case cases[] = {
        { "Enter in the edit", kName, 0, false, "\r", { fw::kIdOk }, fw::IDOK },
        { "Enter on the check box", kFlag, 0, false, "\r", { fw::kIdOk }, fw::IDOK },
        { "Enter in the edit, Cancel the default", kName, fw::kIdCancel, false, "\r", { fw::kIdCancel },
            fw::IDCANCEL },
        { "Enter in the edit, the default greyed", kName, 0, true, "\r", {}, 0 },
        { "letters in the edit", kName, 0, false, "sfl", {}, 0 },
        { "a letter that is nobody's key", kSend, 0, false, "z", {}, 0 },
    };
    for (const Case& c : cases) {
        KeysDialog dlg;
        std::string typed;
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_TRUE(fw::test::showActive(d));
            if (c.defaultButton != 0)
                d.setDefaultItem(c.defaultButton);
            if (c.defaultGreyed)
                d.enableItem(d.defaultItem(), false);
            d.gotoItem(c.focus);
            for (const char* k = c.keys; *k != '\0'; ++k)
                fw::test::pressKey(*k == '\r' ? QKeyCombination(Qt::Key_Return)
                                              : QKeyCombination(Qt::Key(Qt::Key_A + (*k - 'a'))));
            // An access key draws its button pressed at once, and clicks it a moment later.
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                EXPECT_FALSE(b->isDown()) << c.name << ": " << fw::fromQt(b->text());
            typed = d.itemText(kName);
            if (d.isVisible())
                d.endDialog(0);
        });
        EXPECT_EQ(dlg.clicks, c.clicks) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
        if (std::string(c.name) == "letters in the edit") {
            EXPECT_EQ(typed, "sfl");
        }
    }
}

// The button Enter presses is the one drawn as the default: the focused push button while it has
// the focus, the template's otherwise.
TEST_F(DialogKeysTest, TheButtonDrawnAsTheDefaultIsTheOneEnterPresses)
{
    KeysDialog dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_TRUE(fw::test::showActive(d));
        d.gotoItem(kName);
        const auto drawnDefault = [&d] {
            Ids shown;
            for (const uint32_t id : Ids { kSend, kClear, fw::kIdOk, fw::kIdCancel })
                if (Button(d, id)->isDefault())
                    shown.push_back(id);
            return shown;
        };
        EXPECT_EQ(drawnDefault(), Ids { fw::kIdOk });
        d.gotoItem(kClear);
        EXPECT_EQ(drawnDefault(), Ids { kClear });
        EXPECT_EQ(d.defaultItem(), uint32_t(fw::kIdOk)) << "the template's default stays the default";
        fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
        EXPECT_EQ(d.focusId(), kSend);
        EXPECT_EQ(drawnDefault(), Ids { kSend });
        d.gotoItem(kFlag);
        EXPECT_EQ(drawnDefault(), Ids { fw::kIdOk });
        d.endDialog(0);
    });
}

struct KeysPage : fw::PropertyPage {
    KeysPage()
        : fw::PropertyPage(kKeysPage)
    {
        commands().onNotify(kReset, fw::Notify::Clicked, [this] { ++resets; });
    }
    int resets = 0;
};

// A page's own button pressed by Enter acts once and leaves the sheet open; Enter from the page's
// edit afterwards is the sheet's OK, not the button that had the focus before.
TEST_F(DialogKeysTest, APagesButtonTakesEnterOnlyWhileItHasTheFocus)
{
    KeysPage page;
    fw::PropertySheet sheet("Customize");
    sheet.addPage(page);
    int resetsByEnter = -1;
    const int result = fw::test::runModal(sheet, [&](fw::Dialog&) {
        EXPECT_TRUE(fw::test::showActive(sheet));
        page.gotoItem(kName);
        auto* reset = qobject_cast<QAbstractButton*>(page.item(kReset));
        EXPECT_TRUE(fw::test::pressButton(sheet, *reset, fw::test::Road::TabEnter));
        resetsByEnter = page.resets;
        EXPECT_TRUE(sheet.isVisible());
        page.gotoItem(kName);
        fw::test::pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(resetsByEnter, 1);
    EXPECT_EQ(page.resets, 1);
    EXPECT_EQ(result, fw::IDOK);
}

} // namespace
