#include "fw/core/gridprops.h"
#include "fw/ui/gridview.h"
#include "fw/ui/printing.h"
#include "fw/ui/printpages.h"
#include "fw/ui/text.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace fw {

namespace {

// The columns [first, last) that one page holds side by side, after the key columns when the
// band repeats them.
struct ColumnBand {
    int first;
    int last;
    bool withKeys;
};

// Columns in their order, as many to a page as its width holds (at least one). Every band after
// the first starts with the key columns again, so that a row on a later page can be matched with
// its row on the first; keys wider than half the page are not repeated. No columns still make
// one band, so the title and an empty page print.
std::vector<ColumnBand> columnBands(const std::vector<int>& widths, int pageWidth, int keyCount)
{
    int keyWidth = 0;
    for (int c = 0; c < keyCount && c < static_cast<int>(widths.size()); ++c)
        keyWidth += widths[static_cast<size_t>(c)];
    const bool repeatKeys = keyCount > 0 && keyWidth <= pageWidth / 2;
    std::vector<ColumnBand> bands;
    int first = 0;
    int used = 0;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        const int w = widths[static_cast<size_t>(c)];
        if (c > first && used + w > pageWidth) {
            bands.push_back({ first, c, !bands.empty() && repeatKeys });
            first = c;
            used = repeatKeys ? keyWidth : 0;
        }
        used += w;
    }
    bands.push_back({ first, static_cast<int>(widths.size()), !bands.empty() && repeatKeys });
    return bands;
}

// A grid's printout: the layout is worked out once (widths, bands, rows a page), each page's
// cells are asked from the grid's model only when that page is painted.
class GridPages : public PrintPages {
public:
    GridPages(const GridModel& model, const QFont& font, const QFontMetrics& fm, QRect area, double dpiScale,
        std::vector<int> widths, int keyCount, std::string header, std::string footer)
        : model_(model)
        , font_(font)
        , fm_(fm)
        , area_(area)
        , widths_(std::move(widths))
        , keyCount_(std::min(keyCount, static_cast<int>(widths_.size())))
        , header_(std::move(header))
        , footer_(std::move(footer))
    {
        // Paddings and lines in printer pixels that look on paper as they do on the screen.
        pad_ = std::max(1, static_cast<int>(std::lround(3 * dpiScale)));
        lineWidth_ = std::max(1, static_cast<int>(std::lround(dpiScale)));
        lineH_ = fm_.height() + 2 * std::max(1, static_cast<int>(std::lround(2 * dpiScale)));
        bands_ = columnBands(widths_, area_.width(), keyCount_);
        top_ = area_.top() + lineH_ * 2;
        bottom_ = area_.bottom() - lineH_ * 2;
        perPage_ = std::max(1, (bottom_ - top_) / lineH_ - 1);
        const int rows = model_.rowCount();
        pagesPerBand_ = std::max(1, (rows + perPage_ - 1) / perPage_);
    }

    int pageCount() const override { return pagesPerBand_ * static_cast<int>(bands_.size()); }

