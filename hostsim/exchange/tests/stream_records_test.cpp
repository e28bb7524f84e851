// Records of the security snapshot, the standing requests and the broadcasts,
// byte for byte against their layouts; the security snapshot paged at the
// 30,000-byte limit; the book windows.
#include "exchange_fixture.h"
#include "golden.h"

namespace exchange::test {
namespace {

// The 17-byte security key, matching the 8-to-25 span it fills in the security snapshot; orders,
// trades and book windows carry it too.
const std::string kShare = "0MAINSHR000001   ";
// Sixteen zeros, the content many numeric fields have in the expected records.
const std::string k16 = "0000000000000000";

// Three sessions are opened before each test: BRK1T1 on slot 1, BRK2T1 on slot 2 and SUP1 on slot
// 9.
class RecordTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(logon(1, "BRK1T1").type, kAccepted);
        ASSERT_EQ(logon(2, "BRK2T1").type, kAccepted);
        ASSERT_EQ(logon(9, "SUP1").type, kAccepted);
    }
    // Same as a plain request, but each slot has its own counter, so the sequence numbers of one
    // session do not depend on requests made on another.
    std::vector<std::string> ask(int slot, const std::string& user, int code, const std::string& key)
    {
        return request(slot, ++seq_[slot], code, User(user) + key);
    }
    // Indexed by slot number, so any slot used with ask must be below 16; all entries start at
    // zero for each test.
    uint32_t seq_[16] = {};
};

// Pages through the security snapshot with send instead of request so the whole packet, including
// its closing message, can be measured against kMaxReplyPacket.
TEST_F(RecordTest, SecuritySnapshotPagesAtTheLimit)
{
    // The resume key starts at zero and is then set to the first 8 bytes of the last record
    // received.
    std::string key = "00000000";
    std::vector<std::string> all;
    int replies = 0;
    for (; replies < 20; ++replies) {
        // The key is followed by eight spaces; the sequence number is shared with ask through
        // seq_[1].
        const ReplyPacket r = send(1, ++seq_[1], { { 17, User("BRK1T1") + key + "        " } });
        // No page may exceed the limit, counted on the wire as WireSize reports it.
        EXPECT_LE(WireSize(r), kMaxReplyPacket);
        // A packet holding only one message carries no records, just the closing message, so the
        // stream is over.
        if (r.size() == 1)
            break;
        // A full page: one more record would not have fitted.
        if (all.size() + r.size() - 1 < 200) {
            // On a page that does not end the table, adding one more header and a 1102-byte record
            // would pass the limit, which proves the page was filled as far as possible.
            EXPECT_GT(WireSize(r) + kMessageHeader + 1102, kMaxReplyPacket);
        }
        // The last message of every packet is skipped because it is the end-of-reply message, not
        // a record.
        for (std::size_t i = 0; i + 1 < r.size(); ++i)
            all.push_back(r[i].data);
        // The next request resumes after the last record received.
        key = all.back().substr(0, 8);
        // Offset 1101 is the last byte of a 1102-byte record, its last-record flag.
        if (all.back()[1101] == '1')
            break;
    }
    ASSERT_EQ(all.size(), 200u);
    // 200 records at 26 a page need 7 packets: six full pages hold 156 and the seventh holds the
    // remaining 44.
    EXPECT_EQ(replies, 7); // 26 records of 1102 bytes a packet
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i].size(), 1102u);
        // Record i carries its 1-based number zero-padded to 8 digits, so i = 0 gives "00000001"
        // and i = 199 gives "00000200".
        EXPECT_EQ(all[i].substr(0, 8),
            Golden(8, { { 0, std::string(8 - std::to_string(i + 1).size(), '0') + std::to_string(i + 1) } }));
        EXPECT_EQ(all[i][1101], i == 199 ? '1' : '0');
    }
    // Only the first record is compared in full; the others are checked for size, number and flag
    // only.
    EXPECT_EQ(all[0],
        Golden(1102,
            { { 0, "00000001" }, { 8, kShare },
                { 25,
                    "P\xE9"
                    "csi B\xF5rgy\xE1r Nyrt." },
                { 73, "S000001" }, { 93, "A" }, { 94, "Folyamatos" }, { 124, "EQTY" }, { 136, "ENRG" },
                { 143, "02" }, { 145, k16 }, { 161, k16 }, { 177, "20261209" }, { 185, "000277450" },
                { 194, k16 }, { 210, k16 }, { 226, "-99999999" }, { 235, k16 }, { 251, "N" },
                { 252, "0000000" }, { 259, k16 }, { 275, k16 }, { 316, k16 }, { 348, "02" }, { 350, "0" },
                { 351, "0000000000000001" }, { 367, "N" }, { 368, "ISSR2" }, { 393, k16 },
                { 421, "HU0000000001" }, { 445, "03" }, { 1101, "0" } }));
}

