// The Securities on Boards window in the application: a row per short name,
// a group of columns per board showing that board's own security, repaints of
// only the rows whose securities changed, Go To and the command rules.
#include "ui/windows/list_fixture.h"

#include <QHeaderView>
#include <QTableView>

#include "fw/core/gridsource.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/lists/sec_boards_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kv32/ui/windows/sec_boards_view.h"

namespace kv32test {
namespace {

// Board b's column with id c within its group has the id b * kGroup + c; for example, the second
// board's Bid is kGroup + kBid.
constexpr int kGroup = CSecBrdsDoc::kGroupColumns;
// Column ids within a board group.
constexpr int kShortName = 0;
constexpr int kBid = 4;
constexpr int kLast = 6;

// Fixture with three boards (the fixture's main board, BRD2 and BRD3) and four security records:
// two short names, each traded on two boards.
class SecBoards : public ListWindows {
protected:
    void SetUp() override
    {
        ListWindows::SetUp();
        Feed(BoardTable(), 22, BoardRecord(2, "BRD2", "Second board", 'A'));
        Feed(BoardTable(), 22, BoardRecord(3, "BRD3", "Third board", 'A'));
        // Table order: ALFA/BRD1 (the fixture's), BETA/BRD3, ALFA/BRD2, BETA/BRD2.
        // The record after ALFA/BRD1 is BETA's: a group must not read it.
        AddSecurity(2, "BETA", "BRD3", 301);
        // ALFA/BRD2 gets instrument INSTR0000001, and both BETA records get the default
        // INSTR0000002.
        AddSecurity(3, "ALFA", "BRD2", 202, "INSTR0000001");
        AddSecurity(4, "BETA", "BRD2", 302);
        // Bids by record are 101, 301, 202 and 302, so every board's cell holds a distinct number.
        SecurityTable().GetRec(0)->dBid = CDouble(101, 2);
    }
    static void AddSecurity(int key, const char* shortName, const char* board, int bid,
        const char* instrument = "INSTR0000002")
    {
        SecuritySpec spec;
        spec.key = key;
        spec.shortName = shortName;
        spec.board = board;
        spec.instrument = instrument;
        SecurityTable().DecodeSnapshot(SecuritySnapshot(spec));
        // The new record is the last in the table, so its bid is set through GetCount() - 1.
        SecurityTable().GetRec(SecurityTable().GetCount() - 1)->dBid = CDouble(bid, 2);
    }
    CSecBrdsView* OpenView() { return Open<CSecBrdsView>(CSecBrdsDoc::kTableId); }
    // Column id 0 is answered by reading the start of the row record as a C string, which is the
    // row's short name. Every other id goes through OwnerDrawCell, which is given grid row row +
    // 1.
    static std::string Cell(const CSecBrdsDoc& doc, int row, int columnId)
    {
        fw::CellStyle style;
        // Grid rows are 1-based; the document keeps its rows in their order here.
        const std::uint8_t* record = doc.GetRowData(row);
        // "?" marks a row that the document does not have.
        if (record == nullptr)
            return "?";
        if (columnId == 0)
            return reinterpret_cast<const char*>(record);
        doc.OwnerDrawCell(record, columnId, row + 1, style);
        return style.value;
    }
};

TEST_F(SecBoards, EachBoardGroupShowsTheSecurityOfItsOwnBoard)
{
    CSecBrdsView* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetSecBrdsDoc();
    ASSERT_NE(doc, nullptr);
    // Four records give two rows, one per short name: ALFA and BETA.
    ASSERT_EQ(doc->GetRowCount(), 2);
    // Three boards give three groups of kGroup columns each.
    EXPECT_EQ(doc->GetMaxColumns(), 3 * kGroup) << "73 columns a board";
    struct Case {
        int row;
        int board;
        const char* shortName;
        const char* bid;
    } cases[] = {
        { 0, 0, "ALFA", "101.00" },
        { 0, 1, "ALFA", "202.00" },
        { 0, 2, "", "" }, // ALFA does not trade on the third board
        { 1, 0, "", "" }, // nor BETA on the first
        { 1, 1, "BETA", "302.00" },
        { 1, 2, "BETA", "301.00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " board " << c.board);
        // The first board's short name column is the row's own.
        if (c.board > 0) {
            // The first board's short name column is id 0, which Cell reads from the row itself;
            // so only the later boards' short names are checked inside the loop.
            EXPECT_EQ(Cell(*doc, c.row, c.board * kGroup + kShortName), c.shortName);
        }
        EXPECT_EQ(Cell(*doc, c.row, c.board * kGroup + kBid), c.bid);
    }
    EXPECT_EQ(Cell(*doc, 1, 0), "BETA") << "the first column is the row's own short name";
}

TEST_F(SecBoards, TitlesAreMadeFromTheBoardNamesAndTheDefaultsArePricesOfEveryBoard)
{
    CSecBrdsView* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetSecBrdsDoc();
    std::vector<std::string> titles;
    // The visible columns run from 1 to GetColumnNumber. By default these are the short name, then
    // Bid, Offer and Last for each board in board order.
    for (int col = 1; col <= doc->GetColumnNumber(); ++col)
        titles.push_back(doc->GetColumnTitle(col));
    EXPECT_EQ(titles,
        (std::vector<std::string> { "Short Name", "Main board Bid", "Main board Offer", "Main board Last",
            "Second board Bid", "Second board Offer", "Second board Last", "Third board Bid", "Third board Offer",
            "Third board Last" }));
    // GetColumnTitleText takes a column id. Id kGroup is the second board's short name, which is
    // titled without a board name.
    EXPECT_EQ(doc->GetColumnTitleText(kGroup), "Short Name") << "each group has its own short name";
    // 2 * kGroup + 72 is the last id of the third group.
    EXPECT_EQ(doc->GetColumnTitleText(2 * kGroup + 72), "Third board Indicative price");
    EXPECT_EQ(doc->title(), "Securities on Boards");
}

TEST_F(SecBoards, AStoredLayoutKeepsOnlyTheColumnsOfTheBoardsThereAre)
{
    // The layouts vector is grown so that an entry at index kTableId exists for StoreDocumentInfo
    // to write the stored layout into.
    if (session.m_settings.layouts.size() <= CSecBrdsDoc::kTableId)
        session.m_settings.layouts.resize(CSecBrdsDoc::kTableId + 1);
    CSecBrdsView* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetSecBrdsDoc();
    // The selection holds the short name (0), the third board's Last, and 3 * kGroup + 1, an id
    // past the three groups.
    doc->m_selected = { 0, static_cast<std::uint16_t>(2 * kGroup + kLast), static_cast<std::uint16_t>(3 * kGroup + 1) };
    doc->StoreDocumentInfo();
    app->CloseAllDocuments();
    // One board fewer: the third board's column goes, as does a column past every board.
    BoardTable().Free();
    Feed(BoardTable(), 22, BoardRecord(1, "BRD1", "Main board", 'A'));
    Feed(BoardTable(), 22, BoardRecord(2, "BRD2", "Second board", 'A'));
    view = OpenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSecBrdsDoc()->m_selected, (std::vector<std::uint16_t> { 0 }));
}

TEST_F(SecBoards, AChangedSecurityRepaintsOnlyItsRow)
{
    CSecBrdsView* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetSecBrdsDoc();
    const struct {
        int security;
        std::vector<int> rows;
    } cases[] = { { 0, { 0 } }, { 1, { 1 } }, { 2, { 0 } }, { 3, { 1 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.security);
        SecurityTable().GetRec(c.security)->dLast = CDouble(777, 2);
        fw::RowHint hint(SecurityTable().GetCount());
        hint.AddRow(c.security);
        UpdateLinkedDocuments(&hint);
        std::vector<int> rows;
        // LastRowHint holds the document rows flagged by the latest update; exactly the changed
        // security's row must be flagged.
        for (int r = 0; r < doc->GetRowCount(); ++r)
            if (doc->LastRowHint().GetRow(r))
                rows.push_back(r);
        EXPECT_EQ(rows, c.rows);
    }
    // The last case changed record 3, which is BETA on the second board, so the new 777.00 shows
    // in row 1 of group 1.
    EXPECT_EQ(Cell(*doc, 1, 1 * kGroup + kLast), "777.00");

    // A run of securities flagged as a range (a shift in the table) repaints their rows.
    fw::RowHint range(SecurityTable().GetCount());
    // AddRange(1, 2) covers records 1 and 2, BETA/BRD3 and ALFA/BRD2, so both rows must be
    // flagged.
    range.AddRange(1, 2);
    UpdateLinkedDocuments(&range);
    EXPECT_TRUE(doc->LastRowHint().GetRow(0) && doc->LastRowHint().GetRow(1));
}

TEST_F(SecBoards, SortingByABoardColumnUsesThatBoardsSecurities)
{
    CSecBrdsView* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetSecBrdsDoc();
    const int bidOnFirst = kBid;
    // A negative result sorts the first record first. BETA has no security on the first board, so
    // BETA's empty group is expected before ALFA's 101.
    EXPECT_LT(doc->OwnerDrawSort(doc->GetRowData(1), doc->GetRowData(0), bidOnFirst), 0)
        << "an empty group sorts first";
    const int bidOnSecond = kGroup + kBid;
    EXPECT_LT(doc->OwnerDrawSort(doc->GetRowData(0), doc->GetRowData(1), bidOnSecond), 0) << "202 before 302";
    const int bidOnThird = 2 * kGroup + kBid;
    // On the third board, BETA's 301 is compared with ALFA's empty group, so the result is
    // positive.
    EXPECT_GT(doc->OwnerDrawSort(doc->GetRowData(1), doc->GetRowData(0), bidOnThird), 0);
}

TEST_F(SecBoards, GoToTakesAnExactShortNameAndTheCommandsFollowTheRowAndRights)
{
    CSecBrdsView* view = OpenView();
    ASSERT_NE(view, nullptr);
    auto* doc = view->GetSecBrdsDoc();
    EXPECT_EQ(doc->FindRowOfShortName("BETA"), 1);
    // Only an exact short name is found; the prefix "BET" gives -1.
    EXPECT_EQ(doc->FindRowOfShortName("BET"), -1);
    EXPECT_EQ(doc->CheckTable(nullptr), 1) << "one window";
    // Opening the table again returns the existing document rather than a new one.
    EXPECT_EQ(app->OpenTable(CSecBrdsDoc::kTableId, true, true, nullptr), doc);
    // Row 1 is BETA.
    Select(*view, { 1 });
    // The book and related windows, wherever the program has them and the user may ask.
    Grant(36, 0);
    Grant(70, 0);
    // Each window command is expected to be enabled exactly when the application has a template
    // for the table it is paired with here: 11, 12, 8, 9 or 10.
    for (auto [id, table] : { std::pair { ID_MW_ORDER_BOOK, 11u }, std::pair { ID_MW_MARKET_BY_ORDER, 12u },
             std::pair { ID_MW_ORDERS, 8u }, std::pair { ID_MW_TRADES, 9u },
             std::pair { ID_MW_NEG_DEALS, 10u } })
        EXPECT_EQ(Enabled(*view, id), app->GetDocTemplate(table) != nullptr) << id;
    // The trading commands are the main frame's; the user's rights decide.
    for (unsigned id : { ID_MW_BUY, ID_MW_SELL })
        EXPECT_FALSE(Enabled(*view, id)) << id << ": no right to order yet";
    // Granting 132 is what turns Buy and Sell on for the selected row.
    Grant(132, 0);
    for (unsigned id : { ID_MW_BUY, ID_MW_SELL })
        EXPECT_TRUE(Enabled(*view, id)) << id;
    // Deal is expected to be enabled exactly when the parent frame has a handler for it.
    EXPECT_EQ(Enabled(*view, ID_MW_DEAL), view->parentFrame()->hasCommandHandler(ID_MW_DEAL))
        << "a deal while the program has a deal form";
    view->clearSelection();
    // Row -1 leaves no current row, so Buy is off even though the right has been granted.
    view->setCurrentCell(-1, 1);
    EXPECT_FALSE(Enabled(*view, ID_MW_BUY)) << "no current row";
}

TEST_F(SecBoards, PicturesInBothLanguages)
{
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    for (int i = 0; i < SecurityTable().GetCount(); ++i) {
        SecurityRec& rec = *SecurityTable().GetRec(i);
        // Offer is the bid + 0.05 and Last is the bid + 0.02, so the three price columns differ:
        // bid 101 gives 101.05 and 101.02.
        rec.dOffer = CDouble(static_cast<double>(rec.dBid) + 0.05, 2);
        rec.dLast = CDouble(static_cast<double>(rec.dBid) + 0.02, 2);
    }
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        CSecBrdsView* view = OpenView();
        ASSERT_NE(view, nullptr);
        view->OnGridSizeToContent();
        view->parentFrame()->resize(900, 160);
        const QHeaderView* header = view->scrollTable()->horizontalHeader();
        // The header must be at least two font lines tall, because each title pairs a board name
        // with a field name.
        EXPECT_GE(header->height(), 2 * header->fontMetrics().height()) << "two lines of title";
        const QImage image = view->parentFrame()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (dirName != nullptr)
            image.save(QDir(dirName).filePath(QStringLiteral("list-sec-boards-%1.png").arg(suffix)));
        const bool english = language == fw::Language::English;
        EXPECT_EQ(view->GetDocument()->GetColumnTitle(2), english ? "Main board Bid" : "Main board V\xE9tel");
        app->CloseAllDocuments();
    }
}

} // namespace
} // namespace kv32test

