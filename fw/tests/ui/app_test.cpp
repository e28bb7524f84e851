/*
 * Exercises fw::App as tests drive it: commands and registered messages posted to a CmdTarget and
 * delivered only when the event loop turns, timers stepped by a ManualClock or by real loop turns,
 * the input filter and idle hook a subclass overrides, message boxes routed to the application,
 * the test Script hook or a real QMessageBox, and the numeric locale that start() sets. Target
 * records each timer id in firing order so tests can compare counts. Each test builds its own App,
 * and several use fw::test::runModal to run code inside a modal loop and read modalDepth there.
 */
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"

#include <clocale>
#include <functional>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Tests clear the timer list between phases so that each count covers only the phase that follows.
struct Target : fw::CmdTarget {
    std::vector<uint32_t> timers;
    void onTimer(uint32_t id) override { timers.push_back(id); }
};

TEST(App, PostedCommandRunsOnlyWhenItsUpdateHandlerEnablesIt)
{
    fw::App app;
    Target t;
    bool enabled = false;
    int runs = 0;
    // The command and its update handler share one id; through the captured flag, the update
    // handler decides whether a posted command may run.
    t.commands().onCommand(35968, [&] { ++runs; });
    t.commands().onUpdate(35968, [&](fw::CmdUI& ui) { ui.enable(enabled); });
    app.postCommand(&t, 35968);
    EXPECT_EQ(runs, 0) << "posting must not run the command at once";
    // While the flag is false the update handler disables the command, so the post is dropped
    // rather than held; a second post is needed once the flag is true.
    fw::test::processEvents();
    EXPECT_EQ(runs, 0);
    enabled = true;
    app.postCommand(&t, 35968);
    fw::test::processEvents();
    EXPECT_EQ(runs, 1);
    // A command nobody handles does nothing, and a target that went away gets nothing.
    app.postCommand(&t, 1);
    {
        Target gone;
        gone.commands().onCommand(2, [&] { ++runs; });
        // The target is destroyed before the loop turns, and the count after processEvents shows
        // its handler never ran.
        app.postCommand(&gone, 2);
    }
    fw::test::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(App, RegisteredAndPostedMessages)
{
    fw::App app;
    // Registering the same name twice gives the same id and distinct names give distinct ids; the
    // test demands ids at or above 0xC000.
    uint32_t log = fw::App::registerMessage("WM_LOGNOTIFY");
    uint32_t audit = fw::App::registerMessage("WM_AUDITNOTIFY");
    EXPECT_GE(log, 0xC000u);
    EXPECT_NE(log, audit);
    EXPECT_EQ(fw::App::registerMessage("WM_LOGNOTIFY"), log);
    Target t;
    std::vector<std::pair<uint64_t, int64_t>> got;
    // Delivered pairs keep the order in which they were posted; the handler's result is 0.
    t.commands().onMessage(log, [&](uint64_t w, int64_t l) {
        got.emplace_back(w, l);
        return intptr_t(0);
    });
    app.postMessage(&t, log, 1, -1);
    app.postMessage(&t, log, 2, -2);
    app.postMessage(&t, audit, 3, 3); // unmapped: dropped
    fw::test::processEvents();
    EXPECT_EQ(got, (std::vector<std::pair<uint64_t, int64_t>> { { 1, -1 }, { 2, -2 } }));
}

TEST(App, ManualTimersFireInOrderAndKeepRunningUnderModalDialogs)
{
    fw::App app;
    fw::test::ManualClock clock;
    Target t;
    // Timer 1 fires every 1000 ms and timer 2 every 300000 ms; advancing 2500 ms passes 1000 and
    // 2000, so timer 1 fires twice and timer 2 not at all.
    app.setTimer(&t, 1, 1000);
    app.setTimer(&t, 2, 300000);
    clock.advance(2500);
    EXPECT_EQ(t.timers, (std::vector<uint32_t> { 1, 1 }));
    t.timers.clear();

    fw::Dialog dlg(0u);
    int depthInside = -1;
    // The callback runs inside the dialog's modal loop, where modalDepth is 1; it is 0 again once
    // the dialog ends.
    int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        depthInside = app.modalDepth();
        clock.advance(297500); // to 300000: 298 ticks of timer 1, one of timer 2
        d.endDialog(fw::IDOK);
    });
    EXPECT_EQ(result, fw::IDOK);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(app.modalDepth(), 0);
    // From 2500 to 300000 ms, timer 1 fires at 3000, 4000 and so on up to 300000, and timer 2
    // fires at 300000, so the manual clock drives timers while the modal loop runs.
    EXPECT_EQ(std::count(t.timers.begin(), t.timers.end(), 1u), 298);
    EXPECT_EQ(std::count(t.timers.begin(), t.timers.end(), 2u), 1);

    // After killTimer the id is gone, and a further 1000 ms brings no tick.
    app.killTimer(&t, 1);
    EXPECT_FALSE(app.hasTimer(&t, 1));
    t.timers.clear();
    clock.advance(1000);
    EXPECT_TRUE(t.timers.empty());
}

