/*
 * Builds the main window's menus, popup menus, command bars and status panes, and routes their
 * commands. The menu bar is rebuilt from a Menu model, and each popup's QMenu is refilled from a
 * fresh copy of its model every time it opens, after the update handlers and the window list have
 * been applied by preparePopup. openMenus_ counts the open menus: top-level menu bar popups and
 * popups run by trackPopupMenu. A process-wide hook can answer those popups instead of showing
 * them. Menu, popup and bar commands all end in onMenuCommand, which asks App to run them, and
 * commandChain orders the targets as the active view's route, this frame, then the application.
 */
#include "fw/ui/mainframe.h"

#include "fw/ui/app.h"
#include "fw/ui/childframe.h"
#include "fw/ui/icons.h"
#include "fw/ui/statusbar.h"
#include "fw/ui/text.h"
#include "fw/ui/view.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

namespace fw {

namespace {
// A function-local static, so one hook serves every MainFrame in the process; it stays empty until
// setPopupHook stores one.
MainFrame::PopupHook& popupHook()
{
    static MainFrame::PopupHook hook;
    return hook;
}

// A command item of a menu, carrying its id; a checked item shows its mark.
QAction* addCommand(QMenu* menu, const Menu& item)
{
    QAction* a = menu->addAction(toQt(item.text()));
    a->setData(item.id());
    a->setEnabled(item.enabled());
    if (item.check()) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    return a;
}
} // namespace

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent)
    , mdi_(new QMdiArea(this))
    , status_(new StatusBar(this))
{
    installApplicationIcon();
    setStatusBar(status_);
    setCentralWidget(mdi_);
    // Only the first frame built registers itself; later frames leave the application's main frame
    // as it is.
    if (App* app = App::instance(); app && !app->mainFrame())
        app->setMainFrame(this);
    addWindowCommands();
}

MainFrame::~MainFrame() = default;

void MainFrame::setPopupHook(PopupHook hook)
{
    popupHook() = std::move(hook);
}

void MainFrame::setMenuModel(Menu model)
{
    menu_ = std::move(model);
    rebuildMenuBar();
}

void MainFrame::rebuildMenuBar()
{
    QMenuBar* bar = menuBar();
    bar->clear(); // deletes the menus, open or not
    // The menus just deleted may never report their hiding, so the count starts again from zero.
    openMenus_ = 0;
    for (const Menu& item : menu_.items()) {
        if (item.isPopup()) {
            QMenu* m = bar->addMenu(toQt(item.text()));
            // Each lambda owns its own copy of the popup, so edits to menu_ show only after the
            // next rebuild.
            auto model = std::make_shared<Menu>(item);
            connect(m, &QMenu::aboutToShow, this, [this, m, model] {
                ++openMenus_;
                fillMenu(m, model);
            });
            // Clamped at zero so a hide that was not paired with a show cannot make the count
            // negative.
            connect(m, &QMenu::aboutToHide, this, [this] { openMenus_ = std::max(openMenus_ - 1, 0); });
        } else if (item.isSeparator()) {
            bar->addSeparator();
        } else {
            // A plain command on the bar itself gets no enabled state or data; only the run-time
            // check in onMenuCommand applies to it.
            QAction* a = bar->addAction(toQt(item.text()));
            uint32_t id = item.id();
            connect(a, &QAction::triggered, this, [this, id] { onMenuCommand(id); });
        }
    }
}

Menu MainFrame::preparePopup(const Menu& popup)
{
    // Update handlers may disable, check, rename or remove items, so they work on this copy and
    // the model keeps its original items.
    Menu shown = popup;
    updateMenuUI(shown, *this);
    appendWindowList(shown);
    return shown;
}

void MainFrame::fillMenu(QMenu* qmenu, std::shared_ptr<Menu> model)
{
    qmenu->clear();
    // Update handlers work on a copy, so removals last only as long as this showing.
    auto shown = std::make_shared<Menu>(preparePopup(*model));
    for (const Menu& item : shown->items()) {
        if (item.isSeparator()) {
            qmenu->addSeparator();
        } else if (item.isPopup()) {
            QMenu* sub = qmenu->addMenu(toQt(item.text()));
            auto subModel = std::make_shared<Menu>(item);
            // Submenus are filled lazily when they open and, unlike top-level popups, do not
            // change openMenus_.
            connect(sub, &QMenu::aboutToShow, this, [this, sub, subModel] { fillMenu(sub, subModel); });
        } else {
            QAction* a = addCommand(qmenu, item);
            uint32_t id = item.id();
            applyPrompt(a, id, false);
            connect(a, &QAction::triggered, this, [this, id] { onMenuCommand(id); });
        }
    }
}

// Splits the prompt at its first newline: "Open a file\nOpen" gives status tip "Open a file" and
// tool tip "Open". With no newline, the whole text becomes the status tip and the tool tip is left
// as it is. Without a provider, nothing changes.
void MainFrame::applyPrompt(QAction* action, uint32_t id, bool toolTip) const
{
    if (!prompts_)
        return;
    std::string p = prompts_(id);
    size_t nl = p.find('\n');
    action->setStatusTip(toQt(p.substr(0, nl)));
    if (toolTip && nl != std::string::npos)
        action->setToolTip(toQt(p.substr(nl + 1)));
}

