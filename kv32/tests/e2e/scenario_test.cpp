// The scenarios of kv32/tests/e2e/scenarios played by the workstation
// (kv32_scenario) against the simulated exchange behind a real vorlrouter on
// loopback (and the news FTP site, pyftpdlib), in English and in Hungarian; a failing step names its line and
// leaves a picture; the scenario files' own mistakes are named by line before
// anything runs. Pictures go to KV32_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_folders.h"
#include "pyftpd_server.h"
#include "router_test_support.h"
#include "scenario.h"
#include "support/pdf_text.h"

// posix_spawn receives this environment, so each child sees the variables that SetUp, UseLanguage
// and the tests have just set with setenv.
extern char** environ;

namespace {

using routertest::readFile;

// One run of the player: its exit code (-1 when it had to be killed) and its log.
struct PlayerRun {
    // code stays -1 both when the player was killed and when it ended by a signal, because it is
    // set only on a normal exit.
    int code = -1;
    std::string log;
    // ms is the wall time in milliseconds from just before the spawn until the player was
    // collected.
    long long ms = 0;
};

// A player started in the background: its process and where its log goes.
struct StartedPlayer {
    // pid stays -1 when the spawn failed; Ended and FinishPlayer both treat a pid of 0 or below as
    // a player that never started.
    pid_t pid = -1;
    std::string logPath;
    std::chrono::steady_clock::time_point started;
};

StartedPlayer StartPlayer(const std::vector<std::string>& args, const std::string& logPath)
{
    std::vector<std::string> text { "kv32_scenario" };
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : text)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The log file is truncated, so it holds only this run. fd 1 is opened before fd 2 is
    // duplicated from it, so standard output and standard error interleave in that one file in the
    // order they were written.
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // argv[0] is "kv32_scenario", and the program itself is taken from the build's binary folder.
    const std::string program = routertest::binDir() + "/kv32_scenario";
    // started is taken before the spawn, so ms also counts the spawn's own time.
    StartedPlayer player { -1, logPath, std::chrono::steady_clock::now() };
    if (posix_spawn(&player.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        player.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return player;
}

// Whether the player has ended, leaving it to FinishPlayer to collect.
bool Ended(const StartedPlayer& player)
{
    siginfo_t info {};
    // WNOWAIT leaves the ended child unreaped, so that FinishPlayer's waitpid can still collect
    // its status. waitid with WNOHANG returns 0 with si_pid 0 while the child still runs, which is
    // why si_pid is checked. A player that never started counts as ended, so a wait for it does
    // not hang.
    return player.pid <= 0
        || (waitid(P_PID, static_cast<id_t>(player.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0);
}

// Waits for the player's end; one still running after `limit` is killed.
PlayerRun FinishPlayer(const StartedPlayer& player, std::chrono::seconds limit = std::chrono::seconds(600))
{
    // A player that never started yields code -1 and a log naming the binary folder, which the
    // test's assertion prints.
    PlayerRun run;
    if (player.pid <= 0) {
        run.log = "kv32_scenario could not be started from " + routertest::binDir();
        return run;
    }
    int status = 0;
    // waitUntil polls the non-blocking waitpid until the child is reaped or the limit passes; the
    // limit defaults to 600 s.
    const bool ended = routertest::waitUntil([&] { return waitpid(player.pid, &status, WNOHANG) == player.pid; }, limit);
    if (!ended) {
        ::kill(player.pid, SIGKILL);
        // A killed child is reaped at once with a blocking wait, so that no zombie is left behind.
        // Its code stays -1.
        waitpid(player.pid, &status, 0);
    } else if (WIFEXITED(status))
        run.code = WEXITSTATUS(status);
    run.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - player.started)
                 .count();
    // The log is read only after the player has ended, so it holds all its lines; a note that the
    // player was killed is added to the log's end.
    run.log = readFile(player.logPath);
    if (!ended)
        run.log += "\n(killed after " + std::to_string(limit.count()) + " s)";
    return run;
}

// Starts the player and blocks until it is collected, for the tests that run one workstation at a
// time.
PlayerRun RunPlayer(const std::vector<std::string>& args, const std::string& logPath,
    std::chrono::seconds limit = std::chrono::seconds(600))
{
    return FinishPlayer(StartPlayer(args, logPath), limit);
}

// The user's languages: the interface follows the message locale; numbers keep
// the C form in both, so that one scenario file serves both runs. "hu_numbers" is
// the Hungarian session with the system's Hungarian number form as well.
void UseLanguage(const std::string& language)
{
    // LC_ALL is unset for the Hungarian runs because it would override each of the variables set
    // next. For English, LC_ALL=C overrides them all anyway, and they are unset as well.
    // "hu_numbers" differs from "hu" only in LC_NUMERIC.
    if (language == "hu" || language == "hu_numbers") {
        unsetenv("LC_ALL");
        for (const char* name : { "LANG", "LC_MESSAGES" })
            setenv(name, "hu_HU.UTF-8", 1);
        for (const char* name : { "LC_NUMERIC", "LC_MONETARY", "LC_TIME" })
            setenv(name, "C", 1);
        if (language == "hu_numbers")
            setenv("LC_NUMERIC", "hu_HU.UTF-8", 1);
    } else {
        for (const char* name : { "LANG", "LC_MESSAGES", "LC_NUMERIC", "LC_MONETARY", "LC_TIME" })
            unsetenv(name);
        setenv("LC_ALL", "C", 1);
    }
}

// Gives each test a router, a simulated exchange and a kv32.ini that points at them, all in the
// test's own folder. It also gives the helpers that play a scenario file in a language and read
// the coverage log.
class Scenarios : public routertest::RouterTest {
protected:
    void SetUp() override
    {
        routertest::RouterTest::SetUp();
        // The router and its client settings are written before the router starts, because
        // startRouter reads them.
        writeConfig("Clients=8\n", "ConnectTime=1\nConnectTries=3\nWindowSize=1\n");
        router = startRouter();
        // The exchange runs with a fixed clock and a day folder of its own, whose journal.txt the
        // scenario checks read afterwards. startAndWait returns once "serving" appears in
        // exchange.out.
        exchange = startAndWait(
            "exchange", { config_, "--clock", "100000", "--day", path("day") }, "exchange.out", "serving");
        // The workstation finds the router from the [VORLClient] section, through port_. A peer
        // script finds it from the same file.
        std::ofstream(path("kv32.ini"))
            << "[general]\nLogoPeriod=0\n[VORLClient]\nService=" << port_
            << "\nHostType=TEST\nBroadcastAddress=127.255.255.255\nConnectTime=1\nConnectTries=3\n";
        setenv("VEXA_INI_DIR", dir_.c_str(), 1);
        // VEXA_INI_DIR and kv3userpath point the player's ini and its settings at the test folder.
        // Tests that want a folder of their own set them again before playing.
        setenv("kv3userpath", dir_.c_str(), 1);
        // Files the program puts into the temporary folder stay the test's own.
        setenv("TMPDIR", dir_.c_str(), 1);
        // The offscreen platform lets the player create its windows and grab pictures of them
        // without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The player offers no automation interface on anybody's bus.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("XDG_RUNTIME_DIR");
        const char* shots = std::getenv("KV32_SHOT_DIR");
        // Pictures go to KV32_SHOT_DIR when it is set and not empty; otherwise they go to "shots"
        // in the test folder.
        shotDir = shots != nullptr && *shots != '\0' ? std::string(shots) : path("shots");
    }
    void TearDown() override
    {
        // The exchange is stopped before the router, and each is expected to exit with 0.
        if (exchange) {
            EXPECT_EQ(exchange->stop(), 0);
        }
        if (router) {
            EXPECT_EQ(router->stop(), 0);
        }
        // Sets back the locale variables and removes the folder variables, because setenv changed
        // this test process's environment for the tests that follow.
        UseLanguage("en");
        unsetenv("VEXA_INI_DIR");
        unsetenv("kv3userpath");
        unsetenv("TMPDIR");
        routertest::RouterTest::TearDown();
    }
    PlayerRun Play(
        const std::string& scenario, const std::string& language, std::vector<std::string> extra = {})
    {
        UseLanguage(language);
        // The options come before the scenario file, and the file is always the last word.
        std::vector<std::string> args = { "--shots", shotDir, "--coverage", path("coverage.txt") };
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(scenario);
        // The log is named after the language only, so two runs in the same language within one
        // test write the same file.
        PlayerRun run = RunPlayer(args, path("player-" + language + ".out"));
        std::printf("scenario %s (%s): %lld ms\n", std::filesystem::path(scenario).filename().c_str(),
            language.c_str(), run.ms);
        return run;
    }
    // The player's coverage log. WhatAUserSetsComesBackInTheNextRun removes it before each of its
    // runs, so that each copy holds a single run.
    std::string Coverage() const { return readFile(path("coverage.txt")); }

    std::unique_ptr<routertest::Child> router;
    std::unique_ptr<routertest::Child> exchange;
    std::string shotDir;
};

// One scenario in one language, with what its coverage log must show.
struct ScenarioCase {
    // covered holds lines that must each appear as a whole line of the coverage log. pictures
    // holds base names, to which the test adds "-", the language and ".png".
    const char* scenario;
    const char* language;
    std::vector<const char*> covered;
    std::vector<const char*> pictures;
};

// What Python's csv module reads from a file of the program's code page:
// each line's fields joined by '|', lines by '\n'; empty when it fails.
std::string PythonCsvRows(const std::string& file, char delimiter)
{
    // The file name and the delimiter are put between single quotes in a shell command. Python's
    // error output joins its normal output through 2>&1.
    const std::string command
        = std::string("python3 -c 'import csv, sys\n"
                      "with open(sys.argv[1], encoding=\"cp1250\", newline=\"\") as f:\n"
                      "    for row in csv.reader(f, delimiter=sys.argv[2]): print(\"|\".join(row))' '")
        + file + "' '" + delimiter + "' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // A failure to start the pipe gives an empty text. A non-zero exit gives the output prefixed
    // with "python3 failed: ", so the line count check that follows prints what Python said.
    return pclose(pipe) == 0 ? out : "python3 failed: " + out;
}

// The records of the transactions of a type that the exchange's day journal holds, in the order it
// carried them out.
std::vector<std::string> JournalRecords(const std::string& journal, int type)
{
    std::vector<std::string> records;
    std::istringstream lines(journal);
    // Each line reads "K time slot sequence count", followed by count pairs of a message type and
    // its bytes in hex, where "-" stands for no bytes. For example, "K 0930 1 7 2 132 4142 133 -"
    // gives the record "AB" for type 132, and an empty record for type 133.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, time, slot, sequence;
        size_t count = 0;
        // Lines of any other kind, or lines whose five leading words do not read, are skipped.
        if (!(words >> kind >> time >> slot >> sequence >> count) || kind != "K")
            continue;
        for (size_t i = 0; i < count; ++i) {
            int messageType = 0;
            std::string hex;
            // A line that holds fewer pairs than its count says stops at the first pair that
            // cannot be read.
            if (!(words >> messageType >> hex))
                break;
            std::string bytes;
            // Two hex digits make each byte, and a last lone digit is dropped.
            for (size_t at = 0; hex != "-" && at + 1 < hex.size(); at += 2)
                bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
            if (messageType == type)
                records.push_back(bytes);
        }
    }
    return records;
}

// The 12-character keys at offset (order numbers, instrument ids) of the transactions of a type
// that the journal holds, in the order the exchange carried them out.
std::vector<std::string> JournalKeys(const std::string& journal, int type, size_t offset)
{
    std::vector<std::string> numbers;
    for (const std::string& bytes : JournalRecords(journal, type))
        numbers.push_back(bytes.size() >= offset + 12 ? bytes.substr(offset, 12) : "(short) " + bytes);
    return numbers;
}

// Gives test names such as "trading_hu" or "entry_end_hu_hu_numbers".
std::string CaseName(const ::testing::TestParamInfo<ScenarioCase>& info)
{
    return std::string(info.param.scenario) + "_" + info.param.language;
}

// Each instance is a Scenarios fixture, with its own router and exchange, and with one
// ScenarioCase as its parameter.
class ScenarioPlay : public Scenarios, public ::testing::WithParamInterface<ScenarioCase> { };

// "Letöltések" and "jelentés.txt" as the file system holds them (UTF-8).
constexpr const char* kDownloads = "Let\xC3\xB6lt\xC3\xA9sek";
constexpr const char* kHungarianReport = "jelent\xC3\xA9s.txt";

// Prepares the files and ini settings that some scenarios need, then plays the scenario and keeps
// its coverage log. It then checks the exit code, the covered lines and the pictures, and, by
// scenario name, what the FTP site, the printed PDF files, the exchange journal or the CSV export
// show.
TEST_P(ScenarioPlay, EveryStepPassesAgainstTheExchange)
{
    const ScenarioCase& c = GetParam();
    std::unique_ptr<fwtest::PyFtpServer> ftp;
    // The news scenarios publish an attachment on the news FTP site and fetch it into "NewsPath".
    if (std::string(c.scenario).rfind("news", 0) == 0) {
        // The FTP site is set up only for scenarios whose names start with "news". Such a case is
        // skipped where pyftpdlib is missing.
        if (!fwtest::PyFtpServer::Available())
            GTEST_SKIP() << "python3-pyftpdlib is not installed";
        ftp = std::make_unique<fwtest::PyFtpServer>("molva", "tirqa58");
        ASSERT_TRUE(ftp->Ok()) << "the FTP server did not start";
        std::filesystem::create_directory(ftp->Home() + "/ftp");
        // The [NEWS] section is appended to the ini file on disk. It is then read back with the
        // rest at the ini edits below.
        std::ofstream(path("kv32.ini"), std::ios::app)
            << "[NEWS]\nFtpUrl=ftp://127.0.0.1:" << ftp->Port()
            << "/ftp\nFtpUser=molva\nFtpPassword=tirqa58\nFtpPassive=1\nNewsPath=" << path("news") << "\n";
        std::filesystem::create_directory(path("news"));
        // The file's bytes are in the program's code page with CRLF line ends. It is the file that
        // the news scenarios send and that the FTP check compares against.
        std::ofstream(path("jelentes-q3.txt"), std::ios::binary)
            << "Negyed\xE9ves jelent\xE9s\r\nAz \xE1rbev\xE9tel 12%-kal n\xF5tt.\r\n";
    }
    // The files of a Hungarian desktop's Downloads folder, named as the file system names them.
    const std::string downloads = path(kDownloads);
    if (std::string(c.scenario).ends_with("_letoltesek")) {
        // Only scenarios whose names end with "_letoltesek" get the folder with the UTF-8 file
        // name.
        std::filesystem::create_directory(downloads);
        std::ofstream(downloads + "/" + kHungarianReport, std::ios::binary)
            << "\xC3\x89ves jelent\xC3\xA9s: az \xC3\xA1rbev\xC3\xA9tel n\xC5\x91tt.\n";
    }
    // The coverage check reads every run's log from one folder of the build.
    const std::filesystem::path kept = std::filesystem::path(kv32e2e::CoverageDir())
        / (std::string(c.scenario) + "-" + c.language + ".txt");
    std::filesystem::create_directories(kept.parent_path());
    // The kept copy is removed first, so that a file left by an earlier run is not taken for this
    // run's log.
    std::filesystem::remove(kept);
    std::vector<std::string> extra;
    const std::string name = c.scenario;
    // The print log's user: the print log on, printing to PDF files.
    const std::string printLogUser = name == "print_log" ? "BRK1T1" : name == "options_day" ? "BRK1MGR" : "";
    // The ini is edited in memory and written back whole further on. The 12 characters replaced
    // for the supervision day are exactly "LogoPeriod=0".
    std::string ini = readFile(path("kv32.ini"));
    // The supervision day starts with the start-up window, shown for two seconds.
    if (name == "trading_supervision")
        ini.replace(ini.find("LogoPeriod=0"), 12, "LogoPeriod=2");
    if (!printLogUser.empty()) {
        // The 10 characters replaced are exactly "[general]\n", so PrintLog=1 lands in the
        // [general] section. The printed pages go to PDF files named printlog-N.pdf.
        ini.replace(ini.find("[general]\n"), 10, "[general]\nPrintLog=1\n");
        extra = { "--print-pdf", path("printlog") };
    }
    // Log printing starts off and is turned on with Ctrl+O.
    if (name == "menu_keys")
        extra = { "--print-pdf", path("printlog") };
    // The option programs: stand-ins that note how they were started.
    if (name == "frame_options") {
        // Each script appends its name and its arguments to programs.txt, and is made executable
        // for its owner, so the scenario can show how it was started.
        for (const char* program : { "calculator", "saver" }) {
            const std::string script = path(std::string(program) + ".sh");
            std::ofstream(script) << "#!/bin/sh\necho \"" << program << " $*\" >> '" << path("programs.txt") << "'\n";
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        }
        ini += "[programs]\nCalculator=" + path("calculator.sh") + "\nScreenSaver=" + path("saver.sh") + "\n";
    }
    // trunc rewrites the whole file, including the section appended for news and any program
    // paths.
    std::ofstream(path("kv32.ini"), std::ios::trunc) << ini;
    const PlayerRun run = Play(kv32e2e::ScenarioDir() + "/" + c.scenario + ".txt", c.language, extra);
    const std::string coverage = Coverage();
    // The coverage log is kept before the exit code is checked, so a failed run leaves its log for
    // the coverage check too.
    std::ofstream(kept) << coverage;
    // A failed run stops the test here, with the player's log as the message, so none of the
    // checks below run on half a day.
    ASSERT_EQ(run.code, 0) << run.log;
    // The added "\n" makes the match a whole line, so "table 8" does not match the start of a line
    // such as "table 8 command 33160".
    for (const char* line : c.covered)
        EXPECT_NE(coverage.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << coverage;
    // Pictures are checked by name only; their content is not compared.
    for (const char* picture : c.pictures)
        EXPECT_TRUE(std::filesystem::exists(shotDir + "/" + picture + "-" + c.language + ".png")) << picture;
    // Bytes on the FTP site are compared with the source file, so any change of code page or line
    // ends in transit shows up.
    if (ftp && name == "news_letoltesek") {
        // The attachment reached the news site byte for byte, under the name the user gave it.
        EXPECT_EQ(readFile(ftp->Home() + "/ftp/" + kHungarianReport), readFile(downloads + "/" + kHungarianReport));
    } else if (ftp) {
        // The attachment reached the news site byte for byte.
        EXPECT_EQ(readFile(ftp->Home() + "/ftp/jelentes-q3.txt"), readFile(path("jelentes-q3.txt")));
    }
    if (!printLogUser.empty()) {
        // Reads the text lines of printlog-N.pdf, numbered from 1, with leading spaces removed, so
        // that the starts-with checks below line up.
        const auto printed = [&](int document) {
            std::vector<std::string> lines = PdfTextLines(path("printlog-" + std::to_string(document) + ".pdf"));
            for (std::string& line : lines)
                line.erase(0, line.find_first_not_of(' '));
            return lines;
        };
        // Only "hu" picks the Hungarian texts; the print log cases run in "en" and "hu" only.
        const bool hu = std::string(c.language) == "hu";
        const std::string logon = hu ? printLogUser + " felhaszn\xC3\xA1l\xC3\xB3 bejelentkezett: "
                                     : "User " + printLogUser + " logged in on ";
        const std::string logoff = hu ? printLogUser + " felhaszn\xC3\xA1l\xC3\xB3 kijelentkezett: "
                                      : "User " + printLogUser + " logged off on ";
        const std::vector<std::string> first = printed(1);
        ASSERT_FALSE(first.empty()) << run.log;
        // rfind(text, 0) == 0 tests whether the line starts with the text, because the date and
        // time follow the text.
        EXPECT_EQ(first.front().rfind(logon, 0), 0u) << first.front();
        if (name == "print_log") {
            // The logoff ended the first document: the logon line first, the logoff line last.
            ASSERT_GE(first.size(), 2u) << run.log;
            // print_log's logoff ended the first document, so its last line is the logoff.
            EXPECT_EQ(first.back().rfind(logoff, 0), 0u) << first.back();
        } else {
            // End Print Log ended the first document after the logon line; the
            // logoff ended the next one.
            for (const std::string& line : first)
                EXPECT_EQ(line.rfind(logoff, 0), std::string::npos) << line;
            // For options_day, the logoff line must be found in the second document and nowhere in
            // the first.
            const std::vector<std::string> second = printed(2);
            ASSERT_FALSE(second.empty()) << run.log;
            EXPECT_EQ(second.back().rfind(logoff, 0), 0u) << second.back();
        }
    }
    if (name == "menu_keys") {
        // Ctrl+O turned log printing on: the logoff line was printed.
        const std::vector<std::string> printed = PdfTextLines(path("printlog-1.pdf"));
        // SUP1 is the user that the menu_keys scenario logs off.
        const std::string logoff
            = std::string(c.language) == "hu" ? "SUP1 felhaszn\xC3\xA1l\xC3\xB3 kijelentkezett: " : "User SUP1 logged off on ";
        ASSERT_FALSE(printed.empty()) << run.log;
        // Here find is used rather than a starts-with check, because leading spaces were not
        // removed from these lines.
        EXPECT_NE(printed.back().find(logoff), std::string::npos) << printed.back();
    }
    if (name == "chosen_orders") {
        // What the host carried out: the withdrawal of the order the trader moved and the approval
        // of the two the approver chose, and of no order that sorted in while the dialog or the
        // question was up.
        const std::string journal = readFile(path("day") + "/journal.txt");
        // Exactly one record of type 138 must hold this key at offset 14.
        EXPECT_EQ(JournalKeys(journal, 138, 14), std::vector<std::string> { "000000001001" }) << journal;
        std::vector<std::string> approved = JournalKeys(journal, 133, 12);
        // The approvals are sorted, because the test does not check which of the two was carried
        // out first.
        std::sort(approved.begin(), approved.end());
        EXPECT_EQ(approved, (std::vector<std::string> { "000000001004", "000000001005" })) << journal;
        // No record of type 137 may appear at all.
        EXPECT_TRUE(JournalKeys(journal, 137, 12).empty()) << journal;
    }
    if (name == "chosen_securities") {
        // What the host carried out: the suspension of the two securities the supervisor chose, and
        // of none that sorted in above them while the question was up.
        const std::string journal = readFile(path("day") + "/journal.txt");
        std::vector<std::string> suspended = JournalKeys(journal, 142, 13);
        std::sort(suspended.begin(), suspended.end());
        // The keys are padded with spaces to the 12 characters that JournalKeys takes.
        EXPECT_EQ(suspended, (std::vector<std::string> { "SHR000002   ", "SHR000005   " })) << journal;
    }
    if (name == "keys_ahead") {
        // The exchange took one order, a sell (the side at byte 24 of the order record).
        const std::string journal = readFile(path("day") + "/journal.txt");
        const std::vector<std::string> sides = JournalKeys(journal, 132, 24);
        ASSERT_EQ(sides.size(), 1u) << journal;
        // Only the first of the 12 bytes taken at offset 24 is compared.
        EXPECT_EQ(sides[0].substr(0, 1), "S") << journal;
    }
    if (name == "amend_blank_time") {
        // The amendment the exchange carried out: the new quantity, no expiry time and no
        // until-time flag, the until-date flag kept.
        const std::string journal = readFile(path("day") + "/journal.txt");
        const std::vector<std::string> amended = JournalRecords(journal, 137);
        ASSERT_EQ(amended.size(), 1u) << journal;
        // 172 bytes covers the furthest byte read below, which is bytes 166 to 171.
        ASSERT_GE(amended[0].size(), 172u) << journal;
        // The new quantity is held as 16 digits, padded with zeros.
        EXPECT_EQ(amended[0].substr(86, 16), "0000000000000250") << amended[0];
        EXPECT_EQ(amended[0].substr(166, 6), "      ") << amended[0];
        // As in the comment above, the checks at 24+23 and 24+26 are the cleared until-time flag
        // and the kept until-date flag, in that order.
        EXPECT_EQ(amended[0][24 + 23], '0') << amended[0];
        EXPECT_EQ(amended[0][24 + 26], '1') << amended[0];
    }
    if (std::string(c.scenario) == "auction") {
        // The export splits into the title line and one line a size, ten
        // fields each, with the interface language's separator.
        const std::string rows
            = PythonCsvRows(path("auctiondata.csv"), std::string(c.language) == "hu" ? ';' : ',');
        std::vector<std::string> lines;
        // Splits on '\n' without leaving an empty last line. For "a|b\nc|d\n", the lines are "a|b"
        // and "c|d", after which at reaches the end.
        for (size_t at = 0; at < rows.size();) {
            const size_t end = rows.find('\n', at);
            lines.push_back(rows.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? rows.size() : end + 1;
        }
        // Six lines means the title line and five more. Nine bars in a line means ten fields.
        ASSERT_EQ(lines.size(), 6u) << rows;
        for (const std::string& line : lines)
            EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 9) << line;
    }
}


// Each entry is a line as the player's Cover writes it, for example "table N", "command N run",
// "command N disabled", "dialog N button M", "dialog N shown" or "sent N". The numbers are the
// program's own ids.
const std::vector<const char*> kTradingCovered = { "table 8", "table 9", "table 10", "command 32994 run",
    "command 32995 run", "command 32789 run", "command 32786 run", "dialog 116 button 1",
    "dialog 116 button 2", "dialog 118 button 1", "dialog 119 button 1", "command 33076 disabled",
    "command 33100 disabled", "sent 132", "sent 137", "sent 138", "table 8 command 33160", "dialog 120 button 1" };
// Base names only; the test adds the language and ".png" to each.
const std::vector<const char*> kTradingPictures = { "e2e-orders-window", "e2e-trades-window",
    "e2e-neg-deals-window", "e2e-order-entry", "e2e-order-amend", "e2e-order-withdraw", "e2e-order-entry-primary" };
const std::vector<const char*> kMessagesCovered
    = { "command 32802 run", "dialog 129 button 1", "dialog 130 shown", "dialog 130 button 1", "sent 144" };
const std::vector<const char*> kNewsCovered
    = { "command 32966 run", "dialog 194 button 1", "dialog 195 button 1", "sent 154" };
const std::vector<const char*> kSupervisorCovered
    = { "command 32880 run", "command 32881 run", "command 32882 run", "dialog 242 button 1",
          "dialog 148 button 1", "table 20", "sent 142" };
const std::vector<const char*> kMarketMakerCovered
    = { "table 8", "command 33091 run", "command 33161 run", "dialog 1539 button 1", "dialog 259 button 1",
          "sent 140", "sent 178" };
const std::vector<const char*> kMessageUpdateCovered = { "table 18", "command 32844 run", "command 32845 run",
    "dialog 129 button 1", "sent 144", "sent 169", "sent 170" };
const std::vector<const char*> kMessageUpdatePictures = { "e2e-message-update", "e2e-message-withdrawn" };
const std::vector<const char*> kNewsItemCovered = { "table 19", "command 572 run", "command 571 run",
    "command 573 run", "dialog 196 shown", "dialog 194 button 1", "document opened", "sent 154", "sent 69",
    "sent 171" };
const std::vector<const char*> kNewsLetoltesekCovered
    = { "command 32966 run", "dialog 194 button 646", "dialog 194 button 647", "sent 154", "document opened" };
const std::vector<const char*> kFilesLetoltesekCovered = { "table 8 command 33164", "table 32 command 33165",
    "table 32 command 33166", "command 35976 run", "command 35977 run", "event file dialog", "sent 132" };
const std::vector<const char*> kNewsItemPictures = { "e2e-news-item", "e2e-news-amend", "e2e-news-window" };
const std::vector<const char*> kAlertsCovered = { "table 17", "table 22", "command 33006 run", "command 33005 run",
    "command 32796 run", "dialog 412 button 358", "dialog 411 button 1", "dialog 134 shown", "dialog 213 button 1105",
    "dialog 213 button 1", "sent 132" };
const std::vector<const char*> kAlertsPictures = { "e2e-security-alert", "e2e-security-alert-fired", "e2e-firm-alert",
    "e2e-alert-log", "e2e-securities-selection", "e2e-securities-selected" };
const std::vector<const char*> kOrderCountingCovered
    = { "command 32780 run", "table 22", "command 33190 run", "dialog 277 button 1", "dialog 134 shown", "sent 132" };
const std::vector<const char*> kOrderCountingPictures = { "e2e-order-counting-window", "e2e-order-counting-limits",
    "e2e-order-counting-alert", "e2e-order-counting-log" };

const std::vector<const char*> kDealsCovered
    = { "table 10", "command 32970 run", "command 32786 run", "dialog 115 button 1", "dialog 198 button 1",
          "sent 134", "sent 155" };
const std::vector<const char*> kAuctionCovered
    = { "command 33169 run", "command 33186 run", "dialog 102 button 1010", "dialog 102 button 7031", "sent 120",
          "sent 121", "sent 173", "sent 174" };
const std::vector<const char*> kSupervisor2Covered = { "command 32796 run", "table 28", "table 16",
    "command 32862 run", "command 32863 run", "command 33077 run", "command 33187 run", "command 33182 run",
    "command 33183 run", "dialog 242 button 1", "dialog 235 button 1", "dialog 272 button 1", "sent 142", "sent 144" };
const std::vector<const char*> kRefPriceNumbersCovered = { "command 33077 run", "command 33187 run",
    "command 33188 run", "dialog 235 button 1", "table 28", "sent 142", "sent 144" };
const std::vector<const char*> kSupervisor2Pictures
    = { "e2e-suspend-security", "e2e-ref-price", "e2e-ref-price-events", "e2e-permission-set" };
const std::vector<const char*> kAccountsCovered = { "table 17", "table 8", "command 32893 run", "command 32894 run",
    "command 60020 run", "command 32846 run", "dialog 138 button 1", "dialog 139 button 1", "dialog 233 button 1",
    "dialog 231 button 472", "dialog 231 button 359", "dialog 144 shown", "sent 166", "sent 167", "sent 168" };
const std::vector<const char*> kAccountsPictures = { "e2e-account-status", "e2e-depository-status", "e2e-groups",
    "e2e-account-information" };
const std::vector<const char*> kLimitsCovered
    = { "table 16", "command 33173 run", "command 33176 run", "dialog 268 button 1", "sent 156", "table 15",
          "command 33174 run", "command 33177 run", "sent 86", "sent 165" };
const std::vector<const char*> kDealsPictures = { "e2e-deal-input", "e2e-deal-amend" };

const std::vector<const char*> kFirmManagerCovered = { "table 16", "table 17", "command 33173 run",
    "command 33175 run", "command 32895 run", "command 32790 run", "command 33178 run", "dialog 268 button 1", "sent 90", "sent 46",
    "sent 45", "sent 47", "sent 150" };
const std::vector<const char*> kFirmManagerPictures
    = { "e2e-users-window", "e2e-firms-window", "e2e-user-cash-positions", "e2e-firm-cash-positions",
          "e2e-security-positions", "e2e-trading-accounts" };
const std::vector<const char*> kMarketCovered = { "command 32796 run", "double-click", "command 32977 run",
    "command 32997 run", "command 33147 run", "command 32932 run", "command 32933 run", "command 32994 run",
    "command 32862 run", "command 32912 run", "command 32884 run", "table 2", "table 3", "table 5", "table 20",
    "table 21", "table 23", "table 30", "table 38", "sent 36", "sent 70", "sent 142" };
const std::vector<const char*> kMarketPictures = { "e2e-securities", "e2e-order-book", "e2e-market-by-order",
    "e2e-summary", "e2e-boards", "e2e-markets", "e2e-instruments", "e2e-securities-on-boards", "e2e-indices",
    "e2e-last-n-trades", "e2e-ticker", "e2e-trading-events", "e2e-suspend-replies", "e2e-board-suspended" };

// A "disabled for" line names the user who was logged on when the "disabled" step ran, so each
// such entry shows the command checked for that user.
const std::vector<const char*> kTraderDayCovered = { "table 6", "table 6 closed", "table 11", "table 12",
    "table 8 command 32994", "table 32 command 33166", "table 30", "table 38", "table 7", "table 10 command 32786",
    "command 33076 disabled for BRK5T1", "command 33100 disabled for BRK5T1", "dialog 213 button 1106",
    "dialog 30200 button 1", "dialog 30208 button 1", "dialog 30209 button 1", "dialog 30210 button 1",
    "dialog 123 button 1", "dialog 256 button 1", "event file dialog", "event dialog 30207", "dialog 197 button 1",
    "command 33151 run", "command 33076 disabled for SUP1", "command 33100 disabled for BRK5MM", "sent 131",
    "sent 132", "sent 137", "sent 138" };
const std::vector<const char*> kManagerDayCovered = { "table 14 closed", "table 15 command 35988",
    "table 25 closed", "table 27 closed", "table 39 closed", "table 41 closed", "command 36001 run",
    "dialog 1541 button 1", "command 32841 run", "command 32856 run", "command 32901 run", "command 32902 run",
    "dialog 132 button 2", "dialog 133 button 2", "sent 147", "sent 148", "command 32903 run", "sent 133",
    "table 9 command 33084", "table 9 command 33083", "table 9 command 33079", "table 9 command 33081", "sent 151",
    "sent 160", "sent 161", "sent 162", "command 32842 run", "command 33170 run", "command 33171 run",
    "command 33172 run" };
const std::vector<const char*> kMakerDayCovered = { "table 2 closed", "table 3 command 35988", "table 5 command 35988",
    "table 20 command 35988", "table 21 closed", "command 32911 run", "command 32944 run", "command 32945 run",
    "command 32983 run", "command 32981 run" };
const std::vector<const char*> kManagerDayPictures = { "e2e-manager-account-positions" };
const std::vector<const char*> kSupervisorDayCovered = { "table 3 command 32948", "table 5 command 32950",
    "table 20 command 32883", "table 34 command 35988", "command 33097 run", "command 33098 run",
    "dialog 148 button 2", "sent 142" };
const std::vector<const char*> kSupervisorUsersCovered = { "table 16 command 32875", "table 17 command 32872",
    "command 32876 run", "command 32877 run", "command 32878 run", "command 32973 run", "command 32974 run",
    "command 33184 run", "command 33185 run", "dialog 140 button 1", "dialog 141 button 154",
    "dialog 271 button 1", "dialog 273 button 1", "dialog 30230 button 1", "sent 142" };
const std::vector<const char*> kSupervisorUsersPictures = { "e2e-user-password", "e2e-net-address",
    "e2e-logon-verify", "e2e-access-group", "e2e-default-role" };
const std::vector<const char*> kSupervisorEventsCovered = { "table 34 command 32892", "table 28 command 33094",
    "command 33163 run", "command 33188 run", "dialog 260 button 548", "dialog 152 button 1", "table 2 command 32959",
    "table 19 command 574", "table 18 command 32843", "sent 142" };
const std::vector<const char*> kSupervisorEventsPictures
    = { "e2e-market-replay", "e2e-audit-mode", "e2e-control-event-view", "e2e-board-methods" };
const std::vector<const char*> kFrameDayCovered = { "command 32975 run", "command 32976 run", "command 35980 run",
    "command 35981 run", "command 35982 run", "command 35962 run", "command 35994 run", "command 35995 run",
    "command 35996 run", "command 35997 run", "command 35998 run", "sent 142" };
const std::vector<const char*> kSupervisorDayPictures
    = { "e2e-trading-event-shown", "e2e-trading-events-changed", "e2e-audit-types" };
const std::vector<const char*> kTraderDayPictures = { "e2e-trader-securities", "e2e-trader-order-book",
    "e2e-trader-private-order-book", "e2e-trader-columns", "e2e-trader-workspace", "e2e-trader-password" };

const std::vector<const char*> kOrderEntryRefusedCovered = { "command 32994 run", "dialog 116 shown", "sent 132" };
const std::vector<const char*> kCancelKeysCovered
    = { "command 32994 run", "dialog 116 shown", "dialog 116 button 2", "sent 132" };
const std::vector<const char*> kKeysAheadCovered = { "command 32994 run", "keys typed ahead", "sent 132" };
// "peer" is covered only when a peer script ran to its end with exit status 0.
const std::vector<const char*> kChosenOrdersCovered
    = { "peer", "table 8 command 33159", "dialog 256 button 1", "table 8 command 32903",
          "dialog 30203 button 6", "command 32921 run", "table 32", "sent 133", "sent 138" };
const std::vector<const char*> kChosenOrdersPictures
    = { "e2e-move-while-peer-enters", "e2e-approve-question", "e2e-approve-while-peer-enters" };
const std::vector<const char*> kChosenSecuritiesCovered = { "peer", "table 6 command 35995",
    "table 6 command 32862", "dialog 30203 button 6", "command 32921 run", "table 29", "sent 142" };
const std::vector<const char*> kChosenSecuritiesPictures
    = { "e2e-suspend-question-while-bids-move", "e2e-suspended-still-chosen" };
const std::vector<const char*> kSuspendReasonTypedCovered
    = { "command 32880 run", "dialog 242 shown" };
const std::vector<const char*> kSupervisorListsCovered = { "table 16", "table 17", "table 28", "table 29",
    "table 33", "table 39", "table 29 command 35988", "table 33 command 35988", "table 39 command 35988", "command 32874 run",
    "command 32871 run", "command 33096 run", "command 36001 run", "dialog 242 button 1", "dialog 1541 button 1",
    "sent 142", "sent 126", "sent 132" };
const std::vector<const char*> kSupervisorListsPictures = { "e2e-users-suspend-replies", "e2e-users-suspended",
    "e2e-firm-suspended", "e2e-audit-events", "e2e-control-events", "e2e-account-summary", "e2e-cash-after-fill" };

const std::vector<const char*> kOptionsDayCovered = { "command 32927 run", "command 35951 run", "dialog 278 shown",
    "dialog 278 button 457", "dialog 278 button 1", "table 16 command 33004", "dialog 410 button 358",
    "dialog 410 button 1", "command 33192 run", "command 33193 run", "event file dialog", "sent 132" };
const std::vector<const char*> kTradingSupervisionCovered = { "dialog 30206 shown", "dialog 30206 closed",
    "dialog 30205 button 1", "logon SUP1", "table 9 command 32935", "table 28 command 33094", "dialog 250 button 1",
    "table 10 command 32904", "sent 135", "sent 142" };
const std::vector<const char*> kTradingSupervisionPictures
    = { "e2e-startup", "e2e-logon", "e2e-price-control-event" };
const std::vector<const char*> kOptionsDayPictures
    = { "e2e-default-selection", "e2e-user-alert", "e2e-order-counting-restored" };

const std::vector<const char*> kTraderFiltersCovered = { "table 9 command 35946", "table 10 command 35946",
    "table 18 command 35946", "table 19 command 35946", "table 30 command 35946", "table 32 command 35946",
    "dialog 124 button 1", "dialog 190 button 1", "dialog 236 button 1", "dialog 254 button 1", "dialog 669 button 1",
    "dialog 20525 button 1" };
const std::vector<const char*> kTraderFiltersPictures = { "e2e-trades-filter", "e2e-neg-deals-filter",
    "e2e-news-filter", "e2e-messages-filter", "e2e-private-orders-filter", "e2e-last-trades-filter" };
const std::vector<const char*> kManagerFiltersCovered = { "table 13 command 35946", "table 17 command 35946",
    "table 40 command 35946", "dialog 1540 button 1", "dialog 237 button 1", "dialog 125 button 1", "sent 46" };
const std::vector<const char*> kManagerFiltersPictures
    = { "e2e-cash-positions-filter", "e2e-firms-filter", "e2e-order-counting-filter" };
const std::vector<const char*> kSupervisorFiltersCovered
    = { "table 22 command 35946", "table 33 command 35946", "dialog 122 button 1", "dialog 153 button 1" };
const std::vector<const char*> kSupervisorFiltersPictures = { "e2e-audit-filter", "e2e-logs-filter" };
const std::vector<const char*> kCommandsMoreCovered
    = { "table 8", "command 33085 run", "command 57606 run", "command 57607 run", "event print" };
const std::vector<const char*> kCommandsMorePictures = { "e2e-unmatched-orders", "e2e-print-setup" };
// "through the main menu" is the route name the player adds when a command step was found on the
// main menu.
const std::vector<const char*> kFrameOptionsCovered = { "command 35951 run", "dialog 20487 button 12321",
    "dialog 20488 button 12321", "dialog 20489 button 1", "dialog 20490 button 20571",
    "dialog 30201 button 1", "command 35942 run", "command 35953 run", "command 35964 run",
    "command 35965 run", "command 35943 run", "command 35944 run", "command 35945 run",
    "command 35944 disabled", "dialog 111 button 1", "command 33179 through the main menu" };
// Every toolbar hidden: the windows come through the main menu.
const std::vector<const char*> kMenuKeysCovered = { "command 32842 through the main menu",
    "command 33172 through the main menu", "command 33170 through the main menu",
    "command 33171 through the main menu", "dialog 20487 button 12321" };
const std::vector<const char*> kFrameOptionsPictures = { "e2e-customize-toolbars", "e2e-customize-commands",
    "e2e-assign-shortcut", "e2e-shortcut-keys", "e2e-grid-page", "e2e-bench-setup" };

// Most scenarios run twice, in "en" and "hu"; the ones about the Hungarian number form also run in
// "hu_numbers". CaseName builds the names.
INSTANTIATE_TEST_SUITE_P(Days, ScenarioPlay,
    ::testing::Values(ScenarioCase { "trading", "en", kTradingCovered, kTradingPictures },
        ScenarioCase { "trading", "hu", kTradingCovered, kTradingPictures },
        ScenarioCase {
            "typed_over", "en", { "command 32994 run", "command 32786 run", "sent 132", "sent 137" }, {} },
        ScenarioCase {
            "typed_over", "hu", { "command 32994 run", "command 32786 run", "sent 132", "sent 137" }, {} },
        ScenarioCase { "entry_end", "en", { "command 32994 run", "sent 132" }, {} },
        ScenarioCase { "entry_end_hu", "hu_numbers", { "command 33091 run", "sent 140" }, {} },
        ScenarioCase { "alerts", "en", kAlertsCovered, kAlertsPictures },
        ScenarioCase { "alerts", "hu", kAlertsCovered, kAlertsPictures },
        ScenarioCase { "messages", "en", kMessagesCovered, { "e2e-message-send", "e2e-message-received" } },
        ScenarioCase { "messages", "hu", kMessagesCovered, { "e2e-message-send", "e2e-message-received" } },
        ScenarioCase { "message_update", "en", kMessageUpdateCovered, kMessageUpdatePictures },
        ScenarioCase { "message_update", "hu", kMessageUpdateCovered, kMessageUpdatePictures },
        ScenarioCase { "news", "en", kNewsCovered, { "e2e-news-send", "e2e-news-received" } },
        ScenarioCase { "news", "hu", kNewsCovered, { "e2e-news-send", "e2e-news-received" } },
        ScenarioCase { "news_item", "en", kNewsItemCovered, kNewsItemPictures },
        ScenarioCase { "news_item", "hu", kNewsItemCovered, kNewsItemPictures },
        ScenarioCase { "news_letoltesek", "en", kNewsLetoltesekCovered, {} },
        ScenarioCase { "news_letoltesek", "hu", kNewsLetoltesekCovered, {} },
        ScenarioCase { "files_letoltesek", "en", kFilesLetoltesekCovered, {} },
        ScenarioCase { "files_letoltesek", "hu", kFilesLetoltesekCovered, {} },
        ScenarioCase { "order_counting", "en", kOrderCountingCovered, kOrderCountingPictures },
        ScenarioCase { "order_counting", "hu", kOrderCountingCovered, kOrderCountingPictures },
        ScenarioCase { "order_entry_refused", "en", kOrderEntryRefusedCovered, {} },
        ScenarioCase { "order_entry_refused", "hu", kOrderEntryRefusedCovered, {} },
        ScenarioCase { "cancel_keys", "en", kCancelKeysCovered, {} },
        ScenarioCase { "cancel_keys", "hu", kCancelKeysCovered, {} },
        ScenarioCase { "keys_ahead", "en", kKeysAheadCovered, {} },
        ScenarioCase { "keys_ahead", "hu", kKeysAheadCovered, {} },
        ScenarioCase { "amend_blank_time", "en", { "command 32786 run", "sent 137" }, {} },
        ScenarioCase { "amend_blank_time", "hu", { "command 32786 run", "sent 137" }, {} },
        ScenarioCase { "chosen_orders", "en", kChosenOrdersCovered, kChosenOrdersPictures },
        ScenarioCase { "chosen_orders", "hu", kChosenOrdersCovered, kChosenOrdersPictures },
        ScenarioCase { "chosen_securities", "en", kChosenSecuritiesCovered, kChosenSecuritiesPictures },
        ScenarioCase { "chosen_securities", "hu", kChosenSecuritiesCovered, kChosenSecuritiesPictures },
        ScenarioCase { "suspend_reason_typed", "en", kSuspendReasonTypedCovered, {} },
        ScenarioCase { "suspend_reason_typed", "hu", kSuspendReasonTypedCovered, {} },
        ScenarioCase { "supervisor", "en", kSupervisorCovered, { "e2e-suspend-all", "e2e-trading-event-add" } },
        ScenarioCase { "supervisor", "hu", kSupervisorCovered, { "e2e-suspend-all", "e2e-trading-event-add" } },
        ScenarioCase { "market_maker", "en", kMarketMakerCovered, { "e2e-market-maker", "e2e-tick-down" } },
        ScenarioCase { "market_maker", "hu", kMarketMakerCovered, { "e2e-market-maker", "e2e-tick-down" } },
        ScenarioCase { "deals", "en", kDealsCovered, kDealsPictures },
        ScenarioCase { "deals", "hu", kDealsCovered, kDealsPictures },
        ScenarioCase { "deals_hu_numbers", "hu_numbers",
            { "table 10", "command 32970 run", "sent 134", "command 32786 run", "sent 155" }, {} },
        ScenarioCase { "ref_price_numbers", "en", kRefPriceNumbersCovered, {} },
        ScenarioCase { "ref_price_numbers", "hu_numbers", kRefPriceNumbersCovered, {} },
        ScenarioCase { "auction", "en", kAuctionCovered, { "e2e-primary-auction", "e2e-buyback-auction" } },
        ScenarioCase { "auction", "hu", kAuctionCovered, { "e2e-primary-auction", "e2e-buyback-auction" } },
        ScenarioCase { "firm_manager", "en", kFirmManagerCovered, kFirmManagerPictures },
        ScenarioCase { "firm_manager", "hu", kFirmManagerCovered, kFirmManagerPictures },
        ScenarioCase { "market", "en", kMarketCovered, kMarketPictures },
        ScenarioCase { "market", "hu", kMarketCovered, kMarketPictures },
        ScenarioCase { "trader_day", "en", kTraderDayCovered, kTraderDayPictures },
        ScenarioCase { "trader_day", "hu", kTraderDayCovered, kTraderDayPictures },
        ScenarioCase { "trader_audit", "en", { "table 33", "sent 132" }, { "e2e-trader-audit" } },
        ScenarioCase { "trader_audit", "hu", { "table 33", "sent 132" }, { "e2e-trader-audit" } },
        ScenarioCase { "supervisor2", "en", kSupervisor2Covered, kSupervisor2Pictures },
        ScenarioCase { "supervisor2", "hu", kSupervisor2Covered, kSupervisor2Pictures },
        ScenarioCase { "accounts", "en", kAccountsCovered, kAccountsPictures },
        ScenarioCase { "accounts", "hu", kAccountsCovered, kAccountsPictures },
        ScenarioCase { "limits", "en", kLimitsCovered, { "e2e-user-limits", "e2e-account-limits" } },
        ScenarioCase { "limits", "hu", kLimitsCovered, { "e2e-user-limits", "e2e-account-limits" } },
        ScenarioCase { "print_log", "en", { "logon", "table 8" }, {} },
        ScenarioCase { "print_log", "hu", { "logon", "table 8" }, {} },
        ScenarioCase { "supervisor_lists", "en", kSupervisorListsCovered, kSupervisorListsPictures },
        ScenarioCase { "supervisor_lists", "hu", kSupervisorListsCovered, kSupervisorListsPictures },
        ScenarioCase { "manager_day", "en", kManagerDayCovered, kManagerDayPictures },
        ScenarioCase { "manager_day", "hu", kManagerDayCovered, kManagerDayPictures },
        ScenarioCase { "maker_day", "en", kMakerDayCovered, {} },
        ScenarioCase { "maker_day", "hu", kMakerDayCovered, {} },
        ScenarioCase { "supervisor_day", "en", kSupervisorDayCovered, kSupervisorDayPictures },
        ScenarioCase { "supervisor_day", "hu", kSupervisorDayCovered, kSupervisorDayPictures },
        ScenarioCase { "supervisor_users", "en", kSupervisorUsersCovered, kSupervisorUsersPictures },
        ScenarioCase { "supervisor_users", "hu", kSupervisorUsersCovered, kSupervisorUsersPictures },
        ScenarioCase { "supervisor_events", "en", kSupervisorEventsCovered, kSupervisorEventsPictures },
        ScenarioCase { "supervisor_events", "hu", kSupervisorEventsCovered, kSupervisorEventsPictures },
        ScenarioCase { "frame_day", "en", kFrameDayCovered, {} },
        ScenarioCase { "frame_day", "hu", kFrameDayCovered, {} },
        ScenarioCase { "options_day", "en", kOptionsDayCovered, kOptionsDayPictures },
        ScenarioCase { "options_day", "hu", kOptionsDayCovered, kOptionsDayPictures },
        ScenarioCase { "trader_filters", "en", kTraderFiltersCovered, kTraderFiltersPictures },
        ScenarioCase { "trader_filters", "hu", kTraderFiltersCovered, kTraderFiltersPictures },
        ScenarioCase { "manager_filters", "en", kManagerFiltersCovered, kManagerFiltersPictures },
        ScenarioCase { "manager_filters", "hu", kManagerFiltersCovered, kManagerFiltersPictures },
        ScenarioCase { "supervisor_filters", "en", kSupervisorFiltersCovered, kSupervisorFiltersPictures },
        ScenarioCase { "supervisor_filters", "hu", kSupervisorFiltersCovered, kSupervisorFiltersPictures },
        ScenarioCase { "trading_supervision", "en", kTradingSupervisionCovered, kTradingSupervisionPictures },
        ScenarioCase { "trading_supervision", "hu", kTradingSupervisionCovered, kTradingSupervisionPictures },
        ScenarioCase { "commands_more", "en", kCommandsMoreCovered, kCommandsMorePictures },
        ScenarioCase { "commands_more", "hu", kCommandsMoreCovered, kCommandsMorePictures },
        ScenarioCase { "menu_keys", "en", kMenuKeysCovered, { "e2e-menu-cash-position" } },
        ScenarioCase { "menu_keys", "hu", kMenuKeysCovered, { "e2e-menu-cash-position" } },
        ScenarioCase { "frame_options", "en", kFrameOptionsCovered, kFrameOptionsPictures },
        ScenarioCase { "frame_options", "hu", kFrameOptionsCovered, kFrameOptionsPictures }),
    CaseName);

// Two workstations on one exchange: the proposer's kv32 keeps running while
// the counterparty's own kv32, in a settings folder of its own, confirms the
// deal; both then see it Matched with its trade.
class DealBetweenWorkstations : public Scenarios, public ::testing::WithParamInterface<const char*> { };

// Runs two players at once, each from a settings folder of its own. The confirmer starts only once
// the proposer's log shows that it is waiting for the match. Both coverage logs are kept before
// anything is asserted.
TEST_P(DealBetweenWorkstations, TheCounterpartyConfirmsInASecondKv32)
{
    const std::string language = GetParam();
    UseLanguage(language);
    const std::string ini = readFile(path("kv32.ini"));
    // Each workstation's settings, logs and coverage in its own folder.
    const auto workstation = [&](const std::string& name) {
        // The variables are set in this process's own environment just before the spawn, so each
        // child inherits its own folder. The second call overwrites them for whatever runs after
        // it.
        const std::string folder = path(name);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/kv32.ini") << ini;
        // Each workstation gets its own copy of the ini read from the test folder, and so the same
        // router.
        setenv("VEXA_INI_DIR", folder.c_str(), 1);
        setenv("kv3userpath", folder.c_str(), 1);
        const std::string scenario = kv32e2e::ScenarioDir() + "/" + name + ".txt";
        return StartPlayer({ "--shots", shotDir, "--coverage", folder + "/coverage.txt", scenario },
            folder + "/player-" + language + ".out");
    };
    const StartedPlayer proposer = workstation("deal_propose");
    // The counterparty starts once the proposer's deal is open and he waits for it to match.
    const auto proposerWaits
        = [&] { return readFile(proposer.logPath).find("expect-row E2EDEAL2 Matched") != std::string::npos; };
    // The player writes each step's text to its log as it runs it, so that line appears once the
    // proposer has reached its wait. The wait also stops when the proposer has ended, for example
    // after a failure. waiting is true only when the text really appeared, and not merely because
    // the proposer ended.
    const bool waiting
        = routertest::waitUntil([&] { return proposerWaits() || Ended(proposer); }, std::chrono::seconds(180))
        && proposerWaits();
    PlayerRun confirmer;
    // When the proposer never reached its wait, the confirmer is not started, and its code stays
    // -1.
    if (waiting)
        confirmer = FinishPlayer(workstation("deal_confirm"));
    // The proposer is collected only after the confirmer has finished, because it waits for the
    // confirmation to arrive.
    const PlayerRun proposed = FinishPlayer(proposer);
    std::printf("deal between workstations (%s): %lld ms, %lld ms\n", language.c_str(), proposed.ms, confirmer.ms);
    // The coverage logs are kept before the assertions, so that a failing run still leaves them
    // behind.
    for (const char* name : { "deal_propose", "deal_confirm" }) {
        const std::filesystem::path kept
            = std::filesystem::path(kv32e2e::CoverageDir()) / (std::string(name) + "-" + language + ".txt");
        std::filesystem::create_directories(kept.parent_path());
        std::ofstream(kept, std::ios::trunc) << readFile(path(name) + "/coverage.txt");
    }
    ASSERT_TRUE(waiting) << "the proposer never came to wait for the match\n" << readFile(proposer.logPath);
    EXPECT_EQ(confirmer.code, 0) << confirmer.log;
    EXPECT_EQ(proposed.code, 0) << proposed.log;
    const std::string proposerCoverage = readFile(path("deal_propose") + "/coverage.txt");
    const std::string confirmerCoverage = readFile(path("deal_confirm") + "/coverage.txt");
    for (const char* line : { "table 10", "table 9", "command 32970 run", "dialog 115 button 1", "sent 134" })
        EXPECT_NE(proposerCoverage.find(std::string(line) + "\n"), std::string::npos) << line;
    for (const char* line : { "table 10", "table 9", "command 32971 run", "dialog 197 button 1", "sent 157" })
        EXPECT_NE(confirmerCoverage.find(std::string(line) + "\n"), std::string::npos) << line;
    // The confirmation may show up only in the confirmer's log, which shows that the second
    // process, and not the first, sent it.
    EXPECT_EQ(proposerCoverage.find("sent 157\n"), std::string::npos) << "the confirmation is the other's";
    EXPECT_TRUE(std::filesystem::exists(shotDir + "/e2e-deal-confirm-" + language + ".png"));
}

// The instances are named "en" and "hu".
INSTANTIATE_TEST_SUITE_P(Languages, DealBetweenWorkstations, ::testing::Values("en", "hu"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// What a user sets survives the logoff and the end of the program: the first run sets it,
// the second (a new process) finds every value again. The settings folder lies apart from
// the working folder; the second run writes the settings folder's files byte for byte as
// the first left them, and neither run writes into the working folder.
TEST_F(Scenarios, WhatAUserSetsComesBackInTheNextRun)
{
    // The settings folder and the working folder lie apart, and the working directory is changed
    // to the working folder during the runs. A file written relative to the working directory
    // would therefore show up there.
    const std::string settings = path("settings");
    const std::string work = path("work");
    std::filesystem::create_directories(settings);
    std::filesystem::create_directories(work);
    setenv("kv3userpath", settings.c_str(), 1);
    // The English board names of the user.
    std::ofstream(settings + "/EnBoardNames.txt", std::ios::binary)
        << "MAIN Main Board\r\nBLCK Block Board\r\n";
    // Maps each regular file's path, relative to the folder and searched at any depth, to its
    // bytes.
    const auto folderBytes = [](const std::string& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), folder).string()]
                    = readFile(entry.path().string());
        return files;
    };
    const std::filesystem::path startFolder = std::filesystem::current_path();
    // The directory is set back right after the loop and before any ASSERT, because an ASSERT
    // returns from the test and would leave the process in the wrong folder.
    std::filesystem::current_path(work);
    std::vector<PlayerRun> runs;
    std::map<std::string, std::string> afterFirst;
    for (const char* name : { "keep_first", "keep_second" }) {
        const std::string file = kv32e2e::ScenarioDir() + "/" + name + ".txt";
        // The coverage log is removed before each run, so each kept copy holds that run alone.
        std::filesystem::remove(path("coverage.txt")); // each run's log apart
        runs.push_back(Play(file, "en"));
        const std::filesystem::path kept
            = std::filesystem::path(kv32e2e::CoverageDir()) / (std::string(name) + "-en.txt");
        std::filesystem::create_directories(kept.parent_path());
        std::ofstream(kept, std::ios::trunc) << Coverage();
        // The snapshot is taken after the first run only. It is the standard against which the
        // second run's files are compared.
        if (afterFirst.empty())
            afterFirst = folderBytes(settings);
        // After a failed run the loop stops, so the second run never starts from a broken state.
        // The ASSERT below then reports the failure.
        if (runs.back().code != 0)
            break;
    }
    std::filesystem::current_path(startFolder);
    for (const PlayerRun& run : runs)
        ASSERT_EQ(run.code, 0) << run.log;
    ASSERT_EQ(runs.size(), 2u);
    const std::map<std::string, std::string> afterSecond = folderBytes(settings);
    // These files must exist after the first run; each is checked by its name relative to the
    // settings folder.
    for (const char* file : { "BRK1T1.kvs", "BRK1T1.wks", "BRK1T1.kvd", "BRK1T1.pob", "firms.kva",
             "users.kva", "secs.kva", "logs.kvl", "ordcount.kva" })
        EXPECT_TRUE(afterFirst.count(file)) << file << " was not written by the first run";
    for (const auto& [file, bytes] : afterFirst) {
        const auto again = afterSecond.find(file);
        ASSERT_NE(again, afterSecond.end()) << file << " is gone after the second run";
        // mismatch finds the first differing byte for the message. Two files of 100 and 102 bytes
        // that agree on the first 100 report "first at byte 100".
        const auto [first, second]
            = std::mismatch(bytes.begin(), bytes.end(), again->second.begin(), again->second.end());
        EXPECT_TRUE(again->second == bytes)
            << file << " differs after the second run: " << bytes.size() << " bytes, then "
            << again->second.size() << ", first at byte " << (first - bytes.begin());
    }
    // A file that only the second run wrote counts as a failure too.
    for (const auto& [file, bytes] : afterSecond)
        EXPECT_TRUE(afterFirst.count(file)) << file << " appeared in the second run";
    EXPECT_TRUE(folderBytes(work).empty()) << "something was written into the working folder";
}

TEST_F(Scenarios, AFailingStepNamesItsLineAndLeavesAPictureAndTheTrace)
{
    const std::string file = path("missing-row.txt");
    std::ofstream(file) << "allow-dialog 151 2\nallow-dialog 195 2\nallow-dialog 130 2\n"
                           "logon BRK1T1\n# the orders window\nopen 8\nexpect-row NO-SUCH-ORDER\nclose\n";
    // The failure's picture goes to the test's own folder, never to KV32_SHOT_DIR.
    shotDir = path("shots"); // a failure's picture never goes among the documented ones
    // A two-second step time bounds the wait for the missing row.
    const PlayerRun run = Play(file, "en", { "--step-seconds", "2" });
    EXPECT_EQ(run.code, 1) << run.log;
    EXPECT_NE(
        run.log.find("scenario FAILED at missing-row.txt:7: expect-row NO-SUCH-ORDER"), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("no such row; the rows:"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("  trace:"), std::string::npos) << run.log;
    // A failure's picture is named "failed-", then the scenario file, its line and the language.
    EXPECT_TRUE(std::filesystem::exists(shotDir + "/failed-missing-row.txt-7-en.png"));
    // The steps after the failing one never ran; what ran before is in the coverage log.
    EXPECT_EQ(run.log.find("missing-row.txt:8: close"), std::string::npos) << run.log;
    EXPECT_NE(Coverage().find("table 8\n"), std::string::npos) << Coverage();
}

// A second workstation that cannot play its part, and a box the scenario holds for that never
// comes up, fail their own step, named by its line, after a bounded wait; nothing after it runs.
TEST_F(Scenarios, APeerOrAHeldBoxThatFailsNamesItsLine)
{
    // An approval of an order that does not exist: the host refuses it.
    std::ofstream(path("peer-refused.txt"))
        << "logon BRK1T2 Pass-BRK1T2\ntransaction 133 =999999:12 \"\":12\nexpect accepted\n";
    // A step's time bounds the peer's whole session (its logon too), which a loaded machine
    // under the sanitizers may take seconds for; the box that never comes waits all of it.
    const struct {
        // name gives the scenario file, step is the word-for-word text of its fifth line, failure
        // is part of the expected message, and stepSeconds bounds each step.
        const char* name;
        const char* step;
        const char* failure;
        const char* stepSeconds;
    } cases[] = {
        { "peer-missing", "peer no-such-peer.txt", "there is no peer script", "2" },
        { "peer-refused", "peer peer-refused.txt", "a line of the peer's script failed", "30" },
        { "box-never", "box \"no such question\"", "no message box with \"no such question\" came up", "2" },
    };
    shotDir = path("shots");
    for (const auto& c : cases) {
        const std::string file = path(std::string(c.name) + ".txt");
        std::ofstream(file) << "allow-dialog 151 2\nallow-dialog 195 2\nallow-dialog 130 2\nlogon BRK1T1\n"
                            << c.step << "\nopen 8\n";
        const PlayerRun run = Play(file, "en", { "--step-seconds", c.stepSeconds });
        EXPECT_EQ(run.code, 1) << c.name << "\n" << run.log;
        const std::string where = std::string(c.name) + ".txt:5: ";
        EXPECT_NE(run.log.find("scenario FAILED at " + where + c.step), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(c.failure), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find(std::string(c.name) + ".txt:6: open 8"), std::string::npos) << run.log;
    }
}

TEST_F(Scenarios, AFileThatDiffersFailsItsStepWithBothSizes)
{
    // The fetched file ends in "\r\n" and has 21 bytes; the sent file ends in "\n" and has 20.
    std::ofstream(path("fetched.txt"), std::ios::binary) << "Negyed\xE9ves jelent\xE9s\r\n";
    std::ofstream(path("sent.txt"), std::ios::binary) << "Negyed\xE9ves jelent\xE9s\n";
    const std::string file = path("file-differs.txt");
    std::ofstream(file) << "# the download\nexpect-file ${kv3userpath}/sent.txt ${kv3userpath}/sent.txt\n"
                           "expect-file ${kv3userpath}/fetched.txt ${kv3userpath}/sent.txt\nlogon BRK1T1\n";
    shotDir = path("shots");
    const PlayerRun run = Play(file, "en", { "--step-seconds", "1" });
    EXPECT_EQ(run.code, 1) << run.log;
    EXPECT_NE(run.log.find("scenario FAILED at file-differs.txt:3: expect-file"), std::string::npos) << run.log;
    // The message gives the file's size, then the expected size.
    EXPECT_NE(run.log.find("fetched.txt has 21 bytes that differ from the 20 expected"), std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("file-differs.txt:4: logon"), std::string::npos) << run.log;
}

TEST(ScenarioFiles, MistakesAreNamedByTheirLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        { "logon BRK1T1\nfly away\n", "s.txt:2: unknown step \"fly\"" },
        { "# comment\n\nopen\n", "s.txt:3: wrong number of words; the step is: open TABLE-ID" },
        { "set 104 \"2774.50\n", "s.txt:1: a quoted text is not closed" },
        { "open 8 9\n", "s.txt:1: wrong number of words" },
    };
    for (const auto& c : cases) {
        const ScenarioParse parsed = ParseScenario(c.text, "s.txt");
        // Each error starts with the file name and the line; text may follow after the part
        // compared.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.text << " gave: " << parsed.error;
    }
    // Leading spaces and CRLF line ends are accepted. The comment line is skipped but still
    // counted, so the set step is at g.txt:2. A doubled quote inside a quoted word reads as one
    // quote.
    const ScenarioParse good
        = ParseScenario("  # a user\r\nset 1000 \"Fő tábla\"\r\nexpect-box \"say \"\"hi\"\"\"\n", "g.txt");
    ASSERT_EQ(good.error, "");
    ASSERT_EQ(good.steps.size(), 2u);
    EXPECT_EQ(good.steps[0].args, (std::vector<std::string> { "1000", "Fő tábla" }));
    EXPECT_EQ(good.steps[0].Where(), "g.txt:2");
    EXPECT_EQ(good.steps[1].args[0], "say \"hi\"");
}

TEST(ScenarioFiles, WordsTakeValuesFromTheEnvironment)
{
    setenv("KV32_SCENARIO_WORD", "/tmp/x", 1);
    unsetenv("KV32_SCENARIO_NOWORD");
    const struct {
        const char* word;
        const char* expanded;
        const char* missing;
    } cases[] = {
        { "${KV32_SCENARIO_WORD}/a.txt", "/tmp/x/a.txt", "" },
        { "a${KV32_SCENARIO_WORD}b${KV32_SCENARIO_WORD}", "a/tmp/xb/tmp/x", "" },
        { "no ${ variable", "no ${ variable", "" },
        { "${KV32_SCENARIO_NOWORD}/a", "", "KV32_SCENARIO_NOWORD" },
        { "${}", "", "" },
    };
    for (const auto& c : cases) {
        std::string word = c.word;
        std::string missing;
        // ExpandEnvironment replaces each ${NAME} with its value and leaves an unclosed "${" as it
        // is. An unset variable fails with its name in missing, and "${}" fails with missing left
        // empty.
        const bool ok = ExpandEnvironment(word, missing);
        // The cases expect success exactly where they give a non-empty expansion.
        EXPECT_EQ(ok, *c.expanded != '\0') << c.word;
        if (ok) {
            EXPECT_EQ(word, c.expanded) << c.word;
        } else {
            EXPECT_EQ(missing, c.missing) << c.word;
        }
    }
    unsetenv("KV32_SCENARIO_WORD");
}

TEST(ScenarioFiles, EveryShippedScenarioReads)
{
    int files = 0;
    // Only the ".txt" files in the scenario folder are read.
    for (const auto& entry : std::filesystem::directory_iterator(kv32e2e::ScenarioDir())) {
        if (entry.path().extension() != ".txt")
            continue;
        ++files;
        // Each file must parse without error and hold at least one step.
        const ScenarioParse parsed = LoadScenario(entry.path().string());
        EXPECT_EQ(parsed.error, "") << entry.path();
        EXPECT_FALSE(parsed.steps.empty()) << entry.path();
    }
    // At least one file must be found, so an empty or wrong folder cannot pass.
    EXPECT_GT(files, 0);
}

} // namespace
