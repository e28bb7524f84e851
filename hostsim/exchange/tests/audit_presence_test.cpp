// The audit trail holds the operators' actions, each of its kind and seen
// only by whom it is addressed to (and the exchange's supervisors); a firm's
// change report counts its logged-on users.
#include "exchange_fixture.h"
#include "golden.h"
#include "market_fixture.h"

namespace exchange::test {
namespace {

class AuditTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        for (const auto& [slot, user] : kUsers)
            ASSERT_EQ(logon(slot, user).type, kAccepted) << user;
    }
    ReplyMessage tx(int slot, int code, const std::string& text)
    {
        return transaction(slot, ++seq_[slot], code, text);
    }
    std::vector<std::string> ask(int slot, const std::string& user, int code, const std::string& key)
    {
        return request(slot, ++seq_[slot], code, User(user) + key);
    }
    // The audit events `user` receives from the start of both streams.
    std::vector<std::string> auditOf(int slot, const std::string& user)
    {
        return ask(slot, user, 72, "0000000000000000");
    }
    std::string op(int code, std::size_t length, std::vector<std::pair<std::size_t, std::string>> fields)
    {
        fields.insert(
            fields.begin(), { { 0, User("SUP1") }, { 12, std::string(1, static_cast<char>(code)) } });
        return Golden(length, fields);
    }

    static constexpr std::pair<int, const char*> kUsers[]
        = { { 1, "BRK1T1" }, { 2, "BRK1MGR" }, { 3, "BRK2T1" }, { 8, "SUP2" }, { 9, "SUP1" } };
    uint32_t seq_[16] = {};
};

TEST_F(AuditTest, AnOperatorsActionIsAnEventOfItsKindForWhomItConcerns)
{
    struct Case {
        const char* what;
        int op;
        std::size_t length;
        std::vector<std::pair<std::size_t, std::string>> fields;
        const char* type;
        const char* toUser;
        const char* toFirm;
        std::vector<const char*> seenBy; // besides the supervisors
    };
    const Case cases[] = {
        { "a user's suspension", 29, 25, { { 13, "BRK1T2" } }, "SUSP", "BRK1T2", "BRK1",
            { "BRK1T1", "BRK1MGR" } },
        { "a user's logon verification", 54, 27, { { 13, "Y" }, { 14, "U" }, { 15, "BRK1T1" } }, "LVER",
            "BRK1T1", "BRK1", { "BRK1T1", "BRK1MGR" } },
        { "a board's suspension", 5, 17, { { 13, "MAIN" } }, "BSUS", "", "", {} },
        { "a firm's suspension", 25, 25, { { 13, "BRK2" } }, "FSUS", "", "BRK2", { "BRK2T1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = ex_->data().auditEvents.size();
        ASSERT_EQ(tx(9, 142, op(c.op, c.length, c.fields)).type, kAccepted);
        ASSERT_EQ(ex_->data().auditEvents.size(), before + 1);
        const AuditEvent& a = ex_->data().auditEvents.back();
        EXPECT_EQ(a.type, c.type);
        EXPECT_EQ(a.fromUser, "SUP1");
        EXPECT_EQ(a.toUser, c.toUser);
        EXPECT_EQ(a.toFirm, c.toFirm);
        for (const auto& [slot, user] : kUsers) {
            const bool supervisor = std::string(user).rfind("SUP", 0) == 0;
            const bool expected
                = supervisor || std::find_if(c.seenBy.begin(), c.seenBy.end(), [&](const char* u) {
                      return std::string(u) == user;
                  }) != c.seenBy.end();
            const auto events = auditOf(slot, user);
            const bool seen = std::any_of(events.begin(), events.end(),
                [&](const std::string& e) { return e.substr(13, 4) == c.type && e.substr(48, 4) == "SUP1"; });
            EXPECT_EQ(seen, expected) << user;
        }
    }
}

TEST_F(AuditTest, OrdersAndLogonsOfMembersReachNoOtherFirm)
{
    // A trader's accepted order is no operator's action: no event at all.
    const std::size_t before = ex_->data().auditEvents.size();
    ASSERT_EQ(tx(1, 132, OrderText(User("BRK1T1"), "BRK1A1", 'B', "000100000", "0000000000000100")).type,
        kAccepted);
    EXPECT_EQ(ex_->data().auditEvents.size(), before);
    // The logon events (addressed to nobody) are the supervisors'; the seed's
    // order event addressed to BRK1T1 is BRK1's alone, its suspension event BRK5's.
    for (const auto& [slot, user] : kUsers) {
        for (const std::string& e : auditOf(slot, user)) {
            const std::string firm = Field(e, 88, 12), to = Field(e, 36, 12);
            if (std::string(user).rfind("SUP", 0) == 0)
                continue;
            const std::string own = std::string(user).substr(0, 4) + std::string(8, ' ');
            EXPECT_EQ(to, own) << user << " sees " << e;
            EXPECT_EQ(e.find("132:"), std::string::npos) << user << " sees " << e;
        }
    }
    EXPECT_EQ(auditOf(3, "BRK2T1").size(), 0u);
    EXPECT_EQ(auditOf(1, "BRK1T1").size(), 1u) << "the seed's order event addressed to BRK1T1";
}

TEST_F(AuditTest, AFirmsActiveCountFollowsItsUsersLogonsAndLogoffs)
{
    // The latest change report of BRK1 after `after`, and its active count.
    int64_t last = 0;
    const auto activeOfBrk1 = [&] {
        std::string count = "<none>";
        for (const std::string& r : ask(9, "SUP1", 41, Zeros(last, 10))) {
            last = std::stoll(r.substr(0, 10));
            if (r.substr(10, 12) == Golden(12, { { 0, "BRK1" } }))
                count = r.substr(23, 4);
        }
        return count;
    };
    EXPECT_EQ(activeOfBrk1(), "0002") << "BRK1T1 and BRK1MGR";
    ASSERT_EQ(logon(4, "BRK1T2").type, kAccepted);
    EXPECT_EQ(activeOfBrk1(), "0003");
    ASSERT_EQ(tx(2, 130, User("BRK1MGR")).type, kAccepted);
    EXPECT_EQ(activeOfBrk1(), "0002");
    // The same user again on another slot after a lost link is still one user.
    ASSERT_EQ(logon(5, "BRK1T1", true).type, kAccepted);
    EXPECT_EQ(activeOfBrk1(), "0002");
    // The trader's own change report says whether the user is logged on.
    std::string mgr;
    for (const std::string& r : ask(9, "SUP1", 40, "0000000000")) {
        if (r.substr(10, 12) == User("BRK1MGR"))
            mgr = r;
    }
    EXPECT_EQ(Field(mgr, 76, 1), "0");
}

} // namespace
} // namespace exchange::test
