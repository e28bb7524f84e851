// Logon, the client-version check, the security checks and the password change,
// against the scripted router.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fw/core/profile.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/logon_checks.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/password_change.h"
#include "kvcore/app/session_core.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/ids.h"
#include "fw/core/strings.h"
#include "kvcore/router/info_req.h"
#include "kvcore/security/password.h"
#include "support/scratch_dir.h"
#include "support/session_fixture.h"
#include "support/test_app.h"

namespace {

using kvtest::Fake;
using kvtest::kAccepted;
using kvtest::kRefused;

// KvClientVersionText builds a fixed 35-byte text: the user padded or cut to a 12-byte field, then
// "Kv-" and the version, padded with spaces to fill the rest.
TEST(ClientVersionText, IsAlways35Bytes)
{
    EXPECT_EQ(KvClientVersionText("trader01", "1.0.0.0"), "trader01    Kv-1.0.0.0             ");
    EXPECT_EQ(KvClientVersionText("", "Unknown").size(), 35u);
    // A user longer than the field is cut as the logon text cuts it.
    EXPECT_EQ(KvClientVersionText("averyverylonguser", "65535.65535.65535.1"), "averyverylonKv-65535.65535.65535.1 ");
    // The 12-byte user field, "Kv-" and a 23-character version would need 38 bytes, more than 35,
    // so the result is empty instead of a cut version.
    EXPECT_EQ(KvClientVersionText("u", "65535.65535.65535.65535"), ""); // never cut silently
}

// SessionFixture supplies the session, the scripted router reached through Fake() and the captured
// message boxes; each logon test also starts from a fresh kv32.ini and an empty request queue.
class Logon : public kvtest::SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // The packet flags and the info-request queue are process-wide, so they are zeroed to keep
        // one test's leftovers out of the next.
        fPacket = fTrPacket = 0;
        aInfoReq.RemoveAll();
        // The [vorl] section gives the service and server that LogonAndConnect passes to the
        // router, as the first test checks through Fake().service and hostType.
        dir.Write("kv32.ini", "[vorl]\nService=kvsvc\nServer=VEXA\nTimeout=7\n");
    }
    void TearDown() override
    {
        // Derived fixtures install dialog stubs that capture this, so they are removed before the
        // fixture goes away.
        KvSetLogonDialogs({});
        SessionFixture::TearDown();
    }
    kvtest::ScratchIniDir dir;
    kvtest::TestApp app;
};

TEST_F(Logon, ConnectsWithTheDigestAndAnnouncesTheVersion)
{
    // Each pushed vector is one scripted reply, consumed in order; this one accepts the version
    // announcement.
    Fake().replies.push_back({ { kAccepted, "" } });
    // LogonAndConnect returns 1 only when the connect and the version check both succeed.
    ASSERT_EQ(LogonAndConnect("trader01", "Secret#123"), 1);
    EXPECT_EQ(Fake().service, "kvsvc");
    EXPECT_EQ(Fake().hostType, "VEXA");
    ASSERT_FALSE(Fake().logons.empty());
    // The logon text carries the digest, never the password.
    EXPECT_EQ(Fake().logons[0].data.substr(12), PasswordDigest("Secret#123", "trader01"));
    // The session keeps the digest, not the typed password, for later automatic logons.
    EXPECT_EQ(session->Password(), PasswordDigest("Secret#123", "trader01"));
    ASSERT_EQ(Fake().sent.size(), 1u);
    ASSERT_EQ(Fake().sent[0].size(), 1u);
    // Exactly one packet, transaction 182, follows the logon: the 35-byte version text.
    EXPECT_EQ(Fake().sent[0][0].type, 182);
    const std::string text = Fake().sent[0][0].data;
    ASSERT_EQ(text.size(), 35u);
    EXPECT_EQ(text.substr(0, 15), "trader01    Kv-");
    // The test program carries no version record of its own.
    EXPECT_EQ(text.substr(15), "Unknown             ");
    EXPECT_TRUE(session->IsConnect());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Logon, ARefusedVersionIsShownInBothLanguagesAndDisconnects)
{
    // The refusal's own text "old" is not shown; the box holds the fixed
    // IDS_CLIENT_VERSION_REFUSED string, which must contain the English sentence checked below.
    Fake().replies.push_back({ { kRefused, "old" } });
    EXPECT_EQ(LogonAndConnect("trader01", "Secret#123"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], fw::loadString(IDS_CLIENT_VERSION_REFUSED));
    EXPECT_NE(boxes[0].find("Please install the latest version of the Trader Bench! Program Abort."),
        std::string::npos);
    EXPECT_EQ(boxFlags[0], 0u); // OK, no icon
    EXPECT_FALSE(session->IsConnect());
    // A refused version disconnects the router exactly once.
    EXPECT_EQ(Fake().disconnects, 1);
}

