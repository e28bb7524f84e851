/*
 * Makes itself the single application object that library message boxes, the idle hook and an
 * application-wide input filter reach, and keeps the document templates, queued messages and
 * commands, and timers. The modal and nested-wait depths gate both the idle work and the callbacks
 * deferred by whenModalLoopsReturn, and each time either depth drops back, the deferred run is
 * scheduled again. Each timer is backed by a QTimer, or, under a manual clock, is fired only
 * through TimerClock's nextDue and fireDue.
 */
#include "fw/ui/app.h"

#include "fw/core/resources.h"

#include "fw/ui/doctemplate.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/shown_box.h"
#include "fw/ui/text.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <mutex>

namespace fw {

namespace {
// Set by each constructor; cleared only by the instance it still points to.
App* g_app = nullptr;
} // namespace

App::App()
{
    g_app = this;
    // Message boxes raised by the libraries (fw::messageBox) come to doMessageBox while we live.
    setMessageBoxHandler([this](const std::string& text, uint32_t type, uint32_t helpId) {
        return doMessageBox(text, type, helpId);
    });
    // aboutToBlock is emitted each time this thread's event loop is about to wait, so runIdle runs
    // whenever the queue has run empty.
    if (auto* d = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &App::runIdle);
    if (qApp) {
        qApp->installEventFilter(this);
        filterInstalled_ = true;
    }
}

App::~App()
{
    // Destroying the timers destroys their QTimers, so no tick reaches a target once the
    // application object is going.
    timers_.clear();
    templates_.clear();
    if (filterInstalled_ && qApp)
        qApp->removeEventFilter(this);
    // A second App destroyed later must not unhook the one that is live.
    if (g_app == this) {
        g_app = nullptr;
        setMessageBoxHandler(nullptr);
    }
}

App* App::instance()
{
    return g_app;
}

bool App::start()
{
    // With the "C" numeric locale, the C library writes and reads decimals with a point whatever
    // the session's language.
    std::setlocale(LC_NUMERIC, "C");
    return initInstance();
}

int App::finish()
{
    return exitInstance();
}

bool App::onIdle(int count)
{
    // Only the first call of an idle period refreshes the command bars, and returning false ends
    // the period.
    if (count == 0 && mainFrame_)
        mainFrame_->updateCommandBars();
    return false;
}

void App::runIdle()
{
    // A modal dialog or a nested wait runs its own loop: the idle work waits for the main one.
    if (inIdle_ || inModalState() || inNestedWait())
        return;
    // Guards against re-entry when an idle hook runs a nested loop that blocks again. A hook that
    // keeps returning true is called with counts 0 through 63, then waits for the next
    // aboutToBlock.
    inIdle_ = true;
    // A hook that always wants more would otherwise starve the event queue.
    for (int count = 0; count < 64; ++count)
        if (!onIdle(count))
            break;
    inIdle_ = false;
}

bool App::preTranslateMessage(QObject*, QEvent*)
{
    return false;
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
        // Qt delivers one input event to the widget and again to its parents; look once.
        if (!watched->isWidgetType())
            return false;
        return preTranslateMessage(watched, event);
    default:
        return false;
    }
}

int App::messageBox(const std::string& text, uint32_t type, uint32_t helpId)
{
    return doMessageBox(text, type, helpId);
}

int App::doMessageBox(const std::string& text, uint32_t type, uint32_t)
{
    ModalScope modal;
    // Even a box the test hook answers without showing anything counts as modal while it runs.
    if (boxAnsweredUnseen())
        return messageBoxHook()(text, type);
    return standardMessageBox(text, type, mainFrame_);
}

MainFrame* App::mainFrame() const
{
    return mainFrame_;
}

void App::setMainFrame(MainFrame* frame)
{
    mainFrame_ = frame;
}

DocTemplate& App::addDocTemplate(std::unique_ptr<DocTemplate> tmpl)
{
    templates_.push_back(std::move(tmpl));
    return *templates_.back();
}

void App::deleteAllDocTemplates()
{
    for (auto& t : templates_)
        t->closeAllDocuments();
    templates_.clear();
}

void App::closeAllDocuments()
{
    for (auto& t : templates_)
        t->closeAllDocuments();
}

void App::updateAllViews(DocumentView* sender, intptr_t hint, Hint* object)
{
    for (auto& t : templates_)
        t->updateAllViews(sender, hint, object);
}

uint32_t App::registerMessage(std::string_view name)
{
    static std::mutex lock;
    static std::map<std::string, uint32_t, std::less<>> ids;
    std::lock_guard<std::mutex> guard(lock);
    // The static mutex lets this be called from any thread. Ids are never reused: the first new
    // name gets 0xC000 and the second 0xC001, and asking for the first name again returns 0xC000.
    auto it = ids.find(name);
    if (it != ids.end())
        return it->second;
    uint32_t id = 0xC000u + static_cast<uint32_t>(ids.size());
    ids.emplace(std::string(name), id);
    return id;
}

void App::postMessage(CmdTarget* target, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!target)
        return;
    QMetaObject::invokeMethod(
        this,
        [life = target->lifeToken(), target, message, wparam, lparam] {
            if (!life.expired())
                target->routeMessage(message, wparam, lparam);
        },
        Qt::QueuedConnection);
}

bool App::runCommandIfEnabled(CmdTarget* target, uint32_t id)
{
    CmdUI ui(id, CmdUI::Source::Other);
    // The update handlers may disable the command; a disabled command is not routed at all.
    target->routeUpdate(ui);
    if (!ui.enabled())
        return false;
    return target->routeCommand(id);
}

