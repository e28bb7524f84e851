// The user's own trading accounts and the firm's account status dialog,
// offscreen over the scripted router.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "fw/core/rescheck.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "kv32/ui/dialogs/supervision/tr_acc_dlg.h"
#include "kv32/ui/dialogs/supervision/tr_acc_list_dlg.h"
#include "kvcore/app/unsendable_message.h"
#include "ui/dialogs/accounts/account_dialogs_fixture.h"

namespace {

using namespace acctest;

std::vector<std::string> Lines(fw::Dialog& d, uint32_t id)
{
    std::vector<std::string> out;
    for (int i = 0; i < d.itemCount(id); ++i)
        out.push_back(d.itemString(id, i));
    return out;
}

TEST(AccountDialogResources, TemplatesAndTextsAreComplete)
{
    const fw::ResourceSet set { "kv32-account-dialogs-check", Kv32AccountDialogStrings(),
        Kv32AccountDialogTemplates() };
    const fw::ResourceReport report = fw::checkResources(std::span(&set, 1));
    EXPECT_TRUE(report.ok()) << report.text();
}

class TrAccDialog : public AccountDialogs {
protected:
    TrAccDialog()
    {
        // Each process gets its own directory named by its pid, so parallel runs never share a
        // file. The destructor removes the directory with everything written into it.
        dir = std::filesystem::temp_directory_path() / ("tra_dlg_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = dir / "TRADER01.tra";
    }
    ~TrAccDialog() override { std::filesystem::remove_all(dir); }
    static std::string Read(const std::filesystem::path& p)
    {
        // Reads the bytes unchanged in binary mode; a missing file reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The next account dialog: the texts it must show preset, then the new ones.
    void Entry(std::string presetAccount, std::string presetComment, std::string account, std::string comment)
    {
        // Each call queues one answer for the next account entry dialog, so calls must be made in
        // the order the dialogs open. The presets are checked before anything is typed, then OK is
        // clicked.
        script.expectDialog(IDD_TRACC_ADD, [=](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_TRA_ACCOUNT), presetAccount);
            EXPECT_EQ(d.itemText(IDC_TRA_COMMENT), presetComment);
            d.userType(IDC_TRA_ACCOUNT, account);
            d.userType(IDC_TRA_COMMENT, comment);
            d.userClick(fw::kIdOk);
        });
    }
    std::filesystem::path dir, file;
    CTrAccLocalArray list;
};

TEST_F(TrAccDialog, AddChangeDeleteKeepByteOrderAndOkWritesTheFile)
{
    // The list starts as A1/one. The first queued entry answers Add with empty presets; the second
    // answers Change with the selected row's texts preset.
    list.m_entries = { { "A1", "one" } };
    Entry("", "", "a1", "lower");
    Entry("A1", "one", "Z9", "one renamed");
    CTrAccDlg dlg(list, file);
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.curSel(IDC_TRA_LIST), 0);
        EXPECT_EQ(d.itemText(IDC_TRA_COMMENT), "one");
        // Adding a1 places it after A1 and selects the new row, index 1, whose comment the dialog
        // then shows.
        d.userClick(IDC_TRA_ADD);
        EXPECT_EQ(Lines(d, IDC_TRA_LIST), (std::vector<std::string> { "A1", "a1" }));
        EXPECT_EQ(d.curSel(IDC_TRA_LIST), 1);
        EXPECT_EQ(d.itemText(IDC_TRA_COMMENT), "lower");
        d.userSelect(IDC_TRA_LIST, 0);
        d.userClick(IDC_TRA_CHANGE);
        // Entries are ordered by bytes, not case-insensitively: 'Z' is 0x5A and 'a' is 0x61, so Z9
        // comes before a1.
        EXPECT_EQ(Lines(d, IDC_TRA_LIST), (std::vector<std::string> { "Z9", "a1" })) << "Z sorts before a";
        d.userSelect(IDC_TRA_LIST, 1);
        d.userClick(IDC_TRA_DELETE); // confirm-operations is off: no question
        EXPECT_EQ(Lines(d, IDC_TRA_LIST), std::vector<std::string> { "Z9" });
        // Deleting the last row moves the selection to the remaining row at index 0.
        EXPECT_EQ(d.curSel(IDC_TRA_LIST), 0);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    CTrAccLocalArray back;
    // Reading the written file back shows that OK saved the single remaining entry, with the
    // comment typed at Change.
    ASSERT_TRUE(back.LoadFile(file));
    EXPECT_EQ(back.m_entries, (std::vector<CTrAccLocal> { { "Z9", "one renamed" } }));
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST_F(TrAccDialog, CancelRestoresTheListWithoutAFileAndEmptyDisablesChange)
{
    Entry("", "", "NEW", "added");
    CTrAccDlg dlg(list, file);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        // With no entries, Change and Delete start disabled; Delete is enabled once an entry
        // exists.
        EXPECT_FALSE(d.isItemEnabled(IDC_TRA_CHANGE));
        EXPECT_FALSE(d.isItemEnabled(IDC_TRA_DELETE));
        d.userClick(IDC_TRA_ADD);
        EXPECT_TRUE(d.isItemEnabled(IDC_TRA_DELETE));
        d.userClick(fw::kIdCancel);
    });
    // Cancel leaves the caller's list empty as it was and creates no file.
    EXPECT_TRUE(list.m_entries.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(TrAccDialog, TheThousandAndFirstIsRefusedAndDeleteAsksWhenConfirming)
{
    // Fills the list to exactly kTrAccLimit entries, named X1000, X1001 and so on, so one more Add
    // reaches the limit.
    for (int i = 0; i < kTrAccLimit; ++i)
        list.m_entries.push_back({ "X" + std::to_string(1000 + i), "c" });
    Entry("", "", "Y", "one more");
    // With confirmation on, the queued answers are used in order: OK to the limit box, then No to
    // the delete question.
    session.m_bConfirm = 1;
    script.answerMessageBox(fw::IDOK);
    script.answerMessageBox(fw::IDNO);
    CTrAccDlg dlg(list, file);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        d.userClick(IDC_TRA_ADD);
        EXPECT_EQ(d.itemCount(IDC_TRA_LIST), kTrAccLimit);
        d.userClick(IDC_TRA_DELETE);
        // The failure text says that answering No keeps the entry, so the count stays at the
        // limit.
        EXPECT_EQ(d.itemCount(IDC_TRA_LIST), kTrAccLimit) << "No keeps the entry";
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(script.messageBoxes(),
        (std::vector<std::string> {
            "Maximum number of trading accounts reached.", "Press \"Yes\" button to confirm operation." }));
}

TEST_F(TrAccDialog, AFailedWriteKeepsTheDialogAndTheOldFile)
{
    {
        // The existing content must survive the failed save byte for byte.
        std::ofstream out(file, std::ios::binary);
        out << "old bytes";
    }
    std::filesystem::path blocker = file;
    blocker += ".tmp" + std::to_string(::getpid());
    std::filesystem::create_directories(blocker / "x");
    list.m_entries = { { "A1", "one" } };
    script.answerMessageBox(fw::IDOK);
    CTrAccDlg dlg(list, file);
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        d.userClick(fw::kIdOk);
        // A failed save keeps the dialog open, so the later Cancel returns IDCANCEL.
        EXPECT_TRUE(d.isVisible());
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(result, fw::IDCANCEL);
    EXPECT_EQ(Read(file), "old bytes");
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_NE(script.messageBoxes()[0].find("could not be saved"), std::string::npos);
}

TEST_F(TrAccDialog, EntryOkNeedsBothTexts)
{
    CTrAccAddDlg dlg({}, {});
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        // OK stays disabled until both the account and the comment are non-empty, and it is
        // disabled again when either one is emptied.
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userType(IDC_TRA_ACCOUNT, "ACC1");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userType(IDC_TRA_COMMENT, "c");
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userType(IDC_TRA_ACCOUNT, "");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdCancel);
    });
}