TEST(App, AZeroPeriodTimerRunsAtEachTurnAndLetsPostedWorkThrough)
{
    fw::App app;
    Target t;
    int posted = 0;
    t.commands().onCommand(35968, [&] { ++posted; });
    app.setTimer(&t, 3, 0);
    // A posted command between ticks is still delivered: the timer does not starve the loop.
    app.postCommand(&t, 35968);
    // The loop turns at most 200 times and stops once five ticks and the posted command have both
    // arrived, so a failing timer cannot hang the test.
    for (int turn = 0; turn < 200 && (t.timers.size() < 5 || posted == 0); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_GE(t.timers.size(), 5u) << "a zero period must not wait a millisecond a tick";
    EXPECT_EQ(posted, 1);
    app.killTimer(&t, 3);

    // Under a manual clock it steps by a millisecond, so advancing ends.
    fw::test::ManualClock clock;
    Target manual;
    app.setTimer(&manual, 3, 0);
    clock.advance(10);
    // At one tick per millisecond, advancing 10 ms gives ten ticks.
    EXPECT_EQ(manual.timers.size(), 10u);
}

// Counts each key press preTranslateMessage sees and, while swallow is true, returns true for it
// so the event never reaches its widget.
struct FilteringApp : fw::App {
    int keys = 0;
    bool swallow = true;
    bool preTranslateMessage(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            ++keys;
        return swallow && e->type() == QEvent::KeyPress;
    }
    int idleCalls = 0;
    // The hook asks for more while count is below 2; the idle tests expect runIdle to stop after
    // three calls.
    bool onIdle(int count) override
    {
        ++idleCalls;
        return count < 2;
    }
};

TEST(App, InputFilterSeesKeysFirstAndCanSwallowThem)
{
    FilteringApp app;
    QLineEdit edit;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers at once, yet the application's filter still sees the press first; the
    // swallowed 'a' leaves the edit empty.
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(app.keys, 1);
    EXPECT_TRUE(edit.text().isEmpty());
    app.swallow = false;
    QKeyEvent again(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    // With swallow false the press is counted and then passed on, so the edit shows "b".
    QApplication::sendEvent(&edit, &again);
    EXPECT_EQ(edit.text(), QStringLiteral("b"));
}

TEST(App, IdleHookRunsUntilItAsksForNoMore)
{
    FilteringApp app;
    app.runIdle();
    EXPECT_EQ(app.idleCalls, 3);
}

TEST(App, IdleHookWaitsWhileAModalDialogOrANestedWaitRuns)
{
    FilteringApp app;
    fw::Dialog dlg(0u);
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        app.runIdle();
        d.endDialog(fw::IDOK);
    });
    EXPECT_EQ(app.idleCalls, 0);
    {
        // While a WaitScope lives inNestedWait is true and runIdle calls nothing; once the scope
        // ends runIdle reaches the hook again.
        fw::App::WaitScope wait;
        EXPECT_TRUE(app.inNestedWait());
        app.runIdle();
    }
    EXPECT_EQ(app.idleCalls, 0);
    app.runIdle();
    EXPECT_EQ(app.idleCalls, 3);
}

// Libraries without windows show their boxes through fw::messageBox; with an application they
// reach its doMessageBox, as the windows' own boxes do.
TEST(App, LibraryMessageBoxesReachTheApplication)
{
    // Records each box as its text, type and help id joined by slashes and answers IDYES, so the
    // test sees exactly what reached the application.
    struct BoxApp : fw::App {
        std::vector<std::string> shown;
        int doMessageBox(const std::string& text, uint32_t type, uint32_t helpId) override
        {
            shown.push_back(text + "/" + std::to_string(type) + "/" + std::to_string(helpId));
            return fw::IDYES;
        }
    };
    {
        BoxApp app;
        fw::test::Script script; // the test hook is there too: the application still comes first
        EXPECT_EQ(fw::messageBox("Logon failed", fw::MB_YESNO, 12), fw::IDYES);
        EXPECT_EQ(app.shown, std::vector<std::string> { "Logon failed/4/12" });
        // The script recorded nothing, since the application answered the box.
        EXPECT_TRUE(script.messageBoxes().empty());
    }
    // Without an application the hook answers.
    fw::test::Script script;
    // No App is alive here, so fw::messageBox takes the script's queued answer.
    script.answerMessageBox(fw::IDNO);
    EXPECT_EQ(fw::messageBox("Logon failed", fw::MB_YESNO), fw::IDNO);
}

