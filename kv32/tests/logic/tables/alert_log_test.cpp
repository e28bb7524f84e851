// The alert log: what each kind of entry holds, how a new entry reaches the
// status bar, and the log as the sink of the broadcast tables' notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "kv32/logic/host/app_startup.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/profile_settings.h"
#include "support/kv32_fixture.h"

namespace kv32test {
namespace {

// Installed as the log's notification by the constructor, so ui.notified holds exactly the posts
// made by AddEntry; the destructor puts the saved value back.
constexpr unsigned kLogNotify = 0xC321;

class AlertLog : public Kv32Fixture {
protected:
    // The log table and fLogDisplay are globals that outlive a test, so both are emptied after the
    // alert tables are linked into the shared table set.
    AlertLog()
    {
        savedNotify = KvNotifications().logNotify;
        KvNotifications().logNotify = kLogNotify;
        KvConnectAlertTables(KvTables());
        log.Free();
        fLogDisplay = 0;
    }
    // Empties the log and clears the display flag before restoring the saved notification, so the
    // next test starts with no entries and no pending post.
    ~AlertLog() override
    {
        log.Free();
        fLogDisplay = 0;
        KvNotifications().logNotify = savedNotify;
    }
    // Every entry differs only in its text; the firm code and the value 5 with 0 decimals stay the
    // same.
    static CLogEntry Entry(const std::string& text)
    {
        CLogEntry e;
        e.InitKind2000(1, "FIRM1", text, CDouble(5.0, 0));
        return e;
    }

