/*
 * Shows the ticker document as a transposed strip that scrolls sideways on the view's own timer.
 * The Strip grid source makes each chosen field a row and each trade a column, with column 0
 * holding the line titles. onInitialUpdate installs the strip, reads the document's period and
 * starts the timer. Each tick runs ScrollStep, which moves a pixel or a whole column depending on
 * the document's smooth flag and reports the new left column back to the document. After a rebuild
 * the view returns to that column, and toggling smooth scroll restarts the timer with the new
 * period.
 */
#include "kv32/ui/windows/ticker_view.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "fw/ui/app.h"
#include "kv32/logic/lists/ticker_list.h"

namespace {

// Every ticker view takes the next id, so two tickers never share a timer.
std::uint32_t NextTimerId()
{
    // Pre-incremented, so the first view gets the seed plus one and each later view gets the next
    // value.
    static std::uint32_t counter = 0x7100;
    return ++counter;
}

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The grid's sort commands: a strip keeps the table's order.
constexpr unsigned kSortCommands[] = { 35988, 35994, 35995, 35997, 35998, 35999 };

} // namespace

int CTickerView::Strip::rowCount() const
{
    const CTickerDoc* doc = m_view.GetTickerDoc();
    // A negative line count is clamped to zero; without a ticker document the strip has no rows.
    return doc != nullptr ? std::max(doc->LineCount(), 0) : 0;
}

int CTickerView::Strip::columnCount() const
{
    const CTickerDoc* doc = m_view.GetTickerDoc();
    // cellStyle uses column 0 for the titles, so the trade cells are columns 1 to TradeCount()
    // minus 1.
    return doc != nullptr ? doc->TradeCount() : 0;
}

bool CTickerView::Strip::cellStyle(int row, int col, fw::CellStyle& style) const
{
    const CTickerDoc* doc = m_view.GetTickerDoc();
    // This is the only case that returns false.
    if (doc == nullptr)
        return false;
    style.value = col == 0 ? doc->LineTitle(row) : doc->CellText(row, col);
    style.back = kBlack;
    // Every cell gets a black background; titles are white, and other cells take the document's
    // colour, with white and black passed to it.
    style.text = col == 0 ? kWhite : doc->CellTextColor(row, col, kWhite, kBlack);
    style.bold = false;
    // Row 0 and column 0 stay left-aligned; only the cells with row and column above 0 are
    // right-aligned and fitted.
    style.align = col > 0 && row > 0 ? fw::Align::Right : fw::Align::Left;
    // The figures glide past the strip's edges: one cut there would read as another number.
    style.fit = col > 0 && row > 0;
    return true;
}

CTickerView::CTickerView(QWidget* parent)
    : CLastNView(parent)
    , m_nTimerId(NextTimerId())
{
    // Each grid sort command is mapped as always off with an empty handler, so a sort can never
    // reorder the trade columns.
    for (unsigned id : kSortCommands)
        MapCommand(id, KvCommandRule::AlwaysOff, nullptr, [] { });
    commands().onCommand(kSmoothScroll, [this] { OnSmoothScroll(); });
    commands().onUpdate(kSmoothScroll, [this](fw::CmdUI& ui) {
        const CTickerDoc* doc = GetTickerDoc();
        // Enabled only with a ticker document; the check mark follows Smooth().
        ui.enable(doc != nullptr);
        ui.setCheck(doc != nullptr && doc->Smooth() ? 1 : 0);
    });
}

CTickerView::~CTickerView()
{
    // Releases the app timer for this view; when the timer is not running this call does nothing.
    StartTimer(false);
}

CTickerDoc* CTickerView::GetTickerDoc() const
{
    // Null when there is no document or it is not a CTickerDoc; every caller checks for this.
    return dynamic_cast<CTickerDoc*>(GetDocument());
}

void CTickerView::onInitialUpdate()
{
    CLastNView::onInitialUpdate();
    setSource(&m_strip);
    // Per-pixel mode lets a smooth step move the bar by exactly one pixel.
    scrollTable()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Read before StartTimer, which uses m_nPeriod; without a document the default 20 ms stays.
    if (const CTickerDoc* doc = GetTickerDoc())
        m_nPeriod = doc->Period();
    StartTimer(true);
}

