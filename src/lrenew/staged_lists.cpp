#include "src/lrenew/staged_lists.h"

#include <cerrno>
#include <cstring>

#include "helpers/copy_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/path_parts.h"
#include "nodelist/list_names.h"
#include "nodelist/new_list.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {

bool isStaged(const UpdatePass& pass, const std::string& path) {
    return path.compare(0, pass.installDir.size(), pass.installDir) == 0;
}

// The first line of the differ's `message` (each line ends in LF) without its line end.
std::string firstLine(const std::string& message) { return message.substr(0, message.find('\n')); }

}  // namespace

std::optional<std::string> newestInstance(const UpdatePass& pass) {
    if (pass.dryRun)
        if (std::optional<std::string> staged = findNodelistIn(pass.installDir, pass.nodelist().name))
            return staged;
    return findNodelist(pass.config, pass.index);
}

std::optional<std::string> snapshotInstance(const UpdatePass& pass, std::string instance) {
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (isStaged(pass, instance)) return instance;
        std::string copy = pass.installDir + splitPath(instance).name;
        if (copy_file(instance, copy, true) == 0) return copy;
        if (errno != ENOENT) return instance;  // read in place; the step that reads it says why not
        std::optional<std::string> again = findNodelist(pass.config, pass.index);
        if (!again) return std::nullopt;
        instance = *again;
    }
    return instance;
}

bool removeReplacedList(const UpdatePass& pass, const std::string& instance) {
    if (pass.dryRun && !isStaged(pass, instance)) return true;
    return env().removeFile(instance);
}

std::optional<std::string> stageNodediff(const UpdatePass& pass, const std::string& instance,
                                         const std::string& nodediff) {
    // The differ's own checks of the names, in its words.
    if (!isDayNumberedName(instance)) return instance + " is not a valid nodelist filename.";
    if (!isDayNumberedName(nodediff)) return nodediff + " is not a valid nodediff filename.";
    if (instance.compare(instance.size() - 3, 3, nodediff, nodediff.size() - 3, 3) == 0)
        return nodediff + " does not seem to apply to " + instance + ".";
    std::string runName = newListName(instance, nodediff);
    std::string staged = pass.installDir + splitPath(runName).name;

    FileHandle list(env().openFile(instance, OpenMode::Read));
    if (!list.isOpen()) return "Cannot open " + instance + ".";
    FileHandle diff(env().openFile(nodediff, OpenMode::Read));
    if (!diff.isOpen()) return "Cannot open " + nodediff + ".";
    // The new list is written to a file no one else sees; it gets the run's name only in the
    // private directory, as the list the next week's step starts from.
    FileHandle out(env().openUnnamedFile(pass.installDir, 0600));
    if (!out.isOpen()) return cannotWrite(staged, errno);
    NodediffFiles files{instance, list.fd(), nodediff, diff.fd(), runName, out.fd()};
    if (std::optional<std::string> failure = writeNewList(files, dayNumberOfName(runName)))
        return firstLine(*failure);
    env().removeFile(staged);  // a list staged before under this name (never the nodelist directory)
    if (!env().linkUnnamedFile(out.fd(), staged)) return cannotWrite(staged, errno);
    if (isStaged(pass, instance)) env().removeFile(instance);  // as the differ's -n does
    return std::nullopt;
}

std::optional<std::string> makePrivateDirectory(std::string& problem) {
    std::optional<std::string> base = env().variable("TMPDIR");
    std::string dir = base && !base->empty() ? *base : std::string("/tmp");
    if (dir.back() != '/') dir += '/';
    unsigned long stamp = static_cast<unsigned long>(env().now());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = dir + "lrenew-check." + std::to_string(stamp) + "." + std::to_string(attempt);
        if (env().makeDirectory(candidate, 0700)) return candidate + "/";
        if (errno != EEXIST) {
            problem = "cannot create " + candidate + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    problem = "cannot create a directory in " + dir + ": " + std::strerror(EEXIST);
    return std::nullopt;
}
