// The preview of a million rows paints only the page it shows, stops a print between two pages
// and gives its memory back when closed.
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/document.h"
#include "fw/ui/gridview.h"
#include "fw/ui/printing.h"
#include "fw/ui/printpages.h"
#include "fw/ui/printpreview.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

// Heap in use by this process (malloc's own figures; the large blocks it maps included).
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct MillionRows : fw::GridSource {
    int rowCount() const override { return 1000001; }
    int columnCount() const override { return 8; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        s.value = row == 0 ? "Column " + std::to_string(col) : std::to_string(row * 10 + col);
        return true;
    }
};

TEST(PrintPages, APreviewOfAMillionRowsHoldsOnePageStopsAPrintAndGivesItsMemoryBack)
{
    fw::App app;
    fw::Document doc;
    doc.setTitle("Orders");
    MillionRows rows;
    fw::GridView grid;
    grid.setDocument(&doc);
    grid.setSource(&rows);
    grid.onInitialUpdate();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("preview.pdf");
    const auto openPreview = [&](QPrinter& printer, std::function<int()> print) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return std::make_unique<fw::PrintPreview>(grid.onLayoutPages(printer), printer, std::move(print));
    };
    {
        // Fonts and glyph caches filled once, before anything is counted.
        QPrinter printer(QPrinter::HighResolution);
        openPreview(printer, {})->show();
    }
    const size_t before = heapInUse();
    size_t whileOpen = 0;
    int stoppedAt = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        QPrinter target(QPrinter::HighResolution);
        std::unique_ptr<fw::PrintPreview> preview = openPreview(printer, [&] {
            target.setOutputFormat(QPrinter::PdfFormat);
            target.setOutputFileName(pdf);
            const std::unique_ptr<fw::PrintPages> pages = grid.onLayoutPages(target);
            // The user cancels the progress after a few pages.
            return fw::printAllPages(*pages, target, [&](int done, int) {
                stoppedAt = done;
                return done < 25;
            });
        });
        preview->show();
        ASSERT_GT(preview->pageCount(), 10000) << "a million rows make thousands of pages";
        EXPECT_EQ(preview->currentPage(), 0);
        EXPECT_FALSE(preview->pageImage().isNull());
        preview->showPage(preview->pageCount() - 1);
        EXPECT_EQ(preview->currentPage(), preview->pageCount() - 1);
        preview->showPage(preview->pageCount() + 5);
        EXPECT_EQ(preview->currentPage(), preview->pageCount() - 1) << "no page beyond the last";
        whileOpen = heapInUse();
        EXPECT_EQ(preview->printPages(), 0) << "a cancelled print prints nothing";
        EXPECT_EQ(stoppedAt, 25);
        EXPECT_FALSE(QFile::exists(pdf)) << "half a printout is not left in its file";
    }
    const size_t after = heapInUse();
    constexpr size_t kMegabyte = 1024 * 1024;
    // A page in the preview is a few megabytes; all pages laid out at once were gigabytes.
    EXPECT_LT(whileOpen, before + 100 * kMegabyte) << (whileOpen - before) / kMegabyte << " MB while open";
    EXPECT_LT(after, before + 8 * kMegabyte) << (after - before) / kMegabyte << " MB kept after closing";
}

} // namespace
