#pragma once
// Helpers of kv32_logon_bench's contended case: two cores of the machine shared by the host's
// processes, the workstation and two busy loops, and the CPU time a process used.
#include <pthread.h>
#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace exbench {

// Seconds of CPU (user and system) a process has used so far; -1 when it is gone.
inline double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The fields after the command's name, which may hold blanks and parentheses.
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = close + 2; i <= stat.size(); ++i) {
        if (i == stat.size() || stat[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += stat[i];
        }
    }
    // state is the first field after the name; utime and stime are the 12th and 13th after it.
    if (fields.size() < 13)
        return -1;
    const double ticks = std::atof(fields[11].c_str()) + std::atof(fields[12].c_str());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The first two CPUs this process may run on, as a set; empty when it has fewer.
inline cpu_set_t twoCores(bool& ok)
{
    cpu_set_t mine;
    CPU_ZERO(&mine);
    cpu_set_t two;
    CPU_ZERO(&two);
    ok = false;
    if (sched_getaffinity(0, sizeof mine, &mine) != 0)
        return two;
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &mine)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ok = taken == 2;
    return two;
}

// Every thread of a running process on the given CPUs (a process's threads each have their own
// affinity; threads made later inherit their maker's).
inline bool pinProcess(pid_t pid, const cpu_set_t& cpus)
{
    bool all = true;
    std::error_code ec;
    for (const auto& task :
        std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        const pid_t tid = static_cast<pid_t>(std::atol(task.path().filename().c_str()));
        all = sched_setaffinity(tid, sizeof cpus, &cpus) == 0 && all;
    }
    return all && !ec;
}

// While it lives: this process's own thread (so the programs it starts meanwhile inherit it) on
// the two cores, with two busy loops beside it, one on each; afterwards as it was.
class Contention {
public:
    explicit Contention(const cpu_set_t& two)
    {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        sched_setaffinity(0, sizeof two, &two);
        int started = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && started < 2; ++cpu) {
            if (!CPU_ISSET(cpu, &two))
                continue;
            ++started;
            m_loops.emplace_back([this, cpu] {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                pthread_setaffinity_np(pthread_self(), sizeof one, &one);
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
        }
    }
    ~Contention()
    {
        m_stop = true;
        for (std::thread& t : m_loops)
            t.join();
        sched_setaffinity(0, sizeof m_saved, &m_saved);
    }
    Contention(const Contention&) = delete;
    Contention& operator=(const Contention&) = delete;

private:
    cpu_set_t m_saved {};
    std::atomic<bool> m_stop { false };
    std::vector<std::thread> m_loops;
};

} // namespace exbench
