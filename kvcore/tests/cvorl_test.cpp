/*
 * Tests the router session class in two ways: against a scripted fake router through the shared
 * session fixture, and through a loader fixture that opens fake and real router libraries from the
 * build's output folder. The fixture tests drive Connect, Recv, packets, logon changes and message
 * holds on the session. They then read back what the fake recorded (calls, logon texts, live
 * handles, options set) and the texts the message-box hook collected. The load tests go through
 * Init or KvCreateRouterSession and check the VORLMSGFILE variable the loader sets. TearDown
 * destroys the global session and clears the hook and that variable, so no load test sees
 * another's state.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fw/core/clock.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/vorl_target.h"
#include "support/scratch_dir.h"
#include "support/session_fixture.h"

namespace {

using kvtest::Fake;

class CVorlTest : public kvtest::SessionFixture { };

// Connect logs on twice with type 129: once before connecting, with the user padded to twelve
// characters and then the digest, and again after connecting, with the same text plus a trailing
// R.
TEST_F(CVorlTest, ConnectLogsOnThenMarksTheLogonForReconnection)
{
    const std::string digest = Digest('7');
    ASSERT_EQ(session->Connect("kvsvc", "HOST", "trader01", digest.c_str()), 0);
    EXPECT_EQ(Fake().config, "kv32.ini");
    EXPECT_EQ(Fake().service, "kvsvc");
    EXPECT_EQ(Fake().hostType, "HOST");
    ASSERT_EQ(Fake().logons.size(), 2u);
    EXPECT_EQ(Fake().logons[0].type, 129);
    EXPECT_EQ(Fake().logons[0].data, "trader01    " + digest);
    EXPECT_EQ(Fake().logons[1].type, 129);
    EXPECT_EQ(Fake().logons[1].data, "trader01    " + digest + "R");
    // The first logon text is set before the connect call and the marked one after it, so the
    // order of the fake's calls is part of what is checked.
    EXPECT_EQ(Fake().calls, (std::vector<std::string> { "create", "logon", "connect", "logon" }));
    EXPECT_TRUE(session->IsConnect());
    EXPECT_FALSE(session->IsError());
    EXPECT_EQ(session->User(), "trader01");
    EXPECT_EQ(session->Password(), digest);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CVorlTest, LogonTextCutsTheUserToTwelve)
{
    ASSERT_EQ(session->Connect("s", "h", "averyverylongusername", Digest().c_str()), 0);
    EXPECT_EQ(Fake().logons[0].data.substr(0, 12), "averyverylon");
    // The user is cut to 12 characters and the digest is 64, so the first text is 12 + 64 = 76
    // bytes and the marked one is 77.
    EXPECT_EQ(Fake().logons[0].data.size(), 76u);
    EXPECT_EQ(Fake().logons[1].data.size(), 77u);
}

TEST_F(CVorlTest, OversizedDigestIsRefusedBeforeTheRouter)
{
    // A 65-character digest is one more than the 64 the text holds, so Connect stops with
    // VORLST_LOGON_TEXT before creating anything in the router, yet still shows one box.
    EXPECT_EQ(session->Connect("s", "h", "u", std::string(65, 'A').c_str()), VORLST_LOGON_TEXT);
    EXPECT_TRUE(Fake().calls.empty());
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(session->IsConnect());
}

TEST_F(CVorlTest, RefusedLogonShowsTheHostTextOnceAndDropsTheHandle)
{
    // Event 192 makes the fake refuse the logon; its text is shown once with the stop icon, and
    // the attempt's handle is disconnected and destroyed.
    Fake().logonEvent = 192;
    Fake().logonReplyText = "User is locked";
    EXPECT_EQ(session->Connect("s", "h", "u", Digest().c_str()), VORLST_LOGON_REFUSED);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "User is locked");
    EXPECT_EQ(boxFlags[0], fw::MB_ICONSTOP);
    EXPECT_FALSE(session->IsConnect());
    EXPECT_EQ(Fake().handles, 0); // the failed attempt's handle is gone
    EXPECT_EQ(Fake().disconnects, 1);
}

TEST_F(CVorlTest, FailedConnectDestroysTheHandle)
{
    // A failing connect status is returned as Connect's result and shown as "router error N"; the
    // handle is destroyed, so the retry that succeeds ends with exactly one handle.
    Fake().connectStatus = 22;
    EXPECT_EQ(session->Connect("s", "h", "u", Digest().c_str()), 22);
    EXPECT_EQ(Fake().handles, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "router error 22");
    Fake().connectStatus = 0;
    EXPECT_EQ(session->Connect("s", "h", "u", Digest().c_str()), 0);
    EXPECT_EQ(Fake().handles, 1);
}

TEST_F(CVorlTest, ConnectingAgainReplacesTheHandleAsARepeatedLogon)
{
    ConnectOk();
    Fake().logons.clear();
    // The session is already connected, so both logon texts of this second Connect carry the R
    // mark, and the old handle is given back before the new one is made.
    ASSERT_EQ(session->Connect("s", "h", "trader01", Digest('C').c_str()), 0);
    EXPECT_EQ(Fake().handles, 1); // the old handle was given back
    ASSERT_EQ(Fake().logons.size(), 2u);
    EXPECT_EQ(Fake().logons[0].data.back(), 'R');
    EXPECT_EQ(Fake().logons[1].data.back(), 'R');
}

TEST_F(CVorlTest, LogonReplyTextIsBounded)
{
    Fake().logonEvent = 192;
    Fake().logonReplyText = std::string(400, 'x');
    session->Connect("s", "h", "u", Digest().c_str());
    // The 400-character reply is kept only up to 256 characters.
    EXPECT_EQ(std::string(session->GetLogonReply()), std::string(256, 'x'));
    EXPECT_EQ(CVorl::LogonFn(192, nullptr, 5, -12345), -1); // no such session
    EXPECT_EQ(CVorl::LogonFn(77, nullptr, 0, 1), -1);
}

TEST_F(CVorlTest, RouterStatusesAndTheErrorState)
{
    ConnectOk();
    struct Case {
        int status;
        bool shown;
        bool critical;
    } const cases[] = {
        { 9, false, false },
        { 3, false, false },
        { 2, false, false },
        { 4, false, false },
        { 6, true, false },
        { 11, true, false },
        { 7, true, true },
        { 10, true, true },
    };
    for (const auto& c : cases) {
        boxes.clear();
        ConnectOk(); // a new Connect clears the lost-connection state
        // recvStatuses queues the status the fake's next receive returns; every status sets
        // GetResult and IsError, but only some show a box or set the critical flag.
        Fake().recvStatuses.push_back(c.status);
        EXPECT_EQ(session->Recv(0), c.status);
        EXPECT_EQ(session->GetResult(), c.status);
        EXPECT_TRUE(session->IsError());
        EXPECT_EQ(!boxes.empty(), c.shown) << c.status;
        if (c.shown) {
            EXPECT_EQ(boxes[0], "router error " + std::to_string(c.status));
        }
        EXPECT_EQ(session->IsCriticalError() != 0, c.critical) << c.status;
    }
}

TEST_F(CVorlTest, CountersFollowPacketsAndMessages)
{
    ConnectOk();
    // StartPacket and AddMessage only build the packet, so the send count stays 0 until EndPacket
    // adds both texts: 5 + 3 = 8 bytes.
    EXPECT_EQ(session->StartPacket(5, "ABCDE", 5, 1), 0);
    EXPECT_EQ(session->AddMessage(6, "XYZ", 3, 2), 0);
    EXPECT_EQ(session->GetSendCount(), 0u);
    EXPECT_EQ(session->EndPacket(), 0);
    EXPECT_EQ(session->GetSendCount(), 8u);
    // The fake's reply holds two messages, "HELLO" of type 21 with value 9 and an empty one; the
    // receive count takes only text bytes, 5 + 0 = 5.
    Fake().replies.push_back({ { 21, "HELLO", 9 }, { 0, "", 0 } });
    ASSERT_EQ(session->Recv(1), 0);
    int count = 0;
    ASSERT_EQ(session->NumMessages(&count), 0);
    ASSERT_EQ(count, 2);
    tagTMSG msg;
    int32_t value = 0;
    ASSERT_EQ(session->Message(0, &msg, &value), 0);
    EXPECT_EQ(msg.nType, 21);
    EXPECT_EQ(msg.nLength, 5);
    EXPECT_EQ(value, 9);
    EXPECT_STREQ(reinterpret_cast<char*>(msg.pText), "HELLO");
    ASSERT_EQ(session->Message(1, &msg, nullptr), 0);
    EXPECT_EQ(msg.nLength, 0);
    EXPECT_STREQ(reinterpret_cast<char*>(msg.pText), ""); // ended: no bytes of the message before
    EXPECT_EQ(session->GetRecvCount(), 5u);
    // Index 2 is past the two messages received, so Message returns 11.
    EXPECT_EQ(session->Message(2, &msg, nullptr), 11);
    // A plain Send adds its 2 bytes at once: 8 + 2 = 10.
    EXPECT_EQ(session->Send(3, "QQ", 2, 0), 0);
    EXPECT_EQ(session->GetSendCount(), 10u);
    EXPECT_EQ(session->Send(3, "QQ", 2, 0), 2); // window of one: no free slot, nothing counted
    EXPECT_EQ(session->GetSendCount(), 10u);
    session->ResetCounts();
    EXPECT_EQ(session->GetSendCount(), 0u);
}

// The session's time counts whole seconds of the process clock from the connect.
TEST_F(CVorlTest, SessionTimeCountsSecondsSinceTheConnect)
{
    // The manual clock runs in milliseconds; the connect happens at 5,003,700 ms, and session time
    // counts the whole-second steps of the clock since then, not the milliseconds elapsed.
    fw::ManualClock clock(5'000'700);
    fw::ClockScope scope(clock);
    EXPECT_EQ(session->GetSessionTime(), 0); // not connected
    clock.advance(3000);
    ConnectOk();
    EXPECT_EQ(session->GetSessionTime(), 0);
    clock.advance(299); // 5003.999 s: still within the first second
    EXPECT_EQ(session->GetSessionTime(), 0);
    clock.advance(1);
    // One more millisecond reaches 5004.000 s, a new whole second, so the count is 1 after only
    // 300 ms.
    EXPECT_EQ(session->GetSessionTime(), 1);
    clock.advance(3'600'000);
    // 5004 + 3600 = 8604 s on the clock, minus the 5003 s of the connect, gives 3601.
    EXPECT_EQ(session->GetSessionTime(), 3601);
    EXPECT_EQ(session->Disconnect(), 0);
    EXPECT_EQ(session->GetSessionTime(), 0);
    clock.advance(10'000);
    ConnectOk(); // a new session counts from its own connect
    EXPECT_EQ(session->GetSessionTime(), 0);
    clock.advance(2000);
    // The reconnect is at 8614.000 s, so two seconds later the count is 2.
    EXPECT_EQ(session->GetSessionTime(), 2);
}

TEST_F(CVorlTest, DisconnectForgetsTheSession)
{
    ConnectOk();
    EXPECT_EQ(session->Disconnect(), 0);
    EXPECT_FALSE(session->IsConnect());
    EXPECT_EQ(session->User(), "");
    EXPECT_EQ(session->Password(), "");
    EXPECT_EQ(session->GetSessionTime(), 0);
    EXPECT_EQ(Fake().handles, 0);
    // Disconnect gave the handle back, so the fake's receive has no live handle to use.
    EXPECT_EQ(session->Recv(0), 21); // the router refuses the dead handle
}

TEST_F(CVorlTest, LogonChangeKeepsTheNewDigest)
{
    ConnectOk();
    const std::string digest = Digest('B');
    EXPECT_EQ(session->LogonChange("trader01", digest.c_str()), 0);
    EXPECT_EQ(Fake().logons.back().data, "trader01    " + digest + "R");
    EXPECT_EQ(session->Password(), digest);
}

// A password change may need a logon again with the other password after the link is lost:
// the router rebuilds the link one time more than the settings give (any SendTries, the
// router's default of one included), and as many as they give once the change has ended.
TEST_F(CVorlTest, APasswordChangeAllowsTheRouterOneMoreRebuildOfTheLink)
{
    // An empty file or a negative SendTries both count as the router's default of 1, a zero stays
    // 0, and each case writes its own kv32.ini in a fresh scratch folder before connecting.
    const struct {
        const char* settings;
        intptr_t tries;
    } cases[] = { { "", 1 }, { "[VORLClient]\nSendTries=3\n", 3 }, { "[VORLClient]\nSendTries=0\n", 0 },
        { "[VORLClient]\nSendTries=-4\n", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        kvtest::ScratchIniDir dir;
        dir.Write("kv32.ini", c.settings);
        ConnectOk();
        Fake().options.clear();
        session->BeginPasswordChange(Digest('N'));
        EXPECT_EQ(
            Fake().options, (std::vector<std::pair<int, intptr_t>> { { VORL_OPT_SEND_TRIES, c.tries + 1 } }));
        session->EndPasswordChange();
        EXPECT_EQ(Fake().options.back(), (std::pair<int, intptr_t> { VORL_OPT_SEND_TRIES, c.tries }));
        EXPECT_EQ(Fake().options.size(), 2u);
        EXPECT_FALSE(session->IsError()) << "the options are no call of the session's";
    }
}

// While held, the router's messages wait and keep their order; the outermost release shows them.
TEST_F(CVorlTest, HeldMessagesShowWhenTheOutermostHoldEnds)
{
    ConnectOk();
    {
        const CVorlMessageHold outer(session.get());
        {
            const CVorlMessageHold inner(session.get());
            Fake().recvStatuses.push_back(VORLST_PROTOCOL);
            session->Recv(0);
        }
        Fake().recvStatuses.push_back(VORLST_SEND_TRIES);
        session->Recv(0);
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(session->IsCriticalError()) << "the state is the session's at once";
    }
    // The boxes come in the order the statuses were received, and only when the outer hold ends;
    // the inner hold's end showed nothing.
    EXPECT_EQ(boxes, (std::vector<std::string> { "router error 10", "router error 7" }));
    Fake().recvStatuses.push_back(VORLST_PROTOCOL);
    session->Recv(0);
    EXPECT_EQ(boxes.size(), 3u) << "shown at once without a hold";
}

TEST_F(CVorlTest, DestroyingAConnectedSessionDisconnects)
{
    ConnectOk();
    pvorl = nullptr;
    session.reset();
    // Destroying a session that is still connected gives its handle back to the fake.
    EXPECT_EQ(Fake().handles, 0);
}

// Loading a library from disk.
class CVorlLoadTest : public ::testing::Test {
protected:
    // The hook collects each box text and answers OK so that no test waits on a dialog.
    void SetUp() override
    {
        fw::setMessageBoxHook([this](const std::string& text, std::uint32_t) {
            boxes.push_back(text);
            return fw::IDOK;
        });
        // Programs and libraries share one output folder: the test's own.
        const char* bin = std::getenv("KV_BIN_DIR");
        if (bin != nullptr) {
            binDir = bin;
        } else {
            char self[4096];
            // readlink writes no terminating null, so only the n bytes it returns are used; if it
            // fails, "./x" cut at its last slash leaves ".".
            const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
            binDir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./x");
            binDir = binDir.substr(0, binDir.rfind('/'));
        }
    }
    void TearDown() override
    {
        // The global session, the hook and VORLMSGFILE are all cleared so that the next test
        // starts without them.
        KvDestroyRouterSession();
        fw::setMessageBoxHook(nullptr);
        unsetenv("VORLMSGFILE");
    }
    std::string binDir;
    std::vector<std::string> boxes;
};

TEST_F(CVorlLoadTest, LoadsByNameAndPointsTheMessageFileBesideIt)
{
    CVorl v;
    // Init returns 1 once the library at this path loads, and it sets VORLMSGFILE to that path
    // followed by /vorl.msg.
    ASSERT_EQ(v.Init(binDir + "/KvFakeVorlWhole"), 1);
    EXPECT_TRUE(v.IsVORLLoaded());
    EXPECT_NE(v.GetInstance(), nullptr);
    EXPECT_TRUE(v.HasAllEntries());
    const char* msgFile = std::getenv("VORLMSGFILE");
    ASSERT_NE(msgFile, nullptr);
    const std::string path(msgFile);
    EXPECT_EQ(path.substr(path.size() - std::string("/KvFakeVorlWhole/vorl.msg").size()),
        "/KvFakeVorlWhole/vorl.msg");
    EXPECT_EQ(v.Connect("s", "h", "u", std::string(64, 'A').c_str()), 0); // calls reach the library
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CVorlLoadTest, ALibraryWithoutOneNameStillLoads)
{
    CVorl v;
    // A library that lacks one of the router's entry points still loads; HasAllEntries then
    // reports false.
    EXPECT_EQ(v.Init(binDir + "/KvFakeVorlPartial"), 1);
    EXPECT_FALSE(v.HasAllEntries());
}

TEST_F(CVorlLoadTest, MissingLibraryShowsTheLoadErrorAndLeavesNoSession)
{
    // Creating the session from a folder with no library returns 0, leaves pvorl null and shows
    // the load error text.
    EXPECT_EQ(KvCreateRouterSession(binDir + "/NoSuchFolder"), 0);
    EXPECT_EQ(pvorl, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error loading VORL.DLL.");
}

TEST_F(CVorlLoadTest, TheRealRouterBesideTheCoreBindsEveryName)
{
    const std::string real = binDir + "/libvorl.so";
    // The test is skipped rather than failed when the real library was not built beside the test.
    if (access(real.c_str(), R_OK) != 0)
        GTEST_SKIP() << "libvorl.so is not built";
    ASSERT_EQ(KvCreateRouterSession(), 1);
    ASSERT_NE(pvorl, nullptr);
    EXPECT_TRUE(pvorl->HasAllEntries());
    const char* msgFile = std::getenv("VORLMSGFILE");
    ASSERT_NE(msgFile, nullptr);
    char resolved[4096];
    ASSERT_NE(realpath(binDir.c_str(), resolved), nullptr);
    // The variable holds the resolved folder path, so links in binDir do not show in it.
    EXPECT_EQ(std::string(msgFile), std::string(resolved) + "/vorl.msg");
    // The router finds its message file through the variable: an error shows its text.
    EXPECT_EQ(pvorl->Recv(0), 21);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0], "Unable to open VORL message file");
    EXPECT_NE(boxes[0], "No error text available");
    EXPECT_FALSE(boxes[0].empty());
}

} // namespace
