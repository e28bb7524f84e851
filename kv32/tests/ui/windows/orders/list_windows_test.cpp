// The trades and negotiated deals windows offscreen in the application: opened
// by table id with the tables' data, coloured and titled, following the
// tables' changes, their commands enabled by the current record and sending
// their records for the selected rows, dialogs of other parts enabled once
// installed, Go To, and pictures of both windows in both languages (written
// to KV32_SHOT_DIR when it is set).
#include <filesystem>
#include <fstream>

#include "kv32/ui/windows/private_orders_view.h"
#include "kv32/ui/windows/view_openers.h"
#include "ui/windows/list_fixture.h"

namespace {

using namespace kv32test;

// Three trades go in before the window opens, so the title and the row count both start at 3; rows
// follow insertion, with trade 1 in row 0.
TEST_F(ListWindows, TradesWindowShowsTheTableAndFollowsItsChanges)
{
    Trade(1, 'M');
    Trade(2, 'W');
    Trade(3, 'U');
    // Table 9 opens the trades window.
    auto* view = Open<CTradesView>(9);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CTradesDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->title(), "Trades - 3");
    EXPECT_EQ(view->model().rowCount(), 3);
    // A second opening makes a second window.
    CTDoc* second = app->OpenTable(9, true, true, nullptr);
    EXPECT_NE(second, doc);
    second->onCloseDocument();

    Trade(4, 'M');
    // Trade 2 arrives again with status 'M', so after OnPostReceive there are 4 rows, not 5: row 1
    // still holds trade 2, now "Matched", and the new trade 4 is appended at row 3.
    Trade(2, 'M'); // in place
    TradeTable().OnPostReceive();
    EXPECT_EQ(doc->title(), "Trades - 4");
    EXPECT_STREQ(doc->GetRowRecord(1)->szStatus, "Matched");
    EXPECT_EQ(doc->GetRowRecord(3)->nTradeNo, 4u);
    // No message box is raised by the table's updates.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ListWindows, TradeCommandsFollowTheCurrentTradeAndSendForEverySelectedOne)
{
    // Rows 0 to 2 hold trades 11, 12 and 13; the pending 'P' trade in row 1 is the case where
    // request-cancel greys.
    Trade(11, 'M');
    Trade(12, 'P');
    Trade(13, 'M');
    auto* view = Open<CTradesView>(9);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Enabled(*view, ID_TRADE_REQUEST_CANCEL)) << "no current trade";
    Select(*view, { 0 });
    EXPECT_TRUE(Enabled(*view, ID_TRADE_REQUEST_CANCEL));
    EXPECT_FALSE(Enabled(*view, ID_TRADE_CONFIRM_CANCEL));
    EXPECT_TRUE(Enabled(*view, ID_TRADE_OPERATOR_CANCEL));
    // A null dialog counts as not installed, so the command stays disabled until a real one is
    // set.
    KvSetCommandDialog(ID_SUMMARY_TRADING_ACCOUNT, nullptr);
    EXPECT_FALSE(Enabled(*view, ID_SUMMARY_TRADING_ACCOUNT)) << "without its dialog";
    Select(*view, { 1 });
    EXPECT_FALSE(Enabled(*view, ID_TRADE_REQUEST_CANCEL)) << "pending";

