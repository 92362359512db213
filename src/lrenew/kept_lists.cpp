#include "src/lrenew/kept_lists.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "helpers/copy_file.h"
#include "helpers/env.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "src/lrenew/temp_dir.h"

namespace {

void notKept(UpdatePass& pass, const std::string& instance, const std::string& reason) {
    writeLog('A', "Cannot keep '%s': %s", instance.c_str(), reason.c_str());
    pass.fail("cannot keep " + instance + ": " + reason);
}

// The kept-lists directory, made when missing, opened only when it is a directory of the running
// user and not a link: pruning removes files in it.
std::optional<WorkDirectory> keptDirectory(UpdatePass& pass, const std::string& instance) {
    std::string dir = *pass.config.nodelistDir + kKeptDirectoryName;
    if (!env().makeDirectory(dir, 0755) && errno != EEXIST) {
        notKept(pass, instance, "cannot create " + dir + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::optional<WorkDirectory> opened = openWorkDirectory(dir + "/");
    std::optional<FileStatus> st = opened ? env().fileStatus(opened->fd()) : std::nullopt;
    if (!st || st->owner != env().effectiveUser()) {
        notKept(pass, instance, dir + (opened ? " is not the running user's" : " is not a directory of its own"));
        return std::nullopt;
    }
    return opened;
}

}  // namespace

void keepReplacedList(UpdatePass& pass, const std::string& instance) {
    if (pass.options.keep == 0) return;
    std::string name = splitPath(instance).name;
    std::vector<std::string>& kept = pass.report.kept;
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) kept.push_back(name);
    // Only the newest are kept, so the outcome names only those of this pass (lists are replaced
    // oldest first).
    if (kept.size() > pass.options.keep) kept.erase(kept.begin());
    if (pass.options.dryRun) return;  // the check says what a run would keep
    std::optional<WorkDirectory> dir = keptDirectory(pass, instance);
    if (!dir) return;
    std::string keptPath = dir->path() + name;
    env().removeAt(dir->fd(), name, false);  // a list of the same name kept before (a year before)
    if (!env().linkFile(instance, keptPath) && copy_file(instance, keptPath, true) != 0) {
        notKept(pass, instance, std::strerror(errno));
        return;
    }
    writeLog('O', "Kept '%s' as '%s'", instance.c_str(), keptPath.c_str());
    // The newest kept lists of this nodelist stay, by the dates in their headers.
    std::vector<std::pair<std::int32_t, std::string>> lists;
    if (std::optional<std::vector<std::string>> entries = env().listDirectoryAt(dir->fd()))
        for (const std::string& entry : *entries)
            if (belongsToBaseName(entry, pass.nodelist().name, false))
                lists.emplace_back(read_header_date(dir->path() + entry), entry);
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = pass.options.keep; i < lists.size(); ++i) {
        if (env().removeAt(dir->fd(), lists[i].second, false))
            writeLog('N', "File '%s' removed", (dir->path() + lists[i].second).c_str());
        else
            writeLog('A', "Cannot delete file '%s': %s", (dir->path() + lists[i].second).c_str(), std::strerror(errno));
    }
}
