/*
 * Turns SIGTERM and SIGINT into a call on the event loop. The signal handler writes one byte into
 * a nonblocking socket pair; a read notifier on the other end wakes Drain, which empties it and
 * calls the callback. The pair lives in file-static state, so only one watch at a time owns it and
 * the handlers. KvEndAtTermination is the action such a callback takes: it tells the main frame,
 * then posts Exit once modal loops have returned.
 */
#include "kv32/app/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

#include "kvcore/frame/app_core.h"
#include "kvcore/frame/main_frame_core.h"

namespace {

// Shared by the handler and the owning watch; -1 in the read end means no watch holds the pair.
int g_pipe[2] = { -1, -1 };

void OnSignal(int)
{
    const char byte = 1;
    // Nothing else is safe here; a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

CKvTerminationWatch::CKvTerminationWatch(std::function<void()> onTerminate)
    : m_onTerminate(std::move(onTerminate))
{
    // A second watch, or a failed socketpair, gets no notifier and installs no handlers, so
    // IsWatching reports false.
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    m_pNotifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, m_pNotifier.get(), [this] { Drain(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

CKvTerminationWatch::~CKvTerminationWatch()
{
    // Only the watch that installed the handlers restores them, before the descriptors close, so a
    // late signal cannot write to a closed pair.
    if (!m_pNotifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    m_pNotifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void CKvTerminationWatch::Drain()
{
    char bytes[16];
    bool received = false;
    // Reads until the nonblocking end is empty, so several signals before one wake give a single
    // callback.
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0)
        received = true;
    if (received && m_onTerminate)
        m_onTerminate();
}

void KvEndAtTermination(CKvAppCore& app)
{
    if (CMainFrameCore* frame = app.GetMainFrame())
        frame->OnTermination();
    // Exit closes the windows: not while a command of one of them still runs under a loop.
    app.whenModalLoopsReturn(&app, [&app] { app.postCommand(&app, CKvAppCore::ID_APP_EXIT); });
}
