// The program's logic against the simulated exchange host, in process: the
// scripted router hands every request packet to the exchange and its reply
// back, so the wire layouts meet the host's reading of them.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/exchange.h"
#include "fw/core/clock.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/kv_app_logic.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/right_table.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/router/info_req.h"
#include "kvcore/security/password.h"
#include "model/dataset.h"
#include "support/exchange_link.h"
#include "support/scripted_router.h"
#include "support/ui_recorder.h"

namespace {

using kv32test::Msg;

class AgainstExchange : public ::testing::Test {
protected:
    explicit AgainstExchange(const char* user = "BRK1T1")
        : router(user)
        , link(router, user)
    {
        RightTable().Free();
    }
    ~AgainstExchange() override { RightTable().Free(); }

    kv32test::ScriptedRouter router;
    kv32test::UiRecorder ui;
    CKvAppLogic app;
    kv32test::ExchangeLink link;
    std::unique_ptr<exchange::Exchange>& host = link.host;
};

TEST_F(AgainstExchange, TraderRightsLoadAndDecideTheCommands)
{
    ASSERT_EQ(RightTable().Load(), 1);
    EXPECT_TRUE(ui.boxes.empty());
    const std::vector<Msg> requests = router.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].type, 93);
    EXPECT_EQ(requests[0].bytes, "BRK1T1      000000");
    const exchange::RightsSet* expected = host->rights("trader");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(RightTable().GetCount(), static_cast<int>(expected->rights.size()));
    EXPECT_EQ(RightTable().GetValue(18), 2);
    EXPECT_EQ(RightTable().GetValue(19), 4);
    EXPECT_TRUE(IsCommandAllowed(32994)); // Buy
    EXPECT_TRUE(IsCommandAllowed(32789)); // Withdraw a deal
    EXPECT_FALSE(IsCommandAllowed(32912)); // Suspend a board: a supervisor's
    EXPECT_FALSE(IsCommandAllowed(32877)); // Network address: type 39
    EXPECT_FALSE(IsCommandAllowed(33076));
}

TEST_F(AgainstExchange, ReferenceAndSecurityTablesLoadAndFollowTheirChanges)
{
    CKvTables& t = KvTables();
    CVorlPermTarget* const order[]
        = { &t.boards, &t.statuses, &t.sectors, &t.markets, &t.instruments, &t.letterCodes, &t.languages,
              &t.messageTexts, &t.securities, &t.participants, &t.traders, &t.schedule, &t.lastTrades };
    for (CVorlPermTarget* table : order)
        EXPECT_EQ(table->Load(), 1);
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_GT(t.securities.GetCount(), 0);
    EXPECT_GT(t.boards.GetCount(), 0);
    EXPECT_GT(t.statuses.GetCount(), 0);
    EXPECT_GT(t.participants.GetCount(), 0);
    EXPECT_GT(t.traders.GetCount(), 0);
    for (int i = 0; i < t.securities.GetCount(); ++i) {
        const SecurityRec& s = *t.securities.GetRec(i);
        EXPECT_EQ(s.szCode[0], '0');
        EXPECT_NE(s.szBoardName[0], '\0') << s.szCode;
        EXPECT_NE(s.szStatus[0], '\0') << s.szCode;
        EXPECT_EQ(t.securities.FindByCode(s.szCode), i) << s.szCode;
    }
    EXPECT_EQ(OwnFirmCode(), "BRK1");

    // One poll: every subscription goes out and the host's first change reports apply cleanly.
    app.CollectAllRequests();
    ASSERT_TRUE(VORLInfoReqEnd());
    EXPECT_EQ(app.VORLInfoReqRecv(), 1);
    EXPECT_TRUE(ui.boxes.empty());
    int withMethods = 0;
    for (int i = 0; i < t.securities.GetCount(); ++i)
        withMethods += std::string_view(t.securities.GetRec(i)->szMethods).size() == 32 ? 1 : 0;
    EXPECT_GT(withMethods, 0) << "the permission strings arrive with the first change reports";

    for (CVorlPermTarget* table : order)
        table->Free();
}

