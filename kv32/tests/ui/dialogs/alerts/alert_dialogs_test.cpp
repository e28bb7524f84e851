// The alert definition, order counting limits and security selection dialogs
// offscreen, driven by control id as their openers open them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <cstdlib>
#include <string>
#include <vector>

#include "fw/core/rescheck.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/forms/alerts/alert_select_form.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/ui/dialogs/alerts/alert_openers.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/doc/ct_doc.h"
#include "kvcore/ui/plain_num_edit_widget.h"
#include "kvcore/values/number_text.h"
#include "support/number_gestures.h"
#include "support/typed_keys.h"
#include "ui/dialogs/alerts/alert_fixture.h"

namespace alerttest {
namespace {

using AlertDialogs = AlertMarket;

// Collects a list or combo control's item strings in display order, so a whole list can be
// compared at once; an empty control gives an empty vector.
std::vector<std::string> Lines(fw::Dialog& d, uint32_t id)
{
    std::vector<std::string> lines;
    for (int i = 0; i < d.itemCount(id); ++i)
        lines.push_back(d.itemString(id, i));
    return lines;
}

void PressEscape(fw::Dialog& d)
{
    // The event is sent straight to the dialog, so it acts as Escape wherever the focus is.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &escape);
}

// Saves the dialog's picture as docs/alert-<name>-<language>.png when asked to.
void Shot(fw::Dialog& d, const char* name)
{
    // The grab is checked on every run. A file is written only when KV32_SHOT_DIR is set, and its
    // name carries the current language as en or hu.
    const QImage image = d.grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (const char* dir = std::getenv("KV32_SHOT_DIR")) {
        const char* language = fw::language() == fw::Language::English ? "en" : "hu";
        image.save(QDir(dir).filePath(QStringLiteral("alert-%1-%2.png").arg(name, language)));
    }
}

TEST(AlertDialogResources, TemplatesAndTextsAreComplete)
{
    // The alert dialogs' strings and templates are checked together as one set; on failure the
    // report text goes into the assertion message.
    const fw::ResourceSet set { "kv32-alert-dialogs-check", Kv32AlertDialogStrings(),
        Kv32AlertDialogTemplates() };
    const fw::ResourceReport report = fw::checkResources(std::span(&set, 1));
    EXPECT_TRUE(report.ok()) << report.text();
}

TEST_F(AlertDialogs, TheSecurityDialogWithoutASecurityOnlySaysSo)
{
    // Each test makes its own Script, and every answer queued on it must be used by the end.
    fw::test::Script script;
    script.answerMessageBox(fw::IDOK);
    // Index -1 means no security: only the message box appears, no dialog opens and the result is
    // IDCANCEL.
    EXPECT_EQ(KvRunSecAlertDialog(-1), fw::IDCANCEL);
    EXPECT_EQ(script.messageBoxes(), std::vector<std::string> { "A Security must be selected first" });
    EXPECT_TRUE(script.dialogsShown().empty());
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(AlertDialogs, ASecurityAlertIsDefinedByControlId)
{
    HintRecorder hints;
    fw::test::Script script;
    script.expectDialog(IDD_SEC_ALERT, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_ALERT_BOARD), "Main board");
        EXPECT_EQ(d.itemText(IDC_ALERT_SUBJECT), "ALFA");
        // A security with no alert offers only Create; the condition controls and both Clear
        // buttons stay disabled until a definition exists.
        EXPECT_TRUE(d.isItemEnabled(IDC_ALERT_CREATE));
        for (uint32_t id : { IDC_ALERT_CRITERION, IDC_ALERT_OPERATOR, IDC_ALERT_VALUE, IDC_ALERT_CLEAR,
                 IDC_ALERT_CLEAR_ALL })
            EXPECT_FALSE(d.isItemEnabled(id)) << id;
        d.userClick(IDC_ALERT_CREATE);
        // Create fills the list with 15 criteria and selects the first one, Bid.
        EXPECT_EQ(d.itemCount(IDC_ALERT_CRITERION), 15);
        EXPECT_FALSE(d.isItemEnabled(IDC_ALERT_CREATE));
        EXPECT_EQ(d.itemText(IDC_ALERT_CRITERION), "Bid");
        d.userSelect(IDC_ALERT_CRITERION, 2);
        // Criterion 2 takes a percentage, so the value and operator fields are hidden and the
        // percent field is shown.
        EXPECT_FALSE(d.item(IDC_ALERT_VALUE)->isVisibleTo(&d));
        EXPECT_FALSE(d.item(IDC_ALERT_OPERATOR)->isVisibleTo(&d));
        EXPECT_TRUE(d.item(IDC_ALERT_PERCENT)->isVisibleTo(&d));
        EXPECT_EQ(d.itemText(IDC_ALERT_EXPLANATION), "% (+ or -) more than last traded price before today.");
        d.userType(IDC_ALERT_PERCENT, "5");
        // A star after a criterion marks one that has a value; emptying the percent removes the
        // star again.
        EXPECT_EQ(d.itemString(IDC_ALERT_CRITERION, 2), "Last*");
        d.userType(IDC_ALERT_PERCENT, "");
        EXPECT_EQ(d.itemString(IDC_ALERT_CRITERION, 2), "Last");
        d.userSelect(IDC_ALERT_CRITERION, 0);
        EXPECT_TRUE(d.item(IDC_ALERT_VALUE)->isVisibleTo(&d));
        EXPECT_EQ(Lines(d, IDC_ALERT_OPERATOR), (std::vector<std::string> { "=", ">", ">=", "<", "<=" }));
        d.userSelect(IDC_ALERT_OPERATOR, 2);
        d.userType(IDC_ALERT_VALUE, "12.5");
        // Values are kept per criterion. Leaving Bid and coming back shows 12.5 reformatted to the
        // security's 2 decimals, with >= still chosen.
        EXPECT_EQ(d.itemString(IDC_ALERT_CRITERION, 0), "Bid*");
        d.userSelect(IDC_ALERT_CRITERION, 1);
        d.userSelect(IDC_ALERT_CRITERION, 0);
        EXPECT_EQ(d.itemText(IDC_ALERT_VALUE), "12.50");
        EXPECT_EQ(d.curSel(IDC_ALERT_OPERATOR), 2);
        PressEscape(d);
    });
    // Escape closes the way Close does, returning IDOK and keeping the definition.
    EXPECT_EQ(KvRunSecAlertDialog(kAlfa), fw::IDOK) << "Escape closes as Close does";
    ASSERT_EQ(SecAlertTable().GetCount(), 1);
    const CSecAlertLimits& def = *SecAlertTable().GetRec(0);
    // The stored operator is one above its list position: >= at index 2 is stored as 3. Criterion
    // 2, whose percent was emptied, stores 0.
    EXPECT_EQ(def.anOperator[0], 3);
    EXPECT_DOUBLE_EQ(def.adLimit[0], 12.5);
    EXPECT_EQ(def.anOperator[2], 0);
    // Every change mark must be back at 0 once OK has processed the definition.
    for (int i = 0; i < CSecAlertLimits::kFigures; ++i)
        EXPECT_EQ(def.anChanged[i], 0) << "tested again after OK: " << i;
    EXPECT_EQ(hints.ids.front(), 26);
    EXPECT_TRUE(script.allAnswersUsed());
}

