// The security positions windows of a firm (14) and of a trading account
// (39): their golden requests, reply records filling the row of their
// security, a security twice in one reply giving one row, short records
// left out, the averages, and the windows opened in the program.
#include "kv32/logic/lists/cash_positions_list.h"
#include "kv32/logic/lists/position_lists.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/ui/windows/position_views.h"
#include "kvcore/frame/main_frame_core.h"
#include "support/view_update_recorder.h"
#include "ui/windows/list_fixture.h"

namespace {

using namespace kv32test;

// Renders a number as a 16-character, zero-padded decimal field, e.g. 1000 gives
// "0000000000001000" and -1500000 gives "-000000001500000"; a value needing more than 16
// characters widens the field and shifts every later field of the record.
std::string Number(long long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016lld", value);
    return text;
}

// Type 45: the sequence number, 12 characters before the instrument, then
// open, current, planned buy, planned sell, buy value, sell value, buy and
// sell quantity and the multiplier.
std::string FirmPosition(const char* seq, const char* code, long long buyValue, long long sellValue, long long buyQty,
    long long sellQty, long long multiplier)
{
    // The open, current, planned buy and planned sell figures are fixed at 1000, 900, 10 and 20,
    // so every firm record reports an open of 1000; with a 10-character sequence number the record
    // is 10 + 12 + 12 + 9 × 16 = 178 characters.
    return std::string(seq) + Padded("", 12) + Padded(code, 12) + Number(1000) + Number(900) + Number(10)
        + Number(20) + Number(buyValue) + Number(sellValue) + Number(buyQty) + Number(sellQty) + Number(multiplier);
}

// Type 126: the sequence number, the instrument, buy and sell value, buy and
// sell quantity, the multiplier.
std::string AccountPosition(const char* seq, const char* code, long long buyValue, long long sellValue,
    long long buyQty, long long sellQty, long long multiplier)
{
    // With a 10-character sequence number the record is 10 + 12 + 5 × 16 = 102 characters.
    return std::string(seq) + Padded(code, 12) + Number(buyValue) + Number(sellValue) + Number(buyQty)
        + Number(sellQty) + Number(multiplier);
}

// Each test gets its own session for user "TRADER01" in firm "FIRM1", reached through ps, so
// criteria that default to the user's firm come out as "FIRM1".
class Positions : public ListWindows {
protected:
    void SetUp() override
    {
        ListWindows::SetUp();
        own = std::make_unique<CSession>("TRADER01");
        own->m_sUserFirm = "FIRM1";
        ps = own.get();
    }
    void TearDown() override
    {
        // Documents are closed while the test's own session is still alive; ps is then pointed
        // back at the fixture's session before own is freed, so ps never points to a freed
        // session.
        app->CloseAllDocuments();
        ps = &session;
        own.reset();
        ListWindows::TearDown();
    }
    // Runs one request cycle for the document and gives back its first outgoing message as
    // "type:bytes", or an empty string when UpdateReq returns 0 or nothing was sent.
    std::string Requested(CRequestDoc& doc)
    {
        router->ClearRecord();
        if (doc.UpdateReq() == 0)
            return {};
        // Only an end marker is scripted as the reply, so the cycle completes without adding any
        // rows.
        ScriptedRouter::Reply({ End() });
        VORLInfoReqEnd();
        VORLInfoReqRecv();
        const std::vector<Msg> sent = router->Requests();
        return sent.empty() ? std::string() : std::to_string(sent[0].type) + ":" + sent[0].bytes;
    }
    std::unique_ptr<CSession> own;
};

TEST_F(Positions, GoldenRequests)
{
    CCurPosSecsDoc firm;
    // The 46 bytes are the user padded to 12, a 10-digit sequence number that is still zero, and
    // the firm in a 24-character field.
    EXPECT_EQ(Requested(firm), "45:TRADER01    0000000000FIRM1                   ") << "the user's own firm";
    // 3 characters for the "45:" prefix plus the 46 request bytes, checked again on a second,
    // separate cycle.
    EXPECT_EQ(Requested(firm).size(), 3u + 46u);
    CTrdAccSummDoc account;
    account.Criteria().m_strFirm = "FIRM2";
    account.Criteria().m_strAccount = "ACC7";
    account.TakeFilter();
    // Same layout for type 126, except the firm and the account each take 12 characters: 12 + 10 +
    // 12 + 12 = 46.
    EXPECT_EQ(Requested(account), "126:TRADER01    0000000000FIRM2       ACC7        ");
    // Thirteen characters cannot fit the 12-character account field, so UpdateReq returns 0 and
    // Requested yields an empty string.
    account.Criteria().m_strAccount = std::string(13, 'A');
    account.TakeFilter();
    EXPECT_EQ(Requested(account), "") << "an account wider than its field asks nothing";
}

TEST_F(Positions, RepliesFillTheRowOfTheirSecurity)
{
    CCurPosSecsDoc doc;
    // INSTR0000001 is sent twice and SHORT is cut short, so four records must end up as two rows.
    Feed(doc, 45, FirmPosition("0000000003", "INSTR0000001", 1000000, 250000, 100, 50, 1));
    Feed(doc, 45, FirmPosition("0000000004", "UNKNOWN", 5000, 0, 0, 10, 1));
    // The later record for the same security replaces the earlier one's figures instead of adding
    // a second row: net quantity 200 - 50 = 150 and net value 500000 - 2000000 = -1500000.
    Feed(doc, 45, FirmPosition("0000000005", "INSTR0000001", 2000000, 500000, 200, 50, 1)); // twice in the batch
    // Cutting the 178-character record to 100 characters makes it too short, so it is dropped. Its
    // sequence number 6 is also not taken, which is why the last sequence number stays
    // "0000000005".
    Feed(doc, 45, FirmPosition("0000000006", "SHORT", 1, 2, 3, 4, 5).substr(0, 100));
    doc.OnPostReceive();
    ASSERT_EQ(doc.GetRowCount(), 2);
    // Sorted by short name: "ALFA" before the unknown instrument shown by its code.
    const KvSecPositionRow* alfa = doc.Row(0);
    // The unknown instrument has no short name, so its code stands in and it sorts after "ALFA".
    const KvSecPositionRow* unknown = doc.Row(1);
    EXPECT_STREQ(alfa->szShortName, "ALFA");
    EXPECT_STREQ(unknown->szShortName, "UNKNOWN");
    EXPECT_DOUBLE_EQ(static_cast<double>(alfa->dOpen), 1000);
    EXPECT_DOUBLE_EQ(static_cast<double>(alfa->dNettQty), 150);
    EXPECT_DOUBLE_EQ(static_cast<double>(alfa->dNettValue), -1500000);
    EXPECT_EQ(doc.SeqNum(), "0000000005");

    struct Case {
        const char* what;
        long long buyValue, sellValue, buyQty, sellQty, multiplier;
        double buyWap, sellWap, wap;
        unsigned decimals;
    };
    // Averages divide value by quantity times multiplier. For plain: 123450 / (100 × 10) = 123.45
    // and 60000 / (50 × 10) = 120. The overall average is (123450 - 60000) / ((100 - 50) × 10) =
    // 126.9. A zero quantity gives 0 instead of dividing. In the last case (100000 - 0) / ((0 -
    // 40) × 5) is -500, expected as 500 because the sign is dropped.
    const Case cases[] = {
        { "plain", 123450, 60000, 100, 50, 10, 123.45, 120, 126.9, 4 },
        { "no buy quantity", 0, 60000, 0, 50, 10, 0, 120, 120, 4 },
        { "sign of the netts dropped", 100000, 0, 0, 40, 5, 0, 0, 500, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvSecPositionRow row;
        // The code picks the instrument whose price decimals set the decimals of the averages.
        std::snprintf(row.szCode, sizeof row.szCode, "INSTR0000001");
        KvSetPositionFigures(row, CDouble(c.buyValue, 0), CDouble(c.sellValue, 0), CDouble(c.buyQty, 0),
            CDouble(c.sellQty, 0), CDouble(c.multiplier, 0));
        EXPECT_NEAR(static_cast<double>(row.dBuyWap), c.buyWap, 1e-9);
        EXPECT_NEAR(static_cast<double>(row.dSellWap), c.sellWap, 1e-9);
        EXPECT_NEAR(static_cast<double>(row.dWap), c.wap, 1e-3);
        // Four decimals for INSTR0000001 follow the message's "price decimals + 2" rule.
        EXPECT_EQ(row.dWap.GetDecimal(), c.decimals) << "price decimals + 2";
    }
    // Multiplier 0 leaves the averages as they were; an unknown instrument has 2 decimals.
    KvSecPositionRow row;
    std::snprintf(row.szCode, sizeof row.szCode, "NOSUCH");
    // NOSUCH is not a known instrument, so the averages get 2 decimals; 100 / (10 × 1) = 10.
    KvSetPositionFigures(row, CDouble(100, 0), CDouble(0, 0), CDouble(10, 0), CDouble(0, 0), CDouble(1, 0));
    EXPECT_EQ(row.dBuyWap.GetDecimal(), 2u);
    EXPECT_DOUBLE_EQ(static_cast<double>(row.dBuyWap), 10);
    // With multiplier 0 no average is computed: the buy average stays 10 from the previous call
    // while the buy value still becomes 900.
    KvSetPositionFigures(row, CDouble(900, 0), CDouble(0, 0), CDouble(10, 0), CDouble(0, 0), CDouble(0, 0));
    EXPECT_DOUBLE_EQ(static_cast<double>(row.dBuyWap), 10);
    EXPECT_DOUBLE_EQ(static_cast<double>(row.dBuyValue), 900);
}

TEST_F(Positions, WindowsInTheProgram)
{
    // Table 14 with no key opens the firm positions window with its own view.
    CTDoc* firm = app->OpenTable(14, true, true, nullptr);
    ASSERT_NE(dynamic_cast<CCurPosSecsDoc*>(firm), nullptr);
    EXPECT_NE(dynamic_cast<CCurPosSecsView*>(firm->firstView()), nullptr);
    auto* doc = dynamic_cast<CCurPosSecsDoc*>(firm);
    // The firm set here is what a later OpenTable with key "FIRM1" matches to return this same
    // window.
    doc->SetFirm("FIRM1");
    Feed(*doc, 45, FirmPosition("0000000001", "INSTR0000001", 1000, 0, 10, 0, 1));
    doc->OnPostReceive();
    EXPECT_EQ(firm->GetRowCount(), 1);
    EXPECT_EQ(firm->GetColumnTitle(1), "Security");
    const std::string key = "FIRM1";
    // OpenTable takes a non-const string pointer, hence the const_cast on the key.
    EXPECT_EQ(app->OpenTable(14, true, true, const_cast<std::string*>(&key)), firm) << "the same firm's window";
    // Trading Accounts opens that window for the current security.
    auto* view = dynamic_cast<CCurPosSecsView*>(firm->firstView());
    ASSERT_NE(view, nullptr);
    // The command state is queried before any cell is current, so the command must be disabled.
    fw::CmdUI before(ID_POSITION_TRADING_ACCOUNTS);
    view->routeUpdate(before);
    EXPECT_FALSE(before.enabled()) << "no current row";
    // Grid rows start at 1, so row 1 is the single position INSTR0000001.
    view->setCurrentCell(1, 1);
    fw::CmdUI ui(ID_POSITION_TRADING_ACCOUNTS);
    view->routeUpdate(ui);
    EXPECT_TRUE(ui.enabled());
    // The command opens table 15 for the current row's security code, titled with the security's
    // short name.
    view->routeCommand(ID_POSITION_TRADING_ACCOUNTS);
    auto* accounts = dynamic_cast<CTrAccDoc*>(app->GetFirstDoc(15));
    ASSERT_NE(accounts, nullptr);
    EXPECT_EQ(accounts->Security(), "INSTR0000001");
    EXPECT_EQ(accounts->title(), "Trading Accounts ALFA");

    // Table 39 is opened twice with no key; unlike table 14, it must give two distinct windows.
    CTDoc* first = app->OpenTable(39, true, true, nullptr);
    CTDoc* second = app->OpenTable(39, true, true, nullptr);
    ASSERT_NE(dynamic_cast<CTrdAccSummDoc*>(first), nullptr);
    EXPECT_NE(first, second) << "every opening a window of its own";
    auto* account = dynamic_cast<CTrdAccSummDoc*>(first);
    account->Criteria().m_strFirm = "FIRM1";
    account->Criteria().m_strAccount = "ACC1";
    account->TakeFilter();
    Feed(*account, 126, AccountPosition("0000000002", "INSTR0000001", 12345, 0, 10, 0, 1));
    account->OnPostReceive();
    EXPECT_EQ(first->GetRowCount(), 1);
    // rfind with position 0 tests that the title starts with the prefix; the part after the
    // account is not checked.
    EXPECT_EQ(first->title().rfind("Trading Account Security Position ACC1 - ", 0), 0u) << first->title();
    // Nothing in the steps above may have added an entry to boxes.
    EXPECT_TRUE(boxes.empty());
}

// Type 47: the sequence number, the account, 12 characters, the depository
// account, the position mark, 11 characters, then open, current (11 each),
// planned buy and planned sell (10 each).
std::string AccountCash(const char* seq, const char* account, char mark, long long open, long long current)
{
    char numbers[64];
    // Open and current take 11 characters each, and a negative value keeps its sign inside the
    // width, e.g. -100 gives "-0000000100". Planned buy and planned sell are always 5 and 6, each
    // in 10 characters.
    std::snprintf(numbers, sizeof numbers, "%011lld%011lld%010d%010d", open, current, 5, 6);
    // The depository account is "DEP-" plus the account, so each row's depository can be checked
    // against its account.
    return std::string(seq) + Padded(account, 12) + Padded("", 12) + Padded(std::string("DEP-") + account, 12) + mark
        + Padded("", 11) + numbers;
}

TEST_F(Positions, TradingAccountsAskEachOwnAccountAndShowThemInOrder)
{
    // The session's local trading accounts are deliberately out of order, and ACC2 has an empty
    // client name.
    own->GetTrAccLocal()->m_entries = { { "ACC3", "Third client" }, { "ACC1", "First client" }, { "ACC2", "" } };
    CTrAccDoc doc;
    // Only the last 12 characters, INSTR0000001, appear at the end of each request.
    doc.SetSecurity("0BRD1INSTR0000001");
    // The end marker is scripted before UpdateReq; requests are returned only when UpdateReq
    // reports that something was asked.
    const auto cycle = [&] {
        router->ClearRecord();
        ScriptedRouter::Reply({ End() });
        const int asked = doc.UpdateReq();
        VORLInfoReqEnd();
        VORLInfoReqRecv();
        return asked != 0 ? router->Requests() : std::vector<Msg> {};
    };
    const std::vector<Msg> sent = cycle();
    // One type-47 request per local account, sent in the list's order, so the first one goes to
    // ACC3.
    EXPECT_EQ(doc.RequestsSent(), 3);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].type, 47);
    // 12 for the user, a 10-digit zero sequence number, the account in 24 characters and the
    // 12-character instrument: 58 bytes.
    EXPECT_EQ(sent[0].bytes, "TRADER01    0000000000ACC3                    INSTR0000001");
    EXPECT_EQ(sent[0].bytes.size(), 58u);

