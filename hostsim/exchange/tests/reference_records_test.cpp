// Snapshot records of the reference tables, the participants, the traders and
// the rights, byte for byte against their layouts, with resume keys and the
// last-record flag.
#include "exchange_fixture.h"
#include "golden.h"

namespace exchange::test {
namespace {

// Each test gets a fresh fixture, so BRK1T1 is logged on in slot 1 and seq_ restarts at zero
// before every test; a refused logon aborts the test in SetUp.
class SnapshotTest : public ExchangeTest {
protected:
    void SetUp() override { ASSERT_EQ(logon(1, "BRK1T1").type, kAccepted); }
    // Sends one request of the given code on slot 1 with the user field followed by the key, and
    // returns the records of the reply; seq_ is pre-incremented, so the first call uses sequence
    // number 1 and every later call a new one.
    std::vector<std::string> snapshot(int code, const std::string& key)
    {
        return request(1, ++seq_, code, User("BRK1T1") + key);
    }
    uint32_t seq_ = 0;
};

TEST_F(SnapshotTest, ReferenceRecordsMatchTheirLayouts)
{
    // One row per snapshot code: how many records a request from key zero returns, which of them
    // is compared byte for byte, and the expected bytes with each field at its offset.
    const struct {
        int code;
        std::size_t count;
        std::size_t index; // which record to compare
        std::string expected;
    } cases[] = {
        { 22, 6, 0,
            Golden(44,
                { { 0, "00000001" }, { 8, "MAIN" },
                    { 12,
                        "F\xF5 t\xE1"
                        "bla" },
                    { 42, "A" }, { 43, "0" } }) },
        { 22, 6, 5,
            Golden(44, { { 0, "00000006" }, { 8, "INDX" }, { 12, "Indexek" }, { 42, "A" }, { 43, "1" } }) },
        { 20, 3, 0,
            Golden(44,
                { { 0, "00000001" }, { 8, "EQTY" }, { 12, "R\xE9szv\xE9nypiac" }, { 42, "A" },
                    { 43, "0" } }) },
        { 21, 4, 0,
            Golden(44,
                { { 0, "00000001" }, { 8, "SHAR" }, { 12, "R\xE9szv\xE9ny" }, { 42, "A" }, { 43, "0" } }) },
        { 23, 5, 4,
            Golden(43, { { 0, "00000005" }, { 8, "GOVT" }, { 12, "\xC1llampap\xEDrok" }, { 42, "1" } }) },
        { 115, 3, 0,
            Golden(58,
                { { 0, "00000001" }, { 8, "A" }, { 11, "A" }, { 12, "Akt\xEDv" }, { 52, "0" }, { 53, "03" },
                    { 55, "011" } }) },
        { 65, 2, 0, Golden(41, { { 0, "00000001" }, { 8, "HU" }, { 10, "Magyar" }, { 40, "0" } }) },
        { 73, 3, 0,
            Golden(43, { { 0, "00000001" }, { 8, "ANNC" }, { 12, "K\xF6zlem\xE9ny" }, { 42, "0" } }) },
        { 116, 3, 0,
            Golden(42,
                { { 0, "00000001" }, { 8, "E" }, { 9, " " }, { 10, "Y" }, { 11, "Elektronikus" },
                    { 41, "0" } }) },
        { 77, 4, 0, Golden(53, { { 0, "00000001" }, { 8, "SESS" }, { 12, "Munkamenetek" }, { 52, "0" } }) },
        { 76, 36, 3,
            Golden(58,
                { { 0, "00000004" }, { 8, "TRAD" }, { 12, "CANC" }, { 16, "K\xF6t\xE9s t\xF6rl\xE9se" },
                    { 56, " " }, { 57, "0" } }) },
        { 19, 20, 0,
            Golden(169,
                { { 0, "00000001" }, { 8, "BRK1" }, { 20, "Els\xF5 Magyar \xC9rt\xE9kt\xF5zsde Zrt." },
                    { 50, "A" }, { 51, "0000000000000000" }, { 67, "0000000000000000" }, { 83, "N" },
                    { 84, "BROK" }, { 88, "+36 1 444 0001" }, { 168, "0" } }) },
        { 18, 60, 0,
            Golden(158,
                { { 0, "00000001" }, { 8, "BRK1T1" },
                    { 20,
                        "Kov\xE1"
                        "cs \xC9va" },
                    { 50, "BRK1" }, { 62, "TRADER" }, { 74, "A" }, { 75, "N" }, { 76, "N" },
                    { 77, "+36 1 555 1001" }, { 157, "0" } }) },
    };
    // Every case starts from key "00000000", so count is the full table size for that code.
    for (const auto& c : cases) {
        const std::vector<std::string> records = snapshot(c.code, "00000000");
        // ASSERT rather than EXPECT because records[c.index] below would read past the end on a
        // short reply; the streamed code names the failing case.
        ASSERT_EQ(records.size(), c.count) << c.code;
        // The flag is the last byte of every layout except code 115, whose 58-byte record has it
        // at offset 52, six from the end, matching the {52, "0"} field of its golden record.
        EXPECT_EQ(records[c.index], c.expected) << c.code;
        // Only the final record carries the last-record flag.
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i][records[i].size() - (c.code == 115 ? 6 : 1)], i + 1 == c.count ? '1' : '0');
    }
}