// The user of the scenarios that watch the whole market.
class SupervisorAgainstExchange : public AgainstExchange {
protected:
    SupervisorAgainstExchange()
        : AgainstExchange("SUP1")
    {
    }
};

// The first change reports of the day fill more than one reply: the polls go on from where each
// table stopped until the host has nothing more for any standing request the program sends (the
// tables, their order and their requests are the program's own), and the securities of the later
// pages (the bonds) hold their limits as the host keeps them.
TEST_F(SupervisorAgainstExchange, EveryStandingRequestCatchesUpAcrossFullReplies)
{
    CKvTables& t = KvTables();
    auto& targets = CVorlPermTarget::apPermTargets;
    // As the logon loads them: every table, then the first poll, waited for.
    ASSERT_EQ(CollectAllInfoRequestsBlocking(), 1);
    ASSERT_GT(t.securities.GetCount(), 0);
    ui.boxes.clear();

    // The data each poll's reply carries for its standing requests.
    size_t dataInReply = 0;
    size_t requestsInPacket = 0;
    router.AnswerWith([this, &dataInReply, &requestsInPacket](const std::vector<Msg>& request) {
        std::vector<Msg> reply;
        dataInReply = 0;
        requestsInPacket = request.size();
        for (const exchange::ReplyMessage& m : link.Ask(request)) {
            const bool answers
                = std::any_of(request.begin(), request.end(), [&](const Msg& r) { return r.type == m.type; });
            dataInReply += answers && !m.data.empty() ? 1 : 0;
            reply.push_back({ m.type, m.data });
        }
        return reply;
    });
    constexpr int kMaxPolls = 60;
    int polls = 0;
    int pollsWithData = 0;
    for (; polls < kMaxPolls; ++polls) {
        app.CollectAllRequests();
        ASSERT_TRUE(VORLInfoReqEnd());
        ASSERT_EQ(app.VORLInfoReqRecv(), 1);
        ASSERT_GT(requestsInPacket, 1u) << "the tables subscribe";
        if (dataInReply == 0)
            break;
        ++pollsWithData;
    }
    EXPECT_LT(polls, kMaxPolls) << "a standing request kept being answered with the same changes";
    EXPECT_GT(pollsWithData, 1) << "the first changes take more than one reply";
    EXPECT_TRUE(ui.boxes.empty());

    const kv32test::LimitsCompared limits = kv32test::CompareLimits(*host, t.securities);
    EXPECT_TRUE(limits.differing.empty()) << testing::PrintToString(limits.differing);
    EXPECT_GT(limits.withThreeDecimals, 0) << "securities of three price decimals are among them";

    for (size_t i = 0; i < targets.size(); ++i)
        targets[i]->Free();
}

