// A user's Unmatched Orders window open while the day comes in: opened from the menu right
// after the logon and sorted by price, it hears of the day's orders in batches while the
// workstation catches up, and once caught up it shows exactly what a window opened afresh
// shows; so does every other kind of list window the catch-up updates. A logoff in the middle
// of catching up leaves nothing held for the next session.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/gridsource.h"
#include "fw/core/msgbox.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "fw/ui/mainframe.h"
#include "kv32/app/doc_templates.h"
#include "kv32/app/main_frame.h"
#include "kv32/app/main_menu.h"
#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/doc/ct_doc.h"
#include "kvcore/gridview/gx_view.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/res/app_ids.h"
#include "support/exchange_app.h"
#include "support/orders_shown.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "typed_logon.h"

namespace {

constexpr const char* kUser = "SUP1";
// The request that logs the user off at the host.
constexpr int kLogoffRequest = 130;

class CatchUpWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        fw::setMessageBoxHook([this](const std::string& text, uint32_t) {
            boxes.push_back(fw::cp1250ToUtf8(text));
            return fw::IDOK;
        });
        CloseEveryDialog();
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kUser));
        frame = exchange.frame;
    }
    void TearDown() override { exchange.End(); }

    // Whatever the host shows (a message, an audit event), the user reads and closes.
    static void CloseEveryDialog()
    {
        fw::Dialog::setModalHook([](fw::Dialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    }
    template <class Done> static bool RunUntil(Done done) { return kv32test::RunEventsUntil(done); }

    // The newest Unmatched Orders window, opened from the menu and sorted by price.
    COrdersDoc* OpenUnmatchedByPrice() { return OpenByPrice("Unmatched Orders"); }
    // The newest window of View > Orders > `item`, opened from the menu and sorted by price.
    COrdersDoc* OpenByPrice(const QString& item)
    {
        const std::size_t before = Windows().size();
        kv32test::ChooseFromSubmenu(*frame, "Orders", item);
        const std::vector<COrdersDoc*> windows = Windows();
        if (windows.size() != before + 1)
            return nullptr;
        COrdersDoc* doc = windows.back();
        return SortDescendingFromTheTitle(*doc, "Price") ? doc : nullptr;
    }
    // As the user sorts: a right-click on the column's title and "Sort Descend." in its popup.
    static bool SortDescendingFromTheTitle(COrdersDoc& doc, const std::string& title)
    {
        int column = 0;
        for (int view = 1; view <= doc.GetColumnNumber() && column == 0; ++view)
            if (doc.GetColumnTitle(view) == title)
                column = view;
        auto* view = doc.views().empty() ? nullptr : dynamic_cast<kvcore::CTGXView*>(doc.views().front());
        if (column == 0 || view == nullptr)
            return false;
        bool offered = false;
        fw::MainFrame::setPopupHook([&](const fw::Menu& shown) -> std::uint32_t {
            offered = shown.find(ID_SORT_DESCENDING) != nullptr;
            return offered ? std::uint32_t { ID_SORT_DESCENDING } : 0u;
        });
        const QPoint at = view->cellRect(0, column).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &click);
        fw::MainFrame::setPopupHook({});
        return offered && doc.IsSorted(column, 0);
    }
    // The grid row at the top of the window's first view; 0 without one.
    static int TopRow(const CTDoc& doc)
    {
        const auto* grid = dynamic_cast<const fw::GridView*>(doc.firstView());
        return grid == nullptr ? 0 : grid->visibleRows().first;
    }
    std::vector<COrdersDoc*> Windows() const
    {
        std::vector<COrdersDoc*> docs;
        for (const auto& tmpl : exchange.app->docTemplates())
            for (const auto& doc : tmpl->documents())
                if (auto* orders = dynamic_cast<COrdersDoc*>(doc.get()))
                    docs.push_back(orders);
        return docs;
    }

    kvtest::ScratchIniDir inis;
    kvtest::ScopedEnv userPath { "kv3userpath", inis.Path().c_str() };
    kv32test::ExchangeApp exchange;
    CMainFrame* frame = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(CatchUpWindows, AnOpenSortedWindowIsToldInBatchesAndShowsTheWholeDayOnceCaughtUp)
{
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    COrdersDoc* window = OpenUnmatchedByPrice();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunUntil([&] { return frame->IsCatchingUp(); })) << "the day fits one reply";
    // While catching up the window lags the table by what is held, never by more.
    bool lagged = false;
    ASSERT_TRUE(RunUntil([&] {
        lagged = lagged || window->GetRowCount() < OrderTable().GetCount() / 4;
        return !frame->IsCatchingUp();
    }));
    EXPECT_TRUE(lagged);
    // Caught up: every unmatched order, by price, as a window opened now shows them.
    COrdersDoc* fresh = OpenUnmatchedByPrice();
    ASSERT_NE(fresh, nullptr);
    EXPECT_GT(window->GetRowCount(), 100);
    EXPECT_EQ(kv32test::ShownOrderNumbers(*window), kv32test::ShownOrderNumbers(*fresh));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The full Orders window sorted by price, as a workspace restores it: every order of the day is
// a row added after the last, placed at its price as the window grows; once caught up it shows
// what a window opened afresh shows.
TEST_F(CatchUpWindows, TheFullOrdersWindowSortedByPriceGrowsWithTheDayAndEndsAsOneOpenedAfresh)
{
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    COrdersDoc* window = OpenByPrice("Orders");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunUntil([&] { return frame->IsCatchingUp(); })) << "the day fits one reply";
    ASSERT_TRUE(RunUntil([&] { return !frame->IsCatchingUp(); }));
    EXPECT_EQ(TopRow(*window), 1) << "left at its top, the window shows its top rows";
    COrdersDoc* fresh = OpenByPrice("Orders");
    ASSERT_NE(fresh, nullptr);
    EXPECT_GT(window->GetRowCount(), 100);
    EXPECT_EQ(kv32test::ShownOrderNumbers(*window), kv32test::ShownOrderNumbers(*fresh));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The same window kept in the workspace from one session to the next: restored at the logon, left
// at its top, it shows its top rows once the day has come in, with more rows than it shows.
TEST_F(CatchUpWindows, ARestoredSortedWindowLeftAtItsTopShowsItsTopRowsOnceCaughtUp)
{
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    ASSERT_NE(OpenByPrice("Orders"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !frame->IsCatchingUp(); }));
    ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*frame, "Log off"));
    ASSERT_EQ(ps, nullptr);
    exchange.link = std::make_unique<kv32test::ExchangeLink>(*exchange.router, kUser);
    int logonDialogs = 0;
    ASSERT_NO_FATAL_FAILURE(kv32test::LogOnFromTheMenu(*frame, kUser, logonDialogs));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    CloseEveryDialog();
    ASSERT_EQ(Windows().size(), 1u) << "the workspace brought the window back";
    COrdersDoc* window = Windows().front();
    ASSERT_TRUE(RunUntil([&] { return frame->IsCatchingUp(); }));
    ASSERT_TRUE(RunUntil([&] { return !frame->IsCatchingUp(); }));
    auto* grid = dynamic_cast<fw::GridView*>(window->firstView());
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->rowCount(), grid->visibleRows().second);
    EXPECT_EQ(TopRow(*window), 1);
}