TEST(App, MessageBoxesGoThroughTheHook)
{
    fw::App app;
    // With a Script alive, the application's messageBox takes the scripted answer and records the
    // text and type; allAnswersUsed confirms that the one queued answer was used.
    fw::test::Script script;
    script.answerMessageBox(fw::IDNO);
    EXPECT_EQ(app.messageBox("Delete the order?", fw::MB_YESNO | fw::MB_ICONQUESTION), fw::IDNO);
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0], "Delete the order?");
    EXPECT_EQ(script.messageBoxTypes()[0], fw::MB_YESNO | fw::MB_ICONQUESTION);
    EXPECT_TRUE(script.allAnswersUsed());
}

// Without a script the box is a real modal QMessageBox: its text arrives converted
// from Windows-1250, its buttons follow the type, and the button pressed maps back.
TEST(App, UnscriptedMessageBoxIsARealModalBox)
{
    fw::App app;
    // Each case gives the type passed in, the button to click, and the buttons, default button,
    // icon and result the box must show.
    struct Case {
        uint32_t type;
        QMessageBox::StandardButton press;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
        int result;
    } const cases[] = {
        { fw::MB_OK, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoIcon, fw::IDOK },
        { fw::MB_OKCANCEL | fw::MB_ICONEXCLAMATION, QMessageBox::Cancel, QMessageBox::Ok | QMessageBox::Cancel,
            QMessageBox::Ok, QMessageBox::Warning, fw::IDCANCEL },
        { fw::MB_YESNO | fw::MB_ICONQUESTION | fw::MB_DEFBUTTON2, QMessageBox::No,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Question, fw::IDNO },
        { fw::MB_YESNOCANCEL | fw::MB_ICONSTOP, QMessageBox::Yes,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Critical,
            fw::IDYES },
    };
    for (const auto& c : cases) {
        QString seenText;
        QMessageBox::StandardButtons seenButtons;
        QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        int depth = 0;
        int tries = 0;
        // A std::function, so it can schedule itself again by name: it looks for the active modal
        // QMessageBox, tries again on later zero-delay turns while none is active (up to 50
        // tries), then records what the box shows and clicks the case's button.
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                // Bounded: the box is shown before its loop runs any timer.
                if (++tries < 50)
                    QTimer::singleShot(0, answer);
                return;
            }
            seenText = box->text();
            seenButtons = box->standardButtons();
            // With no default button set, NoButton is recorded.
            seenDefault = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            seenIcon = box->icon();
            depth = app.modalDepth();
            box->button(c.press)->click();
        };
        // Scheduled before messageBox blocks, so it runs inside the box's own loop.
        QTimer::singleShot(0, answer);
        EXPECT_EQ(app.messageBox("Hib\xe1s \xe1r: \xf5", c.type), c.result) << c.type;
        EXPECT_EQ(seenText, QString::fromUtf8("Hibás ár: ő")) << c.type;
        EXPECT_EQ(seenButtons, c.buttons) << c.type;
        EXPECT_EQ(seenDefault, c.defaultButton) << c.type;
        EXPECT_EQ(seenIcon, c.icon) << c.type;
        // The open box counts as one modal level.
        EXPECT_EQ(depth, 1) << c.type;
        EXPECT_EQ(app.modalDepth(), 0);
    }
}

// Qt may leave the user's number conventions in the C library; every wire number
// is read and written after start(), which puts "C" back before anything runs.
TEST(App, StartSetsTheCNumberLocaleBeforeInitInstance)
{
    const char* hungarian = nullptr;
    // Tries two common spellings of the locale name; the test is skipped if neither is installed.
    for (const char* name : { "hu_HU.UTF-8", "hu_HU.utf8" }) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            hungarian = name;
            break;
        }
    }
    if (hungarian == nullptr)
        GTEST_SKIP() << "hu_HU.UTF-8 is not installed";
    struct StartApp : fw::App {
        std::string seen;
        bool initInstance() override
        {
            // Records the LC_NUMERIC locale in force when initInstance runs; returning false is
            // what start() must pass back.
            seen = std::setlocale(LC_NUMERIC, nullptr);
            return false;
        }
    } app;
    // Under the chosen locale the decimal point is a comma, so a later "." shows that start()
    // changed it.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_FALSE(app.start()) << "start() gives initInstance's answer";
    EXPECT_EQ(app.seen, "C");
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    // Puts the C locale back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
