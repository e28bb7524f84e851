/*
 * Drives the Defaults page of the options sheet against the global default-selection table and a
 * test session. Each test first clears the table. It then makes a session with an empty local
 * account list and points the global ps at it. Run builds the page inside a sheet, runs it modally
 * and hands both to a script, which ends by pressing OK or Cancel. The tests cover clearing
 * defaults that no longer hold, adding and refusing broker references, writing the choices back on
 * OK, and replacing a saved account that is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <memory>

#include "fw/test/fwtest.h"
#include "kv32/ui/dialogs/shell/defaults_page.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/session_core.h"
#include "kvcore/ui/sendable_text.h"

namespace {

class DefaultsPage : public ::testing::Test {
protected:
    DefaultsPage()
    {
        // The table is global, so whatever an earlier test left in it is cleared before this
        // test's session exists.
        Reset();
        session = std::make_unique<CSession>("NOBODY_DEFSEL_TEST");
        session->GetTrAccLocal()->m_entries.clear();
        ps = session.get();
    }
    ~DefaultsPage() override
    {
        // ps is cleared before the table is reset, so no later code finds it pointing at a
        // destroyed session.
        ps = nullptr;
        Reset();
    }
    static void Reset()
    {
        CDefSelTable& t = DefSelTable();
        t.m_entries.clear();
        t.m_sText.clear();
        t.m_sCurrent.clear();
        // Each choice flag is zeroed in place; the array itself stays.
        for (uint16_t& c : t.m_anChoice)
            c = 0;
        t.m_bChanged = 0;
        t.m_sFileName.clear();
    }
    int Run(const std::function<void(fw::PropertySheet&, COptionsDefaultsPg&)>& script)
    {
        COptionsDefaultsPg page;
        CKvPropertySheet sheet("Options");
        sheet.addPage(page);
        // The sheet's modal result is returned; the script runs while the sheet is open.
        return fw::test::runModal(sheet, [&](fw::Dialog&) { script(sheet, page); });
    }
    std::unique_ptr<CSession> session;
};

TEST_F(DefaultsPage, EmptyListsClearAndDisableTheirChecks)
{
    // Both choice flags are set while the account and broker lists are empty, so the page has to
    // turn them off as it opens.
    DefSelTable().m_anChoice[0] = 1;
    DefSelTable().m_anChoice[1] = 1;
    Run([](fw::PropertySheet& sheet, COptionsDefaultsPg& p) {
        EXPECT_EQ(p.isButtonChecked(IDC_DEFSEL_ACCOUNT_CHECK), 0);
        EXPECT_FALSE(p.isItemEnabled(IDC_DEFSEL_ACCOUNT_CHECK));
        EXPECT_EQ(p.isButtonChecked(IDC_DEFSEL_BROKER_CHECK), 0);
        EXPECT_FALSE(p.isItemEnabled(IDC_DEFSEL_BROKER_CHECK));
        EXPECT_TRUE(p.isModified()) << "a default that can no longer hold changed the page";
        sheet.userClick(fw::kIdCancel);
    });
}

TEST_F(DefaultsPage, AReferenceTypedTwiceIsListedOnce)
{
    Run([](fw::PropertySheet& sheet, COptionsDefaultsPg& p) {
        struct Step {
            const char* typed;
            int count;
        };
        // Blanks around a reference are dropped, so the first two steps add BR-001 once. The
        // lower-case form counts as a new entry, which makes the count 2. Input that is blank or
        // empty adds nothing.
        const Step steps[] = { { "  BR-001 ", 1 }, { "BR-001", 1 }, { "br-001", 2 }, { "   ", 2 }, { "", 2 } };
        for (const Step& s : steps) {
            p.userType(IDC_DEFSEL_NEW_REFERENCE, s.typed);
            p.userClick(IDC_DEFSEL_ADD);
            EXPECT_EQ(p.itemCount(IDC_DEFSEL_BROKERS), s.count) << s.typed;
        }
        EXPECT_EQ(p.itemString(IDC_DEFSEL_BROKERS, 0), "BR-001");
        // A broker list that is no longer empty enables its check.
        EXPECT_TRUE(p.isItemEnabled(IDC_DEFSEL_BROKER_CHECK));
        sheet.userClick(fw::kIdCancel);
    });
}

// A reference kept here goes out with the user's orders: one with a character the host's code
// page lacks is not listed (where it would become "?"), the character is named in the user's
// language and what was typed stays in the field.
TEST_F(DefaultsPage, AReferenceWithACharacterTheHostCannotCarryIsNotListed)
{
    // Runs once per language, because the message text depends on it; English is set back after
    // the loop.
    for (const fw::Language language : { fw::Language::English, fw::Language::Hungarian }) {
        fw::setLanguage(language);
        fw::test::Script boxes;
        // The single message box the refusal raises is answered with OK.
        boxes.answerMessageBox(fw::IDOK);
        Run([](fw::PropertySheet& sheet, COptionsDefaultsPg& p) {
            auto* field = p.itemAs<QLineEdit>(IDC_DEFSEL_NEW_REFERENCE);
            ASSERT_NE(field, nullptr);
            p.gotoItem(IDC_DEFSEL_NEW_REFERENCE);
            // The characters go in as key presses carrying text. The last one, U+0416, is the
            // character the host cannot carry.
            for (const QString& key : { QStringLiteral("B"), QStringLiteral("R"), QString(QChar(0x0416)) }) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
                QApplication::sendEvent(field, &press);
            }
            p.userClick(IDC_DEFSEL_ADD);
            // Nothing is listed, the field still holds all three characters, and focus is back on
            // it for correcting.
            EXPECT_EQ(p.itemCount(IDC_DEFSEL_BROKERS), 0);
            EXPECT_EQ(field->text(), QStringLiteral("BR") + QChar(0x0416));
            EXPECT_EQ(p.focusId(), static_cast<uint32_t>(IDC_DEFSEL_NEW_REFERENCE));
            sheet.userClick(fw::kIdCancel);
        });
        ASSERT_EQ(boxes.messageBoxes().size(), 1u);
        // The box text is exactly what KvUnsendableMessage gives for that code point, and it names
        // it as U+0416.
        EXPECT_EQ(boxes.messageBoxes()[0], KvUnsendableMessage(0x0416));
        EXPECT_NE(boxes.messageBoxes()[0].find("U+0416"), std::string::npos);
    }
    fw::setLanguage(fw::Language::English);
}

TEST_F(DefaultsPage, ApplyHandsTheChoicesToTheTable)
{
    // ACC2 is the saved account, so the account list opens on index 1. Because everything on the
    // page matches the table, the page starts unmodified.
    session->GetTrAccLocal()->m_entries = { { "ACC1", "first" }, { "ACC2", "second" } };
    DefSelTable().m_sText = "ACC2";
    DefSelTable().m_anChoice[0] = 1;
    DefSelTable().AddSelection("REF-A");
    DefSelTable().AddSelection("REF-B");
    Run([](fw::PropertySheet& sheet, COptionsDefaultsPg& p) {
        EXPECT_EQ(p.curSel(IDC_DEFSEL_ACCOUNTS), 1);
        EXPECT_EQ(p.itemCount(IDC_DEFSEL_BROKERS), 2);
        EXPECT_FALSE(p.isModified());
        // Checking the broker default selects item 0. Deleting REF-A then leaves REF-B at index 0.
        // Pressing ADD_NEW is what sets the third choice flag seen after OK.
        p.userClick(IDC_DEFSEL_BROKER_CHECK);
        EXPECT_EQ(p.curSel(IDC_DEFSEL_BROKERS), 0) << "checking chooses the first item";
        p.userSelect(IDC_DEFSEL_BROKERS, 0);
        p.userClick(IDC_DEFSEL_DELETE);
        EXPECT_EQ(p.itemCount(IDC_DEFSEL_BROKERS), 1);
        EXPECT_EQ(p.curSel(IDC_DEFSEL_BROKERS), 0);
        p.userClick(IDC_DEFSEL_ADD_NEW);
        sheet.userClick(fw::kIdOk);
    });
    // After OK the table holds all three flags set, the account text ACC2, and REF-B both as the
    // current reference and as the only item listed.
    const CDefSelTable& t = DefSelTable();
    EXPECT_EQ(t.m_anChoice[0], 1);
    EXPECT_EQ(t.m_anChoice[1], 1);
    EXPECT_EQ(t.m_anChoice[2], 1);
    EXPECT_EQ(t.m_sText, "ACC2");
    EXPECT_EQ(t.m_sCurrent, "REF-B");
    std::vector<std::string> items;
    int selected = -1;
    t.FillList(items, selected);
    EXPECT_EQ(items, std::vector<std::string> { "REF-B" });
    EXPECT_EQ(selected, 0);
}

TEST_F(DefaultsPage, AGoneAccountIsReplacedByTheFirst)
{
    // The saved account GONE is not in the one-entry list, so the page selects index 0 and counts
    // itself modified.
    session->GetTrAccLocal()->m_entries = { { "ACC1", "" } };
    DefSelTable().m_sText = "GONE";
    DefSelTable().m_anChoice[0] = 1;
    Run([](fw::PropertySheet& sheet, COptionsDefaultsPg& p) {
        EXPECT_EQ(p.curSel(IDC_DEFSEL_ACCOUNTS), 0);
        EXPECT_TRUE(p.isModified());
        sheet.userClick(fw::kIdCancel);
    });
}

} // namespace
