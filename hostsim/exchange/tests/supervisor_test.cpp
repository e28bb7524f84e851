// Operator actions (142), messages and news, limits, order approval, groups,
// market-maker quotes and ticks.
#include "exchange_fixture.h"
#include "golden.h"

namespace exchange::test {
namespace {

// Security key used throughout, 17 characters wide; orderText places it at offset 57 and the
// suspension test overwrites exactly those 17 characters.
const std::string kShare = "0MAINSHR000001   ";

// Every test starts with users logged on in fixed slots: traders in 1 and 2, a manager in 3, a
// market maker in 4 and the supervisor in 9; the tests address users by these slot numbers.
class SupervisorTest : public ExchangeTest {
protected:
    // ASSERT_EQ aborts SetUp on the first refused logon, so no test body runs against a partial
    // set of sessions.
    void SetUp() override
    {
        for (const auto& [slot, user] :
            { std::pair { 1, "BRK1T1" }, { 2, "BRK2T1" }, { 3, "BRK1MGR" }, { 4, "BRK1MM" }, { 9, "SUP1" } })
            ASSERT_EQ(logon(slot, user).type, kAccepted);
    }
    // Pre-increments the slot's counter, so each slot's first packet carries sequence 1; ask and
    // the direct send calls share the same counter and must not reuse a number.
    ReplyMessage tx(int slot, int code, const std::string& text)
    {
        return transaction(slot, ++seq_[slot], code, text);
    }
    // Prefixes the key with the asking user, as every request code here expects.
    std::vector<std::string> ask(int slot, const std::string& user, int code, const std::string& key)
    {
        return request(slot, ++seq_[slot], code, User(user) + key);
    }
    // The operator action `op` of 142 with its fields after the code byte.
    std::string op(const std::string& user, int code, std::size_t length,
        std::vector<std::pair<std::size_t, std::string>> fields = {})
    {
        // The user fills offset 0 and the operator code byte sits at 12, so callers give offsets
        // from 13 on; Golden then lays every field into a text of `length`.
        fields.insert(fields.begin(), { { 0, User(user) }, { 12, std::string(1, static_cast<char>(code)) } });
        return Golden(length, fields);
    }
    // Fixed-offset order text for 100 units of kShare; the security field is at 57 and the price
    // at 74, which is why a caller can swap the security with replace(57, 17, ...).
    std::string orderText(
        const std::string& user, const std::string& account, char side, const std::string& price)
    {
        return Golden(211,
            { { 0, User(user) }, { 12, account }, { 24, std::string(1, side) },
                { 25, "01000000000000000000000001000000" }, { 57, kShare }, { 74, price },
                { 92, "0000000000000100" }, { 108, "0000000000000000" }, { 178, "000000000" },
                { 195, "0000000000000000" } });
    }
    // Indexed by slot; the slots used here (1 to 9) stay below 16.
    uint32_t seq_[16] = {};
};

TEST_F(SupervisorTest, SecuritySuspensionWithItsEventAndMessage)
{
    // Taken before the suspension, so asking code 64 from this number returns just the new event;
    // the number is zero-padded to 10 digits, e.g. 57 becomes "0000000057".
    const int64_t events = ex_->state().streams.events.last();
    const std::string suspend = op("SUP1", 9, 673,
        { { 13, "SHR000002" }, { 25, "070000" }, { 31, "Felf\xFCggesztve." }, { 671, "P" }, { 672, "S" } });
    // substr(12) drops the supervisor's user field and keeps the code byte onwards, so only the
    // sender differs from the accepted request below.
    EXPECT_EQ(tx(1, 142, User("BRK1T1") + suspend.substr(12)).type, kRefused)
        << "a trader holds no operator codes";
    EXPECT_EQ(tx(9, 142, suspend).type, kAccepted);
    const Security& s = *ex_->security("0MAINSHR000002   ");
    EXPECT_EQ(s.status, 'S');
    // The suspension reaches the security on both its MAIN and BLCK listings.
    EXPECT_EQ(ex_->security("0BLCKSHR000002   ")->status, 'S');
    const auto event
        = ask(9, "SUP1", 64, std::string(10 - std::to_string(events).size(), '0') + std::to_string(events));
    ASSERT_EQ(event.size(), 1u);
    EXPECT_EQ(event[0].substr(20, 1), "A");
    EXPECT_EQ(event[0].substr(41, 20), Golden(20, { { 0, "S000002" } }));
    // Key 13 links the event to the message stored below.
    EXPECT_EQ(event[0].substr(33, 8), "00000013"); // the message carrying the text
    const ExchangeMessage& m = ex_->data().messages.back();
    EXPECT_EQ(m.key, 13);
    EXPECT_EQ(m.display, 'P');
    EXPECT_EQ(m.status, 'S');
    EXPECT_EQ(m.text, "Felf\xFCggesztve.");
    // Orders on it are refused, naming the security.
    EXPECT_EQ(ErrorNumber(tx(1, 132,
                  orderText("BRK1T1", "BRK1A1", 'B', "000100000").replace(57, 17, "0MAINSHR000002   "))),
        "3");
    // Code 10 resumes; its text is one byte shorter than the suspension's.
    EXPECT_EQ(tx(9, 142, op("SUP1", 10, 672, { { 13, "SHR000002" }, { 25, "070000" }, { 671, " " } })).type,
        kAccepted);
    EXPECT_EQ(s.status, 'A');
    // A later time only plans it.
    EXPECT_EQ(Text(tx(9, 142,
                  op("SUP1", 9, 673, { { 13, "SHR000003" }, { 25, "235900" }, { 671, "S" }, { 672, "S" } }))),
        "Planned for 235900.");
    EXPECT_EQ(ex_->security("0MAINSHR000003   ")->status, 'A');
    EXPECT_EQ(ex_->data().events.back().kind, 'P');
    EXPECT_EQ(ex_->data().events.back().time, "235900"); // when it takes effect, not now
    // Carried out when the host's clock gets there; a deleted plan is not.
    EXPECT_EQ(
        tx(9, 142, op("SUP1", 9, 673, { { 13, "SHR000004" }, { 25, "235900" }, { 671, "S" }, { 672, "S" } }))
            .type,
        kAccepted);
    // The id of the plan for SHR000004; code 8 deletes it, with the id padded to 4 digits.
    const std::string id = std::to_string(ex_->data().events.back().id);
    EXPECT_EQ(
        tx(9, 142, op("SUP1", 8, 17, { { 13, std::string(4 - id.size(), '0') + id } })).type, kAccepted);
    // Moving the clock alone does nothing; the empty packet makes the host run, and it carries out
    // due plans then.
    now_ = "235900";
    send(9, ++seq_[9], {});
    EXPECT_EQ(ex_->security("0MAINSHR000003   ")->status, 'S');
    EXPECT_EQ(ex_->security("0MAINSHR000004   ")->status, 'A');
    EXPECT_EQ(ex_->data().events.back().kind, 'R');
}

// An issuer's suspension (12) and resumption (13) change its securities and
// the issuer itself, so that the workstation offers the resumption next.
TEST_F(SupervisorTest, IssuerSuspensionChangesTheIssuerToo)
{
    // A reference, so the statuses read below are the issuer's current ones after each
    // transaction.
    const Firm& issuer = *ex_->firm("ISSR2");
    const int64_t firms = ex_->state().streams.firms.last();
    EXPECT_EQ(
        tx(9, 142, op("SUP1", 12, 672, { { 13, "ISSR2" }, { 25, "070000" }, { 671, " " } })).type, kAccepted);
    EXPECT_EQ(ex_->security("0MAINSHR000001   ")->status, 'S');
    EXPECT_EQ(issuer.status, 'S');
    // The issuer's change is published on the firms stream as well.
    EXPECT_GT(ex_->state().streams.firms.last(), firms);
    EXPECT_EQ(
        tx(9, 142, op("SUP1", 13, 672, { { 13, "ISSR2" }, { 25, "070000" }, { 671, " " } })).type, kAccepted);
    EXPECT_EQ(ex_->security("0MAINSHR000001   ")->status, 'A');
    EXPECT_EQ(issuer.status, 'A');
    // Planned for later, both change when the host's clock gets there.
    EXPECT_EQ(Text(tx(9, 142, op("SUP1", 12, 672, { { 13, "ISSR2" }, { 25, "235900" }, { 671, " " } }))),
        "Planned for 235900.");
    // Planning leaves the issuer active until its time.
    EXPECT_EQ(issuer.status, 'A');
    now_ = "235900";
    send(9, ++seq_[9], {});
    EXPECT_EQ(ex_->security("0MAINSHR000001   ")->status, 'S');
    EXPECT_EQ(issuer.status, 'S');
}

TEST_F(SupervisorTest, MarketsUsersAndReferencePrice)
{
    const int64_t markets = ex_->state().streams.markets.last();
    EXPECT_EQ(tx(9, 142, op("SUP1", 1, 19, { { 13, "EQTY" }, { 17, "Y" }, { 18, "S" } })).type, kAccepted);
    // Code 1 changed market EQTY, and the markets stream from before the change returns it with
    // its new state.
    EXPECT_EQ(
        ask(9, "SUP1", 42, std::string(10 - std::to_string(markets).size(), '0') + std::to_string(markets)),
        std::vector<std::string> { "0000000001EQTYS" });
    // A supervisor's logoff reaches the user in the next poll reply.
    EXPECT_EQ(tx(9, 142, op("SUP1", 35, 27, { { 13, "BRK2T1" }, { 25, "YN" } })).type, kAccepted);
    // The poll's reply packet holds a second message, the refusal with error 90, after which slot
    // 2 has no session.
    const ReplyPacket r = send(2, ++seq_[2], { { 44, User("BRK2T1") + "9999999999" } });
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].type, kRefused);
    EXPECT_EQ(ErrorNumber(r[1]), "90");
    EXPECT_EQ(ex_->sessions().find(2), nullptr);
    // The reference price dialog's text is 2048 long; the tagged list ends at "##".
    EXPECT_EQ(tx(9, 142,
                  op("SUP1", 55, 2048,
                      { { 13, kShare }, { 30, "01" }, { 32, "v" }, { 33, "000280000" }, { 42, "##" } }))
                  .type,
        kAccepted);
    // The tagged value "000280000" becomes the reference price 280000 and is recorded as a 'G'
    // event.
    EXPECT_EQ(ex_->security(kShare)->figures.reference, 280000);
    EXPECT_EQ(ex_->data().events.back().type, 'G');
    EXPECT_EQ(ex_->data().events.back().price, 280000);
    // Suspending a user refuses the next logon.
    EXPECT_EQ(tx(9, 142, op("SUP1", 29, 27, { { 13, "BRK2T1" }, { 25, "Y" }, { 26, "S" } })).type, kAccepted);
    EXPECT_EQ(Text(logon(5, "BRK2T1")), "The user is suspended.");
}