// Order, trade and deal keys are a 10-digit record number followed by a 12-digit number; all zeros
// starts from the beginning.
TEST_F(RecordTest, OrderTradeDealAndLastTradeRecords)
{
    const auto orders = ask(1, "BRK1T1", 50, "0000000000" + std::string(12, '0'));
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders[0],
        Golden(375,
            { { 0, "0000000001" }, { 10, "Y" }, { 11, "000000000001" }, { 23, "N" }, { 24, "20261210" },
                { 32, "090000" }, { 38, "M" }, { 39, "B" }, { 40, "01000000000000000000000001000000" },
                { 72, "REF0000001" }, { 112, "BRK1T1" }, { 124, "BRK1" }, { 136, "BRK1A1" },
                { 148,
                    "\xDC"
                    "gyf\xE9lsz\xE1mla 1" },
                { 178, kShare }, { 195, "000277450" }, { 204, "-99999999" }, { 213, "0000000000000280" },
                { 229, k16 }, { 245, k16 }, { 261, "0000000077686000" }, { 285, "000000000000" },
                { 297, k16 }, { 321, "000000" }, { 327, "000000000" }, { 336, "000000000000" },
                { 348, "00027745000" }, { 359, k16 } }));
    // Only the firm's own orders, first records in increasing order number.
    for (std::size_t i = 1; i < orders.size(); ++i) {
        // Offset 124 holds the firm, padded to 12, so BRK2 orders never reach BRK1T1.
        EXPECT_EQ(orders[i].substr(124, 12), "BRK1        ");
        // Both the 12-digit order number at 11 and the 10-digit record number at 0 are strictly
        // increasing, so comparing the fixed-width digit strings compares the numbers.
        EXPECT_GT(orders[i].substr(11, 12), orders[i - 1].substr(11, 12));
        EXPECT_GT(orders[i].substr(0, 10), orders[i - 1].substr(0, 10));
    }
    // The first trade has BRK1T1 as its first party and BRK2T1 as its second, with their firms and
    // accounts in the same order.
    const auto trades = ask(1, "BRK1T1", 54, "0000000000" + std::string(12, '0'));
    ASSERT_FALSE(trades.empty());
    EXPECT_EQ(trades[0],
        Golden(320,
            { { 0, "0000000001" }, { 10, "Y" }, { 11, "000000000001" }, { 23, "N" }, { 24, "000000000001" },
                { 36, "000000000002" }, { 48, "090028" }, { 140, "BRK1T1" }, { 152, "BRK2T1" },
                { 164, "BRK1" }, { 176, "BRK2" }, { 188, "BRK1A1" }, { 200, "BRK2A2" }, { 212, kShare },
                { 229, "000277450" }, { 238, "-99999999" }, { 247, "0000000000000280" },
                { 263, "0000000077686000" }, { 287, k16 }, { 303, "20261210" }, { 311, "M" }, { 312, "E" },
                { 313, "090028" }, { 319, "D" } }));
    // The deal as its initiator sees it: 'O' and 'B' at offsets 42 and 43, BRK1T1 first, and its
    // own account at 132.
    const std::string deal = Golden(251,
        { { 0, "0000000001" }, { 10, "Y" }, { 11, "000000000001" }, { 23, "N" }, { 36, "100000" },
            { 42, "O" }, { 43, "B" }, { 44, "DEAL000001" }, { 84, "BRK1T1" }, { 96, "BRK1" },
            { 108, "BRK2T1" }, { 120, "BRK2" }, { 132, "BRK1A1" }, { 144, "0BLCKSHR000001   " },
            { 161, "000277450" }, { 170, "0000000000000100" }, { 186, "00000000" }, { 194, "0030" },
            { 198, "-99999999" }, { 214, "N" }, { 215, "0005" }, { 219, std::string(32, '0') } });
    EXPECT_EQ(ask(1, "BRK1T1", 52, "0000000000" + std::string(12, '0')).front(), deal);
    // The counterparty sees it unconfirmed, from its own side.
    EXPECT_EQ(ask(2, "BRK2T1", 52, "0000000000" + std::string(12, '0')).front(),
        Golden(251,
            { { 0, "0000000001" }, { 10, "Y" }, { 11, "000000000001" }, { 23, "N" }, { 36, "100000" },
                { 42, "C" }, { 43, "S" }, { 44, "DEAL000001" }, { 84, "BRK2T1" }, { 96, "BRK2" },
                { 108, "BRK1T1" }, { 120, "BRK1" }, { 144, "0BLCKSHR000001   " }, { 161, "000277450" },
                { 170, "0000000000000100" }, { 186, "00000000" }, { 194, "0030" }, { 198, "-99999999" },
                { 214, "N" }, { 215, "0005" }, { 219, std::string(32, '0') } }));
    // The supervisor's request takes a key with an extra trailing space and returns a record
    // naming both firms, at offsets 113 and 125.
    EXPECT_EQ(ask(9, "SUP1", 118, "0000000000" + std::string(12, '0') + " ").front(),
        Golden(137,
            { { 0, "0000000001" }, { 10, "000000000001" }, { 22, kShare }, { 39, "000277450" },
                { 48, "-99999999" }, { 57, "0000000000000280" }, { 73, "0000000077686000" },
                { 89, "20261210" }, { 97, "090028" }, { 103, "E" }, { 112, "Y" }, { 113, "BRK1" },
                { 125, "BRK2" } }));
}