// Real keys into a security alert's bound, a decimal field of 16 characters in the security's
// 2 decimals: keys that make no such number are refused as typed, and the alert keeps exactly
// the number the field shows.
TEST_F(AlertDialogs, ATypedBoundIsKeptExactlyAsShown)
{
    const struct {
        const char* keys;
        const char* shown;
        double bound;
    } cases[] = {
        { "12a5", "125", 125 }, { "1.2.3", "1.23", 1.23 }, { "12.555", "12.55", 12.55 }, { "-5", "5", 5 },
        { "1e3", "13", 13 }, { "1234567890123.45", "1234567890123.45", 1234567890123.45 },
        { "12345678901234567", "1234567890123456", 1234567890123456 }, // one character too many
    };
    for (const auto& c : cases) {
        // Fill runs again for every case, and each case then expects exactly one alert in the
        // table.
        Fill();
        fw::test::Script script;
        std::string shown;
        script.expectDialog(IDD_SEC_ALERT, [&](fw::Dialog& d) {
            d.userClick(IDC_ALERT_CREATE);
            d.userSelect(IDC_ALERT_CRITERION, 0);
            d.userSelect(IDC_ALERT_OPERATOR, 2);
            QWidget* bound = d.item(IDC_ALERT_VALUE);
            // gotoItem focuses the field before TypeOver sends its key presses.
            d.gotoItem(IDC_ALERT_VALUE);
            kv32test::TypeOver(bound, c.keys);
            shown = d.itemText(IDC_ALERT_VALUE);
            PressEscape(d);
        });
        EXPECT_EQ(KvRunSecAlertDialog(kAlfa), fw::IDOK) << c.keys;
        EXPECT_EQ(shown, c.shown) << c.keys;
        ASSERT_EQ(SecAlertTable().GetCount(), 1) << c.keys;
        EXPECT_DOUBLE_EQ(SecAlertTable().GetRec(0)->adLimit[0], c.bound) << c.keys;
    }
}