TEST_F(SupervisorTest, TheDaysPriceLimitsLieOnTheTickGridWithinFifteenPercentOfThePreviousPrice)
{
    // Expected limits are 15% either side of the previous price, moved inwards onto the tick grid:
    // 277450 gives 319067.5 and 235832.5, rounded inwards to ticks of 5 as 319065 and 235835;
    // 98000 gives exactly 112700 and 83300.
    const struct {
        std::string key;
        int64_t upper, lower;
    } cases[] = {
        { kShare, 319065, 235835 }, // 277450: 319067.5 and 235832.5 moved inside to ticks of 5
        { "0PRIMPRM000001   ", 112700, 83300 }, // 98000: exactly on the grid
    };
    for (const auto& c : cases) {
        const Security* s = ex_->security(c.key);
        ASSERT_NE(s, nullptr) << c.key;
        EXPECT_EQ(s->figures.upperLimit, c.upper) << c.key;
        EXPECT_EQ(s->figures.lowerLimit, c.lower) << c.key;
    }
}

TEST_F(SupervisorTest, MessagesAndNews)
{
    // Emptying the outbox after the request lets the size check below count only the new message.
    EXPECT_TRUE(ask(2, "BRK2T1", 29, "").empty());
    ex_->sessions().find(2)->outbox.clear();
    // The text at offset 44 keeps its CR LF and arrives at offset 65 of the delivered message.
    const std::string message = Golden(684,
        { { 0, User("BRK1T1") }, { 12, "BRK2T1" }, { 36, "N" }, { 37, "S" }, { 38, "090000" },
            { 44, "Hello\r\nthere" } });
    EXPECT_EQ(tx(1, 144, message).type, kAccepted);
    ASSERT_EQ(ex_->sessions().find(2)->outbox.size(), 1u);
    EXPECT_EQ(ex_->sessions().find(2)->outbox.front().data.substr(65, 12), "Hello\r\nthere");
    // A recipient that does not exist is refused.
    EXPECT_EQ(
        tx(1, 144,
            Golden(
                684, { { 0, User("BRK1T1") }, { 12, "NOBODY" }, { 36, "N" }, { 37, "S" }, { 38, "090000" } }))
            .type,
        kRefused);
    // A waiting message can be withdrawn by its sender only.
    EXPECT_EQ(tx(1, 170, User("BRK1T1") + "00000004").type, kAccepted);
    // Once withdrawn, the same message cannot be withdrawn again.
    EXPECT_EQ(tx(1, 170, User("BRK1T1") + "00000004").type, kRefused);

    // The time 235900 is still ahead, so the item is stored pending ('P'); the body length "0006"
    // matches the six-byte text at 175.
    const std::string news = Golden(5175,
        { { 0, User("SUP1") }, { 12, "ANNC" }, { 16, "HU" }, { 18, "ISSR1" }, { 42, "235900" },
            { 48, "Tervezett h\xEDr" }, { 168, "N" }, { 169, "N" }, { 170, "S" }, { 171, "0006" },
            { 175, "Sz\xF6veg" } });
    // Same text as the supervisor's apart from the user field.
    EXPECT_EQ(tx(1, 154, User("BRK1T1") + news.substr(12)).type, kRefused) << "a trader may not publish";
    EXPECT_TRUE(ask(9, "SUP1", 29, "").empty());
    ex_->sessions().find(9)->outbox.clear();
    EXPECT_EQ(tx(9, 154, news).type, kAccepted);
    const NewsItem& n = ex_->data().news.back();
    EXPECT_EQ(n.id, 4);
    EXPECT_EQ(n.status, 'P');
    // Waiting for 23:59 it is nobody's news yet: the trader hears nothing, the
    // supervisors who may take it back see it listed but not announced.
    const auto newsHeads = [&](int slot) {
        const auto& box = ex_->sessions().find(slot)->outbox;
        return std::count_if(
            box.begin(), box.end(), [](const ReplyMessage& m) { return m.type == kNewsHead; });
    };
    EXPECT_EQ(newsHeads(2), 0);
    ASSERT_EQ(newsHeads(9), 1);
    // Offsets 186 and 187 of a news head carry its display and status bytes.
    EXPECT_EQ(ex_->sessions().find(9)->outbox.back().data.substr(186, 2), "NP") << "display N, status P";
    // Request 69 returns the body with its 4-digit length in front.
    EXPECT_EQ(ask(1, "BRK1T1", 69, "00000004").front(), "0006Sz\xF6veg");
    // Code 172 withdraws the pending item, and the supervisor is sent the head again with status
    // R.
    EXPECT_EQ(tx(9, 172, User("SUP1") + "00000004").type, kAccepted);
    EXPECT_EQ(ex_->data().news.back().status, 'R');
    EXPECT_EQ(newsHeads(2), 0) << "taken back before its time: never the trader's";
    EXPECT_EQ(ex_->sessions().find(9)->outbox.back().data.substr(186, 2), "NR");
}

