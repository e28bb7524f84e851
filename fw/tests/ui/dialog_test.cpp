/*
 * Tests of the template-built fw::Dialog: members loaded into and saved from controls by data
 * exchange, notifications, refused input that keeps the dialog open, label mnemonics, text limits,
 * digits-only edits, the list and combo calls, custom controls, replaced controls, date and time
 * fields and the window icon. Three templates are registered once for the suite and each test
 * builds a dialog from one of them by id. fw::test::runModal runs a lambda inside the dialog's
 * modal loop and returns the dialog's result. A fw::test::Script made beforehand answers message
 * boxes and nested dialogs in the order they come, and records what was shown.
 */
#include "fw/core/resources.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dataexchange.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/dialog.h"
#include "fw/ui/digits_field.h"
#include "fw/ui/gridview.h"
#include "fw/ui/icons.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/text.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// kSide and kSide + 1 are the two radio buttons, so 1005 is taken and the combo gets 1006.
enum : uint32_t { kDlg = 64001, kName = 1001, kQty = 1002, kMarket = 1003, kSide = 1004, kCombo = 1006 };

// The radio marked StyleGroup starts a group that dx.radio reads as one index: Buy is 0 and Sell,
// kSide + 1, is 1, which the first test expects after clicking Sell.
constexpr fw::ControlDef kControls[] = {
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "Name", "Név" },
    { kName, fw::ControlKind::Edit, 0, 1 },
    { fw::kStaticId, fw::ControlKind::Label, 1, 0, "Quantity", "Mennyiség" },
    { kQty, fw::ControlKind::Edit, 1, 1 },
    { kMarket, fw::ControlKind::CheckBox, 2, 0, "Market order", "Piaci megbízás" },
    { kSide, fw::ControlKind::RadioButton, 3, 0, "Buy", "Vétel", 1, 1, fw::StyleGroup },
    { kSide + 1, fw::ControlKind::RadioButton, 3, 1, "Sell", "Eladás" },
    { kCombo, fw::ControlKind::ComboList, 4, 0, nullptr, nullptr, 1, 2 },
    { 1007, fw::ControlKind::Grid, 6, 0, nullptr, nullptr, 1, 2 },
    { fw::kIdOk, fw::ControlKind::DefaultButton, 5, 0, "OK", "OK" },
    { fw::kIdCancel, fw::ControlKind::Button, 5, 1, "Cancel", "Mégse" },
};
constexpr fw::DialogTemplate kTemplate[] = { { kDlg, "Order", "Megbízás", kControls } };
// Registered in SetUpTestSuite, before any dialog asks for kDlg.
const fw::ResourceSet kSet { "fw_ui_tests", {}, kTemplate };

// Logs the notifications of the name edit and the combo, so tests can check which actions notify
// and in what order.
struct OrderDialog : fw::Dialog {
    OrderDialog()
        : fw::Dialog(kDlg)
    {
        // Handlers are set in the constructor so they already hear the change that data exchange
        // makes when the dialog is initialised.
        commands().onNotify(kName, fw::Notify::Change, [this] { log.push_back("change"); });
        commands().onNotify(kCombo, fw::Notify::SelChange, [this] { log.push_back("sel"); });
        commands().onNotify(kName, fw::Notify::KillFocus, [this] { log.push_back("leave"); });
    }
    // The combo is filled before the base call: board holds 1, and the first test finds index 1
    // selected once the dialog runs, which needs the two items to exist by then.
    bool onInitDialog() override
    {
        addString(kCombo, "Equities");
        addString(kCombo, "Bonds");
        return fw::Dialog::onInitDialog();
    }
    // One method serves both directions; dx.saving() is true only when controls are read back into
    // members, so the BLOCKED check runs only then.
    void doDataExchange(fw::DataExchange& dx) override
    {
        // 12 is the length limit: a longer name is refused with a message, never cut.
        dx.text(kName, name, 12);
        // Quantity must parse as an integer from 1 to 1000000, so "12x" and "0" are refused with a
        // message box each.
        dx.integer(kQty, qty, 1, 1000000);
        dx.check(kMarket, market);
        dx.radio(kSide, side);
        dx.listIndex(kCombo, board);
        // dx.fail marks the name as refused without a message box, which is why the BLOCKED case
        // expects none and the focus on the name.
        if (dx.saving() && name == "BLOCKED")
            dx.fail(kName);
    }
    std::string name = "OTP";
    int32_t qty = 10;
    int market = 0;
    int side = 0;
    // 1 selects "Bonds", the second item added in onInitDialog.
    int board = 1;
    std::vector<std::string> log;
};

