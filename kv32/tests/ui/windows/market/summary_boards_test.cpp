// The summary window's request cycle and its rows by sector with their total,
// and the boards, markets and instruments windows: their status columns,
// which of Suspend and Unsuspend the status allows in both languages, and the
// 19-byte suspension records for one or several entries; host updates that re-sort the boards
// window or reload its table leave the selection on the boards chosen.
#include "ui/windows/market/market_fixture.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <set>

#include "fw/core/archive.h"
#include "kv32/logic/lists/boards_list.h"
#include "kv32/logic/lists/summary_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/ui/windows/boards_view.h"
#include "kv32/ui/windows/summary_view.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/profile_settings.h"

namespace {

using namespace kv32test;

// Zero-pads the value on the left to width digits, like the record's numeric fields: Digits(42, 6)
// gives "000042". The value's digits must fit the width.
std::string Digits(long long value, int width)
{
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// The eight figures, in the order they appear in a request 27 record.
struct SumFigures {
    long long orders = 0, trades = 0, volume = 0, value = 0, up = 0, down = 0, same = 0, open = 0;
};

// An 89-byte reply record of request 27.
std::string SumRecord(const std::string& sector, const SumFigures& f, const std::string& board = "BRD1",
    const std::string& market = "MKT1", bool last = false)
{
    // Eight bytes "00000001", then sector, market and board padded to four bytes each (20 bytes),
    // six 6-digit and two 16-digit figures (68 bytes) and the last flag: 89 bytes. Market comes
    // before board in the record although the parameters list board first.
    std::string pad4 = sector;
    pad4.resize(4, ' ');
    std::string m = market, b = board;
    m.resize(4, ' ');
    b.resize(4, ' ');
    return "00000001" + pad4 + m + b + Digits(f.orders, 6) + Digits(f.trades, 6) + Digits(f.volume, 16)
        + Digits(f.value, 16) + Digits(f.up, 6) + Digits(f.down, 6) + Digits(f.same, 6) + Digits(f.open, 6)
        + (last ? "1" : "0");
}

class SummaryWindow : public MarketWindows {
protected:
    // Every summary test starts with two known sectors, BNK as Banks and ENR as Energy, and the
    // first market and board current.
    void SetUp() override
    {
        MarketWindows::SetUp();
        Feed(SectorTable(), CSectorTable::kRequest, SectorRecord(1, "BNK", "Banks"));
        Feed(SectorTable(), CSectorTable::kRequest, SectorRecord(2, "ENR", "Energy"));
        MarketTable().m_nCurrent = 0;
        BoardTable().m_nCurrent = 0;
    }
    std::vector<std::string> Names(const CSumDoc& doc) const
    {
        std::vector<std::string> names;
        for (int i = 0; i < doc.GetRowCount(); ++i)
            names.push_back(doc.GetSummaryRow(i)->szName);
        return names;
    }
    static double Value(const CSumDoc& doc, int row, int figure)
    {
        return doc.GetSummaryRow(row)->aValues[figure];
    }
    // Runs one request cycle: the requests the application collects are recorded, each is answered
    // with End and received, and the texts of request 27 are returned.
    std::vector<std::string> Collect()
    {
        router->ClearRecord();
        app->CollectAllRequests();
        VORLInfoReqEnd();
        const std::vector<std::string> sent = Sent(27);
        std::vector<Msg> ends(router->Requests().size(), End());
        router->Reply(ends);
        app->VORLInfoReqRecv();
        return sent;
    }
};

TEST_F(SummaryWindow, AsksEveryCycleWithItsTwentyOneByteKey)
{
    // A ten-second cycle.
    iSumInfoCycle = 10;
    auto* doc = dynamic_cast<CSumDoc*>(app->OpenTable(7, true, true, nullptr));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->title(), "Summary Equities/Main board");
    // The key is the 12 user bytes, eight zeros and a terminating zero byte: 21 bytes.
    EXPECT_EQ(Collect(), (std::vector<std::string> { std::string("TRADER01    00000000") + '\0' }));
    // The clock counts milliseconds: 9000 is still short of the ten-second cycle, 1000 more
    // reaches it.
    clock.advance(9000);
    EXPECT_TRUE(Collect().empty()) << "9 s after the last request";
    clock.advance(1000);
    EXPECT_EQ(Collect().size(), 1u) << "10 s after it";
    // The same market and board find this window again.
    EXPECT_EQ(app->OpenTable(7, true, true, nullptr), doc);
}

TEST_F(SummaryWindow, SectorRowsAndTheirTotal)
{
    CSumDoc doc;
    // Records of another board or market are left out, as the BRD2 and MKT2 steps show.
    doc.m_nMarket = doc.m_nBoard = 0;
    struct Step {
        const char* name;
        std::string record;
        std::vector<std::string> rows;
        double totalOrders;
    };
    // Total orders trace: 10, then 10 + 5 = 15; the repeated BNK record changes nothing; 12
    // replaces 10 for 17; BRD2 and MKT2 leave it; ZZ1 and ZZ2 add one each for 18 and 19; a record
    // cut to 88 bytes, or with "x1" inside the orders digits at offset 22, is dropped whole.
    const Step steps[] = {
        { "the first sector and its total", SumRecord("BNK", { 10, 2, 500, 7000, 1, 1, 0, 8 }), { "Banks", "Total" }, 10 },
        { "a new sector takes the total's place", SumRecord("ENR", { 5, 1, 100, 900, 0, 1, 0, 4 }),
            { "Banks", "Energy", "Total" }, 15 },
        { "the same figures change nothing", SumRecord("BNK", { 10, 2, 500, 7000, 1, 1, 0, 8 }),
            { "Banks", "Energy", "Total" }, 15 },
        { "changed figures overwrite the row", SumRecord("BNK", { 12, 2, 500, 7000, 1, 1, 0, 8 }),
            { "Banks", "Energy", "Total" }, 17 },
        { "another board", SumRecord("ENR", { 99, 1, 1, 1, 1, 1, 1, 1 }, "BRD2"), { "Banks", "Energy", "Total" }, 17 },
        { "another market", SumRecord("ENR", { 99, 1, 1, 1, 1, 1, 1, 1 }, "BRD1", "MKT2"),
            { "Banks", "Energy", "Total" }, 17 },
        { "an unknown sector goes by its code", SumRecord("ZZ1", { 1, 0, 0, 0, 0, 0, 0, 0 }),
            { "Banks", "Energy", "ZZ1", "Total" }, 18 },
        { "a second unknown sector does not merge", SumRecord("ZZ2", { 1, 0, 0, 0, 0, 0, 0, 0 }),
            { "Banks", "Energy", "ZZ1", "ZZ2", "Total" }, 19 },
        { "a short record", SumRecord("ZZ3", { 1 }).substr(0, 88), { "Banks", "Energy", "ZZ1", "ZZ2", "Total" }, 19 },
        { "a figure that is no number", SumRecord("ZZ3", { 1 }).replace(22, 2, "x1"),
            { "Banks", "Energy", "ZZ1", "ZZ2", "Total" }, 19 },
    };
    for (const Step& s : steps) {
        doc.TakeRecord(s.record);
        EXPECT_EQ(Names(doc), s.rows) << s.name;
        // The total is always the last row.
        EXPECT_DOUBLE_EQ(Value(doc, doc.GetRowCount() - 1, 0), s.totalOrders) << s.name;
    }
    // Row 4 is the total after ZZ1 and ZZ2 joined; figure 3, the value, is BNK's 7000 plus ENR's
    // 900, as the other sectors carry none.
    EXPECT_DOUBLE_EQ(Value(doc, 4, 3), 7900) << "the total's value";
    // None of these records moves the next key off eight zeros.
    EXPECT_EQ(doc.m_szNextKey, "00000000");

    // The total row goes by the current language's name.
    fw::setLanguage(fw::Language::Hungarian);
    // A fresh document, so its total row is made in Hungarian.
    CSumDoc hu;
    hu.m_nMarket = hu.m_nBoard = 0;
    hu.TakeRecord(SumRecord("BNK", { 1 }));
    // The second BNK record overwrites the first, leaving one sector row and the total, whose
    // orders are 2.
    hu.TakeRecord(SumRecord("BNK", { 2 }));
    ASSERT_EQ(hu.GetRowCount(), 2);
    EXPECT_EQ(std::string(hu.GetSummaryRow(1)->szName), "\xD6sszes");
    EXPECT_DOUBLE_EQ(Value(hu, 1, 0), 2);
}

TEST_F(SummaryWindow, AStoredBoardBeyondTheTableOpensOnTheFirstMarketAndBoard)
{
    CSumDoc stored;
    stored.m_nMarket = 0;
    // Board 7 lies beyond the board table; on loading both market and board fall back to 0,
    // overwriting the 3 set before.
    stored.m_nBoard = 7;
    fw::Archive store;
    stored.Serialize(store);
    CSumDoc loaded;
    loaded.m_nMarket = loaded.m_nBoard = 3;
    fw::Archive load(store.bytes());
    loaded.Serialize(load);
    EXPECT_EQ(loaded.m_nMarket, 0);
    EXPECT_EQ(loaded.m_nBoard, 0);
}

TEST(StateSuspendText, NineteenBytesWithOperatorNotifyAndDisplayType)
{
    ScriptedRouter router("TRADER01");
    struct Case {
        char op;
        const char* code;
        bool notify;
        char display;
        std::string text;
    };
    // The record is the 12 user bytes, the operator byte, the code padded to four bytes, Y or N
    // for notify and the display type: 12 + 1 + 4 + 1 + 1 = 19. A code longer than four bytes
    // gives an empty string.
    const Case cases[] = {
        { 5, "BRD1", true, 'P', std::string("TRADER01    \x05") + "BRD1YP" },
        { 1, "MKT1", false, 'P', std::string("TRADER01    \x01") + "MKT1NP" },
        { 3, "INS", true, ' ', std::string("TRADER01    \x03") + "INS Y " },
        { 6, "TOOLONG", true, ' ', "" },
    };
    for (const Case& c : cases) {
        const std::string text = BuildStateSuspendText(c.op, c.code, c.notify, c.display);
        EXPECT_EQ(text, c.text) << c.code;
        if (!c.text.empty()) {
            EXPECT_EQ(text.size(), 19u);
        }
    }
}

TEST(StateCommands, SuspendAndUnsuspendFollowTheStatusTextInBothLanguages)
{
    struct Case {
        fw::Language language;
        const char* status;
        bool suspend, unsuspend;
    };
    // The status is text in the current language: in English A is active and S suspended, in
    // Hungarian A is active and F suspended while S means neither; an empty or null status allows
    // neither command.
    const Case cases[] = {
        { fw::Language::English, "A", true, false },
        { fw::Language::English, "S", false, true },
        { fw::Language::Hungarian, "A", true, false },
        { fw::Language::Hungarian, "F", false, true },
        { fw::Language::Hungarian, "S", false, false },
        { fw::Language::English, "", false, false },
    };
    for (const Case& c : cases) {
        fw::setLanguage(c.language);
        EXPECT_EQ(StateCommandAllowed(true, c.status), c.suspend) << c.status;
        EXPECT_EQ(StateCommandAllowed(false, c.status), c.unsuspend) << c.status;
    }
    EXPECT_FALSE(StateCommandAllowed(true, nullptr));
    // The language is global, so it is set back for later tests.
    fw::setLanguage(fw::Language::English);
}

TEST_F(MarketWindows, BoardsSuspendOneOrSeveralAndMarketsTheirOwn)
{
    // Adds a third, suspended board to the two from the fixture, so the window shows three rows.
    Feed(BoardTable(), 22, BoardRecord(3, "BRD3", "Third board", 'S'));
    auto* boards = Open<CStateListView>(2);
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(boards->GetDocument()->title(), "Boards");
    EXPECT_EQ(boards->GetDocument()->GetRowCount(), 3);
    EXPECT_EQ(boards->GetDocument()->GetColumnTitle(1), "Board");
    Select(*boards, { 2 });
    EXPECT_FALSE(Enabled(*boards, ID_MW_SUSPEND_BOARD)) << "suspended";
    EXPECT_TRUE(Enabled(*boards, ID_MW_UNSUSPEND_BOARD));
    // Suspend Market belongs to the markets window and stays off in the boards window.
    EXPECT_FALSE(Enabled(*boards, ID_MW_SUSPEND_MARKET)) << "another window's command";
    EXPECT_TRUE(Enabled(*boards, ID_MW_BOARD_METHODS));

    int answer = 0;
    // Each request gets one message 193 numbered from 0, matched against the replies lines below.
    router->AnswerWith([&](const std::vector<Msg>&) {
        return std::vector<Msg> { { 193, WithZero("ok " + std::to_string(answer++)) } };
    });
    KvDisplayType() = 'P';
    // Selected bottom-up, the records still go out in row order, BRD1 then BRD2, each with
    // operator 5, notify Y and display P.
    Select(*boards, { 1, 0 });
    boards->routeCommand(ID_MW_SUSPEND_BOARD);
    EXPECT_EQ(Sent(142), (std::vector<std::string> { std::string("TRADER01    \x05") + "BRD1YP",
                             std::string("TRADER01    \x05") + "BRD2YP" }));
    ASSERT_EQ(RepliesTable().GetCount(), 2);
    EXPECT_STREQ(RepliesTable().GetRec(1)->szIdentifier, "Second board");
    EXPECT_STREQ(RepliesTable().GetRec(1)->szMessage, "ok 1");

    // One market, the notify flag off: one record, no replies lines.
    CSession notifying("TRADER01");
    // The session pointer ps is swapped for one with notify off and put back after the command,
    // since the notify flag is read from the session in use.
    notifying.m_bSuspendNotify = 0;
    ps = &notifying;
    router->ClearRecord();
    RepliesTable().Free();
    auto* markets = Open<CStateListView>(3);
    ASSERT_NE(markets, nullptr);
    Select(*markets, { 0 });
    EXPECT_TRUE(Enabled(*markets, ID_MW_SUSPEND_MARKET));
    markets->routeCommand(ID_MW_SUSPEND_MARKET);
    ps = &session;
    KvDisplayType() = ' ';
    // Operator 1 for a market and N for notify off; with notify off no replies lines are written.
    EXPECT_EQ(Sent(142), (std::vector<std::string> { std::string("TRADER01    \x01") + "MKT1NP" }));
    EXPECT_EQ(RepliesTable().GetCount(), 0);

    // An empty table: both off.
    auto* instruments = Open<CStateListView>(5);
    ASSERT_NE(instruments, nullptr);
    EXPECT_FALSE(Enabled(*instruments, ID_MW_SUSPEND_INSTRUMENT));
    EXPECT_FALSE(Enabled(*instruments, ID_MW_UNSUSPEND_INSTRUMENT));
}

// The boards window sorted by status, the user's boards chosen, while the host suspends boards,
// lets one go again or sends the whole table anew in another order: the selection and the
// current cell stay on the boards chosen wherever their rows go, and never pass to a board that
// takes a chosen board's place in the table.
TEST_F(MarketWindows, HostUpdatesThatReSortTheBoardsLeaveTheSelectionOnTheBoardsChosen)
{
    long long seq = 0;
    // Builds an update that feeds one change record with a new sequence number and then finishes
    // the receive, as the host would.
    const auto change = [&seq](const char* code, char status) {
        return [&seq, code, status] {
            Feed(BoardTable(), CBoardTable::kChangeRequest, BoardChange(++seq, code, status, ""));
            BoardTable().OnPostReceive();
        };
    };
    // Replaces the whole table with snapshot records keyed 1, 2 and so on in the order given, then
    // finishes the receive.
    const auto load = [](const std::vector<std::pair<const char*, char>>& boards) {
        BoardTable().Free();
        int key = 0;
        for (const auto& [code, status] : boards)
            Feed(BoardTable(), CBoardTable::kSnapshotRequest,
                BoardRecord(++key, code, std::string("Board ") + code, status));
        BoardTable().OnPostReceive();
    };
    struct Case {
        const char* name;
        std::vector<const char*> chosen; // the last one current
        std::function<void()> update;
        std::vector<std::string> order; // the boards as the window shows them after
        std::set<std::string> selected;
        std::string current; // empty: no current cell
    };
    // Sorted by status, active first: BRD1, BRD2, BRD4, then the suspended BRD3.
    const Case cases[] = {
        { "a board ahead of the chosen is suspended", { "BRD2", "BRD4" }, change("BRD1", 'S'),
            { "BRD2", "BRD4", "BRD1", "BRD3" }, { "BRD2", "BRD4" }, "BRD4" },
        { "the chosen board is suspended", { "BRD2" }, change("BRD2", 'S'), { "BRD1", "BRD4", "BRD2", "BRD3" },
            { "BRD2" }, "BRD2" },
        { "a suspended board comes back ahead of the chosen", { "BRD4" }, change("BRD3", 'A'),
            { "BRD1", "BRD2", "BRD3", "BRD4" }, { "BRD4" }, "BRD4" },
        { "the table comes anew: a chosen board moved, the other left, others took their places",
            { "BRD2", "BRD4" },
            [&load] { load({ { "BRD9", 'A' }, { "BRD1", 'A' }, { "BRD2", 'A' }, { "BRD3", 'S' } }); },
            { "BRD9", "BRD1", "BRD2", "BRD3" }, { "BRD2" }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same four boards and a new window, all closed again at the end
        // of the case.
        load({ { "BRD1", 'A' }, { "BRD2", 'A' }, { "BRD3", 'S' }, { "BRD4", 'A' } });
        auto* boards = Open<CStateListView>(2);
        ASSERT_NE(boards, nullptr);
        ASSERT_TRUE(boards->isVisible());
        auto* doc = dynamic_cast<CStateListDoc*>(boards->GetDocument());
        ASSERT_NE(doc, nullptr);
        // Sorting by column 2 ascending puts active boards first: BRD1, BRD2, BRD4, then BRD3.
        doc->SetSortColumn(2, 1);
        // View rows count from 1 and pass through the sort mapping to document rows before the
        // code is read.
        const auto codeOf = [&](int viewRow) { return std::string(doc->Code(doc->MapRowView2Doc(viewRow))); };
        const auto shown = [&] {
            std::vector<std::string> codes;
            for (int r = 1; r <= boards->rowCount(); ++r)
                codes.push_back(codeOf(r));
            return codes;
        };
        ASSERT_EQ(shown(), (std::vector<std::string> { "BRD1", "BRD2", "BRD4", "BRD3" }));
        boards->clearSelection();
        const std::vector<std::string> before = shown();
        for (const char* code : c.chosen) {
            // The index in the order shown plus one gives the view row; each chosen row is added
            // to the selection and made current, so the last chosen one ends up current.
            const int row = static_cast<int>(std::find(before.begin(), before.end(), code) - before.begin()) + 1;
            boards->selectRange({ row, 1, row, 1 }, true);
            boards->setCurrentCell(row, 1);
        }

        c.update();
        // Lets queued view updates run before the window is checked.
        QCoreApplication::processEvents();

        EXPECT_EQ(shown(), c.order);
        std::set<std::string> selected;
        for (const int r : boards->selectedRows())
            selected.insert(codeOf(r));
        EXPECT_EQ(selected, c.selected);
        const fw::GridCell current = boards->currentCell();
        // In the last case BRD4 is gone from the new table, so the current cell that was on it is
        // cleared rather than passed to the board that took its row, and only BRD2 stays selected.
        EXPECT_EQ(current.valid() && current.row > 0 ? codeOf(current.row) : "", c.current);
        app->CloseAllDocuments();
    }
}

} // namespace