// A host that breaks a security record in every reply of the snapshot: the user
// is told once at the load, the rest is asked for a bounded number of times, each
// later than the one before, and then the table subscribes with what it holds;
// the polls after that ask for no snapshot again.
TEST_F(AgainstExchange, ASecuritySnapshotBrokenInEveryReplyIsGivenUpAfterBoundedTries)
{
    fw::ManualClock clock(1000);
    fw::ClockScope clockScope(clock);
    router.AnswerWith([this](const std::vector<Msg>& request) {
        std::vector<Msg> reply;
        int records = 0;
        for (const exchange::ReplyMessage& m : link.Ask(request)) {
            std::string data = m.data;
            if (m.type == CSecurityTable::kSnapshotRequest && ++records == 2)
                data.resize(std::min<size_t>(data.size(), 30));
            reply.push_back({ m.type, data });
        }
        return reply;
    });
    CKvTables& t = KvTables();
    CVorlPermTarget* const order[]
        = { &t.boards, &t.statuses, &t.sectors, &t.markets, &t.instruments, &t.securities };
    for (CVorlPermTarget* table : order)
        ASSERT_EQ(table->Load(), 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("broken record"), std::string::npos) << ui.boxes[0].text;
    const int loaded = t.securities.GetCount();
    const auto sent = [this](int type) {
        size_t n = 0;
        for (const Msg& m : router.Requests())
            n += m.type == type ? 1 : 0;
        return n;
    };
    const size_t loadRequests = sent(CSecurityTable::kSnapshotRequest);
    CMainFrameCoreLogic frame;
    const auto pollFor = [&](int polls) {
        for (int i = 0; i < polls; ++i) {
            clock.advance(100);
            frame.DoReceiveRequest();
        }
    };
    pollFor(100); // ten seconds of fast polls
    // Each try asks as the load did: its page, and the next one ahead (dropped at the break).
    EXPECT_EQ(sent(CSecurityTable::kSnapshotRequest), loadRequests * (1 + kMaxSnapshotResumes));
    EXPECT_EQ(t.securities.GetCount(), loaded + kMaxSnapshotResumes) << "the good record of each try";
    EXPECT_FALSE(t.securities.m_owedSnapshot.has_value());
    EXPECT_GT(sent(CSecurityTable::kChangeRequest), 0u) << "subscribed with what it holds";
    EXPECT_EQ(ui.boxes.size(), 1u) << "told once";
    const size_t snapshots = sent(CSecurityTable::kSnapshotRequest);
    pollFor(100);
    EXPECT_EQ(sent(CSecurityTable::kSnapshotRequest), snapshots) << "no snapshot is asked for again";
    router.AnswerWith({});
    aInfoReq.RemoveAll();
    for (CVorlPermTarget* table : order)
        table->Free();
}

// The automation interface's records as the host reads them: an order entered
// through SendOrder is accepted and WithdrawOrder takes it off the book.
TEST_F(AgainstExchange, AutomationOrderIsAcceptedAndWithdrawn)
{
    CKvTables& t = KvTables();
    CVorlPermTarget* const order[]
        = { &t.boards, &t.statuses, &t.sectors, &t.markets, &t.instruments, &t.securities };
    for (CVorlPermTarget* table : order)
        ASSERT_EQ(table->Load(), 1);
    ASSERT_GT(t.securities.GetCount(), 0);
    const SecurityRec& sec = *t.securities.GetRec(0);
    CSession session("BRK1T1");
    ps = &session;

    CKvAutomationOrder o;
    o.account = "BRK1A1";
    o.quantity = 100;
    o.price = 2774.5;
    o.side = "B";
    o.security = sec.szShortName;
    o.board = sec.szBoardName;
    EXPECT_TRUE(KvAutomationSendOrder(o));
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& accepted = ui.boxes[0].text;
    ASSERT_EQ(accepted.rfind("Order ", 0), 0u) << accepted;
    const long long number = std::stoll(accepted.substr(6));
    EXPECT_TRUE(KvAutomationWithdrawOrder(number));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "1 order withdrawn.");
    EXPECT_FALSE(KvAutomationWithdrawOrder(number)) << "nothing left to withdraw";

    ps = nullptr;
    for (CVorlPermTarget* table : order)
        table->Free();
}