enum : uint32_t {
    kFormDlg = 64002,
    kCode = 2001,
    kNote = 2002,
    kBoards = 2003,
    kList = 2004,
    kWhen = 2005,
    kAt = 2006,
    kGadget = 2007
};

// The trailing 6 on the code edit and 4 on the combo are the text limits the limit test reads back
// as maxLength.
constexpr fw::ControlDef kFormControls[] = {
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "&Code", "&Kód" },
    { kCode, fw::ControlKind::Edit, 0, 1, nullptr, nullptr, 1, 1, fw::StyleNone, 0, 6 },
    { fw::kStaticId, fw::ControlKind::Label, 1, 0, "N&ote && remark", "Me&gjegyzés" },
    { fw::kStaticId, fw::ControlKind::GroupBox, 1, 1, "Frame", "Keret" },
    { kNote, fw::ControlKind::Edit, 1, 1 },
    { fw::kStaticId, fw::ControlKind::Label, 2, 0, "&Board", "&Szekció" },
    { kBoards, fw::ControlKind::ComboEdit, 2, 1, nullptr, nullptr, 1, 1, fw::StyleSorted, 0, 4 },
    { kList, fw::ControlKind::ListBox, 3, 0, nullptr, nullptr, 1, 2, fw::StyleMultiSelect },
    { kWhen, fw::ControlKind::DateTime, 4, 0, nullptr, nullptr, 1, 1, fw::StyleAllowBlank },
    { kAt, fw::ControlKind::DateTime, 4, 1, nullptr, nullptr, 1, 1, fw::StyleTime },
    { kGadget, fw::ControlKind::Custom, 5, 0 },
    { fw::kStaticId, fw::ControlKind::Label, 6, 0, "&Last label", "&Utolsó címke" },
};
// "N&ote && remark" has a doubled ampersand for a literal one, so its key is O; the group box
// after it is skipped and the edit gets the key. The last label has no control after it.
constexpr fw::DialogTemplate kFormTemplate[] = { { kFormDlg, "Form", "Űrlap", kFormControls } };
const fw::ResourceSet kFormSet { "fw_ui_tests_form", {}, kFormTemplate };

// The StyleNumber edit with limit 6 is built as a fw::DigitsEdit; kFree is a plain edit for
// comparison.
enum : uint32_t { kDigitsDlg = 64003, kDigits = 3001, kFree = 3002 };
constexpr fw::ControlDef kDigitsControls[] = {
    { kDigits, fw::ControlKind::Edit, 0, 0, nullptr, nullptr, 1, 1, fw::StyleNumber, 0, 6 },
    { kFree, fw::ControlKind::Edit, 1, 0 },
};
constexpr fw::DialogTemplate kDigitsTemplate[] = { { kDigitsDlg, "Digits", "Számjegyek", kDigitsControls } };
const fw::ResourceSet kDigitsSet { "fw_ui_tests_digits", {}, kDigitsTemplate };

// Each test gets its own fw::App, while the resources are added once for the whole suite.
struct DialogTest : ::testing::Test {
    fw::App app;
    static void SetUpTestSuite()
    {
        fw::addResources(kSet);
        fw::addResources(kFormSet);
        fw::addResources(kDigitsSet);
    }
};

// Matches by prefix, since a label's text may go on past the part the test knows, as "N&ote &&
// remark" does; returns null when no label starts so.
QLabel* labelWithText(QWidget& dlg, const QString& start)
{
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (l->text().startsWith(start))
            return l;
    return nullptr;
}

TEST_F(DialogTest, ControlsByIdFillMembersThroughDataExchange)
{
    OrderDialog dlg;
    fw::test::Script script;
    // The lambda runs while the dialog is modal, so the members have already been loaded into the
    // controls.
    int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(kName), "OTP");
        EXPECT_EQ(d.itemText(kQty), "10");
        EXPECT_EQ(d.curSel(kCombo), 1);
        d.userType(kName, "MOL");
        // Spaces around the number are accepted: qty is expected to be 250.
        d.userType(kQty, " 250 ");
        d.userClick(kMarket);
        d.userClick(kSide + 1);
        d.userSelect(kCombo, 0);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    EXPECT_EQ(dlg.name, "MOL");
    EXPECT_EQ(dlg.qty, 250);
    EXPECT_EQ(dlg.market, 1);
    EXPECT_EQ(dlg.side, 1);
    EXPECT_EQ(dlg.board, 0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Order"));
    // The template's DefaultButton makes OK the default until setDefaultItem changes it.
    EXPECT_EQ(dlg.defaultItem(), fw::kIdOk);
    dlg.setDefaultItem(fw::kIdCancel);
    EXPECT_EQ(dlg.defaultItem(), fw::kIdCancel);
}

