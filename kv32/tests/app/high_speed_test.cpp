// The high-speed mode the way a user meets it: "HighSpeedMode" on in the program's settings,
// the idle time before it set in Bench Setup from the Options menu, a logon against the
// simulated exchange, and the event loop running on its own clock. Left alone, the workstation
// polls back to back; the first key press brings back the timer's cadence, which here is far
// slower than any test waits, so every poll the host sees in between is the high-speed mode's.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/ui/dialog.h"
#include "fw/ui/shown_box.h"
#include "kv32/app/main_frame.h"
#include "kv32/app/main_menu.h"
#include "kv32/logic/forms/shell/setup_rules.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/res/app_ids.h"
#include "support/exchange_app.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace {

constexpr const char* kUser = "BRK1T1";
// Idle clock ticks (seconds) before the polls go back to back, as typed into Bench Setup.
constexpr const char* kIdleTicks = "2";
// Polls the host must see to tell the high-speed mode from the timer, which polls once in
// "TimeSlice" ticks (set far beyond the test's limit).
constexpr int kPolls = 10;
constexpr auto kLimit = std::chrono::seconds(60);

class HighSpeedMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\nTimeSlice=30000\nHighSpeedMode=1\n");
        fw::setMessageBoxHook([this](const std::string& text, uint32_t) {
            boxes.push_back(fw::cp1250ToUtf8(text));
            return fw::IDOK;
        });
        // Whatever the host shows at logon (a message, an event), the user reads and closes;
        // Bench Setup gets the idle time typed in.
        fw::Dialog::setModalHook([](fw::Dialog& d) {
            if (fw::isMessageBox(d))
                return; // boxes are answered by the box hook above, on the box itself
            if (d.templateId() != IDD_BENCH_SETUP) {
                QTest::keyClick(&d, Qt::Key_Escape);
                return;
            }
            auto* idle = d.itemAs<QLineEdit>(IDC_SETUP_HIGH_SPEED);
            ASSERT_NE(idle, nullptr);
            idle->setFocus();
            idle->selectAll();
            QTest::keyClicks(idle, kIdleTicks);
            d.userClick(fw::kIdOk);
        });
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kUser));
        frame = exchange.frame;
    }
    void TearDown() override { exchange.End(); }

    // Runs the event loop, as the program's own does between the user's actions, until
    // `done` holds or the limit passes.
    template <class Done> bool RunUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFor(20);
        }
        return true;
    }
    // The event loop as the program runs it: it waits for events, and runs the idle work
    // whenever it is about to.
    static void RunFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    int Polls() const { return static_cast<int>(exchange.router->Packets().size()); }

    kvtest::ScratchIniDir inis;
    kvtest::ScopedEnv userPath { "kv3userpath", inis.Path().c_str() };
    kv32test::ExchangeApp exchange;
    CMainFrame* frame = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(HighSpeedMode, LeftAlonePollsBackToBackAndAKeyBringsBackTheTimersCadence)
{
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_BENCH_SETUP));
    ASSERT_EQ(iHighSpeedDelay, 2);

    // Left alone: the polls go back to back, far more than the timer's cadence gives.
    ASSERT_TRUE(RunUntil([&] { return fHighSpeed != 0; })) << "the idle ticks never switched it on";
    const int before = Polls();
    ASSERT_TRUE(RunUntil([&] { return Polls() >= before + kPolls; }))
        << Polls() - before << " polls; high speed: " << fHighSpeed;

    // A key press: back at the timer's cadence at once, and no poll comes until the idle
    // ticks have passed again (a poll already on its way may still arrive).
    QTest::keyClick(frame, Qt::Key_Shift);
    EXPECT_EQ(fHighSpeed, 0);
    const int atKey = Polls();
    ASSERT_TRUE(RunUntil([&] { return fHighSpeed != 0; })) << "left alone again, it comes back";
    EXPECT_LE(Polls() - atKey, 1);

    // A modal dialog switches it off as the key did; closed, the polls go back to back again.
    int dialogPolls = -1;
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        if (fw::isMessageBox(d))
            return;
        const int opened = Polls();
        EXPECT_TRUE(RunUntil([] { return fHighSpeed == 0; }));
        const int off = Polls();
        RunFor(500);
        dialogPolls = Polls() - off;
        EXPECT_GE(off - opened, 0);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_BENCH_SETUP));
    EXPECT_EQ(dialogPolls, 0) << "polls while a dialog was up";
    const int closed = Polls();
    EXPECT_TRUE(RunUntil([&] { return Polls() >= closed + kPolls; }));
}

} // namespace

#endif