    // A dialog that other parts provide enables its command once installed.
    int summaries = 0;
    // The installed dialog receives an int and returns the running count, so one routed command
    // brings the count to 1.
    KvSetCommandDialog(ID_SUMMARY_TRADING_ACCOUNT, [&](int) { return ++summaries; });
    EXPECT_TRUE(Enabled(*view, ID_SUMMARY_TRADING_ACCOUNT));
    view->routeCommand(ID_SUMMARY_TRADING_ACCOUNT);
    EXPECT_EQ(summaries, 1);
    // The order summary shows the orders of the current trade of the window in front.
    EXPECT_EQ(KvActiveListRow()->TableId(), 9u);
    EXPECT_EQ(KvActiveListRow()->RecordIndex(), 1);
    bool shown = false;
    // The hook records whether the modal dialog is the order summary and ends it with Cancel, so
    // the test never waits on it.
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        shown = dynamic_cast<COrderInfoDlg*>(&d) != nullptr;
        d.endDialog(fw::IDCANCEL);
    });
    EXPECT_TRUE(Enabled(*view, ID_SUMMARY_ORDER));
    view->routeCommand(ID_SUMMARY_ORDER);
    EXPECT_TRUE(shown);
    fw::Dialog::setModalHook({});

    // Three selected trades: three records; the answers on their replies lines.
    int asked = 0;
    // Every request gets one reply of code 193 whose text carries a running number, so each
    // replies line can be matched to the request that caused it.
    router->AnswerWith([&](const std::vector<Msg>&) {
        return std::vector<Msg> { { 193, WithZero("answer " + std::to_string(asked++)) } };
    });
    Select(*view, { 2, 0, 1 });
    view->routeCommand(ID_TRADE_OPERATOR_CANCEL);
    EXPECT_EQ(Sent(142), (std::vector<std::string> { "TRADER01    5000000000011", "TRADER01    5000000000012",
                             "TRADER01    5000000000013" }));
    ASSERT_EQ(RepliesTable().GetCount(), 3);
    EXPECT_STREQ(RepliesTable().GetRec(1)->szIdentifier, "          12");
    EXPECT_STREQ(RepliesTable().GetRec(1)->szMessage, "answer 1");
    // fMulti is back at 0 once the multi-row send ends.
    EXPECT_EQ(fMulti, 0);

    // One selected trade: one record and the host's answer in a box.
    router->ClearRecord();
    // With one row the reply goes to a box instead: the counter has reached 3, so the box reads
    // "answer 3" and the replies table keeps its three lines.
    Select(*view, { 0 });
    view->routeCommand(ID_TRADE_REQUEST_CANCEL);
    EXPECT_EQ(Sent(151), (std::vector<std::string> { "TRADER01    000000000011" }));
    EXPECT_EQ(RepliesTable().GetCount(), 3) << "the replies stay as they were";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "answer 3");
}

TEST_F(ListWindows, GoToSelectsTheRowOfAShownTradeOnly)
{
    // Rows follow insertion, so trade 7 sits in row 2 and trade 9 in row 1.
    Trade(5, 'M');
    Trade(9, 'M');
    Trade(7, 'M');
    auto* view = Open<CTradesView>(9);
    ASSERT_NE(view, nullptr);
    const auto goTo = [&](const char* number) {
        GoTo(*view, number);
        return view->GetDocument()->GetCurrentIndex();
    };
    EXPECT_EQ(goTo("7"), 2);
    EXPECT_EQ(goTo("9"), 1);
    // Trade 8 does not exist; the current index stays at 1 from the previous Go To.
    EXPECT_EQ(goTo("8"), 1) << "an unknown trade leaves the selection";
}

TEST_F(ListWindows, DealCommandsAndTheAmendDialogsArgument)
{
    // Deals 21, 22 and 23 fill rows 0 to 2 with statuses 'O', 'U' and 'M'; row 1 is the unapproved
    // deal.
    Deal(21, 'O');
    Deal(22, 'U');
    Deal(23, 'M');
    auto* view = Open<CNDealsView>(10);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->title(), "Negotiated Deals - 3");
    Select(*view, { 1 });
    EXPECT_TRUE(Enabled(*view, ID_LIST_WITHDRAW)) << "unapproved";
    EXPECT_TRUE(Enabled(*view, ID_DEAL_APPROVE));
    EXPECT_FALSE(Enabled(*view, ID_DEAL_CONFIRM));
    EXPECT_TRUE(Enabled(*view, ID_LIST_EXPORT));

    std::vector<int> amended;
    // The dialog records its int argument: 0 for deal 21 and 1 for the matched deal 23, which is
    // why the expected list is { 0, 1 }.
    KvSetCommandDialog(ID_LIST_AMEND, [&](int matched) {
        amended.push_back(matched);
        return fw::IDOK;
    });
    Select(*view, { 0 });
    EXPECT_TRUE(Enabled(*view, ID_LIST_AMEND));
    view->routeCommand(ID_LIST_AMEND);
    // A matched deal is offered too: the dialog opens read-only.
    Select(*view, { 2 });
    EXPECT_TRUE(Enabled(*view, ID_LIST_AMEND)) << "matched";
    view->routeCommand(ID_LIST_AMEND);
    Select(*view, { 1 });
    EXPECT_FALSE(Enabled(*view, ID_LIST_AMEND)) << "unapproved";
    EXPECT_EQ(amended, (std::vector<int> { 0, 1 }));

    // Withdraw asks first when the user wants confirmations.
    session.m_bConfirm = 1;
    // Each request is answered with a 193 reply "ok", so the withdrawal goes ahead after the
    // confirmation box.
    router->AnswerWith([](const std::vector<Msg>&) { return std::vector<Msg> { { 193, WithZero("ok") } }; });
    Select(*view, { 0, 1 });
    view->routeCommand(ID_LIST_WITHDRAW);
    EXPECT_EQ(Sent(139), (std::vector<std::string> { "TRADER01    000000000021                        ",
                             "TRADER01    000000000022                        " }));
    ASSERT_FALSE(boxes.empty());
    // With m_bConfirm set, the first box is the question, and the two 139 records are still sent,
    // one per selected deal in row order.
    EXPECT_EQ(boxes[0], "Do you really want to withdraw one or more orders?");
    // Approve acts on the same two selected deals and sends one 135 record for each.
    view->routeCommand(ID_DEAL_APPROVE);
    EXPECT_EQ(Sent(135).size(), 2u);
}