TEST_F(DialogTest, GridControlsShowTheirSourceAtOnce)
{
    // A two-row, one-column source whose every cell shows "x".
    struct Two : fw::GridSource {
        int rowCount() const override { return 2; }
        int columnCount() const override { return 1; }
        bool cellStyle(int, int, fw::CellStyle& s) const override
        {
            s.value = "x";
            return true;
        }
    } src;
    OrderDialog dlg;
    auto* grid = dlg.itemAs<fw::GridView>(1007);
    ASSERT_NE(grid, nullptr);
    // rowCount and initialised are checked right after setSource, with no event loop turn in
    // between.
    grid->setSource(&src);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(grid->initialised());
}

TEST_F(DialogTest, RunsOwnedByTheMainWindowOnlyWhileModal)
{
    // With a main frame alive, the dialog's parent is the frame only while runModal runs;
    // afterwards it has none.
    fw::MainFrame frame;
    OrderDialog dlg;
    QWidget* owner = nullptr;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        owner = d.parentWidget();
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(owner, &frame);
    EXPECT_EQ(dlg.parentWidget(), nullptr);
}

// boxes is the number of message boxes each case expects, and the script answers exactly that
// many.
TEST_F(DialogTest, FailKeepsTheDialogOpenWithFocusOnTheControl)
{
    struct Case {
        const char* name;
        const char* qty;
        uint32_t focus;
        size_t boxes;
    } cases[] = {
        { "BLOCKED", "5", kName, 0 }, // the dialog's own check
        { "OTP", "12x", kQty, 1 }, // not a number
        { "OTP", "0", kQty, 1 }, // below the minimum
        { "A-NAME-LONGER-THAN-12", "5", kName, 1 }, // refused, never cut
    };
    for (const auto& c : cases) {
        OrderDialog dlg;
        fw::test::Script script;
        for (size_t i = 0; i < c.boxes; ++i)
            script.answerMessageBox(fw::IDOK);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            d.userType(kName, c.name);
            d.userType(kQty, c.qty);
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible()) << c.name << " " << c.qty;
            EXPECT_EQ(d.focusId(), c.focus) << c.name << " " << c.qty;
            // The second round puts valid values in, so OK closes the dialog and qty ends as 5 in
            // every case.
            d.userType(kName, "OTP");
            d.userType(kQty, "5");
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(dlg.qty, 5);
        EXPECT_EQ(script.messageBoxes().size(), c.boxes);
    }
}

TEST_F(DialogTest, EditsNotifyEveryTextSetButListsOnlyUserSelections)
{
    // initialize loads the members without showing the dialog.
    OrderDialog dlg;
    dlg.initialize(); // data exchange into the edit already notified a change
    EXPECT_EQ(dlg.log, (std::vector<std::string> { "change" }));
    dlg.log.clear();
    dlg.setItemText(kName, "X"); // code changing an edit notifies
    dlg.setItemText(kName, "X"); // also with the text it already holds, once each time
    dlg.setCurSel(kCombo, 0); // code selecting in a combo does not
    dlg.addString(kCombo, "Futures"); // nor does filling it
    dlg.userSelect(kCombo, 1); // the user selecting does
    // userLeave gives the name edit its KillFocus notification, logged as "leave".
    dlg.userLeave(kName);
    EXPECT_EQ(dlg.log, (std::vector<std::string> { "change", "change", "sel", "leave" }));
    // Disabled controls take no user action.
    dlg.enableItem(kCombo, false);
    // The combo is disabled, so the selection stays at 1, set by userSelect above.
    dlg.userSelect(kCombo, 0);
    EXPECT_EQ(dlg.curSel(kCombo), 1);
}

TEST_F(DialogTest, CancelLeavesMembersAndNestedDialogsAreScripted)
{
    OrderDialog dlg;
    fw::test::Script script;
    // The nested dialog is met by this script entry and cancelled, so doModal returns IDCANCEL
    // into inner.
    script.expectDialog(kDlg, [](fw::Dialog& inner) { inner.userClick(fw::kIdCancel); });
    int inner = 0;
    dlg.commands().onNotify(kMarket, fw::Notify::Clicked, [&] {
        OrderDialog nested;
        inner = nested.doModal();
    });
    int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        d.userType(kName, "CHANGED");
        d.userClick(kMarket);
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(result, fw::IDCANCEL);
    EXPECT_EQ(inner, fw::IDCANCEL);
    // Cancel saves nothing, so the typed "CHANGED" never reaches the member.
    EXPECT_EQ(dlg.name, "OTP");
    EXPECT_EQ(script.dialogsShown(), (std::vector<uint32_t> { kDlg }));
}

