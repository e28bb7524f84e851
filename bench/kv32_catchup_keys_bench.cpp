// kv32_catchup_keys_bench [--orders n] [--user id] [--stall ms] [--typing s]: how long a key
// typed into an order ticket waits while the workstation catches up with the day, with a host
// that answers late.
//  The simulated exchange (n orders, default 300,000, on 2,000 securities) runs behind
//  vorlrouter on loopback; for the delayed host it is stopped for `stall` ms (default 150) of
//  every 200 ms, so that its replies come late and in bursts. The workstation (this program
//  again, as --probe) logs on from its command line; once it catches up with the day it opens
//  the order entry dialog (Edit > Buy...) and a thread of its own presses a key in the dialog's
//  field every 40 ms for `typing` seconds (default 8), as a person's keyboard does, whatever the
//  program does meanwhile. A key's latency is the time from its press to the field getting it.
//  The dialog closes, the day comes in whole, and the same typing after that is the baseline
//  of the same run. Each host (prompt and delayed) is measured in turn.
// The goal: no key waits longer than 100 ms while catching up.
// A plain program printing figures.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "exchange_bench_support.h"
#include "fw/core/msgbox.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/termination.h"
#include "kvcore/app/intl.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/frame/main_frame_core.h"
#include "loopback_port.h"
#include "plinth/persist.h"

namespace {

using namespace exbench;

constexpr unsigned kBuyCommand = 32994;
constexpr int kKeyPeriodMs = 40;
constexpr int kCatchUpLimitSeconds = 1800;

// ---- The workstation's side (--probe) ----

// Key presses posted from a thread of their own, as the keyboard delivers them whatever the
// program does; the field's event filter takes each one's press time off in order.
class Typist : public QObject {
public:
    void Start(QWidget* field)
    {
        m_field = field;
        field->installEventFilter(this);
        m_bRun = true;
        // The field outlives the thread: Stop joins it before the dialog closes.
        m_thread = std::thread([this, target = field] {
            for (int i = 0; m_bRun; ++i) {
                {
                    std::lock_guard lock(m_mutex);
                    m_pressed.push_back(Clock::now());
                }
                // Letters and deletions by turns keep the field short.
                const int key = i % 2 == 0 ? Qt::Key_A : Qt::Key_Backspace;
                const QString text = i % 2 == 0 ? QStringLiteral("a") : QString();
                QCoreApplication::postEvent(
                    target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
                QCoreApplication::postEvent(
                    target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
                std::this_thread::sleep_for(std::chrono::milliseconds(kKeyPeriodMs));
            }
        });
    }
    // Stops typing; the presses still posted arrive before the field goes.
    void Stop()
    {
        m_bRun = false;
        if (m_thread.joinable())
            m_thread.join();
        QCoreApplication::processEvents();
        if (m_field != nullptr)
            m_field->removeEventFilter(this);
        m_field = nullptr;
    }
    std::vector<double> TakeLatencies() { return std::exchange(m_latencies, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == m_field) {
            std::lock_guard lock(m_mutex);
            if (!m_pressed.empty()) {
                m_latencies.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - m_pressed.front()).count());
                m_pressed.pop_front();
            }
        }
        return false;
    }

private:
    QWidget* m_field = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_bRun { false };
    std::mutex m_mutex;
    std::deque<Clock::time_point> m_pressed;
    std::vector<double> m_latencies;
};

void PrintLatencies(const char* when, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("probe: %s: no key arrived\n", when);
        return;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    const long over = std::count_if(ms.begin(), ms.end(), [](double v) { return v > 100; });
    std::printf(
        "probe: %s: %zu keys, median %.1f ms, 99th percentile %.1f ms, longest %.1f ms, %ld over 100 ms\n",
        when, ms.size(), at(0.5), at(0.99), ms.back(), over);
}

// The field of the modal dialog in front that takes the keys: its focus, else its first edit.
QWidget* TypingField()
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr)
        return nullptr;
    if (QWidget* focus = dialog->focusWidget(); qobject_cast<QLineEdit*>(focus) != nullptr)
        return focus;
    return dialog->findChild<QLineEdit*>();
}