// A host too slow to answer the version check: one box says that it did not
// answer, and none tells the user to install a newer version.
TEST_F(Logon, AnUnansweredVersionCheckSaysSoOnceAndDisconnects)
{
    // The only receive is scripted to end with VORLST_SEND_TRIES, so no reply to the version check
    // ever arrives.
    Fake().recvStatuses.assign(1, VORLST_SEND_TRIES);
    EXPECT_EQ(LogonAndConnect("trader01", "Secret#123"), 0);
    const std::string unanswered = fw::loadString(IDS_VERSION_CHECK_NO_ANSWER);
    // Counting, rather than checking boxes.size(), allows other boxes but requires the no-answer
    // text exactly once.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), unanswered), 1);
    for (const std::string& box : boxes)
        EXPECT_NE(box, fw::loadString(IDS_CLIENT_VERSION_REFUSED));
    EXPECT_FALSE(session->IsConnect());
}

TEST_F(Logon, AFailedConnectionSendsNothing)
{
    // A nonzero connect status makes LogonAndConnect return 0 before any transaction is sent.
    Fake().connectStatus = 8;
    EXPECT_EQ(LogonAndConnect("trader01", "x"), 0);
    EXPECT_TRUE(Fake().sent.empty());
    EXPECT_EQ(boxes.size(), 1u); // the router's own text
}

TEST_F(Logon, WithoutSectionVorlNothingIsGiven)
{
    dir.Write("kv32.ini", "[general]\nTimeSlice=2\n");
    // Without [vorl] every setting reads as empty or zero, and the logon still succeeds with an
    // empty service and host type.
    const KvVorlSettings s = KvVorlSettings::Read(fw::Profile("kv32.ini"));
    EXPECT_EQ(s.service, "");
    EXPECT_EQ(s.server, "");
    EXPECT_EQ(s.timeout, 0);
    EXPECT_EQ(s.bufSize, 0);
    Fake().replies.push_back({ { kAccepted, "" } });
    EXPECT_EQ(LogonAndConnect("trader01", "x"), 1);
    EXPECT_EQ(Fake().service, "");
    EXPECT_EQ(Fake().hostType, "");
}

// SecurityChecks logs on first and installs dialog stubs that record each call in calls and answer
// with typedCode, codeOk and passwordOk, which the tests change between steps.
class SecurityChecks : public Logon {
protected:
    void SetUp() override
    {
        Logon::SetUp();
        ConnectOk("trader01");
        KvLogonDialogs dialogs;
        // code is an out-parameter: the stub writes typedCode into it and returns codeOk as the
        // dialog's OK or Cancel.
        dialogs.securityCode = [this](std::string& code) {
            calls.push_back("code");
            code = typedCode;
            return codeOk;
        };
        // "password expired" in calls marks a change the check forced, as opposed to one the user
        // asked for.
        dialogs.passwordChange = [this](bool expired) {
            calls.push_back(expired ? "password expired" : "password");
            return passwordOk;
        };
        KvSetLogonDialogs(dialogs);
    }
    std::vector<std::string> calls;
    std::string typedCode = "123456";
    bool codeOk = true;
    bool passwordOk = true;
};