    // Arriving in descending order, shown ascending; '#' is no position.
    Feed(doc, 47, AccountCash("0000000011", "ACC3", ' ', 300, 310));
    // The '#' mark makes this record count as no position, so its current figure is shown as 0
    // (checked on row 1).
    Feed(doc, 47, AccountCash("0000000012", "ACC2", '#', 200, 210));
    Feed(doc, 47, AccountCash("0000000013", "ACC1", ' ', -100, 110));
    doc.OnPostReceive();
    // Rows are ordered by account ascending regardless of arrival order: ACC1, ACC2, ACC3.
    ASSERT_EQ(doc.GetRowCount(), 3);
    EXPECT_STREQ(doc.Row(0)->szAccount, "ACC1");
    EXPECT_STREQ(doc.Row(0)->szClient, "First client");
    EXPECT_STREQ(doc.Row(0)->szDepository, "DEP-ACC1");
    EXPECT_DOUBLE_EQ(static_cast<double>(doc.Row(0)->dOpen), -100);
    EXPECT_DOUBLE_EQ(static_cast<double>(doc.Row(1)->dCurrent), 0) << "no position";
    // Row 2 is ACC3, whose planned sell is the 6 written by AccountCash.
    EXPECT_DOUBLE_EQ(static_cast<double>(doc.Row(2)->dPlannedSell), 6);

