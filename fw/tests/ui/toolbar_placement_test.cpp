// The toolkit's placement record of a window's bars, held against the bars that exist before
// the toolkit reads it: what the window itself writes fits, in every arrangement; a record
// whose counts claim more than there is (the toolkit would read a line count of hundreds of
// millions line by line), that is cut, or that carries more than a record holds does not, and
// the bars refuse it whole, leaving the layout as it was.
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/toolbar_placement.h"
#include "fw/ui/toolbars.h"

#include <QToolBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct ToolBarPlacementTest : ::testing::Test {
    fw::App app;

    static std::unique_ptr<fw::CommandBars> makeBars(fw::MainFrame& frame)
    {
        auto bars = std::make_unique<fw::CommandBars>(frame);
        bars->addBar({ fw::CommandBars::barIdOf(0), { 1, 2 }, true, true });
        bars->addBar({ fw::CommandBars::barIdOf(1), { 3, 0, 4 }, true, true });
        bars->addBar({ fw::CommandBars::barIdOf(2), { 5 }, true, true });
        return bars;
    }
    static Bytes placementOf(const fw::MainFrame& frame)
    {
        const QByteArray state = frame.saveState();
        return Bytes(state.begin(), state.end());
    }
    // Where the toolbar section's line count stands: after the record's version mark and
    // version, the dock section of a window without dock widgets, and the toolbar mark.
    static std::size_t lineCountAt(const Bytes& state)
    {
        const Bytes start { 0, 0, 0, 0xff, 0, 0, 0, 0, 0xfd, 0, 0, 0, 0 };
        const auto at = std::search(state.begin(), state.end(), start.begin(), start.end());
        if (at == state.end())
            return std::string::npos;
        const std::size_t mark = static_cast<std::size_t>(at - state.begin()) + start.size() + 2 * 4 + 4 * 4;
        return mark < state.size() && (state[mark] == 0xfc || state[mark] == 0xfe) ? mark + 1
                                                                                   : std::string::npos;
    }
    static void put(Bytes& state, std::size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            state[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
};

TEST_F(ToolBarPlacementTest, WhatTheWindowWritesFitsInEveryArrangement)
{
    fw::MainFrame frame;
    auto bars = makeBars(frame);
    bars->setInterface(true);
    frame.show();
    EXPECT_TRUE(fw::toolBarPlacementFits(placementOf(frame), 3)) << "one line at the top";
    frame.addToolBar(Qt::LeftToolBarArea, bars->bar(fw::CommandBars::barIdOf(1)));
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, bars->bar(fw::CommandBars::barIdOf(2)));
    bars->bar(fw::CommandBars::barIdOf(0))->hide();
    EXPECT_TRUE(fw::toolBarPlacementFits(placementOf(frame), 3)) << "lines in two areas, a bar hidden";
    EXPECT_FALSE(fw::toolBarPlacementFits(placementOf(frame), 2)) << "more bars than there are";
    EXPECT_TRUE(bars->stateFits(bars->saveState()));
}

TEST_F(ToolBarPlacementTest, ForgedCountsCutAndTrailingBytesDoNotFitAndTheBarsRefuseThem)
{
    fw::MainFrame frame;
    auto bars = makeBars(frame);
    bars->setInterface(true);
    frame.addToolBar(Qt::LeftToolBarArea, bars->bar(fw::CommandBars::barIdOf(1)));
    frame.show();
    const Bytes good = placementOf(frame);
    const std::size_t lines = lineCountAt(good);
    ASSERT_NE(lines, std::string::npos);
    ASSERT_TRUE(fw::toolBarPlacementFits(good, 3));

    struct Forgery {
        const char* what;
        std::size_t at; // offset from the line count
        uint32_t value;
    };
    const Forgery forgeries[] = {
        { "335 million lines", 0, 0x14000001 },
        { "the largest line count", 0, 0x7fffffff },
        { "a negative line count", 0, 0xffffffff },
        { "one line more than bars", 0, 4 },
        { "an area past the four", 4, 7 },
        { "a negative area", 4, 0x80000000 },
        { "more bars in a line than there are", 8, 4 },
        { "a name longer than the record", 12, 0x7ffffffe },
        { "a name of an odd length", 12, 3 },
    };
    for (const Forgery& f : forgeries) {
        SCOPED_TRACE(f.what);
        Bytes forged = good;
        ASSERT_LT(lines + f.at + 4, forged.size());
        put(forged, lines + f.at, f.value);
        EXPECT_FALSE(fw::toolBarPlacementFits(forged, 3));
    }
    EXPECT_FALSE(fw::toolBarPlacementFits(Bytes(good.begin(), good.end() - 1), 3)) << "cut";
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(fw::toolBarPlacementFits(longer, 3)) << "a byte after the record";
    Bytes otherVersion = good;
    put(otherVersion, 4, 1);
    EXPECT_FALSE(fw::toolBarPlacementFits(otherVersion, 3));
    EXPECT_FALSE(fw::toolBarPlacementFits({}, 3));

    // Inside the bars' own record: refused whole, the bar stays where it was.
    const Bytes state = bars->saveState();
    const auto inState = std::search(state.begin(), state.end(), good.begin(), good.end());
    ASSERT_NE(inState, state.end());
    Bytes forged = state;
    put(forged, static_cast<std::size_t>(inState - state.begin()) + lines, 0x14000001);
    frame.addToolBar(Qt::RightToolBarArea, bars->bar(fw::CommandBars::barIdOf(1)));
    EXPECT_FALSE(bars->stateFits(forged));
    EXPECT_FALSE(bars->restoreState(forged));
    EXPECT_EQ(frame.toolBarArea(bars->bar(fw::CommandBars::barIdOf(1))), Qt::RightToolBarArea);
    ASSERT_TRUE(bars->restoreState(state));
    EXPECT_EQ(frame.toolBarArea(bars->bar(fw::CommandBars::barIdOf(1))), Qt::LeftToolBarArea);
}

} // namespace
