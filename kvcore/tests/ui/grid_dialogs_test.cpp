// The list window's dialogs offscreen, driven by control id: sorting, the window title and the
// colour selection, each opened the way the window's commands open them.
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/test/type_ahead.h"
#include "fw/ui/app.h"
#include "fw/ui/childframe.h"
#include "fw/core/rescheck.h"
#include "kvcore/dialogs/color_select_dlg.h"
#include "kvcore/dialogs/grid_props_page.h"
#include "kvcore/dialogs/sort_dlg.h"
#include "kvcore/dialogs/title_dlg.h"
#include "kvcore/gridview/gx_view.h"
#include "kvcore/res/grid_ids.h"
#include "support/sample_table_doc.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kvcore::CTGXDoc;
using kvcore::CTGXView;
using kvtest::SampleTableDoc;

namespace {

// Shorthands for the document's packed sort keys, so expected key lists can be compared directly
// with what the dialog writes into a key vector.
std::uint32_t Asc(std::uint16_t column) { return CTGXDoc::MakeSortKey(column, CTGXDoc::kAscending); }
std::uint32_t Desc(std::uint16_t column) { return CTGXDoc::MakeSortKey(column, CTGXDoc::kDescending); }

// The three control ids of one key row of the sort dialog; kKeyIds holds the rows in order, so
// index k (0 to 2) is the k-th key and tests can loop over the rows.
struct KeyIds {
    std::uint32_t combo, ascending, descending;
};
constexpr KeyIds kKeyIds[] = {
    { IDC_SORT_COMBO1, IDC_SORT_ASCENDING1, IDC_SORT_DESCENDING1 },
    { IDC_SORT_COMBO2, IDC_SORT_ASCENDING2, IDC_SORT_DESCENDING2 },
    { IDC_SORT_COMBO3, IDC_SORT_ASCENDING3, IDC_SORT_DESCENDING3 },
};

// The members are declared app first, so the app is built before the document and the view and
// destroyed after them.
struct GridDialogTest : ::testing::Test {
    fw::App app;
    SampleTableDoc doc;
    CTGXView view;

    void SetUp() override
    {
        // The document is filled and updated before the view is attached, so the view finds a
        // ready table when it is set up.
        doc.FillSecurities();
        doc.UpdateDocument(0, nullptr);
        view.setDocument(&doc);
        view.resize(700, 300);
        // The view takes rows only after its initial update, as the view tests check, so this call
        // comes after setDocument and resize.
        view.onInitialUpdate();
    }
    void TearDown() override
    {
        // The view is detached as SetUp attached it. Several tests switch to Hungarian, and the
        // reset keeps the next test in English.
        view.setDocument(nullptr);
        fw::setLanguage(fw::Language::English);
    }
    // Reads the name column of every data row in view order. Row 0 is the title row and view
    // columns are document columns plus one, so the loop runs from 1 to rowCount inclusive and
    // reads kName + 1.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int row = 1; row <= view.rowCount(); ++row)
            names.push_back(view.model().style(row, SampleTableDoc::kName + 1).value);
        return names;
    }
    // Runs the dialog on the document's keys and sorts again, as the window's sort command does.
    void SortDialog(fw::test::Script& script, fw::test::DialogScript inside)
    {
        (void)script;
        // Titles are collected for every available column in index order, so list position i in
        // each combo stands for document column i.
        std::vector<std::string> titles;
        for (std::size_t id = 0; id < doc.m_available.size(); ++id)
            titles.push_back(doc.GetColumnTitleText(static_cast<int>(id)));
        // The dialog works on doc.m_sortKeys itself, which is how OK changes the document's keys.
        CDlgTabSort dlg(titles, doc.m_sortKeys, &view);
        fw::test::runModal(dlg, std::move(inside));
        // The document is updated after every answer, OK or Cancel, so the view always sorts again
        // by the keys that remain.
        doc.UpdateDocument(0, nullptr);
    }
};

