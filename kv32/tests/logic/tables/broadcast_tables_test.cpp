// The exchange-message and news tables over the scripted router: the fixed
// records as the host sends them, announcements, pop-ups over receive steps,
// repeats and the one log entry per item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kv32/logic/res/ids.h"
#include "kv32/logic/tables/alert_log_port.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/router/info_req.h"
#include "support/kv32_fixture.h"
#include "support/log_recorder.h"

namespace kv32test {
namespace {

// A broadcast 194 of 709 characters, field by field.
std::string MessageRecord(const std::string& seq, char mode, char status, const std::string& text,
    const std::string& toUser = "TRADER01", const std::string& ref = "    ")
{
    std::string r = Pad(seq, 8) + Pad("EXCH", 12) + Pad("OPERATOR", 12) + Pad("FIRM1", 12) + Pad(toUser, 12);
    r += 'D';
    r += "093015";
    r += mode;
    r += status;
    r += Pad(text, 640) + Pad(ref, 4);
    return r;
}

// A broadcast 195 of 188 characters, field by field.
std::string NewsRecord(const std::string& id, char mode, const std::string& title, char status = 'S')
{
    std::string r = Pad(id, 8) + Pad("EDITOR", 12) + "ECON" + "EN" + Pad("FIRM1", 12) + Pad("INSTR0000001", 12);
    r += "20261210";
    r += "101500";
    r += Pad(title, 40) + Pad("news/2026/1210.txt", 80);
    r += 'X';
    r += 'Y';
    r += mode;
    r += status;
    return r;
}

class BroadcastTables : public Kv32Fixture {
protected:
    BroadcastTables()
    {
        KvSetReplyPartners(nullptr); // the tables themselves take the broadcasts
        KvSetAlertLog(&log);
        // Each table registers itself in this static list, so the tables outlive the fixture;
        // freeing all of them here makes every test start with empty tables.
        for (CVorlPermTarget* t : CVorlPermTarget::apPermTargets)
            t->Free();
    }
    ~BroadcastTables() override
    {
        // The tables are shared between tests, so they are emptied again on the way out to keep
        // one test's records from reaching the next.
        for (CVorlPermTarget* t : CVorlPermTarget::apPermTargets)
            t->Free();
        // This runs in the destructor body, before the log member is destroyed, so no table is
        // left holding a pointer to it.
        KvSetAlertLog(nullptr);
    }
    // The broadcasts arrive in the reply to a blocking request (whose own
    // reply is empty).
    void Receive(std::vector<Msg> packet)
    {
        // End() closes the scripted reply; the broadcasts in front of it are dispatched to their
        // tables while the request below is being answered.
        packet.push_back(End());
        router.Reply(packet);
        // The 20-byte key is the user padded to 12 ("TRADER01" plus four spaces) followed by an
        // 8-digit start key of zeros, which matches the length argument.
        const char key[] = "TRADER01    00000000";
        ASSERT_EQ(VORLInfoReq(CSubTable73::kRequest, key, 20, &NewsTypeTable()), 1);
    }

    RecordingLog log;
    // These references are bound once per fixture to the shared tables that the free loops above
    // clear.
    CExchMessageTable& messages = ExchMessageTable();
    CNewsTable& news = NewsTable();
};

TEST_F(BroadcastTables, MessageRecordFields)
{
    // 8 + 4×12 + 1 + 6 + 1 + 1 + 640 + 4 = 709, so this check keeps the helper in step with the
    // record layout.
    ASSERT_EQ(MessageRecord("1", 'N', 'S', "").size(), 709u);
    Receive({ { 194, MessageRecord("00000007", 'N', 'S', "Market opens\r\nat ten", "TRADER01", "  42") } });
    ASSERT_EQ(messages.GetCount(), 1);
    ExchMessageRec rec;
    messages.GetRec(0, rec);
    EXPECT_EQ(rec.nIndex, 0);
    EXPECT_STREQ(rec.szKey, "00000007");
    EXPECT_STREQ(rec.szFromFirm, "EXCH");
    EXPECT_STREQ(rec.szFromUser, "OPERATOR");
    EXPECT_STREQ(rec.szToFirm, "FIRM1");
    EXPECT_STREQ(rec.szToUser, "TRADER01");
    EXPECT_EQ(rec.cDataFeed, 'D');
    EXPECT_EQ(rec.time.GetHour(), 9);
    EXPECT_EQ(rec.time.GetMinute(), 30);
    EXPECT_EQ(rec.time.GetSecond(), 15);
    // The received text keeps its CR LF, while the display copy below has each line break turned
    // into a single space.
    EXPECT_STREQ(rec.szReceived, "Market opens\r\nat ten");
    EXPECT_STREQ(rec.szMessage, "Market opens at ten");
    EXPECT_EQ(rec.nReference, 42);
    EXPECT_EQ(messages.GetMessageText("00000007"), "Market opens\r\nat ten");
    // A key that the table does not hold gets this fixed text instead of an empty string.
    EXPECT_EQ(messages.GetMessageText("00000008"), "No Message was found");
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0].nKind, LOG_KIND_MESSAGE);
    // The log entry holds the flattened display text, not the raw received text.
    EXPECT_EQ(log.notes[0].text, "Market opens at ten");

