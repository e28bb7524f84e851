// kv32_logon_bench [--data folder] [--user id] [--runs n] [--securities n] [--orders n]: the
// workstation's logon against the simulated exchange's large data set (without --data generated
// first: 50,000 securities and 1,000,000 orders unless told otherwise), through vorlrouter on
// loopback.
//  (1) the same user's logon snapshot taken with the scripted client, and the standing requests
//      after it pulled back to back, on an exchange of its own;
//  (2) kv32 started offscreen, logged on from its command line, and the same program with three
//      windows open: the two cases take turns (the one that goes first changing every pass), each
//      on an exchange started afresh, so that neither meets a day the other has touched, and with
//      a settings folder of its own; n times each (3 unless --runs says otherwise). A logon is what
//      the program's own trace says it took, from the "Log on" command to logged on (every table's
//      snapshot loaded); the logon from the program's start (the process and Qt start-up, the main
//      window and the router connection before the command) is timed from outside as well. It is
//      caught up with the day when its trace says the host's replies to the standing requests have
//      room left again (the day's orders are all in), and the same trace line gives the longest
//      turn of its event loop meanwhile (no paint in it). Its peak memory is read at both points,
//      and its trace's line on the securities' snapshot (its time and the host's share) printed;
//  (3) the baseline in the same run: the reply bytes of that logon snapshot carried one way
//      through the router's request-reply loop with echohost, the median of a few passes.
//  (4) the full Orders window sorted by price, saved at its top in a workspace and restored from
//      it, open while the day comes in: the longest turn of the event loop and the longest release
//      of the updates held back from the windows, as the program's trace tells them, and the first
//      row it shows once caught up (the top, as saved);
//  (5) contended: kv32 alone again, with the exchange, the router and kv32 on two cores of the
//      machine and two busy loops beside them, one on each: how long the catch-up took and how
//      much CPU kv32 used for it, against the uncontended runs.
// Every figure of (2) is given as min / median / max over its runs, every run's line with the
// machine's load before and after it. The goals: logged on from the command / baseline <= 3 on
// the median; catching up with the windows / without <= 1.3; catching up / the scripted
// client's standing requests <= 3; with the full Orders window the longest turn <= 100 ms on the
// median and no release above 50 ms; contended / uncontended <= 1.5 for kv32's CPU while
// catching up and <= 2 for the catch-up's time.
// A plain program printing figures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench_contention.h"
#include "bench_figures.h"
#include "exchange_bench_support.h"
#include "exchange_snapshot.h"
#include "loopback_port.h"
#include "plinth/persist.h"

namespace {

using namespace exbench;

// How long the program may take to catch up with the day after the logon.
constexpr int kCatchUpLimitSeconds = 3600;
// Passes of the baseline, of which the median counts.
constexpr int kBaselinePasses = 3;
constexpr int kDefaultRuns = 3;
constexpr int kMaxRuns = 50;

// The number after `mark` in text, -1 when the mark is not there.
long long numberAfter(const std::string& text, const std::string& mark)
{
    const auto at = text.find(mark);
    return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + mark.size());
}

// The rest of the line after `mark` in text, empty when the mark is not there.
std::string lineAfter(const std::string& text, const std::string& mark)
{
    const auto at = text.find(mark);
    if (at == std::string::npos)
        return {};
    const auto from = at + mark.size();
    return text.substr(from, text.find('\n', from) - from);
}

// Peak resident memory of a process in kB, 0 when it is gone.
long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// What one run of the workstation showed.
struct Kv32Run {
    double ready = -1; // from the process start to logged on
    double logon = -1; // its own trace: from the "Log on" command to logged on
    double caughtUp = -1; // from the process start to caught up with the day
    long long longestTurnMs = -1;
    long long longestReleaseMs = -1; // of the updates held back from the windows; -1: none held
    double catchUpCpu = -1; // kv32's CPU seconds from logged on to caught up
    double hostCatchUpCpu = -1; // the router's and the exchange's over the same time
    std::string securitiesLine;
    // The probe's: the first row the Orders window shows at its top once caught up, and its rows.
    long long ordersTopRow = -1;
    long long ordersRows = -1;
    long peakReady = 0, peakCaughtUp = 0;
    std::string loadBefore, loadAfter;
};