// What the dialog shows for the keys it opens with.
TEST_F(GridDialogTest, SortDialogShowsTheFirstThreeKeys)
{
    // The expected state of one key row: the combo's text, whether Ascending is checked, and
    // whether the combo and its Ascending button are enabled.
    struct Shown {
        std::string text;
        bool ascending;
        bool enabled;
    };
    // Example: with keys { Desc(2), Asc(0) }, row 1 shows title 2 "Security" with Descending, row
    // 2 shows "Trades" with Ascending, and row 3 is empty but enabled because row 2 holds a
    // column.
    struct Case {
        std::vector<std::uint32_t> keys;
        Shown shown[3];
    } const cases[] = {
        { {}, { { "", true, true }, { "", true, false }, { "", true, false } } },
        { { Asc(2) }, { { "Security", true, true }, { "", true, true }, { "", true, false } } },
        { { Desc(2), Asc(0) }, { { "Security", false, true }, { "Trades", true, true }, { "", true, true } } },
        { { Desc(2), Asc(0), Desc(3) }, { { "Security", false, true }, { "Trades", true, true }, { "Last", false, true } } },
        // More than three: the first three, the fourth is dropped on OK.
        { { Asc(4), Asc(5), Desc(6), Asc(7) }, { { "Date", true, true }, { "Time", true, true }, { "Trend", false, true } } },
        // A key whose column the table does not have shows empty and the later keys stay off.
        { { Asc(50), Asc(1) }, { { "", true, true }, { "", true, false }, { "", true, false } } },
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> keys = c.keys;
        // Eight titles, so every combo lists 8 entries and a key's column is its index in this
        // list.
        CDlgTabSort dlg({ "Trades", "Change", "Security", "Last", "Date", "Time", "Trend", "Yield" }, keys);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            for (int k = 0; k < 3; ++k) {
                const Shown& s = c.shown[k];
                EXPECT_EQ(d.itemText(kKeyIds[k].combo), s.text) << k;
                EXPECT_EQ(d.itemCount(kKeyIds[k].combo), 8) << k;
                EXPECT_EQ(d.isItemEnabled(kKeyIds[k].combo), s.enabled) << k;
                EXPECT_EQ(d.isItemEnabled(kKeyIds[k].ascending), s.enabled) << k;
                // An empty row's direction is not checked; only rows that show a column compare
                // the Ascending state.
                if (!s.text.empty()) {
                    EXPECT_EQ(d.isButtonChecked(kKeyIds[k].ascending) != 0, s.ascending) << k;
                }
            }
            // OK with nothing changed, so the keys written back are just the keys the dialog could
            // show.
            d.userClick(fw::kIdOk);
        });
        // Rebuilds the expected result: at most three keys, and a key stays only if its column
        // (the low 16 bits) and the previous key's column are below the eight titles. For {
        // Asc(50), Asc(1) }: column 50 fails at k = 0, and k = 1 fails through its predecessor, so
        // the list is empty.
        std::vector<std::uint32_t> expected;
        for (std::size_t k = 0; k < 3 && k < c.keys.size(); ++k)
            if ((c.keys[k] & 0xFFFF) < 8 && (k == 0 || (c.keys[k - 1] & 0xFFFF) < 8))
                expected.push_back(c.keys[k]);
        EXPECT_EQ(keys, expected);
    }
}