    // A blank reference is none; a record one byte short is left out.
    Receive({ { 194, MessageRecord("00000008", 'N', 'S', "x") },
        { 194, MessageRecord("00000009", 'N', 'S', "y").substr(0, 708) } });
    // The 708-byte record is not stored, so the only entries are 00000007 and the new 00000008.
    ASSERT_EQ(messages.GetCount(), 2);
    // Index 1 is 00000008, whose four-space reference field gives -1, whereas "  42" above gave
    // 42.
    EXPECT_EQ(messages.GetRec(1)->nReference, -1);
}

TEST_F(BroadcastTables, ThreePopUpMessagesBeepNowAndPopUpOnePerReceiveStep)
{
    Receive({ { 194, MessageRecord("1", 'P', 'S', "one") }, { 194, MessageRecord("2", 'P', 'S', "two") },
        { 194, MessageRecord("3", 'P', 'S', "three") } });
    // Each pop-up beeps as soon as it arrives, with a beep type of 0.
    EXPECT_EQ(ui.beeps, (std::vector<unsigned> { 0, 0, 0 }));
    // After three pop-ups this is 2, which is the index of the third record.
    EXPECT_EQ(messages.m_nLastPopup, 2);
    // The pop-ups are only posted later, from receive steps.
    EXPECT_TRUE(ui.posted.empty());
    // There are four steps but only three posts: each step posts one pending pop-up, and the
    // fourth finds none left.
    for (int step = 0; step < 4; ++step)
        app.DoReceive();
    EXPECT_EQ(ui.posted, (std::vector<unsigned> { ID_MESSAGE_OPEN_NEXT, ID_MESSAGE_OPEN_NEXT, ID_MESSAGE_OPEN_NEXT }));
}

TEST_F(BroadcastTables, StatusLineMessageBeepsOnceAtTheEndOfTheBatch)
{
    // The lowercase status 's' is still shown, the same as 'S'.
    Receive({ { 194, MessageRecord("1", 'S', 's', "halt\r\nsoon") }, { 194, MessageRecord("2", 'S', 'S', "b") } });
    // In the highlight colours that the alert log's lines have, not as plain status text.
    EXPECT_EQ(ui.logTexts, (std::vector<std::string> { "halt soon", "b" }));
    EXPECT_TRUE(ui.statusTexts.empty());
    // A status-line batch gives a single exclamation beep at its end, not one beep per record.
    EXPECT_EQ(ui.beeps, std::vector<unsigned> { fw::MB_ICONEXCLAMATION });
}

TEST_F(BroadcastTables, MessageNotSentForShowingIsStoredAndLoggedButNeverAnnounced)
{
    // Status 'D' keeps a record from being shown in every display mode.
    for (char mode : { 'P', 'S', 'N' }) {
        messages.Free();
        log.notes.clear();
        ui.beeps.clear();
        Receive({ { 194, MessageRecord("1", mode, 'D', "deleted") } });
        EXPECT_EQ(messages.GetCount(), 1) << mode;
        EXPECT_EQ(log.notes.size(), 1u) << mode;
        EXPECT_TRUE(ui.beeps.empty()) << mode;
        EXPECT_TRUE(ui.statusTexts.empty()) << mode;
        EXPECT_TRUE(ui.logTexts.empty()) << mode;
        EXPECT_EQ(messages.m_nPopupCount, 0) << mode;
    }
    EXPECT_TRUE(ui.posted.empty());
}

