// Grid view columns: widths, zoom and fonts, the title row, frozen columns and column moves.
#include "fw/ui/gridview.h"

#include "fw/ui/text.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace fw {

namespace {
// Width in unzoomed pixels for any column without an entry in widths_; colWidth reports it as
// well.
constexpr int kDefaultColWidth = 80;
} // namespace

void GridView::setFrozenCols(int n)
{
    // The max with 0 keeps the clamp range valid if the count is negative; the source hears of the
    // change only when the count really differs.
    n = std::clamp(n, 0, std::max(colCount(), 0));
    if (n == frozenCols_)
        return;
    frozenCols_ = n;
    applyColumns();
    if (source())
        source()->frozenColumnsChanged(n);
}

void GridView::applyColumns()
{
    // Set so the sectionResized handlers ignore the resizes made here; otherwise they would store
    // zoomed sizes back into widths_ and report them to the source.
    applying_ = true;
    int cols = model_.columnCount();
    for (int c = 0; c < cols; ++c) {
        // Each column is shown in exactly one table: model column c (grid column c + 1) is frozen
        // when c < frozenCols_.
        bool isFrozen = c < frozenCols_;
        frozen_->setColumnHidden(c, !isFrozen);
        main_->setColumnHidden(c, isFrozen);
        auto it = widths_.find(c + 1);
        int base = it != widths_.end() ? it->second : kDefaultColWidth;
        // For example, base 80 at zoom 150 gives 120; base 5 at zoom 10 gives 0, raised to 1.
        int w = std::max(base * zoom_ / 100, 1);
        frozen_->horizontalHeader()->resizeSection(c, w);
        main_->horizontalHeader()->resizeSection(c, w);
    }
    applying_ = false;
    layoutFrozen();
}

void GridView::setTitleLines(int lines)
{
    titleLines_ = std::max(lines, 1);
    for (QTableView* t : { frozen_, main_ })
        t->horizontalHeader()->setDefaultAlignment(
            titleLines_ > 1 ? Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap) : Qt::Alignment(Qt::AlignCenter));
    layoutFrozen();
}

void GridView::layoutFrozen()
{
    // Exactly the row header and the frozen columns: no gap before the scrolling columns and
    // nothing of a frozen column hidden.
    int w = frozen_->verticalHeader()->sizeHint().width();
    // The min keeps this in range when columns were removed while frozenCols_ still counts them.
    for (int c = 0; c < std::min(frozenCols_, model_.columnCount()); ++c)
        w += frozen_->horizontalHeader()->sectionSize(c);
    frozen_->setFixedWidth(w);
    // Both title rows equally tall, also when one half shows no column (a header without a
    // visible section would shrink and move the row numbers up against their rows).
    int title = std::max(frozen_->horizontalHeader()->sizeHint().height(), main_->horizontalHeader()->sizeHint().height());
    QFontMetrics fm(frozen_->horizontalHeader()->font());
    // For example, two title lines with a font height of 16 give at least 38 pixels.
    title = std::max(title, titleLines_ * fm.height() + 6);
    frozen_->horizontalHeader()->setFixedHeight(title);
    main_->horizontalHeader()->setFixedHeight(title);
    filler_->setFixedHeight(hbar_->sizeHint().height());
    corner_->setFixedWidth(main_->verticalScrollBar()->sizeHint().width());
}

void GridView::applyZoomFont()
{
    QFont f = baseFont_;
    // Point-sized fonts scale exactly; pixel-sized ones use integer pixels, kept at least 1.
    if (baseFont_.pointSizeF() > 0)
        f.setPointSizeF(baseFont_.pointSizeF() * zoom_ / 100.0);
    else
        f.setPixelSize(std::max(baseFont_.pixelSize() * zoom_ / 100, 1));
    for (QTableView* t : { frozen_, main_ }) {
        t->setFont(f);
        t->horizontalHeader()->setFont(f);
        t->verticalHeader()->setFont(f);
        int h = QFontMetrics(f).height() + 4;
        // A minimum of 1 lets small zooms shrink rows and columns below the style's usual minimum.
        t->verticalHeader()->setMinimumSectionSize(1);
        t->verticalHeader()->setDefaultSectionSize(h);
        t->horizontalHeader()->setMinimumSectionSize(1);
    }
    QFont bold = f;
    bold.setBold(true);
    model_.setBoldFont(bold);
}