    // The next cycle asks each account with its own sequence number and keeps the rows.
    const std::vector<Msg> again = cycle();
    // The second cycle still sends one request per account.
    ASSERT_EQ(again.size(), 3u);
    // Offset 12 skips the user. The second request, for ACC1, carries 0000000013, the sequence
    // number of ACC1's last record rather than a shared one.
    EXPECT_EQ(again[1].bytes.substr(12, 14), "0000000013ACC1");
    Feed(doc, 47, AccountCash("0000000014", "acc1", ' ', 1, 1));
    // "acc1" differs from "ACC1" only in case, yet it adds a fourth row.
    EXPECT_EQ(doc.GetRowCount(), 4) << "the reply's account is compared exactly";
}

TEST_F(Positions, TradingAccountsPaintNegativeFiguresRed)
{
    CTrAccDoc doc;
    doc.SetDocDescription();
    Feed(doc, 47, AccountCash("0000000001", "ACC1", ' ', -100, 110));
    Feed(doc, 47, AccountCash("0000000002", "ACC2", ' ', 200, -210));
    doc.OnPostReceive();
    ASSERT_EQ(doc.GetRowCount(), 2);
    const int savedMethod = kvcore::CTGXDoc::m_iColorMethod;
    // Columns: account, client, depository, open, current, planned buy, planned sell.
    const struct {
        // Rows are 0-based here and follow the account order: row 0 is ACC1 with open -100, row 1
        // is ACC2 with current -210.
        int row, col;
        bool red;
    } cells[] = { { 0, 3, true }, { 0, 4, false }, { 1, 3, false }, { 1, 4, true }, { 0, 0, false },
        { 1, 6, false } };
    // m_iColorMethod is static and shared by all documents, so it was saved above and is restored
    // after the loop.
    for (int method : { 0, 1 }) {
        kvcore::CTGXDoc::m_iColorMethod = method;
        for (const auto& c : cells) {
            kvcore::COLORREF back = 0, text = 0;
            doc.GetColorCell(doc.GetRowData(c.row), c.col, back, text);
            // Method 0 marks a negative figure through the background colour, method 1 through the
            // text colour. Non-negative cells and the text columns must not get kNegativeRed.
            EXPECT_EQ((method == 0 ? back : text) == kNegativeRed, c.red)
                << "method " << method << " row " << c.row << " col " << c.col;
        }
    }
    kvcore::CTGXDoc::m_iColorMethod = savedMethod;
}