// Turns of the event loop until window is the active one; false if it never becomes so.
bool becomesActive(QWidget& window)
{
    // At most 100 turns of up to 5 ms each, about half a second, before giving up.
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return window.isActiveWindow();
}

TEST_F(DialogTest, ADialogEndingOverAnotherLeavesTheActivationWithIt)
{
    OrderDialog dlg;
    fw::test::Script script;
    // A pop-up answered in its first turn, before its own activation has come through.
    script.expectDialog(kDlg, [](fw::Dialog& inner) { inner.userClick(fw::kIdCancel); });
    // The pop-up runs its own modal loop inside the click handler, so userClick returns only after
    // the script has cancelled it.
    dlg.commands().onNotify(kMarket, fw::Notify::Clicked, [] {
        OrderDialog popup;
        popup.doModal();
    });
    bool activeBefore = false;
    bool activeAfter = false;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        d.activateWindow();
        // Activation is checked before the pop-up so that a failure afterwards can be put on the
        // pop-up.
        activeBefore = becomesActive(d);
        d.userClick(kMarket);
        activeAfter = becomesActive(d);
        d.userClick(fw::kIdCancel);
    });
    EXPECT_TRUE(activeBefore);
    EXPECT_TRUE(activeAfter) << "the keys would reach no window";
    EXPECT_EQ(script.dialogsShown(), (std::vector<uint32_t> { kDlg }));
}

TEST_F(DialogTest, LabelAmpersandGivesTheNextControlItsMnemonic)
{
    // The same template shows the English or the Hungarian texts after setLanguage; the language
    // is set back to English at the end.
    for (auto lang : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(lang);
        fw::Dialog dlg(kFormDlg);
        bool en = lang == fw::Language::English;
        // The label before an edit, and one before a group box: the box is skipped, the edit in
        // it gets the key.
        struct Row {
            QString label;
            uint32_t buddy;
            int key;
        } rows[] = {
            { en ? "&Code" : "&Kód", kCode, en ? Qt::Key_C : Qt::Key_K },
            { en ? "N&ote" : "Me&gjegyz", kNote, en ? Qt::Key_O : Qt::Key_G },
            { en ? "&Board" : "&Szekci", kBoards, en ? Qt::Key_B : Qt::Key_S },
        };
        for (const Row& r : rows) {
            QLabel* label = labelWithText(dlg, r.label);
            ASSERT_NE(label, nullptr) << r.label.toStdString();
            EXPECT_EQ(label->buddy(), dlg.item(r.buddy)) << r.label.toStdString();
            // QKeySequence::mnemonic reads the marker from the shown text; for "&Code" it gives
            // Alt+C.
            EXPECT_EQ(QKeySequence::mnemonic(label->text()), QKeySequence(Qt::ALT | r.key))
                << r.label.toStdString();
        }
        // A label with nothing after it cannot take a key: its text loses the marker.
        QString last = en ? "Last label" : "Utolsó címke";
        QLabel* lastLabel = labelWithText(dlg, last);
        ASSERT_NE(lastLabel, nullptr);
        EXPECT_EQ(lastLabel->text(), last);
    }
    fw::setLanguage(fw::Language::English);
}

TEST_F(DialogTest, TextLimitBoundsTypingButNeverCutsTextSetByCode)
{
    fw::Dialog dlg(kFormDlg);
    auto* code = dlg.itemAs<QLineEdit>(kCode);
    ASSERT_NE(code, nullptr);
    // The limit comes from the template: 6 for the code edit, 4 for the combo's line edit.
    EXPECT_EQ(code->maxLength(), 6);
    EXPECT_EQ(dlg.itemAs<QComboBox>(kBoards)->lineEdit()->maxLength(), 4);
    // Text set by code longer than the limit is kept whole.
    dlg.setItemText(kCode, "LONGER-THAN-SIX");
    EXPECT_EQ(dlg.itemText(kCode), "LONGER-THAN-SIX");
    dlg.setItemText(kCode, "OTP");
    // The limit is still 6 after the long text has been replaced, so setting text must not leave
    // it raised.
    EXPECT_EQ(code->maxLength(), 6);
    code->setFocus();
    code->end(false);
    // Three characters are already there, so 6 - 3 = 3 of the seven fit: "OTPABC".
    code->insert(QStringLiteral("ABCDEFG")); // as typed: only what fits goes in
    EXPECT_EQ(dlg.itemText(kCode), "OTPABC");
}

