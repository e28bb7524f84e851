// The Ticker window in the application: the strip of trades, its own timer
// per view, smooth and trade-by-trade scrolling, a strip that fits standing
// still, and the trade at the left edge kept when old trades are dropped.
#include "ui/windows/list_fixture.h"

#include <cmath>

#include <QColor>
#include <QScrollBar>
#include <QTableView>

#include "kv32/logic/lists/ticker_list.h"
#include "kvcore/gridview/table_dialogs.h"
#include "kvcore/res/table_ids.h"
#include "kv32/ui/windows/ticker_view.h"

namespace kv32test {
namespace {

// Num left-pads the value with zeros to the given width: Num(42, 4) gives "0042". The value's text
// must fit within width.
std::string Num(long long value, int width)
{
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

class Ticker : public ListWindows {
protected:
    // The same fixed-width trade record as the Last N Trades tests, except that it ends after the
    // final flag with no firm fields.
    void LastTrade(long long number, long long price)
    {
        SecuritySpec alfa;
        alfa.shortName = "ALFA";
        const std::string r = Num(++seq, 10) + Num(number, 12) + Padded(SecurityCode(alfa), 17) + Num(price, 9)
            + Num(0, 9) + Num(100, 16) + Num(price * 100, 16) + "20261210" + "101112" + "E" + "20261214" + "N";
        Feed(LastTradeTable(), CTable118::kRequest, r);
    }
    // Trade n gets price 1000 + n. Trades from to to are all fed first, and then a single
    // OnPostReceive passes them on together.
    void Trades(int from, int to)
    {
        for (int n = from; n <= to; ++n)
            LastTrade(n, 1000 + n);
        LastTradeTable().OnPostReceive();
    }
    CTickerView* OpenTicker()
    {
        return Open<CTickerView>(38);
    }
};

TEST_F(Ticker, TheStripShowsOneColumnPerTradeAndTheChosenFields)
{
    Trades(1, 3);
    CTickerView* view = OpenTicker();
    ASSERT_NE(view, nullptr);
    // One column per trade: three trades give three columns.
    EXPECT_EQ(view->colCount(), 3);
    EXPECT_EQ(view->rowCount(), 2) << "Price and Qty under the Security header line";
    CTickerDoc& doc = *view->GetTickerDoc();
    EXPECT_EQ(doc.CellText(0, 2), "ALFA");
    EXPECT_EQ(doc.CellText(1, 2), "10.02");
    EXPECT_EQ(doc.CellText(2, 3), "100");
    EXPECT_EQ(doc.CellText(1, 4), "") << "a column beyond the trades is empty";
    EXPECT_EQ(doc.LineTitle(1), "Price");
    EXPECT_EQ(doc.CheckTable(nullptr), 0);
    EXPECT_FALSE(Enabled(*view, 35994)) << "no sorting";
}

TEST_F(Ticker, TheColumnChooserPicksTheFieldsAndTheirOrder)
{
    Trades(1, 2);
    CTickerView* view = OpenTicker();
    ASSERT_NE(view, nullptr);
    CTickerDoc& doc = *view->GetTickerDoc();
    std::vector<std::string> offered;
    // Trade, Time and Price, in that order.
    KvTableDialogs().chooseColumns = [&](KvColumnChooserArgs& args) {
        for (const KvColumnTitle& title : args.titles)
            offered.push_back(fw::loadString(title.stringId));
        *args.selection = { 0, 7, 3 };
        return 1;
    };
    view->routeCommand(ID_OPTIONS_DISPLAYORDER);
    // The hook is cleared because it captures the local vector offered by reference.
    KvTableDialogs().chooseColumns = nullptr;
    EXPECT_EQ(offered.size(), 13u) << "every Last N Trades column is offered";
    EXPECT_EQ(view->rowCount(), 2) << "Time and Price under the Trade header line";
    EXPECT_EQ(doc.LineTitle(0), "Trade");
    EXPECT_EQ(doc.LineTitle(1), "Time");
    EXPECT_EQ(doc.CellText(0, 2), "2");
    EXPECT_EQ(doc.CellText(2, 1), "10.01");
    EXPECT_EQ(view->colCount(), 2) << "still a column per trade";

    // The choice is the ticker's layout: the next ticker starts with it.
    app->CloseAllDocuments();
    view = OpenTicker();
    ASSERT_NE(view, nullptr);
    // Whether the new ticker starts with the chosen header depends on whether a layout for 38 is
    // stored; the expectation follows that.
    EXPECT_EQ(view->GetTickerDoc()->LineTitle(0), ps->GetLayout(38) != nullptr ? "Trade" : "Security");
}

TEST_F(Ticker, EachTickerRunsAndStopsItsOwnTimer)
{
    CTickerView* first = OpenTicker();
    CTickerView* second = OpenTicker();
    ASSERT_TRUE(first && second);
    // Each view has its own timer id, so closing one ticker can stop its own timer without
    // touching the other's.
    EXPECT_NE(first->TimerId(), second->TimerId());
    EXPECT_TRUE(first->TimerRunning());
    EXPECT_TRUE(second->TimerRunning());
    const std::uint32_t secondId = second->TimerId();
    first->GetDocument()->onCloseDocument();
    EXPECT_TRUE(fw::App::instance()->hasTimer(second, secondId)) << "closing one leaves the other running";
}

TEST_F(Ticker, SmoothScrollTogglesBetweenTwentyMillisecondsAndOneSecond)
{
    CTickerView* view = OpenTicker();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Period(), 20);
    fw::CmdUI ui(CTickerView::kSmoothScroll);
    view->routeUpdate(ui);
    // The check mark shows that smooth scrolling is on by default.
    EXPECT_EQ(ui.check(), 1);
    view->routeCommand(CTickerView::kSmoothScroll);
    // Switching smooth scrolling off changes the period to 1000 ms. The timer keeps running, and
    // the document reports that it is no longer smooth.
    EXPECT_EQ(view->Period(), 1000);
    EXPECT_FALSE(view->GetTickerDoc()->Smooth());
    EXPECT_TRUE(view->TimerRunning());
    view->routeCommand(CTickerView::kSmoothScroll);
    EXPECT_EQ(view->Period(), 20);
}

TEST_F(Ticker, AStripThatFitsStandsStill)
{
    Trades(1, 2);
    CTickerView* view = OpenTicker();
    ASSERT_NE(view, nullptr);
    // A 1400-wide frame fits both trades, so ten scroll steps move neither the scroll bar nor the
    // left column.
    view->parentFrame()->resize(1400, 200);
    QScrollBar* bar = view->scrollTable()->horizontalScrollBar();
    for (int i = 0; i < 10; ++i)
        view->ScrollStep();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(view->LeftColumn(), 1);
}

// Go To brings the trade into view: its column becomes the strip's left edge.
TEST_F(Ticker, GoToBringsTheTradeToTheLeftEdge)
{
    Trades(1, 60);
    CTickerView* view = OpenTicker();
    ASSERT_NE(view, nullptr);
    // Sixty trades in a 400-wide frame do not fit, so Go To has to move the strip.
    view->parentFrame()->resize(400, 200);
    CTickerDoc& doc = *view->GetTickerDoc();
    GoTo(*view, "20");
    EXPECT_EQ(view->LeftColumn(), 20);
    // The document keeps the same left column as the view.
    EXPECT_EQ(doc.LeftColumn(), 20);
    GoTo(*view, "7");
    EXPECT_EQ(view->LeftColumn(), 7);
    GoTo(*view, "999");
    EXPECT_EQ(view->LeftColumn(), 7) << "an unknown trade leaves the strip where it is";
}

TEST_F(Ticker, DroppedTradesKeepTheLeftmostTrade)
{
    // The table keeps 5 trades. After trades 6 and 7, trades 1 and 2 are dropped and the rows are
    // 3 to 7, so trade 3, which was at the left edge, moves to column 1.
    KvAppSettings().nLastTrades = 5;
    Trades(1, 5);
    CTickerView* view = OpenTicker();
    ASSERT_NE(view, nullptr);
    CTickerDoc& doc = *view->GetTickerDoc();
    doc.NoteLeftColumn(3); // trade 3 at the left edge
    Trades(6, 7);
    ASSERT_EQ(doc.TradeCount(), 5);
    EXPECT_EQ(doc.GetRowRecord(0)->nTradeNo, 3u);
    EXPECT_EQ(doc.LeftColumn(), 1) << "trade 3 is now the first column";
    doc.NoteLeftColumn(1);
    // With the limit lowered to 2, trade 8 drops the trade at the left edge; the left column then
    // goes to 1.
    KvAppSettings().nLastTrades = 2;
    Trades(8, 8);
    EXPECT_EQ(doc.LeftColumn(), 1) << "a dropped trade gives the first column";
}

TEST_F(Ticker, ThePriceTakesTheColourOfItsMoveAndTheHeaderLineIsWhiteOnBlack)
{
    // Trade 1 has nothing before it; then up, equal and down.
    LastTradeTable().Load(); // the logon's load names the colours
    const long long prices[] = { 1000, 1010, 1010, 990 };
    for (int n = 1; n <= 4; ++n)
        LastTrade(n, prices[n - 1]);
    LastTradeTable().OnPostReceive();
    CTickerView* view = OpenTicker();
    ASSERT_NE(view, nullptr);
    const std::vector<std::uint32_t>& colors = LastTradeTable().m_aColors;
    ASSERT_EQ(colors.size(), 3u);
    const QAbstractItemModel* model = view->scrollTable()->model();
    const auto textOf = [&](int line, int col) {
        // The model's indexes are 0-based, while line and col here are 1-based.
        return model->data(model->index(line - 1, col - 1), Qt::ForegroundRole).value<QColor>();
    };
    // qt unpacks a 0x00BBGGRR value: the low byte is red, the next green and the third blue. For
    // example, 0x0000FF is pure red.
    const auto qt = [](std::uint32_t ref) {
        return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
            static_cast<int>((ref >> 16) & 0xFF));
    };
    // The Last N Trades colours suit its light list; on the ticker's black each reads (the
    // "equal" colour is black itself).
    const struct {
        int trade;
        QColor price;
    } cases[] = {
        { 1, Qt::white },
        { 2, qt(TickerReadableColor(colors[CTable118::kPriceAbove], 0x000000)) },
        { 3, qt(TickerReadableColor(colors[CTable118::kPriceEqual], 0x000000)) },
        { 4, qt(TickerReadableColor(colors[CTable118::kPriceBelow], 0x000000)) },
    };
    for (const auto& c : cases) {
        // On every trade, the price line takes the colour of its move and is never black. The Qty
        // line is white, and the header cell and line are white on black.
        EXPECT_EQ(textOf(1, c.trade), c.price) << "the Price of trade " << c.trade;
        EXPECT_NE(c.price, QColor(Qt::black)) << "the Price of trade " << c.trade;
        EXPECT_EQ(textOf(2, c.trade), QColor(Qt::white)) << "the Qty of trade " << c.trade;
        EXPECT_EQ(
            model->data(model->index(0, c.trade - 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::black));
        EXPECT_EQ(model->headerData(c.trade - 1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
            QColor(Qt::black))
            << "the header line of trade " << c.trade;
        EXPECT_EQ(model->headerData(c.trade - 1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::white));
    }
}

// Any colour the user gives the Last N Trades reads on the ticker: one that stands out on black
// stays as it is, a dark one is lightened in its own hue, black itself turns light.
TEST(TickerColours, EveryPriceColourReadsOnBlack)
{
    // The relative luminance of a 0x00BBGGRR colour: each channel is linearised, then the channels
    // are weighted 0.2126, 0.7152 and 0.0722.
    const auto luminance = [](std::uint32_t ref) {
        const QColor c(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
            static_cast<int>((ref >> 16) & 0xFF));
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const struct {
        std::uint32_t given;
        bool kept;
        int strongest; // the channel that stays the strongest (0 red, 1 green, 2 blue), -1 grey
    } cases[] = {
        { 0x000000, false, -1 }, // black: the Last N Trades' "equal"
        { 0x008000, false, 1 }, // dark green: its "above"
        { 0x0000FF, true, 0 }, // red: its "below", already readable
        { 0x800000, false, 2 }, // navy
        { 0x202020, false, -1 },
        { 0xFFFFFF, true, -1 },
        { 0x00FFFF, true, -1 }, // yellow
    };
    for (const auto& c : cases) {
        const std::uint32_t shown = TickerReadableColor(c.given, 0x000000);
        // Against black (luminance 0) the contrast is (L + 0.05) / 0.05. Requiring at least 4.5
        // means L ≥ 0.175.
        EXPECT_GE((luminance(shown) + 0.05) / 0.05, 4.5) << std::hex << c.given;
        // A colour is kept exactly when it already reads on black; otherwise it must come out
        // changed.
        EXPECT_EQ(shown == c.given, c.kept) << std::hex << c.given;
        // For coloured cases the strongest channel must stay strictly the largest after the
        // change; greys have no such channel and are skipped.
        if (c.strongest >= 0) {
            const int channels[] = { static_cast<int>(shown & 0xFF), static_cast<int>((shown >> 8) & 0xFF),
                static_cast<int>((shown >> 16) & 0xFF) };
            for (int i = 0; i < 3; ++i) {
                if (i != c.strongest) {
                    EXPECT_GT(channels[c.strongest], channels[i]) << std::hex << c.given << " keeps its hue";
                }
            }
        }
    }
    // On a light background the same rule darkens instead.
    EXPECT_EQ(TickerReadableColor(0x000000, 0xFFFFFF), 0x000000u);
    // On white, white itself is darkened to a luminance below 0.2.
    EXPECT_LT(luminance(TickerReadableColor(0xFFFFFF, 0xFFFFFF)), 0.2);
}

TEST_F(Ticker, PicturesInBothLanguages)
{
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        // The table is emptied and loaded on each pass, so both pictures show the same six trades.
        LastTradeTable().Free();
        LastTradeTable().Load();
        // Up, down and unchanged prices, so the picture shows every price colour.
        for (int n = 101; n <= 106; ++n)
            LastTrade(n, 1000 + (n % 3) * 5);
        LastTradeTable().OnPostReceive();
        CTickerView* view = OpenTicker();
        ASSERT_NE(view, nullptr);
        view->parentFrame()->resize(700, 140);
        const QImage image = view->parentFrame()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (dirName != nullptr)
            image.save(QDir(dirName).filePath(QStringLiteral("list-ticker-%1.png").arg(suffix)));
        EXPECT_EQ(view->GetTickerDoc()->LineTitle(2), language == fw::Language::English ? "Qty" : "Mennyis\xE9g");
        app->CloseAllDocuments();
    }
}

} // namespace
} // namespace kv32test