namespace kv32test {
namespace {

// Orders of a row take the row's security on every board that lists it.
TEST_F(SecBoards, OrdersOfARowCoverItsSecurityOnEveryBoard)
{
    CSecBrdsView* view = OpenView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(app->GetDocTemplate(8), nullptr);
    Select(*view, { 1 }); // BETA: on the third and the second board
    ASSERT_TRUE(Enabled(*view, ID_MW_ORDERS));
    // The command opens an Orders window; it is the newest document of template 8.
    view->routeCommand(ID_MW_ORDERS);
    auto* orders = dynamic_cast<COrdersDoc*>(app->GetDocTemplate(8)->documents().back().get());
    ASSERT_NE(orders, nullptr);
    auto* criteria = dynamic_cast<CCriteriaOf<COrdersFilter, COrderRec>*>(&orders->Filter());
    ASSERT_NE(criteria, nullptr);
    // The filter holds BETA's two record indices in the security table, 1 (BRD3) and 3 (BRD2).
    // They are sorted because the order they are stored in is not checked.
    std::vector<int> securities = criteria->Get().m_aSecurities;
    std::sort(securities.begin(), securities.end());
    EXPECT_EQ(securities, (std::vector<int> { 1, 3 }));
}

} // namespace
} // namespace kv32test