// QuerySecurityCheck sends transaction 152 with the 12-byte user field and maps the host's word:
// "YES" (trailing blanks allowed) or a refused query asks for the code, "NO" starts the session,
// and "PW" opens the forced password change, after which the query is sent again and its answer
// decides.
TEST_F(SecurityChecks, TheHostsWordDecides)
{
    struct Case {
        std::vector<std::vector<kvtest::FakeMessage>> replies;
        bool passwordOk;
        int expected;
        std::vector<std::string> calls;
    } const cases[] = {
        { { { { kAccepted, "YES" } } }, true, KV_SECURITY_ASK_CODE, {} },
        { { { { kAccepted, "NO" } } }, true, KV_SECURITY_START, {} },
        { { { { kAccepted, "YES  " } } }, true, KV_SECURITY_ASK_CODE, {} },
        { { { { kRefused, "" } } }, true, KV_SECURITY_ASK_CODE, {} }, // a failed query asks the code
        { { { { kAccepted, "PW" } }, { { kAccepted, "NO" } } }, true, KV_SECURITY_START, { "password expired" } },
        { { { { kAccepted, "PW" } }, { { kAccepted, "YES" } } }, true, KV_SECURITY_ASK_CODE,
            { "password expired" } },
        // An expired password that is not changed refuses the session.
        { { { { kAccepted, "PW" } } }, false, KV_SECURITY_REFUSED, { "password expired" } },
    };
    for (const Case& c : cases) {
        // The sent list and call log carry over between cases, so both are cleared to count this
        // case alone.
        Fake().sent.clear();
        calls.clear();
        passwordOk = c.passwordOk;
        for (const auto& reply : c.replies)
            Fake().replies.push_back(reply);
        // The first reply's text labels a failing case.
        EXPECT_EQ(QuerySecurityCheck(), c.expected) << c.replies[0][0].data;
        EXPECT_EQ(calls, c.calls);
        // One packet per scripted reply: a "PW" answer followed by a successful change sends a
        // second query, a failed change sends none.
        ASSERT_EQ(Fake().sent.size(), c.replies.size());
        for (const auto& packet : Fake().sent) {
            EXPECT_EQ(packet[0].type, 152);
            EXPECT_EQ(packet[0].data, "trader01    ");
        }
    }
}

TEST_F(SecurityChecks, CodeGoesInTransaction153)
{
    Fake().replies.push_back({ { kAccepted, "" } });
    EXPECT_EQ(CheckSecurityCode(), 1);
    ASSERT_EQ(Fake().sent.size(), 1u);
    EXPECT_EQ(Fake().sent[0][0].type, 153);
    // The code field is 20 bytes: "123456" and 14 spaces, after the 12-byte user field.
    EXPECT_EQ(Fake().sent[0][0].data, "trader01    123456              ");
    Fake().replies.push_back({ { kRefused, "" } });
    EXPECT_EQ(CheckSecurityCode(), 0);
    // codeOk false makes the stub report Cancel, so CheckSecurityCode returns 0 without sending.
    codeOk = false;
    EXPECT_EQ(CheckSecurityCode(), 0);
    EXPECT_EQ(Fake().sent.size(), 2u); // a cancelled dialog sends nothing
    codeOk = true;
    typedCode = std::string(21, '1'); // longer than the field: refused, not cut
    EXPECT_EQ(CheckSecurityCode(), 0);
    EXPECT_EQ(Fake().sent.size(), 2u);
}