// The comment goes to the user's own Windows-1250 file: a character it cannot hold is refused
// with the box, not written as '?'; once mended the account is kept as typed.
TEST_F(TrAccDialog, ACommentCharacterTheFileCannotHoldIsRefusedNotLost)
{
    // The character is given by its code point. It is sent as a real key event, not set as text,
    // so it goes through the field's own input path.
    constexpr char32_t kZhe = 0x0416;
    list.m_entries = { { "A1", "one" } };
    script.expectDialog(IDD_TRACC_ADD, [&](fw::Dialog& d) {
        d.userType(IDC_TRA_ACCOUNT, "B2");
        d.userType(IDC_TRA_COMMENT, "note ");
        auto* comment = qobject_cast<QLineEdit*>(d.item(IDC_TRA_COMMENT));
        ASSERT_NE(comment, nullptr);
        comment->setFocus();
        // Moves the cursor to the end so the character is appended after "note ".
        comment->end(false);
        const QString zhe = QString::fromUcs4(&kZhe, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, zhe);
        QApplication::sendEvent(comment, &press);
        // The refusal box's answer is queued here, just before the OK that raises it.
        script.answerMessageBox(fw::IDOK);
        d.userClick(fw::kIdOk);
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0], KvUnkeepableMessage(kZhe));
        EXPECT_TRUE(d.isVisible()) << "the entry stays open";
        EXPECT_EQ(d.focusId(), IDC_TRA_COMMENT);
        // Replacing the comment with text the file can hold lets the second OK close the entry.
        d.userType(IDC_TRA_COMMENT, "note Z");
        d.userClick(fw::kIdOk);
    });
    CTrAccDlg dlg(list, file);
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        d.userClick(IDC_TRA_ADD);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    // The saved file holds the mended comment, and no '?' stands in for a dropped character.
    EXPECT_NE(Read(file).find("note Z"), std::string::npos);
    EXPECT_EQ(Read(file).find('?'), std::string::npos);
}

