/*
 * Logs and records the update files a nodelist's turn did not use, keeping one report entry for
 * each path.
 */
#include "src/lrenew/update_pass.h"

#include <algorithm>

#include "helpers/log.h"

void UpdatePass::notUsed(const std::string& path, std::string reason) {
    writeLog('B', "%s not used: %s", path.c_str(), reason.c_str());
    std::vector<UnusedFile>& files = report.notUsed;
    // A path seen before keeps its place in the list and takes the new reason.
    auto known = std::find_if(files.begin(), files.end(), [&](const UnusedFile& f) { return f.path == path; });
    if (known != files.end())
        known->reason = std::move(reason);
    else
        files.push_back({path, std::move(reason)});
}
