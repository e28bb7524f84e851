/*
 * Tests how a main frame handles its windows: a saved placement applied to a maximised window, the
 * commands that arrange, switch and close MDI children, the status bar toggle, hooks that may
 * refuse a system command, a close or a session end, and the list of open windows in the Window
 * menu. Each test gets a new App, a shown 800 by 600 Frame and one document template whose
 * documents open with a View in a child frame. TearDown deletes the templates. Frame logs each
 * hook call, so a test can check which hooks ran and in what order.
 */
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/childframe.h"
#include "fw/ui/doctemplate.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/placement.h"
#include "fw/ui/view.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QStatusBar>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// A main frame whose hooks say what the user may do with it.
struct Frame : fw::MainFrame {
    // A command in this set makes onSysCommand return false, so the frame does not carry it out.
    std::set<fw::SysCommand> refused;
    // When true, onClose refuses before the base onClose runs, so no document is closed.
    bool keepOpen = false;
    bool keepSession = false;
    std::vector<std::string> log;
    bool onSysCommand(fw::SysCommand command) override
    {
        log.push_back("sys " + std::to_string(static_cast<int>(command)));
        // count gives 0 or 1, so only commands in refused are turned down.
        return !refused.count(command);
    }
    bool onClose() override
    {
        log.push_back("close");
        // The && stops at keepOpen, so the base close, which closes the documents, never runs.
        return !keepOpen && fw::MainFrame::onClose();
    }
    bool onQueryEndSession() override
    {
        log.push_back("end session");
        return !keepSession;
    }
};

struct MainFrameWindowTest : ::testing::Test {
    fw::App app;
    Frame frame;
    fw::DocTemplate* tmpl = nullptr;
    void SetUp() override
    {
        // Documents opened with openDocumentFile("") through this template are what the window
        // commands act on.
        tmpl = &app.addDocTemplate(std::make_unique<fw::DocTemplate>(
            7, [] { return std::make_unique<fw::Document>(); }, [] { return std::make_unique<fw::View>(); }));
        frame.resize(800, 600);
        frame.show();
    }
    void TearDown() override { app.deleteAllDocTemplates(); }
    // Routes a menu-sourced CmdUI through the frame and reports whether some handler enabled the
    // command.
    bool enabled(uint32_t id)
    {
        fw::CmdUI ui(id, fw::CmdUI::Source::Menu);
        frame.routeUpdate(ui);
        return ui.enabled();
    }
};

// A workspace that finds the main window maximised and keeps it so never takes it through its
// normal size and back (a desktop draws each step, and a late one leaves it half drawn); from
// its normal size the placement's size comes first, then the maximise.
TEST_F(MainFrameWindowTest, AMaximisedPlacementLeavesAMaximisedWindowAsItIs)
{
    frame.showMaximized();
    fw::test::processEvents();
    ASSERT_TRUE(frame.isMaximized());
    const QRect maximised = frame.geometry();
    const QRect area = frame.mdiArea()->geometry();
    // Cleared so the empty check below sees only hooks that applyPlacement itself caused.
    frame.log.clear();
    fw::WindowPlacement p;
    // Given as left, top, right, bottom: 20, 30, 420, 330 becomes the normal geometry QRect(20,
    // 30, 400, 300) checked at the end.
    p.normalPosition = { 20, 30, 420, 330 };
    p.showCmd = fw::ShowMaximized;
    fw::applyPlacement(frame, p);
    fw::test::processEvents();
    EXPECT_TRUE(frame.isMaximized());
    // An empty log means no restore or maximise command went through onSysCommand.
    EXPECT_EQ(frame.log, std::vector<std::string> {}) << "neither restored nor maximised again";
    EXPECT_EQ(frame.geometry(), maximised);
    EXPECT_EQ(frame.mdiArea()->geometry(), area);

    // From the normal state, the placement must set the normal size before it maximises, so
    // normalGeometry ends up holding the placement's rectangle.
    frame.showNormal();
    fw::test::processEvents();
    fw::applyPlacement(frame, p);
    fw::test::processEvents();
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(frame.geometry(), maximised);
    EXPECT_EQ(frame.normalGeometry(), QRect(20, 30, 400, 300));
}

constexpr uint32_t kWindowCommands[] = { fw::cmd::WindowArrange, fw::cmd::WindowCascade,
    fw::cmd::WindowTileHorz, fw::cmd::WindowTileVert, fw::cmd::WindowNext, fw::cmd::WindowCloseAll };

