// The data set generator as a user starts it from a shell: asking for help prints the usage
// and writes nothing, and an argument it does not know is refused before anything is written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "router_test_support.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

class DatagenCommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        work_ = fs::temp_directory_path() / ("datagen_cli_" + std::to_string(::getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override { fs::remove_all(work_); }

    // Runs the generator in the scratch folder, so that a folder it makes lands there.
    CliRun run(const std::string& args) const
    {
        const std::string command = "cd '" + work_.string() + "' && timeout 60 '" + routertest::binDir()
            + "/exchange_datagen' " + args + " > out.txt 2> err.txt";
        CliRun r;
        const int status = std::system(command.c_str());
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = read("out.txt");
        r.err = read("err.txt");
        return r;
    }

    // What the generator left in the scratch folder besides its captured output.
    std::vector<std::string> written() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work_)) {
            const std::string name = entry.path().filename().string();
            if (name != "out.txt" && name != "err.txt")
                names.push_back(name);
        }
        return names;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(work_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path work_;
};

TEST_F(DatagenCommandLine, HelpPrintsTheUsageAndWritesNothing)
{
    for (const char* args : { "--help", "-h", "big --help", "--securities 50 --help" }) {
        SCOPED_TRACE(args);
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("usage: exchange_datagen folder"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("--securities"), std::string::npos) << r.out;
        EXPECT_TRUE(written().empty()) << written().front();
    }
}

TEST_F(DatagenCommandLine, AnUnknownOptionOrAMissingFolderIsRefusedBeforeAnythingIsWritten)
{
    for (const char* args : { "", "--verbose", "--orders 10", "set --securities", "set --securities 0",
             "set other", "--folder set" }) {
        SCOPED_TRACE(args);
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.err.find("usage: exchange_datagen folder"), std::string::npos) << r.err;
        EXPECT_TRUE(written().empty()) << written().front();
    }
}

} // namespace