TEST_F(SecurityChecks, MainFrameCombinesTheChecks)
{
    // DoCheck runs the security query and, when it asks for the code, the code check; it returns 1
    // only when the session may start.
    CMainFrameCoreLogic frame;
    Fake().replies.push_back({ { kAccepted, "YES" } });
    Fake().replies.push_back({ { kAccepted, "" } });
    EXPECT_EQ(frame.DoCheck(), 1);
    EXPECT_EQ(calls, (std::vector<std::string> { "code" }));
    ASSERT_EQ(Fake().sent.size(), 2u);
    EXPECT_EQ(Fake().sent[1][0].type, 153);

    calls.clear();
    passwordOk = false;
    // With passwordOk false the forced change fails, so DoCheck returns 0 and no code is asked
    // for.
    Fake().replies.push_back({ { kAccepted, "PW" } });
    EXPECT_EQ(frame.DoCheck(), 0);
    EXPECT_EQ(calls, (std::vector<std::string> { "password expired" }));
}

TEST_F(SecurityChecks, LogoffAndResetLogPrinting)
{
    Fake().replies.push_back({ { kAccepted, "" } });
    // SendUserLogoff cuts the user to the 12-byte field, so "averyverylonguser" goes out as
    // "averyverylon".
    EXPECT_EQ(SendUserLogoff("averyverylonguser"), 1);
    EXPECT_EQ(Fake().sent[0][0].type, 130);
    EXPECT_EQ(Fake().sent[0][0].data, "averyverylon");
    // RequestResetLogPrinting sends transaction 68 with the session's user and returns 1 on this
    // reply, scripted with code 5 rather than kAccepted.
    Fake().replies.push_back({ { 5, "" } });
    EXPECT_EQ(RequestResetLogPrinting(), 1);
    EXPECT_EQ(Fake().sent[1][0].type, 68);
    EXPECT_EQ(Fake().sent[1][0].data, "trader01    ");
}

// The session is connected directly with the digest of "OldPass#1", so the dialog has an old
// password to compare with; the router's call log is cleared so setup traffic is not counted.
class PasswordChange : public Logon {
protected:
    void SetUp() override
    {
        Logon::SetUp();
        ASSERT_EQ(session->Connect("kvsvc", "VEXA", "trader01", Old().c_str()), 0);
        Fake().calls.clear();
    }
    // The digest is 64 characters, which the substr(12, 64) checks below rely on.
    static std::string Old() { return PasswordDigest("OldPass#1", "trader01"); }
};

