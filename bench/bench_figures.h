#pragma once
// What every comparing benchmark needs around its figures: the same processors
// for both sides, the machine's load beside the figures, and the spread of
// figures taken in several rounds.
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace vorlbench {

// The first `count` processors this process may run on.
inline std::vector<int> firstProcessors(int count)
{
    std::vector<int> chosen;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return chosen;
    for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(chosen.size()) < count; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            chosen.push_back(cpu);
    }
    return chosen;
}

// Keeps the calling thread (and the threads and processes it starts later,
// which inherit the set) on the given processors. Returns them as text.
inline std::string pinTo(const std::vector<int>& processors)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::string names;
    for (int cpu : processors) {
        CPU_SET(cpu, &set);
        names += (names.empty() ? "" : ",") + std::to_string(cpu);
    }
    if (processors.empty() || sched_setaffinity(0, sizeof set, &set) != 0)
        return "unchanged";
    return names;
}

// Narrows the process to the first `count` processors it may run on, so that
// both sides of every comparison, and the router and host processes it starts,
// share the same processors. Returns them as text.
inline std::string pinToProcessors(int count)
{
    return pinTo(firstProcessors(count));
}

// The load average over the last minute, as /proc/loadavg gives it.
inline std::string loadAverage()
{
    char text[64] = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%63s", text) != 1)
            std::snprintf(text, sizeof text, "?");
        std::fclose(f);
    }
    return text;
}

// The smallest, middle and largest of a set of figures.
struct Spread {
    double min = 0, median = 0, max = 0;
};
inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return { values.front(), values[values.size() / 2], values.back() };
}

} // namespace vorlbench