TEST_F(BroadcastTables, RepeatedMessageUpdatesInPlaceWithoutASecondLogEntry)
{
    Receive({ { 194, MessageRecord("5", 'N', 'S', "first") }, { 194, MessageRecord("6", 'N', 'S', "other") } });
    // This repeats key 5 with new text and the reference "   7".
    Receive({ { 194, MessageRecord("5", 'N', 'S', "first, corrected", "TRADER01", "   7") } });
    ASSERT_EQ(messages.GetCount(), 2);
    // The repeated key keeps its slot at index 0 instead of being appended.
    EXPECT_EQ(messages.GetRec(0)->nIndex, 0);
    EXPECT_STREQ(messages.GetRec(0)->szMessage, "first, corrected");
    EXPECT_EQ(messages.GetRec(0)->nReference, 7);
    // There are only two log entries, for keys 5 and 6; the repeat was not logged again.
    EXPECT_EQ(log.notes.size(), 2u);

    // After a new logon the same message is new to the table but logged once.
    messages.Free();
    Receive({ { 194, MessageRecord("5", 'N', 'S', "first") } });
    EXPECT_EQ(messages.GetCount(), 1);
    // The table stores key 5 again, but the log already has an entry for it, so the count stays at
    // 2.
    EXPECT_EQ(log.notes.size(), 2u);
}

TEST_F(BroadcastTables, NewsRecordFieldsAndNames)
{
    // 8+12+4+2+12+12+8+6+40+80+1+1+1+1 = 188.
    ASSERT_EQ(NewsRecord("1", 'N', "").size(), 188u);
    // A news type record is an 8-character key, a 4-character code, a 30-character name ("Economy"
    // plus 23 spaces) and a one-character flag; the tables fed here supply the names that the news
    // record is resolved against.
    FeedRecord(NewsTypeTable(), 73, "00000001ECONEconomy" + std::string(23, ' ') + "1");
    FeedRecord(LanguageTable(), 65, "00000001ENEnglish" + std::string(23, ' ') + "1");
    FeedRecord(ParticipantTable(), 19, std::string("00000001FIRM1       First Broker") + std::string(137, ' '));
    // A lowercase status 'p' is used to check that the stored status comes out as "P".
    Receive({ { 195, NewsRecord("00000012", 'N', "Rates unchanged", 'p') } });
    ASSERT_EQ(news.GetCount(), 1);
    NewsRec rec;
    news.CopyRec(0, rec);
    EXPECT_EQ(rec.nNewsId, 12);
    EXPECT_STREQ(rec.szUser, "EDITOR");
    EXPECT_STREQ(rec.szTypeCode, "ECON");
    EXPECT_STREQ(rec.szType, "Economy");
    EXPECT_STREQ(rec.szLanguageCode, "EN");
    EXPECT_STREQ(rec.szLanguage, "English");
    EXPECT_STREQ(rec.szIssuerCode, "FIRM1");
    EXPECT_STREQ(rec.szIssuer, "First Broker");
    EXPECT_STREQ(rec.szSecurityCode, "INSTR0000001");
    EXPECT_STREQ(rec.szSecurity, ""); // no such security held
    // The date and time fields are joined back into one 14-digit stamp.
    EXPECT_EQ(rec.dateTime.FormatDateTimeASN(), "20261210101500");
    EXPECT_STREQ(rec.szTitle, "Rates unchanged");
    EXPECT_STREQ(rec.szFileName, "news/2026/1210.txt");
    EXPECT_EQ(rec.cFlag1, 'X');
    EXPECT_EQ(rec.cFlag2, 'Y');
    EXPECT_STREQ(rec.szStatus, "P");
    // A new head carries no body until AttachBody is called.
    EXPECT_EQ(rec.nBodyLength, 0);
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0].nKind, LOG_KIND_NEWS);
    EXPECT_EQ(log.notes[0].nId, 12);
}

TEST_F(BroadcastTables, NewsAnnouncements)
{
    Receive({ { 195, NewsRecord("1", 'P', "pop") } });
    // Like pop-up messages, a pop-up news item beeps at once with type 0 and posts on a later
    // receive step.
    EXPECT_EQ(ui.beeps, std::vector<unsigned> { 0 });
    app.DoReceive();
    app.DoReceive();
    EXPECT_EQ(ui.posted, std::vector<unsigned> { ID_NEWS_NEW_HEADLINE });
    Receive({ { 195, NewsRecord("2", 'S', "status line") }, { 195, NewsRecord("3", 'N', "quiet") } });
    // The 'S' item adds one exclamation beep, and the 'N' item adds neither a beep nor log text.
    EXPECT_EQ(ui.beeps, (std::vector<unsigned> { 0, fw::MB_ICONEXCLAMATION }));
    EXPECT_EQ(ui.logTexts, std::vector<std::string> { "status line" }) << "in the highlight colours";
    EXPECT_TRUE(ui.statusTexts.empty());
    // Neither of the later items posts a new headline.
    EXPECT_EQ(ui.posted.size(), 1u);
}