// What OK writes for what the user typed; a rejected key writes nothing at all.
TEST_F(GridDialogTest, SortDialogCommitsOnlyValidKeys)
{
    // typed is the text for each row, descending the direction clicked, keys the expected result,
    // and rejected the row the dialog refuses (-1 for none). "Trade" is refused because it is not
    // a whole title, and "LAST, trades, Last" shows that one column may appear in two keys.
    struct Case {
        const char* typed[3];
        bool descending[3];
        std::vector<std::uint32_t> keys; // empty with rejected >= 0: the document keeps its keys
        int rejected;
    } const cases[] = {
        { { "security", "", "" }, { false, false, false }, { Asc(2) }, -1 }, // letter case ignored
        { { "LAST", "trades", "Last" }, { true, false, true }, { Desc(3), Asc(0), Desc(3) }, -1 }, // a column twice
        { { "", "", "" }, { false, false, false }, {}, -1 }, // nothing: no sorting
        { { "Volume", "", "" }, { false, false, false }, {}, 0 },
        { { "Security", "Volume", "" }, { false, false, false }, {}, 1 },
        { { "Security", "Trades", "Trade" }, { false, false, false }, {}, 2 },
    };
    for (const Case& c : cases) {
        fw::test::Script script;
        // Each case starts from Desc(1), so an OK that is refused can be seen to leave the keys
        // unchanged.
        doc.m_sortKeys = { Desc(1) };
        doc.UpdateDocument(0, nullptr);
        SortDialog(script, [&](fw::Dialog& d) {
            for (int k = 0; k < 3; ++k) {
                // Typing and then leaving the combo makes the dialog match the text against the
                // titles, which enables or disables the next row before the loop types into it.
                d.userType(kKeyIds[k].combo, c.typed[k]);
                d.userLeave(kKeyIds[k].combo);
                d.userClick(c.descending[k] ? kKeyIds[k].descending : kKeyIds[k].ascending);
            }
            // The answer to the invalid-entry message is queued before the OK click that raises
            // it, while the dialog is still running.
            if (c.rejected >= 0)
                script.answerMessageBox(fw::IDOK);
            d.userClick(fw::kIdOk);
            // An accepted OK closes the dialog, so there is nothing more to check inside it.
            if (c.rejected < 0)
                return;
            // A refused OK leaves the dialog open, moves focus to the refused row's combo, and
            // writes no key at all, not even the valid earlier ones.
            EXPECT_TRUE(d.isVisible()) << c.typed[0];
            EXPECT_EQ(d.focusId(), kKeyIds[c.rejected].combo);
            EXPECT_EQ(doc.m_sortKeys, (std::vector<std::uint32_t> { Desc(1) }));
            // Cancel closes the dialog. SortDialog still updates the document afterwards.
            d.userClick(fw::kIdCancel);
        });
        if (c.rejected >= 0) {
            // The last message box shown must carry the invalid-entry text.
            EXPECT_EQ(script.messageBoxes().back(), fw::loadString(IDS_SORT_ENTRY_NOT_VALID));
            EXPECT_EQ(doc.m_sortKeys, (std::vector<std::uint32_t> { Desc(1) })) << c.typed[0];
        } else {
            EXPECT_EQ(doc.m_sortKeys, c.keys) << c.typed[0];
        }
    }
}

// The descending key's access key and Enter typed at once, as a person types ahead: the key
// chooses descending before Enter is read, in both languages.
TEST_F(GridDialogTest, SortDialogTakesDescendingByItsKeyAndEnterTypedAhead)
{
    // Both languages are run because the access key letter is read from the translated Descending
    // caption, not fixed.
    for (const fw::Language language : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(language);
        fw::test::Script script;
        doc.m_sortKeys = { Asc(2) };
        doc.UpdateDocument(0, nullptr);
        SortDialog(script, [](fw::Dialog& d) {
            // The dialog must be shown and active for the typed keys to reach it. On failure,
            // ASSERT_TRUE leaves only this lambda.
            ASSERT_TRUE(fw::test::showActive(d));
            // mnemonic takes the &-marked letter of the caption, and key[0].key() gives its key
            // code to send with Alt.
            const QKeySequence key
                = QKeySequence::mnemonic(d.itemAs<QAbstractButton>(IDC_SORT_DESCENDING1)->text());
            // Both keys are queued at once, so Enter is already waiting while the Alt key is
            // handled.
            fw::test::typeAhead(
                d, { QKeyCombination(Qt::AltModifier, key[0].key()), QKeyCombination(Qt::Key_Return) });
        });
        // The keys started as Asc(2), so only the direction of the first key changed.
        EXPECT_EQ(doc.m_sortKeys, (std::vector<std::uint32_t> { Desc(2) })) << int(language);
    }
}