// A digits-only edit takes digits from the keyboard and the clipboard alike; a text set by
// code is shown as it is. A decimal or group mark stays as typed (the digits after it would
// otherwise join the number) and the end of the entry refuses it, back to the text from before.
TEST_F(DialogTest, ADigitsOnlyEditTakesDigitsOnly)
{
    fw::Dialog dlg(kDigitsDlg);
    auto* digits = dlg.itemAs<fw::DigitsEdit>(kDigits);
    ASSERT_NE(digits, nullptr);
    digits->setFocus();
    // Sends key presses that carry only text, with Qt::Key_unknown, as typed characters reach the
    // edit.
    const auto type = [digits](const std::string& keys) {
        for (const char c : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(c)));
            QApplication::sendEvent(digits, &press);
        }
    };
    // Only the digits go in: "1a2-3 4" becomes "1234".
    type("1a2-3 4");
    EXPECT_EQ(dlg.itemText(kDigits), "1234");
    EXPECT_TRUE(digits->finishEntry());
    fw::test::Script script;
    // One answer for each of the two marks below, whose refusal at finishEntry shows a message
    // box.
    script.answerMessageBox(fw::IDOK);
    script.answerMessageBox(fw::IDOK);
    // A mark typed after the digits stays in the text, and finishEntry refuses it and goes back to
    // "1234".
    for (const char* mark : { ".", "," }) {
        digits->end(false);
        type(std::string(mark) + "5");
        EXPECT_EQ(dlg.itemText(kDigits), std::string("1234") + mark + "5");
        EXPECT_FALSE(digits->finishEntry()) << mark;
        EXPECT_EQ(dlg.itemText(kDigits), "1234") << mark;
    }
    // Mended before the entry ends: taken.
    digits->end(false);
    type(".");
    digits->backspace();
    type("5");
    EXPECT_TRUE(digits->finishEntry());
    EXPECT_EQ(dlg.itemText(kDigits), "12345");
    // The mended entry showed no box, so the two from the marks are all.
    ASSERT_EQ(script.messageBoxes().size(), 2u);
    EXPECT_EQ(script.messageBoxes()[0].rfind("Only digits can be entered here", 0), 0u)
        << script.messageBoxes()[0];
    digits->clear();
    // The whole paste is refused, not just its letter, so the cleared field stays empty.
    digits->insert(QStringLiteral("7e3")); // a paste goes through the same check
    EXPECT_EQ(dlg.itemText(kDigits), "");
    // A sign set by code is shown as it is.
    dlg.setItemText(kDigits, "-12");
    EXPECT_EQ(dlg.itemText(kDigits), "-12");
    // Other edits take any text.
    dlg.itemAs<QLineEdit>(kFree)->insert(QStringLiteral("A-1"));
    EXPECT_EQ(dlg.itemText(kFree), "A-1");
}

// What a digits-only edit refuses is shown at the field, in the user's language, and leaves the
// field as it was: a letter typed, a grouped, signed or decimal number pasted, more digits than fit.
TEST_F(DialogTest, ADigitsOnlyEditShowsWhatItRefuses)
{
    for (const fw::Language lang : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(lang);
        fw::Dialog dlg(kDigitsDlg);
        auto* digits = dlg.itemAs<QLineEdit>(kDigits);
        ASSERT_NE(digits, nullptr);
        // isDigitsOnly tells the StyleNumber edit from the plain one.
        ASSERT_TRUE(fw::isDigitsOnly(*digits));
        EXPECT_FALSE(fw::isDigitsOnly(*dlg.itemAs<QLineEdit>(kFree)));
        // The refusal text names the field's limit, 6.
        const QString tip = fw::toQt(fw::digitsOnlyRefusal(*digits));
        EXPECT_TRUE(tip.contains(QStringLiteral("6"))) << "the field's limit is named";
        digits->setFocus();
        // Each is inserted after "42"; the last one is seven digits, more than the six that fit.
        for (const char* refused : { "a", "1,234", "1 234", "1.234", "-5", "1234567" }) {
            // The text and the caret are reset for every case, and the tip is hidden so that
            // tipShown reports only this insert.
            dlg.setItemText(kDigits, "42");
            digits->setCursorPosition(2);
            fw::test::hideTipNow();
            digits->insert(QString::fromLatin1(refused));
            EXPECT_EQ(fw::test::tipShown(), tip) << refused;
            EXPECT_EQ(dlg.itemText(kDigits), "42") << refused;
        }
        dlg.setItemText(kDigits, "42");
        digits->setCursorPosition(2);
        fw::test::hideTipNow();
        digits->insert(QStringLiteral("7"));
        // An accepted digit shows no tip.
        EXPECT_EQ(fw::test::tipShown(), QString());
        EXPECT_EQ(dlg.itemText(kDigits), "427");
        // A number set by code that is longer than the limit is shown whole and may be shortened.
        dlg.setItemText(kDigits, "12345678");
        EXPECT_EQ(dlg.itemText(kDigits), "12345678");
        digits->end(false);
        digits->backspace();
        EXPECT_EQ(dlg.itemText(kDigits), "1234567");
        // Still seven digits, over the limit, so the 9 is refused with the tip.
        digits->insert(QStringLiteral("9"));
        EXPECT_EQ(dlg.itemText(kDigits), "1234567");
        EXPECT_EQ(fw::test::tipShown(), tip);
    }
    fw::setLanguage(fw::Language::English);
}

