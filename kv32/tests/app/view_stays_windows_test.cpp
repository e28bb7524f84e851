// Every kind of list window the program registers, shown small and sorted by its first column,
// highest first, while the host's updates come: the user selects two rows near the top with the
// mouse (the second current) and scrolls down to read; then records sort in ahead, the records in
// view change, a record ahead leaves, a record ahead of the rows read and one ahead of the chosen
// change their sort value and move behind (the window re-sorts) and back, and the window is fully
// updated. After each the window shows the rows it showed, and the selection and the current
// cell are on the records chosen. Scrolled back to its top, the window shows the records that sort in there. A window whose document cannot
// tell its records apart keeps its rows where they are on the screen. Where the program gives a
// market maker's dead quote's row to the next quote (overwrite mode, set in the user's settings),
// the quote chosen dies and the market maker's next quote takes its row: the selection and the
// current cell do not pass to it. The host's day has records enough of every kind to scroll; a
// window of a record the host is asked about (a security's book, a firm's positions) that opens
// empty is opened again as the user opens it, from that record chosen in the window that lists
// it; a window whose rows the user makes in the program's dialogs (a summary's market and board,
// an account's positions, the user's own accounts) is opened again by the main menu with those
// dialogs filled in; an alert window after its definitions are made in the alert dialogs, opened
// from a record of the window that lists their subjects; the replies window after a command run
// on many selected rows. A list window with too few rows is no member, and fails the test.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <climits>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "box_answers.h"
#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/childframe.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "kv32/logic/lists/control_events_list.h"
#include "kv32/logic/lists/position_lists.h"
#include "kv32/logic/lists/summary_list.h"
#include "kv32/logic/lists/private_orders_list.h"
#include "kv32/logic/lists/table_index_doc.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/tables/local_order_table.h"
#include "kv32/logic/tables/order_table.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/doc/ct_doc.h"
#include "kvcore/values/cdatetime.h"
#include "kvcore/values/cdouble.h"
#include "alert_window_roads.h"
#include "hiding_criteria.h"
#include "replies_window_road.h"
#include "dialog_window_roads.h"
#include "list_window_roads.h"
#include "list_window_walk.h"
#include "support/exchange_app.h"
#include "support/host_sessions.h"
#include "support/long_day.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "typed_logon.h"

namespace {

constexpr const char* kUser = "SUP1";
// Rows the window shows when made small.
constexpr int kRowsShown = 4;
// The row the user scrolls to the window's top.
constexpr int kReadFrom = 6;
// Records of each kind the host holds: more than a window shows from its row kReadFrom on.
constexpr std::size_t kDayRows = 30;
// Rows the user makes in a window filled through the program's dialogs or commands: those the
// walk needs with some to spare.
constexpr int kWanted = kReadFrom + kRowsShown + 6;


class ViewStaysWindows : public ::testing::Test {
protected:
    static inline const fw::Dialog::ModalHook kEscape = [](fw::Dialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };

