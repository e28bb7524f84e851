// What the attachment folder holds once the FTP stand-in has ended the uploads under way,
// for tests that read the site after a transfer.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace exchangetest {

// The names in the folder once the server has ended the transfers under way: its hidden
// ".part" file of an upload goes when the upload ends (bounded wait).
inline std::vector<std::string> SettledNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (int i = 0; i < 500; ++i) {
        names.clear();
        bool receiving = false;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
            receiving = receiving || entry.path().extension() == ".part";
        }
        if (!receiving)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace exchangetest