TEST_F(DialogTest, ListAndComboInterface)
{
    fw::Dialog dlg(kFormDlg);
    std::vector<std::string> log;
    dlg.commands().onNotify(kList, fw::Notify::SelChange, [&] { log.push_back("list"); });
    dlg.commands().onNotify(kBoards, fw::Notify::SelChange, [&] { log.push_back("combo"); });
    // The same calls are run on the multi-select list and on the sorted editable combo.
    for (uint32_t id : { kList, kBoards }) {
        SCOPED_TRACE(id);
        dlg.resetContent(id);
        auto cp = [](const char* utf8) { return fw::resourceText(utf8, nullptr); }; // Windows-1250
        for (const char* t : { "Standard", "Prémium", "ETF" })
            dlg.addString(id, cp(t));
        // Sorted, the three become ETF, Prémium, Standard.
        if (id == kBoards) // the sorted combo puts each in its place
            EXPECT_EQ(dlg.itemString(id, 0), "ETF");
        else
            EXPECT_EQ(dlg.itemString(id, 0), "Standard");
        // An explicit index is kept even in the sorted combo, so both controls have Határidős at 1
        // and Prémium at 2.
        EXPECT_EQ(dlg.insertString(id, 1, cp("Határidős")), 1);
        EXPECT_EQ(dlg.itemString(id, 1), cp("Határidős"));
        // Index -1 appends: five items, the new one at 4.
        EXPECT_EQ(dlg.insertString(id, -1, cp("Zárt")), 4);
        for (int i = 0; i < dlg.itemCount(id); ++i)
            EXPECT_TRUE(dlg.setItemData(id, i, 1000u + static_cast<uint64_t>(i)));
        EXPECT_EQ(dlg.itemData(id, 3), 1003u);
        // There are five items, 0 to 4, so index 5 is refused.
        EXPECT_FALSE(dlg.setItemData(id, 5, 1));
        // Prefix and exact search ignore case, start after an item and wrap round.
        EXPECT_EQ(dlg.findString(id, -1, cp("hat")), 1);
        // Starting after item 1, the search wraps round and finds item 1 again.
        EXPECT_EQ(dlg.findString(id, 1, cp("HAT")), 1); // round to itself
        EXPECT_EQ(dlg.findString(id, -1, cp("prém")), 2);
        EXPECT_EQ(dlg.findStringExact(id, -1, cp("határ")), -1);
        EXPECT_EQ(dlg.findStringExact(id, -1, cp("HATÁRIDŐS")), 1);
        EXPECT_EQ(dlg.findString(id, -1, "x"), -1);
        // selectString finds and selects "Zárt" at 4, which curSel confirms.
        EXPECT_EQ(dlg.selectString(id, -1, "z"), 4);
        EXPECT_EQ(dlg.curSel(id), 4);
        // Deleting returns the count left; the data stays with its item.
        EXPECT_EQ(dlg.deleteString(id, 1), 4);
        EXPECT_EQ(dlg.deleteString(id, 9), -1);
        // The item that held 1003 at index 3 is now at 2 and keeps its data.
        EXPECT_EQ(dlg.itemData(id, 2), 1003u);
        EXPECT_EQ(dlg.findString(id, -1, cp("hat")), -1);
    }
    // Multi-selection, caret and top index of the list.
    dlg.setSel(kList, -1, false);
    dlg.setSel(kList, 0);
    dlg.setSel(kList, 2);
    EXPECT_EQ(dlg.selectedItems(kList), (std::vector<int> { 0, 2 }));
    EXPECT_EQ(dlg.selCount(kList), 2);
    EXPECT_TRUE(dlg.isSelected(kList, 2));
    dlg.setCaretIndex(kList, 1);
    EXPECT_EQ(dlg.caretIndex(kList), 1);
    EXPECT_EQ(dlg.selectedItems(kList), (std::vector<int> { 0, 2 })); // the caret moved alone
    // With redraw off the list stops updating while 40 rows are added.
    dlg.setRedraw(kList, false);
    for (int i = 0; i < 40; ++i)
        dlg.addString(kList, "row " + std::to_string(i));
    EXPECT_FALSE(dlg.item(kList)->updatesEnabled());
    dlg.setRedraw(kList, true);
    EXPECT_TRUE(dlg.item(kList)->updatesEnabled());
    // The dialog is sized and shown before setTopIndex, and the 44 rows are more than the list
    // shows at once.
    dlg.resize(300, 300);
    dlg.show();
    dlg.setTopIndex(kList, 20);
    EXPECT_EQ(dlg.topIndex(kList), 20);
    // None of these calls notified SelChange, since none was the user's.
    EXPECT_TRUE(log.empty()); // none of this was the user's doing
}