    void SetUp() override
    {
        // The market maker's overwrite mode, as the user sets it in the program's settings: the
        // row of a quote withdrawn with nothing traded serves the next quote.
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\nMMOverWriteMode=1\n");
        ReadAndClosePopups();
        static const exchange::DataSet day = kv32test::LongDay(kDayRows);
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kUser, day));
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, ID_KV_LOGON));
        ASSERT_NE(ps, nullptr);
        ASSERT_TRUE(kv32test::RunEventsUntil([this] { return !exchange.frame->IsCatchingUp(); }));
        // Orders of the user's own, so that the private order book has rows to scroll.
        for (int i = 0; i < 14; ++i) {
            CLocalOrderRec order;
            std::snprintf(order.szReference, sizeof order.szReference, "VIEW%02d", i);
            ASSERT_GE(LocalOrderTable().Insert(order), 0);
        }
    }
    void TearDown() override { exchange.End(); }

    // Whatever the host shows meanwhile (a message, an audit event), the user reads and closes.
    static void ReadAndClosePopups()
    {
        fw::setMessageBoxHook([](const std::string&, uint32_t type) { return fw::unattendedAnswer(type); });
        fw::Dialog::setModalHook(kEscape);
    }

    // The record a grid row shows; for a document that cannot tell its records apart, the row's
    // place (below zero).
    std::int64_t Id(int row) const
    {
        const std::int64_t id = doc->RowIdentity(doc->MapRowView2Doc(row));
        return id >= 0 ? id : -10 - row;
    }
    std::vector<std::int64_t> Ids(int first, int last) const
    {
        std::vector<std::int64_t> ids;
        for (int r = first; r <= last; ++r)
            ids.push_back(Id(r));
        return ids;
    }
    std::vector<std::int64_t> Shown() const
    {
        const auto [first, last] = grid->visibleRows();
        return Ids(first, last);
    }
    std::set<std::int64_t> Selected() const
    {
        std::set<std::int64_t> ids;
        for (int r : grid->selectedRows())
            ids.insert(Id(r));
        return ids;
    }
    std::int64_t Current() const
    {
        const fw::GridCell cell = grid->currentCell();
        return cell.valid() && cell.row >= 1 ? Id(cell.row) : -2;
    }
    bool Known() const { return doc->GetRowCount() > 0 && doc->RowIdentity(0) >= 0; }

    // The user clicks a row's first cell, then another with the key held (Shift: the rows between too).
    void ClickRows(int row, int secondRow, Qt::KeyboardModifier key = Qt::ShiftModifier)
    {
        for (const auto& [r, keys] : { std::pair { row, Qt::KeyboardModifiers(Qt::NoModifier) },
                 std::pair { secondRow, Qt::KeyboardModifiers(key) } }) {
            const QPoint at = grid->cellRect(r, 1).center();
            QWidget* under = grid->childAt(at);
            ASSERT_NE(under, nullptr);
            QTest::mouseClick(under, Qt::LeftButton, keys, under->mapFrom(grid, at));
        }
        QCoreApplication::processEvents();
    }
    void ScrollTo(int top)
    {
        grid->scrollTable()->verticalScrollBar()->setValue(top - 1);
        QCoreApplication::processEvents();
    }
    // The window as small as kRowsShown rows.
    void MakeSmall()
    {
        fw::ChildFrame* frame = grid->parentFrame();
        if (frame == nullptr)
            return;
        if (frame->isMaximized())
            frame->showNormal();
        const int port = grid->scrollTable()->viewport()->height();
        frame->resize(frame->width(), frame->height() - port + kRowsShown * grid->rowHeight() + 2);
        QCoreApplication::processEvents();
    }
    // A host update that tells of these records (host indices) changed.
    void Tell(std::initializer_list<int> indices)
    {
        CHeldRowHint hint;
        for (const int index : indices)
            if (index >= 0)
                hint.AddRow(index);
        doc->UpdateDocument(0, &hint);
        QCoreApplication::processEvents();
    }
    // A record hidden by the window's filter leaves: told as changed, or, in a window that
    // takes every record it is told of (the private order book), by a full update.
    void Leave(kv32test::HidingCriteria& hiding, int index)
    {
        hiding.hidden.insert(index);
        Tell({ index });
        if (doc->RowOfIdentity(index) >= 0) {
            doc->UpdateDocument(0, nullptr);
            QCoreApplication::processEvents();
        }
    }
    // What an update tells of a row's record: its host index, or for a window that holds the
    // rows the host sent it, the row itself, as a reply marks it.
    int HostIndex(int row) const
    {
        if (dynamic_cast<const CRequestDoc*>(doc) != nullptr)
            return doc->MapRowView2Doc(row);
        const auto* source = dynamic_cast<const CListRowSource*>(doc);
        return source == nullptr ? -1 : source->HostIndexOfRow(doc->MapRowView2Doc(row));
    }
    // Gives the record the lowest value of the window's first column, so that it sorts last;
    // returns a step that puts its value back. Nothing for a column the window draws itself.
    std::function<void()> SortLast(int row)
    {
        auto* record = const_cast<std::uint8_t*>(doc->GetRowData(doc->MapRowView2Doc(row)));
        const auto id = static_cast<std::size_t>(doc->MapColView2Doc(1));
        if (record == nullptr || id >= doc->m_type.size() || id >= doc->m_offset.size())
            return {};
        std::uint8_t* at = record + doc->m_offset[id];
        std::size_t size = 0;
        switch (doc->m_type[id] & 0xFF) {
        case kvcore::kGXUnsigned:
            size = 4;
            break;
        case kvcore::kGXSigned:
            size = 4;
            break;
        case kvcore::kGXText:
            size = std::strlen(reinterpret_cast<const char*>(at)) + 1;
            break;
        case kvcore::kGXDouble:
            size = sizeof(CDouble);
            break;
        case kvcore::kGXDate:
        case kvcore::kGXTime:
            size = sizeof(CDateTime);
            break;
        default:
            return {};
        }
        std::vector<std::uint8_t> was(at, at + size);
        switch (doc->m_type[id] & 0xFF) {
        case kvcore::kGXSigned: {
            const std::int32_t lowest = INT32_MIN;
            std::memcpy(at, &lowest, sizeof lowest);
            break;
        }
        case kvcore::kGXDouble: {
            const CDouble lowest(-1e15, 0);
            std::memcpy(at, &lowest, sizeof lowest);
            break;
        }
        case kvcore::kGXDate:
        case kvcore::kGXTime: {
            const CDateTime none;
            std::memcpy(at, &none, sizeof none);
            break;
        }
        default:
            std::memset(at, 0, size == sizeof(std::uint32_t) ? size : 1);
            break;
        }
        return [at, was] { std::memcpy(at, was.data(), was.size()); };
    }

    // After a host update: the rows read still show (those that left or moved apart), and the
    // selection and the current cell are on the records chosen.
    void ExpectStayed(const char* step, std::vector<std::int64_t> shown, const std::set<std::int64_t>& chosen,
        std::int64_t current, std::int64_t moved = -1)
    {
        SCOPED_TRACE(step);
        std::vector<std::int64_t> now = Shown();
        for (std::vector<std::int64_t>* ids : { &shown, &now })
            std::erase_if(*ids,
                [&](std::int64_t id) { return id == moved || (id >= 0 && doc->RowOfIdentity(id) < 0); });
        ASSERT_FALSE(now.empty());
        const std::size_t common = std::min(now.size(), shown.size());
        EXPECT_EQ(std::vector<std::int64_t>(now.begin(), now.begin() + static_cast<long>(common)),
            std::vector<std::int64_t>(shown.begin(), shown.begin() + static_cast<long>(common)))
            << "the rows read stay in view";
        EXPECT_EQ(Selected(), chosen) << "the selection stays on the records chosen";
        EXPECT_EQ(Current(), current) << "the current cell stays on its record";
    }

    // The grid row of the order numbered so; 0 when the window does not show it.
    int RowOfOrder(std::int64_t number) const
    {
        for (int r = 1; r <= grid->rowCount(); ++r) {
            const auto* order = reinterpret_cast<const COrderRec*>(doc->GetRowData(doc->MapRowView2Doc(r)));
            if (order != nullptr && order->nOrderNo == number)
                return r;
        }
        return 0;
    }
    // A market maker of another firm quotes a bid for the day's first share: the host withdraws
    // the firm's standing quote and enters the new one. Returns the new quote's number, once the
    // window shows it.
    std::int64_t Quote()
    {
        if (maker == nullptr) {
            maker = std::make_unique<kv32test::HostSessions>(*exchange.link->host);
            maker->LogOn(kMakerSlot, kMaker);
        }
        // Below the book's offers, a tick higher each time.
        char price[16];
        std::snprintf(price, sizeof price, "%09d", 270000 + 5 * ++quotes);
        const std::string bid = kv32test::HostSessions::Record(134,
            { { 0, "BRK1A1" }, { 12, "01000100000000000000000001000000" }, { 44, price },
                { 62, "0000000000000100" }, { 78, "0000000000000000" } });
        maker->Transaction(kMakerSlot, 140,
            kv32test::HostSessions::User(kMaker) + "0MAINSHR000001   " + "B0" + bid + std::string(134, ' '));
        const std::int64_t number = exchange.link->host->data().orders.back().number;
        EXPECT_TRUE(kv32test::RunEventsUntil([&] { return RowOfOrder(number) > 0; })) << "quote " << number;
        return number;
    }

    // The records the user opens the windows of a record from: the security with the deepest
    // book, the firm with the most positions.
    std::vector<kv32test::ChosenRecord> ChosenRecords() const
    {
        const exchange::DataSet& day = exchange.link->host->data();
        std::map<std::string, int> books, firms;
        for (const exchange::Order& o : day.orders)
            books[o.securityKey] += o.status == 'O' ? 1 : 0;
        for (const exchange::SecurityPosition& p : day.holdings)
            ++firms[p.firm];
        for (const exchange::CashPosition& p : day.cash)
            ++firms[p.firm];
        const auto most = [](const std::map<std::string, int>& counts) {
            return std::max_element(counts.begin(), counts.end(),
                [](const auto& a, const auto& b) { return a.second < b.second; })->first;
        };
        const std::string security = most(books), firm = most(firms);
        return {
            { CSecsDoc::kTableId,
                [security](const std::uint8_t* r) {
                    return r != nullptr && SecurityKey(*reinterpret_cast<const SecurityRec*>(r)) == security;
                },
                [security](CTDoc& doc) {
                    for (int i = 0; i < SecurityTable().GetCount(); ++i)
                        if (SecurityKey(*SecurityTable().GetRec(i)) == security)
                            if (auto* securities = dynamic_cast<CSecsDoc*>(&doc))
                                securities->AppendRows({ static_cast<std::uint32_t>(i) });
                } },
            { CFirmsDoc::kTableId,
                [firm](const std::uint8_t* r) {
                    return r != nullptr && reinterpret_cast<const ParticipantRec*>(r)->szCode == firm;
                },
                {} },
        };
    }
    // A window of a record the host is asked about, opened empty: opened again as the user does,
    // from the record chosen.
    fw::View* Fill(std::uint32_t kind, fw::View* view)
    {
        if (dynamic_cast<CRequestDoc*>(view->document()) == nullptr)
            return view;
        for (const kv32test::ChosenRecord& record : ChosenRecords())
            if (fw::View* opened = kv32test::OpenFromChosenRecord(*exchange.app, kind, record))
                return opened;
        exchange.app->CloseAllDocuments();
        return kv32test::ListWindowView(*exchange.app, kind);
    }

    // The window given the test's filter, made small, sorted by its first column and at its top;
    // the filter, for a window of a host table.
    kv32test::HidingCriteria* Prepare()
    {
        kv32test::HidingCriteria* hiding = nullptr;
        if (auto* list = dynamic_cast<CTableIndexDoc*>(doc)) {
            auto owned = std::make_unique<kv32test::HidingCriteria>(*list);
            hiding = owned.get();
            list->SetFilter(std::move(owned));
            list->UpdateDocument(0, nullptr);
        }
        MakeSmall();
        doc->SetSortColumn(1, 0);
        ScrollTo(1);
        return hiding;
    }
    // Whether the window has too few rows for the walk: two that sort in ahead later (a window
    // of a host table), those ahead of the rows read, the rows read and one behind.
    bool TooFew() const
    {
        const int hidden = dynamic_cast<const CTableIndexDoc*>(doc) != nullptr ? 2 : 0;
        const auto [firstShown, lastShown] = grid->visibleRows();
        return grid->rowCount() < hidden + kReadFrom + (lastShown - firstShown + 1) + 1 || lastShown - firstShown < 2;
    }
    // A window whose rows the user makes in the program's dialogs, opened again by that road;
    // null when the walk knows no road for its document.
    fw::View* FillByDialogs(std::uint32_t kind, const CTDoc& window)
    {
        const exchange::DataSet& day = exchange.link->host->data();
        if (dynamic_cast<const CSumDoc*>(&window) != nullptr)
            return kv32test::OpenSummary(*exchange.app, *exchange.frame, day, kind, kEscape);
        if (dynamic_cast<const CTrdAccSummDoc*>(&window) != nullptr)
            return kv32test::OpenAccountPositions(*exchange.app, *exchange.frame, day, kind, kEscape);
        if (dynamic_cast<const CTrAccDoc*>(&window) != nullptr)
            return kv32test::OpenTradingAccounts(*exchange.app, *exchange.frame, day, kind, kEscape);
        if (kv32test::AlertDialogRoadOf(window))
            return kv32test::OpenAlerts(*exchange.app, kind, window, kWanted, kEscape);
        if (dynamic_cast<const CRepliesDoc*>(&window) != nullptr)
            return kv32test::OpenReplies(*exchange.app, *exchange.frame, kind, kWanted);
        return nullptr;
    }

    static constexpr int kMakerSlot = 20;
    static constexpr const char* kMaker = "BRK1MM";
    std::unique_ptr<kv32test::HostSessions> maker;
    int quotes = 0;
    kvtest::ScratchIniDir inis;
    kvtest::ScopedEnv userPath { "kv3userpath", inis.Path().c_str() };
    kv32test::ExchangeApp exchange;
    CTDoc* doc = nullptr;
    fw::GridView* grid = nullptr;
};