// Each change report is asked for from key zero, and only its first record is compared.
TEST_F(RecordTest, ChangeReportsOfTheReferenceTables)
{
    EXPECT_EQ(ask(1, "BRK1T1", 44, "0000000000").front(),
        Golden(47,
            { { 0, "0000000001" }, { 10, "MAIN" }, { 14, "A" },
                { 15, "11000100011110111100000111111000" } }));
    // Resuming after event 6 returns events 7, 8 and 9, whose numbers appear at offset 0 and,
    // shorter, at offset 10.
    const auto events = ask(1, "BRK1T1", 64, "0000000006");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0],
        Golden(80,
            { { 0, "0000000007" }, { 10, "0007" }, { 14, "103000" }, { 20, "G" }, { 21, "SUP1" },
                { 33, "00000010" }, { 41, "S000001" }, { 61, "S" }, { 62, "000150000" } }));
    EXPECT_EQ(events[1],
        Golden(80,
            { { 0, "0000000008" }, { 10, "0008" }, { 14, "104500" }, { 20, "H" }, { 21, "SUP1" },
                { 33, "00000011" }, { 41, "S000001" }, { 61, "S" }, { 62, "000165000" },
                { 71, "000135000" } }));
    // The third event differs from the first two at offset 61, with 'P' instead of 'S'.
    EXPECT_EQ(events[2][61], 'P');
    EXPECT_EQ(ask(1, "BRK1T1", 85, "0000000000").front(),
        Golden(64,
            { { 0, "0000000001" }, { 10, "SCH000000001" }, { 22, "083000" }, { 28, "01" }, { 30, "PREOPEN" },
                { 42, "MAIN" }, { 62, "N" }, { 63, "1" } }));
    EXPECT_EQ(ask(1, "BRK1T1", 41, "0000000000").front(),
        Golden(284,
            { { 0, "0000000001" }, { 10, "BRK1" }, { 22, "A" }, { 23, "0001" }, { 27, "N" },
                { 28, std::string(256, '0') } }));
    EXPECT_EQ(ask(1, "BRK1T1", 40, "0000000000").front(),
        Golden(334,
            { { 0, "0000000001" }, { 10, "BRK1T1" }, { 22, "TRADER" }, { 34, "A" }, { 75, "N" }, { 76, "1" },
                { 77, "N" }, { 78, std::string(256, '0') } }));
    // Audit events: the 'Y' stream and the other, each from its own key.
    const auto audit = ask(9, "SUP1", 72,
        "00000000"
        "00000001");
    // The key holds two 8-digit resume numbers, one for each audit stream; here the other stream
    // resumes after its event 1.
    ASSERT_EQ(audit.size(), 6u); // two seed events and this test's three logons in 'Y', one more in the other
    // Offset 100 holds the length of the text at 103, so the record is 103 + 22 = 125 bytes; the
    // logon records below have 17 and are 120 bytes long.
    EXPECT_EQ(audit[0],
        Golden(125,
            { { 0, "00000001" }, { 8, "Y" }, { 9, "SESS" }, { 13, "LOGN" }, { 17, "080100" }, { 23, "N" },
                { 76, "BRK1T1" }, { 88, "BRK1" }, { 100, "022" }, { 103, "BRK1T1 bejelentkezett." } }));
    // The sixth record is the other stream's event 2, marked 'N' at offset 8.
    EXPECT_EQ(audit[5].substr(0, 9), "00000002N");
    // Logons add events: the three logons of this test.
    const auto logons = ask(9, "SUP1", 72,
        "00000002"
        "99999999");
    // Resuming the 'Y' stream after event 2 skips the two seed events and leaves events 3, 4 and
    // 5, one per logon in SetUp; the other stream's key is past its end.
    ASSERT_EQ(logons.size(), 3u);
    EXPECT_EQ(logons[0],
        Golden(120,
            { { 0, "00000003" }, { 8, "Y" }, { 9, "SESS" }, { 13, "LOGN" }, { 17, "101500" }, { 23, " " },
                { 76, "BRK1T1" }, { 88, "BRK1" }, { 100, "017" }, { 103, "BRK1T1 logged on." } }));
    // The market status record serves the security list stamp and the replay statistics.
    EXPECT_EQ(ask(1, "BRK1T1", 25, "").front(),
        Golden(252,
            { { 120, "2026121001" }, { 214, "00001000" }, { 222, "00000050" }, { 230, "00000000" },
                { 238, "00000000" } }));
}

