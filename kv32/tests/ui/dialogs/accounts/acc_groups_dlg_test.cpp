// The trading account groups dialog offscreen over the scripted router: the
// members on both tabs, the question before changes are dropped, Apply and
// its report, a new group and a deleted one.
#include <gtest/gtest.h>

#include "kv32/ui/dialogs/supervision/acc_groups_dlg.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "ui/dialogs/accounts/account_dialogs_fixture.h"

namespace {

using namespace acctest;

// The head is "00000001", FIRM1 padded to 12 and "1", followed by the group count in 8 digits and
// then a 12-character code and a 30-character name per group. Two groups give 21 + 8 + 2 × 42 =
// 113 characters.
Msg Groups60(const std::vector<std::pair<std::string, std::string>>& groups)
{
    std::string text = "00000001" + Pad("FIRM1", 12) + "1" + Digits(static_cast<int>(groups.size()), 8);
    for (const auto& [code, name] : groups)
        text += Pad(code, 12) + Pad(name, 30);
    return { 60, text };
}

// The 33-character head shared by replies 61 and 62: "00000001", 24 spaces and "1".
const std::string kEcho = "00000001" + std::string(24, ' ') + "1";

// Each user takes 12 characters for the code, followed by the status letter "A".
Msg Users62(const std::vector<std::string>& users)
{
    std::string text = kEcho + Digits(static_cast<int>(users.size()), 8);
    for (const std::string& u : users)
        text += Pad(u, 12) + "A";
    return { 62, text };
}

// Each account takes a 12-character code and a 30-character name, "Account " followed by the code.
Msg Accounts61(const std::vector<std::string>& accounts)
{
    std::string text = kEcho + Digits(static_cast<int>(accounts.size()), 8);
    for (const std::string& a : accounts)
        text += Pad(a, 12) + Pad("Account " + a, 30);
    return { 61, text };
}

class GroupsDialog : public AccountDialogs {
protected:
    void QueueGroups() { router.Reply({ Groups60({ { "GRP1", "Clients" }, { "GRP2", "House" } }), End() }); }
    // The members of a group as the host holds them, and the firm's accounts.
    void QueueMembers(const std::vector<std::string>& users, const std::vector<std::string>& accounts)
    {
        // Queued in the order the dialog asks: the group's users (62), the group's accounts (61),
        // then the firm's accounts page (88), where ACC3 is suspended.
        router.Reply({ Users62(users), End() });
        router.Reply({ Accounts61(accounts), End() });
        router.Reply({ Page88("00000001", true, { "ACC1:A", "ACC2:A", "ACC3:S" }), End() });
    }
    // Reads every line of a list, top to bottom, so whole contents can be compared at once.
    static std::vector<std::string> Lines(fw::Dialog& d, uint32_t id)
    {
        std::vector<std::string> out;
        for (int i = 0; i < d.itemCount(id); ++i)
            out.push_back(d.itemString(id, i));
        return out;
    }
    // Selects the lines with these texts in a member list and moves them.
    static void Move(fw::Dialog& d, uint32_t list, const std::vector<std::string>& codes, uint32_t button)
    {
        // Selection is cleared first (index -1) so that only the named lines are moved.
        // findStringExact searches from the start because of the -1.
        d.setSel(list, -1, false);
        for (const std::string& code : codes)
            d.setSel(list, d.findStringExact(list, -1, code), true);
        d.userClick(button);
    }
    // Collects the requests of types 166, 167 and 168 as "type:bytes", in the order they were
    // sent, so the tests can check both content and order.
    std::vector<std::string> Transactions() const
    {
        std::vector<std::string> out;
        for (const Msg& m : router.Requests())
            if (m.type == 166 || m.type == 167 || m.type == 168)
                out.push_back(std::to_string(m.type) + ":" + m.bytes);
        return out;
    }
};

// On the users tab TRADER01 is a member and OTHER1 belongs to FIRM2, so only TRADER02 and TRADER03
// are available. On the accounts tab ACC1 is a member, so ACC2 and ACC3 from page 88 are
// available.
TEST_F(GroupsDialog, BothTabsShowTheMembersAndKeepTheirChanges)
{
    QueueGroups();
    QueueMembers({ "TRADER01" }, { "ACC1" });
    CTrdAccGroupsDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(Lines(d, IDC_GRP_GROUPS), (std::vector<std::string> { "GRP1 - Clients", "GRP2 - House" }));
        EXPECT_EQ(d.curSel(IDC_GRP_GROUPS), 0);
        EXPECT_FALSE(d.isItemEnabled(IDC_GRP_APPLY));
        EXPECT_EQ(d.itemText(IDC_GRP_AVAILABLE_TITLE), "Available Users:");
        EXPECT_EQ(Lines(d, IDC_GRP_SELECTED), std::vector<std::string> { "TRADER01" });
        EXPECT_EQ(Lines(d, IDC_GRP_AVAILABLE), (std::vector<std::string> { "TRADER02", "TRADER03" }))
            << "only the users of the own firm";
        // The first unapplied change enables Apply.
        Move(d, IDC_GRP_AVAILABLE, { "TRADER03" }, IDC_GRP_ADD);
        EXPECT_TRUE(d.isItemEnabled(IDC_GRP_APPLY));
        dlg.SelectTab(kGroupAccounts);
        EXPECT_EQ(d.itemText(IDC_GRP_SELECTED_TITLE), "Selected Trading Accounts:");
        EXPECT_EQ(Lines(d, IDC_GRP_SELECTED), std::vector<std::string> { "ACC1" });
        EXPECT_EQ(Lines(d, IDC_GRP_AVAILABLE), (std::vector<std::string> { "ACC2", "ACC3" }));
        // Add All leaves the available list empty, so Add has nothing to act on and is disabled.
        d.userClick(IDC_GRP_ADD_ALL);
        EXPECT_EQ(Lines(d, IDC_GRP_AVAILABLE), std::vector<std::string> {});
        EXPECT_FALSE(d.isItemEnabled(IDC_GRP_ADD));
        dlg.SelectTab(kGroupUsers);
        EXPECT_EQ(Lines(d, IDC_GRP_SELECTED), (std::vector<std::string> { "TRADER01", "TRADER03" }))
            << "a tab switch loses nothing";
        d.userClick(fw::kIdCancel);
    });
    // Cancel after unapplied changes on both tabs still sends no group change.
    EXPECT_TRUE(Transactions().empty());
}