// A choice nobody made must not be read as the user's: filling a list chooses nothing,
// and an editable list keeps the text it had.
TEST_F(DialogTest, FilledCombosChooseNothingUntilAChoiceIsMade)
{
    fw::Dialog order(kDlg);
    fw::Dialog form(kFormDlg);
    // Two rounds show that resetContent also clears a selection made in the first one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        order.resetContent(kCombo);
        for (const char* t : { "Equities", "Bonds" })
            order.addString(kCombo, t);
        EXPECT_EQ(order.curSel(kCombo), -1);
        EXPECT_EQ(order.itemText(kCombo), "");
        order.setCurSel(kCombo, 1);
        EXPECT_EQ(order.itemText(kCombo), "Bonds");
        // Inserting at 0 moves Bonds from 1 to 2, and it stays chosen.
        order.insertString(kCombo, 0, "Futures"); // a chosen entry stays chosen
        EXPECT_EQ(order.itemText(kCombo), "Bonds");
    }
    // The text is set before the combo is filled, and filling keeps it.
    form.setItemText(kBoards, "BU");
    for (const char* t : { "MAIN", "BOND" })
        form.addString(kBoards, t);
    EXPECT_EQ(form.curSel(kBoards), -1);
    EXPECT_EQ(form.itemText(kBoards), "BU");
}

TEST_F(DialogTest, CustomControlsNotifyTheirDialog)
{
    fw::Dialog dlg(kFormDlg);
    auto gadget = std::make_unique<QWidget>();
    QWidget* g = gadget.get();
    auto* inner = new QWidget(g); // a part of the control reports for it
    dlg.setItemWidget(kGadget, std::move(gadget));
    std::vector<fw::Notify> got;
    // 2011 is not one of the named fw::Notify values; the dialog routes it to its handler like any
    // other code.
    constexpr auto kPicked = static_cast<fw::Notify>(2011); // a code of the control's own
    dlg.commands().onNotify(kGadget, kPicked, [&] { got.push_back(kPicked); });
    dlg.commands().onNotify(kGadget, fw::Notify::Change, [&] { got.push_back(fw::Notify::Change); });
    // Both the control and a child inside it notify for kGadget; a widget outside the dialog
    // reaches nothing and returns false.
    EXPECT_TRUE(fw::Dialog::notifyFromControl(g, kPicked));
    EXPECT_TRUE(fw::Dialog::notifyFromControl(inner, fw::Notify::Change));
    QWidget stray;
    EXPECT_FALSE(fw::Dialog::notifyFromControl(&stray, kPicked));
    EXPECT_EQ(got, (std::vector<fw::Notify> { kPicked, fw::Notify::Change }));
}

// A modal dialog replaces its controls before its own event loop runs, so the replaced control
// lives on until the dialog ends: it must not show over the dialog meanwhile.
TEST_F(DialogTest, AReplacedControlIsNotShownWhileItWaitsToBeDeleted)
{
    fw::Dialog dlg(kFormDlg);
    // QPointer turns null if the old control is deleted, so the test can tell whether it still
    // exists.
    QPointer<QWidget> old = dlg.item(kCode);
    ASSERT_TRUE(old);
    dlg.setItemWidget(kCode, std::make_unique<QLineEdit>());
    dlg.show();
    ASSERT_TRUE(old) << "deleted only when the event loop comes round";
    // The old control still exists but stays hidden once the dialog shows.
    EXPECT_FALSE(old->isVisible());
    EXPECT_TRUE(dlg.item(kCode)->isVisible());
    dlg.hide();
}

