/*
 * Tests CDeviceLinePrint, which lays text lines out on a page device and opens and closes
 * documents and pages around them. RecordingDevice logs each call it receives into a Shared record
 * owned by the fixture, and any of the four document or page steps can be made to fail, so each
 * test compares the exact call sequence. The LinePrint fixture builds a printer over that device
 * and opens it before the checks. PrintLogSwitch covers KvSwitchPrintLog and the
 * KvLinePrinterFactory hook, which are both global and so are reset after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "kv32/logic/res/ids.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/line_print.h"
#include "kv32/logic/host/print_log.h"
#include "support/ui_recorder.h"

namespace {

// A printer that writes down what it is asked to do; any step can be made to fail.
class RecordingDevice : public CLinePrintDevice {
public:
    // Kept outside the device and held by reference, so tests can still read the calls after the
    // printer that owned the device is destroyed.
    struct Shared {
        std::vector<std::string> calls;
        // Last height the printer passed to MakeFont, so a test can check the font height the
        // printer computed.
        int fontHeight = 0;
        // What OpenDefault reports; false models a machine with no default printer.
        bool present = true;
        // Each flag makes its step still be logged but return false.
        bool failStartDoc = false, failStartPage = false, failEndPage = false, failEndDoc = false;
    };
    RecordingDevice(Shared& shared, Caps caps, TextSize text)
        : m_shared(shared)
        , m_caps(caps)
        , m_text(text)
    {
    }
    bool OpenDefault() override { return m_shared.present; }
    Caps Capabilities() const override { return m_caps; }
    // Returns the same TextSize whatever the height, so the layout depends only on the caps and
    // this size.
    TextSize MakeFont(int height) override
    {
        m_shared.fontHeight = height;
        return m_text;
    }
    bool StartDoc(const std::string& name) override { return Log("StartDoc " + name, m_shared.failStartDoc); }
    bool StartPage() override { return Log("StartPage", m_shared.failStartPage); }
    bool EndPage() override { return Log("EndPage", m_shared.failEndPage); }
    bool EndDoc() override { return Log("EndDoc", m_shared.failEndDoc); }
    void AbortDoc() override { m_shared.calls.push_back("AbortDoc"); }
    // Logs position, width, line height and text, e.g. the second line of a long text as "Draw
    // 0,12 w100 h12 [X]".
    void DrawLine(int x, int y, int width, int lineHeight, std::string_view text) override
    {
        m_shared.calls.push_back("Draw " + std::to_string(x) + "," + std::to_string(y) + " w" + std::to_string(width)
            + " h" + std::to_string(lineHeight) + " [" + std::string(text) + "]");
    }

private:
    // Records the call before reporting failure, so a failing step still shows in the sequence.
    bool Log(const std::string& call, bool fail)
    {
        m_shared.calls.push_back(call);
        return !fail;
    }
    // A reference: the Shared record must outlive the device.
    Shared& m_shared;
    Caps m_caps;
    TextSize m_text;
};

// 10 characters a line (width 100, characters 10 wide), lines 12 high (10 + 2
// leading), 3 lines a page (height 40).
class LinePrint : public ::testing::Test {
protected:
    // Font size 8 at the default 72 dpi gives a font height of 8; EXPECT rather than ASSERT, so
    // the printer is still returned when opening fails.
    std::unique_ptr<CDeviceLinePrint> Open(bool direct, CLinePrintDevice::Caps caps = { 72, 72, 100, 40 })
    {
        auto printer = std::make_unique<CDeviceLinePrint>(
            std::make_unique<RecordingDevice>(shared, caps, CLinePrintDevice::TextSize { 10, 2, 10 }), "kv32");
        EXPECT_TRUE(printer->OpenDefaultPrinter(direct, 8));
        return printer;
    }
    RecordingDevice::Shared shared;
};

// With 10 characters a line, text is cut into 10-character pieces drawn 12 apart: 25 characters
// give pieces of 10, 10 and 5 at y 0, 12 and 24. The document and page start only with the first
// Print.
TEST_F(LinePrint, LongLinesAreCutAtExactCharacterCounts)
{
    struct Case {
        std::string text;
        std::vector<std::string> draws;
    };
    const Case cases[] = {
        { "A", { "Draw 0,0 w100 h12 [A]" } },
        { "0123456789", { "Draw 0,0 w100 h12 [0123456789]" } },
        { "0123456789X", { "Draw 0,0 w100 h12 [0123456789]", "Draw 0,12 w100 h12 [X]" } },
        { "0123456789abcdefghijKLMNO",
            { "Draw 0,0 w100 h12 [0123456789]", "Draw 0,12 w100 h12 [abcdefghij]", "Draw 0,24 w100 h12 [KLMNO]" } },
        // An empty line still takes its place on the paper.
        { "", { "Draw 0,0 w100 h12 []" } },
    };
    for (const Case& c : cases) {
        // A fresh printer each case, so every case begins its own document at y 0.
        shared.calls.clear();
        auto printer = Open(false);
        EXPECT_EQ(printer->Print(c.text), 1);
        std::vector<std::string> expected { "StartDoc kv32", "StartPage" };
        expected.insert(expected.end(), c.draws.begin(), c.draws.end());
        EXPECT_EQ(shared.calls, expected) << c.text;
        EXPECT_EQ(printer->LinesOnPage(), static_cast<int>(c.draws.size()));
    }
}

// Each case fits size times dpiY over 72, rounded: 8 at 96 dpi is 10.67, giving 11; 10 at 300 dpi
// is 41.67, giving 42.
TEST_F(LinePrint, DeviceMeasuresGiveTheLayout)
{
    struct Case {
        int dpiY, fontSize, height;
    };
    for (const Case& c : { Case { 72, 8, 8 }, Case { 96, 8, 11 }, Case { 600, 8, 67 }, Case { 300, 10, 42 } })
        EXPECT_EQ(CDeviceLinePrint::FontHeight(c.dpiY, c.fontSize), c.height) << c.dpiY << " " << c.fontSize;

    // The line height stays 10 + 2 from the TextSize whatever the dpi: 6600 / 12 = 550 lines and
    // 4800 / 10 = 480 characters.
    auto printer = Open(false, { 600, 600, 4800, 6600 });
    EXPECT_EQ(shared.fontHeight, 67);
    EXPECT_EQ(printer->LineHeight(), 12);
    EXPECT_EQ(printer->LinesPerPage(), 550);
    EXPECT_EQ(printer->CharsPerLine(), 480);
    // A device too small for one character still prints one a line, one line a page.
    auto tiny = Open(false, { 72, 72, 3, 5 });
    EXPECT_EQ(tiny->CharsPerLine(), 1);
    EXPECT_EQ(tiny->LinesPerPage(), 1);
    // Direct printing reports one line a page even on the default 40-high device, which would
    // otherwise hold 3.
    EXPECT_EQ(Open(true)->LinesPerPage(), 1);
}

// After two lines a 14-character text needs two more, and 2 + 2 exceeds 3. The page and document
// end first, the text starts a new document, and "four" then fits as that page's third line at y
// 24.
TEST_F(LinePrint, PageFullEndsTheDocumentBeforeTheLineThatDoesNotFit)
{
    auto printer = Open(false);
    EXPECT_EQ(printer->Print("one"), 1);
    EXPECT_EQ(printer->Print("two"), 1);
    // Two printed lines; this one needs two more than the page's three.
    EXPECT_EQ(printer->Print("0123456789tail"), 1);
    EXPECT_EQ(printer->Print("four"), 1);
    const std::vector<std::string> expected {
        "StartDoc kv32", "StartPage", "Draw 0,0 w100 h12 [one]", "Draw 0,12 w100 h12 [two]", "EndPage", "EndDoc",
        "StartDoc kv32", "StartPage", "Draw 0,0 w100 h12 [0123456789]", "Draw 0,12 w100 h12 [tail]",
        "Draw 0,24 w100 h12 [four]",
    };
    EXPECT_EQ(shared.calls, expected);
    // End on an open document adds EndPage and EndDoc, the two extra calls checked below; a second
    // End finds nothing open, succeeds and calls nothing.
    EXPECT_EQ(printer->End(), 1);
    EXPECT_FALSE(printer->IsDocOpen());
    EXPECT_EQ(printer->End(), 1) << "nothing open: nothing to end";
    EXPECT_EQ(shared.calls.size(), expected.size() + 2);
}

// Eight lines go down one page to y 84 (7 × 12), past the 40-high page, with a single StartDoc and
// no EndDoc.
TEST_F(LinePrint, DirectPrintingNeverBreaksThePageByLineCount)
{
    auto printer = Open(true);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(printer->Print("line " + std::to_string(i)), 1);
    EXPECT_EQ(shared.calls.front(), "StartDoc kv32");
    EXPECT_EQ(shared.calls.back(), "Draw 0,84 w100 h12 [line 7]");
    EXPECT_EQ(std::count(shared.calls.begin(), shared.calls.end(), std::string("StartDoc kv32")), 1);
    EXPECT_EQ(std::count(shared.calls.begin(), shared.calls.end(), std::string("EndDoc")), 0);
    EXPECT_EQ(printer->LinesOnPage(), 8);
}

TEST_F(LinePrint, FailuresReturnZeroAndAFailedEndAbortsTheDocument)
{
    struct Case {
        const char* name;
        // A pointer to member, so one case names the flag that makes its step fail.
        bool RecordingDevice::Shared::*fail;
        std::vector<std::string> endCalls; // what End() asks after "x" was printed
    };
    const Case cases[] = {
        { "EndPage", &RecordingDevice::Shared::failEndPage, { "EndPage", "AbortDoc" } },
        { "EndDoc", &RecordingDevice::Shared::failEndDoc, { "EndPage", "EndDoc", "AbortDoc" } },
    };
    for (const Case& c : cases) {
        // Resets the calls and every flag and sets present back to true before each case.
        shared = {};
        auto printer = Open(false);
        ASSERT_EQ(printer->Print("x"), 1);
        shared.calls.clear();
        // Set only after "x" is printed, so only End's steps fail: a failed EndPage goes straight
        // to AbortDoc, and a failed EndDoc is followed by AbortDoc.
        shared.*c.fail = true;
        EXPECT_EQ(printer->End(), 0) << c.name;
        EXPECT_EQ(shared.calls, c.endCalls) << c.name;
        // The aborted document is gone: the next line starts a new one.
        shared.*c.fail = false;
        shared.calls.clear();
        EXPECT_EQ(printer->Print("y"), 1) << c.name;
        EXPECT_EQ(shared.calls.front(), "StartDoc kv32") << c.name;
    }

    // A page break whose end fails loses the line and says so.
    shared = {};
    auto printer = Open(false);
    for (const char* line : { "a", "b", "c" })
        ASSERT_EQ(printer->Print(line), 1);
    shared.failEndDoc = true;
    // "d" would be the fourth line on a three-line page, so its page break runs EndDoc, which
    // fails, and Print returns 0.
    EXPECT_EQ(printer->Print("d"), 0);

    // Starting: no document, nothing drawn.
    for (bool RecordingDevice::Shared::*fail : { &RecordingDevice::Shared::failStartDoc, &RecordingDevice::Shared::failStartPage }) {
        shared = {};
        auto p = Open(false);
        shared.*fail = true;
        EXPECT_EQ(p->Print("z"), 0);
        EXPECT_FALSE(p->IsDocOpen());
        // rfind at position 0 is a prefix test: counts the calls that begin with "Draw".
        EXPECT_EQ(std::count_if(shared.calls.begin(), shared.calls.end(), [](const std::string& s) { return s.rfind("Draw", 0) == 0; }), 0);
    }
}

// While suspended, Print reports success but reaches the device not at all, not even StartDoc;
// after resuming, the first line lands at y 0.
TEST_F(LinePrint, SuspendedAcceptsAndIgnoresLines)
{
    auto printer = Open(false);
    printer->Suspend(true);
    EXPECT_EQ(printer->Print("ignored"), 1);
    EXPECT_TRUE(shared.calls.empty());
    printer->Suspend(false);
    EXPECT_EQ(printer->Print("printed"), 1);
    EXPECT_EQ(shared.calls.back(), "Draw 0,0 w100 h12 [printed]");
}

// Leaving the scope destroys the printer, and its last two calls end the open page and document.
TEST_F(LinePrint, DestructionEndsAnOpenDocument)
{
    {
        auto printer = Open(false);
        printer->PrintLine("last");
    }
    ASSERT_GE(shared.calls.size(), 2u);
    EXPECT_EQ(shared.calls[shared.calls.size() - 2], "EndPage");
    EXPECT_EQ(shared.calls.back(), "EndDoc");
}

// Built directly rather than through Open, which expects opening to succeed. A failed open leaves
// Print returning 0 with no device call.
TEST_F(LinePrint, NoPrinterFoundPrintsNothing)
{
    shared.present = false;
    CDeviceLinePrint printer(std::make_unique<RecordingDevice>(shared, CLinePrintDevice::Caps {}, CLinePrintDevice::TextSize {}), "kv32");
    EXPECT_FALSE(printer.OpenDefaultPrinter(false, 8));
    EXPECT_EQ(printer.Print("x"), 0);
    EXPECT_TRUE(shared.calls.empty());
}

class PrintLogSwitch : public ::testing::Test {
protected:
    // Switching the log off and clearing the factory run before the members are destroyed, so no
    // global hook keeps a lambda that refers to this test's Shared.
    ~PrintLogSwitch() override
    {
        KvSwitchPrintLog(settings, false);
        KvLinePrinterFactory() = nullptr;
    }
    kv32test::UiRecorder ui;
    CKvAppSettings settings;
    RecordingDevice::Shared shared;
};

// Covers both no factory and a factory whose device finds no printer; each must leave the setting
// off, no log object and one exclamation box.
TEST_F(PrintLogSwitch, OnWithoutAPrinterTellsTheUserAndStaysOff)
{
    for (bool withFactory : { false, true }) {
        ui.boxes.clear();
        shared.present = false;
        KvLinePrinterFactory() = nullptr;
        if (withFactory)
            KvLinePrinterFactory() = [this] {
                return std::make_unique<CDeviceLinePrint>(
                    std::make_unique<RecordingDevice>(shared, CLinePrintDevice::Caps {}, CLinePrintDevice::TextSize {}), "kv32");
            };
        EXPECT_EQ(KvSwitchPrintLog(settings, true), 0);
        EXPECT_EQ(settings.bPrintLog, 0);
        EXPECT_EQ(KvPrintLog(), nullptr);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, Kv32LoadString(IDS_NO_DEFAULT_PRINTER));
        EXPECT_EQ(ui.boxes[0].flags, fw::MB_ICONEXCLAMATION);
    }
}

// Switching on builds the printer through the factory without a box; switching off returns 0,
// drops the log object and ends its open document, so EndDoc is the last call.
TEST_F(PrintLogSwitch, OnMakesThePrinterAndOffEndsItsDocument)
{
    KvLinePrinterFactory() = [this] {
        return std::make_unique<CDeviceLinePrint>(
            std::make_unique<RecordingDevice>(shared, CLinePrintDevice::Caps { 72, 72, 100, 40 }, CLinePrintDevice::TextSize { 10, 2, 10 }),
            "kv32");
    };
    EXPECT_EQ(KvSwitchPrintLog(settings, true), 1);
    ASSERT_NE(KvPrintLog(), nullptr);
    EXPECT_TRUE(ui.boxes.empty());
    KvPrintLog()->PrintLine("order 1");
    EXPECT_EQ(KvSwitchPrintLog(settings, false), 0);
    EXPECT_EQ(KvPrintLog(), nullptr);
    EXPECT_EQ(shared.calls.back(), "EndDoc");
}

} // namespace