TEST_F(CatchUpWindows, ALogoffWhileCatchingUpLeavesNothingHeldForTheNextSession)
{
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(OpenUnmatchedByPrice(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return frame->IsCatchingUp(); }));
    ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*frame, "Log off"));
    ASSERT_EQ(ps, nullptr);
    EXPECT_TRUE(Windows().empty());
    // The box with the host's answer to the logoff was up while the day still came in: the
    // logoff is the last the host heard of the session, no poll went after it.
    const std::vector<std::vector<kv32test::Msg>> sent = exchange.router->Packets();
    ASSERT_FALSE(sent.empty());
    ASSERT_FALSE(sent.back().empty());
    EXPECT_EQ(sent.back().front().type, kLogoffRequest);
    // The next session, its window opened afresh, catches up to the same day.
    exchange.link = std::make_unique<kv32test::ExchangeLink>(*exchange.router, kUser);
    int logonDialogs = 0;
    ASSERT_NO_FATAL_FAILURE(kv32test::LogOnFromTheMenu(*frame, kUser, logonDialogs));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    CloseEveryDialog();
    COrdersDoc* window = OpenUnmatchedByPrice();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunUntil([&] { return frame->IsCatchingUp(); }));
    ASSERT_TRUE(RunUntil([&] { return !frame->IsCatchingUp(); }));
    COrdersDoc* fresh = OpenUnmatchedByPrice();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(kv32test::ShownOrderNumbers(*window), kv32test::ShownOrderNumbers(*fresh));
}

