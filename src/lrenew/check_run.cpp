#include "src/lrenew/check_run.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {

constexpr std::int32_t kWeek = 7;

// The day-numbered update files of one stem, or why there are none.
struct StemFiles {
    std::string directory;
    std::vector<std::string> names;
    std::string problem;
};

std::optional<StemFiles> stemFiles(const std::optional<std::string>& stem) {
    if (!stem) return std::nullopt;
    PathParts split = splitPath(*stem, kStemSeparators);
    StemFiles files{split.directory, {}, {}};
    if (std::optional<FileList> list = find_nodelistfiles(split.directory, split.name, true, &files.problem))
        files.names = list->names;
    return files;
}

// The files of `files` whose extension names day count `day` (plain or packed), each described
// as `what` for that day.
void addCandidates(std::vector<std::string>& out, const std::optional<StemFiles>& files, std::int32_t day,
                   const char* what) {
    if (!files) return;
    int expected = dayOfYear(day);
    for (const std::string& name : files->names) {
        DayMatch match = matchDayExtension(name, expected);
        if (match == DayMatch::None) continue;
        out.push_back(files->directory + name + " (" + what + " of day " + dayExtension(expected) +
                      (match == DayMatch::Packed ? ", packed)" : ")"));
    }
}

void printProblems(const std::optional<StemFiles>& files) {
    if (files && !files->problem.empty()) std::printf("  %s\n", files->problem.c_str());
}

void printList(const char* heading, const std::vector<std::string>& items) {
    std::printf("  %s\n", heading);
    for (const std::string& item : items) std::printf("    %s\n", item.c_str());
}

void checkNodelist(const ConfigRecord& config, std::size_t index, std::int32_t today) {
    const NodelistDef& def = config.nodelists[index];
    std::optional<StemFiles> diffs = stemFiles(def.diffUpdateStem);
    std::optional<StemFiles> fulls = stemFiles(def.fullUpdateStem);
    std::optional<std::string> instance = findNodelist(config, index);

    if (!instance) {
        std::printf("%s: no list in %s\n", def.name.c_str(), config.nodelistDir->c_str());
        printProblems(fulls);
        if (!fulls) {
            std::printf("  no fullupdate configured to create one\n");
        } else if (fulls->names.empty()) {
            std::printf("  a run would copy the full update %s if it existed\n", def.fullUpdateStem->c_str());
        } else {
            std::vector<std::string> names;
            for (const std::string& name : fulls->names) names.push_back(fulls->directory + name);
            printList("a run would create it from the newest of these full updates:", names);
        }
        return;
    }

    std::int32_t date = read_header_date(*instance);
    std::int32_t age = today - date;
    std::printf("%s: %s of %s (day %s), %d days old\n", def.name.c_str(), instance->c_str(),
                isoDate(date).c_str(), dayExtension(dayOfYear(date)).c_str(), int(age));
    printProblems(diffs);
    printProblems(fulls);
    if (!diffs && !fulls) {
        std::printf("  neither diffupdate nor fullupdate configured: a run cannot update it\n");
        return;
    }
    std::vector<std::string> candidates;
    if (age < kWeek) {
        std::printf("  current; the next list is due %s (day %s)\n", isoDate(date + kWeek).c_str(),
                    dayExtension(dayOfYear(date + kWeek)).c_str());
        addCandidates(candidates, diffs, date + kWeek, "nodediff");
        addCandidates(candidates, fulls, date + kWeek, "full list");
        if (!candidates.empty()) printList("already here for it:", candidates);
        return;
    }
    for (std::int32_t day = date + kWeek; day <= today; day += kWeek) {
        addCandidates(candidates, diffs, day, "nodediff");
        addCandidates(candidates, fulls, day, "full list");
    }
    if (candidates.empty())
        std::printf("  waiting: no update file for the weeks since %s\n", isoDate(date + kWeek).c_str());
    else
        printList("a run would try, week by week:", candidates);
}

}  // namespace

int checkRun(const ConfigRecord& config, std::int32_t today) {
    // Nothing of the check may reach a log or the screen but what it prints itself.
    installLog(std::make_unique<LogState>());
    if (!config.nodelistDir) {
        std::printf("No nodelist directory configured in meshrc\n");
        return 8;
    }
    if (config.nodelists.empty()) {
        std::printf("No nodelist configured in meshrc\n");
        return 8;
    }
    std::printf("Configuration is good. Today is %s (day %s).\n", isoDate(today).c_str(),
                dayExtension(dayOfYear(today)).c_str());
    for (std::size_t index = 0; index < config.nodelists.size(); ++index) checkNodelist(config, index, today);
    installLog(nullptr);
    return 0;
}