void GridView::setBaseFont(const QFont& font)
{
    baseFont_ = font;
    applyZoomFont();
    applyColumns();
    redraw();
}

QSize GridView::contentSize() const
{
    int w = frozen_->verticalHeader()->sizeHint().width() + 1;
    for (int c = 0; c < model_.columnCount(); ++c)
        w += tableFor(c + 1)->horizontalHeader()->sectionSize(c);
    // Computed in long long so a very large row count cannot overflow int; the result is capped at
    // 1 << 24.
    long long h = main_->horizontalHeader()->height() + 1 + static_cast<long long>(model_.rowCount()) * rowHeight();
    return QSize(w, static_cast<int>(std::min<long long>(h, 1 << 24)));
}

int GridView::rowHeight() const
{
    // Both tables get the same default section size in applyZoomFont, so either one can answer.
    return main_->verticalHeader()->defaultSectionSize();
}

void GridView::setZoom(int percent)
{
    percent = std::clamp(percent, 10, 1000);
    if (percent == zoom_)
        return;
    zoom_ = percent;
    applyZoomFont();
    applyColumns();
    redraw();
}

void GridView::setColWidth(int col, int width)
{
    if (col < 1)
        return;
    // Erasing the entry makes the column fall back to kDefaultColWidth.
    if (width < 0)
        widths_.erase(col);
    else
        widths_[col] = width;
    applyColumns();
}

int GridView::colWidth(int col) const
{
    if (col < 1 || col > model_.columnCount())
        return 0;
    auto it = widths_.find(col);
    return it != widths_.end() ? it->second : kDefaultColWidth;
}

void GridView::fitColumnsToContent(int first, int last)
{
    QFontMetrics fm(main_->font());
    QFont bold = main_->font();
    bold.setBold(true);
    QFontMetrics fmBold(bold);
    // With no visible rows this is (0, -1), so only the bold title, model row 0, is measured.
    auto [top, bottom] = visibleRows();
    first = std::max(first, 1);
    last = std::min(last, model_.columnCount());
    for (int c = first; c <= last; ++c) {
        int w = fmBold.horizontalAdvance(toQt(model_.style(0, c).value));
        for (int r = top; r <= bottom; ++r)
            w = std::max(w, fm.horizontalAdvance(toQt(model_.style(r, c).value)));
        // Stored unzoomed: a 110-pixel text at zoom 200 gives (110 + 10) * 100 / 200 + 1 = 61.
        widths_[c] = (w + 10) * 100 / std::max(zoom_, 1) + 1;
        if (source())
            source()->columnResized(c, widths_[c]);
    }
    applyColumns();
}

void GridView::onSectionMoved(int logical, int oldVisual, int newVisual)
{
    if (moving_)
        return;
    // The source owns the order; the header always shows columns in logical order.
    moving_ = true;
    // Moving the section back emits sectionMoved again; moving_ makes that nested call return at
    // once.
    main_->horizontalHeader()->moveSection(newVisual, oldVisual);
    moving_ = false;
    // With no source or a refused move the header stays in its restored order and nothing else
    // changes.
    if (!source() || !source()->moveColumns(logical + 1, logical + 1, newVisual + 1))
        return;
    std::vector<int> w;
    for (int c = 1; c <= model_.columnCount(); ++c)
        w.push_back(colWidth(c));
    // The widths follow the moved column: widths [a, b, c, d] with logical 0 moved to visual 2
    // become [b, c, a, d].
    if (logical < static_cast<int>(w.size()) && newVisual < static_cast<int>(w.size())) {
        int moved = w[static_cast<size_t>(logical)];
        w.erase(w.begin() + logical);
        w.insert(w.begin() + newVisual, moved);
        for (size_t i = 0; i < w.size(); ++i)
            widths_[static_cast<int>(i) + 1] = w[i];
    }
    applyColumns();
    // Every cell may now show another column's data, so all of them are repainted.
    model_.allChanged();
}

} // namespace fw