// The broadcast switch answers with no records, so the queued messages and news arrive only in the
// reply to the next request.
TEST_F(RecordTest, BroadcastSwitchReplaysMessagesAndNewsInPolls)
{
    EXPECT_TRUE(ask(1, "BRK1T1", 29, "").empty());
    // The key is past every change report, so request 44 contributes only its end-of-reply message
    // and the rest of the packet is queued broadcasts.
    const ReplyPacket r = send(1, ++seq_[1], { { 44, User("BRK1T1") + "9999999999" } });
    std::vector<std::string> messages, news;
    for (const ReplyMessage& m : r)
        (m.type == kExchangeMessage ? messages : m.type == kNewsHead ? news : messages).push_back(m.data);
    messages.erase(messages.begin()); // the end-of-reply message of request 44
    // Messages to everyone, to the firm, and the user's own waiting one; not SUP1's waiting one.
    ASSERT_EQ(messages.size(), 11u);
    // Message records are 709 bytes, with the sender at 20 and the text from 65.
    EXPECT_EQ(messages[0],
        Golden(709,
            { { 0, "00000001" }, { 8, "EXCH01" }, { 20, "SUP1" }, { 56, "N" }, { 57, "083000" }, { 63, "S" },
                { 64, "S" },
                { 65,
                    "J\xF3 reggelt! A keresked\xE9s 9:00-kor kezd\xF5"
                    "dik." } }));
    // The fourth message differs from the first at offset 64, with 'P' instead of 'S'.
    EXPECT_EQ(messages[3].substr(0, 8), "00000004");
    EXPECT_EQ(messages[3][64], 'P');
    ASSERT_EQ(news.size(), 2u) << "the news item waiting for 23:59 is not the trader's yet";
    EXPECT_EQ(news[0],
        Golden(188,
            { { 0, "00000001" }, { 8, "SUP1" }, { 20, "ANNC" }, { 24, "HU" }, { 26, "ISSR1" },
                { 38, "SHR000001" }, { 50, "20261210" }, { 58, "080000" },
                { 64, "Osztal\xE9kfizet\xE9si k\xF6zlem\xE9ny" }, { 184, "N" }, { 185, "N" }, { 186, "S" },
                { 187, "S" } }));
    // The news body starts with its length in four digits: the text here has 48 characters.
    EXPECT_EQ(ask(1, "BRK1T1", 69, "00000001").front(),
        std::string("0048") + "Az ISSR1 igazgat\xF3s\xE1ga 120 Ft osztal\xE9kot javasol.");
    // Another firm gets neither BRK1's firm message nor a message still waiting for its send time.
    EXPECT_TRUE(ask(2, "BRK2T1", 29, "").empty());
    // BRK2T1's switch returned nothing directly, and eleven entries are left in slot 2's outbox.
    EXPECT_EQ(ex_->sessions().find(2)->outbox.size(), 9u + 2u);
}

