// A paged load asks for its next page while it takes in the last one: the request that left
// ahead is waited for only when the load asks for that very page, and anything else gives it up
// without its reply answering anybody else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kvcore/app/app_core_base.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/info_req.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/router/record_reader.h"
#include "kvcore/router/vorl_target.h"
#include "support/session_fixture.h"

namespace {

using kvtest::Fake;
using kvtest::FakeMessage;

constexpr int kCode = 29;

class Recorder : public CVorlTarget {
public:
    int Decode(CRecordReader& reader) override
    {
        texts.push_back(reader.TextNoStrip(static_cast<int>(reader.Remaining())));
        return 1;
    }
    std::vector<std::string> texts;
};

// A host table that queues its standing request on every poll.
class Standing : public CVorlPermTarget {
public:
    int UpdateReq() override { return VORLInfoReqAdd(40, "STAND", 5, this); }
    int Decode(CRecordReader& reader) override
    {
        texts.push_back(reader.TextNoStrip(static_cast<int>(reader.Remaining())));
        return 1;
    }
    std::vector<std::string> texts;
};

class App : public CKvAppCoreBase {
public:
    int VORLInfoReqRecv() override { return ReceiveInfoReplies(InfoRecvWait()); }
    int VORLBlockedInfoReqEnd(CVorlTarget* target) override { return ReceiveBlockedReply(target); }
};

class RequestAhead : public kvtest::RoadFixture {
protected:
    void SetUp() override
    {
        RoadFixture::SetUp();
        KvSetTraceSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override
    {
        KvSetTraceSink(nullptr);
        RoadFixture::TearDown();
    }

    // The page after a reply is named by its last record: "P" and the record's text.
    KvNextPageRequest NextPage()
    {
        return [this](const tagTMSG& last) {
            taken.push_back(recorder.texts.size());
            return "P"
                + std::string(reinterpret_cast<const char*>(last.pText), static_cast<size_t>(last.nLength));
        };
    }
    int Page(const std::string& request)
    {
        return VORLInfoReqPaged(
            kCode, request.data(), static_cast<int>(request.size()), &recorder, NextPage());
    }
    std::vector<std::string> SentTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& packet : Fake().sent)
            for (const FakeMessage& m : packet)
                texts.push_back(m.data);
        return texts;
    }
    bool Traced(const std::string& words) const
    {
        return std::any_of(trace.begin(), trace.end(),
            [&](const std::string& line) { return line.find(words) != std::string::npos; });
    }

    App app;
    Recorder recorder;
    std::vector<size_t> taken; // records the target held when the next page was asked for
    std::vector<std::string> trace;
};

TEST_F(RequestAhead, TheNextPageLeavesBeforeTheReplyIsTakenInAndIsThenOnlyAwaited)
{
    Fake().replies.push_back({ { kCode, "A1" }, { kCode, "A2" }, { 0, "" } });
    Fake().replies.push_back({ { kCode, "B1" } });
    Fake().replies.push_back({ { kCode, "C1" }, { kCode, "" } });
    ASSERT_EQ(Page("P0"), 1);
    // The end-of-reply mark after the records is passed over: the last record names the page.
    EXPECT_EQ(SentTexts(), (std::vector<std::string> { "P0", "PA2" }));
    EXPECT_EQ(taken, (std::vector<size_t> { 0 }));
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "A1", "A2" }));
    ASSERT_EQ(Page("PA2"), 1);
    ASSERT_EQ(Page("PB1"), 1);
    // The last page ends the load; its empty record names no page after it.
    EXPECT_EQ(SentTexts(), (std::vector<std::string> { "P0", "PA2", "PB1" }));
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "A1", "A2", "B1", "C1" }));
    EXPECT_EQ(fLastRec, 1);
    EXPECT_EQ(pvorl->OwedReplies(), 0);
    EXPECT_FALSE(Traced("dropped"));
    // Looking at the last record first reads no message twice: the plug-ins count every read.
    EXPECT_EQ(Fake().messagesRead, 6);
}