// The single volume's bound takes whole numbers only. The user's decimal separator typed into it
// refuses the entry when it ends (Tab, Enter, the Close button by its access key): a box says why,
// the field is back at what it held, and the alert keeps that, not the digits joined ("1.5" as 15).
// Escape closes without a word and keeps nothing of the refused entry either.
TEST_F(AlertDialogs, ADecimalTypedIntoAWholeBoundIsRefusedWhenTheEntryEnds)
{
    // In the failure text the ends are printed as the numbers 0 to 3.
    enum class End { Tab, Enter, CloseKey, Escape };
    for (const bool hungarian : { false, true }) {
        for (const End end : { End::Tab, End::Enter, End::CloseKey, End::Escape }) {
            Fill();
            kv32test::Language language(hungarian);
            // The decimal separator follows the language: a point in English, a comma in
            // Hungarian.
            const std::string typed = hungarian ? "1,5" : "1.5";
            const std::string what = std::string(hungarian ? "hu " : "en ") + typed + " ended by "
                + std::to_string(static_cast<int>(end));
            fw::test::Script script;
            // A box answer is queued for every end except Escape, which must close without a box.
            if (end != End::Escape)
                script.answerMessageBox(fw::IDOK);
            std::string shown;
            bool open = true;
            script.expectDialog(IDD_SEC_ALERT, [&](fw::Dialog& d) {
                d.userClick(IDC_ALERT_CREATE);
                d.userSelect(IDC_ALERT_CRITERION, 6);
                d.userSelect(IDC_ALERT_OPERATOR, 2);
                QWidget* bound = d.item(IDC_ALERT_VALUE);
                // The focus moves, and its events come, in the active window as the user's do.
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << what;
                d.gotoItem(IDC_ALERT_VALUE);
                // 40 is typed and committed with Tab first, so the field has a committed whole
                // value to fall back to.
                kv32test::TypeOver(bound, "40");
                QTest::keyClick(bound, Qt::Key_Tab);
                d.gotoItem(IDC_ALERT_VALUE);
                kv32test::TypeOver(bound, typed.c_str());
                // While the user types, the refused text is still shown; the refusal comes only
                // when the entry ends.
                EXPECT_EQ(d.itemText(IDC_ALERT_VALUE), typed) << what << ": the text as typed meanwhile";
                switch (end) {
                case End::Tab: QTest::keyClick(bound, Qt::Key_Tab); break;
                case End::Enter: QTest::keyClick(bound, Qt::Key_Return); break;
                case End::CloseKey: {
                    // The access key is taken from the OK button's label; an empty sequence would
                    // mean the label has none.
                    const QKeySequence key = QKeySequence::mnemonic(
                        qobject_cast<QAbstractButton*>(d.item(fw::kIdOk))->text());
                    ASSERT_FALSE(key.isEmpty()) << what;
                    QTest::keySequence(bound, key);
                    // The access key clicks the button as a click shows, a moment later.
                    for (int i = 0; i < 100 && script.messageBoxes().empty() && d.isVisible(); ++i)
                        QTest::qWait(10);
                    break;
                }
                case End::Escape: PressEscape(d); break;
                }
                // Pending events are processed so that the box, the focus move or the close has
                // happened before the state is read.
                QApplication::processEvents();
                open = d.isVisible();
                shown = d.itemText(IDC_ALERT_VALUE);
                // If the dialog is still open, its focus is back in the bound for mending, and
                // Escape then closes it.
                if (open) {
                    EXPECT_EQ(QApplication::focusWidget(), bound) << what << ": the focus stays to mend it";
                    PressEscape(d);
                }
            });
            EXPECT_EQ(KvRunSecAlertDialog(kAlfa), fw::IDOK) << what;
            // Every end leaves the field showing 40, and 40 is stored for criterion 6.
            EXPECT_EQ(shown, "40") << what;
            EXPECT_EQ(open, end != End::Escape) << what << ": the refused entry stops what would close";
            const std::vector<std::string>& boxes = script.messageBoxes();
            if (end == End::Escape) {
                EXPECT_TRUE(boxes.empty()) << what;
            } else {
                ASSERT_EQ(boxes.size(), 1u) << what;
                // The single box names the separator that was typed and the value the field holds.
                EXPECT_NE(boxes[0].find(DecimalInWholeFieldText(hungarian ? ',' : '.')), std::string::npos)
                    << what << ": " << boxes[0];
                EXPECT_NE(boxes[0].find(FieldHoldsText("40")), std::string::npos) << what << ": " << boxes[0];
            }
            ASSERT_EQ(SecAlertTable().GetCount(), 1) << what;
            EXPECT_DOUBLE_EQ(SecAlertTable().GetRec(0)->adLimit[6], 40) << what;
        }
    }
}