// Relies on a message numbered 4 and a news head numbered 3, both due at 235900; before that time
// the poll delivers neither.
TEST_F(SupervisorTest, WaitingMessagesAndNewsGoOutAtTheirTime)
{
    EXPECT_TRUE(ask(2, "BRK2T1", 29, "").empty());
    ex_->sessions().find(2)->outbox.clear();
    // BRK1T1's message to BRK2T1 waits until 23:59:00; the pending news head likewise.
    now_ = "235858";
    send(2, ++seq_[2], { { 44, User("BRK2T1") + "9999999999" } });
    EXPECT_TRUE(ex_->sessions().find(2)->outbox.empty());
    now_ = "235900";
    const ReplyPacket r = send(2, ++seq_[2], { { 44, User("BRK2T1") + "9999999999" } });
    // Besides the reply to the poll, the packet carries the message and then the news head, both
    // now with status S.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].type, kExchangeMessage);
    EXPECT_EQ(r[1].data.substr(0, 8), "00000004");
    EXPECT_EQ(r[1].data[64], 'S');
    EXPECT_EQ(r[2].type, kNewsHead);
    EXPECT_EQ(r[2].data.substr(0, 8), "00000003");
    EXPECT_EQ(r[2].data[187], 'S');
}

TEST_F(SupervisorTest, LimitsApprovalAndGroups)
{
    // A currency code followed by flagged limit fields; the manager's request stores them as warn
    // 900, hard -800 and order 700.
    const std::string block = "HUF1  "
                              "Y+0000000000000900"
                              "Y"
                              "Y-0000000000000800"
                              "N"
                              "Y0000000000000700";
    EXPECT_EQ(tx(3, 150, User("BRK1MGR") + User("BRK1") + block).type, kAccepted);
    const CashPosition& p = ex_->data().cash.front();
    EXPECT_EQ(p.limits.warn, 900);
    EXPECT_EQ(p.limits.hard, -800);
    EXPECT_EQ(p.limits.order, 700);
    // A manager may set limits only for the manager's own firm.
    EXPECT_EQ(tx(3, 150, User("BRK1MGR") + User("BRK2") + block).type, kRefused) << "another firm's limits";
    EXPECT_EQ(tx(1, 150, User("BRK1T1") + User("BRK1") + block).type, kRefused) << "a trader holds no 150";

    // Code 147 puts BRK1T1 under approval, so that trader's next order is held rather than
    // entered.
    EXPECT_EQ(tx(3, 147, User("BRK1MGR") + User("BRK1T1")).type, kAccepted);
    EXPECT_NE(Text(tx(1, 132, orderText("BRK1T1", "BRK1A1", 'B', "000100000"))).find("waits for approval"),
        std::string::npos);

    // Code 166 creates group GNEW; 167 then adds accounts to it and 168 adds users.
    EXPECT_EQ(
        tx(3, 166, Golden(67, { { 0, User("BRK1MGR") }, { 12, "A" }, { 13, "BRK1" }, { 25, "GNEW" } })).type,
        kAccepted);
    EXPECT_EQ(tx(3, 167,
                  Golden(57,
                      { { 0, User("BRK1MGR") }, { 12, "A" }, { 13, "BRK1" }, { 25, "GNEW" },
                          { 37, "00000001" }, { 45, "BRK1A3" } }))
                  .type,
        kRefused)
        << "a suspended account";
    EXPECT_EQ(tx(3, 167,
                  Golden(57,
                      { { 0, User("BRK1MGR") }, { 12, "A" }, { 13, "BRK1" }, { 25, "GNEW" },
                          { 37, "00000001" }, { 45, "BRK1A2" } }))
                  .type,
        kAccepted);
    EXPECT_EQ(
        tx(3, 168,
            Golden(49,
                { { 0, User("BRK1MGR") }, { 12, "A" }, { 13, "BRK1" }, { 25, "GNEW" }, { 37, "BRK1T2" } }))
            .type,
        kAccepted);
    // Listing from member "00000000" shows only BRK1A2, as the suspended account was refused.
    const auto groups = ask(3, "BRK1MGR", 61, "00000000" + User("BRK1") + User("GNEW"));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].substr(33, 20), "00000001BRK1A2      ");
}

