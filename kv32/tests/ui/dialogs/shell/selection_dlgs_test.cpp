/*
 * Tests the rules behind the selection dialogs and then the dialogs themselves. The rules are
 * GotoModeFor, CheckGotoNumber and OrderMethodChecks. The dialogs are Go To, the market and board
 * choice, and the board order methods. The fixture frees the market, board and security tables
 * before and after each test and sets the market and board current indices to -1. It records
 * message boxes through UiRecorder. Its helpers add records by code and name, with a board's
 * method string and a security's board written into its code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "fw/core/codepage.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/shell/selection_dlgs.h"
#include "support/ui_recorder.h"

namespace {

// Characters typed as key presses, as a keyboard layout that has them sends them.
void TypeText(QWidget* field, const QString& text)
{
    // A press and a release are sent for each character. Each carries the character as its text
    // with an unknown key code, so the field takes the character from the text.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(field, &release);
    }
}

TEST(GotoRules, ModesByWindow)
{
    struct Case {
        unsigned table;
        unsigned label;
        bool numeric;
        int limit;
    };
    // Tables 6 and 21 take a short name of up to 20 characters. Tables 8, 9, 30 and 10 take
    // numbers of up to 12 digits under their own labels. Tables 16 and 0 have no Go To mode, so
    // their label and limit are both 0.
    const Case cases[] = {
        { 6, IDS_GOTO_SHORT_NAME, false, 20 },
        { 21, IDS_GOTO_SHORT_NAME, false, 20 },
        { 8, IDS_GOTO_ORDER, true, 12 },
        { 9, IDS_GOTO_TRADE, true, 12 },
        { 30, IDS_GOTO_TRADE, true, 12 },
        { 10, IDS_GOTO_DEAL, true, 12 },
        { 16, 0, false, 0 },
        { 0, 0, false, 0 },
    };
    for (const Case& c : cases) {
        const KvGotoMode m = GotoModeFor(c.table);
        EXPECT_EQ(m.labelId, c.label) << c.table;
        EXPECT_EQ(m.numeric, c.numeric) << c.table;
        EXPECT_EQ(m.limit, c.limit) << c.table;
    }
}

TEST(GotoRules, TwelveDigitNumbers)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // One to twelve digits are accepted, leading zeros included, and values past 32767 are fine.
    // Thirteen digits, empty text, a letter, a sign, a leading blank or a point are refused.
    const Case cases[] = {
        { "1", true },
        { "32767", true },
        { "32768", true },
        { "000000000042", true },
        { "999999999999", true },
        { "1000000000000", false },
        { "", false },
        { "12a", false },
        { "-5", false },
        { " 12", false },
        { "1.5", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckGotoNumber(c.text), c.ok) << c.text;
}

TEST(OrderMethodRules, ChecksFollowTheMethodString)
{
    auto checked = [](std::string_view methods) {
        std::vector<uint32_t> ids;
        for (const KvMethodCheck& c : OrderMethodChecks(methods))
            if (c.checked)
                ids.push_back(c.id);
        return ids;
    };
    // The check list has 21 entries even for an empty string, and a string of zeros checks none of
    // them.
    EXPECT_EQ(OrderMethodChecks("").size(), 21u);
    EXPECT_TRUE(checked("").empty());
    EXPECT_TRUE(checked(std::string(32, '0')).empty());
    // Every position alone.
    struct Case {
        int position;
        std::vector<uint32_t> ids;
    };
    // Positions 6, 14, 28 and 31 check nothing when set alone.
    const Case cases[] = {
        { 0, { 126 } },
        { 1, { 1002 } },
        { 2, { 400 } },
        { 3, { 137 } },
        { 4, { 132 } },
        { 5, { 215 } },
        { 6, {} },
        { 9, { 401 } },
        { 10, { 402 } },
        { 11, { 125 } },
        { 12, { 208 } },
        { 13, { 187 } },
        { 14, {} },
        { 15, { 118 } },
        { 16, { 117 } },
        { 17, { 116 } },
        { 23, { 231 } },
        { 24, { 212 } },
        { 25, { 213 } },
        { 26, { 230 } },
        { 27, { 214 } },
        { 28, {} },
        { 31, {} },
    };
    for (const Case& c : cases) {
        std::string methods(32, '0');
        methods[static_cast<size_t>(c.position)] = '1';
        EXPECT_EQ(checked(methods), c.ids) << c.position;
    }
    // Fill or kill and fill and kill need position 28 too.
    std::string methods(32, '0');
    methods[15] = '1';
    methods[17] = '1';
    EXPECT_EQ(checked(methods), (std::vector<uint32_t> { 118, 116 }));
    methods[28] = '1';
    EXPECT_EQ(checked(methods), (std::vector<uint32_t> { 118, 116, 119, 120 }));
    methods[17] = '0';
    EXPECT_EQ(checked(methods), (std::vector<uint32_t> { 118, 119 }));
    // A string that ends before position 28 has no kill flag.
    EXPECT_EQ(checked("0000000000000001"), (std::vector<uint32_t> { 118 }));
}

class SelectionDialogs : public ::testing::Test {
protected:
    SelectionDialogs() { Clear(); }
    ~SelectionDialogs() override { Clear(); }
    static void Clear()
    {
        // All three tables are freed, and the market and board current indices are set to -1.
        MarketTable().Free();
        BoardTable().Free();
        SecurityTable().Free();
        MarketTable().m_nCurrent = -1;
        BoardTable().m_nCurrent = -1;
    }
    static void AddMarket(const char* code, const char* name)
    {
        MarketRec m {};
        std::strcpy(m.szCode, code);
        std::strcpy(m.szName, name);
        MarketTable().AddRec(m);
    }
    static void AddBoard(const char* code, const char* name, const char* methods = "")
    {
        BoardRec b;
        std::strcpy(b.szCode, code);
        std::strcpy(b.szName, name);
        std::strcpy(b.szText, methods);
        BoardTable().AddRec(b);
    }
    static void AddSecurity(const char* name, const char* market, const char* board)
    {
        auto rec = std::make_unique<SecurityRec>();
        // The security record is zeroed byte by byte before its strings go in. Its code starts as
        // "0", and SetBoardInCode then writes the board into it.
        std::memset(static_cast<void*>(rec.get()), 0, sizeof(SecurityRec));
        std::strcpy(rec->szShortName, name);
        std::strcpy(rec->szMarket, market);
        std::strcpy(rec->szCode, "0");
        CSecurityTable::SetBoardInCode(rec->szCode, board);
        SecurityTable().AddRec(*rec);
    }
    kv32test::UiRecorder ui;
};

TEST_F(SelectionDialogs, GotoOverOrdersRefusesWhatIsNoNumber)
{
    // Table 8 is numeric, so letters are refused with a stop box and the dialog stays open with
    // focus back on the text. A twelve-digit number then closes the dialog with IDOK, and only one
    // box has been shown in all.
    CGotoDlg dlg(8);
    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_USER_COMBO), "&Order:");
        d.userType(IDC_GOTO_TEXT, "ABC");
        d.userClick(fw::kIdOk);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Invalid number format.");
        EXPECT_EQ(ui.boxes[0].flags, fw::MB_ICONSTOP);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_GOTO_TEXT));
        EXPECT_TRUE(d.isVisible());
        d.userType(IDC_GOTO_TEXT, "123456789012");
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    EXPECT_EQ(dlg.Text(), "123456789012");
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(SelectionDialogs, GotoOverSecuritiesTakesAName)
{
    // Table 6 takes a name, so any text is accepted with no box, and IsNumeric is false.
    CGotoDlg dlg(6);
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_USER_COMBO), "&Short Name:");
        d.userType(IDC_GOTO_TEXT, "ALFA");
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(dlg.Text(), "ALFA");
    EXPECT_FALSE(dlg.IsNumeric());
    EXPECT_TRUE(ui.boxes.empty());
}

// Go To looks the text up in the window's own rows and sends nothing: any character may be typed,
// one Windows-1250 lacks too. Over orders what is no number is told as such, in the user's language.
TEST_F(SelectionDialogs, GotoTakesAnyCharacterAndTellsWhatIsNoNumber)
{
    struct Case {
        unsigned table;
        const char* refusalEn;
        const char* refusalHu; // UTF-8
    };
    // A null refusal marks a table that takes any text.
    const Case cases[] = {
        { 8, "Invalid number format.", "\xc3\x89rv\xc3\xa9nytelen sz\xc3\xa1mform\xc3\xa1tum." },
        { 6, nullptr, nullptr },
    };
    for (const bool hungarian : { false, true }) {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.table) + (hungarian ? " hu" : " en"));
            ui.boxes.clear();
            CGotoDlg dlg(c.table);
            const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                d.gotoItem(IDC_GOTO_TEXT);
                // The two characters go in as key presses, so the field receives them as typed
                // even though Windows-1250 lacks one.
                TypeText(d.item(IDC_GOTO_TEXT), QString::fromUtf8("\xc3\xb1\xd0\x96"));
                ASSERT_EQ(d.itemAs<QLineEdit>(IDC_GOTO_TEXT)->text(), QString::fromUtf8("\xc3\xb1\xd0\x96"));
                d.userClick(fw::kIdOk);
                if (c.refusalEn == nullptr)
                    return;
                ASSERT_EQ(ui.boxes.size(), 1u);
                // The Hungarian refusal is compared after conversion to Windows-1250, the form in
                // which the recorder holds the box text.
                EXPECT_EQ(ui.boxes[0].text, hungarian ? fw::utf8ToCp1250(c.refusalHu).text : c.refusalEn);
                EXPECT_EQ(ui.boxes[0].flags, fw::MB_ICONSTOP);
                EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_GOTO_TEXT));
                // Cancelling after the refusal makes the modal result IDCANCEL.
                d.onCancel();
            });
            EXPECT_EQ(result, c.refusalEn == nullptr ? fw::IDOK : fw::IDCANCEL);
            if (c.refusalEn == nullptr) {
                EXPECT_TRUE(ui.boxes.empty());
            }
        }
    }
    fw::setLanguage(fw::Language::English);
}

TEST_F(SelectionDialogs, OneMarketAndOneBoardAskNothing)
{
    // One market, one board and one security on them: Run returns IDOK without showing a dialog
    // and sets both current indices to 0.
    AddMarket("EQ", "Equities");
    AddBoard("BRD1", "Main");
    AddSecurity("ALFA", "EQ", "BRD1");
    fw::test::Script script;
    CMktBrd11Dlg dlg;
    EXPECT_EQ(dlg.Run(), fw::IDOK);
    EXPECT_TRUE(script.dialogsShown().empty());
    EXPECT_EQ(dlg.Securities(), std::vector<int> { 0 });
    EXPECT_EQ(MarketTable().m_nCurrent, 0);
    EXPECT_EQ(BoardTable().m_nCurrent, 0);
    EXPECT_TRUE(ui.boxes.empty());

    // The same tables with no securities: Run shows one message box and no dialog, and still
    // returns IDOK.
    SecurityTable().Free();
    script.answerMessageBox(fw::IDOK);
    CMktBrd11Dlg empty;
    EXPECT_EQ(empty.Run(), fw::IDOK);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0], "No securities on selected market/board combination.");
    EXPECT_TRUE(script.dialogsShown().empty());
}

TEST_F(SelectionDialogs, AChoiceWithoutSecuritiesKeepsTheOldOne)
{
    AddMarket("EQ", "Equities");
    AddMarket("BD", "Bonds");
    AddBoard("BRD1", "Main");
    AddBoard("BRD2", "Second");
    AddSecurity("ALFA", "EQ", "BRD1");
    AddSecurity("BETA", "BD", "BRD2");
    // The starting choice is market 1 with board 1, BD with BRD2, which holds BETA.
    MarketTable().m_nCurrent = 1;
    BoardTable().m_nCurrent = 1;
    CMktBrd11Dlg dlg;
    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.curSel(IDC_MARKET_LIST), 1);
        EXPECT_EQ(d.curSel(IDC_BOARD_LIST), 1);
        // The dialog opens with focus on the market list.
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_MARKET_LIST));
        // Market 0 with board 1, EQ with BRD2, matches no security. That gives a box, the dialog
        // stays open, and the market's current index goes back to 1. Board 0 and a double-click
        // then end on market 0 with board 0, where ALFA is security 0.
        d.userSelect(IDC_MARKET_LIST, 0);
        d.userClick(fw::kIdOk);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(MarketTable().m_nCurrent, 1) << "the old choice is back";
        d.userSelect(IDC_BOARD_LIST, 0);
        d.userDoubleClick(IDC_BOARD_LIST, 0);
    });
    EXPECT_EQ(result, fw::IDOK);
    EXPECT_EQ(dlg.Securities(), std::vector<int> { 0 });
    EXPECT_EQ(MarketTable().m_nCurrent, 0);
    EXPECT_EQ(BoardTable().m_nCurrent, 0);
}

TEST_F(SelectionDialogs, OrderMethodsFollowTheChosenBoard)
{
    std::string methods(32, '0');
    // Positions 0, 15 and 28 are set, which by the rules above checks 126, 118 and 119 and leaves
    // 120 and 1002 clear.
    methods[0] = methods[15] = methods[28] = '1';
    AddBoard("BRD1", "Main", methods.c_str());
    AddBoard("BRD2", "Empty", "");
    CBrdOrMetDlg dlg(0);
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemCount(IDC_METHOD_BOARD), 2);
        EXPECT_EQ(d.isButtonChecked(126), 1);
        EXPECT_EQ(d.isButtonChecked(118), 1);
        EXPECT_EQ(d.isButtonChecked(119), 1);
        EXPECT_EQ(d.isButtonChecked(120), 0);
        EXPECT_EQ(d.isButtonChecked(1002), 0);
        // Choosing the board with an empty method string clears every method check.
        d.userSelect(IDC_METHOD_BOARD, 1);
        for (const KvMethodCheck& c : OrderMethodChecks(""))
            EXPECT_EQ(d.isButtonChecked(c.id), 0) << c.id;
        d.onCancel();
    });
}

} // namespace
