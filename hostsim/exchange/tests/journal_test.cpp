// The day's journal: its lines, its file (a stop in the middle of a write, a
// damaged line, another trading day, two exchanges on one day) and an
// exchange that replays it carrying on the day where it stopped.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "exchange_fixture.h"
#include "market_fixture.h"

namespace exchange::test {
namespace {

namespace fs = std::filesystem;

std::string TempFolder()
{
    std::string pattern = (fs::path(::testing::TempDir()) / "exchange-day-XXXXXX").string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

JournalEntry PacketEntry(int slot, uint32_t sequence, std::vector<std::pair<int, std::string>> messages)
{
    JournalEntry e;
    e.kind = JournalEntry::Kind::Packet;
    e.time = "101500";
    e.clientSlot = slot;
    e.sequence = sequence;
    e.messages = std::move(messages);
    return e;
}

TEST(DayJournalLines, EveryEntryReadsBackAsItWasWritten)
{
    JournalEntry due;
    due.kind = JournalEntry::Kind::DueItems;
    due.time = "170000";
    JournalEntry out;
    out.kind = JournalEntry::Kind::LoggedOut;
    out.time = "120000";
    out.clientSlot = 7;
    const JournalEntry entries[] = {
        PacketEntry(3, 0, { { 129, "BRK1T1      ABCDEF" } }),
        // An operator code is a raw byte; texts carry Windows-1250 letters and NULs.
        PacketEntry(9, 4294967295u, { { 142, std::string("SUP1        \x1d\x00\xfc\xff", 16) } }),
        PacketEntry(1, 12, { { 132, "" }, { 41, "x y" } }),
        due,
        out,
    };
    for (const JournalEntry& e : entries) {
        const std::string line = JournalLine(e);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        const auto back = ParseJournalLine(line);
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(back->kind, e.kind);
        EXPECT_EQ(back->time, e.time);
        EXPECT_EQ(back->clientSlot, e.clientSlot);
        EXPECT_EQ(back->sequence, e.sequence);
        EXPECT_EQ(back->messages, e.messages) << line;
    }
    for (const char* bad : { "", "K", "K 1015 1 2 1 132 41", "K 101500 1 2 2 132 41", "K 101500 1 2 1 132 4",
             "K 101500 1 2 1 132 zz", "T 10150", "T 101500 extra", "O 101500", "X 101500",
             "K 101500 1 -2 1 132 41" })
        EXPECT_FALSE(ParseJournalLine(bad)) << bad;
}

TEST(DayJournalFile, KeepsTheDayAcrossOpensAndRefusesWhatItCannotRead)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    std::string error;
    {
        DayJournal j;
        ASSERT_TRUE(j.open(folder, "20261210", false, error)) << error;
        EXPECT_TRUE(j.entries().empty());
        ASSERT_TRUE(j.append(PacketEntry(1, 1, { { 132, "first" } })));
        ASSERT_TRUE(j.append(PacketEntry(1, 2, { { 132, "second" } })));
        // A second exchange on the same day is refused while the first holds it.
        DayJournal other;
        EXPECT_FALSE(other.open(folder, "20261210", false, error));
        EXPECT_NE(error.find("another exchange"), std::string::npos) << error;
    }
    const std::string path = folder + "/journal.txt";
    // A stop in the middle of a write leaves half a line: dropped, the rest kept.
    std::ofstream(path, std::ios::app) << "K 101500 1 3 1 132 7468";
    {
        DayJournal j;
        ASSERT_TRUE(j.open(folder, "20261210", false, error)) << error;
        EXPECT_TRUE(j.droppedTornLine());
        ASSERT_EQ(j.entries().size(), 2u);
        EXPECT_EQ(j.entries()[1].messages.front().second, "second");
        ASSERT_TRUE(j.append(PacketEntry(1, 3, { { 132, "third" } })));
    }
    {
        DayJournal j;
        ASSERT_TRUE(j.open(folder, "20261210", false, error)) << error;
        EXPECT_FALSE(j.droppedTornLine());
        ASSERT_EQ(j.entries().size(), 3u);
        EXPECT_EQ(j.entries()[2].messages.front().second, "third");
    }
    // A damaged line is named and nothing is lost: the file stays as it was.
    const std::string whole = ReadAll(path);
    std::ofstream(path, std::ios::app) << "K garbage\nT 120000\n";
    const std::string damaged = ReadAll(path);
    {
        DayJournal j;
        EXPECT_FALSE(j.open(folder, "20261210", false, error));
        EXPECT_NE(error.find("line 5"), std::string::npos) << error;
    }
    EXPECT_EQ(ReadAll(path), damaged);
    // Another trading day, or --fresh, starts the day anew; the old journal stays beside it.
    for (const bool fresh : { false, true }) {
        DayJournal j;
        ASSERT_TRUE(j.open(folder, fresh ? "20261210" : "20261211", fresh, error)) << error;
        EXPECT_TRUE(j.entries().empty());
        EXPECT_EQ(ReadAll(folder + "/journal.old"), fresh ? "exchange-day 1 20261211\n" : damaged);
    }
    EXPECT_EQ(ReadAll(path), "exchange-day 1 20261210\n");
    (void)whole;
    fs::remove_all(folder);
}

class JournalReplayTest : public MarketTest {
protected:
    void SetUp() override
    {
        folder_ = TempFolder();
        ASSERT_FALSE(folder_.empty());
        std::string error;
        ASSERT_TRUE(journal_->open(folder_, ex_->data().tradingDate, false, error)) << error;
        ex_->keepJournal(journal_.get());
        MarketTest::SetUp();
    }
    void TearDown() override { fs::remove_all(folder_); }
    // The exchange started again over the seed data: it replays the journal.
    void startAgain()
    {
        ex_->keepJournal(nullptr);
        journal_ = std::make_unique<DayJournal>();
        std::string error;
        ASSERT_TRUE(journal_->open(folder_, SeedData().tradingDate, false, error)) << error;
        ex_ = std::make_unique<Exchange>(SeedData(), [this] { return now_; });
        EXPECT_EQ(ex_->replay(journal_->entries()), 0u);
        ex_->keepJournal(journal_.get());
    }