TEST_F(PasswordChange, StepsAndMessages)
{
    // Argument 1 gives the expired title; the dialog begins at step 1 asking for the old password.
    CPasswordChange dlg(1);
    EXPECT_EQ(dlg.TitleId(), unsigned(IDS_PASSWORD_EXPIRED));
    EXPECT_EQ(dlg.LabelId(), unsigned(IDS_ENTER_OLD_PASSWORD));
    // Each step types one text: box is the expected error string or 0, step the stage afterwards
    // (1 old, 2 new, 3 confirm), label the prompt then shown and clear whether the field is
    // emptied.
    struct Step {
        const char* typed;
        unsigned box; // 0: none
        int step;
        unsigned label;
        bool clear;
    } const steps[] = {
        { "OldPass#2", IDS_INCORRECT_PASSWORD, 1, IDS_ENTER_OLD_PASSWORD, false },
        { "OldPass#1", 0, 2, IDS_ENTER_NEW_PASSWORD, true },
        { "Abc#123", IDS_PASSWORD_RULES, 2, IDS_ENTER_NEW_PASSWORD, true }, // 7 characters
        { "abcdefgh", IDS_PASSWORD_RULES, 2, IDS_ENTER_NEW_PASSWORD, true }, // one kind
        { "OldPass#2", IDS_PASSWORD_TOO_SIMILAR, 2, IDS_ENTER_NEW_PASSWORD, true }, // one position
        { "NewPass#9", 0, 3, IDS_ENTER_PASSWORD_AGAIN, true },
        { "NewPass#8", IDS_PASSWORDS_DIFFER, 2, IDS_ENTER_NEW_PASSWORD, true },
        // Back at the new password, the rule still compares with the old one as typed.
        { "OldPass#3", IDS_PASSWORD_TOO_SIMILAR, 2, IDS_ENTER_NEW_PASSWORD, true },
        { "NewPass#9", 0, 3, IDS_ENTER_PASSWORD_AGAIN, true },
    };
    for (const Step& s : steps) {
        boxes.clear();
        // OnOK returns false on every step before the confirmed change has been accepted.
        EXPECT_FALSE(dlg.OnOK(s.typed)) << s.typed;
        if (s.box == 0) {
            EXPECT_TRUE(boxes.empty()) << s.typed;
        } else {
            ASSERT_EQ(boxes.size(), 1u) << s.typed;
            EXPECT_EQ(boxes[0], fw::loadString(s.box)) << s.typed;
            EXPECT_EQ(boxFlags[0], 0x10u); // stop icon
        }
        EXPECT_EQ(dlg.Step(), s.step) << s.typed;
        EXPECT_EQ(dlg.LabelId(), s.label) << s.typed;
        EXPECT_EQ(dlg.ClearField(), s.clear) << s.typed;
    }
    EXPECT_TRUE(Fake().sent.empty()); // nothing travels before the confirmation matches

    CSessionCore sessionDoc;
    // ps is the global session document that receives the new digest on success; it is set back to
    // null so it never points at this local afterwards.
    ps = &sessionDoc;
    Fake().replies.push_back({ { kAccepted, "" } });
    // Typing the matching confirmation sends the change, and the accepted reply makes OnOK return
    // true.
    EXPECT_TRUE(dlg.OnOK("NewPass#9"));
    ps = nullptr;
    const std::string fresh = PasswordDigest("NewPass#9", "trader01");
    ASSERT_EQ(Fake().sent.size(), 1u);
    EXPECT_EQ(Fake().sent[0][0].type, 131);
    // Transaction 131 carries the 12-byte user, the old digest and the new digest, each 64
    // characters.
    EXPECT_EQ(Fake().sent[0][0].data, "trader01    " + Old() + fresh);
    // A later automatic logon uses the new password.
    EXPECT_EQ(session->Password(), fresh);
    // The router's stored logon text is updated too, so a reconnect sends the new digest.
    EXPECT_EQ(Fake().logons.back().data.substr(12, 64), fresh);
    EXPECT_EQ(sessionDoc.m_sPassword, fresh);
}

TEST_F(PasswordChange, ARefusedChangeAsksForTheNewPasswordAgain)
{
    CPasswordChange dlg(0);
    EXPECT_EQ(dlg.TitleId(), 0u);
    // Cancel is turned off first to show that a refused change turns it on again and makes it the
    // default.
    dlg.SetCancelEnabled(false);
    EXPECT_FALSE(dlg.OnOK("OldPass#1"));
    EXPECT_FALSE(dlg.OnOK("NewPass#9"));
    Fake().replies.push_back({ { kRefused, "" } });
    // The refusal sends the dialog back to step 2 with the field cleared instead of closing it.
    EXPECT_FALSE(dlg.OnOK("NewPass#9"));
    EXPECT_EQ(dlg.Step(), 2);
    EXPECT_EQ(dlg.LabelId(), unsigned(IDS_ENTER_NEW_PASSWORD));
    EXPECT_TRUE(dlg.ClearField());
    // With Cancel disabled, the user gets a way out and OK goes.
    EXPECT_TRUE(dlg.CancelEnabled());
    EXPECT_TRUE(dlg.CancelDefault());
    EXPECT_FALSE(dlg.OkEnabled());
    // After the refusal the session still holds the old digest.
    EXPECT_EQ(session->Password(), Old());
}