// A pasted bound with digit groups is stored as the number it is, or refused where the user sees
// it with the bound as it was: what the field shows is what is stored, in both languages.
TEST_F(AlertDialogs, APastedBoundIsStoredExactlyOrRefusedVisibly)
{
    const struct {
        bool hungarian;
        const char* clip;
        const char* shown; // the field afterwards
        double bound;
        bool refused;
    } cases[] = {
        { false, "1,000", "5", 5, true }, // a bound has decimals: one, or a thousand
        { false, "1,000,000", "1000000", 1000000, false },
        { false, "1 000", "5", 5, true },
        { false, "1,234.5", "1234.5", 1234.5, false },
        { true, "1 000", "1000", 1000, false },
        { true, "1.000", "5", 5, true }, // one, or a thousand: refused
        { true, "1.000,25", "1000,25", 1000.25, false },
    };
    for (const auto& c : cases) {
        Fill(); // in the English number form: the language comes after it
        kv32test::Language language(c.hungarian);
        const std::string what = std::string(c.hungarian ? "hu " : "en ") + c.clip;
        fw::test::Script script;
        std::string shown;
        QString note;
        script.expectDialog(IDD_SEC_ALERT, [&](fw::Dialog& d) {
            d.userClick(IDC_ALERT_CREATE);
            d.userSelect(IDC_ALERT_CRITERION, 0);
            d.userSelect(IDC_ALERT_OPERATOR, 2);
            QWidget* bound = d.item(IDC_ALERT_VALUE);
            d.gotoItem(IDC_ALERT_VALUE);
            kv32test::TypeOver(bound, "5");
            // Ctrl+A selects the typed 5, so the paste replaces it.
            QTest::keyClick(bound, Qt::Key_A, Qt::ControlModifier);
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clip));
            QTest::keyClick(bound, Qt::Key_V, Qt::ControlModifier);
            shown = d.itemText(IDC_ALERT_VALUE);
            // The refusal note is read only when the field is a KvPlainNumEditWidget; otherwise it
            // stays empty.
            if (auto* plain = qobject_cast<KvPlainNumEditWidget*>(bound))
                note = plain->refusalNote();
            PressEscape(d);
        });
        EXPECT_EQ(KvRunSecAlertDialog(kAlfa), fw::IDOK) << what;
        EXPECT_EQ(shown, c.shown) << what;
        // A note appears under the field exactly when the paste was refused.
        EXPECT_EQ(note.isEmpty(), !c.refused) << what << ": a refusal is shown under the field: " << note.toStdString();
        ASSERT_EQ(SecAlertTable().GetCount(), 1) << what;
        EXPECT_DOUBLE_EQ(SecAlertTable().GetRec(0)->adLimit[0], c.bound) << what;
    }
}

