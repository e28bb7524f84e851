#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fw/core/archive.h"
#include "fw/core/clock.h"
#include "fw/core/msgbox.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/router/info_req.h"
#include "support/kv32_fixture.h"
#include "support/sample_table.h"

namespace {

using kv32test::CSampleTable;
using kv32test::End;
using kv32test::Kv32Fixture;
using kv32test::Msg;
using kv32test::SampleChangeRecord;
using kv32test::SampleSnapshotRecord;

Msg Snap(int key, const std::string& code, bool last = false)
{
    return { CSampleTable::kSnapshotRequest,
        SampleSnapshotRecord(key, code, "Name " + code, key * 100, last) };
}

class Updates : public CTableUpdateListener {
public:
    Updates() { KvAddTableListener(this); }
    ~Updates() override { KvRemoveTableListener(this); }
    // The flagged rows among the first 100, as the hint stands during the call.
    void OnTableUpdate(uint16_t id, const fw::RowHint* hint) override
    {
        std::vector<int> rows;
        for (int row = 0; hint != nullptr && row < 100; ++row) {
            if (hint->GetRow(row))
                rows.push_back(row);
        }
        heard.push_back({ id, hint != nullptr, rows });
    }
    struct Heard {
        uint16_t id;
        bool hinted;
        std::vector<int> rows;
    };
    std::vector<Heard> heard;
};

class HostTables : public Kv32Fixture {
protected:
    std::vector<std::string> RequestKeys(int code) const
    {
        std::vector<std::string> keys;
        for (const Msg& m : router.Requests()) {
            if (m.type == code)
                keys.push_back(m.bytes);
        }
        return keys;
    }
    CSampleTable table;
    Updates updates;
};

TEST_F(HostTables, SnapshotResumesFromTheLastKeyAndStopsOnTheLastRecordFlag)
{
    router.Reply({ Snap(1, "AAA"), Snap(2, "BBB"), End() });
    router.Reply({ Snap(3, "CCC", true), End() });
    router.Reply({ Snap(4, "never asked for"), End() });
    EXPECT_EQ(table.Load(), 1);
    EXPECT_EQ(RequestKeys(22), (std::vector<std::string> { "TRADER01    00000000", "TRADER01    00000002" }));
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_STREQ(table.GetRec(2)->szCode, "CCC");
    EXPECT_STREQ(table.GetRec(1)->szName, "Name BBB");
    EXPECT_DOUBLE_EQ(table.GetRec(1)->dPrice, 2.0);
    EXPECT_EQ(table.GetRec(2)->nIndex, 2);
    EXPECT_STREQ(table.m_szSeqNum, "0000000000");
}

TEST_F(HostTables, SnapshotStopsOnAnEmptyReply)
{
    router.Reply({ Snap(5, "AAA"), End() });
    router.Reply({ End() });
    EXPECT_EQ(table.Load(), 1);
    EXPECT_EQ(RequestKeys(22), (std::vector<std::string> { "TRADER01    00000000", "TRADER01    00000005" }));
    EXPECT_EQ(table.GetCount(), 1);
}

TEST_F(HostTables, SnapshotFailuresKeepWhatWasDecoded)
{
    // A host that repeats itself is asked once more, not for ever.
    router.Reply({ Snap(7, "AAA"), End() });
    router.Reply({ Snap(7, "AAA"), End() });
    EXPECT_EQ(table.Load(), 1);
    EXPECT_EQ(RequestKeys(22).size(), 2u);

    // A failed router ends the loop with 0.
    table.Free();
    router.ClearRecord();
    router.Reply({ Snap(1, "AAA"), End() });
    kvtest::Fake().recvStatuses = { 0, 7 }; // the second receive loses the link
    EXPECT_EQ(table.Load(), 0);
    EXPECT_EQ(table.GetCount(), 1);
}

// A load that follows a poll whose receive found nothing yet (or dropped a late reply) is
// judged by its own requests: it used to give up at once, an empty list and no word. A lost
// link still stops it.
TEST_F(HostTables, ALoadAfterAPollStillWaitingLoadsWhole)
{
    kvtest::Fake().recvStatuses = { VORLST_TIMEOUT };
    pvorl->Recv(0);
    ASSERT_EQ(pvorl->GetResult(), VORLST_TIMEOUT);
    router.Reply({ Snap(1, "AAA"), Snap(2, "BBB", true), End() });
    EXPECT_EQ(table.Load(), 1);
    EXPECT_EQ(table.GetCount(), 2);

    table.Free();
    router.ClearRecord();
    kvtest::Fake().recvStatuses = { VORLST_SEND_TRIES };
    pvorl->Recv(0);
    ASSERT_TRUE(pvorl->IsCriticalError());
    EXPECT_EQ(table.Load(), 0);
    EXPECT_TRUE(RequestKeys(22).empty());
}

// A snapshot whose reply carries a broken record holds part of the table: the
// user is told which table could not be loaded, however the reply goes on,
// and the table keeps only what came before the broken record; the session
// goes on, and the next poll first asks for the rest from the last good key,
// and subscribes the table only once its snapshot is whole.
TEST_F(HostTables, ABrokenSnapshotNamesTheTableAndTheNextPollAsksForTheRest)
{
    const std::string shortRecord = SampleSnapshotRecord(2, "BBB", "x", 1, false).substr(0, 30);
    const std::vector<Msg> replies[] = {
        { Snap(1, "AAA"), { CSampleTable::kSnapshotRequest, shortRecord }, End() },
        // What follows the gap waits for the next request: never taken twice.
        { Snap(1, "AAA"), { CSampleTable::kSnapshotRequest, shortRecord }, Snap(3, "CCC"), End() },
    };
    for (const auto& reply : replies) {
        table.Free();
        router.ClearRecord();
        ui.boxes.clear();
        router.Reply(reply);
        EXPECT_EQ(table.Load(), 1) << "the logon goes on";
        EXPECT_EQ(RequestKeys(22).size(), 1u);
        ASSERT_EQ(table.GetCount(), 1);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_NE(ui.boxes[0].text.find("Boards"), std::string::npos) << ui.boxes[0].text;
        EXPECT_EQ(ui.boxes[0].flags, fw::MB_ICONSTOP);

        router.ClearRecord();
        router.Reply({ Snap(2, "BBB"), Snap(3, "CCC"), End() });
        router.Reply({ Snap(4, "DDD", true), End() });
        app.CollectAllRequests();
        ASSERT_TRUE(VORLInfoReqEnd());
        EXPECT_EQ(
            RequestKeys(22), (std::vector<std::string> { "TRADER01    00000001", "TRADER01    00000003" }));
        EXPECT_EQ(RequestKeys(44), std::vector<std::string> { "TRADER01    0000000000" });
        std::vector<std::string> codes;
        for (int i = 0; i < table.GetCount(); ++i)
            codes.push_back(table.GetRec(i)->szCode);
        EXPECT_EQ(codes, (std::vector<std::string> { "AAA", "BBB", "CCC", "DDD" }));
        EXPECT_EQ(ui.boxes.size(), 1u) << "told once";
        router.Reply({ End() });
        EXPECT_EQ(app.VORLInfoReqRecv(), 1);
    }
}

// A host that keeps sending the broken record is asked again from the last
// good key at each poll, without a box each time, and the table stays
// unsubscribed; a new logon's load owes nothing.
TEST_F(HostTables, ABrokenRecordSentAgainIsAskedForAgainQuietly)
{
    fw::ManualClock clock(1000);
    fw::ClockScope clockScope(clock);
    const std::string shortRecord = SampleSnapshotRecord(2, "BBB", "x", 1, false).substr(0, 30);
    router.Reply({ Snap(1, "AAA"), { CSampleTable::kSnapshotRequest, shortRecord }, End() });
    ASSERT_EQ(table.Load(), 1);
    for (int i = 0; i < 2; ++i) {
        clock.advance(kSnapshotResumeBackoffMs); // each try waits its back-off
        router.ClearRecord();
        router.Reply({ { CSampleTable::kSnapshotRequest, shortRecord }, End() });
        app.CollectAllRequests();
        EXPECT_EQ(RequestKeys(22), std::vector<std::string> { "TRADER01    00000001" });
        EXPECT_TRUE(RequestKeys(44).empty());
        EXPECT_TRUE(IsInfoReqQueueEmpty());
    }
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(ui.boxes.size(), 1u);
    router.ClearRecord();
    router.Reply({ Snap(1, "AAA", true), End() });
    ASSERT_EQ(table.Load(), 1);
    router.ClearRecord();
    app.CollectAllRequests();
    ASSERT_TRUE(VORLInfoReqEnd());
    EXPECT_TRUE(RequestKeys(22).empty());
    EXPECT_EQ(RequestKeys(44), std::vector<std::string> { "TRADER01    0000000000" });
}

// A host that breaks the snapshot in every reply: the rest is asked for a few
// times, each try later than the one before (however fast the polls come), then
// the table gives it up and subscribes with what it holds; the user was told
// once, and the rows a try brought are announced for the alert links.
TEST_F(HostTables, ASnapshotThatKeepsBreakingIsTriedABoundedNumberOfTimesThenTheTableSubscribes)
{
    fw::ManualClock clock(1000);
    fw::ClockScope clockScope(clock);
    std::vector<uint16_t> resumed;
    auto previousHook = KvSetSnapshotResumedHook([&](uint16_t id) { resumed.push_back(id); });
    const std::string shortRecord = SampleSnapshotRecord(9, "BAD", "x", 1, false).substr(0, 30);
    int nextKey = 2;
    std::vector<int64_t> triedAt;
    router.AnswerWith([&](const std::vector<Msg>& request) -> std::vector<Msg> {
        if (request.empty() || request[0].type != CSampleTable::kSnapshotRequest)
            return { End() };
        triedAt.push_back(fw::clock().steadyMs());
        // One good row, then the broken one.
        const int key = nextKey++;
        return { Snap(key, "R" + std::to_string(key)), { CSampleTable::kSnapshotRequest, shortRecord }, End() };
    });
    ASSERT_EQ(table.Load(), 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    CMainFrameCoreLogic frame;
    // A poll every 100 ms for five seconds, as fast polls come while the day is caught up with.
    for (int i = 0; i < 50; ++i) {
        clock.advance(100);
        frame.DoReceiveRequest();
    }
    router.AnswerWith({});
    ASSERT_EQ(triedAt.size(), size_t(1 + kMaxSnapshotResumes)) << "the load and its bounded tries";
    for (size_t i = 2; i < triedAt.size(); ++i)
        EXPECT_GE(triedAt[i] - triedAt[i - 1], kSnapshotResumeBackoffMs << (i - 2)) << i;
    EXPECT_EQ(table.GetCount(), 1 + kMaxSnapshotResumes) << "the good rows of every try are kept";
    EXPECT_FALSE(table.m_owedSnapshot.has_value());
    EXPECT_FALSE(RequestKeys(CSampleTable::kChangeRequest).empty()) << "subscribed with what it holds";
    EXPECT_EQ(ui.boxes.size(), 1u) << "told once";
    EXPECT_EQ(resumed, std::vector<uint16_t>(kMaxSnapshotResumes, CSampleTable::kTableId));
    KvSetSnapshotResumedHook(std::move(previousHook));
}

// A resumption that meets a router error (the link standing) still owes the
// rest: the table does not subscribe half-loaded, and a later try asks again.
TEST_F(HostTables, AResumptionThatFailsInTheRouterStillOwesTheRest)
{
    fw::ManualClock clock(1000);
    fw::ClockScope clockScope(clock);
    const std::string shortRecord = SampleSnapshotRecord(2, "BBB", "x", 1, false).substr(0, 30);
    router.Reply({ Snap(1, "AAA"), { CSampleTable::kSnapshotRequest, shortRecord }, End() });
    ASSERT_EQ(table.Load(), 1);
    router.ClearRecord();
    router.FailNextRecv(12); // a failure that leaves the link standing
    app.CollectAllRequests();
    EXPECT_EQ(RequestKeys(22), std::vector<std::string> { "TRADER01    00000001" });
    EXPECT_TRUE(table.m_owedSnapshot.has_value());
    EXPECT_TRUE(RequestKeys(44).empty()) << "no subscription half-loaded";
    EXPECT_TRUE(IsInfoReqQueueEmpty());
    // The abandoned reply is dropped by the next poll; a later one asks for the rest, which
    // comes whole, and subscribes.
    router.Reply({ End() });
    app.DoRequest();
    clock.advance(kSnapshotResumeBackoffMs);
    router.ClearRecord();
    router.Reply({ Snap(2, "BBB", true), End() });
    app.DoRequest();
    EXPECT_EQ(RequestKeys(22), std::vector<std::string> { "TRADER01    00000001" });
    EXPECT_EQ(RequestKeys(44).size(), 1u);
    EXPECT_EQ(table.GetCount(), 2);
    router.Reply({ End() });
    EXPECT_EQ(app.VORLInfoReqRecv(), 1);
}

TEST_F(HostTables, StandingRequestCarriesTheSequenceAndChangesRowsInPlace)
{
    router.Reply({ Snap(1, "AAA"), Snap(2, "BBB"), Snap(3, "CCC", true), End() });
    ASSERT_EQ(table.Load(), 1);
    {
        const auto* before = table.GetRec(1);
        router.ClearRecord();
        updates.heard.clear();
        app.CollectAllRequests();
        ASSERT_TRUE(VORLInfoReqEnd());
        EXPECT_EQ(RequestKeys(44), std::vector<std::string> { "TRADER01    0000000000" });

        router.Reply({ { 44, SampleChangeRecord(17, 2, "CCC", 4250, 900, 'S') },
            { 44, SampleChangeRecord(18, 0, "AAA", 100, 10, 'A') },
            { 44, SampleChangeRecord(19, 9, "ZZZ", 1, 1, 'A') },
            { 44, SampleChangeRecord(20, 1, "XXX", 1, 1, 'A') },
            { 44, SampleChangeRecord(21, 2, "CCC", 4300, 950, 'S') }, End() });
        EXPECT_EQ(app.VORLInfoReqRecv(), 1);
        EXPECT_EQ(table.GetCount(), 3) << "a change report never adds a row";
        EXPECT_EQ(table.GetRec(1), before) << "records stay where they are";
        EXPECT_DOUBLE_EQ(table.GetRec(2)->dPrice, 43.0);
        EXPECT_EQ(table.GetRec(2)->nVolume, 950);
        EXPECT_EQ(table.GetRec(2)->cStatus, 'S');
        EXPECT_EQ(table.GetRec(1)->cStatus, ' ') << "a report whose code does not match the row is ignored";
        ASSERT_EQ(updates.heard.size(), 1u);
        EXPECT_EQ(updates.heard[0].id, CSampleTable::kTableId);
        EXPECT_TRUE(updates.heard[0].hinted);
        EXPECT_EQ(updates.heard[0].rows, (std::vector<int> { 0, 2 }));
    }
    router.ClearRecord();
    app.CollectAllRequests();
    ASSERT_TRUE(VORLInfoReqEnd());
    EXPECT_EQ(RequestKeys(44), std::vector<std::string> { "TRADER01    0000000021" });
    router.Reply({ { 44, SampleChangeRecord(22, 1, "BBB", 5, 5, 'S') }, End() });
    EXPECT_EQ(app.VORLInfoReqRecv(), 1);
    ASSERT_EQ(updates.heard.size(), 2u);
    EXPECT_EQ(updates.heard[1].rows, std::vector<int> { 1 }) << "rows told once are not flagged again";
    table.Free();
    EXPECT_STREQ(table.m_szSeqNum, "0000000000");
    EXPECT_EQ(table.GetCount(), 0);
}

TEST_F(HostTables, SelectionSurvivesByCode)
{
    router.Reply({ Snap(1, "AAA"), Snap(2, "BBB"), Snap(3, "CCC"), Snap(4, "DDD", true), End() });
    ASSERT_EQ(table.Load(), 1);
    std::vector<int> selection { 3, 0, 2 };
    fw::Archive out;
    ASSERT_EQ(table.SerializeSelection(out, selection), 1);

    // A new session where AAA is gone and the others stand elsewhere.
    table.Free();
    router.Reply({ Snap(1, "CCC"), Snap(2, "DDD"), Snap(3, "EEE", true), End() });
    ASSERT_EQ(table.Load(), 1);
    fw::Archive in(out.bytes());
    std::vector<int> loaded { 42 };
    EXPECT_EQ(table.SerializeSelection(in, loaded), 1);
    EXPECT_EQ(loaded, (std::vector<int> { 1, 0 }));

    // A damaged archive ends with 0 and the rows read so far.
    std::vector<uint8_t> cut = out.bytes();
    cut.resize(cut.size() - 2);
    fw::Archive damaged(cut);
    EXPECT_EQ(table.SerializeSelection(damaged, loaded), 0);
    EXPECT_EQ(loaded, (std::vector<int> { 1 }));
}

TEST_F(HostTables, RightsLoadByTypeAndCodeKeys)
{
    CRightTable& rights = RightTable();
    rights.Free();
    // type 3, operator code 3, value 16, last-record flag 1
    router.Reply({ { 93,
                       "132000"
                       "0000000000000001"
                       "0" },
        { 93,
            "142055"
            "0000000000000000"
            "0" },
        End() });
    router.Reply({ { 93,
                       "018000"
                       "0000000000000008"
                       "1" },
        End() });
    EXPECT_EQ(rights.Load(), 1);
    EXPECT_EQ(RequestKeys(93), (std::vector<std::string> { "TRADER01    000000", "TRADER01    142055" }));
    ASSERT_EQ(rights.GetCount(), 3);
    EXPECT_EQ(rights.FindTrans142(55), 1);
    EXPECT_EQ(rights.FindTrans142(0), -1);
    EXPECT_EQ(rights.FindByType(18), 2);
    EXPECT_EQ(rights.GetValue(18), 8);
    EXPECT_EQ(rights.GetRec(2)->nIndex, 2);
    rights.Free();
    EXPECT_EQ(rights.FindByType(132), -1);
}

TEST(HostTableRegistry, ProgramTablesAreRegisteredInTheirOrder)
{
    CKvTables& tables = KvTables();
    const auto& targets = CVorlPermTarget::apPermTargets;
    const auto at = std::find(targets.begin(), targets.end(), &tables.rights);
    ASSERT_NE(at, targets.end());
    EXPECT_EQ(tables.rights.GetID(), CRightTable::kTableId);
}

} // namespace