TEST_F(ViewStaysWindows, HostUpdatesLeaveTheRowsReadAndTheChosenRecordsWhereTheUserPutThem)
{
    std::string covered, tooFew, across;
    for (const CKvTemplateRow& row : exchange.app->m_templateRows) {
        if (ps == nullptr)
            break;
        fw::View* view = kv32test::ListWindowView(*exchange.app, row.id);
        grid = dynamic_cast<fw::GridView*>(view);
        doc = view == nullptr ? nullptr : dynamic_cast<CTDoc*>(view->document());
        if (grid == nullptr || doc == nullptr)
            continue;
        SCOPED_TRACE("window " + std::to_string(row.id));
        kv32test::SeedSecuritiesWindow(view, 20);
        {
            kv32test::ModalWatch popups([](QDialog& dialog) { kv32test::Dismiss(dialog); });
            for (int i = 0; i < 20 && grid->rowCount() == 0; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (grid->rowCount() == 0) {
            view = Fill(row.id, view);
            grid = dynamic_cast<fw::GridView*>(view);
            doc = view == nullptr ? nullptr : dynamic_cast<CTDoc*>(view->document());
            if (grid == nullptr || doc == nullptr)
                continue;
        }
        kv32test::HidingCriteria* hiding = Prepare();
        if (TooFew()) {
            if (fw::View* filled = FillByDialogs(row.id, *doc)) {
                grid = dynamic_cast<fw::GridView*>(filled);
                doc = dynamic_cast<CTDoc*>(filled->document());
                if (grid == nullptr || doc == nullptr)
                    continue;
                hiding = Prepare();
            }
        }
        auto* list = dynamic_cast<CTableIndexDoc*>(doc);
        if (TooFew()) {
            // A window that lays its records out across (a strip) is no list of rows to scroll.
            if (grid->rowCount() < doc->GetRowCount())
                across += " " + std::to_string(row.id) + " (" + std::to_string(doc->GetRowCount())
                    + " records on " + std::to_string(grid->rowCount()) + " lines)";
            else
                tooFew += " " + std::to_string(row.id);
            exchange.app->CloseAllDocuments();
            continue;
        }
        std::vector<int> arriving;
        if (hiding != nullptr) {
            for (const int r : { 1, 2 })
                arriving.push_back(HostIndex(r));
            const std::int64_t first = Id(1);
            hiding->hidden.insert(arriving.begin(), arriving.end());
            list->UpdateDocument(0, nullptr);
            // A window that keeps the records it opened with (the indices) has none that come or go.
            if (doc->RowOfIdentity(first) >= 0) {
                hiding->hidden.clear();
                hiding = nullptr;
                arriving.clear();
            }
        }
        ASSERT_NO_FATAL_FAILURE(ClickRows(2, 3));
        const std::set<std::int64_t> chosen = Selected();
        const std::int64_t current = Current();
        ASSERT_EQ(grid->selectedRows().size(), 2u);
        ScrollTo(kReadFrom);
        ASSERT_EQ(grid->visibleRows().first, kReadFrom);
        const std::vector<std::int64_t> shown = Shown();
        if (hiding != nullptr) {
            hiding->hidden.clear();
            Tell({ arriving[0], arriving[1] });
            ExpectStayed("records sort in ahead", shown, chosen, current);
        }
        if (Known()) {
            const auto [first, last] = grid->visibleRows();
            std::vector<int> indices;
            for (int r = first; r <= last; ++r)
                indices.push_back(HostIndex(r));
            CHeldRowHint hint;
            for (const int index : indices)
                if (index >= 0)
                    hint.AddRow(index);
            doc->UpdateDocument(0, &hint);
            QCoreApplication::processEvents();
            ExpectStayed("the records in view change", shown, chosen, current);
        }
        if (hiding != nullptr) {
            Leave(*hiding, HostIndex(1));
            ExpectStayed("a record ahead leaves", shown, chosen, current);
        }
        // The record just above the rows read, then the first (ahead of the chosen), goes behind
        // them, and comes back.
        for (const int ahead : { grid->visibleRows().first - 1, 1 }) {
            const std::int64_t movedId = Id(ahead);
            const int movedIndex = HostIndex(ahead);
            if (const std::function<void()> putBack
                = Known() && chosen.count(movedId) == 0 ? SortLast(ahead) : nullptr) {
                Tell({ movedIndex });
                ExpectStayed("a record ahead sorts behind", shown, chosen, current, movedId);
                putBack();
                Tell({ movedIndex });
                ExpectStayed("and back", shown, chosen, current, movedId);
            }
        }
        doc->UpdateDocument(0, nullptr);
        QCoreApplication::processEvents();
        ExpectStayed("a full update", shown, chosen, current);
        // Where the program gives a dead quote's row to the next quote, the record that comes
        // into the row is not the one chosen: the dead quote chosen with another record, then
        // current.
        if (dynamic_cast<CTableIndexDocT<COrderTable, COrderRec>*>(doc) != nullptr) {
            std::int64_t live = Quote();
            for (const bool quoteCurrent : { false, true }) {
                SCOPED_TRACE(quoteCurrent ? "the dead quote current" : "the dead quote chosen with another");
                const std::int64_t dead = live;
                ScrollTo(1);
                const int quoteRow = RowOfOrder(dead);
                ASSERT_GT(quoteRow, 0);
                const int other = quoteRow < grid->rowCount() ? quoteRow + 1 : quoteRow - 1;
                ASSERT_NO_FATAL_FAILURE(quoteCurrent ? ClickRows(other, quoteRow, Qt::ControlModifier)
                                                     : ClickRows(quoteRow, other, Qt::ControlModifier));
                const std::int64_t deadId = Id(quoteRow);
                const int deadIndex = HostIndex(quoteRow);
                std::set<std::int64_t> kept = Selected();
                ASSERT_EQ(kept.size(), 2u);
                const std::int64_t keptCurrent = quoteCurrent ? -2 : Current();
                kept.erase(deadId);
                ScrollTo(kReadFrom);
                const std::vector<std::int64_t> read = Shown();
                live = Quote();
                ASSERT_EQ(HostIndex(RowOfOrder(live)), deadIndex) << "the next quote took the dead quote's row";
                ExpectStayed("a row reused for another record", read, kept, keptCurrent);
            }
        }
        // At its top the window shows the records that sort in there.
        if (hiding != nullptr) {
            ScrollTo(1);
            const std::int64_t top = Id(1);
            Leave(*hiding, HostIndex(1));
            EXPECT_NE(Id(1), top);
            hiding->hidden.clear();
            Tell({ static_cast<int>(top) });
            EXPECT_EQ(grid->visibleRows().first, 1) << "the window stays at its top";
            EXPECT_EQ(Id(1), top) << "the record that sorted in at the top shows";
        }
        covered += " " + std::to_string(row.id) + (Known() ? "" : "(by place)");
        exchange.app->CloseAllDocuments();
    }
    std::fprintf(stderr,
        "list windows whose view stayed:%s; not lists of rows:%s; too few rows to scroll:%s\n",
        covered.c_str(), across.c_str(), tooFew.c_str());
    EXPECT_EQ(tooFew, "") << "every list window is a member: the host's day must hold rows enough for each";
    // The windows of the day's records at least.
    for (const char* id : { " 8", " 9", " 6" })
        EXPECT_NE(covered.find(id), std::string::npos) << "window" << id;
}

// The user's own Delete and Move to a work area, in every window kind whose view offers them on
// the chosen rows (the private order book): the book closes up, or files the orders away, above
// the rows the user reads; those rows stay in view, and the selection holds the chosen orders
// that are still in the window, nothing else.
TEST_F(ViewStaysWindows, TheUsersDeleteAndMoveLeaveTheRowsReadInView)
{
    // An order of the book by its reference: its place in the book moves, its work area may change.
    const auto texts = [this](const std::vector<int>& rows) {
        std::vector<std::string> out;
        const auto* book = dynamic_cast<const CPrivateOrderDoc*>(doc);
        for (const int r : rows) {
            const CLocalOrderRec* order = book == nullptr ? nullptr : book->GetRowOrder(doc->MapRowView2Doc(r));
            out.push_back(order == nullptr ? "(not an order of the book)" : order->szReference);
        }
        return out;
    };
    const auto shownTexts = [&] {
        const auto [first, last] = grid->visibleRows();
        std::vector<int> rows;
        for (int r = first; r <= last; ++r)
            rows.push_back(r);
        return texts(rows);
    };
    const auto selectedTexts = [&] {
        const std::vector<std::string> rows = texts(grid->selectedRows());
        return std::set<std::string>(rows.begin(), rows.end());
    };
    std::string covered;
    for (const CKvTemplateRow& row : exchange.app->m_templateRows)
        for (const std::uint32_t command : { std::uint32_t(ID_POB_MOVE), std::uint32_t(ID_POB_DELETE) }) {
            if (ps == nullptr)
                break;
            fw::View* view = kv32test::ListWindowView(*exchange.app, row.id);
            grid = dynamic_cast<fw::GridView*>(view);
            doc = view == nullptr ? nullptr : dynamic_cast<CTDoc*>(view->document());
            if (grid == nullptr || doc == nullptr || grid->rowCount() < kReadFrom + kRowsShown + 1) {
                exchange.app->CloseAllDocuments();
                continue;
            }
            SCOPED_TRACE("window " + std::to_string(row.id) + ", command " + std::to_string(command));
            MakeSmall();
            ScrollTo(1);
            ASSERT_NO_FATAL_FAILURE(ClickRows(2, 3));
            if (!kv32test::Enabled(*view, command)) {
                exchange.app->CloseAllDocuments();
                continue;
            }
            const std::set<std::string> chosen = selectedTexts();
            const int rowsBefore = grid->rowCount();
            ScrollTo(kReadFrom);
            const std::vector<std::string> read = shownTexts();
            {
                fw::test::Script script;
                if (command == ID_POB_MOVE)
                    script.expectDialog(IDD_WAI, [](fw::Dialog& d) {
                        ASSERT_TRUE(fw::test::showActive(d));
                        d.gotoItem(IDC_WAI_NAME);
                        fw::test::typeKeys("DESK B");
                        fw::test::pressKey(Qt::Key_Return);
                    });
                ASSERT_TRUE(fw::App::runCommandIfEnabled(view, command));
            }
            ReadAndClosePopups();
            QCoreApplication::processEvents();
            // Delete takes the chosen rows out, Move (a window of every work area) keeps them.
            const bool kept = command == ID_POB_MOVE;
            EXPECT_EQ(grid->rowCount(), rowsBefore - (kept ? 0 : static_cast<int>(chosen.size())));
            std::vector<std::string> now = shownTexts();
            now.resize(std::min(now.size(), read.size()));
            EXPECT_EQ(now, std::vector<std::string>(read.begin(), read.begin() + static_cast<long>(now.size())))
                << "the rows read stay in view";
            EXPECT_EQ(selectedTexts(), kept ? chosen : std::set<std::string> {})
                << "the selection holds the chosen rows still there";
            covered += " " + std::to_string(row.id);
            exchange.app->CloseAllDocuments();
        }
    std::fprintf(stderr, "windows whose Move and Delete left the rows read in view:%s\n", covered.c_str());
    EXPECT_NE(covered, "") << "the private order book offers Move and Delete on chosen rows";
}

} // namespace

#endif