// The logon waits for its first poll, whose reply the day's first security changes fill: the
// session is catching up the moment it stands, not from the clock's next tick; once caught up,
// the securities of the later pages (the bonds) hold the limits the host keeps.
TEST_F(CatchUpWindows, AFullFirstReplyAtLogonIsFollowedAtOnceUntilEverySecurityHoldsItsLimits)
{
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    EXPECT_TRUE(frame->IsCatchingUp()) << "before any turn of the event loop";
    ASSERT_TRUE(RunUntil([&] { return !frame->IsCatchingUp(); }));
    const kv32test::LimitsCompared limits = kv32test::CompareLimits(*exchange.link->host, SecurityTable());
    EXPECT_TRUE(limits.differing.empty()) << testing::PrintToString(limits.differing);
    EXPECT_GT(limits.withThreeDecimals, 0) << "securities of three price decimals are among them";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// What a list window shows: every cell's text, row by row, as its grid draws it.
using Cells = std::vector<std::vector<std::string>>;
Cells Shown(const CTDoc& doc)
{
    Cells rows;
    for (int row = 1; row <= doc.GetRowCount(); ++row) {
        std::vector<std::string>& cells = rows.emplace_back();
        for (int col = 1; col <= doc.GetColumnNumber(); ++col) {
            fw::CellStyle cell;
            doc.GetStyleRowCol(row, col, cell);
            cells.push_back(cell.value);
        }
    }
    return rows;
}

// The table ids the tables announce while the workstation catches up: the kinds of list window
// whose documents the catch-up updates.
class CatchUpAnnouncements : public CTableUpdateListener {
public:
    explicit CatchUpAnnouncements(const CMainFrameCoreLogic& frame)
        : m_frame(frame)
    {
        KvAddTableListener(this);
    }
    ~CatchUpAnnouncements() override { KvRemoveTableListener(this); }
    void OnTableUpdate(uint16_t tableId, const fw::RowHint*) override
    {
        if (m_frame.IsCatchingUp())
            ids.insert(tableId);
    }
    std::set<uint32_t> ids;

private:
    const CMainFrameCoreLogic& m_frame;
};

// Every kind of list window the program has, kept open from the logon while the day comes in:
// each kind the catch-up updates ends showing what a window of its kind opened afresh shows.
TEST_F(CatchUpWindows, EveryKindOfListWindowTheCatchUpUpdatesEndsAsOneOpenedAfresh)
{
    CatchUpAnnouncements announced(*frame);
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    std::map<uint32_t, CTDoc*> kept;
    for (const CKvTemplateRow& row : KvDocTemplateTable())
        if (CTDoc* doc = exchange.app->OpenTable(row.id, true, true, nullptr))
            kept.emplace(row.id, doc);
    ASSERT_TRUE(RunUntil([&] { return frame->IsCatchingUp(); })) << "the day fits one reply";
    ASSERT_TRUE(RunUntil([&] { return !frame->IsCatchingUp(); }));
    std::set<uint32_t> compared;
    for (const auto& [id, doc] : kept) {
        if (announced.ids.count(id) == 0 && announced.ids.count(0) == 0)
            continue;
        SCOPED_TRACE("table id " + std::to_string(id));
        if (doc->GetRowCount() > 0) {
            EXPECT_EQ(TopRow(*doc), 1) << "opened at its top, the window is still there";
        }
        const Cells shown = Shown(*doc);
        CTDoc* fresh = exchange.app->OpenTable(id, true, true, nullptr);
        if (fresh == doc) {
            // One window of the kind: closed, it opens afresh.
            doc->onCloseDocument();
            fresh = exchange.app->OpenTable(id, true, true, nullptr);
        }
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(shown.size(), Shown(*fresh).size());
        EXPECT_TRUE(shown == Shown(*fresh));
        compared.insert(id);
    }
    std::string kinds;
    for (const uint32_t id : compared)
        kinds += " " + std::to_string(id);
    std::printf("kv32: list window kinds the catch-up updated, kept open and compared:%s\n", kinds.c_str());
    // The day brings orders, trades and deals at least.
    EXPECT_GE(compared.size(), 3u);
    for (const uint32_t id : { 8u, 9u })
        EXPECT_EQ(compared.count(id), 1u) << id;
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

} // namespace

#endif