class TrAccListDialog : public AccountDialogs { };

TEST_F(TrAccListDialog, ThreePagesListEveryAccountAndOkSendsThenReads)
{
    // Router replies are used in order: three pages of accounts, the accepted reply to the suspend
    // request, then the refresh's single page.
    FakeActiveRow firms(17, 1); // Broker Two in the participants window
    router.Reply({ Page88("00000002", false, { "ACC1:A", "ACC2:S" }), End() });
    router.Reply({ Page88("00000004", false, { "ACC3:A", "ACC4:A" }), End() });
    // The true flag marks the last page, so paging stops after the third request.
    router.Reply({ Page88("00000005", true, { "ACC5:X" }), End() });
    router.Reply({ Accepted("Account suspended.") });
    router.Reply({ Page88("00000001", true, { "ACC1:A", "ACC2:S", "ACC3:S", "ACC4:A", "ACC5:X" }), End() });
    script.answerMessageBox(fw::IDOK);
    CTrAccListDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_STA_FIRM), "Broker Two");
        EXPECT_EQ(
            Lines(d, IDC_STA_ACCOUNT), (std::vector<std::string> { "ACC1", "ACC2", "ACC3", "ACC4", "ACC5" }));
        EXPECT_EQ(d.itemText(IDC_STA_ACCOUNT), "ACC1");
        EXPECT_TRUE(d.isButtonChecked(IDC_STA_UNSUSPENDED));
        d.userSelect(IDC_STA_ACCOUNT, 4);
        // Only 'A' shows as unsuspended; ACC5, marked X, shows as suspended.
        EXPECT_TRUE(d.isButtonChecked(IDC_STA_SUSPENDED)) << "any letter but 'A'";
        d.userSelect(IDC_STA_ACCOUNT, 2);
        EXPECT_TRUE(d.isButtonChecked(IDC_STA_UNSUSPENDED));
        d.userClick(IDC_STA_SUSPENDED);
        d.userClick(fw::kIdOk);
        // After the accepted request the list is read again from its first page. The dialog stays
        // open, keeps ACC3 chosen and shows the state that page gives it, S.
        EXPECT_TRUE(d.isVisible()) << "stays for the next account";
        EXPECT_EQ(d.itemText(IDC_STA_ACCOUNT), "ACC3") << "the account chosen stays chosen";
        EXPECT_TRUE(d.isButtonChecked(IDC_STA_SUSPENDED)) << "the host's new state";
        d.userClick(fw::kIdCancel);
    });
    // Exactly one suspend request goes out, for ACC3 of FIRM2.
    EXPECT_EQ(Sent(142), std::vector<std::string> { kUser + '\x26' + "FIRM2       ACC3        Y " });
    const std::vector<std::string> keys = Sent(88);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0], kUser + "00000000FIRM2       ");
    // The third page is requested with the key the second page returned, 00000004; the refresh
    // repeats the first request's key.
    EXPECT_EQ(keys[2], kUser + "00000004FIRM2       ");
    EXPECT_EQ(keys[3], kUser + "00000000FIRM2       ") << "the refresh starts again";
    EXPECT_EQ(script.messageBoxes(), std::vector<std::string> { "Account suspended." });
}

TEST_F(TrAccListDialog, OpenedFromTheFirmsCommandWithoutARowAsksNothing)
{
    // Registers the dialog behind command 32893. Running the command with 0 passes no row, so no
    // firm is preset.
    KvInstallTrAccListDialog();
    const KvCommandDialog* run = KvFindCommandDialog(32893);
    ASSERT_NE(run, nullptr);
    script.expectDialog(IDD_TRACC_LIST, [](fw::Dialog& d) {
        // With no firm chosen, both firms are listed, none is selected and OK is disabled, so no
        // account page is requested.
        EXPECT_EQ(d.curSel(IDC_STA_FIRM), -1);
        EXPECT_EQ(d.itemCount(IDC_STA_FIRM), 2);
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ((*run)(0), fw::IDCANCEL);
    EXPECT_TRUE(Sent(88).empty());
    // Unregisters the command so that later tests find nothing registered.
    KvSetCommandDialog(32893, nullptr);
}

} // namespace