// The link is lost after the change left and the router logs on again by itself
// before its answer: the host may hold the new password already, or still the
// old one. The session logs on with whichever it holds, and the user is told which.
TEST_F(PasswordChange, ALostAnswerLogsOnAgainWithWhicheverPasswordTheHostHolds)
{
    const std::string fresh = PasswordDigest("NewPass#9", "trader01");
    // Each pass reruns TearDown and SetUp to start from a fresh logon; the fixture's own TearDown
    // runs once more after the loop.
    for (const bool hostTookIt : { true, false }) {
        SCOPED_TRACE(hostTookIt);
        TearDown();
        SetUp();
        CPasswordChange dlg(0);
        EXPECT_FALSE(dlg.OnOK("OldPass#1"));
        EXPECT_FALSE(dlg.OnOK("NewPass#9"));
        const std::string held = hostTookIt ? fresh : Old();
        std::vector<std::string> triedWith;
        bool linkLost = false;
        // The first receive after the change stands for the lost link: it drives the router's
        // logon callback, answering 193 when the digest matches the one the host holds and 192
        // with "Wrong password" otherwise, stopping when the callback returns 0. Every later
        // receive fails with -1.
        Fake().onRecv = [&](int) {
            if (linkLost)
                return -1;
            linkLost = true;
            // The router's own logon after the lost link, a try at a time as it does.
            for (int attempt = 0; attempt < 3; ++attempt) {
                // logons.back() is read on each try because the session may log on again with a
                // different digest after a refusal.
                const kvtest::FakeLogon logon = Fake().logons.back();
                const std::string digest = logon.data.substr(12, 64);
                triedWith.push_back(digest);
                std::string reply = digest == held ? "" : "Wrong password";
                if (logon.callback(digest == held ? 193 : 192, reply.data(), static_cast<int>(reply.size()),
                        logon.value)
                    == 0)
                    break;
            }
            return -1;
        };
        // The change sent again on the new link is refused: the host holds what it holds.
        Fake().replies.push_back({ { kRefused, "" } });
        CSessionCore sessionDoc;
        ps = &sessionDoc;
        boxes.clear();
        // OnOK returns true only when the host holds the new password, although the resent change
        // itself is refused.
        EXPECT_EQ(dlg.OnOK("NewPass#9"), hostTookIt);
        ps = nullptr;
        Fake().onRecv = nullptr;
        ASSERT_FALSE(triedWith.empty());
        EXPECT_EQ(triedWith.back(), held);
        // When the host took the change the first try was refused and the second matched;
        // otherwise the first try already matched the old digest.
        EXPECT_EQ(triedWith.size(), hostTookIt ? 2u : 1u);
        EXPECT_EQ(session->Password(), held);
        EXPECT_EQ(Fake().logons.back().data.substr(12, 64), held) << "the next automatic logon too";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], fw::loadString(hostTookIt ? IDS_RELOGON_NEW_PASSWORD : IDS_RELOGON_OLD_PASSWORD));
        if (hostTookIt) {
            EXPECT_EQ(sessionDoc.m_sPassword, fresh);
        }
    }
}

// With both flags set the password rules are checked and a short password gives IDS_PASSWORD_RULES
// and 0; with both clear even "x" passes. On success m_strPassword becomes the digest for the
// given user, or for the session's user when null.
TEST_F(PasswordChange, CheckAndCryptForAGivenUser)
{
    CPasswordChange dlg(0);
    dlg.m_strPassword = "Sh0rt";
    EXPECT_EQ(dlg.CheckAndCrypt(true, true, "other"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], fw::loadString(IDS_PASSWORD_RULES));
    dlg.m_strPassword = "Longer#Pass1";
    EXPECT_EQ(dlg.CheckAndCrypt(true, true, "other"), 1);
    EXPECT_EQ(dlg.m_strPassword, PasswordDigest("Longer#Pass1", "other"));
    dlg.m_strPassword = "x";
    EXPECT_EQ(dlg.CheckAndCrypt(false, false, nullptr), 1);
    EXPECT_EQ(dlg.m_strPassword, PasswordDigest("x", "trader01"));
}

} // namespace
