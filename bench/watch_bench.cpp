// Times what watching a list costs an update: the entries of the watched addresses in the old and
// the new list, their comparison, and the count of the change between the two lists.
//
//   watch_bench OLDLIST NEWLIST RUNS [ADDRESS...]   prints the change, the findings and the time
//   watch_bench --counts OLDLIST NEWLIST             prints "ADDED REMOVED CHANGED" only

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "nodelist/list_bytes.h"
#include "nodelist/list_change.h"
#include "nodelist/watch_findings.h"

namespace {

ListBytes readOrExit(const char* path) {
    std::optional<ListBytes> bytes = readListBytes(path);
    if (!bytes) {
        std::perror(path);
        std::exit(1);
    }
    return std::move(*bytes);
}

int usage() {
    std::fputs("usage: watch_bench OLDLIST NEWLIST RUNS [ADDRESS...] | --counts OLDLIST NEWLIST\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--counts") {
        ListChange change = countListChange(readOrExit(argv[2]).text(), readOrExit(argv[3]).text());
        std::printf("%zu %zu %zu\n", change.added, change.removed, change.changed);
        return 0;
    }
    if (argc < 4) return usage();
    std::vector<NodeAddress> watched;
    for (int i = 4; i < argc; ++i) {
        std::optional<NodeAddress> address = parseNodeAddress(argv[i]);
        if (!address) return usage();
        watched.push_back(*address);
    }
    int runs = std::max(1, std::atoi(argv[3]));
    std::vector<double> times, cpuTimes;
    ListChange change;
    std::vector<WatchFinding> findings;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        ListBytes oldText = readOrExit(argv[1]);
        ListSnapshot before = snapshotList(oldText.text(), watched);
        ListBytes newText = readOrExit(argv[2]);
        ListSnapshot after = snapshotList(newText.text(), watched);
        findings = compareWatchedEntries(watched, before.watched, after.watched);
        change = countListChange(before, after);
        cpuTimes.push_back(1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("change: %s (malformed lines: old %zu, new %zu)\n", listChangeText(change).c_str(),
                change.oldMalformed, change.newMalformed);
    for (const WatchFinding& finding : findings)
        std::printf("finding: %s\n", watchFindingMessage(finding, "watched").c_str());
    std::printf("in process, median of %d runs: elapsed %.3f ms, CPU %.3f ms (reading both lists, the watched "
                "entries, the change)\n", runs, times[times.size() / 2], cpuTimes[cpuTimes.size() / 2]);
    return 0;
}