TEST_F(ListWindows, OrdersWindowAmendsWithdrawsAndApproves)
{
    // Rows 0 to 3 hold orders 41 to 44; order 44 is a sell, and 42 and 44 are the unapproved ones.
    Order(41, 'O');
    Order(42, 'U');
    Order(43, 'M');
    Order(44, 'U', 'S');
    auto* view = Open<COrdersView>(8);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->title(), "Orders - 4");
    Select(*view, { 2 });
    EXPECT_FALSE(Enabled(*view, ID_LIST_AMEND)) << "matched";
    EXPECT_FALSE(Enabled(*view, ID_LIST_WITHDRAW));
    EXPECT_TRUE(Enabled(*view, ID_ORDER_WITHDRAW_ALL));
    Select(*view, { 0 });
    EXPECT_TRUE(Enabled(*view, ID_LIST_AMEND));
    EXPECT_FALSE(Enabled(*view, ID_ORDER_APPROVE));
    EXPECT_TRUE(Opens<CAmendDlg>(*view, ID_LIST_AMEND));
    // With a single order, Withdraw opens a dialog rather than sending, so no request has reached
    // the router yet.
    EXPECT_TRUE(Opens<CWithdrawDlg>(*view, ID_LIST_WITHDRAW)) << "one order: the withdraw dialog";
    EXPECT_TRUE(router->Requests().empty());

    // The reply echoes 12 bytes of the request from offset 12; for a withdrawal those are "A
    // 0000000000", which gives the replies message "done A 0000000000".
    router->AnswerWith([](const std::vector<Msg>& request) {
        return std::vector<Msg> { { 193, WithZero("done " + request.front().bytes.substr(12, 12)) } };
    });
    // Several orders: one withdrawal each, answered on their replies lines.
    Select(*view, { 3, 0, 1 });
    view->routeCommand(ID_LIST_WITHDRAW);
    // Selection { 3, 0, 1 } is sent in row order, orders 41, 42 and 44, so the i-th record carries
    // 41 + i except the last, which carries 44.
    const std::vector<std::string> withdrawn = Sent(138);
    ASSERT_EQ(withdrawn.size(), 3u);
    for (std::size_t i = 0; i < withdrawn.size(); ++i) {
        EXPECT_EQ(withdrawn[i].size(), 105u);
        EXPECT_EQ(withdrawn[i].substr(12, 14), "A 0000000000" + std::to_string(i == 2 ? 44 : 41 + i));
        EXPECT_EQ(withdrawn[i].substr(57, 16), "BRD1INSTR0000001");
    }
    ASSERT_EQ(RepliesTable().GetCount(), 3);
    EXPECT_STREQ(RepliesTable().GetRec(2)->szIdentifier, "          44");
    EXPECT_STREQ(RepliesTable().GetRec(2)->szMessage, "done A 0000000000");

    // Approve the unapproved ones.
    router->ClearRecord();
    // Rows 1 and 3 are orders 42 and 44, both unapproved, so Approve is enabled and sends one 133
    // record for each.
    Select(*view, { 1, 3 });
    EXPECT_TRUE(Enabled(*view, ID_ORDER_APPROVE));
    view->routeCommand(ID_ORDER_APPROVE);
    EXPECT_EQ(Sent(133), (std::vector<std::string> { "TRADER01    000000000042            ",
                             "TRADER01    000000000044            " }));

    // Today's orders and all orders, asked first.
    router->ClearRecord();
    session.m_bConfirm = 1;
    boxes.clear();
    // Both commands send one 138 record each after a confirmation box: 105 bytes for today's
    // orders (12 + 1 + 60 + 8 + 24) and 2049 bytes for all orders (12 + 1 + 2036).
    view->routeCommand(ID_ORDER_WITHDRAW_TODAY);
    view->routeCommand(ID_ORDER_WITHDRAW_ALL);
    const std::vector<std::string> all = Sent(138);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], "TRADER01    A" + std::string(60, ' ') + "TODAY   " + std::string(24, ' '));
    EXPECT_EQ(all[1], "TRADER01    A" + std::string(2036, ' '));
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Do you really want to withdraw all today orders?");

    // Go To an order by number.
    fw::Dialog::setModalHook([](fw::Dialog& d) {
        d.userType(IDC_GOTO_TEXT, "43");
        d.userClick(fw::kIdOk);
    });
    // The hook types 43 into the Go To dialog and presses OK; order 43 sits in row 2.
    view->routeCommand(ID_VIEW_GOTO);
    fw::Dialog::setModalHook({});
    EXPECT_EQ(view->GetDocument()->GetCurrentIndex(), 2);
}