// The first answer, No, keeps GRP1 with its change. The second answer, Yes, drops the change and
// reads GRP2.
TEST_F(GroupsDialog, SwitchingGroupsWithUnappliedChangesAsksFirst)
{
    QueueGroups();
    QueueMembers({ "TRADER01" }, {});
    script.answerMessageBox(fw::IDNO);
    script.answerMessageBox(fw::IDYES);
    CTrdAccGroupsDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        Move(d, IDC_GRP_SELECTED, { "TRADER01" }, IDC_GRP_REMOVE);
        // Clears the recorded requests so the check below proves that the refused switch sent
        // nothing.
        router.ClearRecord();
        d.userSelect(IDC_GRP_GROUPS, 1);
        EXPECT_EQ(d.curSel(IDC_GRP_GROUPS), 0) << "No keeps the group";
        EXPECT_TRUE(d.isItemEnabled(IDC_GRP_APPLY));
        EXPECT_EQ(Lines(d, IDC_GRP_AVAILABLE), (std::vector<std::string> { "TRADER01", "TRADER02", "TRADER03" }));
        EXPECT_TRUE(router.Requests().empty());
        // Queued before the second switch, because the Yes answer makes the dialog read the new
        // group's members.
        QueueMembers({ "TRADER02" }, {});
        d.userSelect(IDC_GRP_GROUPS, 1);
        EXPECT_FALSE(d.isItemEnabled(IDC_GRP_APPLY));
        EXPECT_EQ(Lines(d, IDC_GRP_SELECTED), std::vector<std::string> { "TRADER02" });
        d.userClick(fw::kIdCancel);
    });
    const std::string question = "You have made modifications to group GRP1 if you proceed you will loose your "
                                 "changes. Do you still wish to proceed ?";
    EXPECT_EQ(script.messageBoxes(), (std::vector<std::string> { question, question }));
    // Only the GRP2 read remains recorded, because the record was cleared before the switches:
    // user, eight zeros, FIRM1 and GRP2.
    EXPECT_EQ(Sent(62), std::vector<std::string> { kUser + "00000000FIRM1       GRP2        " });
}

// The account added on the other tab (167) goes out before the users tab's change. The refused
// removal of TRADER01 (168) ends the sending, so the addition of TRADER02 is never sent. Two IDOK
// answers are queued for the refusal text and the failure report.
TEST_F(GroupsDialog, ApplySendsTheOtherTabFirstAndStopsAtTheFirstRefusal)
{
    QueueGroups();
    QueueMembers({ "TRADER01" }, { "ACC1" });
    script.answerMessageBox(fw::IDOK);
    script.answerMessageBox(fw::IDOK);
    CTrdAccGroupsDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        Move(d, IDC_GRP_AVAILABLE, { "TRADER02" }, IDC_GRP_ADD);
        Move(d, IDC_GRP_SELECTED, { "TRADER01" }, IDC_GRP_REMOVE);
        dlg.SelectTab(kGroupAccounts);
        Move(d, IDC_GRP_AVAILABLE, { "ACC3" }, IDC_GRP_ADD);
        dlg.SelectTab(kGroupUsers);
        router.Reply({ Accepted() }); // 167 add ACC3
        router.Reply({ Refused("Not a user of the firm.") }); // 168 remove TRADER01
        // After the failure the dialog reads the members again, which is why TRADER01 is back and
        // Apply is disabled.
        QueueMembers({ "TRADER01" }, { "ACC1", "ACC3" });
        d.userClick(IDC_GRP_APPLY);
        EXPECT_FALSE(d.isItemEnabled(IDC_GRP_APPLY));
        EXPECT_EQ(Lines(d, IDC_GRP_SELECTED), std::vector<std::string> { "TRADER01" }) << "read again";
        d.userClick(fw::kIdOk);
    });
    const std::string head = kUser;
    EXPECT_EQ(Transactions(), (std::vector<std::string> {
                                  "167:" + head + "AFIRM1       GRP1        00000001ACC3        ",
                                  "168:" + head + "DFIRM1       GRP1        TRADER01    ",
                              }));
    EXPECT_EQ(script.messageBoxes(), (std::vector<std::string> { "Not a user of the firm.", "Update of group failed!" }));
}