// The key is eight zeros followed by a NUL byte; every request returns the whole set, numbered
// from 1.
TEST_F(RecordTest, SummaryRecordsEveryCycleInFull)
{
    // One record per (sector, market, board) of the listed shares and bonds, the whole set each cycle.
    const auto first = ask(1, "BRK1T1", 27, std::string("00000000") + '\0');
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].size(), 89u);
        EXPECT_EQ(first[i].substr(0, 8),
            std::string(8 - std::to_string(i + 1).size(), '0') + std::to_string(i + 1));
        // The flag at offset 88, the last byte of an 89-byte record, is set only on the final
        // record.
        EXPECT_EQ(first[i][88], i + 1 == first.size() ? '1' : '0');
    }
    EXPECT_EQ(first.front().substr(8, 12), "BANKEQTYBLCK");
    // Asking a second time returns exactly the same records, so this snapshot does not resume past
    // what was already sent.
    EXPECT_EQ(ask(1, "BRK1T1", 27, std::string("00000000") + '\0'), first);
}

TEST_F(RecordTest, BookWindowsGetTheWholeBookWhenItChanged)
{
    // Builds a 211-byte order with the user at 0, the account at 12, the side at 24, the security
    // at 57, the price at 74 and the quantity at 92; ASSERT works here because the lambda returns
    // void.
    auto order = [&](int slot, const std::string& user, const std::string& account, char side,
                     const std::string& price, const std::string& quantity) {
        const std::string text = Golden(211,
            { { 0, User(user) }, { 12, account }, { 24, std::string(1, side) },
                { 25, "01000000000000000000000001000000" }, { 57, kShare }, { 74, price }, { 92, quantity },
                { 108, k16 }, { 178, "000000000" }, { 195, k16 } });
        ASSERT_EQ(transaction(slot, ++seq_[slot], 132, text).type, kAccepted);
    };
    order(1, "BRK1T1", "BRK1A1", 'B', "000277000", "0000000000000100");
    order(2, "BRK2T1", "BRK2A1", 'S', "000278000", "0000000000000050");
    order(2, "BRK2T1", "BRK2A1", 'S', "000278000", "0000000000000030");
    // The book key is a 10-digit version followed by the security; version zero always gets the
    // whole book.
    const std::string key = "0000000000" + kShare;
    // After three orders the book is at version 4; the ask side sums BRK2's two offers at 278000,
    // 50 + 30 = 80, at offset 109.
    EXPECT_EQ(ask(1, "BRK1T1", 36, key).front(),
        Golden(144,
            { { 0, "0000000004" }, { 10, kShare }, { 27, "0000003" }, { 34, "01" }, { 36, "01" },
                { 38, "000277000" }, { 47, "-99999999" }, { 56, "0000000000000100" },
                { 72, "0000000000000100" }, { 88, " " }, { 89, "!" }, { 90, "#" }, { 91, "000278000" },
                { 100, "-99999999" }, { 109, "0000000000000080" }, { 125, k16 }, { 141, " " }, { 142, "N" },
                { 143, "#" } }));
    // This window lists the orders one by one instead of summed: BRK1's bid of 100 and BRK2's
    // offers of 50 and 30, each at its own price.
    EXPECT_EQ(ask(1, "BRK1T1", 70, key).front(),
        Golden(145,
            { { 0, "0000000004" }, { 10, kShare }, { 27, "01" }, { 29, "02" }, { 31, "BRK1" },
                { 43, "000277000" }, { 52, "0000000000000100" }, { 68, "*" }, { 69, "BRK2" },
                { 81, "000278000" }, { 90, "0000000000000050" }, { 106, " " }, { 107, "BRK2" },
                { 119, "000278000" }, { 128, "0000000000000030" }, { 144, " " } }));
    // Unchanged since the version the window holds: nothing.
    EXPECT_TRUE(ask(1, "BRK1T1", 36, "0000000004" + kShare).empty());
}

} // namespace
} // namespace exchange::test