TEST_F(BroadcastTables, NewsIdZeroAfterLogonIsStoredAndARepeatDropsTheBody)
{
    // Id 0 is stored like any other id.
    Receive({ { 195, NewsRecord("0", 'N', "zero") }, { 195, NewsRecord("4", 'N', "four") },
        { 195, NewsRecord("9", 'N', "nine") } });
    ASSERT_EQ(news.GetCount(), 3);
    EXPECT_EQ(news.GetRec(0)->nNewsId, 0);
    news.AttachBody(1, "the body");
    // The body length is that of "the body", which is 8.
    EXPECT_EQ(news.GetRec(1)->nBodyLength, 8);

    // Id 4 again, lower than the last: updated in place, body gone, no second entry.
    Receive({ { 195, NewsRecord("4", 'N', "four, again", 'R') } });
    ASSERT_EQ(news.GetCount(), 3);
    EXPECT_EQ(news.GetRec(1)->nIndex, 1);
    EXPECT_STREQ(news.GetRec(1)->szTitle, "four, again");
    EXPECT_STREQ(news.GetRec(1)->szStatus, "R");
    EXPECT_EQ(news.GetRec(1)->nBodyLength, 0);
    // The repeat frees the attached body as well as zeroing its length.
    EXPECT_EQ(news.GetRec(1)->body, nullptr);
    EXPECT_EQ(log.notes.size(), 3u);

    // Id 9 changing after the older 4 did: it is held already, updated in place, not listed twice.
    Receive({ { 195, NewsRecord("9", 'N', "nine, again", 'R') } });
    ASSERT_EQ(news.GetCount(), 3);
    EXPECT_STREQ(news.GetRec(2)->szTitle, "nine, again");
    EXPECT_STREQ(news.GetRec(2)->szStatus, "R");
    EXPECT_EQ(log.notes.size(), 3u);

    // A lower id the table does not hold is a new head.
    Receive({ { 195, NewsRecord("2", 'N', "two") } });
    EXPECT_EQ(news.GetCount(), 4);

    // After a new logon the same heads come again: stored, each logged once.
    news.Free();
    Receive({ { 195, NewsRecord("0", 'N', "zero") }, { 195, NewsRecord("4", 'N', "four") } });
    EXPECT_EQ(news.GetCount(), 2);
    // The count was 4 after id 2 was logged; ids 0 and 4 were logged before the Free, so the count
    // does not grow.
    EXPECT_EQ(log.notes.size(), 4u);
}

TEST_F(BroadcastTables, NewsStatusTexts)
{
    const struct {
        char letter;
        const char* en;
        const char* hu;
    } cases[] = { { 'P', "P", "F" }, { 'p', "P", "F" }, { 'F', "F", "H" }, { 'f', "F", "H" }, { 'R', "R", "T" },
        { 'r', "R", "T" }, { 'S', "S", "E" }, { 'x', "S", "E" }, { ' ', "S", "E" } };
    for (const auto& c : cases) {
        EXPECT_EQ(CNewsTable::GetStatusText(c.letter), c.en) << c.letter;
        // The language is switched for each case and then set back, so the English check in the
        // next pass still holds.
        fw::setLanguage(fw::Language::Hungarian);
        EXPECT_EQ(CNewsTable::GetStatusText(c.letter), c.hu) << c.letter;
        fw::setLanguage(fw::Language::English);
    }
}

TEST_F(BroadcastTables, NewsTypeSnapshotLoop)
{
    // Two replies are queued in order: the first record ends in '0' and a second request follows,
    // while the second record ends in '1' and no third request is sent.
    router.Reply({ { 73, "00000001ECONEconomy" + std::string(23, ' ') + "0" }, End() });
    router.Reply({ { 73, "00000002POLIPolitics" + std::string(22, ' ') + "1" }, End() });
    EXPECT_EQ(NewsTypeTable().Load(), 1);
    ASSERT_EQ(NewsTypeTable().GetCount(), 2);
    const std::vector<Msg> sent = router.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].type, 73);
    EXPECT_EQ(sent[0].bytes, "TRADER01    00000000");
    // The follow-up request carries the key of the last record received, 00000001, in place of the
    // zero start key.
    EXPECT_EQ(sent[1].bytes, "TRADER01    00000001");
    NewsTypeRec rec;
    NewsTypeTable().GetRec(1, rec);
    EXPECT_STREQ(rec.szKey, "00000002");
    EXPECT_STREQ(rec.szCode, "POLI");
    EXPECT_STREQ(rec.szName, "Politics");
    // The lookup by code returns the index that the record was stored at.
    EXPECT_EQ(NewsTypeTable().FindByCode("POLI"), 1);
}

} // namespace
} // namespace kv32test