TEST_F(MainFrameWindowTest, WindowCommandsWorkOnlyWhileAChildIsActive)
{
    // With no child window, each command is disabled and onMenuCommand returns false because
    // nothing handles it.
    for (uint32_t id : kWindowCommands) {
        EXPECT_FALSE(enabled(id)) << id;
        EXPECT_FALSE(frame.onMenuCommand(id)) << id;
    }
    fw::Document* a = tmpl->openDocumentFile("");
    fw::Document* b = tmpl->openDocumentFile("");
    for (uint32_t id : kWindowCommands)
        EXPECT_TRUE(enabled(id)) << id;
    auto* fa = static_cast<fw::View*>(a->firstView())->parentFrame();
    auto* fb = static_cast<fw::View*>(b->firstView())->parentFrame();
    // The viewport is the space that tiling shares out: side by side, the two widths add up to its
    // width.
    const QRect space = frame.mdiArea()->viewport()->rect();

    EXPECT_TRUE(frame.onMenuCommand(fw::cmd::WindowTileVert)); // side by side
    EXPECT_EQ(fa->geometry().height(), space.height());
    EXPECT_EQ(fa->geometry().width() + fb->geometry().width(), space.width());
    EXPECT_NE(fa->geometry().x(), fb->geometry().x());
    EXPECT_TRUE(frame.onMenuCommand(fw::cmd::WindowTileHorz)); // one above the other
    EXPECT_EQ(fa->geometry().width(), space.width());
    EXPECT_EQ(fa->geometry().height() + fb->geometry().height(), space.height());
    EXPECT_TRUE(frame.onMenuCommand(fw::cmd::WindowCascade));
    EXPECT_NE(fa->geometry().topLeft(), fb->geometry().topLeft());
    EXPECT_LT(fa->geometry().width(), space.width());

    // With two children, WindowNext from fa must make fb active.
    frame.mdiArea()->setActiveSubWindow(fa);
    EXPECT_TRUE(frame.onMenuCommand(fw::cmd::WindowNext));
    EXPECT_EQ(frame.activeChild(), fb);

    EXPECT_TRUE(frame.onMenuCommand(fw::cmd::WindowCloseAll));
    // Lets the deferred deletion of the child frames finish before the documents are counted.
    fw::test::processEvents();
    EXPECT_EQ(tmpl->documentCount(), 0u);
    EXPECT_TRUE(frame.childFrames().empty());
    EXPECT_FALSE(enabled(fw::cmd::WindowCascade));
}

TEST_F(MainFrameWindowTest, AProgramsOwnHandlerReplacesTheDefault)
{
    tmpl->openDocumentFile("");
    int closeAll = 0;
    // A handler the program registers runs in place of the default, so the document stays open.
    frame.commands().onCommand(fw::cmd::WindowCloseAll, [&] { ++closeAll; });
    EXPECT_TRUE(frame.onMenuCommand(fw::cmd::WindowCloseAll));
    EXPECT_EQ(closeAll, 1);
    EXPECT_EQ(tmpl->documentCount(), 1u);
}

TEST_F(MainFrameWindowTest, TheStatusBarToggles)
{
    // The status bar starts shown, so the menu item is enabled and checked.
    fw::CmdUI shown(fw::cmd::ViewStatusBar, fw::CmdUI::Source::Menu);
    frame.routeUpdate(shown);
    EXPECT_TRUE(shown.enabled());
    EXPECT_EQ(shown.check(), 1);
    EXPECT_TRUE(frame.onMenuCommand(fw::cmd::ViewStatusBar));
    EXPECT_TRUE(frame.statusBar()->isHidden());
    // A new CmdUI is needed after the toggle to read the updated check state.
    fw::CmdUI hidden(fw::cmd::ViewStatusBar, fw::CmdUI::Source::Menu);
    frame.routeUpdate(hidden);
    EXPECT_EQ(hidden.check(), 0);
    EXPECT_TRUE(frame.onMenuCommand(fw::cmd::ViewStatusBar));
    EXPECT_FALSE(frame.statusBar()->isHidden());
}

