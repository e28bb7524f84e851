// Refilling the command bars (a logon or logoff, a restored workspace, the user's own buttons, a
// change of language) replaces their buttons: the actions of the old buttons go with them, and
// their connections to the frame with those, so a program that refills for hours holds what one
// fill holds. A refill run by one of the bar's own buttons is safe: the button's action outlives
// its signal.
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/toolbars.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const uint32_t kFirst = fw::CommandBars::barIdOf(0);
const uint32_t kSecond = fw::CommandBars::barIdOf(1);

struct CommandBarsRefill : ::testing::Test {
    fw::App app;
    fw::MainFrame frame;
    fw::CommandBars bars { frame };

    void SetUp() override
    {
        bars.setTexts([](uint32_t id) { return "Bar " + std::to_string(id); },
            [](uint32_t id) { return "Button " + std::to_string(id); },
            [](uint32_t id) { return "Runs " + std::to_string(id) + "\nButton " + std::to_string(id); });
        bars.addBar({ kFirst, { 1, 2, 0, 3 }, true, true });
        bars.addBar({ kSecond, { 4, 0, 5 }, false, true });
        frame.resize(600, 400);
        frame.show();
    }
    // What each bar holds once the event loop has run the deletions left to it: actions,
    // buttons and the rest of the bar's own children.
    std::vector<qsizetype> held()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<qsizetype> counts;
        for (const uint32_t id : { kFirst, kSecond }) {
            counts.push_back(bars.bar(id)->children().size());
            counts.push_back(bars.bar(id)->findChildren<QAction*>(Qt::FindDirectChildrenOnly).size());
        }
        return counts;
    }
};

TEST_F(CommandBarsRefill, EveryRefillHoldsWhatTheFirstHeld)
{
    const std::vector<uint8_t> layout = bars.saveState();
    const struct {
        const char* what;
        std::function<void()> refill;
    } refills[] = {
        { "logon", [&] { bars.setInterface(true); } },
        { "the user's own buttons", [&] { EXPECT_TRUE(bars.setButtons(kFirst, { 3, 0, 1 })); } },
        { "a change of language", [&] { bars.retitle(); } },
        { "a restored workspace", [&] { EXPECT_TRUE(bars.restoreState(layout)); } },
        { "logoff", [&] { bars.setInterface(false); } },
    };
    std::vector<std::vector<qsizetype>> first;
    for (int round = 0; round < 30; ++round) {
        for (size_t i = 0; i < std::size(refills); ++i) {
            refills[i].refill();
            const std::vector<qsizetype> now = held();
            if (round == 0)
                first.push_back(now);
            else
                ASSERT_EQ(now, first[i]) << refills[i].what << ", round " << round;
        }
    }
    // The first bar's actions: three buttons, a separator and the bar's own show/hide action.
    EXPECT_EQ(first.back()[1], 5);
    EXPECT_EQ(bars.bar(kFirst)->actions().size(), 4);
}

TEST_F(CommandBarsRefill, AButtonWhoseCommandRefillsItsBarRunsAgainAfterwards)
{
    int runs = 0;
    frame.commands().onCommand(2, [&] {
        ++runs;
        bars.setInterface(!bars.loggedOn());
    });
    const std::vector<qsizetype> before = held();
    for (int click = 1; click <= 10; ++click) {
        QAction* action = frame.commandBarAction(2);
        ASSERT_NE(action, nullptr);
        QWidget* button = bars.bar(kFirst)->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(runs, click);
        EXPECT_EQ(bars.bar(kFirst)->actions().size(), 4) << "refilled under the click";
    }
    bars.setInterface(false);
    EXPECT_EQ(held(), before);
}

} // namespace
