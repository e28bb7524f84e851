// The player's step that has the test harness restart the host: the harness
// watches a folder for the request, stops the exchange, starts it again and
// answers; the player waits meanwhile without running the event loop, so the
// workstation sends nothing to a host that is away.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "scenario_player.h"

void CScenarioPlayer::RestartHost(const ScenarioStep& step)
{
    namespace fs = std::filesystem;
    const char* folder = std::getenv("KV32_SCENARIO_HOST_CONTROL");
    if (folder == nullptr || *folder == '\0')
        return Fail(step, "no harness restarts the host: KV32_SCENARIO_HOST_CONTROL is not set");
    const fs::path request = fs::path(folder) / "restart-host";
    const fs::path done = fs::path(folder) / "restart-host.done";
    std::error_code ec;
    fs::remove(done, ec);
    std::ofstream(request) << "restart\n";
    constexpr int kSeconds = 120;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds);
    for (int round = 0; round < kSeconds * 20 && !fs::exists(done, ec); ++round) {
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!fs::exists(done, ec))
        return Fail(step, "the host was not started again within " + std::to_string(kSeconds) + " s");
    fs::remove(done, ec);
}