// The user's orders arrive through their standing request from the host's
// first change, page by page, until every order of the user's firm is held.
TEST_F(AgainstExchange, OrdersLoadThroughTheirStandingRequest)
{
    CKvTables& t = KvTables();
    CVorlPermTarget* const order[]
        = { &t.boards, &t.statuses, &t.sectors, &t.markets, &t.instruments, &t.securities };
    for (CVorlPermTarget* table : order)
        ASSERT_EQ(table->Load(), 1);
    for (CVorlPermTarget* table : CVorlPermTarget::apPermTargets)
        if (table != &t.securities)
            table->Free();
    t.securities.m_bLoaded = false; // its changes would share the replies
    ASSERT_EQ(t.orders.Load(), 1);
    int previous = -1;
    for (int poll = 0; poll < 100 && t.orders.GetCount() != previous; ++poll) {
        previous = t.orders.GetCount();
        app.CollectAllRequests();
        ASSERT_TRUE(VORLInfoReqEnd());
        ASSERT_EQ(app.VORLInfoReqRecv(), 1);
    }
    EXPECT_TRUE(ui.boxes.empty());
    size_t expected = 0;
    for (const exchange::Order& o : host->data().orders)
        expected += o.firm == "BRK1" ? 1 : 0;
    ASSERT_GT(expected, 0u);
    EXPECT_EQ(static_cast<size_t>(t.orders.GetCount()), expected);
    for (const exchange::Order& o : host->data().orders) {
        if (o.firm != "BRK1")
            continue;
        const COrderRec* rec = t.orders.FindSlot(static_cast<uint32_t>(o.number));
        ASSERT_NE(rec, nullptr) << o.number;
        EXPECT_EQ(rec->szSecurityCode, o.securityKey);
        EXPECT_NE(rec->szSecurity[0], '\0') << o.number;
        EXPECT_STREQ(rec->szType, o.flags.c_str());
        EXPECT_EQ(static_cast<double>(rec->dQty), static_cast<double>(o.quantity));
    }

    t.orders.Free();
    for (CVorlPermTarget* table : order)
        table->Free();
}

// A supervisor, who sees the whole audit trail.
class AuditTrailAgainstExchange : public AgainstExchange {
protected:
    AuditTrailAgainstExchange()
        : AgainstExchange("SUP1")
    {
    }
};

// The audit trail as the host keeps it: groups, then types with their group
// names, then both event streams, each resumed by its own key.
TEST_F(AuditTrailAgainstExchange, LoadsAndFollowsBothEventStreams)
{
    CKvTables& t = KvTables();
    CVorlPermTarget* const order[] = { &t.boards, &t.securities, &t.auditGroups, &t.auditTypes, &t.audits };
    for (CVorlPermTarget* table : order)
        EXPECT_EQ(table->Load(), 1);
    ASSERT_GT(t.auditGroups.GetCount(), 0);
    ASSERT_GT(t.auditTypes.GetCount(), 0);
    for (int i = 0; i < t.auditTypes.GetCount(); ++i)
        EXPECT_NE(t.auditTypes.GetRec(i)->szGroupName[0], '\0') << t.auditTypes.GetRec(i)->szTypeCode;

    auto poll = [&] {
        ASSERT_EQ(t.audits.UpdateReq(), 1);
        t.audits.OnPostUpdateReq();
        ASSERT_TRUE(VORLInfoReqEnd());
        ASSERT_EQ(app.VORLInfoReqRecv(), 1);
    };
    poll();
    const int received = t.audits.GetCount();
    ASSERT_GE(received, 3);
    EXPECT_NE(t.audits.m_szKeyY[0], '\0');
    EXPECT_NE(t.audits.m_szKeyOther[0], '\0');
    int named = 0;
    for (int i = 0; i < received; ++i)
        named += t.audits.GetRec(i)->szTypeText[0] != '\0' ? 1 : 0;
    EXPECT_EQ(named, received) << "every event's type is known";
    EXPECT_FALSE(ui.logTexts.empty()) << "a status-line event";
    EXPECT_EQ(ui.beeps.size(), 1u);

    // Nothing new: the next poll resumes from both keys and brings nothing again.
    poll();
    EXPECT_EQ(t.audits.GetCount(), received);
    EXPECT_TRUE(ui.boxes.empty());
    for (CVorlPermTarget* table : order)
        table->Free();
}

