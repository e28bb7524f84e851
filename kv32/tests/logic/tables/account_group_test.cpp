/*
 * Tests the code tables that ask the host for a firm's account groups (code 60), a group's
 * accounts (61) and a group's users (62), together with the record array they keep rows in. The
 * fixture loads one trader record so that request keys can name the user's firm. Each test scripts
 * the router's reply, calls Request, then checks the keys sent, the rows kept and any message box.
 * Each reply carries an end byte: '0' leaves the rest of the reply to a later poll through
 * CollectAllRequests, which asks again with the same firm and group.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "kv32/logic/tables/account_group_tables.h"
#include "kv32/logic/tables/record_arrays.h"
#include "kvcore/router/info_req.h"
#include "logic/security_test_fixture.h"

namespace {

using namespace kv32test;

// Cuts to width first and then fills with blanks, so "FIRM1" at width 12 gains seven blanks and a
// longer text loses its tail.
std::string Pad(const std::string& s, size_t width)
{
    std::string out = s.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// Eight zero-filled digits, as in the count field of the replies: 2 gives "00000002".
std::string Count(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08d", n);
    return text;
}

class AccountGroups : public SecurityFixture {
protected:
    AccountGroups()
    {
        TraderTable().Free();
        // One trader record (code 18) that ties user TRADER01 to firm FIRM1; the request keys are
        // built from it.
        Feed(TraderTable(), 18,
            "00000001" + Pad("TRADER01", 12) + Pad("Anna", 30) + Pad("FIRM1", 12) + std::string(96, ' '));
    }
    ~AccountGroups() override { TraderTable().Free(); }
    std::vector<std::string> Keys(int code) const { return RequestKeys(router, code); }
};

TEST_F(AccountGroups, GroupsOfTheFirmInOneMessage)
{
    // 0:8 key, 8:12 owner, 20:1 end byte, 21:8 count, 29: entries of 12 + 30.
    router.Reply({ { 60,
                       "00000007" + Pad("FIRM1", 12) + "1" + Count(2) + Pad("GRP1", 12) + Pad("Clients", 30)
                           + Pad("GRP2", 12) + Pad("House", 30) },
        End() });
    CCodeTable60 groups;
    EXPECT_EQ(groups.Request(), 1);
    // The key is the 12-character user, an 8-digit counter starting at zero, then the 12-character
    // firm.
    EXPECT_EQ(Keys(60), std::vector<std::string> { "TRADER01    00000000FIRM1       " });
    ASSERT_EQ(groups.GetCount(), 2);
    EXPECT_STREQ(groups.GetRec(1)->szCode, "GRP2");
    EXPECT_STREQ(groups.GetRec(1)->szName, "House");
    EXPECT_STREQ(groups.GetRec(1)->szOwner, "FIRM1");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AccountGroups, CountsAreClampedAndOnlyActiveUsersKept)
{
    // Requests 61 and 62: 0:8 key, 8:24 echo, 32:1 end byte, 33:8 count, 41: entries.
    const std::string head = "00000001" + std::string(24, ' ');
    router.Reply({ { 61, head + "1" + Count(5) + Pad("ACC1", 12) + Pad("Account one", 30) }, End() });
    CCodeTable61 accounts;
    accounts.Request("GRP1");
    EXPECT_EQ(Keys(61), std::vector<std::string> { "TRADER01    00000000FIRM1       GRP1        " });
    // The count says 5 but the message holds one entry, so the table keeps 1 row.
    ASSERT_EQ(accounts.GetCount(), 1) << "a count above what the message holds is cut to it";
    EXPECT_STREQ(accounts.GetRec(0)->szName, "Account one");

    router.Reply(
        { { 62, head + "1" + Count(3) + Pad("U1", 12) + "A" + Pad("U2", 12) + "S" + Pad("U3", 12) + "A" },
            End() });
    CCodeTable62 users;
    users.Request("GRP1");
    // Users are kept only with status 'A': U1 and U3 stay, U2 with 'S' is dropped, so U3 lands at
    // row 1.
    ASSERT_EQ(users.GetCount(), 2);
    EXPECT_STREQ(users.GetRec(1)->szCode, "U3");

    router.Reply({ { 62, head + "1" + Count(0) }, End() });
    CCodeTable62 none;
    none.Request("G");
    EXPECT_EQ(none.GetCount(), 0);
}

// A reply cut by a broken record leaves the rest owed to the poll, which asks
// for it after the request's call has returned: the request it sends still names
// the firm and the group that the call was given.
TEST_F(AccountGroups, TheRestOfACutReplyIsAskedForWithTheFirmAndGroupOfTheRequest)
{
    const std::string head = "00000001" + std::string(24, ' ');
    // End byte '0' marks more to come, and the second message of only eight characters is the
    // broken record that cuts the reply, raising one message box.
    router.Reply({ { 61, head + "0" + Count(1) + Pad("ACC1", 12) + Pad("Account one", 30) },
        { 61, "00000002" }, End() });
    CCodeTable61 accounts;
    // The group's text lives in a call that has ended before the poll.
    [&accounts] {
        std::string group = "GRP7";
        accounts.Request(group);
        // Overwriting and then destroying the caller's string makes the later poll fail unless the
        // table kept its own copy of the group.
        group.assign(40, 'X');
    }();
    ASSERT_EQ(accounts.GetCount(), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
    router.ClearRecord();
    router.Reply(
        { { 61, "00000002" + std::string(24, ' ') + "1" + Count(1) + Pad("ACC2", 12) + Pad("Two", 30) },
            End() });
    app.CollectAllRequests();
    // The follow-up carries the counter 00000001 instead of 00000000, and its key still ends with
    // GRP7.
    EXPECT_EQ(Keys(61), std::vector<std::string> { "TRADER01    00000001FIRM1       GRP7        " });
    ASSERT_EQ(accounts.GetCount(), 2);
    EXPECT_STREQ(accounts.GetRec(1)->szCode, "ACC2");
    // Once the final reply with end byte '1' arrives, the poll leaves no request queued.
    EXPECT_TRUE(IsInfoReqQueueEmpty());
}

TEST_F(AccountGroups, UnknownUserFirmIsReportedAndTheRequestStillSent)
{
    TraderTable().Free();
    router.Reply({ { 60, "00000001" + Pad("", 12) + "1" + Count(0) }, End() });
    CCodeTable60 groups;
    groups.Request();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Cannot determine firm currently registering user belongs to.");
    EXPECT_EQ(ui.boxes[0].flags, fw::MB_ICONSTOP) << "as the session's own look-up of the firm shows it";
    // With no trader record the firm part of the key is blank, yet the request still goes out.
    EXPECT_EQ(Keys(60), std::vector<std::string> { "TRADER01    00000000            " });
}

TEST(RecordArrays, AppendAndSetGrowTheArray)
{
    CRecArray<SummaryRec> rows(4);
    SummaryRec rec {};
    rec.aAmounts[7] = CDouble(1.5, 1);
    EXPECT_EQ(rows.AddRec(rec), 0);
    // Setting row 6 of an array that holds one row grows it to seven rows; the rows in the gap
    // read as zero.
    rows.SetRec(6, rec);
    EXPECT_EQ(rows.GetCount(), 7);
    EXPECT_DOUBLE_EQ(rows.GetAt(6)->aAmounts[7], 1.5);
    EXPECT_DOUBLE_EQ(rows.GetAt(3)->aAmounts[7], 0.0);
}

} // namespace