TEST_F(SupervisorTest, QuotesReplaceTheFirmsQuoteAndTicksMovePrices)
{
    // One quote side, 134 characters: account at 0, price at 44.
    auto side = [](const std::string& account, const std::string& price) {
        return Golden(134,
            { { 0, account }, { 12, "01000100000000000000000001000000" }, { 44, price },
                { 62, "0000000000000100" }, { 78, "0000000000000000" } });
    };
    // 12 + 17 + 2 + 134 + 134 = 299 characters.
    const std::string quote
        = User("BRK1MM") + kShare + "00" + side("BRK1A1", "000270000") + side("BRK1A1", "000290000");
    ASSERT_EQ(quote.size(), 299u);
    EXPECT_EQ(tx(4, 140, quote).type, kAccepted);
    // Sending the same quote twice still leaves one bid and one offer: a new quote replaces the
    // firm's previous one.
    EXPECT_EQ(tx(4, 140, quote).type, kAccepted);
    const Book& book = ex_->state().books[0];
    ASSERT_EQ(book.bids.orders.size(), 1u);
    ASSERT_EQ(book.offers.orders.size(), 1u);
    // Flag 5 set to '1' marks the order as part of a quote.
    EXPECT_EQ(ex_->data().orders[book.bids.orders[0]].flags[5], '1');
    // Two ticks up for the maker's own orders on the security.
    const std::string tick = Golden(71,
        { { 0, User("BRK1MM") }, { 24, "BRK1MM" }, { 36, kShare }, { 65, " " }, { 66, "+" },
            { 67, "0002" } });
    EXPECT_EQ(Text(tx(4, 178, tick)), "2 orders moved.");
    EXPECT_EQ(ex_->data().orders[book.bids.orders[0]].price, 270010);
    EXPECT_EQ(ex_->data().orders[book.offers.orders[0]].price, 290010);
}

} // namespace
} // namespace exchange::test