// A trader receives only the audit events addressed to the user or the firm.
TEST_F(AgainstExchange, ATraderReceivesOnlyTheAuditEventsAddressedToItsFirm)
{
    CKvTables& t = KvTables();
    CVorlPermTarget* const order[] = { &t.boards, &t.securities, &t.auditGroups, &t.auditTypes, &t.audits };
    for (CVorlPermTarget* table : order)
        ASSERT_EQ(table->Load(), 1);
    ASSERT_EQ(t.audits.UpdateReq(), 1);
    t.audits.OnPostUpdateReq();
    ASSERT_TRUE(VORLInfoReqEnd());
    ASSERT_EQ(app.VORLInfoReqRecv(), 1);
    ASSERT_EQ(t.audits.GetCount(), 1) << "the day's other events are other firms' or the supervisors'";
    EXPECT_STREQ(t.audits.GetRec(0)->szToUser, "BRK1T1");
    EXPECT_STREQ(t.audits.GetRec(0)->szToFirm, "BRK1");
    for (CVorlPermTarget* table : order)
        table->Free();
}

// Trades and negotiated deals of the user's firm arrive through their
// standing requests; a trade from a deal is told apart by its source letter.
TEST_F(AgainstExchange, TradesAndDealsLoadThroughTheirStandingRequests)
{
    CKvTables& t = KvTables();
    CVorlPermTarget* const order[]
        = { &t.boards, &t.statuses, &t.sectors, &t.markets, &t.instruments, &t.letterCodes, &t.securities };
    for (CVorlPermTarget* table : order)
        ASSERT_EQ(table->Load(), 1);
    for (CVorlPermTarget* table : CVorlPermTarget::apPermTargets)
        if (table != &t.securities && table != &t.letterCodes)
            table->Free();
    t.securities.m_bLoaded = false; // its changes would share the replies
    ASSERT_EQ(t.trades.Load(), 1);
    ASSERT_EQ(t.deals.Load(), 1);
    int previous = -1;
    for (int poll = 0; poll < 100 && t.trades.GetCount() + t.deals.GetCount() != previous; ++poll) {
        previous = t.trades.GetCount() + t.deals.GetCount();
        app.CollectAllRequests();
        ASSERT_TRUE(VORLInfoReqEnd());
        ASSERT_EQ(app.VORLInfoReqRecv(), 1);
    }
    EXPECT_TRUE(ui.boxes.empty());
    size_t trades = 0;
    for (const exchange::Trade& trade : host->data().trades) {
        if (trade.buyFirm != "BRK1" && trade.sellFirm != "BRK1")
            continue;
        ++trades;
        char number[13];
        std::snprintf(number, sizeof number, "%012lld", static_cast<long long>(trade.number));
        const int row = t.trades.FindRowByNumber(number);
        ASSERT_GE(row, 0) << trade.number;
        const CTradeRec& rec = *t.trades.GetRec(row);
        EXPECT_EQ(rec.szSecurityCode, trade.securityKey);
        EXPECT_NE(rec.szSecurity[0], '\0') << trade.number;
        EXPECT_EQ(rec.cDealFlag, trade.source == CTradeTable::kDealSourceLetter ? 'Y' : 'N') << trade.number;
        EXPECT_NE(rec.szTradeSource[0], '\0') << trade.number;
    }
    EXPECT_GT(trades, 0u);
    EXPECT_EQ(static_cast<size_t>(t.trades.GetCount()), trades);
    size_t deals = 0;
    for (const exchange::Deal& deal : host->data().deals) {
        if (deal.firm != "BRK1" && deal.counterFirm != "BRK1")
            continue;
        ++deals;
        const int row = t.deals.FindRowByNumber(static_cast<uint32_t>(deal.number));
        ASSERT_GE(row, 0) << deal.number;
        EXPECT_EQ(t.deals.GetRec(row)->szSecurityCode, deal.securityKey);
    }
    EXPECT_EQ(static_cast<size_t>(t.deals.GetCount()), deals);

    t.trades.Free();
    t.deals.Free();
    for (CVorlPermTarget* table : order)
        table->Free();
}

} // namespace

#endif