TEST_F(GridDialogTest, SortDialogFindsHungarianTitlesInAnyLetterCase)
{
    fw::setLanguage(fw::Language::Hungarian);
    fw::test::Script script;
    SortDialog(script, [](fw::Dialog& d) {
        // Lower-case input must match the Hungarian title of column 2; the match ignores letter
        // case beyond ASCII as well.
        d.userType(IDC_SORT_COMBO1, "\xE9rt\xE9kpap\xEDr"); // "értékpapír" for "Értékpapír"
        d.userLeave(IDC_SORT_COMBO1);
        // Row 2 is enabled only when row 1 matched, so this shows the match on leave, before OK.
        EXPECT_TRUE(d.isItemEnabled(IDC_SORT_COMBO2));
        d.userClick(fw::kIdOk);
    });
    // No direction was clicked, so the matched column gets Ascending.
    EXPECT_EQ(doc.m_sortKeys, (std::vector<std::uint32_t> { Asc(2) }));
}

TEST_F(GridDialogTest, SortDialogEnablesAKeyOnlyAfterTheOneBefore)
{
    // Three keys at the start, so rows 2 and 3 are filled and enabled before the first row is
    // broken.
    doc.m_sortKeys = { Asc(2), Asc(0), Asc(3) };
    fw::test::Script script;
    SortDialog(script, [](fw::Dialog& d) {
        // A first key that names no column switches the later keys off and empties them.
        d.userType(IDC_SORT_COMBO1, "nothing");
        d.userLeave(IDC_SORT_COMBO1);
        for (std::uint32_t id : { IDC_SORT_COMBO2, IDC_SORT_ASCENDING2, IDC_SORT_DESCENDING2, IDC_SORT_COMBO3,
                 IDC_SORT_ASCENDING3, IDC_SORT_DESCENDING3 })
            EXPECT_FALSE(d.isItemEnabled(id)) << id;
        EXPECT_EQ(d.itemText(IDC_SORT_COMBO2), "");
        EXPECT_EQ(d.itemText(IDC_SORT_COMBO3), "");
        // Choosing a column from the first list opens the second key, the second the third.
        d.userSelect(IDC_SORT_COMBO1, 5);
        EXPECT_TRUE(d.isItemEnabled(IDC_SORT_COMBO2));
        EXPECT_FALSE(d.isItemEnabled(IDC_SORT_COMBO3));
        d.userSelect(IDC_SORT_COMBO2, 1);
        EXPECT_TRUE(d.isItemEnabled(IDC_SORT_COMBO3));
        d.userClick(IDC_SORT_DESCENDING2);
        d.userClick(fw::kIdOk);
    });
    // Row 3 was left empty, so OK writes two keys: column 5 ascending and column 1 with the
    // Descending clicked on row 2.
    EXPECT_EQ(doc.m_sortKeys, (std::vector<std::uint32_t> { Asc(5), Desc(1) }));
}