void CTickerView::onUpdate(fw::View* sender, intptr_t hint, fw::Hint* object)
{
    CTickerDoc* doc = GetTickerDoc();
    // Taken before the base call; a null hint object is what marks a rebuild here.
    const bool rebuilt = object == nullptr;
    CLastNView::onUpdate(sender, hint, object);
    // A rebuild (the table dropped its oldest trades) keeps the trade at the left edge.
    if (doc != nullptr && rebuilt && initialised())
        ShowLeftColumn(doc->LeftColumn());
}

void CTickerView::onTimer(std::uint32_t timerId)
{
    // Only this view's own id scrolls, and every id still goes on to the base class.
    if (timerId == m_nTimerId)
        ScrollStep();
    CLastNView::onTimer(timerId);
}

int CTickerView::RestructControl()
{
    model().syncCounts();
    redraw();
    return 1;
}

bool CTickerView::StartTimer(bool start)
{
    // Asking for the current state succeeds without touching the app's timers.
    if (start == m_bTimerRunning)
        return true;
    fw::App* app = fw::App::instance();
    if (!start) {
        if (app != nullptr)
            app->killTimer(this, m_nTimerId);
        // The flag is cleared even when there is no app to kill the timer.
        m_bTimerRunning = false;
        return true;
    }
    if (app == nullptr)
        return false;
    app->setTimer(this, m_nTimerId, m_nPeriod);
    // The running state comes from the app's own report, so a refused timer reads as stopped and
    // the call returns false.
    m_bTimerRunning = app->hasTimer(this, m_nTimerId);
    return m_bTimerRunning;
}

void CTickerView::SetPeriod(int ms)
{
    if (ms == m_nPeriod)
        return;
    // While stopped only the value changes; the next start uses it.
    if (!m_bTimerRunning) {
        m_nPeriod = ms;
        return;
    }
    // A running timer is stopped and started again under the same id, so the new period takes
    // effect at once.
    StartTimer(false);
    m_nPeriod = ms;
    StartTimer(true);
}

void CTickerView::OnSmoothScroll()
{
    CTickerDoc* doc = GetTickerDoc();
    if (doc == nullptr)
        return;
    // Toggle first, so that Period() gives the period for the new mode.
    doc->SetSmooth(!doc->Smooth());
    SetPeriod(doc->Period());
}

int CTickerView::LeftColumn() const
{
    // columnAt returns -1 when no column lies under the left edge; both that and the titles column
    // 0 map to 1.
    const int col = scrollTable()->columnAt(0);
    return col < 1 ? 1 : col;
}

void CTickerView::ShowLeftColumn(int col)
{
    QScrollBar* bar = scrollTable()->horizontalScrollBar();
    const int x = scrollTable()->horizontalHeader()->sectionPosition(col);
    // Clamped to the bar's range. For example, a column at x=500 with a maximum of 300 leaves the
    // bar at 300, so the last columns never reach the left edge.
    bar->setValue(std::min(std::max(x, 0), bar->maximum()));
}

void CTickerView::ShowFoundRow(int row)
{
    // The row is shifted by one because column 0 holds the titles. The resulting edge is noted in
    // the document so that a rebuild returns to it.
    ShowLeftColumn(row + 1);
    if (CTickerDoc* doc = GetTickerDoc())
        doc->NoteLeftColumn(LeftColumn());
}

void CTickerView::ScrollStep()
{
    CTickerDoc* doc = GetTickerDoc();
    QScrollBar* bar = scrollTable()->horizontalScrollBar();
    // A strip that fits (or has reached its end) stands still.
    if (doc == nullptr || bar->value() >= bar->maximum())
        return;
    // Smooth mode moves one pixel per tick; otherwise the strip jumps to the start of the next
    // column.
    if (doc->Smooth())
        bar->setValue(bar->value() + 1);
    else
        ShowLeftColumn(LeftColumn() + 1);
    // Noted on every step, so onUpdate can restore this column after a rebuild.
    doc->NoteLeftColumn(LeftColumn());
}
