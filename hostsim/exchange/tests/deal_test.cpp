// Negotiated deals from input to confirmation, and trade cancellation through
// its statuses.
#include "exchange_fixture.h"
#include "golden.h"

namespace exchange::test {
namespace {

// Logs three users on before each test: BRK1T1 in slot 1, BRK2T1 in slot 2 and BRK1T2 in slot 3.
// `tx` sends each slot's transactions under a fresh sequence number.
class DealTest : public ExchangeTest {
protected:
    // Each logon uses sequence 0. An ASSERT in the loop stops SetUp at the first logon that is not
    // accepted, so the test body never runs against a half-logged-on exchange.
    void SetUp() override
    {
        for (const auto& [slot, user] : { std::pair { 1, "BRK1T1" }, { 2, "BRK2T1" }, { 3, "BRK1T2" } })
            ASSERT_EQ(logon(slot, user).type, kAccepted);
    }
    // Pre-increments the slot's counter, so the first transaction in a slot goes out as 1. A
    // repeated sequence number would be answered from the stored reply instead of being carried
    // out again.
    ReplyMessage tx(int slot, int code, const std::string& text)
    {
        return transaction(slot, ++seq_[slot], code, text);
    }
    // Indexed directly by slot, so every slot used must be below 16.
    uint32_t seq_[16] = {};
};

// Builds a 164-character deal input with fixed fields at fixed offsets. Only the counterparty and
// the price vary: the buyer is always BRK1T1 on account BRK1A1, and the quantity is 100.
std::string DealText(const std::string& counterparty, const std::string& price)
{
    return Golden(164,
        { { 0, User("BRK1T1") }, { 12, "BRK1A1" }, { 24, "B" }, { 25, "0BLCKSHR000001   " },
            { 42, counterparty }, { 54, price }, { 72, "0000000000000100" }, { 88, "NEG-1" }, { 128, "0030" },
            { 132, "0005" }, { 136, "BRK1T1" }, { 162, "N" }, { 163, std::string(1, '\0') } });
}

TEST_F(DealTest, InputConfirmAndTrade)
{
    // A counterparty of the own firm names field 4, a price off the tick field 5.
    EXPECT_EQ(ErrorNumber(tx(1, 134, DealText("BRK1T2", "000277450"))), "4");
    EXPECT_EQ(ErrorNumber(tx(1, 134, DealText("BRK2T1", "000277451"))), "5");
    const ReplyMessage made = tx(1, 134, DealText("BRK2T1", "000277450"));
    ASSERT_EQ(made.type, kAccepted) << Text(made);
    // The deal just made holds the last number taken. The key left-pads it with zeros to 12
    // digits, so deal 7 becomes "000000000007".
    const int64_t number = ex_->state().nextDeal - 1;
    const std::string key = std::string(12 - std::to_string(number).size(), '0') + std::to_string(number);
    const std::size_t index = ex_->state().dealByNumber.at(number);
    EXPECT_EQ(ex_->data().deals[index].status, 'O');
    // Only the counterparty confirms.
    EXPECT_EQ(tx(1, 157, Golden(76, { { 0, User("BRK1T1") }, { 12, key } })).type, kRefused);
    // These values are captured before confirmation so the checks below can see exactly what the
    // confirmation changed.
    const std::size_t tradesBefore = ex_->data().trades.size();
    const int64_t securitiesBefore = ex_->state().streams.securities.last();
    const std::size_t security = ex_->state().securityByKey.at("0BLCKSHR000001   ");
    const int64_t lastOnMarket = ex_->data().securities[security].figures.last;
    EXPECT_EQ(
        tx(2, 157, Golden(76, { { 0, User("BRK2T1") }, { 12, key }, { 24, "BRK2A1" } })).type, kAccepted);
    EXPECT_EQ(ex_->data().deals[index].status, 'M');
    ASSERT_EQ(ex_->data().trades.size(), tradesBefore + 1);
    const Trade& t = ex_->data().trades.back();
    EXPECT_EQ(t.buyFirm, "BRK1");
    EXPECT_EQ(t.sellFirm, "BRK2");
    EXPECT_EQ(t.source, 'N');
    EXPECT_EQ(t.buyOrder, number);
    // Each side's trading account: the proposer's from the input, the confirming side's from its
    // confirmation.
    EXPECT_EQ(t.buyAccount, "BRK1A1");
    EXPECT_EQ(t.sellAccount, "BRK2A1");
    // Both sides' users and firms count the trade, in whole units (100 x 2774.50).
    for (const auto* all : { &ex_->state().traderStatistics, &ex_->state().firmStatistics }) {
        const auto& buyer = all->at(all == &ex_->state().traderStatistics ? "BRK1T1" : "BRK1");
        const auto& seller = all->at(all == &ex_->state().traderStatistics ? "BRK2T1" : "BRK2");
        EXPECT_EQ(buyer[8], 100);
        EXPECT_EQ(buyer[9], 277450);
        EXPECT_EQ(seller[12], 100);
        EXPECT_EQ(seller[13], 277450);
        EXPECT_EQ(seller[15], 277450);
    }
    // The deal trade moves the security's off-market figures, not its market ones.
    const std::string seq = std::to_string(securitiesBefore);
    const auto reports = request(
        1, ++seq_[1], 33, User("BRK1T1") + std::string(10 - seq.size(), '0') + seq + std::string(25, ' '));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].substr(16, 17), "0BLCKSHR000001   ");
    for (const std::string item : { "#O000277450#", "#d0000000000000100#", "#00000000000000100#",
             "#10000000027745000#", "#20000000000000100#", "#30000000027745000#" })
        EXPECT_NE(reports[0].find(item), std::string::npos) << item << " in " << reports[0];
    EXPECT_EQ(reports[0].find("#Z"), std::string::npos) << "no yield for a share";
    EXPECT_EQ(ex_->data().securities[security].figures.last, lastOnMarket);
    // A matched deal can no longer be withdrawn.
    EXPECT_EQ(tx(1, 139, Golden(48, { { 0, User("BRK1T1") }, { 12, key } })).type, kRefused);
}