    void paintPage(QPainter& painter, int page) const override
    {
        if (page < 0 || page >= pageCount())
            return;
        const ColumnBand& band = bands_[static_cast<size_t>(page / pagesPerBand_)];
        std::vector<int> columns;
        if (band.withKeys)
            for (int c = 0; c < keyCount_; ++c)
                columns.push_back(c);
        for (int c = band.first; c < band.last; ++c)
            columns.push_back(c);

        painter.setFont(font_);
        painter.setPen(Qt::black);
        painter.drawText(QRect(area_.left(), area_.top(), area_.width(), lineH_), Qt::AlignHCenter | Qt::AlignVCenter,
            toQt(pageText(header_, page + 1)));
        int right = area_.left();
        for (const int c : columns)
            right += widths_[static_cast<size_t>(c)];

        QFont bold = font_;
        bold.setBold(true);
        painter.setFont(bold);
        int y = top_;
        int x = area_.left();
        for (const int c : columns) {
            const int w = widths_[static_cast<size_t>(c)];
            painter.drawText(QRect(x, y, w, lineH_).adjusted(pad_, 0, -pad_, 0), Qt::AlignLeft | Qt::AlignVCenter,
                toQt(model_.style(0, c + 1).value));
            x += w;
        }
        y += lineH_;
        painter.setFont(font_);
        // The grid's rows may have changed since the layout: a page never asks beyond them.
        const int firstRow = (page % pagesPerBand_) * perPage_ + 1;
        const int lastRow = std::min(firstRow + perPage_ - 1, model_.rowCount());
        for (int row = firstRow; row <= lastRow; ++row) {
            x = area_.left();
            for (const int c : columns) {
                const int w = widths_[static_cast<size_t>(c)];
                const CellStyle& s = model_.style(row, c + 1);
                const int align = s.align == Align::Right ? Qt::AlignRight
                    : s.align == Align::Center            ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
                painter.drawText(QRect(x, y, w, lineH_).adjusted(pad_, 0, -pad_, 0), align | Qt::AlignVCenter,
                    GridDelegate::shownText(s, fm_, w - 2 * pad_));
                x += w;
            }
            y += lineH_;
        }

        // The cell lines: a frame around the titles and rows, a line under each, one between columns.
        painter.setPen(QPen(Qt::darkGray, lineWidth_));
        for (int line = top_; line <= y; line += lineH_)
            painter.drawLine(area_.left(), line, right, line);
        x = area_.left();
        painter.drawLine(x, top_, x, y);
        for (const int c : columns) {
            x += widths_[static_cast<size_t>(c)];
            painter.drawLine(x, top_, x, y);
        }
        painter.setPen(Qt::black);
        painter.drawText(QRect(area_.left(), bottom_ + lineH_, area_.width(), lineH_),
            Qt::AlignHCenter | Qt::AlignVCenter, toQt(pageText(footer_, page + 1)));
    }

private:
    const GridModel& model_;
    QFont font_;
    QFontMetrics fm_;
    QRect area_;
    std::vector<int> widths_;
    int keyCount_;
    std::string header_;
    std::string footer_;
    std::vector<ColumnBand> bands_;
    int pad_ = 1;
    int lineWidth_ = 1;
    int lineH_ = 1;
    int top_ = 0;
    int bottom_ = 0;
    int perPage_ = 1;
    int pagesPerBand_ = 1;
};

} // namespace

void GridView::setPrintTexts(std::string header, std::string footer)
{
    printHeader_ = std::move(header);
    printFooter_ = std::move(footer);
}

std::unique_ptr<PrintPages> GridView::onLayoutPages(QPrinter& printer)
{
    std::string header = printHeader_ ? *printHeader_ : props_.page.header;
    if (!printHeader_ && header.empty() && document())
        header = document()->title();
    return layoutPages(printer, header, printFooter_ ? *printFooter_ : props_.page.footer);
}

std::unique_ptr<PrintPages> GridView::layoutPages(QPrinter& printer, const std::string& header, const std::string& footer)
{
    const PageSetup& setup = props_.page;
    printer.setPageLayout(QPageLayout(paperSize(printerSetup().paper),
        setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(setup.marginLeft, setup.marginTop, setup.marginRight, setup.marginBottom),
        QPageLayout::Millimeter));
    // Printing always uses the unzoomed layout.
    const QFont font = baseFont_;
    const QFontMetrics fm(font, &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    const double dpiScale = printer.resolution() / 96.0;

    // Each column at its width on the screen; a column wider than the page is cut to the page.
    std::vector<int> widths;
    for (int c = 1; c <= model_.columnCount(); ++c)
        widths.push_back(std::clamp(static_cast<int>(colWidth(c) * dpiScale), 1, std::max(1, area.width())));
    // The frozen columns are the key of a row; a grid without any has its first column as key.
    const int keyCount = std::max(frozenCols_, 1);
    return std::make_unique<GridPages>(model_, font, fm, area, dpiScale, std::move(widths), keyCount, header, footer);
}

int GridView::onPrint(QPrinter& printer)
{
    const std::unique_ptr<PrintPages> pages = onLayoutPages(printer);
    return printAllPages(*pages, printer);
}

int GridView::print(QPrinter& printer, const std::string& header, const std::string& footer)
{
    const std::unique_ptr<PrintPages> pages = layoutPages(printer, header, footer);
    return printAllPages(*pages, printer);
}

} // namespace fw
