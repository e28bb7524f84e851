// The audit trail tables over the scripted router: the group, type and event
// records as the host sends them, the display mode an event is announced
// with, the pop-up queue and its one notification per batch, the two resume
// keys of the subscription, and the user's display modes in "audits.kv".
#include <gtest/gtest.h>

#include <memory>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "kv32/logic/host/app_startup.h"
#include "kv32/logic/host/audit_queue.h"
#include "kv32/logic/host/shell_dialogs.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_settings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/info_req.h"
#include "logic/security_test_fixture.h"
#include "support/log_recorder.h"
#include "support/scoped_env.h"
#include "support/test_data.h"

namespace kv32test {
namespace {

// An 8-digit key, a 4-character code, a 40-character name and a last-record flag.
std::string GroupRecord(int key, const std::string& code, const std::string& name, bool last = false)
{
    std::string k = std::to_string(key);
    return std::string(8 - k.size(), '0') + k + Pad(code, 4) + Pad(name, 40) + (last ? "1" : "0");
}

// Adds the type code and the host's display-mode letter before the flag.
std::string TypeRecord(int key, const std::string& group, const std::string& type, const std::string& text,
    char mode, bool last = false)
{
    std::string k = std::to_string(key);
    return std::string(8 - k.size(), '0') + k + Pad(group, 4) + Pad(type, 4) + Pad(text, 40) + mode
        + (last ? "1" : "0");
}

// The defaults make a pop-up event: type LOGN, whose host letter is P, with a blank letter of its
// own on stream 'Y'.
struct EventSpec {
    int key = 1;
    char stream = 'Y';
    std::string group = "SESS";
    std::string type = "LOGN";
    char mode = ' ';
    std::string board = "BRD1";
    std::string instrument = "INSTR0000001";
    std::string text = "An event";
    int length = -1; // the announced length; -1: the text's
};

// The fixed fields are key, stream, group, type, a time, the own letter, three user and firm
// fields, board, instrument, user, firm and a 3-digit length, 103 characters in all, followed by
// the text.
std::string EventRecord(const EventSpec& e)
{
    std::string k = std::to_string(e.key);
    std::string length = std::to_string(e.length < 0 ? static_cast<int>(e.text.size()) : e.length);
    return std::string(8 - k.size(), '0') + k + e.stream + Pad(e.group, 4) + Pad(e.type, 4) + "101500"
        + e.mode + Pad("TOUSER", 12) + Pad("TOFIRM", 12) + Pad("FROMUSER", 12) + Pad(e.board, 4)
        + Pad(e.instrument, 12) + Pad("USER", 12) + Pad("FIRM", 12) + std::string(3 - length.size(), '0')
        + length + e.text;
}

class AuditTables : public SecurityFixture {
protected:
    // Empties the audit tables and the pop-up queue, then points the settings folder at a
    // temporary folder named after the seed and the test, so no test sees another test's
    // "audits.kv". Type 4 has an unknown group and the letter '?', which is not a mode.
    AuditTables()
    {
        FreeAudit();
        ClearAuditDisplayQueue();
        KvNotifications().auditNotify = kAuditNotify;
        folder = std::filesystem::temp_directory_path()
            / ("kv32_audits_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // The user's folder, as a session finds it.
        userFolder = std::make_unique<kvtest::ScopedEnv>("kv3userpath", folder.string());
        // Called after the variable is set, so the session's folder is the temporary one.
        CSessionCore::FindSettingsFolder();
        Feed(SecurityTable(), 17, SecuritySnapshot(SecuritySpec()));
        Feed(groups, 77, GroupRecord(1, "SESS", "Session events"));
        Feed(groups, 77, GroupRecord(2, "TRAD", "Trading events", true));
        Feed(types, 76, TypeRecord(1, "SESS", "LOGN", "User logged on", 'P'));
        Feed(types, 76, TypeRecord(2, "SESS", "LOGF", "User logged off", 'S'));
        Feed(types, 76, TypeRecord(3, "TRAD", "SUSP", "Suspension", 'N'));
        Feed(types, 76, TypeRecord(4, "XXXX", "ODD", "Odd type", '?', true));
    }
    ~AuditTables() override
    {
        FreeAudit();
        ClearAuditDisplayQueue();
        // Puts the default notification values back; the ScopedEnv member restores the environment
        // after this body has run.
        KvNotifications() = KvNotifyMessages();
        std::filesystem::remove_all(folder);
    }
    void FreeAudit()
    {
        AuditTable().Free();
        AuditEventTypeTable().Free();
        AuditGroupTable().Free();
    }
    // One poll of the subscription answered by the events.
    void Batch(const std::vector<EventSpec>& events)
    {
        // One full poll: Load, the subscription request, OnPostUpdateReq, then the reply of the
        // events and End, which VORLInfoReqRecv processes.
        std::vector<Msg> packet;
        for (const EventSpec& e : events)
            packet.push_back({ CAuditTable::kRequest, EventRecord(e) });
        packet.push_back(End());
        audits.Load();
        ASSERT_EQ(audits.UpdateReq(), 1);
        audits.OnPostUpdateReq();
        ASSERT_TRUE(VORLInfoReqEnd());
        router.Reply(packet);
        ASSERT_EQ(app.VORLInfoReqRecv(), 1);
    }
    int Queued() const
    {
        int n = 0;
        // Free slots hold a negative value, so only the slots in use are counted.
        for (int32_t slot : AuditDisplayQueue())
            n += slot >= 0 ? 1 : 0;
        return n;
    }

    static constexpr unsigned kAuditNotify = 0xC0DE;
    CAuditGroupTable& groups = AuditGroupTable();
    CAuditEventTypeTable& types = AuditEventTypeTable();
    CAuditTable& audits = AuditTable();
    std::filesystem::path folder;
    std::unique_ptr<kvtest::ScopedEnv> userFolder;
};

TEST_F(AuditTables, GoldenRepliesDecodeFieldByField)
{
    FreeAudit();
    // Recorded replies: the type's group name comes from the loaded group, and the event's group
    // and type names come from the loaded tables. m_szNextKey holds the key for the next snapshot
    // request.
    Feed(groups, 77, ReadFixture("audit_group_77.rec"));
    ASSERT_EQ(groups.GetCount(), 1);
    EXPECT_EQ(groups.GetRec(0)->nIndex, 0);
    EXPECT_STREQ(groups.GetRec(0)->szCode, "SESS");
    EXPECT_STREQ(groups.GetRec(0)->szName, "Session events");
    EXPECT_STREQ(groups.m_szNextKey, "00000007");
    EXPECT_EQ(fLastRec, 0);

    Feed(types, 76, ReadFixture("audit_type_76.rec"));
    ASSERT_EQ(types.GetCount(), 1);
    const AuditTypeRec& type = *types.GetRec(0);
    EXPECT_STREQ(type.szGroupCode, "SESS");
    EXPECT_STREQ(type.szGroupName, "Session events") << "taken from the loaded group";
    EXPECT_STREQ(type.szTypeCode, "LOGN");
    EXPECT_STREQ(type.szTypeText, "User logged on");
    EXPECT_EQ(type.cDisplayMode, 'P');
    EXPECT_EQ(type.szOverride[0], '\0');
    EXPECT_STREQ(types.m_szNextKey, "00000012");
    EXPECT_EQ(fLastRec, 1);

    Feed(audits, 72, ReadFixture("audit_event_72.rec"));
    ASSERT_EQ(audits.GetCount(), 1);
    const AuditEventRec& e = *audits.GetRec(0);
    EXPECT_EQ(e.nIndex, 0);
    EXPECT_EQ(e.time.FormatTimeVORL(), "093015");
    EXPECT_STREQ(e.szGroupCode, "SESS");
    EXPECT_STREQ(e.szGroupName, "Session events");
    EXPECT_STREQ(e.szTypeCode, "LOGN");
    EXPECT_STREQ(e.szTypeText, "User logged on");
    EXPECT_STREQ(e.szToUser, "SUPER1");
    EXPECT_STREQ(e.szToFirm, "EXCH");
    EXPECT_STREQ(e.szFromUser, "TRADER02");
    EXPECT_STREQ(e.szUser, "TRADER02");
    EXPECT_STREQ(e.szFirm, "FIRM1");
    EXPECT_STREQ(e.szSecurityCode, "0BRD1INSTR0000001");
    EXPECT_STREQ(e.szBoardName, "Main board");
    EXPECT_STREQ(e.szSecurity, "SEC1");
    EXPECT_STREQ(e.szText, "TRADER02 logged on from 127.0.0.1.");
    EXPECT_STREQ(e.szDisplayMode, "S");
    // The event keeps a resume key for each stream; only stream Y has been seen, so the other key
    // stays empty.
    EXPECT_STREQ(audits.m_szKeyY, "00000345");
    EXPECT_STREQ(audits.m_szKeyOther, "");
}

TEST_F(AuditTables, LookupsByCodesAndNames)
{
    EXPECT_EQ(groups.FindByCode("TRAD"), 1);
    EXPECT_EQ(groups.FindByCode("NONE"), -1);
    EXPECT_EQ(groups.FillList(), (std::vector<std::string> { "Session events", "Trading events" }));
    EXPECT_EQ(types.FindByKeys("SESS", "LOGF"), 1);
    EXPECT_EQ(types.FindByKeys("SESS  ", "LOGF    "), 1) << "codes are taken as 4 characters, stripped";
    EXPECT_EQ(types.FindByKeys("TRAD", "LOGF"), -1);
    EXPECT_EQ(types.FindByName("Suspension"), 2);
    EXPECT_EQ(types.FindByName("Nothing"), -1);
    EXPECT_EQ(types.FillList().size(), 4u);
    EXPECT_STREQ(types.GetRec(3)->szGroupName, "") << "an unknown group leaves the name empty";
}

TEST_F(AuditTables, EffectiveDisplayModePrecedence)
{
    struct Case {
        char event;
        bool typeKnown;
        char host;
        char override;
        char expected;
    };
    // Precedence: the event's own letter if it is S, P or N; then a valid override; then a valid
    // host letter; else 0. A null type leaves only the event's letter. Trace: a blank event, host
    // P and override N give N.
    const Case cases[] = {
        { 'S', true, 'P', 'N', 'S' }, // the event's own letter first
        { 'P', false, 0, 0, 'P' }, { 'N', true, 'P', 'P', 'N' },
        { ' ', true, 'P', 'N', 'N' }, // an override "N" silences a "P" type
        { ' ', true, 'P', 0, 'P' }, // no override: the host's letter
        { ' ', true, 'S', 'P', 'P' }, { 'x', true, 'N', 'S', 'S' },
        { ' ', true, '?', 0, 0 }, // no letter anywhere
        { ' ', true, '?', 'x', 0 }, { ' ', false, 0, 0, 0 }, // unknown type, no letter of its own
    };
    for (const Case& c : cases) {
        AuditTypeRec type {};
        type.cDisplayMode = c.host;
        type.szOverride[0] = c.override;
        EXPECT_EQ(EffectiveDisplayMode(c.event, c.typeKnown ? &type : nullptr), c.expected)
            << "event '" << c.event << "' host '" << c.host << "' override '" << c.override << "'";
    }
    for (char letter : std::string("SPN"))
        EXPECT_TRUE(IsDisplayModeLetter(letter));
    // Lower case, a blank, X and NUL are all rejected; the length 6 keeps the NUL inside the
    // string.
    for (char letter : std::string(" spnX\0", 6))
        EXPECT_FALSE(IsDisplayModeLetter(letter));
}

TEST_F(AuditTables, FivePopUpEventsInOneBatchGiveOneNotificationAndOneBeep)
{
    // The first pop-up posts the notification and writes no text. The four that arrive while it is
    // pending write their texts, and the batch ends with one beep. All five are queued, in slots 0
    // to 4.
    std::vector<EventSpec> batch;
    for (int i = 0; i < 5; ++i) {
        EventSpec e;
        e.key = i + 1;
        e.text = "Pop " + std::to_string(i);
        batch.push_back(e); // the type's host letter is "P"
    }
    Batch(batch);
    EXPECT_EQ(audits.GetCount(), 5);
    EXPECT_EQ(ui.notified, std::vector<unsigned> { kAuditNotify });
    EXPECT_EQ(ui.beeps, std::vector<unsigned> { fw::MB_ICONEXCLAMATION });
    EXPECT_EQ(ui.logTexts, (std::vector<std::string> { "Pop 1", "Pop 2", "Pop 3", "Pop 4" }));
    EXPECT_TRUE(ui.statusTexts.empty()) << "shown in the highlight colours, not as plain status text";
    EXPECT_EQ(Queued(), 5);
    EXPECT_EQ(AuditDisplayQueue()[0], 0);
    EXPECT_EQ(AuditDisplayQueue()[4], 4);
    EXPECT_TRUE(AuditPopupPending());

    // Once the main frame has shown the queue, the next pop-up is announced again.
    KvShellDialogsPort().auditDisplay = [] { AuditDisplayQueue().fill(-1); };
    {
        CSessionCore session;
        ps = &session;
        KvOnAuditNotify();
        ps = nullptr;
    }
    // Restores the default port so that later tests do not run this lambda.
    KvShellDialogsPort() = CKvShellDialogsPort();
    EXPECT_FALSE(AuditPopupPending());
    Batch({ EventSpec {} });
    EXPECT_EQ(ui.notified.size(), 2u);
    // A batch of one pop-up posts but does not beep.
    EXPECT_EQ(ui.beeps.size(), 1u) << "a lone pop-up does not beep";
}

// The poll runs inside the audit dialog's modal loop: an event that arrives while the dialog
// shows the first is only queued (the notification is still pending), and the same
// notification shows the dialog again for it; the next event after that is announced anew.
TEST_F(AuditTables, AnEventArrivingWhileTheDialogIsOpenShowsTheDialogAgain)
{
    EventSpec first;
    first.text = "First";
    Batch({ first });
    ASSERT_EQ(ui.notified.size(), 1u);
    std::vector<int> shown;
    // As the dialog does: it takes the first queued event; the first one meets a poll.
    KvShellDialogsPort().auditDisplay = [&] {
        auto& queue = AuditDisplayQueue();
        for (int32_t& slot : queue)
            if (slot >= 0) {
                shown.push_back(slot);
                slot = -1;
                break;
            }
        if (shown.size() == 1) {
            EventSpec second;
            second.key = 2;
            second.text = "Second";
            Batch({ second });
        }
    };
    {
        CSessionCore session;
        ps = &session;
        KvOnAuditNotify();
        ps = nullptr;
    }
    KvShellDialogsPort() = CKvShellDialogsPort();
    // The second event is row 1 of the table and so the queued value 1.
    EXPECT_EQ(shown, (std::vector<int> { 0, 1 })) << "the dialog showed twice, once for each event";
    EXPECT_EQ(ui.notified.size(), 1u) << "the second event rode on the pending notification";
    EXPECT_EQ(Queued(), 0);
    EXPECT_FALSE(AuditPopupPending());
    EventSpec third;
    third.key = 3;
    Batch({ third });
    EXPECT_EQ(ui.notified.size(), 2u);
}

TEST_F(AuditTables, StatusLineEventsBeepOnceAtTheEndOfTheBatchAndOthersStaySilent)
{
    // S events write their text, while N events and unknown types without a letter of their own
    // are stored silently. The unknown type with its own S counts as a status event, so three
    // texts and one beep come at the end of the batch.
    EventSpec s;
    s.type = "LOGF"; // host letter "S"
    s.text = "Logged off";
    EventSpec n;
    n.type = "SUSP"; // host letter "N"
    EventSpec unknown;
    unknown.type = "NONE";
    EventSpec own = unknown;
    own.mode = 'S';
    own.text = "Own letter";
    Batch({ s, n, unknown, own, s });
    EXPECT_EQ(audits.GetCount(), 5);
    EXPECT_TRUE(ui.notified.empty());
    EXPECT_EQ(ui.beeps.size(), 1u);
    EXPECT_EQ(ui.logTexts, (std::vector<std::string> { "Logged off", "Own letter", "Logged off" }));
    EXPECT_STREQ(audits.GetRec(2)->szTypeText, "") << "an unknown type is stored with empty names";
    EXPECT_EQ(Queued(), 0);
}

TEST_F(AuditTables, EachBatchTellsTheWindowsOnlyTheEventsItAppended)
{
    // What the windows hear: the rows each hint flags, "all" for no hint.
    struct Heard : CTableUpdateListener {
        // The listener registers here and unregisters in its destructor, so it hears only the
        // updates of this test.
        Heard() { KvAddTableListener(this); }
        ~Heard() override { KvRemoveTableListener(this); }
        void OnTableUpdate(uint16_t id, const fw::RowHint* hint) override
        {
            if (id == CAuditTable::kTableId)
                hints.push_back(hint == nullptr ? std::vector<int> { -1 } : hint->Rows());
        }
        std::vector<std::vector<int>> hints;
    } heard;
    EventSpec e;
    e.type = "SUSP";
    Batch({ e, e, e });
    Batch({ e, e });
    ASSERT_EQ(heard.hints.size(), 2u);
    EXPECT_EQ(heard.hints[0], (std::vector<int> { 0, 1, 2 }));
    // Row numbers are the table positions of the appended events: the table already holds 3, so
    // the new ones are rows 3 and 4.
    EXPECT_EQ(heard.hints[1], (std::vector<int> { 3, 4 })) << "not the first batch's events again";
    // A trail emptied at the end of a session starts its rows at 0 again.
    audits.Free();
    Batch({ e });
    ASSERT_EQ(heard.hints.size(), 3u);
    EXPECT_EQ(heard.hints[2], std::vector<int> { 0 });
}

TEST_F(AuditTables, TheHundredAndFirstPopUpIsStoredButNotQueued)
{
    // The queue has 100 slots; event index 100 is stored in the table but finds no slot.
    std::vector<EventSpec> batch(101);
    for (int i = 0; i < 101; ++i)
        batch[static_cast<size_t>(i)].key = i + 1;
    Batch(batch);
    EXPECT_EQ(audits.GetCount(), 101);
    EXPECT_EQ(Queued(), 100);
    for (int32_t slot : AuditDisplayQueue())
        EXPECT_NE(slot, 100);
    EXPECT_EQ(ui.notified.size(), 1u);
}

TEST_F(AuditTables, QueueWrapsToTheFrontOnceTheRunOfUsedSlotsReachesTheEnd)
{
    // AuditQueuePush writes after the run of used slots that begins at the first used one, and
    // starts again from slot 0 when that run reaches the last slot. With all 100 in use it returns
    // false. Trace: {2, 3, 7} gives 4, {0, 98, 99} gives 1, and slots 95 to 99 give 0.
    struct Case {
        std::vector<int> used; // slots in use before the push
        int expected; // slot written, -1 dropped
    };
    std::vector<int> tail;
    for (int i = 95; i < 100; ++i)
        tail.push_back(i);
    std::vector<int> all;
    for (int i = 0; i < 100; ++i)
        all.push_back(i);
    std::vector<int> allButTen = all;
    allButTen.erase(allButTen.begin() + 10);
    const Case cases[] = {
        { {}, 0 },
        { { 0, 1, 2 }, 3 },
        { { 5, 6 }, 7 }, // leading free slots are skipped
        { { 2, 3, 7 }, 4 },
        { tail, 0 }, // the run reaches the end: back to the front
        { { 0, 98, 99 }, 1 },
        { allButTen, 10 },
        { all, -1 },
    };
    for (const Case& c : cases) {
        ClearAuditDisplayQueue();
        for (int slot : c.used)
            AuditDisplayQueue()[static_cast<size_t>(slot)] = 1000 + slot;
        EXPECT_EQ(AuditQueuePush(7), c.expected >= 0);
        if (c.expected >= 0) {
            EXPECT_EQ(AuditDisplayQueue()[static_cast<size_t>(c.expected)], 7) << c.used.size();
        }
    }
}

TEST_F(AuditTables, TextIsCutToTheRecordAndToTheMessage)
{
    // The stored text is the shortest of the announced length, the text actually sent and 256
    // characters. Trace: 300 announced gives 256, 999 announced with 20 sent gives 20, and 5
    // announced gives 5.
    struct Case {
        std::string text;
        int announced;
        size_t expected;
    };
    const Case cases[] = {
        { std::string(300, 'a'), 300, 256 }, // longer than the record holds
        { std::string(256, 'b'), 256, 256 },
        { std::string(20, 'c'), 999, 20 }, // the message ends first
        { std::string(20, 'd'), 5, 5 },
        { "", 0, 0 },
    };
    for (const Case& c : cases) {
        EventSpec e;
        e.type = "SUSP";
        e.text = c.text;
        e.length = c.announced;
        Feed(audits, 72, EventRecord(e));
        ASSERT_GT(audits.GetCount(), 0);
        EXPECT_EQ(std::string(audits.GetRec(audits.GetCount() - 1)->szText), c.text.substr(0, c.expected));
    }
    // A record that ends inside its fixed fields is dropped.
    const int before = audits.GetCount();
    // 102 characters end inside the 103 characters of fixed fields, so the record is dropped.
    Feed(audits, 72, EventRecord(EventSpec {}).substr(0, 102));
    EXPECT_EQ(audits.GetCount(), before);
}

TEST_F(AuditTables, SubscriptionResendsBothResumeKeysAndFreeStartsOver)
{
    // UpdateReq returns 0 until Load has run.
    EXPECT_EQ(audits.UpdateReq(), 0) << "no subscription before the session loads the table";
    EventSpec y;
    y.key = 345;
    y.type = "SUSP";
    EventSpec other = y;
    other.key = 17;
    other.stream = 'N';
    Batch({ y, other });
    router.ClearRecord();
    // After a reconnect the next subscription goes on from both keys.
    ASSERT_EQ(audits.UpdateReq(), 1);
    ASSERT_TRUE(VORLInfoReqEnd());
    ASSERT_EQ(RequestKeys(router, 72).size(), 1u);
    // The key is the user code in 12 characters followed by the 8-digit keys of stream Y and of
    // the other stream, 345 and 17 here.
    EXPECT_EQ(RequestKeys(router, 72)[0], "TRADER01    0000034500000017");
    router.Reply({ End() });
    ASSERT_EQ(app.VORLInfoReqRecv(), 1);

    // Free empties the table, clears both keys and stops the subscription until Load runs again,
    // so the next request starts from zeros.
    audits.Free();
    EXPECT_EQ(audits.GetCount(), 0);
    EXPECT_EQ(audits.UpdateReq(), 0);
    audits.Load();
    router.ClearRecord();
    ASSERT_EQ(audits.UpdateReq(), 1);
    ASSERT_TRUE(VORLInfoReqEnd());
    EXPECT_EQ(RequestKeys(router, 72)[0], "TRADER01    0000000000000000");
}

TEST_F(AuditTables, SnapshotLoopsLoadGroupsThenTypesThenTheUsersOverrides)
{
    FreeAudit();
    std::vector<AuditOverride> saved { { "SESS", "LOGN", 'N' } };
    std::vector<uint8_t> bytes;
    // WriteAuditOverrides builds the bytes of a saved file, which are put where the session reads
    // "audits.kv".
    ASSERT_TRUE(WriteAuditOverrides(saved, bytes));
    std::ofstream(folder / "audits.kv", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    // The group loop asks again from the key of the last record until a record carries the last
    // flag: first with 00000000, then with 00000004. Types need one request, and the overrides are
    // read afterwards.
    router.Reply({ { 77, GroupRecord(4, "SESS", "Session events") }, End() });
    router.Reply({ { 77, GroupRecord(5, "TRAD", "Trading events", true) }, End() });
    router.Reply({ { 76, TypeRecord(9, "SESS", "LOGN", "User logged on", 'P', true) }, End() });
    ASSERT_EQ(groups.Load(), 1);
    ASSERT_EQ(types.Load(), 1);
    EXPECT_EQ(RequestKeys(router, 77),
        (std::vector<std::string> { "TRADER01    00000000", "TRADER01    00000004" }));
    EXPECT_EQ(RequestKeys(router, 76), std::vector<std::string> { "TRADER01    00000000" });
    ASSERT_EQ(groups.GetCount(), 2);
    ASSERT_EQ(types.GetCount(), 1);
    EXPECT_STREQ(types.GetRec(0)->szGroupName, "Session events");
    EXPECT_STREQ(types.GetRec(0)->szOverride, "N") << "the user's letter is read back after the load";
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AuditTables, OverridesFileRoundTripsAndSkipsUnknownTypes)
{
    // The file holds a two-byte count, low byte first, then 12 bytes per type: the group in 5
    // bytes, the type in 5 bytes, the letter and a NUL; types with no override are written with a
    // NUL letter.
    types.GetRec(0)->szOverride[0] = 'N';
    types.GetRec(2)->szOverride[0] = 'S';
    ASSERT_EQ(types.SaveOverrides(), 1);
    std::ifstream in(folder / "audits.kv", std::ios::binary);
    const std::string file { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::string expected("\x04\x00", 2);
    expected += std::string("SESS\0LOGN\0N\0", 12);
    expected += std::string("SESS\0LOGF\0\0\0", 12);
    expected += std::string("TRAD\0SUSP\0S\0", 12);
    expected += std::string("XXXX\0ODD\0\0\0\0", 12);
    EXPECT_EQ(file, expected);

    // The host no longer sends two of the types: their entries are left out
    // on reading, and the next save writes only the current types.
    FreeAudit();
    Feed(groups, 77, GroupRecord(1, "SESS", "Session events", true));
    Feed(types, 76, TypeRecord(1, "SESS", "LOGF", "User logged off", 'S'));
    Feed(types, 76, TypeRecord(2, "TRAD", "SUSP", "Suspension", 'N'));
    // The new type matches no stored entry, so it keeps no override.
    Feed(types, 76, TypeRecord(3, "NEW", "TYPE", "A new type", 'P', true));
    ASSERT_EQ(types.LoadOverrides(), 1);
    EXPECT_STREQ(types.GetRec(0)->szOverride, "");
    EXPECT_STREQ(types.GetRec(1)->szOverride, "S");
    EXPECT_STREQ(types.GetRec(2)->szOverride, "");
    // Only current types are written: the count is 3, in table order, with TRAD SUSP second.
    ASSERT_EQ(types.SaveOverrides(folder / "again.kv"), 1);
    std::ifstream again(folder / "again.kv", std::ios::binary);
    const std::string second { std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>() };
    ASSERT_EQ(second.size(), 2u + 3 * 12);
    EXPECT_EQ(second.substr(0, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(second.substr(2 + 12, 12), std::string("TRAD\0SUSP\0S\0", 12));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AuditTables, OverridesAreSavedWhenTheSessionEndsOnly)
{
    // Free writes the overrides only while a session is set in ps; without one, nothing is
    // written.
    types.GetRec(1)->szOverride[0] = 'P';
    types.Free(); // no session: nothing is written
    EXPECT_FALSE(std::filesystem::exists(folder / "audits.kv"));

    Feed(types, 76, TypeRecord(1, "SESS", "LOGN", "User logged on", 'P', true));
    ASSERT_EQ(types.LoadOverrides(), 1); // the session's start found no file yet
    types.GetRec(0)->szOverride[0] = 'S';
    {
        CSessionCore session;
        ps = &session;
        types.Free();
        ps = nullptr;
    }
    EXPECT_EQ(types.GetCount(), 0);
    Feed(types, 76, TypeRecord(1, "SESS", "LOGN", "User logged on", 'P', true));
    ASSERT_EQ(types.LoadOverrides(), 1);
    EXPECT_STREQ(types.GetRec(0)->szOverride, "S");
}

TEST_F(AuditTables, DamagedOrMissingOverridesFiles)
{
    // The user's own file always loads with result 1. A damaged file is renamed with ".damaged"
    // and a box names both paths. An entry without a terminator uses its 4 characters, an invalid
    // letter is skipped, and bytes after the counted entries are ignored.
    struct Case {
        const char* name;
        std::string bytes;
        bool damaged;
        char override; // of type 0 afterwards
    };
    const Case cases[] = {
        { "count beyond the bytes", std::string("\x02\x00", 2) + std::string("SESS\0LOGN\0S\0", 12), true,
            0 },
        { "no count", std::string("\x01", 1), true, 0 },
        { "no terminator in a code: its 4 characters",
            std::string("\x01\x00", 2) + std::string("SESSXLOGN\0S\0", 12), false, 'S' },
        { "letter that is no mode", std::string("\x01\x00", 2) + std::string("SESS\0LOGN\0Q\0", 12), false,
            0 },
        { "valid entry, trailing bytes",
            std::string("\x01\x00", 2) + std::string("SESS\0LOGN\0P\0", 12) + "xyz", false, 'P' },
    };
    const std::filesystem::path file = folder / "audits.kv";
    const std::filesystem::path aside = folder / "audits.kv.damaged";
    for (const Case& c : cases) {
        types.GetRec(0)->szOverride[0] = 0;
        ui.boxes.clear();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // The user's own file never fails the load: a damaged one is set aside.
        EXPECT_EQ(types.LoadOverrides(), 1) << c.name;
        EXPECT_EQ(types.GetRec(0)->szOverride[0], c.override) << c.name;
        if (c.damaged) {
            ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
            EXPECT_NE(ui.boxes[0].text.find(file.string() + " "), std::string::npos) << ui.boxes[0].text;
            EXPECT_NE(ui.boxes[0].text.find(aside.string()), std::string::npos) << ui.boxes[0].text;
            EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
            std::ifstream kept(aside, std::ios::binary);
            EXPECT_EQ(
                std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), c.bytes);
            // Removes the set-aside copy, so the next damaged case can be renamed again.
            std::filesystem::remove(aside);
            // A file the user names is not the user's own: it says it cannot be read, and stays.
            std::ofstream(folder / "chosen.kv", std::ios::binary | std::ios::trunc) << c.bytes;
            ui.boxes.clear();
            // A chosen file that is damaged returns 0 and shows the restore error as a hand icon
            // box, and it is left in place.
            EXPECT_EQ(types.LoadOverrides(folder / "chosen.kv"), 0) << c.name;
            ASSERT_EQ(ui.boxes.size(), 1u) << c.name;
            EXPECT_EQ(ui.boxes[0].text, Kv32AlertString(IDS_CANNOT_RESTORE_ALERTS));
            EXPECT_EQ(ui.boxes[0].flags & fw::MB_ICONMASK, fw::MB_ICONHAND);
            EXPECT_TRUE(std::filesystem::exists(folder / "chosen.kv"));
        } else {
            EXPECT_TRUE(ui.boxes.empty()) << c.name;
        }
    }
    // A missing file leaves the overrides as they are and counts as read.
    std::filesystem::remove(folder / "audits.kv");
    types.GetRec(0)->szOverride[0] = 'N';
    EXPECT_EQ(types.LoadOverrides(), 1);
    EXPECT_EQ(types.GetRec(0)->szOverride[0], 'N');

    // A file that cannot be written shows the save error.
    ui.boxes.clear();
    // The parent folder does not exist, so the write fails, and the save returns 0 with the save
    // error.
    EXPECT_EQ(types.SaveOverrides(folder / "no-such-folder" / "audits.kv"), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, Kv32AlertString(IDS_CANNOT_SAVE_ALERTS));
}

} // namespace
} // namespace kv32test
