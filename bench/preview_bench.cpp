// preview_bench: Print Preview of a list window of 1,000,000 rows and 20 columns (the framework
// grid over a plain table, as the orders window of a large day shows it). Measured: the time from
// the command to the first page shown (the pages laid out, the first one painted), the last page
// shown after it, and the process's resident memory above the window's own before, while the
// preview is open and after it is closed. A plain program printing figures (goal: first page
// <= 1 s, <= 100 MB above the window).
#include "grid_bench_support.h"

#include "fw/ui/printpages.h"
#include "fw/ui/printpreview.h"

#include <QPrinter>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 1000000;

struct MillionRows : fw::GridSource {
    int rowCount() const override { return kRows + 1; }
    int columnCount() const override { return gridbench::kCols; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        s.value = row == 0 ? "Column " + std::to_string(col) : std::to_string(row * 7 + col);
        s.align = fw::Align::Right;
        return true;
    }
};

// Resident memory of this process in MB.
double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    gridbench::setLook();
    fw::App app;
    MillionRows rows;
    fw::GridView grid;
    grid.setSource(&rows);
    grid.resize(1200, 800);
    grid.onInitialUpdate();
    grid.show();
    gridbench::settle();
    const double window = residentMb();
    std::printf("print preview of a %d-row, %d-column window (the window itself %.1f MB resident)\n", kRows,
        gridbench::kCols, window);
    for (int pass = 1; pass <= 3; ++pass) {
        QPrinter printer(QPrinter::HighResolution);
        const double start = wallSeconds(), cpu = gridbench::cpuSeconds();
        auto preview = std::make_unique<fw::PrintPreview>(grid.onLayoutPages(printer), printer, [] { return 0; });
        preview->show();
        gridbench::settle();
        const double first = wallSeconds() - start, firstCpu = gridbench::cpuSeconds() - cpu;
        const double open = residentMb();
        const double lastStart = wallSeconds();
        preview->showPage(preview->pageCount() - 1);
        gridbench::settle();
        const double last = wallSeconds() - lastStart;
        const double peak = std::max(open, residentMb());
        const int pages = preview->pageCount();
        preview.reset();
        gridbench::settle();
        std::printf("  pass %d: first page shown %.3f s (%.3f s CPU; goal <= 1 s), %d pages, the last shown %.3f s "
                    "later; %.1f MB above the window while open (goal <= 100), %.1f MB after closing\n",
            pass, first, firstCpu, pages, last, peak - window, residentMb() - window);
    }
    return 0;
}
