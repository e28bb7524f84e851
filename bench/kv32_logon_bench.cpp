// kv32_logon_bench [--data folder] [--user id]: the workstation's logon against the simulated
// exchange's large data set (without --data generated first: 50,000 securities, 1,000,000
// orders), through vorlrouter on loopback.
//  (1) kv32 starts offscreen, logged on from its command line. Its logon is what its own trace
//      says it took, from the "Log on" command to logged on (every table's snapshot loaded); the
//      logon from the program's start (the process and Qt start-up, the main window and the router
//      connection before the command) is timed from outside as well, both set against the
//      baseline; it is caught up
//      with the day when its trace says the host's replies to the standing requests have room
//      left again (the day's orders are all in), and the same trace line gives the longest
//      turn of its event loop meanwhile (no paint in it). Its peak memory is read at both points,
//      and its trace's line on the securities' snapshot (its time and the host's share) printed;
//  (2) the same user's logon snapshot taken with the scripted client, and the standing requests
//      after it pulled back to back;
//  (3) the baseline in the same run: the reply bytes of that logon snapshot carried one way
//      through the router's request-reply loop with echohost, the median of a few passes.
// The goals: logged on from the command / baseline <= 3; catching up / the scripted client's
// standing requests <= 3.
// A plain program printing figures.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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
    std::string securitiesLine;
    long peakReady = 0, peakCaughtUp = 0;
};

