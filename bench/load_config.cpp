// Loads a configuration file as the programs do and reports how long loading took, the peak
// memory of the process and what was loaded, for the configuration-loading benchmark.
//
//   load_config FILE      (prints "WALL_SECONDS CPU_SECONDS PEAK_KIB LINKS ECHOAREAS SUBSCRIPTIONS")

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "config/loading.h"

namespace {

// User and system time of the process so far, in seconds.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: load_config FILE\n", stderr);
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    double cpuStart = cpuSeconds();
    ConfigLoadResult result = loadConfigWithStatus(std::string(argv[1]));
    double cpu = cpuSeconds() - cpuStart;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!result.config) return result.exitStatus ? result.exitStatus : 1;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::size_t subscriptions = 0;
    for (const AreaRecord& area : result.config->echoAreas) subscriptions += area.downlinks.size();
    std::printf("%.4f %.4f %ld %zu %zu %zu\n", took.count(), cpu, usage.ru_maxrss,
                result.config->links.size(), result.config->echoAreas.size(), subscriptions);
    result.config.reset();
    return 0;
}
