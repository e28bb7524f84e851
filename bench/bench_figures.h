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

// Narrows the process to the first `count` processors it may run on, so that
// both sides of every comparison, and the router and host processes it starts
// (which inherit the set), share the same processors. Returns them as text.
inline std::string pinToProcessors(int count)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return "unchanged";
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    std::string names;
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        CPU_SET(cpu, &chosen);
        names += (taken++ > 0 ? "," : "") + std::to_string(cpu);
    }
    if (sched_setaffinity(0, sizeof chosen, &chosen) != 0)
        return "unchanged";
    return names;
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
