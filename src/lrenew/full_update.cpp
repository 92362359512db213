#include "src/lrenew/full_update.h"

#include <cstdio>
#include <optional>

#include "helpers/env.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"
#include "src/lrenew/day_numbers.h"
#include "src/lrenew/unpacking.h"
#include "src/lrenew/update_stem.h"

namespace {

// Days searched backwards from today for a first instance.
constexpr std::int32_t kCreateSearchDays = 3660;

int fullUpdateOk(int outcome) {
    writeLog('U', "try_full_update() OK");
    return outcome;
}

int fullUpdateFailed() {
    writeLog('U', "try_full_update() failed");
    return kFullUpdateHardFailure;
}

}  // namespace

int try_full_update(const ConfigRecord& config, const std::string* instance,
                    const std::string& directory, FileList& fulllist, std::size_t j,
                    const std::string& tempDir, std::int32_t day, std::size_t index) {
    writeLog('U', "try_full_update()");
    if (fulllist.julians[j] == -1) {
        writeLog('U', "try_full_update() failed (fulllist->julians[j]==-1)");
        return kFullUpdateNotApplied;
    }
    int expected = dayOfYear(day);
    bool mismatch = false;
    std::optional<std::string> plain = get_uncompressed_filename(
        config, directory, fulllist.names[j], tempDir, expected, &mismatch);
    writeLog('X', "Uncomressed filename: %s", plain ? plain->c_str() : "(null)");
    if (!mismatch) fulllist.julians[j] = -1;
    if (!plain) return fullUpdateOk(kFullUpdateNotApplied);
    fulllist.julians[j] = read_header_date(*plain);
    if (fulllist.julians[j] != day) {
        writeLog('B', "%s does not contain nodelist for day %03d", plain->c_str(), expected);
        return fullUpdateOk(kFullUpdateNotApplied);
    }

    writeLog('C', "Found full update: %s", plain->c_str());
    std::string newInstance =
        *config.nodelistDir + config.nodelists[index].name + "." + dayExtension(expected);
    writeLog('O', "Copy '%s' to '%s'", plain->c_str(), newInstance.c_str());
    if (copy_file(*plain, newInstance, true) != 0) {
        writeLog('A', "Error copying '%s' to '%s'", plain->c_str(), newInstance.c_str());
        return fullUpdateFailed();
    }

    int outcome = kFullUpdateApplied;
    if (!instance) {
        writeLog('M', "Creating '%s'", newInstance.c_str());
    } else if (!sameFile(*instance, newInstance)) {
        // When the old instance already has the new name (its name and header disagreed), the
        // copy has replaced it; deleting it now would delete the list just written.
        writeLog('O', "Replacing '%s' with '%s'", instance->c_str(), newInstance.c_str());
        if (!env().removeFile(*instance)) {
            writeLog('A', "Cannot remove '%s'", instance->c_str());
            outcome = kFullUpdateOldKept;
        }
    }
    return fullUpdateOk(outcome);
}

int copy_plain_full_update(const ConfigRecord& config, std::size_t index, const char* caller) {
    const NodelistDef& def = config.nodelists[index];
    const std::string& stem = *def.fullUpdateStem;
    if (!fileExists(stem)) {
        writeLog('C', "Full update '%s' not found", stem.c_str());
        writeLog('U', "%s() failed", caller);
        return 0;
    }
    writeLog('C', "Full update '%s' not an FTS5000 compatible", stem.c_str());
    std::string target = *config.nodelistDir + def.name;
    writeLog('O', "Copy '%s' to '%s'", stem.c_str(), target.c_str());
    if (copy_file(stem, target, true) != 0) {
        writeLog('A', "Error copying '%s' to '%s'", stem.c_str(), target.c_str());
        writeLog('U', "%s() failed", caller);
        return 0;
    }
    writeLog('U', "%s() OK", caller);
    return 1;
}

int create_instance(const ConfigRecord& config, std::size_t index, std::int32_t today,
                    const std::string& tempDir) {
    writeLog('U', "create_instance()");
    const NodelistDef& def = config.nodelists[index];
    if (!def.fullUpdateStem) {
        writeLog('A', "fullupdate not present");
        writeLog('U', "create_instance() failed");
        return 0;
    }
    UpdateStem stem = splitStem(*def.fullUpdateStem);
    std::optional<FileList> fulllist = find_nodelistfiles(stem.directory, stem.base, true);

    if (!fulllist) return copy_plain_full_update(config, index, "create_instance");

    int result = 0;
    for (std::int32_t day = today; day > today - kCreateSearchDays; --day) {
        bool decided = false;
        for (std::size_t j = 0; j < fulllist->count(); ++j) {
            int outcome = try_full_update(config, nullptr, stem.directory, *fulllist, j, tempDir,
                                          day, index);
            if (outcome == kFullUpdateApplied || outcome == kFullUpdateOldKept) {
                result = 1;
                decided = true;
            } else if (outcome == kFullUpdateHardFailure) {
                result = 0;
                decided = true;
            }
        }
        if (decided) break;
    }
    writeLog('U', "create_instance() rc=%d", result);
    return result;
}