uint32_t MainFrame::trackPopupMenu(const Menu& popup, QPoint globalPos, bool route)
{
    // Unlike the menu bar, the whole tree is prepared at once, with nested popups prepared
    // recursively by build, before anything is shown.
    Menu shown = preparePopup(popup);
    uint32_t chosen = 0;
    ++openMenus_;
    if (popupHook()) {
        chosen = popupHook()(shown);
    } else {
        QMenu qmenu(this);
        std::function<void(QMenu*, const Menu&)> build = [&](QMenu* into, const Menu& m) {
            for (const Menu& item : m.items()) {
                if (item.isSeparator())
                    into->addSeparator();
                else if (item.isPopup())
                    build(into->addMenu(toQt(item.text())), preparePopup(item));
                else
                    addCommand(into, item);
            }
        };
        build(&qmenu, shown);
        App::ModalScope modal;
        // No action has a triggered connection here; the choice comes only from the data of the
        // action exec returns, and a cancelled menu leaves chosen at 0.
        if (QAction* a = qmenu.exec(globalPos))
            chosen = a->data().toUInt();
    }
    --openMenus_;
    // Routing goes through onMenuCommand, so the command's enabled state is checked again before
    // it runs.
    if (chosen && route)
        onMenuCommand(chosen);
    return chosen;
}

bool MainFrame::onMenuCommand(uint32_t id)
{
    return App::runCommandIfEnabled(this, id);
}

QToolBar* MainFrame::addCommandBar(
    const std::string& name, const std::vector<uint32_t>& ids, std::function<std::string(uint32_t)> textOf)
{
    QToolBar* bar = addToolBar(toQt(name));
    bar->setObjectName(toQt(name)); // saveState needs a name per bar
    for (uint32_t id : ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        // Without a text function, the button shows its id in decimal, e.g. "57650".
        QAction* a = bar->addAction(toQt(textOf ? textOf(id) : std::to_string(id)));
        a->setData(id);
        applyPrompt(a, id, true);
        connect(a, &QAction::triggered, this, [this, id] { onMenuCommand(id); });
    }
    bars_.push_back(bar);
    return bar;
}

void MainFrame::clearCommandBars()
{
    // Only bars made by addCommandBar are listed in bars_; other toolbars stay.
    for (QToolBar* bar : bars_) {
        removeToolBar(bar);
        bar->deleteLater(); // it may be emitting the signal that led here
    }
    bars_.clear();
}

void MainFrame::updateCommandBars()
{
    // This covers every visible toolbar child, including ones not created by addCommandBar; hidden
    // bars keep their last state.
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            CmdUI ui(a->data().toUInt(), CmdUI::Source::ToolBar);
            routeUpdate(ui);
            a->setEnabled(ui.enabled());
            // A button is made checkable only while its handler checks it, so an unchecked button
            // behaves as a plain button.
            a->setCheckable(ui.check() != 0);
            a->setChecked(ui.check() != 0);
            if (ui.text())
                a->setText(toQt(*ui.text()));
        }
    }
}

QAction* MainFrame::commandBarAction(uint32_t id) const
{
    // The first matching action in any toolbar wins, hidden bars included; nullptr when no button
    // carries the id.
    for (QToolBar* bar : findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && a->data().toUInt() == id)
                return a;
    return nullptr;
}

std::vector<uint8_t> MainFrame::saveBarState() const
{
    QByteArray s = saveState();
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool MainFrame::restoreBarState(const std::vector<uint8_t>& state)
{
    // The bytes go back unchanged to QMainWindow::restoreState, which matches bars by object name
    // and returns false when it rejects the data.
    QByteArray s(reinterpret_cast<const char*>(state.data()), static_cast<qsizetype>(state.size()));
    return restoreState(s);
}

void MainFrame::setStatusPanes(const std::vector<int>& minChars)
{
    std::vector<int> widths;
    int charWidth = status_->fontMetrics().averageCharWidth();
    for (int chars : minChars)
        widths.push_back(chars * charWidth);
    status_->setPanes(widths);
}

void MainFrame::setPaneText(int pane, const std::string& text)
{
    status_->setPaneText(pane, text);
}

std::string MainFrame::paneText(int pane) const
{
    return status_->paneText(pane);
}

int MainFrame::paneCount() const
{
    return status_->paneCount();
}

ChildFrame* MainFrame::activeChild() const
{
    // activeSubWindow() is null while the main window itself is inactive (offscreen, tests);
    // the front-most child is the one the user works with.
    if (auto* f = qobject_cast<ChildFrame*>(mdi_->activeSubWindow()))
        return f;
    // Fallback: the first entry in stacking order, which is the front-most child.
    auto list = childFrames(true);
    return list.empty() ? nullptr : list.front();
}

View* MainFrame::activeView() const
{
    ChildFrame* f = activeChild();
    return f ? f->view() : nullptr;
}

std::vector<ChildFrame*> MainFrame::childFrames(bool stackingOrder) const
{
    auto list = mdi_->subWindowList(stackingOrder ? QMdiArea::StackingOrder : QMdiArea::CreationOrder);
    std::vector<ChildFrame*> out;
    // StackingOrder lists the front-most window last.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto* f = qobject_cast<ChildFrame*>(*it))
            out.push_back(f);
    if (!stackingOrder)
        std::reverse(out.begin(), out.end());
    return out;
}

void MainFrame::commandChain(std::vector<CmdTarget*>& out)
{
    // The view's own route comes first, so its targets are asked before the frame and the
    // application.
    if (View* v = activeView())
        for (CmdTarget* t : v->route())
            out.push_back(t);
    out.push_back(this);
    if (App* app = App::instance())
        out.push_back(app);
}

} // namespace fw