TEST_F(ListWindows, RelatedWindowsOpenWithTheirCriteriaPreset)
{
    // Order 142 is matched, and the other three are open.
    for (long long n : { 141, 142, 143, 145 })
        Order(n, n == 142 ? 'M' : 'O');
    for (long long n : { 41, 42, 43, 45, 46 })
        Trade(n, 'M'); // buy order 100 + n
    auto* orders = Open<COrdersView>(8);
    ASSERT_NE(orders, nullptr);
    // The trades template's document count is taken first, so the check after the command proves
    // that exactly one trades window was added.
    const std::size_t before = app->GetDocTemplate(9)->documents().size();
    Select(*orders, { 2, 0 }); // orders 143 and 141, out of order
    orders->routeCommand(ID_ORDER_TRADES);
    ASSERT_EQ(app->GetDocTemplate(9)->documents().size(), before + 1);
    auto* trades = dynamic_cast<CTradesDoc*>(app->GetDocTemplate(9)->documents().back().get());
    ASSERT_NE(trades, nullptr);
    // Only orders 141 and 143 are selected, yet trade 42 of order 142 also shows, so the new
    // window covers the span from the lowest to the highest selected order; trade 43 lands in row
    // 2.
    ASSERT_EQ(trades->GetRowCount(), 3) << "the trades of orders 141 to 143";
    EXPECT_EQ(trades->GetRowRecord(2)->nTradeNo, 43u);

    // Outstanding leaves out the matched order 142, giving 3 rows in a new window while the
    // original keeps all 4.
    orders->routeCommand(ID_ORDER_OUTSTANDING);
    auto* open = dynamic_cast<COrdersDoc*>(app->GetDocTemplate(8)->documents().back().get());
    ASSERT_NE(open, nullptr);
    ASSERT_NE(static_cast<CTDoc*>(open), orders->GetDocument()) << "always a further orders window";
    EXPECT_EQ(open->GetRowCount(), 3);
    EXPECT_EQ(orders->GetDocument()->GetRowCount(), 4);

    // Options > Filter runs the window's filter dialog on its criteria.
    auto* tradesView = dynamic_cast<CTradesView*>(trades->firstView());
    ASSERT_NE(tradesView, nullptr);
    EXPECT_TRUE(Enabled(*tradesView, ID_OPTIONS_FILTER));
    bool filterDialog = false;
    // The hook only identifies the filter dialog and cancels it, so the trades window's criteria
    // stay as they are.
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        filterDialog = dynamic_cast<CFilterTradeDlg*>(&d) != nullptr;
        d.endDialog(fw::IDCANCEL);
    });
    tradesView->routeCommand(ID_OPTIONS_FILTER);
    fw::Dialog::setModalHook({});
    EXPECT_TRUE(filterDialog);
}