    std::string folder_;
    std::unique_ptr<DayJournal> journal_ = std::make_unique<DayJournal>();
};

TEST_F(JournalReplayTest, AnExchangeStartedAgainCarriesOnTheDay)
{
    // A buy and a sell that trade, a resting order, an operator's action and a
    // logoff; then time passes to the day's end so the resting order expires.
    ASSERT_EQ(
        order(1, OrderText(User("BRK1T1"), "BRK1A1", 'B', "000277500", "0000000000000100")).type, kAccepted);
    ASSERT_EQ(
        order(2, OrderText(User("BRK2T1"), "BRK2A1", 'S', "000277500", "0000000000000100")).type, kAccepted);
    now_ = "103000";
    ASSERT_EQ(
        order(1, OrderText(User("BRK1T1"), "BRK1A1", 'B', "000270000", "0000000000000050")).type, kAccepted);
    const std::string logonVerify = User("SUP1") + std::string("\x36YUBRK5T1      ", 15);
    ASSERT_EQ(transaction(9, ++seq_[9], 142, logonVerify).type, kAccepted);
    ASSERT_EQ(transaction(4, ++seq_[4], 130, User("BRK3T2")).type, kAccepted);
    now_ = "170001";
    poll(5, 50, "BRK5T1", "0000000000");
    const int64_t lastOrder = ex_->data().orders.back().number;
    const std::size_t orders = ex_->data().orders.size(), trades = ex_->data().trades.size(),
                      audits = ex_->data().auditEvents.size(), changes = ex_->state().streams.total();
    const char lastStatus = ex_->data().orders.back().status;
    const ReplyMessage lastReply = ex_->sessions().find(1)->lastTransactionReply.front();

    startAgain();
    EXPECT_EQ(ex_->data().orders.size(), orders);
    EXPECT_EQ(ex_->data().trades.size(), trades);
    EXPECT_EQ(ex_->data().orders.back().status, lastStatus) << "expired at the day's end as before";
    EXPECT_EQ(ex_->data().auditEvents.size(), audits);
    EXPECT_EQ(ex_->state().streams.total(), changes) << "a workstation's resume keys still fit the streams";
    EXPECT_EQ(ex_->trader("BRK5T1")->logonVerify, 'Y');
    // The sessions are there as they were: BRK3T2 logged off, the others on.
    EXPECT_EQ(ex_->sessions().find(4), nullptr);
    ASSERT_NE(ex_->sessions().find(1), nullptr);
    EXPECT_EQ(ex_->sessions().find(1)->user, "BRK1T1");
    // A packet the workstation resends is answered from its stored reply, not carried out again.
    EXPECT_EQ(transaction(
                  1, seq_[1], 132, OrderText(User("BRK1T1"), "BRK1A1", 'B', "000270000", "0000000000000050"))
                  .data,
        lastReply.data);
    EXPECT_EQ(ex_->data().orders.size(), orders);
    // New orders take numbers above the day's, and the next start has them too.
    now_ = "104500";
    ASSERT_EQ(
        order(1, OrderText(User("BRK1T1"), "BRK1A1", 'B', "000270000", "0000000000000010")).type, kAccepted);
    EXPECT_EQ(ex_->data().orders.back().number, lastOrder + 1);
    startAgain();
    EXPECT_EQ(ex_->data().orders.back().number, lastOrder + 1);
    EXPECT_EQ(ex_->data().orders.size(), orders + 1);
}

} // namespace
} // namespace exchange::test
