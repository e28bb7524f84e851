// What a printed table shows on each page, read back from the PDF with pdftotext: the header
// at the top, the column titles, the rows of that page and the footer at the bottom; a wide
// table's key column beside its rows on every page across, apart from the cell beside it.
#include "command_output.h"
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/document.h"
#include "fw/ui/gridview.h"
#include "fw/ui/printing.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 150;

struct Cells : fw::GridSource {
    int rowCount() const override { return kRows + 1; }
    int columnCount() const override { return 2; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        s.value = row == 0 ? (col == 1 ? "Security" : "Price")
                           : "r" + std::to_string(row) + "c" + std::to_string(col);
        return true;
    }
};

// The text of one page, one string a non-empty line, blanks at the ends trimmed; nothing when
// pdftotext cannot read the page.
std::optional<std::vector<std::string>> pageLines(const std::string& pdf, int page)
{
    const std::string command = "pdftotext -q -layout -f " + std::to_string(page) + " -l "
        + std::to_string(page) + " '" + pdf + "' - 2>/dev/null";
    const std::optional<std::string> text = fwtest::commandOutput(command);
    if (!text)
        return std::nullopt;
    std::vector<std::string> lines;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(" \f\t");
        if (first == std::string::npos)
            continue;
        lines.push_back(line.substr(first, line.find_last_not_of(" \f\t") - first + 1));
    }
    return lines;
}

// pdftotext places words by their glyphs' positions and may drop or add blanks between them:
// texts compare without blanks.
std::string withoutBlanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

bool contains(const std::vector<std::string>& lines, const std::string& what)
{
    for (const auto& line : lines)
        if (line.find(what) != std::string::npos)
            return true;
    return false;
}

TEST(PrintedText, EveryPageCarriesItsHeaderTitlesRowsAndFooter)
{
    struct {
        const char* why;
        std::optional<std::pair<std::string, std::string>> texts; // header and footer patterns
        const char* header; // with %d for the page number
        const char* footer;
    } const cases[] = {
        // The document's title (Windows-1250 "Kötések") heads every page; the footer numbers it.
        { "defaults", std::nullopt, "K\xC3\xB6t\xC3\xA9sek", "- %d -" },
        { "own texts", std::make_pair(std::string("Trades, page &p"), std::string("R&&D \xE9s &p. oldal")),
            "Trades, page %d", "R&D \xC3\xA9s %d. oldal" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        fw::App app;
        fw::Document doc;
        doc.setTitle("K\xF6t\xE9sek");
        Cells cells;
        fw::GridView grid;
        grid.setDocument(&doc);
        grid.setSource(&cells);
        grid.onInitialUpdate();
        if (c.texts)
            grid.setPrintTexts(c.texts->first, c.texts->second);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string pdf = dir.filePath("trades.pdf").toStdString();
        fw::test::Script script;
        script.answerPrint(pdf);
        const int pages = fw::printView(grid, false);
        ASSERT_GE(pages, 3) << "a table this long spreads over several pages";

        int nextRow = 1;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const auto lines = pageLines(pdf, page);
            ASSERT_TRUE(lines.has_value()) << "pdftotext cannot read " << pdf;
            ASSERT_GE(lines->size(), 4u);
            char header[128], footer[128];
            std::snprintf(header, sizeof header, c.header, page);
            std::snprintf(footer, sizeof footer, c.footer, page);
            EXPECT_EQ(withoutBlanks(lines->front()), withoutBlanks(header));
            EXPECT_EQ(withoutBlanks(lines->back()), withoutBlanks(footer));
            EXPECT_TRUE(contains(*lines, "Security")) << "the titles repeat on every page";
            // The rows continue where the previous page stopped.
            const std::string firstRow = "r" + std::to_string(nextRow) + "c1";
            EXPECT_TRUE(contains(*lines, firstRow)) << firstRow;
            while (nextRow <= kRows && contains(*lines, "r" + std::to_string(nextRow) + "c2"))
                ++nextRow;
        }
        EXPECT_EQ(nextRow, kRows + 1) << "every row printed, in order";
        EXPECT_FALSE(pageLines(pdf, pages + 1).has_value() && !pageLines(pdf, pages + 1)->empty())
            << "no page beyond the count";
        EXPECT_TRUE(script.allAnswersUsed());
    }
}