// View > Orders > Unmatched Orders opens a further orders window of every
// order that has not traded; with MMOverWriteMode 2 the window's defaults
// leave out the withdrawn and expired ones too.
TEST_F(ListWindows, UnmatchedOrdersLeaveOutTheMatched)
{
    // Orders 171 to 178 take these statuses in turn; 174 and 178 are matched, 176 is 'W' and 177
    // is 'E'.
    const char statuses[] = { 'O', 'I', 'U', 'M', 'A', 'W', 'E', 'M' };
    for (std::size_t i = 0; i < std::size(statuses); ++i)
        Order(171 + static_cast<long long>(i), statuses[i]);
    const struct {
        int overwriteMode;
        std::vector<std::uint32_t> orders;
    } cases[] = {
        { 0, { 171, 172, 173, 175, 176, 177 } },
        { 2, { 171, 172, 173, 175 } },
    };
    // A bare command map receives the view openers, so the command and its update handler are
    // looked up and called directly without a main frame.
    fw::CommandMap frame;
    KvBindViewOpeners(frame);
    ASSERT_NE(frame.findCommand(ID_VIEW_UNMATCHED_ORDERS), nullptr);
    fw::CmdUI ui(ID_VIEW_UNMATCHED_ORDERS);
    (*frame.findUpdate(ID_VIEW_UNMATCHED_ORDERS))(ui);
    EXPECT_TRUE(ui.enabled());
    // The mode is saved and restored after the loop, so tests that run later see the earlier
    // value.
    const int savedMode = iMMOverWrite;
    for (const auto& c : cases) {
        SCOPED_TRACE("MMOverWriteMode " + std::to_string(c.overwriteMode));
        iMMOverWrite = c.overwriteMode;
        const std::size_t before = app->GetDocTemplate(8)->documents().size();
        (*frame.findCommand(ID_VIEW_UNMATCHED_ORDERS))(ID_VIEW_UNMATCHED_ORDERS);
        ASSERT_EQ(app->GetDocTemplate(8)->documents().size(), before + 1) << "always a further orders window";
        auto* doc = dynamic_cast<COrdersDoc*>(app->GetDocTemplate(8)->documents().back().get());
        ASSERT_NE(doc, nullptr);
        std::vector<std::uint32_t> shown;
        for (int row = 0; row < doc->GetRowCount(); ++row)
            shown.push_back(doc->GetRowRecord(row)->nOrderNo);
        EXPECT_EQ(shown, c.orders);
        EXPECT_EQ(doc->title(), "Orders filtered - " + std::to_string(c.orders.size()));
    }
    iMMOverWrite = savedMode;
}

TEST_F(ListWindows, PicturesInBothLanguages)
{
    // A missing variable skips only the saving; the grabs and their checks still run.
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        // The records take their texts in the language in force when they arrive.
        fw::setLanguage(language);
        // The tables are emptied and the order number counter reset so each language starts from
        // the same records.
        TradeTable().Free();
        NegDealTable().Free();
        OrderTable().Free();
        OrderTable().m_nMaxOrderNo = 0;
        Order(51, 'O');
        Order(52, 'U', 'S');
        Order(53, 'M');
        Trade(1, 'M', 12345);
        Trade(2, 'W', 12400);
        Trade(3, 'U', 12510);
        Trade(4, 'Y', 12250);
        Deal(31, 'O', 'B');
        Deal(32, 'C', 'S');
        Deal(33, 'M', 'B');
        // The private order book is refilled by hand with three local orders, so its window has
        // rows to draw.
        LocalOrderTable().RemoveAll();
        const struct {
            const char* wai;
            char side;
            double price;
            double qty;
        } book[] = { { "Morning", 'B', 123.4, 100 }, { "Morning", 'S', 125.1, 40 }, { "Hedge", 'B', 119.75, 250 } };
        for (const auto& b : book) {
            CLocalOrderRec rec;
            std::snprintf(rec.szWorkArea, sizeof rec.szWorkArea, "%s", b.wai);
            std::snprintf(rec.szSecurityCode, sizeof rec.szSecurityCode, "0BRD1INSTR0000001");
            std::snprintf(rec.szBoardName, sizeof rec.szBoardName, "Main board");
            std::snprintf(rec.szTrdAcc, sizeof rec.szTrdAcc, "ACC1");
            // The side text comes from the order table in the language in force, so the local
            // orders match the language of the picture.
            std::snprintf(rec.szBuySell, sizeof rec.szBuySell, "%s", OrderTable().GetSideText(b.side).c_str());
            std::snprintf(rec.szReference, sizeof rec.szReference, "REF1");
            rec.dPrice = CDouble(b.price, 2);
            rec.dQty = CDouble(b.qty, 0);
            LocalOrderTable().Insert(rec);
        }
        auto* orders = Open<COrdersView>(8);
        auto* trades = Open<CTradesView>(9);
        auto* deals = Open<CNDealsView>(10);
        auto* privateOrders = Open<CPrivateOrderView>(32);
        ASSERT_TRUE(orders && trades && deals && privateOrders);
        for (auto [view, name] : { std::pair<CListView*, const char*> { orders, "orders" }, { trades, "trades" },
                 { deals, "deals" }, { privateOrders, "private-orders" } }) {
            view->OnGridSizeToContent(); // every title and value whole
            view->parentFrame()->resize(1400, 200);
            const QImage image = view->parentFrame()->grab().toImage();
            EXPECT_FALSE(image.isNull());
            // Files are named list-<window>-<language>.png inside the given directory.
            if (dirName != nullptr)
                image.save(QDir(dirName).filePath(QStringLiteral("list-%1-%2.png").arg(name, suffix)));
        }
        const bool english = language == fw::Language::English;
        EXPECT_EQ(trades->GetDocument()->GetColumnTitle(1), english ? "Trade" : "K\xF6t\xE9s");
        EXPECT_EQ(deals->GetDocument()->title(), english ? "Negotiated Deals - 3" : "T\xE1rgyal\xE1sos \xFCgyletek - 3");
        EXPECT_EQ(privateOrders->GetDocument()->GetRowCount(), 3);
        // Closing every document makes the next language open fresh windows instead of reusing
        // these.
        app->CloseAllDocuments();
    }
}

} // namespace

