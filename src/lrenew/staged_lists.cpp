#include "src/lrenew/staged_lists.h"

#include <cerrno>
#include <cstring>

#include "helpers/copy_file.h"
#include "helpers/env.h"
#include "helpers/path_parts.h"
#include "src/lrenew/kept_lists.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {

bool isStaged(const UpdatePass& pass, const std::string& path) {
    return path.compare(0, pass.installDir.size(), pass.installDir) == 0;
}

}  // namespace

std::optional<Snapshot> snapshotInstance(const UpdatePass& pass, DatedList instance) {
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (isStaged(pass, instance.path)) return Snapshot{instance, instance.path};
        std::string copy = pass.installDir + splitPath(instance.path).name;
        if (copy_file(instance.path, copy, true) == 0) return Snapshot{instance, copy};
        // Read in place when it cannot be copied for another reason; the step that reads it says why.
        if (errno != ENOENT) return Snapshot{instance, instance.path};
        std::optional<DatedList> again = findNodelist(pass.config, pass.index);
        if (!again) return std::nullopt;
        instance = *again;
    }
    return Snapshot{instance, instance.path};
}

bool removeReplacedList(UpdatePass& pass, const std::string& instance) {
    keepReplacedList(pass, instance);
    if (pass.options.dryRun && !isStaged(pass, instance)) return true;
    return env().removeFile(instance);
}

std::optional<WorkDirectory> makePrivateDirectory(std::string& problem) {
    std::optional<std::string> base = env().variable("TMPDIR");
    std::string dir = base && !base->empty() ? *base : std::string("/tmp");
    if (dir.back() != '/') dir += '/';
    // A name no one can foresee, made by the system with mode 0700: another user cannot have put
    // a directory or a link there first.
    std::optional<std::string> made = env().makeTemporaryDirectory(dir + "lrenew-check.");
    std::optional<WorkDirectory> opened = made ? openWorkDirectory(*made + "/") : std::nullopt;
    if (!opened) problem = "cannot create a directory in " + dir + ": " + std::strerror(errno);
    return opened;
}