TEST_F(GridDialogTest, TheWindowSortsAgainWhateverTheDialogAnswers)
{
    fw::test::Script sorted;
    SortDialog(sorted, [](fw::Dialog& d) {
        // kTrades is used as a list position, which works because list position equals column
        // index.
        d.userSelect(IDC_SORT_COMBO1, SampleTableDoc::kTrades);
        d.userClick(IDC_SORT_DESCENDING1);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(Names().front(), "CSILLAG"); // 4,000,000,000 trades
    EXPECT_EQ(Names().back(), "HALOM");
    // The title cell (row 0) of the sorted column is shown bold.
    EXPECT_TRUE(view.model().style(0, SampleTableDoc::kTrades + 1).bold);
    // Cancel keeps the keys and the order.
    const std::vector<std::string> before = Names();
    fw::test::Script cancelled;
    SortDialog(cancelled, [](fw::Dialog& d) {
        // The typed title is dropped with Cancel, never matched against the titles.
        d.userType(IDC_SORT_COMBO1, "Change");
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(doc.m_sortKeys, (std::vector<std::uint32_t> { Desc(SampleTableDoc::kTrades) }));
    EXPECT_EQ(Names(), before);
}

// A frame around a second view of the document, as a list window has.
struct TitleDialogTest : GridDialogTest {
    std::unique_ptr<fw::ChildFrame> frame;
    void SetUp() override
    {
        GridDialogTest::SetUp();
        doc.setTitle("Securities");
        view.setDocument(nullptr); // the framed view becomes the first one
        auto framed = std::make_unique<CTGXView>();
        framed->setDocument(&doc);
        // The frame takes ownership of the framed view.
        frame = std::make_unique<fw::ChildFrame>(std::move(framed));
    }
    void TearDown() override
    {
        // The frame and its view are destroyed first, while the document and the app still exist.
        frame.reset();
        GridDialogTest::TearDown();
    }
};

TEST_F(TitleDialogTest, HidingAndShowingTheTitleBar)
{
    // With the caption off, the dialog opens with Hide checked and the title text disabled.
    frame->setCaption(false);
    CSetWinTextDlg hidden(&doc, "Securities");
    hidden.m_sTitle = "My list";
    fw::test::runModal(hidden, [](fw::Dialog& d) {
        EXPECT_EQ(d.isButtonChecked(IDC_TITLE_HIDE), 1);
        EXPECT_FALSE(d.isItemEnabled(IDC_TITLE_TEXT));
        EXPECT_EQ(d.itemText(IDC_TITLE_TEXT), "My list");
        // Unchecking Hide enables the text box at once.
        d.userClick(IDC_TITLE_HIDE);
        EXPECT_TRUE(d.isItemEnabled(IDC_TITLE_TEXT));
        d.userClick(fw::kIdOk);
    });
    // The dialog is given only the document and a title, yet OK shows the frame's caption again.
    EXPECT_TRUE(frame->hasCaption());

    CSetWinTextDlg shown(&doc, "Securities");
    shown.m_sTitle = "My list";
    fw::test::runModal(shown, [](fw::Dialog& d) {
        EXPECT_EQ(d.isButtonChecked(IDC_TITLE_HIDE), 0);
        d.userClick(IDC_TITLE_HIDE);
        d.userClick(fw::kIdOk);
    });
    EXPECT_FALSE(frame->hasCaption());
    EXPECT_EQ(shown.m_sTitle, "My list"); // the caller still applies the title

    CSetWinTextDlg cancelled(&doc, "Securities");
    cancelled.m_sTitle = "x";
    fw::test::runModal(cancelled, [](fw::Dialog& d) {
        d.userClick(IDC_TITLE_HIDE);
        d.userClick(fw::kIdCancel);
    });
    // Cancel leaves the caption as the previous step set it, hidden.
    EXPECT_FALSE(frame->hasCaption());
}

TEST_F(TitleDialogTest, AnEmptyTitleCannotBeConfirmedAndDefaultRestores)
{
    frame->setCaption(false);
    CSetWinTextDlg dlg(&doc, "Securities");
    dlg.m_sTitle = "Mine";
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userClick(IDC_TITLE_HIDE);
        // With the text box enabled, an empty title disables OK.
        d.userType(IDC_TITLE_TEXT, "");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userClick(IDC_TITLE_HIDE); // hidden again
        // Default puts back the title given to the constructor, unchecks Hide, and enables the
        // text box and OK, whatever state the dialog was in.
        d.userClick(IDC_TITLE_DEFAULT);
        EXPECT_EQ(d.itemText(IDC_TITLE_TEXT), "Securities");
        EXPECT_EQ(d.isButtonChecked(IDC_TITLE_HIDE), 0);
        EXPECT_TRUE(d.isItemEnabled(IDC_TITLE_TEXT));
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        // The title box takes at most 256 characters.
        EXPECT_EQ(d.itemAs<QLineEdit>(IDC_TITLE_TEXT)->maxLength(), 256);
        d.userClick(fw::kIdOk);
    });
    EXPECT_TRUE(frame->hasCaption());
    EXPECT_EQ(dlg.m_sTitle, "Securities");
}

struct ColorDialogTest : GridDialogTest {
    void SetUp() override
    {
        GridDialogTest::SetUp();
        // Two named elements; the table holds three colours (one more than named).
        doc.m_colorElems = { IDS_COLOR_BACKGROUND, IDS_COLOR_TEXT };
        // Default colours for the two rows that come before the table entries.
        doc.m_defaultBack = 0xFFFFFF;
        doc.m_defaultText = 0x000000;
    }
    // Reads the text of each row of the colour list, top to bottom.
    std::vector<std::string> RowNames(fw::Dialog& d)
    {
        std::vector<std::string> names;
        for (int i = 0; i < d.itemCount(IDC_COLOR_LIST); ++i)
            names.push_back(d.itemString(IDC_COLOR_LIST, i));
        return names;
    }
};

TEST_F(ColorDialogTest, RowsNameEveryColourAndOkWritesThemBack)
{
    fw::test::Script script;
    // The callback is registered here and runs when the doModal call below opens the dialog.
    script.expectDialog(IDD_COLOR_SELECT, [&](fw::Dialog& d) {
        // Two rows for the defaults, then one row per named element taken from the colour table.
        // The table's third colour has no element and gets no row.
        EXPECT_EQ(RowNames(d), (std::vector<std::string> { "Background", "Text", "Background", "Text" }));
        // The dialog being driven is the CColorSelectDlg created below, so the cast gives access
        // to its colour list.
        auto& dlg = static_cast<CColorSelectDlg&>(d);
        EXPECT_EQ(dlg.Colors(), (std::vector<kvcore::COLORREF> { 0xFFFFFF, 0x000000, 0xC0FFC0, 0xC0C0FF }));
        // Each answer is queued before the double-click that opens the colour chooser. Row 0
        // becomes 0x102030, row 1 keeps its colour, and row 3 (table entry 1) becomes 0x0000FF.
        script.answerColor(0x102030);
        d.userSelect(IDC_COLOR_LIST, 0);
        d.userDoubleClick(IDC_COLOR_LIST, 0);
        script.answerColor(std::nullopt); // a cancelled choice keeps the colour
        d.userSelect(IDC_COLOR_LIST, 1);
        d.userDoubleClick(IDC_COLOR_LIST, 1);
        script.answerColor(0x0000FF);
        d.userSelect(IDC_COLOR_LIST, 3);
        d.userDoubleClick(IDC_COLOR_LIST, 3);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(CColorSelectDlg(&view).doModal(), fw::IDOK);
    // The document is updated so the view reads the new default background.
    doc.UpdateDocument(0, nullptr);
    EXPECT_EQ(doc.m_defaultBack, 0x102030u);
    EXPECT_EQ(doc.m_defaultText, 0x000000u);
    // Entry 0 kept its colour, entry 1 took the chosen one, and the third entry, which had no row,
    // is unchanged.
    EXPECT_EQ(doc.m_colorRefs, (std::vector<std::uint32_t> { 0xC0FFC0, 0x0000FF, 0x000000 }));
    // HALOM has no row colour: the new default background.
    EXPECT_EQ(view.model().style(8, 1).back, 0x102030u);
    // All three queued answers were consumed, so each double-click opened the chooser.
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(ColorDialogTest, CancelChangesNothing)
{
    // A copy of the table, to compare after Cancel.
    const std::vector<std::uint32_t> table = doc.m_colorRefs;
    fw::test::Script script;
    script.expectDialog(IDD_COLOR_SELECT, [&](fw::Dialog& d) {
        script.answerColor(0x102030);
        d.userSelect(IDC_COLOR_LIST, 2);
        d.userDoubleClick(IDC_COLOR_LIST, 2);
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(CColorSelectDlg(&view).doModal(), fw::IDCANCEL);
    EXPECT_EQ(doc.m_colorRefs, table);
    // The default background is also untouched, though only a table row was edited.
    EXPECT_EQ(doc.m_defaultBack, 0xFFFFFFu);
}

TEST_F(ColorDialogTest, AnElementWithoutAColourShowsTheBackgroundAndGetsOne)
{
    // One table colour for two named elements, so the second element's row has no colour of its
    // own.
    doc.m_colorRefs = { 0xC0FFC0 };
    fw::setLanguage(fw::Language::Hungarian);
    fw::test::Script script;
    script.expectDialog(IDD_COLOR_SELECT, [&](fw::Dialog& d) {
        EXPECT_EQ(RowNames(d), (std::vector<std::string> { "H\xE1tt\xE9r", "Sz\xF6veg", "H\xE1tt\xE9r", "Sz\xF6veg" }));
        // That row shows the default background, 0xFFFFFF.
        EXPECT_EQ(static_cast<CColorSelectDlg&>(d).Colors().back(), 0xFFFFFFu);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(CColorSelectDlg(&view).doModal(), fw::IDOK);
    // OK appends the shown colour, so the table grows to one entry per named element.
    EXPECT_EQ(doc.m_colorRefs, (std::vector<std::uint32_t> { 0xC0FFC0, 0xFFFFFF }));
}

} // namespace

namespace {

// The tables of the list window's dialogs: unique ids, both languages, every id the code uses.
TEST(GridDialogResources, PassTheResourceCheck)
{
    // The resource modules of the list window's four dialogs.
    static constexpr const char* kModules[] = { "kvcore-sort-dialog", "kvcore-title-dialog", "kvcore-color-select",
        "kvcore-grid-properties" };
    std::vector<fw::ResourceSet> sets;
    // Keeps each resource set whose module name is one of kModules.
    for (const fw::ResourceSet& set : fw::resourceSets())
        for (const char* module : kModules)
            if (std::string(set.module) == module)
                sets.push_back(set);
    // One set per module is expected; a module that is not registered makes the count fall short.
    ASSERT_EQ(sets.size(), std::size(kModules));
    static constexpr std::uint32_t kStrings[] = { IDS_SORT_ENTRY_NOT_VALID, IDS_COLOR_BACKGROUND, IDS_COLOR_TEXT,
        IDS_GRID_LINE_COLOR, IDS_GRID_MARK_COLOR, IDS_GRID_PREVIEW_TEXT };
    static constexpr std::uint32_t kDialogs[] = { IDD_SORT, IDD_WINDOW_TITLE, IDD_COLOR_SELECT, IDD_GRID_PROPERTIES };
    static constexpr fw::ControlRef kControls[] = {
        { IDD_SORT, IDC_SORT_COMBO1 }, { IDD_SORT, IDC_SORT_ASCENDING1 }, { IDD_SORT, IDC_SORT_DESCENDING1 },
        { IDD_SORT, IDC_SORT_COMBO2 }, { IDD_SORT, IDC_SORT_ASCENDING2 }, { IDD_SORT, IDC_SORT_DESCENDING2 },
        { IDD_SORT, IDC_SORT_COMBO3 }, { IDD_SORT, IDC_SORT_ASCENDING3 }, { IDD_SORT, IDC_SORT_DESCENDING3 },
        { IDD_SORT, fw::kIdOk }, { IDD_SORT, fw::kIdCancel }, { IDD_WINDOW_TITLE, IDC_TITLE_TEXT },
        { IDD_WINDOW_TITLE, IDC_TITLE_DEFAULT }, { IDD_WINDOW_TITLE, IDC_TITLE_HIDE }, { IDD_WINDOW_TITLE, fw::kIdOk },
        { IDD_COLOR_SELECT, IDC_COLOR_LIST }, { IDD_COLOR_SELECT, fw::kIdOk },
        { IDD_GRID_PROPERTIES, IDC_GRID_PREVIEW }, { IDD_GRID_PROPERTIES, IDC_GRID_3D },
        { IDD_GRID_PROPERTIES, IDC_GRID_VERTICAL }, { IDD_GRID_PROPERTIES, IDC_GRID_HORIZONTAL },
        { IDD_GRID_PROPERTIES, IDC_GRID_MARK_ROW }, { IDD_GRID_PROPERTIES, IDC_GRID_MARK_COLUMN },
        { IDD_GRID_PROPERTIES, IDC_GRID_COLOR_LIST }, { IDD_GRID_PROPERTIES, IDC_GRID_COLOR_CHOOSER },
        { IDD_GRID_PROPERTIES, IDC_GRID_FONT }, { IDD_GRID_PROPERTIES, IDC_GRID_PAGE_SETUP },
        { IDD_GRID_PROPERTIES, IDC_GRID_HEAD_FOOT },
    };
    // The ids the code refers to: strings, dialogs, and (dialog, control) pairs that must exist in
    // the sets.
    fw::UsedIds used;
    used.strings = kStrings;
    used.dialogs = kDialogs;
    used.controls = kControls;
    const fw::ResourceReport report = fw::checkResources(sets, used);
    // On failure, the report's text says which check failed.
    EXPECT_TRUE(report.ok()) << report.text();
}

} // namespace