TEST_F(Positions, AReplyChangingRowsInPlaceRepaintsOnlyThoseRows)
{
    // Each of the three documents starts with two rows, so a record for the second row's key
    // changes a row in place.
    CTrAccDoc accounts;
    Feed(accounts, 47, AccountCash("0000000001", "ACC1", ' ', 1, 1));
    Feed(accounts, 47, AccountCash("0000000002", "ACC2", ' ', 2, 2));
    accounts.OnPostReceive();
    CCurPosSecsDoc firm;
    Feed(firm, 45, FirmPosition("0000000001", "INSTR0000001", 100, 50, 10, 5, 1));
    Feed(firm, 45, FirmPosition("0000000002", "UNKNOWN", 100, 50, 10, 5, 1));
    firm.OnPostReceive();
    CTrdAccSummDoc account;
    Feed(account, 126, AccountPosition("0000000001", "INSTR0000001", 100, 50, 10, 5, 1));
    Feed(account, 126, AccountPosition("0000000002", "INSTR0000002", 100, 50, 10, 5, 1));
    account.OnPostReceive();

    const struct {
        CRequestDoc* doc;
        int type;
        std::string changed; // a record of the second row's key
        std::string added; // a record of a new key
    } cases[] = {
        { &accounts, 47, AccountCash("0000000003", "ACC2", ' ', -7, 7),
            AccountCash("0000000004", "ACC0", ' ', 0, 0) },
        { &firm, 45, FirmPosition("0000000003", "UNKNOWN", 200, 50, 10, 5, 1),
            FirmPosition("0000000004", "INSTR0000003", 1, 1, 1, 1, 1) },
        { &account, 126, AccountPosition("0000000003", "INSTR0000002", 200, 50, 10, 5, 1),
            AccountPosition("0000000004", "INSTR0000000", 1, 1, 1, 1, 1) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The recorder is attached per document and notes either a full repaint or the set of
        // flagged rows.
        ViewUpdateRecorder grid;
        grid.setDocument(c.doc);
        Feed(*c.doc, c.type, c.changed);
        c.doc->OnPostReceive();
        EXPECT_FALSE(grid.full) << "only the changed row repaints";
        // A changed row in place must flag exactly index 1, the second row, without a full
        // repaint.
        EXPECT_EQ(grid.flagged, (std::set<int> { 1 }));
        Feed(*c.doc, c.type, c.added);
        c.doc->OnPostReceive();
        // A record with a new key adds a row and must cause a full repaint.
        EXPECT_TRUE(grid.full) << "a new row moves the rows";
        // Detached before the recorder leaves scope at the end of each pass.
        grid.setDocument(nullptr);
    }
}

TEST_F(Positions, CashPositionsOpenTheCurrentAccountsPools)
{
    // Two local accounts; the replies below cover both.
    own->GetTrAccLocal()->m_entries = { { "ACC1", "First client" }, { "ACC2", "" } };
    auto* accounts = dynamic_cast<CTrAccDoc*>(app->OpenTable(15, true, true, nullptr));
    ASSERT_NE(accounts, nullptr);
    Feed(*accounts, 47, AccountCash("0000000003", "ACC2", ' ', 250000, 248000));
    Feed(*accounts, 47, AccountCash("0000000004", "ACC1", ' ', -1200, 5300));
    accounts->OnPostReceive();
    auto* view = dynamic_cast<CTrAccView*>(accounts->firstView());
    ASSERT_NE(view, nullptr);
    const auto enabled = [view] {
        fw::CmdUI ui(ID_ACCOUNT_CASH_POSITIONS);
        view->routeUpdate(ui);
        return ui.enabled();
    };
    // The command is queried and run before any cell is current, and must open no cash positions
    // window.
    EXPECT_FALSE(enabled()) << "no current row";
    view->routeCommand(ID_ACCOUNT_CASH_POSITIONS);
    EXPECT_EQ(app->GetFirstDoc(CCurPosDoc::kTableId), nullptr);

    // Rows sort by account, so grid row 2 is ACC2.
    view->setCurrentCell(2, 1);
    // A current row alone is not enough: the command also needs the right for request type 86.
    EXPECT_FALSE(enabled()) << "no right to ask an account's cash positions";
    Grant(86, 0);
    ASSERT_TRUE(enabled());
    view->routeCommand(ID_ACCOUNT_CASH_POSITIONS);
    auto* cash = dynamic_cast<CCurPosDoc*>(app->GetFirstDoc(CCurPosDoc::kTableId));
    ASSERT_NE(cash, nullptr);
    // The cash window is opened filtered to the selected trading account. The firm comes from the
    // session and the user is left empty.
    EXPECT_EQ(cash->Criteria().m_nKind, CCurPosFilter::kTradingAccounts);
    EXPECT_EQ(cash->Criteria().m_strAccount, "ACC2");
    EXPECT_EQ(cash->Criteria().m_strFirm, "FIRM1") << "the user's own firm";
    EXPECT_TRUE(cash->Criteria().m_strUser.empty());
    router->ClearRecord();
    // Only the send side is driven here, with no scripted reply and no receive step.
    ASSERT_NE(cash->UpdateReq(), 0);
    VORLInfoReqEnd();
    ASSERT_EQ(router->Requests().size(), 1u);
    EXPECT_EQ(router->Requests()[0].type, 86);
    // Offset 22 skips the 12-character user and the 10-digit sequence number. The account and the
    // firm follow, 12 characters each.
    EXPECT_EQ(router->Requests()[0].bytes.substr(22, 24), "ACC2        FIRM1       ");
}

TEST_F(Positions, TheMainFramesOpenersReachTheWindows)
{
    CMainFrameCore* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // An ASSERT inside this void lambda returns only from the lambda, so the test carries on after
    // a missing handler.
    const auto run = [frame](unsigned id) {
        const fw::CommandMap::Handler* handler = frame->commands().findCommand(id);
        ASSERT_NE(handler, nullptr) << id;
        (*handler)(id);
    };
    run(ID_POSITION_TRADING_ACCOUNTS);
    EXPECT_NE(dynamic_cast<CTrAccDoc*>(app->GetFirstDoc(15)), nullptr);
    // The criteria first; Cancel opens nothing.
    fw::Dialog::setModalHook([](fw::Dialog& d) { d.endDialog(fw::IDCANCEL); });
    // The Cancel hook closes the criteria dialog, so no account positions window may open.
    run(ID_ACCOUNT_POSITIONS);
    EXPECT_EQ(app->GetFirstDoc(39), nullptr);
    fw::Dialog::setModalHook([](fw::Dialog& d) { d.endDialog(fw::IDOK); });
    run(ID_ACCOUNT_POSITIONS);
    // The hook is cleared so later dialogs are no longer closed automatically.
    fw::Dialog::setModalHook({});
    auto* summary = dynamic_cast<CTrdAccSummDoc*>(app->GetFirstDoc(39));
    ASSERT_NE(summary, nullptr);
    router->ClearRecord();
    ASSERT_NE(summary->UpdateReq(), 0);
    VORLInfoReqEnd();
    ASSERT_EQ(router->Requests().size(), 1u);
    // The firm field at offset 22 defaults to the user's firm because the dialog was accepted
    // unchanged.
    EXPECT_EQ(router->Requests()[0].bytes.substr(22, 12), "FIRM1       ") << "the user's own firm";
}

TEST_F(Positions, PicturesInBothLanguages)
{
    // Images are saved only when KV32_SHOT_DIR is set; otherwise each grab is just checked for
    // being non-null.
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    own->GetTrAccLocal()->m_entries = { { "ACC1", "First client" }, { "ACC2", "Second client" } };
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        // Each pass switches language before opening the windows, so their titles and columns are
        // built in that language.
        fw::setLanguage(language);
        auto* firm = dynamic_cast<CCurPosSecsDoc*>(app->OpenTable(14, true, true, nullptr));
        auto* accounts = dynamic_cast<CTrAccDoc*>(app->OpenTable(15, true, true, nullptr));
        auto* summary = dynamic_cast<CTrdAccSummDoc*>(app->OpenTable(39, true, true, nullptr));
        ASSERT_TRUE(firm && accounts && summary);
        firm->SetFirm("FIRM1");
        Feed(*firm, 45, FirmPosition("0000000001", "INSTR0000001", 1234500, 617250, 100, 50, 1));
        Feed(*firm, 45, FirmPosition("0000000002", "INSTR0000009", 98000, 0, 40, 0, 1));
        firm->OnPostReceive();
        Feed(*accounts, 47, AccountCash("0000000003", "ACC2", ' ', 250000, 248000));
        Feed(*accounts, 47, AccountCash("0000000004", "ACC1", ' ', -1200, 5300));
        accounts->OnPostReceive();
        summary->Criteria().m_strFirm = "FIRM1";
        summary->Criteria().m_strAccount = "ACC1";
        summary->TakeFilter();
        Feed(*summary, 126, AccountPosition("0000000005", "INSTR0000001", 1234500, 617250, 100, 50, 1));
        summary->OnPostReceive();
        for (auto [doc, name] : { std::pair<CTDoc*, const char*> { firm, "firm-positions" },
                 { accounts, "trading-accounts" }, { summary, "account-positions" } }) {
            auto* view = dynamic_cast<kvcore::CTGXView*>(doc->firstView());
            ASSERT_NE(view, nullptr);
            // Columns are sized to their content, then each frame gets the same 1400 × 160 size
            // before it is grabbed.
            view->OnGridSizeToContent();
            view->parentFrame()->resize(1400, 160);
            const QImage image = view->parentFrame()->grab().toImage();
            EXPECT_FALSE(image.isNull());
            // The file name combines the window's name and the language suffix, e.g.
            // list-firm-positions-en.png.
            if (dirName != nullptr)
                image.save(QDir(dirName).filePath(QStringLiteral("list-%1-%2.png").arg(name, suffix)));
        }
        EXPECT_EQ(firm->GetRowCount(), 2);
        EXPECT_EQ(accounts->GetRowCount(), 2);
        EXPECT_EQ(summary->GetRowCount(), 1);
        // Closing all documents lets the next language pass open fresh windows instead of reusing
        // these.
        app->CloseAllDocuments();
    }
}

} // namespace