// Starts the program (kv32, or the probe with windows open) logged on from its command line and
// follows its trace until it has caught up with the day; its output goes to `out`.
Kv32Run runWorkstation(
    const std::string& program, const std::string& user, const std::string& out, const std::vector<pid_t>& host)
{
    Kv32Run run;
    run.loadBefore = vorlbench::loadAverage();
    double cpuReady = -1;
    const auto hostCpu = [&host] {
        double sum = 0;
        for (const pid_t pid : host)
            sum += cpuSeconds(pid);
        return sum;
    };
    double hostCpuReady = -1;
    const auto t0 = Clock::now();
    Process kv32(program, { "--unattended", "/NOCHECKVERSION", "/u" + user, "/pPass-" + user }, out);
    const std::string loggedOn = "logged on as " + user + " in ";
    for (int i = 0; i < 120000 && run.ready < 0; ++i) {
        const long long ms = numberAfter(readFile(out), loggedOn);
        if (ms >= 0) {
            run.ready = seconds(Clock::now() - t0);
            cpuReady = cpuSeconds(kv32.pid());
            hostCpuReady = hostCpu();
            run.logon = static_cast<double>(ms) / 1000.0;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    run.peakReady = peakResidentKb(kv32.pid());
    run.securitiesLine = lineAfter(readFile(out), "snapshot of table 6: ");
    // After the logon the standing requests bring the day's orders, back to back while the
    // host's replies come back full.
    if (run.ready >= 0 && kv32.waitFor("caught up with the host after", kCatchUpLimitSeconds)) {
        run.caughtUp = seconds(Clock::now() - t0);
        run.catchUpCpu = cpuSeconds(kv32.pid()) - cpuReady;
        run.hostCatchUpCpu = hostCpu() - hostCpuReady;
        run.peakCaughtUp = peakResidentKb(kv32.pid());
        run.longestTurnMs = numberAfter(readFile(out), "the longest turn of the event loop meanwhile: ");
        run.longestReleaseMs = numberAfter(readFile(out), "releases of held updates, the longest ");
        const std::string ordersShown = "once caught up, table 8: rows ";
        if (program != "kv32" && kv32.waitFor(ordersShown, 60)) {
            const std::string line = lineAfter(readFile(out), ordersShown);
            run.ordersTopRow = std::atoll(line.c_str());
            run.ordersRows = numberAfter(line, " of ");
        }
    }
    run.loadAfter = vorlbench::loadAverage();
    if (run.ready < 0 || run.caughtUp < 0)
        std::fprintf(stderr, "kv32_logon_bench: %s did not log on or catch up: %s\n", program.c_str(),
            readFile(out).c_str());
    return run;
}

// The exchange started afresh on the data set, its day in a folder of its own; ok() once serving.
class FreshExchange {
public:
    FreshExchange(const std::string& config, const std::string& data, const std::string& dayDir)
        : m_host("exchange",
            { config, "--data", data, "--day", dayDir, "--fresh", "--wait", "60", "--clock", "100000" },
            dayDir + ".out")
    {
        m_serving = m_host.waitFor("serving", 900);
        if (!m_serving)
            std::fprintf(stderr, "kv32_logon_bench: the exchange did not start\n");
    }
    bool ok() const { return m_serving; }
    pid_t pid() const { return m_host.pid(); }

private:
    Process m_host;
    bool m_serving = false;
};

// min / median / max of one figure over runs, as text with the given format of one value.
std::string spreadText(const std::vector<double>& values, const char* format)
{
    const vorlbench::Spread s = vorlbench::spreadOf(values);
    char text[160];
    const std::string f = std::string(format) + " / " + format + " / " + format;
    std::snprintf(text, sizeof text, f.c_str(), s.min, s.median, s.max);
    return text;
}

// One figure of every run of a case.
template <class Figure> std::vector<double> figures(const std::vector<Kv32Run>& runs, Figure figure)
{
    std::vector<double> out;
    for (const Kv32Run& r : runs)
        out.push_back(static_cast<double>(figure(r)));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::string data;
    std::string user = "SUP1";
    int runs = kDefaultRuns;
    std::string securitiesCount = "50000", ordersCount = "1000000";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--data")
            data = argv[i + 1];
        else if (a == "--user")
            user = argv[i + 1];
        else if (a == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (a == "--securities")
            securitiesCount = argv[i + 1];
        else if (a == "--orders")
            ordersCount = argv[i + 1];
        else
            argc = 0;
    }
    if (argc % 2 != 1 || user.empty() || user.size() > 12 || runs < 1 || runs > kMaxRuns
        || std::atol(securitiesCount.c_str()) < 1 || std::atol(ordersCount.c_str()) < 1) {
        std::fprintf(stderr,
            "usage: kv32_logon_bench [--data folder] [--user id] [--runs 1-%d] [--securities n] [--orders "
            "n]\n",
            kMaxRuns);
        return 2;
    }
    bool haveTwoCores = false;
    const cpu_set_t twoCpus = twoCores(haveTwoCores);
    cpu_set_t allCpus;
    CPU_ZERO(&allCpus);
    sched_getaffinity(0, sizeof allCpus, &allCpus);
    std::string dir = (std::filesystem::temp_directory_path() / "kv32_logon_bench.XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr)
        return 1;
    setenv("PLINTH_NAMESPACE", ("kl" + std::to_string(getpid()) + "_").c_str(), 1);
    if (data.empty()) {
        data = dir + "/large";
        Process gen("exchange_datagen", { data, "--securities", securitiesCount, "--orders", ordersCount },
            dir + "/datagen.out");
        if (!gen.waitFor("wrote", 600)) {
            std::fprintf(stderr, "kv32_logon_bench: the generator failed\n");
            return 1;
        }
    }
    const std::string port = std::to_string(hostsim::freeLoopbackPort());
    const std::string config = dir + "/vorl.ini";
    std::ofstream(config)
        << "[VORLRouter]\nService=" << port << "\nHostType=EXCH\nListenAddress=127.0.0.1\n"
        << "BroadcastAddress=127.255.255.255\nClients=16\n[VORLServer]\nService=" << port
        << "\nHostType=EXCH\n[VORLClient]\nService=" << port
        << "\nHostType=EXCH\nBroadcastAddress=127.255.255.255\nConnectTime=1\nPacketTimeout=60\n";
    std::ofstream(dir + "/kv32.ini") << "[general]\nLogoPeriod=0\n[VORLClient]\nService=" << port
                                     << "\nHostType=EXCH\nBroadcastAddress=127.255.255.255\nConnectTime=1\n"
                                     << "PacketTimeout=60\n";
    setenv("VORLCONFIG", config.c_str(), 1);
    // The program's automation interface is not measured: no session bus.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("VEXA_INI_DIR", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int rc = 0;
    {
        Process router("vorlrouter", { config }, dir + "/router.out");
        if (!router.waitFor("ready on", 30))
            return 1;
        std::printf("load before: %s\n", vorlbench::loadAverage().c_str());
        // The same user's logon snapshot with the scripted client, on an exchange of its own: the
        // snapshot loops of the tables loaded at logon (their reply bytes are the baseline), then
        // the standing requests.
        Snapshot snap, rest;
        double standingSecs = 0;
        {
            FreshExchange host(config, data, dir + "/day-script");
            if (!host.ok())
                return 1;
            ScriptedClient c(config, user, "Pass-" + user);
            const auto t0 = Clock::now();
            for (const int code : snapshotCodes())
                snapshotLoop(c, user, code, snap);
            snap.secs = seconds(Clock::now() - t0);
            const auto t1 = Clock::now();
            standing(c, user, rest);
            standingSecs = seconds(Clock::now() - t1);
        }
        // The plain, the windows and the full Orders window case take turns, the one that goes
        // first changing every pass, so that a drift in the machine's load falls on all; the
        // contended run of the pass follows them.
        enum Case { Plain, Windows, Orders, Contended, CaseCount };
        static constexpr const char* kCaseNames[CaseCount] = { "plain", "windows", "orders", "contended" };
        std::vector<Kv32Run> results[CaseCount];
        const auto runCase = [&](Case which, int pass) {
            const std::string name = kCaseNames[which] + std::to_string(pass);
            FreshExchange host(config, data, dir + "/day-" + name);
            if (!host.ok())
                return false;
            // Once the exchange serves (its start-up is not measured): it, the router and the
            // workstation started next share the two cores with the busy loops.
            std::optional<Contention> contention;
            if (which == Contended) {
                contention.emplace(twoCpus);
                pinProcess(router.pid(), twoCpus);
                pinProcess(host.pid(), twoCpus);
            }
            const std::string settings = dir + "/settings-" + name;
            std::filesystem::create_directories(settings);
            setenv("kv3userpath", settings.c_str(), 1);
            setenv("KV32_PROBE_WINDOWS", which == Orders ? "orders" : "unmatched", 1);
            const bool probe = which == Windows || which == Orders;
            const Kv32Run run
                = runWorkstation(probe ? "kv32_windows_probe" : "kv32", user, dir + "/" + name + ".out",
                    { router.pid(), host.pid() });
            if (contention) {
                contention.reset();
                pinProcess(router.pid(), allCpus);
            }
            results[which].push_back(run);
            std::printf("  %s: logon %.2f s from the command, %.2f s from the start, caught up %.2f s later "
                        "using %.2f s of kv32's CPU (the router and the exchange %.2f s), longest turn %lld ms, "
                        "longest release of held updates "
                        "%lld ms, Orders window's first row in view %lld of %lld, peak %.1f / %.1f MB, load "
                        "before %s after %s\n",
                name.c_str(), run.logon, run.ready, run.caughtUp - run.ready, run.catchUpCpu, run.hostCatchUpCpu,
                run.longestTurnMs, run.longestReleaseMs, run.ordersTopRow, run.ordersRows, run.peakReady / 1024.0,
                run.peakCaughtUp / 1024.0, run.loadBefore.c_str(), run.loadAfter.c_str());
            std::fflush(stdout);
            return run.ready >= 0 && run.caughtUp >= 0;
        };
        for (int pass = 0; pass < runs && rc == 0; ++pass) {
            for (int turn = 0; turn < 3 && rc == 0; ++turn)
                if (!runCase(static_cast<Case>((pass + turn) % 3), pass))
                    rc = 1;
            if (rc == 0 && haveTwoCores && !runCase(Contended, pass))
                rc = 1;
        }
        const std::vector<Kv32Run>& plain = results[Plain];
        const std::vector<Kv32Run>& windows = results[Windows];
        const std::vector<Kv32Run>& ordersRuns = results[Orders];
        const std::vector<Kv32Run>& contended = results[Contended];
        if (rc != 0)
            return rc;
        Process echo("echohost", { config }, dir + "/echo.out");
        if (!echo.waitFor("serving", 30))
            return 1;
        ScriptedClient c(config, "bench", "bench");
        // The median of a few passes: one pass that met a busy moment of the machine would make
        // the ratio flatter or harsher than the program deserves.
        std::vector<double> passes;
        for (int i = 0; i < kBaselinePasses; ++i)
            passes.push_back(echoSameBytes(c, snap.replySizes));
        const double base = vorlbench::spreadOf(passes).median;
        if (*std::min_element(passes.begin(), passes.end()) <= 0 || !snap.ok)
            rc = 1;
        const long securities = std::max(snap.perCode[17], 1L);
        const long orders = std::max(rest.perCode[50], 1L);
        const auto logon = [](const Kv32Run& r) { return r.logon; };
        const auto catchUp = [](const Kv32Run& r) { return r.caughtUp - r.ready; };
        std::printf("%d runs of each case, min / median / max:\n", runs);
        std::printf("kv32 logon as %s, from the \"Log on\" command to logged on with every table's snapshot "
                    "loaded (its own trace): %s s\n",
            user.c_str(), spreadText(figures(plain, logon), "%.2f").c_str());
        std::printf("kv32 logon as %s, from the program's start to logged on: %s s (the process and Qt "
                    "start-up, the main window and the router connection before the command: %s s)\n",
            user.c_str(),
            spreadText(figures(plain, [](const Kv32Run& r) { return r.ready; }), "%.2f").c_str(),
            spreadText(figures(plain, [](const Kv32Run& r) { return r.ready - r.logon; }), "%.2f").c_str());
        for (const Kv32Run& r : plain)
            std::printf("kv32 securities' snapshot in it: %s\n", r.securitiesLine.c_str());
        std::printf("kv32 logged on to caught up with the day (%ld orders): %s s\n", orders,
            spreadText(figures(plain, catchUp), "%.2f").c_str());
        std::printf("kv32 longest turn of its event loop while catching up (no paint meanwhile): %s ms "
                    "(goal <= 100)\n",
            spreadText(figures(plain, [](const Kv32Run& r) { return r.longestTurnMs; }), "%.0f").c_str());
        std::printf(
            "kv32 peak memory: %s MB logged on (%.2f KB a security of %ld at the median), %s MB caught up\n",
            spreadText(figures(plain, [](const Kv32Run& r) { return r.peakReady / 1024.0; }), "%.1f").c_str(),
            vorlbench::spreadOf(figures(plain, [](const Kv32Run& r) { return r.peakReady; })).median
                / static_cast<double>(securities),
            securities,
            spreadText(figures(plain, [](const Kv32Run& r) { return r.peakCaughtUp / 1024.0; }), "%.1f")
                .c_str());
        // Each windows run against the plain run of its own pass.
        std::vector<double> windowsRatios;
        for (size_t i = 0; i < windows.size() && i < plain.size(); ++i)
            if (catchUp(plain[i]) > 0)
                windowsRatios.push_back(catchUp(windows[i]) / catchUp(plain[i]));
        std::printf(
            "with the Orders window (filtered, sorted by price), the Trades window (sorted by price) and "
            "the Securities window (sorted by short name) open: logged on in %s s from the command, "
            "caught up %s s later (%sx without the windows, each run against the plain run of its pass; "
            "goal <= 1.3x on the median), the longest turn of the event loop meanwhile %s ms (goal <= "
            "100), peak memory %s MB caught up\n",
            spreadText(figures(windows, logon), "%.2f").c_str(),
            spreadText(figures(windows, catchUp), "%.2f").c_str(), spreadText(windowsRatios, "%.2f").c_str(),
            spreadText(figures(windows, [](const Kv32Run& r) { return r.longestTurnMs; }), "%.0f").c_str(),
            spreadText(figures(windows, [](const Kv32Run& r) { return r.peakCaughtUp / 1024.0; }), "%.1f")
                .c_str());
        const auto longestRelease = [](const Kv32Run& r) { return r.longestReleaseMs; };
        const auto longestTurn = [](const Kv32Run& r) { return r.longestTurnMs; };
        const auto cpu = [](const Kv32Run& r) { return r.catchUpCpu; };
        std::printf("kv32's CPU while catching up: %s s\n", spreadText(figures(plain, cpu), "%.2f").c_str());
        std::printf(
            "with the full Orders window sorted by price open (as a workspace restores it, %s platform): "
            "caught up %s s after the logon using %s s of kv32's CPU, the longest turn of the event "
            "loop meanwhile %s ms (goal <= 100 on the median), the longest release of held updates "
            "%s ms (goal <= 50)\n",
            std::getenv("QT_QPA_PLATFORM"), spreadText(figures(ordersRuns, catchUp), "%.2f").c_str(),
            spreadText(figures(ordersRuns, cpu), "%.2f").c_str(),
            spreadText(figures(ordersRuns, longestTurn), "%.0f").c_str(),
            spreadText(figures(ordersRuns, longestRelease), "%.0f").c_str());
        // Saved at its top, the restored window is still there once the day has come in.
        std::printf(
            "the restored Orders window sorted by price, saved at its top, once caught up: first row in "
            "view %s (goal: 1 in every run) of %s rows\n",
            spreadText(figures(ordersRuns, [](const Kv32Run& r) { return r.ordersTopRow; }), "%.0f").c_str(),
            spreadText(figures(ordersRuns, [](const Kv32Run& r) { return r.ordersRows; }), "%.0f").c_str());
        if (!haveTwoCores) {
            std::printf("contended: not run, this process may use fewer than two CPUs\n");
        } else {
            std::vector<double> cpuRatios, timeRatios;
            for (size_t i = 0; i < contended.size() && i < plain.size(); ++i) {
                if (cpu(plain[i]) > 0)
                    cpuRatios.push_back(cpu(contended[i]) / cpu(plain[i]));
                if (catchUp(plain[i]) > 0)
                    timeRatios.push_back(catchUp(contended[i]) / catchUp(plain[i]));
            }
            std::printf(
                "contended (the exchange, the router and kv32 on two cores with two busy loops beside "
                "them): caught up %s s after the logon using %s s of kv32's CPU; against the plain run "
                "of its pass %sx the CPU (goal <= 1.5 on the median) and %sx the time (goal <= 2)\n",
                spreadText(figures(contended, catchUp), "%.2f").c_str(),
                spreadText(figures(contended, cpu), "%.2f").c_str(), spreadText(cpuRatios, "%.2f").c_str(),
                spreadText(timeRatios, "%.2f").c_str());
        }
        std::printf("the same logon snapshot with the scripted client: %.2f s, %ld packets, %ld records, "
                    "%.1f MB, %s\n",
            snap.secs, snap.packets, snap.records, snap.bytes / 1e6,
            snap.ok ? "every record checked" : "ERRORS");
        std::printf(
            "then the standing requests back to back from sequence 0: %.2f s, %ld packets, %ld records "
            "(orders %ld), %.1f MB\n",
            standingSecs, rest.packets, rest.records, rest.perCode[50], rest.bytes / 1e6);
        std::printf(
            "baseline, the same reply bytes one way through vorlrouter's request-reply loop with echohost: "
            "%.2f s (the median of %d passes, %s s)\n",
            base, kBaselinePasses, spreadText(passes, "%.2f").c_str());
        const auto over = [](std::vector<double> values, double by) {
            for (double& v : values)
                v /= by;
            return values;
        };
        std::printf("kv32 logon from the \"Log on\" command / baseline = %s (goal <= 3 on the median)\n",
            spreadText(over(figures(plain, logon), base), "%.2f").c_str());
        std::printf("kv32 logon from the program's start / baseline = %s\n",
            spreadText(over(figures(plain, [](const Kv32Run& r) { return r.ready; }), base), "%.2f").c_str());
        std::printf("kv32 with the windows open, logon from the command / baseline = %s\n",
            spreadText(over(figures(windows, logon), base), "%.2f").c_str());
        std::printf("kv32 catching up / the scripted client's standing requests = %s (goal <= 3)\n",
            spreadText(over(figures(plain, catchUp), standingSecs), "%.2f").c_str());
        std::printf("load after: %s\n", vorlbench::loadAverage().c_str());
    }
    SysStopPersistServer();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
