#include "fw/core/gridprops.h"
#include "fw/ui/gridview.h"
#include "fw/ui/printing.h"
#include "fw/ui/text.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <vector>

namespace fw {

namespace {
QString pageLine(const std::string& pattern, int page)
{
    return toQt(pageText(pattern, page));
}

// The columns [first, last) that one page holds side by side.
struct ColumnBand {
    int first;
    int last;
};

// Columns in their order, as many to a page as its width holds (at least one); no columns
// still make one band, so the title and an empty page print.
std::vector<ColumnBand> columnBands(const std::vector<int>& widths, int pageWidth)
{
    std::vector<ColumnBand> bands;
    int first = 0;
    int used = 0;
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        const int w = widths[static_cast<size_t>(c)];
        if (c > first && used + w > pageWidth) {
            bands.push_back({ first, c });
            first = c;
            used = 0;
        }
        used += w;
    }
    bands.push_back({ first, static_cast<int>(widths.size()) });
    return bands;
}
} // namespace

void GridView::setPrintTexts(std::string header, std::string footer)
{
    printHeader_ = std::move(header);
    printFooter_ = std::move(footer);
}

int GridView::onPrint(QPrinter& printer)
{
    std::string header = printHeader_ ? *printHeader_ : props_.page.header;
    if (!printHeader_ && header.empty() && document())
        header = document()->title();
    return print(printer, header, printFooter_ ? *printFooter_ : props_.page.footer);
}

int GridView::print(QPrinter& printer, const std::string& header, const std::string& footer)
{
    const PageSetup& setup = props_.page;
    printer.setPageLayout(QPageLayout(paperSize(printerSetup().paper),
        setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(setup.marginLeft, setup.marginTop, setup.marginRight, setup.marginBottom),
        QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // Printing always uses the unzoomed layout.
    QFont font = baseFont_;
    painter.setFont(font);
    QFontMetrics fm(font, &printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    const int lineH = fm.height() + 4;
    const int cols = model_.columnCount();
    const int rows = model_.rowCount();
    const double dpiScale = printer.resolution() / 96.0;

    // Each column at its width on the screen; a column wider than the page is cut to the page.
    std::vector<int> widths;
    for (int c = 1; c <= cols; ++c)
        widths.push_back(std::clamp(static_cast<int>(colWidth(c) * dpiScale), 1, std::max(1, area.width())));
    const std::vector<ColumnBand> bands = columnBands(widths, area.width());

    const int top = area.top() + lineH * 2;
    const int bottom = area.bottom() - lineH * 2;
    const int perPage = std::max(1, (bottom - top) / lineH - 1);
    QFont bold = font;
    bold.setBold(true);
    int pages = 0;
    // Down the rows first, then across to the next band of columns: each band reads as one
    // table of its own, with the title row on every page.
    for (const ColumnBand& band : bands) {
        int row = 1;
        do {
            if (pages > 0)
                printer.newPage();
            ++pages;
            painter.setFont(font);
            painter.drawText(QRect(area.left(), area.top(), area.width(), lineH),
                Qt::AlignHCenter | Qt::AlignVCenter, pageLine(header, pages));
            int y = top;
            int x = area.left();
            painter.setFont(bold);
            for (int c = band.first; c < band.last; ++c) {
                QRect cell(x, y, widths[static_cast<size_t>(c)], lineH);
                painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    toQt(model_.style(0, c + 1).value));
                x += cell.width();
            }
            painter.drawLine(area.left(), y + lineH, x, y + lineH);
            y += lineH;
            painter.setFont(font);
            for (int n = 0; n < perPage && row <= rows; ++n, ++row) {
                x = area.left();
                for (int c = band.first; c < band.last; ++c) {
                    const int w = widths[static_cast<size_t>(c)];
                    const CellStyle& s = model_.style(row, c + 1);
                    QRect cell(x, y, w, lineH);
                    int align = s.align == Align::Right ? Qt::AlignRight
                        : s.align == Align::Center      ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
                    painter.drawText(cell.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter,
                        GridDelegate::shownText(s, fm, w - 4));
                    x += w;
                }
                y += lineH;
            }
            painter.drawText(QRect(area.left(), bottom + lineH, area.width(), lineH),
                Qt::AlignHCenter | Qt::AlignVCenter, pageLine(footer, pages));
        } while (row <= rows);
    }
    painter.end();
    return pages;
}

} // namespace fw