// A table wider than the page prints its columns at their widths on further pages, never
// squeezed into the page's width where every cell would shrink to a few characters or "##".
TEST(PrintedText, ColumnsWiderThanThePageGoOnFurtherPagesAtTheirWidths)
{
    constexpr int kColumns = 30;
    constexpr int kWideRows = 60;
    struct WideCells : fw::GridSource {
        int rowCount() const override { return kWideRows + 1; }
        int columnCount() const override { return kColumns; }
        bool cellStyle(int row, int col, fw::CellStyle& s) const override
        {
            s.value = row == 0 ? "Title" + std::to_string(col)
                               : std::to_string(2700 + row) + ".0" + std::to_string(col % 10);
            s.align = row == 0 ? fw::Align::Left : fw::Align::Right;
            s.fit = row != 0; // numbers that do not fit show as "##"
            return true;
        }
    };
    fw::App app;
    fw::Document doc;
    doc.setTitle("Orders");
    WideCells cells;
    fw::GridView grid;
    grid.setDocument(&doc);
    grid.setSource(&cells);
    grid.onInitialUpdate();
    for (int c = 1; c <= kColumns; ++c)
        grid.setColWidth(c, 90);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string pdf = dir.filePath("orders.pdf").toStdString();
    fw::test::Script script;
    script.answerPrint(pdf);
    const int pages = fw::printView(grid, false);
    ASSERT_GE(pages, 3) << "thirty columns of 90 pixels need several pages across";

    std::vector<int> pagesOfTitle(kColumns + 1, 0);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const auto lines = pageLines(pdf, page);
        ASSERT_TRUE(lines.has_value()) << "pdftotext cannot read " << pdf;
        EXPECT_EQ(withoutBlanks(lines->front()), "Orders");
        bool anyTitle = false;
        for (int c = 1; c <= kColumns; ++c) {
            // "Title1" is also the start of "Title10": a title is found with the blank after it.
            const std::string title = "Title" + std::to_string(c);
            for (const std::string& line : *lines) {
                const std::string spaced = line + " ";
                if (spaced.find(title + " ") != std::string::npos) {
                    ++pagesOfTitle[static_cast<size_t>(c)];
                    anyTitle = true;
                    break;
                }
            }
        }
        EXPECT_TRUE(anyTitle) << "the title row heads every page";
        for (const std::string& line : *lines)
            EXPECT_EQ(line.find('#'), std::string::npos) << "a number cut to ##: " << line;
    }
    for (int c = 1; c <= kColumns; ++c)
        EXPECT_GE(pagesOfTitle[static_cast<size_t>(c)], 1) << "column " << c << " printed nowhere";
    const auto first = pageLines(pdf, 1);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(contains(*first, "2701.01")) << "a full number on the first page";
    EXPECT_TRUE(contains(*first, "2701.02"));
}

// Column 1 is the key ("K0001"), the others numbers "row.column" as a wide orders list shows them.
struct KeyedCells : fw::GridSource {
    int rows = 90;
    int columns = 24;
    int rowCount() const override { return rows + 1; }
    int columnCount() const override { return columns; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        char text[32];
        if (row == 0)
            std::snprintf(text, sizeof text, "Title%d", col);
        else if (col == 1)
            std::snprintf(text, sizeof text, "K%04d", row);
        else
            std::snprintf(text, sizeof text, "%d.%02d", row, col);
        s.value = text;
        s.align = row > 0 && col > 1 ? fw::Align::Right : fw::Align::Left;
        return true;
    }
};

TEST(PrintPages, EveryPageAcrossRepeatsTheKeyColumnBesideItsRows)
{
    for (const int frozen : { 0, 1 }) {
        SCOPED_TRACE(frozen ? "the key column frozen" : "no frozen column: the first is the key");
        fw::App app;
        fw::Document doc;
        doc.setTitle("Orders");
        KeyedCells cells;
        fw::GridView grid;
        grid.setDocument(&doc);
        grid.setSource(&cells);
        grid.onInitialUpdate();
        grid.setFrozenCols(frozen);
        for (int c = 1; c <= cells.columns; ++c)
            grid.setColWidth(c, 80);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string pdf = dir.filePath("orders.pdf").toStdString();
        fw::test::Script script;
        script.answerPrint(pdf);
        const int pages = fw::printView(grid, false);
        ASSERT_GE(pages, 4) << "rows over two pages down, columns over two across";

        std::vector<bool> columnPrinted(static_cast<size_t>(cells.columns) + 1, false);
        const std::regex value(R"((\d+)\.(\d\d))");
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            const auto lines = pageLines(pdf, page);
            ASSERT_TRUE(lines.has_value()) << "pdftotext cannot read " << pdf;
            int rowsOnPage = 0;
            for (const std::string& line : *lines) {
                std::smatch m;
                if (!std::regex_search(line, m, value))
                    continue;
                ++rowsOnPage;
                // The row's key stands first on its line, apart from the number beside it.
                char key[16];
                std::snprintf(key, sizeof key, "K%04d", std::stoi(m[1]));
                const std::regex keyFirst("^\\s*" + std::string(key) + "\\s+\\d");
                EXPECT_TRUE(std::regex_search(line, keyFirst)) << line;
                for (auto it = std::sregex_iterator(line.begin(), line.end(), value); it != std::sregex_iterator(); ++it)
                    columnPrinted[static_cast<size_t>(std::stoi((*it)[2]))] = true;
            }
            EXPECT_GT(rowsOnPage, 10) << "a page of rows";
        }
        for (int c = 2; c <= cells.columns; ++c)
            EXPECT_TRUE(columnPrinted[static_cast<size_t>(c)]) << "column " << c << " printed nowhere";
        EXPECT_TRUE(script.allAnswersUsed());
    }
}

} // namespace