namespace {

// The codes of the rows a firm's positions window shows, from its first row.
std::vector<std::string> CodesOfRows(const CTDoc& doc, const std::vector<int>& gridRows)
{
    std::vector<std::string> codes;
    for (const int row : gridRows) {
        // Grid rows are mapped to document rows first, so the codes follow the displayed order
        // even under a user sort; the cast assumes a document whose rows are KvSecPositionRow.
        const auto* position = reinterpret_cast<const KvSecPositionRow*>(doc.GetRowData(doc.MapRowView2Doc(row)));
        codes.push_back(position == nullptr ? "<none>" : position->szCode);
    }
    return codes;
}

} // namespace

// The user selects two positions, the second current; replies then bring positions that sort in
// above and between them, change a chosen one and re-sort the window: the selection and the
// current cell stay on the positions chosen, in the window's own order and in the user's sort.
// Another firm's positions are other records, even under the same codes: nothing stays chosen.
TEST_F(Positions, RepliesThatSortRowsInLeaveTheSelectionOnThePositionsChosen)
{
    // The same steps run in the window's own order and again after the user sorts column 1 from
    // highest down.
    for (const bool userSorted : { false, true }) {
        SCOPED_TRACE(userSorted ? "sorted by the user, highest first" : "in the window's order");
        auto* doc = dynamic_cast<CCurPosSecsDoc*>(app->OpenTable(14, true, true, nullptr));
        ASSERT_NE(doc, nullptr);
        auto* view = dynamic_cast<fw::GridView*>(doc->firstView());
        ASSERT_NE(view, nullptr);
        doc->SetFirm("FIRM1");
        // seq keeps growing across every reply of a pass, so each record gets a new 10-digit
        // sequence number.
        int seq = 0;
        const auto reply = [&](std::initializer_list<const char*> codes, long long buyValue = 100) {
            for (const char* code : codes) {
                char number[16];
                std::snprintf(number, sizeof number, "%010d", ++seq);
                Feed(*doc, 45, FirmPosition(number, code, buyValue, 50, 10, 5, 1));
            }
            doc->OnPostReceive();
        };
        reply({ "INSTR0000020", "INSTR0000040", "INSTR0000060", "INSTR0000080" });
        // The sort is applied after the first four rows exist.
        if (userSorted)
            doc->SetSortColumn(1, 0);
        // Grid rows are searched from 1; 0 is returned when the code is not shown.
        const auto rowOf = [&](const char* code) {
            for (int r = 1; r <= doc->GetRowCount(); ++r)
                if (CodesOfRows(*doc, { r }).front() == code)
                    return r;
            return 0;
        };
        view->clearSelection();
        view->selectRange({ rowOf("INSTR0000040"), 1, rowOf("INSTR0000040"), 1 });
        // The second range is added to the first, so both positions are selected.
        view->selectRange({ rowOf("INSTR0000060"), 1, rowOf("INSTR0000060"), 1 }, true);
        // INSTR0000060 is made the current cell, the one the later checks expect to keep.
        view->setCurrentCell(rowOf("INSTR0000060"), 1);
        const std::vector<std::string> chosen { "INSTR0000040", "INSTR0000060" };
        // selectedRows follows grid order, so under the highest-first sort INSTR0000060 comes
        // before INSTR0000040.
        ASSERT_EQ(CodesOfRows(*doc, view->selectedRows()), userSorted ? std::vector<std::string>(chosen.rbegin(), chosen.rend()) : chosen);

        const struct {
            const char* step;
            std::initializer_list<const char*> codes;
            long long buyValue;
        } steps[] = {
            { "a position sorts in at either end", { "INSTR0000010", "INSTR0000090" }, 100 },
            { "a position sorts in between the chosen", { "INSTR0000050" }, 100 },
            { "a chosen position changes", { "INSTR0000060" }, 700 },
            { "positions sort in and the window re-sorts", { "INSTR0000030", "INSTR0000070", "INSTR0000005" }, 100 },
        };
        // The steps run in order and build on each other, inserting rows around the chosen ones,
        // changing one of them and making the window re-sort.
        for (const auto& step : steps) {
            SCOPED_TRACE(step.step);
            reply(step.codes, step.buyValue);
            std::vector<std::string> selected = CodesOfRows(*doc, view->selectedRows());
            // Sorted only so the comparison ignores display order, which differs between the two
            // passes.
            std::sort(selected.begin(), selected.end());
            EXPECT_EQ(selected, chosen);
            // The current cell must still be on INSTR0000060 even though its grid row has moved.
            EXPECT_EQ(CodesOfRows(*doc, { view->currentCell().row }), std::vector<std::string> { "INSTR0000060" });
        }
        // After switching firms, the same codes are records of a different firm, so no selection
        // may survive.
        doc->SetFirm("FIRM2");
        reply({ "INSTR0000040", "INSTR0000060" });
        EXPECT_TRUE(view->selectedRows().empty()) << "another firm's positions";
        // Any valid current cell must not lie on a data row, which starts at grid row 1.
        EXPECT_FALSE(view->currentCell().valid() && view->currentCell().row >= 1);
        app->CloseAllDocuments();
    }
    // Neither pass may have added an entry to boxes.
    EXPECT_TRUE(boxes.empty());
}