namespace {

using namespace kv32test;

// Export writes the selected deals, Export All every deal, each to the order list file the
// user names; without a name or a selection nothing is written.
TEST_F(ListWindows, DealsExportWritesTheChosenDealsToAnOrderListFile)
{
    // Rows 0 to 2 hold deals 21, 22 and 23.
    Deal(21, 'O');
    Deal(22, 'U');
    Deal(23, 'M');
    auto* view = Open<CNDealsView>(10);
    ASSERT_NE(view, nullptr);
    // The lambda reads each order number between "<OrderNo>" and the next '<'; for
    // "<OrderNo>21</OrderNo>" it skips the 9 tag characters and returns "21".
    const auto deals = [](const std::string& path) {
        std::ifstream in(path);
        std::vector<std::string> numbers;
        for (std::string line; std::getline(in, line);)
            if (const size_t at = line.find("<OrderNo>"); at != std::string::npos)
                numbers.push_back(line.substr(at + 9, line.find('<', at + 9) - at - 9));
        return numbers;
    };
    const std::string some = (std::filesystem::path(dir.Path()) / "some.odl").string();
    const std::string all = (std::filesystem::path(dir.Path()) / "all.odl").string();
    const std::string cancelled = (std::filesystem::path(dir.Path()) / "none.odl").string();
    {
        // The script answers the file dialogs in turn: some.odl, all.odl, then a cancelled dialog
        // for the third export.
        fw::test::Script script;
        script.answerFile(some);
        script.answerFile(all);
        script.answerFile(std::nullopt);
        // The rows are selected out of order, but the export writes deals 21 and 23 in row order.
        Select(*view, { 2, 0 });
        view->routeCommand(ID_LIST_EXPORT);
        view->routeCommand(ID_LIST_EXPORT_ALL);
        view->routeCommand(ID_LIST_EXPORT);
        ASSERT_EQ(script.fileRequests().size(), 3u);
        EXPECT_FALSE(script.fileRequests()[0].open);
        // The first request is a save dialog whose default extension is "odl".
        EXPECT_EQ(script.fileRequests()[0].defaultExt, "odl");
    }
    EXPECT_EQ(deals(some), (std::vector<std::string> { "21", "23" }));
    EXPECT_EQ(deals(all), (std::vector<std::string> { "21", "22", "23" }));
    // The cancelled third export writes no file.
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    // A fresh script with no answers records any file request, so an empty list proves no dialog
    // was opened.
    fw::test::Script none;
    view->clearSelection();
    view->routeCommand(ID_LIST_EXPORT);
    EXPECT_TRUE(none.fileRequests().empty()) << "nothing selected: no file asked for";
}

} // namespace
