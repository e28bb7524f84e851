// The Last N Trades window in the application: the trades of the last-trades
// table that its filter accepts, appended as broadcasts arrive and rebuilt
// when the table dropped trades, its cells, Go To and its pictures.
#include "ui/windows/list_fixture.h"

#include "kv32/logic/filters/trading_filters.h"
#include "kv32/logic/lists/last_trades_list.h"
#include "kv32/ui/windows/last_trades_view.h"

namespace kv32test {
namespace {

// Num left-pads the value with zeros to the given width: Num(77, 5) gives "00077". The padding
// size is width minus the text length, so the value's text must fit within width.
std::string Num(long long value, int width)
{
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

class LastTrades : public ListWindows {
protected:
    void SetUp() override
    {
        ListWindows::SetUp();
        SecuritySpec alfa;
        alfa.shortName = "ALFA";
        // The security code is worked out once from a spec that sets only the short name ALFA;
        // every trade these tests feed is a trade of ALFA.
        code = SecurityCode(alfa);
    }
    // A trade of ALFA as the host broadcasts it: letter E is "Electronic", N "Negotiated deal".
    void LastTrade(long long number, long long price, char letter = 'E')
    {
        // The record is a run of fixed-width fields. seq is increased on every call, so each
        // record gets a new sequence number that is separate from the trade number. The value
        // field is price × 100, for example 100000 for price 1000.
        const std::string r = Num(++seq, 10) + Num(number, 12) + Padded(code, 17) + Num(price, 9) + Num(0, 9)
            + Num(100, 16) + Num(price * 100, 16) + "20261210" + "101112" + std::string(1, letter) + "20261214" + "Y"
            + Padded("FIRM1", 12) + Padded("FIRM2", 12);
        // Fed records reach open windows when the test calls Broadcast, which runs the table's
        // OnPostReceive.
        Feed(LastTradeTable(), CTable118::kRequest, r);
    }
    void Broadcast() { LastTradeTable().OnPostReceive(); }
    static CLastNFilter& FilterOf(CLastNDoc& doc)
    {
        // The filter sits inside the document's criteria wrapper. Casting to a reference throws
        // std::bad_cast if the wrapper holds another filter type.
        return dynamic_cast<CCriteriaOf<CLastNFilter, LastTradeRec>&>(doc.Filter()).Get();
    }
    static std::vector<std::uint32_t> Numbers(const CLastNDoc& doc)
    {
        std::vector<std::uint32_t> numbers;
        for (int row = 0; row < doc.GetRowCount(); ++row)
            numbers.push_back(doc.GetRowRecord(row)->nTradeNo);
        return numbers;
    }
    static std::string Cell(const CLastNDoc& doc, int row, int col)
    {
        fw::CellStyle cell;
        return doc.GetStyleRowCol(row, col, cell) ? cell.value : "<none>";
    }
    CLastNDoc* OpenDoc(CLastNView** viewOut = nullptr)
    {
        auto* view = Open<CLastNView>(30);
        if (viewOut != nullptr)
            *viewOut = view;
        return view == nullptr ? nullptr : dynamic_cast<CLastNDoc*>(view->GetDocument());
    }
    std::string code;
};

TEST_F(LastTrades, ABroadcastAppendsOnlyTheTradesTheFilterAccepts)
{
    LastTrade(1, 1000);
    Broadcast();
    CLastNDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    CLastNFilter& filter = FilterOf(*doc);
    // Filtering is switched on and the type set to Electronic. UpdateDocument then applies the
    // filter again to rows that are already listed.
    filter.m_bNoFiltering = 0;
    filter.m_strType = "Electronic";
    doc->UpdateDocument(0, nullptr);
    ASSERT_EQ(Numbers(*doc), std::vector<std::uint32_t> { 1 });
    const std::string title = doc->title();
    // The title ends with " - " and the number of listed trades.
    ASSERT_EQ(title.substr(title.size() - 4), " - 1");

    LastTrade(2, 1010, 'E');
    // Trade 3 is a negotiated deal ('N'), so the Electronic filter drops it and the rows become 1,
    // 2, 4.
    LastTrade(3, 1020, 'N');
    LastTrade(4, 1030, 'E');
    Broadcast();
    EXPECT_EQ(Numbers(*doc), (std::vector<std::uint32_t> { 1, 2, 4 }));
    // The count in the title changes from 1 to 3: its last character is replaced.
    EXPECT_EQ(doc->title(), title.substr(0, title.size() - 1) + "3") << "the count grows by two";
}

TEST_F(LastTrades, AFilterThatAcceptsNothingGivesAnEmptyWindowWithoutACount)
{
    LastTrade(1, 1000);
    Broadcast();
    CLastNDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->title(), "Last N Trades - 1");
    CLastNFilter& filter = FilterOf(*doc);
    filter.m_bNoFiltering = 0;
    filter.m_strType = "Negotiated deal";
    // With Negotiated deal as the type, the only trade, which is Electronic, is rejected. The
    // document then has no row 0 to return and its title has no count.
    doc->UpdateDocument(0, nullptr);
    EXPECT_EQ(doc->GetRowCount(), 0);
    EXPECT_EQ(doc->GetRowData(0), nullptr);
    EXPECT_EQ(doc->title().find(" - "), std::string::npos) << doc->title();
}

TEST_F(LastTrades, TradesDroppedByTheLimitRebuildTheRows)
{
    // The table keeps 3 trades. Feeding trades 4 and 5 drops trades 1 and 2, so the rows must be
    // rebuilt rather than appended: 1, 2, 3 becomes 3, 4, 5.
    KvAppSettings().nLastTrades = 3;
    for (int n = 1; n <= 3; ++n)
        LastTrade(n, 1000 + n);
    Broadcast();
    CLastNDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(Numbers(*doc), (std::vector<std::uint32_t> { 1, 2, 3 }));
    LastTrade(4, 1004);
    LastTrade(5, 1005);
    Broadcast();
    EXPECT_EQ(Numbers(*doc), (std::vector<std::uint32_t> { 3, 4, 5 }));
    EXPECT_EQ(doc->title(), "Last N Trades - 3");
}

TEST_F(LastTrades, CellsShowTheTradeAsTheHostSentIt)
{
    LastTrade(77, 1234);
    Broadcast();
    CLastNDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    // Row 1 of the grid is the document's first trade. Only some of its 13 columns have their text
    // checked.
    ASSERT_EQ(doc->GetColumnNumber(), 13);
    const struct {
        int col;
        const char* title;
        const char* value;
    } cells[] = {
        { 1, "Trade", "77" },
        { 2, "Security", "ALFA" },
        { 3, "Board", "Main board" },
        { 9, "Trade Source", "Electronic" },
        { 10, "Buy Firm", "FIRM1" },
        { 11, "Sell Firm", "FIRM2" },
    };
    for (const auto& c : cells) {
        EXPECT_EQ(doc->GetColumnTitle(c.col), c.title);
        EXPECT_EQ(Cell(*doc, 1, c.col), c.value) << c.title;
    }
    // The price columns 4 to 6 are only checked for being non-empty, so their number format is not
    // pinned down.
    for (int col : { 4, 5, 6 })
        EXPECT_NE(Cell(*doc, 1, col), "") << doc->GetColumnTitle(col);
    EXPECT_EQ(doc->CheckTable(nullptr), 0) << "every opening makes a new window";
}

TEST_F(LastTrades, GoToSelectsTheFirstRowOfAShownTradeOnly)
{
    // Trades 5, 7 and 9 become rows 0, 1 and 2, so Go To "9" selects index 2.
    for (int n : { 5, 7, 9 })
        LastTrade(n, 1000 + n);
    Broadcast();
    CLastNView* view = nullptr;
    CLastNDoc* doc = OpenDoc(&view);
    ASSERT_NE(doc, nullptr);
    const auto goTo = [&](const char* number) {
        GoTo(*view, number);
        return doc->GetCurrentIndex();
    };
    EXPECT_EQ(goTo("9"), 2);
    EXPECT_EQ(goTo("7"), 1);
    // Trade 8 is not listed, so the selection stays at index 1 from Go To "7".
    EXPECT_EQ(goTo("8"), 1) << "an unknown trade leaves the selection";
}

TEST_F(LastTrades, OptionsFilterOpensTheLastTradesFilterDialog)
{
    CLastNView* view = nullptr;
    ASSERT_NE(OpenDoc(&view), nullptr);
    EXPECT_TRUE(Opens<CFilterLastNDlg>(*view, ID_OPTIONS_FILTER));
}

TEST_F(LastTrades, ARowTakesTheColourOfItsPriceAgainstTheSecuritysTradeBefore)
{
    // Trade 1 has nothing before it; then up, equal and down; a correction
    // of trade 2 to the price of trade 1 makes it equal.
    LastTradeTable().Load(); // the logon's load names the colours
    // Against the previous trade of ALFA: trade 2 (1010) is above 1000, trade 3 (1010) is equal,
    // and trade 4 (990) is below.
    const long long prices[] = { 1000, 1010, 1010, 990 };
    for (int n = 1; n <= 4; ++n)
        LastTrade(n, prices[n - 1]);
    Broadcast();
    CLastNDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    const std::vector<std::uint32_t>& colors = LastTradeTable().m_aColors;
    ASSERT_EQ(colors.size(), 3u);
    // m_iColorMethod is static and shared by every document, so it is saved here and put back at
    // the end of the test.
    const int savedMethod = kvcore::CTGXDoc::m_iColorMethod;
    const auto backOf = [&](int row) {
        fw::CellStyle cell;
        return doc->GetStyleRowCol(row, 1, cell) ? cell.back : 0xDEADu;
    };
    kvcore::CTGXDoc::m_iColorMethod = 0; // the colour is the background
    // The first trade's background must be none of the three price colours.
    const std::uint32_t plain = backOf(1);
    EXPECT_EQ(std::count(colors.begin(), colors.end(), plain), 0)
        << "a security's first trade keeps the default";
    EXPECT_EQ(backOf(2), colors[CTable118::kPriceAbove]);
    EXPECT_EQ(backOf(3), colors[CTable118::kPriceEqual]);
    EXPECT_EQ(backOf(4), colors[CTable118::kPriceBelow]);

    // Feeding trade number 2 again with price 1000 corrects that trade; it now equals trade 1's
    // 1000.
    LastTrade(2, 1000);
    Broadcast();
    EXPECT_EQ(backOf(2), colors[CTable118::kPriceEqual]) << "a corrected trade is coloured again";
    kvcore::CTGXDoc::m_iColorMethod = savedMethod;
}

TEST_F(LastTrades, PicturesInBothLanguages)
{
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        // The table is emptied and loaded on each pass, so both languages show the same four
        // trades and the title count is 4.
        LastTradeTable().Free();
        LastTradeTable().Load();
        // Up, down and unchanged: each trade's row takes its colour.
        LastTrade(101, 12345, 'E');
        LastTrade(102, 12400, 'N');
        LastTrade(103, 12310, 'E');
        LastTrade(104, 12310, 'E');
        Broadcast();
        CLastNView* view = nullptr;
        CLastNDoc* doc = OpenDoc(&view);
        ASSERT_NE(doc, nullptr);
        view->OnGridSizeToContent();
        view->parentFrame()->resize(1400, 200);
        const QImage image = view->parentFrame()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (dirName != nullptr)
            image.save(QDir(dirName).filePath(QStringLiteral("list-last-trades-%1.png").arg(suffix)));
        const bool english = language == fw::Language::English;
        EXPECT_EQ(doc->GetColumnTitle(1), english ? "Trade" : "K\xF6t\xE9s");
        // The count after the title is 4 in both languages, because Free emptied the table before
        // this pass's trades.
        EXPECT_EQ(doc->title(), english ? "Last N Trades - 4" : "Utols\xF3 N k\xF6t\xE9s - 4");
        app->CloseAllDocuments();
    }
}

} // namespace
} // namespace kv32test
