// Root reads a file without read permission and writes into a read-only folder, so the cases
// that need such a refusal cannot see it as root. Run as root, such a case runs again in a child
// process under an unprivileged user: the test program itself, started anew with only that case
// selected, its own scratch folders made by the child. The case then runs under root too (CI).
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace kvtest {

// The user and group "nobody".
inline constexpr uid_t kUnprivilegedId = 65534;
// A whole logon, a day's work and a logoff twice over take seconds; a child that runs longer hangs.
inline constexpr std::chrono::seconds kUnprivilegedRunLimit { 240 };

inline bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// Whether the unprivileged user can reach the test program and the folders it reads: a clone
// in root's own home cannot be, and the rerun would then fail for a reason that is not the case's.
inline bool UnprivilegedUserReachesTheTree()
{
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec)
        return false;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)
            ::_exit(1);
        bool reaches = ::access(exe.c_str(), X_OK) == 0;
        for (const char* name : { "KV_SOURCE_DIR", "KV_BIN_DIR" })
            if (const char* folder = std::getenv(name); folder != nullptr && *folder != '\0')
                reaches = reaches && ::access(folder, R_OK | X_OK) == 0;
        ::_exit(reaches ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the current test case in a child process as the unprivileged user and waits for it;
// success when the child's run of the case passed.
inline ::testing::AssertionResult RunThisTestUnprivileged()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    // The child's named objects and persist server apart from the parent's, which root owns.
    const char* space = std::getenv("PLINTH_NAMESPACE");
    const std::string childSpace = std::string(space != nullptr ? space : "kvtest") + ".u"
        + std::to_string(kUnprivilegedId) + "." + std::to_string(::getpid());
    // The child's report says whether it ran the case at all (a filter that selects nothing passes).
    std::string folder = (std::filesystem::temp_directory_path() / "kvunpriv.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr || ::chmod(folder.c_str(), 0777) != 0)
        return ::testing::AssertionFailure() << "no folder for the unprivileged run's report";
    const std::string report = folder + "/report.json";
    std::string reportArg = "--gtest_output=json:" + report;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        ::setenv("PLINTH_NAMESPACE", childSpace.c_str(), 1);
        ::setenv("HOME", "/tmp", 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)
            ::_exit(126);
        char exe[] = "/proc/self/exe";
        std::string filterArg = filter;
        char* argv[] = { exe, filterArg.data(), reportArg.data(), nullptr };
        ::execv(exe, argv);
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kUnprivilegedRunLimit;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return ::testing::AssertionFailure()
                << "the unprivileged run did not end within " << kUnprivilegedRunLimit.count() << " s";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(report);
    const std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure()
            << "the unprivileged run of " << filter << " failed (status " << status << ")";
    if (text.find("\"tests\": 1,") == std::string::npos || text.find("\"failures\": 0,") == std::string::npos
        || text.find("\"result\": \"SKIPPED\"") != std::string::npos)
        return ::testing::AssertionFailure() << "the unprivileged run did not run " << filter << " whole:\n"
                                             << text;
    return ::testing::AssertionSuccess();
}

} // namespace kvtest

// Under root, runs the case again as the unprivileged user and ends it; skipped, with the reason,
// only where that user cannot reach the test program at all.
#define KV_RERUN_UNPRIVILEGED_AND_RETURN()                                                          \
    do {                                                                                           \
        if (!kvtest::UnprivilegedUserReachesTheTree())                                             \
            GTEST_SKIP() << "the unprivileged user cannot reach the test program or its folders";  \
        EXPECT_TRUE(kvtest::RunThisTestUnprivileged());                                            \
        return;                                                                                    \
    } while (0)