TEST_F(DialogTest, DateAndTimeControlsCanBeBlankAndShowTheLocalePicture)
{
    struct Case {
        fw::LocaleInfo locale;
        const char* date;
        const char* time;
    } cases[] = {
        { fw::englishLocale(), "12/10/2026", "9:36:02 AM" },
        { fw::hungarianLocale(), "2026.12.10.", "9:36:02" },
    };
    for (const Case& c : cases) {
        fw::setDisplayLocale(c.locale);
        fw::Dialog dlg(kFormDlg);
        int changes = 0;
        // Counts every change of kWhen: setting a moment, blanking it and setting the moment again
        // make 3.
        dlg.commands().onNotify(kWhen, fw::Notify::Change, [&] { ++changes; });
        auto* when = dlg.itemAs<fw::DateTimeField>(kWhen);
        auto* at = dlg.itemAs<fw::DateTimeField>(kAt);
        ASSERT_NE(when, nullptr);
        ASSERT_NE(at, nullptr);
        QDateTime moment(QDate(2026, 12, 10), QTime(9, 36, 2));
        when->setValue(moment);
        at->setValue(moment);
        // The texts follow the display locale: month first in English, year first in Hungarian.
        EXPECT_EQ(dlg.itemText(kWhen), c.date);
        EXPECT_EQ(dlg.itemText(kAt), c.time);
        when->setValue(std::nullopt);
        EXPECT_TRUE(when->isBlank());
        EXPECT_EQ(when->value(), std::nullopt);
        EXPECT_EQ(dlg.itemText(kWhen), "");
        when->setValue(moment); // back from blank to the same moment is a change too
        EXPECT_EQ(when->value(), std::optional<QDateTime>(moment));
        EXPECT_EQ(changes, 3);
        // kAt lacks StyleAllowBlank, so blanking is ignored here and Delete below does not empty
        // it either.
        at->setValue(std::nullopt); // not allowed to be blank: keeps its value
        EXPECT_FALSE(at->isBlank());
        // The user empties it with Delete; the next key brings the value back first.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(when, &del);
        EXPECT_TRUE(when->isBlank());
        // Right after Delete brings back the moment held before.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(when, &right);
        EXPECT_EQ(when->value(), std::optional<QDateTime>(moment));
        EXPECT_EQ(dlg.itemText(kWhen), c.date);
        QApplication::sendEvent(at, &del);
        EXPECT_FALSE(at->isBlank());
    }
    fw::setDisplayLocale(fw::englishLocale());
}

// Hungarian tells the time on a 24-hour clock: a 12-hour picture loses its AM/PM mark there
// instead of showing the afternoon as the morning.
TEST_F(DialogTest, TimeControlsUseTheTwelveHourClockOnlyWhereTheLanguageHasAmPm)
{
    // The English locale's pictures under the Hungarian language id: the language alone decides
    // whether AM/PM is shown.
    fw::LocaleInfo englishPictures = fw::englishLocale();
    englishPictures.languageId = fw::kLangHungarian;
    struct Case {
        fw::LocaleInfo locale;
        const char* time;
    } cases[] = {
        { fw::englishLocale(), "9:36:02 PM" },
        { fw::hungarianLocale(), "21:36:02" },
        { englishPictures, "21:36:02" },
    };
    for (const Case& c : cases) {
        fw::setDisplayLocale(c.locale);
        fw::Dialog dlg(kFormDlg);
        auto* at = dlg.itemAs<fw::DateTimeField>(kAt);
        ASSERT_NE(at, nullptr);
        // 21:36 is afternoon, so the 12-hour picture shows PM and the 24-hour ones show 21.
        at->setValue(QDateTime(QDate(2026, 12, 10), QTime(21, 36, 2)));
        EXPECT_EQ(dlg.itemText(kAt), c.time) << c.locale.timeFormat;
    }
    fw::setDisplayLocale(fw::englishLocale());
}

TEST_F(DialogTest, WindowsShowTheApplicationIcon)
{
    fw::Dialog dlg(kFormDlg);
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // cacheKey equality shows the dialog uses the application's own icon.
    EXPECT_EQ(dlg.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    // The first size the icon offers is 32 by 32.
    EXPECT_EQ(fw::applicationIcon().availableSizes().value(0), QSize(32, 32));
}

} // namespace