TEST_F(MainFrameWindowTest, TheFrameMayRefuseItsOwnCloseAndWindowCommands)
{
    tmpl->openDocumentFile("");
    // Refusing Close stops close() before onClose runs, so the log holds only the system command;
    // refusing Maximize leaves showMaximized without effect.
    frame.refused = { fw::SysCommand::Close, fw::SysCommand::Maximize };
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.log, std::vector<std::string> { "sys 0" }); // refused before onClose ran
    frame.showMaximized();
    EXPECT_FALSE(frame.isMaximized());

    frame.refused.clear();
    // The system command passes now, but onClose refuses, so the document stays open.
    frame.keepOpen = true;
    frame.log.clear();
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(frame.log, (std::vector<std::string> { "sys 0", "close" }));
    EXPECT_EQ(tmpl->documentCount(), 1u);

    frame.keepOpen = false;
    // processEvents lets the deferred deletion finish before the count reaches zero.
    EXPECT_TRUE(frame.close()); // the default closes every document
    fw::test::processEvents();
    EXPECT_EQ(tmpl->documentCount(), 0u);
}

TEST_F(MainFrameWindowTest, TheDesktopsSessionEndReachesTheFrame)
{
    // Each request asks onQueryEndSession again, so two requests log two entries.
    EXPECT_TRUE(frame.endSessionRequested());
    frame.keepSession = true;
    EXPECT_FALSE(frame.endSessionRequested());
    EXPECT_EQ(frame.log, (std::vector<std::string> { "end session", "end session" }));
    // The desktop's request is wired to the frame (a session manager cannot be made in a test);
    // disconnecting finds the connection.
    EXPECT_TRUE(QObject::disconnect(qGuiApp, &QGuiApplication::commitDataRequest, &frame, nullptr));
}

} // namespace

// The window menu lists the open windows, so one hidden behind others is one click away.
TEST_F(MainFrameWindowTest, WindowMenuListsTheOpenWindowsAndBringsTheChosenOneToTheFront)
{
    // With no child window, preparePopup adds nothing to this menu.
    const fw::Menu windowMenu = fw::Menu::popup("&Window",
        { fw::Menu::command(fw::cmd::WindowCascade, "&Cascade"),
            fw::Menu::command(fw::cmd::WindowTileVert, "&Tile") });
    const fw::Menu otherMenu = fw::Menu::popup("&Session", { fw::Menu::command(4711, "&Other") });
    EXPECT_EQ(frame.preparePopup(windowMenu).itemCount(), 2u) << "no window, no list";

    // The ampersand in the second title has to be doubled in its entry so that it is not read as
    // an access key.
    const char* titles[] = { "Orders", "Trades & Deals", "Securities" };
    std::vector<fw::ChildFrame*> children;
    for (const char* title : titles) {
        fw::Document* doc = tmpl->openDocumentFile("");
        doc->setTitle(title);
        children.push_back(static_cast<fw::View*>(doc->firstView())->parentFrame());
        children.back()->syncTitle();
    }
    // A popup without window commands gets no list of windows.
    EXPECT_EQ(frame.preparePopup(otherMenu).itemCount(), 1u) << "only the window menu lists them";

    fw::Menu shown = frame.preparePopup(windowMenu);
    // Two commands, one separator and three window entries make six items.
    ASSERT_EQ(shown.itemCount(), 6u);
    EXPECT_TRUE(shown.itemAt(2)->isSeparator());
    const std::string expected[] = { "&1 Orders", "&2 Trades && Deals", "&3 Securities" };
    for (size_t i = 0; i < 3; ++i) {
        const fw::Menu& item = *shown.itemAt(3 + i);
        EXPECT_EQ(item.text(), expected[i]);
        // Only the entry of the active child is checked.
        EXPECT_EQ(item.check(), children[i] == frame.activeChild() ? 1 : 0) << expected[i];
    }

    // The first window, now behind the others, comes to the front and is then the checked one.
    ASSERT_NE(frame.activeChild(), children[0]);
    // Running the entry's id through onMenuCommand activates the child it names.
    EXPECT_TRUE(frame.onMenuCommand(shown.itemAt(3)->id()));
    EXPECT_EQ(frame.activeChild(), children[0]);
    shown = frame.preparePopup(windowMenu);
    EXPECT_EQ(shown.itemAt(3)->check(), 1);
    EXPECT_EQ(shown.itemAt(5)->check(), 0);

    // A window closed meanwhile leaves no stale entry that could be run.
    const uint32_t third = shown.itemAt(5)->id();
    children[2]->closeWithoutAsking();
    // Flushing DeferredDelete destroys the closed frame now, so the menu is rebuilt without it:
    // two commands, a separator and two windows make five.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.preparePopup(windowMenu).itemCount(), 5u);
    // The closed window's old id no longer enables, so it cannot be run.
    EXPECT_FALSE(enabled(third));
}