TEST_F(SnapshotTest, MessageTextsTakeTheTenDigitFirstKey)
{
    // These are the title and body expected at offsets 8 and 38 of the first 294-byte record.
    const std::string title = "Nyit\xE1s k\xE9sik";
    const std::string text = "A keresked\xE9s nyit\xE1sa technikai okb\xF3l 15 percet k\xE9sik.";
    // This code takes a ten-digit first key where the other snapshots take eight digits; from zero
    // it returns both records.
    const auto first = snapshot(66, "0000000000");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], Golden(294, { { 0, "00000001" }, { 8, title }, { 38, text }, { 293, "0" } }));
    // The eight-digit resume key "00000001" skips record 1 and leaves only the second.
    EXPECT_EQ(snapshot(66, "00000001").size(), 1u);
}

TEST_F(SnapshotTest, SnapshotResumesAfterTheKeyAndEndsEmpty)
{
    // Code 18 has 60 records, so resuming after key 58 yields exactly records 59 and 60.
    const auto rest = snapshot(18, "00000058");
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].substr(0, 8), "00000059");
    EXPECT_EQ(rest[1].substr(0, 8), "00000060");
    // The resumed tail still ends with the last-record flag.
    EXPECT_EQ(rest[1].back(), '1');
    // A key at the last record, or past every record, gives an empty record list rather than an
    // error.
    EXPECT_TRUE(snapshot(18, "00000060").empty());
    EXPECT_TRUE(snapshot(18, "99999999").empty());
}

TEST_F(SnapshotTest, RightsResumeByTypeAndOperatorCode)
{
    // The rights key is a three-digit type followed by a three-digit operator code, and "000000"
    // starts before the first.
    const auto all = snapshot(93, "000000");
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(
        all.front(), Golden(23, { { 0, "017" }, { 3, "000" }, { 6, "0000000000000001" }, { 22, "0" } }));
    // The trader's scope values for users (2) and participants (4).
    EXPECT_NE(std::find(all.begin(), all.end(),
                  Golden(23, { { 0, "018" }, { 3, "000" }, { 6, "0000000000000002" }, { 22, "0" } })),
        all.end());
    // The full rights list also ends on the flag '1'.
    EXPECT_EQ(all.back().back(), '1');
    // Resuming after type 018, operator 000 lands on 019000, so this trader has only operator 000
    // under type 018.
    const auto after = snapshot(93, "018000");
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().substr(0, 6), "019000");
    // A supervisor's operator codes of 142 resume inside the type.
    ASSERT_EQ(logon(2, "SUP1").type, kAccepted);
    // Resuming after 142005 yields the next operator code, 142006, still within type 142.
    const auto ops = request(2, 1, 93, User("SUP1") + "142005");
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().substr(0, 6), "142006");
    // A key past the supervisor's last type returns no records.
    EXPECT_TRUE(request(2, 2, 93, User("SUP1") + "195000").empty());
}

} // namespace
} // namespace exchange::test