// Types into the order ticket for `seconds`, then closes it; calls done with the latencies.
void TypeIntoOrderTicket(
    CKvApp& app, Typist& typist, int seconds, std::function<void(std::vector<double>)> done)
{
    app.postCommand(app.GetMainFrame(), kBuyCommand);
    // Runs in the dialog's own modal loop once it is up.
    auto* wait = new QTimer(&app);
    wait->setInterval(5);
    QObject::connect(wait, &QTimer::timeout, &app, [wait, &typist, seconds, done = std::move(done)] {
        QWidget* field = TypingField();
        if (field == nullptr)
            return;
        wait->stop();
        wait->deleteLater();
        typist.Start(field);
        QTimer::singleShot(seconds * 1000, field, [&typist, done] {
            typist.Stop();
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
            done(typist.TakeLatencies());
        });
    });
    wait->start();
}

int Probe(int argc, char** argv, const std::string& user, int typingSeconds)
{
    fw::setMessageBoxHook([](const std::string& text, uint32_t type) {
        std::printf("probe: message: %s\n", text.c_str());
        return fw::unattendedAnswer(type);
    });
    QApplication qt(argc, argv);
    KvApplyInterfaceLanguage();
    CKvApp app;
    app.m_aCommandLine = { "kv32", "/NOCHECKVERSION", "/u" + user, "/pPass-" + user };
    if (!app.start()) {
        app.finish();
        return 1;
    }
    CKvTerminationWatch termination([&app] { app.postCommand(&app, CKvAppCore::ID_APP_EXIT); });
    Typist typist;
    const auto began = Clock::now();
    enum class Step { WaitCatchingUp, Typing, WaitCaughtUp, Baseline } step = Step::WaitCatchingUp;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        const CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current();
        const bool catchingUp = frame != nullptr && frame->IsCatchingUp();
        if (step == Step::WaitCatchingUp && catchingUp) {
            step = Step::Typing;
            std::printf("probe: catching up began %.2f s after the start\n", seconds(Clock::now() - began));
            TypeIntoOrderTicket(app, typist, typingSeconds, [&](std::vector<double> ms) {
                PrintLatencies("while catching up", std::move(ms));
                step = Step::WaitCaughtUp;
            });
        } else if (step == Step::WaitCaughtUp && !catchingUp) {
            step = Step::Baseline;
            std::printf("probe: caught up %.2f s after the start\n", seconds(Clock::now() - began));
            TypeIntoOrderTicket(app, typist, typingSeconds, [&](std::vector<double> ms) {
                PrintLatencies("caught up", std::move(ms));
                std::printf("probe: done\n");
                std::fflush(stdout);
                app.postCommand(&app, CKvAppCore::ID_APP_EXIT);
            });
        }
        if (seconds(Clock::now() - began) > kCatchUpLimitSeconds) {
            std::printf("probe: gave up waiting\n");
            app.postCommand(&app, CKvAppCore::ID_APP_EXIT);
        }
    });
    watch.start();
    const int result = QApplication::exec();
    const int exitResult = app.finish();
    return result != 0 ? result : exitResult;
}

// ---- The bench's side ----