TEST_F(DealTest, UnconfirmedDealExpiresAfterItsPeriod)
{
    ASSERT_EQ(tx(1, 134, DealText("BRK2T1", "000277450")).type, kAccepted);
    const Deal& d = ex_->data().deals[ex_->state().dealByNumber.at(ex_->state().nextDeal - 1)];
    // The deal was entered at 10:15:00 and has 30 minutes to confirm, so it expires at 10:45:00.
    // One second earlier it must still be open.
    now_ = "104459"; // entered at 10:15:00 with 30 minutes to confirm
    // An empty packet only lets the exchange act at the current `now_`.
    send(1, ++seq_[1], {});
    EXPECT_EQ(d.status, 'O');
    now_ = "104500";
    send(1, ++seq_[1], {});
    EXPECT_EQ(d.status, 'E');
}

// Drives seed trade 1 through its cancellation steps. 151 (buyer requests) takes it from M to L,
// 160 (seller confirms) from L to U, and 162 (approver) from U to W. Each refusal shows a step
// taken out of turn or by the wrong user.
TEST_F(DealTest, TradeCancellationSteps)
{
    // Trade 1: BRK1 bought from BRK2.
    const std::string trade = "000000000001";
    const Trade& t = ex_->data().trades[ex_->state().tradeByNumber.at(1)];
    ASSERT_EQ(t.status, 'M');
    // The seller's confirmation is refused while no cancellation has been requested.
    EXPECT_EQ(tx(1, 160, User("BRK1T1") + trade).type, kRefused);
    EXPECT_EQ(tx(1, 151, User("BRK1T1") + trade).type, kAccepted);
    EXPECT_EQ(t.status, 'L'); // the sell side must confirm
    EXPECT_EQ(tx(1, 160, User("BRK1T1") + trade).type, kRefused);
    EXPECT_EQ(tx(2, 160, User("BRK2T1") + trade).type, kAccepted);
    EXPECT_EQ(t.status, 'U');
    EXPECT_EQ(tx(1, 162, User("BRK1T1") + trade).type, kRefused) << "a trader may not approve";
    EXPECT_EQ(tx(3, 162, User("BRK1T2") + trade).type, kAccepted);
    EXPECT_EQ(t.status, 'W');
    // Once the trade is at W, a further 161 from the buyer is refused.
    EXPECT_EQ(tx(1, 161, User("BRK1T1") + trade).type, kRefused);
}

} // namespace
} // namespace exchange::test
