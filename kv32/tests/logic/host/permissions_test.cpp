/*
 * Checks CommandPermissionTable and IsCommandAllowed against the global rights table. The Rights
 * helper empties RightTable when built and when destroyed, and Grant adds records, so each check
 * sees only the grants of the newest Rights object. The first test derives what each row must
 * allow from its own fields. The second pins the whole table command by command, so a moved,
 * missing or added command shows by its id. The last two tests probe single rows and the table's
 * lookups: IsMsgTypePermitted, IsOprCodePermitted and GetValue.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/tables/right_table.h"

namespace {

// Fills the program's rights table with (type, code) records.
class Rights {
public:
    // Emptying on construction means a newer Rights object discards what an older one still in
    // scope granted; the tests rely on this.
    Rights() { RightTable().Free(); }
    ~Rights() { RightTable().Free(); }
    Rights& Grant(int type, int code = 0, int value = 0)
    {
        // The record's first field takes the table's current count, so records are numbered 0, 1,
        // 2 in grant order.
        RightRec rec { RightTable().GetCount(), type, code, value };
        RightTable().AddRec(rec);
        // Returns itself, so grants can be chained.
        return *this;
    }
};

// For each row: its id appears once; with no rights it is allowed only if it needs neither type
// nor code (0, 0); a (-1, -1) row stays refused even with every type 1 to 199 and operator codes 0
// to 99; an operator row needs exactly its code; any other row needs its type.
TEST(CommandPermissions, EveryRowFollowsTheRightsItNames)
{
    std::set<unsigned> seen;
    for (const CommandPermission& row : CommandPermissionTable()) {
        SCOPED_TRACE("command " + std::to_string(row.commandId));
        // insert's second is false when the id was already seen.
        ASSERT_TRUE(seen.insert(row.commandId).second) << "a second row would never take effect";
        {
            Rights none;
            const bool alwaysAllowed = row.msgType == 0 && row.oprCode == 0;
            EXPECT_EQ(IsCommandAllowed(row.commandId), alwaysAllowed);
        }
        if (row.msgType == -1) {
            // Never allowed, whatever the user holds.
            EXPECT_EQ(row.oprCode, -1);
            Rights all;
            for (int type = 1; type < 200; ++type)
                all.Grant(type);
            for (int code = 0; code < 100; ++code)
                all.Grant(MSGTYPE_OPERATOR, code);
            EXPECT_FALSE(IsCommandAllowed(row.commandId));
        } else if (row.msgType == MSGTYPE_OPERATOR) {
            Rights right;
            right.Grant(MSGTYPE_OPERATOR, row.oprCode);
            EXPECT_TRUE(IsCommandAllowed(row.commandId));
            // Building other empties the table, so this check sees only the neighbouring code and
            // a type equal to the code (1 when the code is 0).
            Rights other;
            other.Grant(MSGTYPE_OPERATOR, row.oprCode + 1).Grant(row.oprCode == 0 ? 1 : row.oprCode);
            EXPECT_FALSE(IsCommandAllowed(row.commandId)) << "needs the operator code, not a type";
        } else if (row.msgType != 0) {
            EXPECT_EQ(row.oprCode, 0);
            Rights right;
            right.Grant(row.msgType);
            EXPECT_TRUE(IsCommandAllowed(row.commandId));
            Rights other;
            // Again only other's grants count: the next type, and an operator record whose code
            // equals the row's type.
            other.Grant(row.msgType + 1).Grant(MSGTYPE_OPERATOR, row.msgType);
            EXPECT_FALSE(IsCommandAllowed(row.commandId)) << "needs the message type, not an operator code";
        }
    }
}

// The whole table by the rights each command needs, so that a command given another's
// rights, or one gone or added, shows by its id.
TEST(CommandPermissions, EveryCommandNeedsExactlyItsRights)
{
    struct Needs {
        int msgType;
        int oprCode;
        std::vector<unsigned> commands;
    };
    const Needs table[] = {
        { 0, 0,
            { 0, 32796, 32797, 32798, 32841, 32842, 32866, 32911, 32921, 32933, 32934, 32944, 32945, 32946,
                32958, 32959, 32965, 32968, 32983, 32997, 32998, 32999, 33002, 33003, 33004, 33005, 33006,
                33007, 33008, 33009, 33010, 33011, 33012, 33013, 33014, 33015, 33016, 33017, 33026, 33027,
                33028, 33144, 33146, 33147, 33150, 33151, 33152, 33153, 33155, 33194, 33195, 35940, 35942,
                35946, 35948, 35953, 35960, 35961, 35962, 35963, 35964, 35965, 35966, 35967, 35968, 35975,
                35984, 35985, 35986, 35987, 35989, 35992, 35994, 35995, 35998, 57607, 57608 } },
        { 17, 0, { 32919 } },
        { 27, 0, { 32932 } },
        { 36, 0, { 32799 } },
        { 39, 0, { 32877 } },
        { 45, 0, { 32895 } },
        { 46, 0, { 33172, 33175 } },
        { 47, 0, { 32790, 32846 } },
        { 49, 0, { 32847 } },
        { 50, 0, { 33000 } },
        { 60, 0, { 60020 } },
        { 64, 0, { 36000 } },
        { 69, 0, { 571, 572 } },
        { 70, 0, { 32977 } },
        { 72, 0, { 33029 } },
        { 76, 0, { 32892, 33030 } },
        { 85, 0, { 32981 } },
        { 86, 0, { 33171, 33174 } },
        { 88, 0, { 32893 } },
        { 89, 0, { 32894 } },
        { 90, 0, { 33170, 33173 } },
        { 126, 0, { 36001 } },
        { 132, 0, { 32994, 32995 } },
        { 133, 0, { 32903 } },
        { 134, 0, { 32970, 32971 } },
        { 135, 0, { 32904 } },
        { 136, 0, { 33169 } },
        { 138, 0, { 32787, 32788 } },
        { 139, 0, { 32789 } },
        { 140, 0, { 33091 } },
        { 142, 0, { 32780, 33190, 33191, 33192, 33193 } },
        { 142, 1, { 32948 } },
        { 142, 2, { 32949 } },
        { 142, 3, { 32950 } },
        { 142, 4, { 32951 } },
        { 142, 5, { 32912 } },
        { 142, 6, { 32913 } },
        { 142, 7, { 33184 } },
        { 142, 9, { 32862 } },
        { 142, 10, { 32863 } },
        { 142, 12, { 33097 } },
        { 142, 13, { 33098 } },
        { 142, 25, { 32871 } },
        { 142, 26, { 32872 } },
        { 142, 27, { 33182 } },
        { 142, 28, { 33183 } },
        { 142, 29, { 32874 } },
        { 142, 30, { 32875 } },
        { 142, 31, { 32876 } },
        { 142, 33, { 33185 } },
        { 142, 35, { 32878 } },
        { 142, 42, { 32882 } },
        { 142, 43, { 32884 } },
        { 142, 44, { 32880 } },
        { 142, 45, { 32881 } },
        { 142, 53, { 32935 } },
        { 142, 54, { 32973, 32974 } },
        { 142, 55, { 33077, 33187, 33188 } },
        { 142, 57, { 33163 } },
        { 142, 70, { 32883 } },
        { 144, 0, { 32802 } },
        { 147, 0, { 32901 } },
        { 148, 0, { 32902 } },
        { 150, 0, { 33178 } },
        { 151, 0, { 33084 } },
        { 154, 0, { 32966 } },
        { 155, 0, { 32786 } },
        { 156, 0, { 33176 } },
        { 160, 0, { 33079 } },
        { 161, 0, { 33083 } },
        { 162, 0, { 33081 } },
        { 165, 0, { 33177 } },
        { 171, 0, { 573 } },
        { 172, 0, { 574 } },
        { 178, 0, { 33161 } },
        { 179, 0, { 33186 } },
        { 194, 0, { 32920 } },
        { 195, 0, { 32967 } },
        { -1, -1, { 33076, 33100 } },
    };
    // emplace fails on an id already placed, which flags a command listed under two needs.
    std::map<unsigned, std::pair<int, int>> expected;
    for (const Needs& n : table)
        for (unsigned id : n.commands)
            EXPECT_TRUE(expected.emplace(id, std::pair { n.msgType, n.oprCode }).second)
                << id << " listed twice";
    std::map<unsigned, std::pair<int, int>> actual;
    // emplace keeps the first row for a repeated id; repeats are caught in the first test.
    for (const CommandPermission& row : CommandPermissionTable())
        actual.emplace(row.commandId, std::pair { row.msgType, row.oprCode });
    // Every expected command must have a row with the same (type, code) pair.
    for (const auto& [id, needs] : expected) {
        const auto found = actual.find(id);
        ASSERT_NE(found, actual.end()) << "command " << id << " has no row";
        EXPECT_EQ(found->second, needs) << "command " << id;
    }
    // The reverse direction: any row whose command is not in the list above fails.
    for (const auto& [id, needs] : actual)
        EXPECT_EQ(expected.count(id), 1u) << "command " << id << " has a row of its own";
}

TEST(CommandPermissions, RowsThatMatter)
{
    Rights rights;
    // Type 39 and operator codes 0 and 55 only.
    rights.Grant(39).Grant(MSGTYPE_OPERATOR, 0).Grant(MSGTYPE_OPERATOR, 55);
    EXPECT_FALSE(IsCommandAllowed(33076)); // Price Entry
    EXPECT_FALSE(IsCommandAllowed(33100)); // Company Disclosure
    EXPECT_TRUE(IsCommandAllowed(32877)); // Network Address: type 39
    EXPECT_TRUE(IsCommandAllowed(32780)); // Order counting: operator code 0
    EXPECT_TRUE(IsCommandAllowed(33077)); // Change Reference Price: code 55
    EXPECT_FALSE(IsCommandAllowed(32994)); // Buy: type 132 not held
    // A command with no row is allowed.
    EXPECT_TRUE(IsCommandAllowed(12345)); // not in the table
    EXPECT_FALSE(IsCommandAllowed(33097)) << "suspending an issuer needs operator code 12";
    EXPECT_FALSE(IsCommandAllowed(33098)) << "unsuspending an issuer needs operator code 13";

    Rights codeOnly;
    // Replaces the earlier grants with operator code 32 alone.
    codeOnly.Grant(MSGTYPE_OPERATOR, 32);
    EXPECT_FALSE(IsCommandAllowed(32877)) << "the network address command needs type 39, not code 32";
    EXPECT_FALSE(IsCommandAllowed(32780)) << "operator code 0 needs a record (142, 0)";
    // Command 0 is in the (0, 0) list, so it is allowed under any rights.
    EXPECT_TRUE(IsCommandAllowed(0));
}

TEST(CommandPermissions, QuestionsToTheRightsTable)
{
    Rights rights;
    // Two records of type 132 with values 1 and 2, and operator code 9.
    rights.Grant(132, 0, 1).Grant(MSGTYPE_OPERATOR, 9).Grant(132, 0, 2);
    EXPECT_TRUE(IsMsgTypePermitted(132));
    EXPECT_TRUE(IsMsgTypePermitted(MSGTYPE_OPERATOR));
    EXPECT_FALSE(IsMsgTypePermitted(133));
    EXPECT_TRUE(IsOprCodePermitted(9));
    // The type-132 record has code 0, yet code 0 is not permitted: only the operator record's code
    // counts here.
    EXPECT_FALSE(IsOprCodePermitted(0));
    EXPECT_EQ(RightTable().GetValue(132), 1) << "the first record of a type answers";
    EXPECT_EQ(RightTable().GetValue(18), -1);
    // -1 has every bit set in two's complement, so any bit test on an absent type reads as set.
    EXPECT_NE(RightTable().GetValue(18) & 8, 0) << "an absent type reads as every bit set";
}

} // namespace