// Stops and continues the exchange so that it answers late, until told to end.
class SlowHost {
public:
    SlowHost(pid_t pid, int stallMs)
    {
        if (stallMs <= 0 || pid <= 0)
            return;
        m_thread = std::thread([this, pid, stallMs] {
            while (!m_bStop) {
                kill(pid, SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
                kill(pid, SIGCONT);
                std::this_thread::sleep_for(std::chrono::milliseconds(std::max(200 - stallMs, 20)));
            }
        });
    }
    ~SlowHost()
    {
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_bStop { false };
    std::thread m_thread;
};

// One run of the workstation against the exchange, delayed by stallMs; its figure lines.
std::string RunProbe(const std::string& dir, const std::string& config, const std::string& data,
    const std::string& user, int stallMs, int typingSeconds)
{
    Process host("exchange",
        { config, "--data", data, "--day", dir + "/day", "--fresh", "--wait", "60", "--clock", "100000" },
        dir + "/exchange.out");
    if (!host.waitFor("serving", 900))
        return "the exchange did not start\n";
    const SlowHost slow(host.pid(), stallMs);
    const std::string out = dir + "/probe.out";
    Process probe("kv32_catchup_keys_bench",
        { "--probe", "--typing", std::to_string(typingSeconds), "--user", user }, out);
    if (!probe.waitFor("probe: done", kCatchUpLimitSeconds + 60))
        return "the workstation did not finish: " + readFile(out);
    std::string lines;
    std::istringstream in(readFile(out));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("probe: ", 0) == 0 && line.find("message:") == std::string::npos)
            lines += "  " + line.substr(7) + "\n";
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    std::string user = "BRK1T1";
    int orders = 300000, stallMs = 150, typingSeconds = 8;
    bool probe = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--probe")
            probe = true;
        else if (a == "--typing" && i + 1 < argc)
            typingSeconds = std::atoi(argv[++i]);
        else if (a == "--user" && i + 1 < argc)
            user = argv[++i];
        else if (a == "--orders" && i + 1 < argc)
            orders = std::atoi(argv[++i]);
        else if (a == "--stall" && i + 1 < argc)
            stallMs = std::atoi(argv[++i]);
        else
            orders = 0;
    }
    if (typingSeconds < 1 || typingSeconds > 600)
        typingSeconds = 0;
    if (probe)
        return typingSeconds == 0 || user.empty() ? 2 : Probe(argc, argv, user, typingSeconds);
    if (orders < 1000 || stallMs < 0 || stallMs > 180 || typingSeconds == 0 || user.empty()
        || user.size() > 12) {
        std::fprintf(stderr,
            "usage: kv32_catchup_keys_bench [--orders n>=1000] [--user id] [--stall ms 0..180] "
            "[--typing seconds 1..600]\n");
        return 2;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "kv32_catchup_keys.XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr)
        return 1;
    setenv("PLINTH_NAMESPACE", ("ck" + std::to_string(getpid()) + "_").c_str(), 1);
    const std::string data = dir + "/data";
    {
        Process gen("exchange_datagen", { data, "--securities", "2000", "--orders", std::to_string(orders) },
            dir + "/datagen.out");
        if (!gen.waitFor("wrote", 900)) {
            std::fprintf(stderr, "kv32_catchup_keys_bench: the generator failed\n");
            return 1;
        }
    }
    const std::string port = std::to_string(hostsim::freeLoopbackPort());
    const std::string config = dir + "/vorl.ini";
    std::ofstream(config)
        << "[VORLRouter]\nService=" << port
        << "\nHostType=EXCH\nListenAddress=127.0.0.1\nBroadcastAddress=127.255.255.255\nClients=16\n"
        << "[VORLServer]\nService=" << port << "\nHostType=EXCH\n[VORLClient]\nService=" << port
        << "\nHostType=EXCH\nBroadcastAddress=127.255.255.255\nConnectTime=1\nPacketTimeout=60\n";
    std::ofstream(dir + "/kv32.ini") << "[general]\nLogoPeriod=0\n[VORLClient]\nService=" << port
                                     << "\nHostType=EXCH\nBroadcastAddress=127.255.255.255\nConnectTime=1\n"
                                     << "PacketTimeout=60\n";
    setenv("VORLCONFIG", config.c_str(), 1);
    setenv("VEXA_INI_DIR", dir.c_str(), 1);
    setenv("kv3userpath", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    int rc = 0;
    {
        Process router("vorlrouter", { config }, dir + "/router.out");
        if (!router.waitFor("ready on", 30))
            return 1;
        std::printf(
            "kv32 typing into the order ticket while catching up with a day of %d orders as %s, a key "
            "every %d ms for %d s:\n",
            orders, user.c_str(), kKeyPeriodMs, typingSeconds);
        for (const int stall : { 0, stallMs }) {
            const std::string lines = RunProbe(dir, config, data, user, stall, typingSeconds);
            if (stall == 0)
                std::printf("a prompt host:\n%s", lines.c_str());
            else
                std::printf("a delayed host (stopped %d ms of every 200 ms):\n%s", stall, lines.c_str());
            if (lines.find("while catching up: ") == std::string::npos)
                rc = 1;
        }
        std::printf("goal: no key waits longer than 100 ms while catching up\n");
    }
    SysStopPersistServer();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