void App::postCommand(CmdTarget* target, uint32_t id)
{
    if (!target)
        return;
    QMetaObject::invokeMethod(
        this,
        [life = target->lifeToken(), target, id] {
            if (!life.expired())
                runCommandIfEnabled(target, id);
        },
        Qt::QueuedConnection);
}

void App::commandChain(std::vector<CmdTarget*>& out)
{
    out.push_back(this);
}

void App::enterModal()
{
    ++modalDepth_;
}

void App::leaveModal()
{
    // An unmatched leave does not push the depth below zero.
    if (modalDepth_ > 0)
        --modalDepth_;
    scheduleAfterModalLoops();
}

void App::whenModalLoopsReturn(QObject* context, std::function<void()> fn)
{
    afterModalLoops_.push_back({ QPointer<QObject>(context), std::move(fn) });
    scheduleAfterModalLoops();
}

void App::scheduleAfterModalLoops()
{
    if (afterModalLoops_.empty() || afterModalLoopsQueued_ || modalDepth_ > 0 || waitDepth_ > 0)
        return;
    // Queued, never run here: the scope that just ended still sits in the caller of the
    // dialog, which may go on using its window once exec() is back.
    afterModalLoopsQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            afterModalLoopsQueued_ = false;
            // A loop begun since (a box the dialog's caller showed) is waited for too: its
            // end schedules the run again.
            if (modalDepth_ > 0 || waitDepth_ > 0)
                return;
            // Moved out before running, so work queued by an fn during the run waits for a later
            // round instead of growing this loop.
            std::vector<AfterModalLoops> due = std::move(afterModalLoops_);
            afterModalLoops_.clear();
            for (AfterModalLoops& entry : due)
                if (entry.context)
                    entry.fn();
        },
        Qt::QueuedConnection);
}

App::ModalScope::ModalScope()
{
    if (g_app)
        g_app->enterModal();
}

App::ModalScope::~ModalScope()
{
    if (g_app)
        g_app->leaveModal();
}

App::WaitScope::WaitScope()
{
    if (g_app)
        ++g_app->waitDepth_;
}

App::WaitScope::~WaitScope()
{
    // The depth check keeps an unbalanced scope from going negative; the run after the wait is
    // scheduled only when a level was really left.
    if (g_app && g_app->waitDepth_ > 0) {
        --g_app->waitDepth_;
        g_app->scheduleAfterModalLoops();
    }
}

void App::fire(CmdTarget* target, uint32_t id)
{
    target->onTimer(id);
}

void App::startRealTimer(Timer& t)
{
    t.qt = std::make_unique<QTimer>();
    t.qt->setInterval(t.eachTurn ? 0 : t.period);
    // Timers are never swallowed by modal loops: QDialog::exec runs the same event dispatcher.
    connect(t.qt.get(), &QTimer::timeout, this, [this, life = t.life, target = t.target, id = t.id] {
        if (!life.expired())
            fire(target, id);
    });
    t.qt->start();
}

void App::setTimer(CmdTarget* target, uint32_t id, int periodMs)
{
    if (!target)
        return;
    // Setting an existing (target, id) first removes it, so each pair has at most one entry.
    killTimer(target, id);
    auto t = std::make_unique<Timer>();
    t->life = target->lifeToken();
    t->target = target;
    t->id = id;
    // periodMs 0 gives period 1 with eachTurn set; periodMs 250 gives period 250, first due 250 ms
    // from now.
    t->period = std::max(periodMs, 1);
    t->eachTurn = periodMs <= 0;
    t->due = clock().steadyMs() + t->period;
    if (!clock().isManual())
        startRealTimer(*t);
    timers_.push_back(std::move(t));
}

void App::killTimer(CmdTarget* target, uint32_t id)
{
    for (auto& t : timers_)
        if (t->target == target && t->id == id && t->qt) {
            // The timer may be the one whose tick is running right now.
            t->qt->stop();
            // Releasing hands the QTimer to the event loop, so the erase below does not delete it
            // during its own tick.
            t->qt.release()->deleteLater();
        }
    // Also removes entries that have no QTimer, as under a manual clock.
    std::erase_if(timers_, [&](const auto& t) { return t->target == target && t->id == id; });
}

bool App::hasTimer(CmdTarget* target, uint32_t id) const
{
    // A timer whose target has gone counts as absent, even though its entry stays until fireDue
    // purges it.
    return std::any_of(timers_.begin(), timers_.end(),
        [&](const auto& t) { return t->target == target && t->id == id && !t->life.expired(); });
}

void App::TimerClock::clockChanged()
{
    const int64_t now = clock().steadyMs();
    for (auto& t : app_.timers_) {
        // After a clock change every timer restarts its period from now, and under a manual clock
        // it gets no QTimer.
        t->qt.reset();
        t->due = now + t->period;
        if (!clock().isManual())
            app_.startRealTimer(*t);
    }
}

std::optional<int64_t> App::TimerClock::nextDue() const
{
    std::optional<int64_t> next;
    for (const auto& t : app_.timers_)
        if (!t->life.expired() && (!next || t->due < *next))
            next = t->due;
    return next;
}

void App::TimerClock::fireDue(int64_t now)
{
    // Entries whose targets have gone are purged here.
    std::erase_if(app_.timers_, [](const auto& t) { return t->life.expired(); });
    Timer* next = nullptr;
    for (auto& t : app_.timers_)
        if (t->due <= now && (!next || t->due < next->due))
            next = t.get();
    if (!next)
        return;
    // Only the earliest due timer fires per call. Its due date moves on before onTimer runs,
    // because the handler may kill the timer and free next. With period 100, due 1000 and now
    // 1250, due becomes 1100 and stays due for a later call.
    next->due += next->period;
    app_.fire(next->target, next->id);
}

} // namespace fw