TEST_F(AlertDialogs, AFirmBoundAlreadyCrossedLogsOnceAfterOk)
{
    // The firm's figure 3 is set to 150 before the dialog opens, so a bound of > 100 on criterion
    // 3 is already crossed when it is saved.
    ParticipantTable().GetRec(kFirm1)->aStats[3] = CDouble(150.0, 0);
    HintRecorder hints;
    fw::test::Script script;
    script.expectDialog(IDD_FIRM_ALERT, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_ALERT_SUBJECT), "First Broker");
        d.userClick(IDC_ALERT_CREATE);
        // Firms offer 16 criteria, one more than securities.
        EXPECT_EQ(d.itemCount(IDC_ALERT_CRITERION), 16);
        d.userSelect(IDC_ALERT_CRITERION, 3);
        d.userSelect(IDC_ALERT_OPERATOR, 1);
        d.userType(IDC_ALERT_VALUE, "100");
        EXPECT_EQ(d.itemString(IDC_ALERT_CRITERION, 3), "Total Buy Order Value*");
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(KvRunFirmAlertDialog(kFirm1), fw::IDOK);
    // OK logs the crossed condition once.
    EXPECT_EQ(AlertLogTable().GetCount(), 1);
    // A second OK without changes logs nothing more.
    script.expectDialog(IDD_FIRM_ALERT, [](fw::Dialog& d) {
        EXPECT_TRUE(d.isItemEnabled(IDC_ALERT_CLEAR_ALL));
        // The second run closes without changes, still returns IDOK and adds no log entry.
        d.close();
    });
    EXPECT_EQ(KvRunFirmAlertDialog(kFirm1), fw::IDOK);
    EXPECT_EQ(AlertLogTable().GetCount(), 1);
    for (int i = 0; i < CAlertLimits::kFigures; ++i)
        EXPECT_EQ(FirmAlertTable().GetRec(0)->anChanged[i], 0) << i;
    // Hint 25 is recorded once for each of the two openings.
    EXPECT_EQ(std::count(hints.ids.begin(), hints.ids.end(), 25), 2);
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(AlertDialogs, TheUserDialogWithoutItsUserIsDisabled)
{
    char bits[32];
    // Writes "018000", then 4 padded to 16 digits, then a trailing 1: 23 characters, which fit in
    // the 32-byte buffer.
    std::snprintf(bits, sizeof bits, "018000%016d1", 4);
    // After rights record 93 is fed, the user dialog lists no user and every control is disabled,
    // yet OK still returns IDOK.
    Feed(RightTable(), 93, bits);
    HintRecorder hints;
    fw::test::Script script;
    script.expectDialog(IDD_TRADER_ALERT, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemCount(IDC_ALERT_SUBJECT), 0);
        for (uint32_t id : { IDC_ALERT_CREATE, IDC_ALERT_CRITERION, IDC_ALERT_OPERATOR, IDC_ALERT_VALUE,
                 IDC_ALERT_CLEAR, IDC_ALERT_CLEAR_ALL })
            EXPECT_FALSE(d.isItemEnabled(id)) << id;
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(KvRunTraderAlertDialog(kTrader1), fw::IDOK);
    EXPECT_EQ(hints.ids, std::vector<uint16_t> { 27 });
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(AlertDialogs, TheWindowsCommandsRunTheirDialogs)
{
    // Registers the four alert commands, which are looked up right after.
    KvInstallAlertDialogs();
    fw::test::Script script;
    // The answers are used in order: first the user dialog, then the order count dialog.
    script.expectDialog(IDD_TRADER_ALERT, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_ALERT_SUBJECT), "TRADER02");
        d.userClick(IDC_ALERT_CREATE);
        d.userSelect(IDC_ALERT_OPERATOR, 0);
        d.userClick(fw::kIdOk);
    });
    script.expectDialog(IDD_ORDCOUNT_ALERT, [](fw::Dialog& d) { d.userClick(fw::kIdCancel); });
    for (unsigned id : { ID_USER_ALERTS, ID_FIRM_ALERTS, ID_SECURITY_ALERTS, ID_ORDCOUNT_ALERTS })
        ASSERT_NE(KvFindCommandDialog(id), nullptr) << id;
    EXPECT_EQ((*KvFindCommandDialog(ID_USER_ALERTS))(kTrader2), fw::IDOK);
    // Operator index 0 is stored as 1, and OK leaves no change mark.
    EXPECT_EQ(UserAlertTable().GetRec(0)->anOperator[0], 1);
    EXPECT_EQ(UserAlertTable().GetRec(0)->anChanged[0], 0);
    // Row -1 still opens the order count dialog, which is cancelled here.
    EXPECT_EQ((*KvFindCommandDialog(ID_ORDCOUNT_ALERTS))(-1), fw::IDCANCEL);
    // Unregisters all four commands so later tests start without them.
    for (unsigned id : { ID_USER_ALERTS, ID_FIRM_ALERTS, ID_SECURITY_ALERTS, ID_ORDCOUNT_ALERTS })
        KvSetCommandDialog(id, nullptr);
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(AlertDialogs, OrderCountingLimitsByControlId)
{
    // An existing alert for BRD1 over all firms, with limits 1, 2, 3 and 4; the dialog is then
    // opened on the BRD2/FIRM2 counting row.
    OrdCountAlertTable().AddAlert("BRD1", "", true, 1, 2, 3, 4);
    const int row = CountingRow("BRD2", "FIRM2");
    fw::test::Script script;
    script.answerMessageBox(fw::IDOK);
    script.expectDialog(IDD_ORDCOUNT_ALERT, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_OCA_BOARD), "BRD2");
        EXPECT_EQ(d.itemText(IDC_OCA_FIRM), "FIRM2");
        EXPECT_EQ(Lines(d, IDC_OCA_FIRM), (std::vector<std::string> { "FIRM1", "FIRM2" }));
        EXPECT_EQ(Lines(d, IDC_OCA_BOARD), (std::vector<std::string> { "BRD1", "BRD2", "BRD3" }));
        EXPECT_EQ(d.itemText(IDC_OCA_PERIOD), std::to_string(nOrdCountPeriod));
        EXPECT_TRUE(d.isButtonChecked(IDC_OCA_ALL));
        // All firms is checked, so the firm list is disabled. Delete is disabled because BRD2 has
        // no alert yet.
        EXPECT_FALSE(d.isItemEnabled(IDC_OCA_FIRM));
        EXPECT_FALSE(d.isItemEnabled(IDC_OCA_DELETE));
        d.userClick(IDC_OCA_ALL);
        EXPECT_TRUE(d.isItemEnabled(IDC_OCA_FIRM));
        // OK with every limit at 0 is refused with the box, whose answer was queued first, and the
        // dialog stays open.
        d.userClick(fw::kIdOk);
        d.userType(IDC_OCA_MM_AVG, "5");
        d.userSelect(IDC_OCA_FIRM, 0);
        // Choosing another firm reloads that firm's limits, so the 5 typed before is dropped.
        EXPECT_EQ(d.itemText(IDC_OCA_MM_AVG), "0") << "the firm's limits (none) are shown";
        d.userType(IDC_OCA_MM_AVG, "5");
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(KvRunOrdCountAlertDialog(row), fw::IDOK);
    EXPECT_EQ(script.messageBoxes(),
        std::vector<std::string> {
            "At least one limit value must be greater than 0.\n(0 means the limit is switched off)" });
    ASSERT_EQ(OrdCountAlertTable().GetCount(), 2);
    // The new alert is appended after the existing one, for BRD2 and FIRM1; the MM average field
    // is stored as nMMSpeed 5.
    const COrdCountAlertRec& added = *OrdCountAlertTable().GetRec(1);
    EXPECT_STREQ(added.szBoard, "BRD2");
    EXPECT_STREQ(added.szFirm, "FIRM1");
    EXPECT_EQ(added.nMMSpeed, 5u);

    script.expectDialog(IDD_ORDCOUNT_ALERT, [](fw::Dialog& d) {
        // With row -1 the dialog shows the first alert, BRD1, whose normal limit is 1.
        EXPECT_EQ(d.itemText(IDC_OCA_NORMAL), "1");
        EXPECT_TRUE(d.isItemEnabled(IDC_OCA_DELETE));
        d.userClick(IDC_OCA_DELETE);
    });
    EXPECT_EQ(KvRunOrdCountAlertDialog(-1), fw::IDOK);
    // Delete marks the record as deleted and keeps it in the table, and the run returns IDOK.
    EXPECT_EQ(OrdCountAlertTable().GetRec(0)->bDeleted, 1u);
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(AlertDialogs, SecuritiesAreChosenByControlId)
{
    std::vector<uint32_t> indices { kGamma };
    fw::test::Script script;
    script.expectDialog(IDD_ALERT_SELECT, [](fw::Dialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Securities Selection");
        // Each selection line is the security and its board, separated by a tab; the starting
        // selection holds GAMMA.
        EXPECT_EQ(Lines(d, IDC_SEL_SELECTION), std::vector<std::string> { "GAMMA\tSecond board" });
        EXPECT_TRUE(d.isButtonChecked(IDC_SEL_BOARDS));
        EXPECT_FALSE(d.isItemEnabled(IDC_SEL_ADD));
        // In board mode, choosing board 0 lists that board's securities, and double-clicking BETA
        // adds it.
        d.userSelect(IDC_SEL_CHOOSER, 0);
        EXPECT_EQ(Lines(d, IDC_SEL_AVAILABLE),
            (std::vector<std::string> { "ALFA\tMain board", "BETA\tMain board" }));
        d.userDoubleClick(IDC_SEL_AVAILABLE, 1);
        d.userClick(IDC_SEL_SECURITIES);
        EXPECT_EQ(Lines(d, IDC_SEL_CHOOSER), (std::vector<std::string> { "ALFA", "BETA", "GAMMA" }));
        d.userSelect(IDC_SEL_CHOOSER, 0);
        // In securities mode ALFA is chosen, and Add all adds ALFA on both boards. The selection
        // grows to 4, with kAlfaTwo last.
        d.userClick(IDC_SEL_ADD_ALL);
        EXPECT_EQ(d.itemCount(IDC_SEL_SELECTION), 4);
        EXPECT_EQ(d.itemData(IDC_SEL_SELECTION, 3), static_cast<uint64_t>(kAlfaTwo));
        // Double-clicking GAMMA at index 0 removes it, leaving BETA, ALFA and ALFA two in that
        // order, which OK writes back.
        d.userDoubleClick(IDC_SEL_SELECTION, 0);
        EXPECT_EQ(d.itemCount(IDC_SEL_SELECTION), 3);
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(KvRunAlertSelectDialog(indices), fw::IDOK);
    EXPECT_EQ(indices, (std::vector<uint32_t> { kBeta, kAlfa, kAlfaTwo }));

    // Cancel after additions leaves the caller's array as it was.
    script.expectDialog(IDD_ALERT_SELECT, [](fw::Dialog& d) {
        d.userSelect(IDC_SEL_CHOOSER, 1);
        d.userClick(IDC_SEL_ADD_ALL);
        d.userClick(IDC_SEL_REMOVE_ALL);
        // Remove all empties the selection and disables OK.
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userSelect(IDC_SEL_CHOOSER, 1);
        d.userClick(IDC_SEL_ADD_ALL);
        d.userClick(fw::kIdCancel);
    });
    // Cancel leaves the indices exactly as the first run wrote them.
    EXPECT_EQ(KvRunAlertSelectDialog(indices), fw::IDCANCEL);
    EXPECT_EQ(indices, (std::vector<uint32_t> { kBeta, kAlfa, kAlfaTwo }));

    script.expectDialog(IDD_ALERT_SELECT, [](fw::Dialog& d) {
        for (uint32_t id : { IDC_SEL_ADD_ALL, IDC_SEL_REMOVE_ALL, IDC_SEL_UNSELECT_AVAILABLE })
            EXPECT_FALSE(d.item(id)->isVisibleTo(&d)) << id;
        EXPECT_TRUE(d.item(IDC_SEL_ADD)->isVisibleTo(&d));
        d.userClick(fw::kIdCancel);
    });
    std::vector<uint32_t> one;
    // With these two extra arguments, Add all, Remove all and the unselect button are hidden, and
    // only Add is shown.
    EXPECT_EQ(KvRunAlertSelectDialog(one, nullptr, true), fw::IDCANCEL);
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(AlertDialogs, TheSelectionCommandHandsTheResultToTheSecuritiesWindow)
{
    CTDoc window;
    std::vector<uint32_t> taken;
    // The taker receives the window and the chosen indices; it is cleared at the end.
    KvSetSecuritySelectionTaker([&](CTDoc&, const std::vector<uint32_t>& indices) { taken = indices; });
    fw::test::Script script;
    script.expectDialog(IDD_ALERT_SELECT, [](fw::Dialog& d) {
        d.userSelect(IDC_SEL_CHOOSER, 1);
        d.userClick(IDC_SEL_ADD_ALL);
        d.userClick(fw::kIdOk);
    });
    int opened = 0;
    const std::function<CTDoc*()> open = [&] {
        ++opened;
        return &window;
    };
    // OK opens the window exactly once and hands over GAMMA and ALFA two, taken from chooser entry
    // 1.
    EXPECT_EQ(KvRunSecuritiesSelectionCommand(open), fw::IDOK);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(taken, (std::vector<uint32_t> { kGamma, kAlfaTwo }));
    script.expectDialog(IDD_ALERT_SELECT, [](fw::Dialog& d) { d.userClick(fw::kIdCancel); });
    // Cancel opens no window and never calls the taker, so taken keeps the first result.
    EXPECT_EQ(KvRunSecuritiesSelectionCommand(open), fw::IDCANCEL);
    EXPECT_EQ(opened, 1) << "Cancel opens no window";
    KvSetSecuritySelectionTaker(nullptr);
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(AlertDialogs, PicturesInBothLanguages)
{
    for (fw::Language language : { fw::Language::English, fw::Language::Hungarian }) {
        // The language is set before Fill, so the market is refilled for each language.
        fw::setLanguage(language);
        Fill();
        fw::test::Script script;
        script.expectDialog(IDD_SEC_ALERT, [](fw::Dialog& d) {
            d.userClick(IDC_ALERT_CREATE);
            d.userSelect(IDC_ALERT_CRITERION, 8);
            d.userType(IDC_ALERT_PERCENT, "25");
            Shot(d, "security");
            d.userClick(fw::kIdOk);
        });
        KvRunSecAlertDialog(kBeta);
        // A firm and a user condition, each defined on a new record and pictured.
        const auto defineAndShoot
            = [&script](uint32_t dialog, int criterion, int op, const char* value, const char* name) {
                  script.expectDialog(dialog, [=](fw::Dialog& d) {
                      d.userClick(IDC_ALERT_CREATE);
                      d.userSelect(IDC_ALERT_CRITERION, criterion);
                      d.userSelect(IDC_ALERT_OPERATOR, op);
                      d.userType(IDC_ALERT_VALUE, value);
                      Shot(d, name);
                      d.userClick(fw::kIdOk);
                  });
              };
        defineAndShoot(IDD_FIRM_ALERT, 3, 2, "1500000", "firm");
        KvRunFirmAlertDialog(kFirm2);
        defineAndShoot(IDD_TRADER_ALERT, 10, 1, "20000", "user");
        KvRunTraderAlertDialog(kTrader1);
        OrdCountAlertTable().AddAlert("BRD1", "FIRM1", false, 50, 20, 5, 2);
        script.expectDialog(IDD_ORDCOUNT_ALERT, [](fw::Dialog& d) {
            Shot(d, "ordcount");
            d.userClick(fw::kIdCancel);
        });
        KvRunOrdCountAlertDialog(CountingRow("BRD1", "FIRM1"));
        script.expectDialog(IDD_ALERT_SELECT, [](fw::Dialog& d) {
            d.userSelect(IDC_SEL_CHOOSER, 0);
            d.userDoubleClick(IDC_SEL_AVAILABLE, 0);
            Shot(d, "select");
            d.userClick(fw::kIdCancel);
        });
        std::vector<uint32_t> indices { kGamma };
        KvRunAlertSelectDialog(indices);
        // Five dialogs per language: security, firm, user, order count and selection.
        EXPECT_EQ(script.dialogsShown().size(), 5u);
        EXPECT_TRUE(script.allAnswersUsed());
    }
}

} // namespace
} // namespace alerttest
