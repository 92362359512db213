#include "src/lrenew/diff_update.h"

#include <optional>

#include "helpers/env.h"
#include "helpers/log.h"
#include "src/lrenew/day_numbers.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/unpacking.h"
#include "src/lrenew/update_stem.h"

namespace {

std::string theDifferPath = "lpatch";

// A list this many days old or younger needs no update.
constexpr std::int32_t kWeek = 7;
// A list more than this many days old that could not be updated is reported.
constexpr std::int32_t kTwoWeeks = 14;

// The update files found for one stem.
struct UpdateFiles {
    UpdateStem stem;
    std::optional<FileList> list;
};

UpdateFiles findUpdateFiles(const std::optional<std::string>& stem) {
    UpdateFiles files;
    if (!stem) return files;
    files.stem = splitStem(*stem);
    files.list = find_nodelistfiles(files.stem.directory, files.stem.base, true);
    return files;
}

// Runs the differ on `nodediff` when its header shows it applies to a list of day `current`;
// true when the differ wrote the new list.
bool applyNodediff(const std::string& instance, std::int32_t current, const std::string& nodediff) {
    if (read_header_date(nodediff) != current) {
        writeLog('C', "%s is not applicable to %s", instance.c_str(), nodediff.c_str());
        return false;
    }
    writeLog('C', "Found diff update: %s", nodediff.c_str());
    const std::string& differ = differPath();
    std::string commandLine = differ + " -n " + instance + " " + nodediff;
    writeLog('6', "Executing diff processor (%s)", commandLine.c_str());
    int code = env().runProgram({differ, "-n", instance, nodediff});
    if (code != 0) {
        writeLog('A', "Diff processor returned exit code '%d'", code);
        return false;
    }
    return true;
}

// Tries the nodediffs of `diffs` that produce the issue of day of year `expected`.
bool tryNodediffs(const ConfigRecord& config, UpdateFiles& diffs, const std::string& instance,
                  std::int32_t current, int expected, const std::string& tempDir) {
    for (const std::string& name : diffs.list->names) {
        writeLog('a', "Checking %s%s", diffs.stem.directory.c_str(), name.c_str());
        std::optional<std::string> nodediff =
            get_uncompressed_filename(config, diffs.stem.directory, name, tempDir, expected);
        writeLog('a', "ufn is: %s", nodediff ? nodediff->c_str() : "(null)");
        if (nodediff && applyNodediff(instance, current, *nodediff)) return true;
    }
    return false;
}

}  // namespace

void setDifferPath(std::string path) { theDifferPath = std::move(path); }

const std::string& differPath() { return theDifferPath; }

int do_update(const ConfigRecord& config, std::size_t index, std::string instancePath,
              std::int32_t today, const std::string& tempDir) {
    writeLog('U', "do_update()");
    const NodelistDef& def = config.nodelists[index];
    std::optional<std::string> instance = std::move(instancePath);
    std::int32_t current = read_header_date(*instance);
    if (current == -1) return 0;
    if (today - current < kWeek) {
        writeLog('C', "%s younger than 7 days, no update necessary", instance->c_str());
        return 1;
    }

    UpdateFiles diffs = findUpdateFiles(def.diffUpdateStem);
    UpdateFiles fulls = findUpdateFiles(def.fullUpdateStem);

    if (!diffs.list && !fulls.list && def.fullUpdateStem) return copy_plain_full_update(config, index, "do_update");

    int result = 1;
    bool checkDiffs = true;
    std::int32_t day = current + kWeek;
    while (day <= today && instance) {
        int expected = dayOfYear(day);
        bool applied = false;
        bool hardFailure = false;

        if (checkDiffs && diffs.list)
            applied = tryNodediffs(config, diffs, *instance, current, expected, tempDir);

        if (!applied && fulls.list) {
            for (std::size_t j = 0; j < fulls.list->count() && !applied; ++j) {
                writeLog('a', "Checking %s%s", fulls.stem.directory.c_str(),
                         fulls.list->names[j].c_str());
                switch (try_full_update(config, &*instance, fulls.stem.directory, *fulls.list, j,
                                        tempDir, day, index)) {
                    case kFullUpdateHardFailure:
                        result = 0;
                        hardFailure = true;
                        break;
                    case kFullUpdateOldKept:
                        result = 0;
                        applied = true;
                        break;
                    case kFullUpdateApplied:
                        applied = true;
                        break;
                    default:
                        break;
                }
            }
        }

        if (!applied) {
            if (hardFailure) break;
            checkDiffs = false;
            day += kWeek;
            continue;
        }

        checkDiffs = true;
        instance = findNodelist(config, index);
        if (!instance) {
            writeLog('A', "Instance of nodelist %s vanished during update!?", def.name.c_str());
            result = 0;  // the list that was there is gone: never report that as success
            break;
        }
        std::int32_t date = read_header_date(*instance);
        if (date == -1) {
            instance.reset();
            result = 0;
            break;
        }
        if (date <= current) {
            writeLog('A', "Nodelist %s still as old as before!?", instance->c_str());
            result = 0;
            break;
        }
        current = date;
        day = current + kWeek;
    }

    if (today - current > kTwoWeeks)
        writeLog('B', "%s is more than two weeks old, but still no way to update it",
                 instance ? instance->c_str() : "(null)");
    return result;
}