// Adding TRADER02 and then removing him again leaves the members as they were. Apply is still
// enabled, yet nothing is sent and success is reported; the members are read again afterwards.
TEST_F(GroupsDialog, ApplyWithNothingChangedSendsNothingAndReportsSuccess)
{
    QueueGroups();
    QueueMembers({ "TRADER01" }, {});
    script.answerMessageBox(fw::IDOK);
    CTrdAccGroupsDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        Move(d, IDC_GRP_AVAILABLE, { "TRADER02" }, IDC_GRP_ADD);
        Move(d, IDC_GRP_SELECTED, { "TRADER02" }, IDC_GRP_REMOVE);
        EXPECT_TRUE(d.isItemEnabled(IDC_GRP_APPLY));
        QueueMembers({ "TRADER01" }, {});
        d.userClick(IDC_GRP_APPLY);
        d.userClick(fw::kIdOk);
    });
    EXPECT_TRUE(Transactions().empty());
    EXPECT_EQ(script.messageBoxes(), std::vector<std::string> { "Update of group completed successfully!" });
}

// In the new-group dialog, Ok stays disabled until a name is typed. The first Ok is refused with
// "Group exists." and the dialog stays open with GRP3. The second Ok is accepted, and the list is
// reloaded with three groups.
TEST_F(GroupsDialog, NewGroupIsSentAndListedAndDeleteConfirmsFirst)
{
    QueueGroups();
    QueueMembers({}, {});
    script.expectDialog(IDD_ACC_GROUPS_NEW, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_GRP_FIRM), "FIRM1");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userType(IDC_GRP_NAME, "GRP3");
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible()) << "a refusal keeps the name";
        EXPECT_EQ(d.itemText(IDC_GRP_NAME), "GRP3");
        d.userClick(fw::kIdOk);
    });
    script.answerMessageBox(fw::IDOK);
    // With confirmation switched on, Delete first asks its question. The IDYES is queued after the
    // IDOK for the refusal, because answers are used in the order the boxes appear.
    session.m_bConfirm = 1;
    script.answerMessageBox(fw::IDYES);
    CTrdAccGroupsDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        // Replies answer the requests in order: the two adds, then the reload.
        router.Reply({ Refused("Group exists.") });
        router.Reply({ Accepted() });
        router.Reply({ Groups60({ { "GRP1", "Clients" }, { "GRP2", "House" }, { "GRP3", "" } }), End() });
        QueueMembers({}, {});
        d.userClick(IDC_GRP_NEW);
        EXPECT_EQ(d.itemCount(IDC_GRP_GROUPS), 3);
        // The line is set first and then selected as the user would select it, which reads GRP3's
        // members from the replies queued just before.
        d.setCurSel(IDC_GRP_GROUPS, 2);
        QueueMembers({}, {});
        d.userSelect(IDC_GRP_GROUPS, 2);
        router.Reply({ Accepted() });
        router.Reply({ Groups60({ { "GRP1", "Clients" }, { "GRP2", "House" } }), End() });
        QueueMembers({}, {});
        d.userClick(IDC_GRP_DELETE);
        EXPECT_EQ(d.itemCount(IDC_GRP_GROUPS), 2);
        d.userClick(fw::kIdOk);
    });
    const std::string head = kUser;
    // Each 166 carries A or D, FIRM1, the 12-character group and a 30-character name, which is all
    // spaces because the dialog only asks for a name. The refused add and the accepted add are
    // identical.
    EXPECT_EQ(Transactions(), (std::vector<std::string> { "166:" + head + "AFIRM1       GRP3        " + std::string(30, ' '),
                                  "166:" + head + "AFIRM1       GRP3        " + std::string(30, ' '),
                                  "166:" + head + "DFIRM1       GRP3        " + std::string(30, ' ') }));
    EXPECT_EQ(script.messageBoxes(),
        (std::vector<std::string> { "Group exists.", "Press \"Yes\" button to confirm operation." }));
}

} // namespace