TEST_F(RequestAhead, AnotherPageAskedForDropsTheReplyOfTheOneSentAhead)
{
    Fake().replies.push_back({ { kCode, "A1" } });
    Fake().replies.push_back({ { kCode, "WRONG" } });
    Fake().replies.push_back({ { kCode, "X1" }, { kCode, "" } });
    ASSERT_EQ(Page("P0"), 1);
    ASSERT_EQ(Page("OTHER"), 1);
    EXPECT_EQ(SentTexts(), (std::vector<std::string> { "P0", "PA1", "OTHER" }));
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "A1", "X1" }));
    EXPECT_TRUE(Traced("dropped"));
    EXPECT_EQ(pvorl->OwedReplies(), 0);
}

TEST_F(RequestAhead, AGivenUpPageIsAskedForAgainAndItsLateReplyAnswersNoPoll)
{
    Standing table;
    Fake().replies.push_back({ { kCode, "A1" } });
    ASSERT_EQ(Page("P0"), 1);
    VORLDropRequestAhead();
    // The timer's receive meanwhile: the page's reply is dropped, not handed to anybody.
    Fake().replies.push_back({ { kCode, "LATE" } });
    app.DoReceive();
    EXPECT_EQ(pvorl->AbandonedReplies(), 0);
    // The same page asked for once more goes out again rather than waiting for the dropped reply.
    Fake().replies.push_back({ { kCode, "B1" }, { kCode, "" } });
    ASSERT_EQ(Page("PA1"), 1);
    EXPECT_EQ(SentTexts(), (std::vector<std::string> { "P0", "PA1", "PA1" }));
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "A1", "B1" }));
    // The poll after it takes its own reply.
    app.DoRequest();
    Fake().replies.push_back({ { 40, "S1" }, { 0, "" } });
    app.DoReceive();
    EXPECT_EQ(table.texts, (std::vector<std::string> { "S1" }));
    EXPECT_TRUE(std::find(recorder.texts.begin(), recorder.texts.end(), "LATE") == recorder.texts.end());
}

TEST_F(RequestAhead, APollOrATransactionMeanwhileGivesThePageUp)
{
    Standing table;
    Fake().replies.push_back({ { kCode, "A1" } });
    ASSERT_EQ(Page("P0"), 1);
    // A poll reached while the page is out (a message box's loop): it drops the page's reply
    // first and sends nothing until it came.
    app.DoRequest();
    EXPECT_EQ(pvorl->AbandonedReplies(), 1);
    EXPECT_EQ(SentTexts().size(), 2u);
    // A transaction waits for the dropped reply and then takes its own.
    Fake().replies.push_back({ { kCode, "LATE" } });
    Fake().replies.push_back({ { 1, "ACCEPTED" } });
    char text[] = "ORDER";
    EXPECT_EQ(VORLTransactionAdd(77, text, 5), 1);
    EXPECT_EQ(VORLTransactionEnd(), 1);
    EXPECT_EQ(SentTexts().back(), "ORDER");
    EXPECT_TRUE(table.texts.empty());
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "A1" }));
}

TEST_F(RequestAhead, APageThatCannotLeaveIsAskedForInItsTurn)
{
    // The router has no slot for the packet sent ahead: the reply before is taken in whole all the
    // same, and the page goes out when it is asked for.
    Fake().replies.push_back({ { kCode, "A1" }, { kCode, "A2" } });
    Fake().endStatuses = { 0, VORLST_NO_SLOT };
    ASSERT_EQ(Page("P0"), 1);
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "A1", "A2" }));
    EXPECT_EQ(pvorl->OwedReplies(), 0);
    Fake().replies.push_back({ { kCode, "B1" }, { kCode, "" } });
    ASSERT_EQ(Page("PA2"), 1);
    EXPECT_EQ(SentTexts(), (std::vector<std::string> { "P0", "PA2" }));
    EXPECT_EQ(recorder.texts, (std::vector<std::string> { "A1", "A2", "B1" }));
}

} // namespace