// Starts the program (kv32, or the probe with windows open) logged on from its command line and
// follows its trace until it has caught up with the day.
Kv32Run runWorkstation(const std::string& program, const std::string& user, const std::string& dir)
{
    Kv32Run run;
    const std::string out = dir + "/" + program + ".out";
    const auto t0 = Clock::now();
    Process kv32(program, { "--unattended", "/NOCHECKVERSION", "/u" + user, "/pPass-" + user }, out);
    const std::string loggedOn = "logged on as " + user + " in ";
    for (int i = 0; i < 120000 && run.ready < 0; ++i) {
        const long long ms = numberAfter(readFile(out), loggedOn);
        if (ms >= 0) {
            run.ready = seconds(Clock::now() - t0);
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
        run.peakCaughtUp = peakResidentKb(kv32.pid());
        run.longestTurnMs = numberAfter(readFile(out), "the longest turn of the event loop meanwhile: ");
    }
    if (run.ready < 0 || run.caughtUp < 0)
        std::fprintf(stderr, "kv32_logon_bench: %s did not log on or catch up: %s\n", program.c_str(),
            readFile(out).c_str());
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    std::string data;
    std::string user = "SUP1";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--data")
            data = argv[i + 1];
        else if (a == "--user")
            user = argv[i + 1];
        else
            argc = 0;
    }
    if (argc % 2 != 1 || user.empty() || user.size() > 12) {
        std::fprintf(stderr, "usage: kv32_logon_bench [--data folder] [--user id]\n");
        return 2;
    }
    std::string dir = (std::filesystem::temp_directory_path() / "kv32_logon_bench.XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr)
        return 1;
    setenv("PLINTH_NAMESPACE", ("kl" + std::to_string(getpid()) + "_").c_str(), 1);
    if (data.empty()) {
        data = dir + "/large";
        Process gen("exchange_datagen", { data, "--securities", "50000", "--orders", "1000000" },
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
    int rc = 0;
    {
        Process router("vorlrouter", { config }, dir + "/router.out");
        if (!router.waitFor("ready on", 30))
            return 1;
        Kv32Run plain, windows;
        Snapshot snap, rest;
        double standingSecs = 0;
        {
            Process host("exchange",
                { config, "--data", data, "--day", dir + "/day", "--fresh", "--wait", "60", "--clock",
                    "100000" },
                dir + "/exchange.out");
            if (!host.waitFor("serving", 900)) {
                std::fprintf(stderr, "kv32_logon_bench: the exchange did not start\n");
                return 1;
            }
            setenv("VEXA_INI_DIR", dir.c_str(), 1);
            setenv("kv3userpath", dir.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            plain = runWorkstation("kv32", user, dir);
            windows = runWorkstation("kv32_windows_probe", user, dir);
            for (const Kv32Run* run : { &plain, &windows })
                if (run->ready < 0 || run->caughtUp < 0)
                    rc = 1;
            // The same user's logon snapshot with the scripted client: the snapshot loops of the
            // tables loaded at logon (their reply bytes are the baseline), then the standing requests.
            ScriptedClient c(config, user, "Pass-" + user);
            const auto t0 = Clock::now();
            for (const int code : snapshotCodes())
                snapshotLoop(c, user, code, snap);
            snap.secs = seconds(Clock::now() - t0);
            const auto t1 = Clock::now();
            standing(c, user, rest);
            standingSecs = seconds(Clock::now() - t1);
        }
        const long securities = std::max(snap.perCode[17], 1L);
        const long orders = std::max(rest.perCode[50], 1L);
        const double ready = plain.ready, logon = plain.logon, caughtUp = plain.caughtUp;
        const long peakReady = plain.peakReady, peakCaughtUp = plain.peakCaughtUp;
        std::printf("kv32 logon as %s, from the \"Log on\" command to logged on with every table's snapshot "
                    "loaded (its own trace): %.2f s\n",
            user.c_str(), logon);
        std::printf("kv32 logon as %s, from the program's start to logged on: %.2f s (the process and Qt "
                    "start-up, the main window and the router connection before the command: %.2f s)\n",
            user.c_str(), ready, ready - logon);
        std::printf("kv32 securities' snapshot in it: %s\n", plain.securitiesLine.c_str());
        std::printf(
            "kv32 logged on to caught up with the day (%ld orders): %.2f s\n", orders, caughtUp - ready);
        std::printf("kv32 longest turn of its event loop while catching up (no paint meanwhile): %lld ms "
                    "(goal <= 100)\n",
            plain.longestTurnMs);
        std::printf("kv32 peak memory: %.1f MB logged on (%.2f KB a security of %ld), %.1f MB caught up "
                    "(%.2f KB an order more)\n",
            peakReady / 1024.0, static_cast<double>(peakReady) / static_cast<double>(securities), securities,
            peakCaughtUp / 1024.0,
            static_cast<double>(peakCaughtUp - peakReady) / static_cast<double>(orders));
        std::printf("with the Orders window (filtered, sorted by price), the Trades window (sorted by price) and "
                    "the Securities window (sorted by short name) open: logged on in %.2f s from the command, "
                    "caught up %.2f s later (%.2fx without the windows; goal <= 1.3x), the longest turn of the "
                    "event loop meanwhile %lld ms (goal <= 100), peak memory %.1f MB caught up (%.1f MB more "
                    "than without)\n",
            windows.logon, windows.caughtUp - windows.ready,
            caughtUp - ready > 0 ? (windows.caughtUp - windows.ready) / (caughtUp - ready) : 0.0,
            windows.longestTurnMs, windows.peakCaughtUp / 1024.0, (windows.peakCaughtUp - peakCaughtUp) / 1024.0);
        std::printf("the same logon snapshot with the scripted client: %.2f s, %ld packets, %ld records, "
                    "%.1f MB, %s\n",
            snap.secs, snap.packets, snap.records, snap.bytes / 1e6,
            snap.ok ? "every record checked" : "ERRORS");
        std::printf(
            "then the standing requests back to back from sequence 0: %.2f s, %ld packets, %ld records "
            "(orders %ld), %.1f MB\n",
            standingSecs, rest.packets, rest.records, rest.perCode[50], rest.bytes / 1e6);
        Process echo("echohost", { config }, dir + "/echo.out");
        if (!echo.waitFor("serving", 30))
            return 1;
        ScriptedClient c(config, "bench", "bench");
        // The median of a few passes: one pass that met a busy moment of the machine would make
        // the ratio flatter or harsher than the program deserves.
        std::vector<double> passes;
        for (int i = 0; i < kBaselinePasses; ++i)
            passes.push_back(echoSameBytes(c, snap.replySizes));
        std::sort(passes.begin(), passes.end());
        const double base = passes[passes.size() / 2];
        if (passes.front() <= 0 || !snap.ok)
            rc = 1;
        std::printf(
            "baseline, the same reply bytes one way through vorlrouter's request-reply loop with echohost: "
            "%.2f s (the median of %d passes, %.2f to %.2f s)\n",
            base, kBaselinePasses, passes.front(), passes.back());
        std::printf("kv32 logon from the \"Log on\" command / baseline = %.2f (goal <= 3)\n", logon / base);
        std::printf("kv32 logon from the program's start / baseline = %.2f\n", ready / base);
        std::printf("kv32 catching up / the scripted client's standing requests = %.2f (goal <= 3)\n",
            (caughtUp - ready) / standingSecs);
    }
    SysStopPersistServer();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