    // Bound in the member initialiser, before the constructor body runs, so the constructor's Free
    // empties the same table the tests read through log.
    CAlertLogTable& log = AlertLogTable();
    unsigned savedNotify = 0;
};

// The first shown entry posts the notification and sets fLogDisplay to 1. While the flag stays 1,
// each later shown entry beeps and writes its text instead, and an entry added with 0 is stored
// with no sound or text. Trace: "first" posts, "second" beeps, "not shown" does nothing, "third"
// beeps, which gives two beeps and two texts.
TEST_F(AlertLog, TheFirstShownEntryPostsTheNotificationLaterOnesBeepAndDraw)
{
    log.AddEntry(Entry("first"), 1);
    EXPECT_EQ(ui.notified, (std::vector<unsigned> { kLogNotify }));
    EXPECT_TRUE(ui.beeps.empty());
    EXPECT_TRUE(ui.logTexts.empty());
    EXPECT_EQ(fLogDisplay, 1);
    // nCurrentLog follows the index of the newest entry: 0 after the first of them and 3 after the
    // fourth.
    EXPECT_EQ(nCurrentLog, 0);

    log.AddEntry(Entry("second"), 1);
    log.AddEntry(Entry("not shown"), 0);
    log.AddEntry(Entry("third"), 1);
    EXPECT_EQ(ui.notified.size(), 1u) << "while the first is pending nothing more is posted";
    EXPECT_EQ(ui.beeps, (std::vector<unsigned> { fw::MB_ICONEXCLAMATION, fw::MB_ICONEXCLAMATION }));
    EXPECT_EQ(ui.logTexts, (std::vector<std::string> { "second", "third" }));
    EXPECT_EQ(nCurrentLog, 3);
    // Every entry is stored, whatever its show flag, and AddEntry numbers them in order, so each
    // nIndex equals its position.
    ASSERT_EQ(log.GetCount(), 4);
    for (int i = 0; i < log.GetCount(); ++i)
        EXPECT_EQ(log.GetRec(i)->nIndex, i);

    // Once the status bar is free again, the next one is posted again.
    fLogDisplay = 0;
    log.AddEntry(Entry("fourth"), 1);
    // A second post shows that the flag alone decides between posting and beeping.
    EXPECT_EQ(ui.notified.size(), 2u);
}

TEST_F(AlertLog, WhatEachKindHolds)
{
    // Fixing the application clock makes the stamps predictable: the 0x1000 entry takes day 10
    // from it, and kinds 5000, 6000 and 7000 join its day to a time of day of their own.
    CDateTime::AdjustKvTime(CDateTime(2026, 12, 10, 15, 0, 0));
    const CDateTime at(2026, 12, 1, 9, 30, 15);
    CLogEntry e;
    // The user code arrives padded with blanks and is stored trimmed; nIndex and nTag stay -1
    // until AddEntry gives the entry a place.
    e.InitKind1000(4, "TRADER01    ", "user text", CDouble(1.5, 1));
    EXPECT_EQ(e.nKind, 0x1000);
    EXPECT_EQ(e.nFigure, 4);
    EXPECT_STREQ(e.szUser, "TRADER01");
    EXPECT_EQ(e.nIndex, -1);
    EXPECT_EQ(e.nTag, -1);
    EXPECT_EQ(e.time.GetDay(), 10);

    // Unlike the user code of kind 0x1000, the security code is not trimmed, and the plain double
    // 12.345 is stored with 2 decimals.
    e.InitKind3000(2, "0BRD1INSTR000 01", "Main board", "SEC1", "text", 12.345);
    EXPECT_STREQ(e.szSecurity, "0BRD1INSTR000 01") << "kept as it is";
    EXPECT_STREQ(e.szBoardName, "Main board");
    EXPECT_STREQ(e.szShortName, "SEC1");
    EXPECT_EQ(e.value.GetDecimal(), 2u);

    e.InitKind4000(at, "A headline");
    EXPECT_EQ(e.time, at);
    EXPECT_EQ(e.nFigure, 0);

    e.InitKind5000(at, "TRADER02", "message");
    EXPECT_EQ(e.time, CDateTime(2026, 12, 10, 9, 30, 15)) << "today with the message's time of day";
    EXPECT_STREQ(e.szUser, "TRADER02");

    e.InitKind6000(at, "SUPERVISOR", "Security Suspend SEC1");
    EXPECT_EQ(e.time, CDateTime(2026, 12, 10, 9, 30, 15));

    // The "hhmmss" string "101112" gives 10:11:12 on the adjusted day, and the value 7.6 is stored
    // with 0 decimals.
    e.InitKind7000("BRD1", "FIRM1", "count", 7.6, "101112");
    EXPECT_EQ(e.time, CDateTime(2026, 12, 10, 10, 11, 12));
    EXPECT_STREQ(e.szBoardName, "BRD1");
    EXPECT_STREQ(e.szFirm, "FIRM1");
    EXPECT_EQ(e.value.GetDecimal(), 0u);
    // Six blanks give no time, so the entry keeps the clock's hour of 15.
    e.InitKind7000("BRD1", "FIRM1", "count", 7, "      ");
    EXPECT_EQ(e.time.GetHour(), 15) << "a blank time keeps the stamp";

    // A 64-character text is stored as 63.
    for (size_t length : { 62u, 63u, 64u, 200u }) {
        // Lengths on both sides of the limit: 62 and 63 are kept whole, while 64 and 200 are cut
        // to 63.
        e.InitKind5000(at, "U", std::string(length, 'm'));
        EXPECT_EQ(std::string(e.szText).size(), std::min<size_t>(length, 63)) << length;
    }
    // A failed EXPECT does not end the test, so this line always runs and puts the real clock back
    // for the tests that follow.
    CDateTime::ResetKvTime();
}

// KvLogOnce returns true only for a note the log does not hold yet. The second round sends the
// same two notes and both are refused. These notes reach the log with no post and no beep.
TEST_F(AlertLog, ItemsSentAgainAreLoggedOnceAndNeverShown)
{
    KvLogNote news;
    news.nKind = LOG_KIND_NEWS;
    news.time = CDateTime(2026, 12, 10, 10, 15, 0);
    news.text = "Rates unchanged";
    news.nId = 7;
    KvLogNote message;
    message.nKind = LOG_KIND_MESSAGE;
    message.user = "TRADER01";
    message.text = std::string(70, 'x'); // compared as stored, cut to 63
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(KvLogOnce(news), round == 0);
        EXPECT_EQ(KvLogOnce(message), round == 0);
    }
    KvLogNote other = news;
    // Moving the time makes a different note with the same id and text, and that note is logged.
    other.time = other.time + 60;
    EXPECT_TRUE(KvLogOnce(other)) << "another heading of the same title";
    // The two notes of the first round plus the moved one.
    ASSERT_EQ(log.GetCount(), 3);
    EXPECT_EQ(log.GetRec(0)->nKind, LOG_KIND_NEWS);
    EXPECT_EQ(log.GetRec(0)->time, news.time);
    EXPECT_TRUE(ui.notified.empty());
    EXPECT_TRUE(ui.beeps.empty());
}

// Load fills six colour categories. SerializeColors writes the colours into a writing archive and
// reads them back from a reading one.
TEST_F(AlertLog, ColourCategoriesAndTheirStoredColours)
{
    log.m_aColors.clear();
    log.m_aColorNames.clear();
    // Load builds both arrays from nothing, which is why they are emptied before the call.
    EXPECT_EQ(log.Load(), 1);
    ASSERT_EQ(log.m_aColors.size(), 6u);
    EXPECT_EQ(log.m_aColorNames.front(), 5480);
    EXPECT_EQ(log.m_aColorNames.back(), 5485);
    // One colour is changed before the write, so the read has to bring back the stored value and
    // not the default.
    log.m_aColors[2] = 0x00FF00;
    fw::Archive out;
    log.SerializeColors(out);
    // All six are zeroed before the read, so only the archive can restore entry 2.
    log.m_aColors.assign(6, 0);
    fw::Archive in(out.bytes());
    log.SerializeColors(in);
    EXPECT_EQ(log.m_aColors[2], 0x00FF00u);
    // A stored array of another length is left aside.
    fw::Archive wrong;
    // A two-element array does not match the six categories, so reading it leaves the table's six
    // colours in place.
    wrong.writeDWordArray(std::vector<uint32_t> { 1, 2 });
    fw::Archive back(wrong.bytes());
    log.SerializeColors(back);
    EXPECT_EQ(log.m_aColors.size(), 6u);
}

} // namespace
} // namespace kv32test
