/*
 * Checks printing a grid view to PDF through scripted print answers, and that the paper chosen in
 * print setup carries into later jobs, as reported by pdfinfo. It also checks that an MDI child
 * window's placement survives a round trip, ignores empty or inverted positions, and keeps the
 * maximized state. PrintTest builds a titled document and a 200-row grid. SetUp must attach both
 * the document and the source before onInitialUpdate.
 */
#include "command_output.h"
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/childframe.h"
#include "fw/ui/document.h"
#include "fw/ui/gridview.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/placement.h"
#include "fw/ui/printing.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Row 0 holds the column titles and the other cells hold row*col. 200 rows are enough to spread
// over several pages.
struct Rows : fw::GridSource {
    int rowCount() const override { return 200; }
    int columnCount() const override { return 3; }
    bool cellStyle(int row, int col, fw::CellStyle& s) const override
    {
        s.value = row == 0 ? "Title " + std::to_string(col) : std::to_string(row * col);
        return true;
    }
};

// Members are built in declaration order, so the App exists before the document and the grid.
struct PrintTest : ::testing::Test {
    fw::App app;
    fw::Document doc;
    Rows rows;
    fw::GridView grid;
    void SetUp() override
    {
        doc.setTitle("Trades");
        grid.setDocument(&doc);
        grid.setSource(&rows);
        grid.onInitialUpdate();
    }
};

TEST_F(PrintTest, PrintAndPreviewGoToTheScriptedPdfOrAreCancelled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string pdf = dir.filePath("trades.pdf").toStdString();
    fw::test::Script script;
    // The first print call writes to the PDF path. The second gets nullopt, is cancelled and
    // reports 0 pages.
    script.answerPrint(pdf);
    script.answerPrint(std::nullopt);
    int pages = fw::printView(grid, false);
    EXPECT_GE(pages, 3);
    EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 1000);
    EXPECT_EQ(fw::printView(grid, true), 0);
    EXPECT_TRUE(script.allAnswersUsed());
}

// The paper of the print setup is the paper of every later job, whatever the printer starts with;
// the page size in points as pdfinfo reads it from the PDF.
TEST_F(PrintTest, JobsPrintOnThePaperOfThePrintSetup)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        fw::Paper paper;
        const char* size;
    } cases[] = {
        { fw::Paper::A4, "(A4)" },
        { fw::Paper::Letter, "612 x 792 pts (letter)" },
        { fw::Paper::A5, "(A5)" },
        { fw::Paper::Legal, "612 x 1008 pts" },
    };
    fw::test::Script script;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        fw::setPrinterSetup({ "", c.paper });
        // Naming each file by the paper's enum value keeps one PDF per case.
        const std::string pdf = dir.filePath("p" + QString::number(int(c.paper)) + ".pdf").toStdString();
        script.answerPrint(pdf);
        ASSERT_GE(fw::printView(grid, false), 2);
        // commandOutput gives nullopt when pdfinfo cannot run, and stderr is discarded.
        const std::optional<std::string> info = fwtest::commandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
        ASSERT_TRUE(info.has_value()) << "pdfinfo cannot read " << pdf;
        const size_t line = info->find("Page size:");
        ASSERT_NE(line, std::string::npos) << *info;
        // Takes the text from "Page size:" to the end of that line. If no newline follows, npos
        // minus the start is huge and substr takes the rest.
        const std::string size = info->substr(line, info->find('\n', line) - line);
        EXPECT_NE(size.find(c.size), std::string::npos) << size;
    }
    // Resets the setup so that later tests start from the default paper.
    fw::setPrinterSetup({});
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST(Placement, ChildWindowPlacementRoundTrips)
{
    fw::App app;
    fw::MainFrame frame;
    frame.resize(900, 700);
    frame.show();
    auto view = std::make_unique<fw::View>();
    auto owned = std::make_unique<fw::ChildFrame>(std::move(view));
    fw::ChildFrame* child = owned.get();
    frame.mdiArea()->addSubWindow(owned.release()); // the MDI area owns it from here
    child->show();

    fw::WindowPlacement p;
    p.normalPosition = { 20, 30, 420, 330 };
    fw::applyPlacement(*child, p);
    fw::WindowPlacement back = fw::placementOf(*child);
    EXPECT_EQ(back.normalPosition, p.normalPosition);
    EXPECT_EQ(back.showCmd, fw::ShowNormal);

    // No stored position, or a degenerate one, leaves the window where it is.
    fw::WindowPlacement none;
    fw::applyPlacement(*child, none);
    fw::WindowPlacement inverted;
    // The first corner lies beyond the second, so applyPlacement must ignore it just like the
    // empty placement above.
    inverted.normalPosition = { 500, 500, 10, 10 };
    fw::applyPlacement(*child, inverted);
    EXPECT_EQ(fw::placementOf(*child).normalPosition, p.normalPosition);

    // Same position with showCmd set to maximized: both the window and placementOf must report the
    // maximized state.
    fw::WindowPlacement maxed = p;
    maxed.showCmd = fw::ShowMaximized;
    fw::applyPlacement(*child, maxed);
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(fw::placementOf(*child).showCmd, fw::ShowMaximized);
}

} // namespace
