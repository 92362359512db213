#include "src/lrenew/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "helpers/directory_tree.h"
#include "helpers/env.h"
#include "helpers/log.h"

namespace {

// The name of the file whose creation shows that the temporary directory can be written.
constexpr const char* kFlagName = "lrenew.flg";

std::optional<GuardedDirectory> refuse(const std::string& dir, const std::string& flag, const std::string& reason,
                                       std::string* problem) {
    std::fprintf(stderr, "%s\n", flag.c_str());
    writeLog('A', "Cannot create/access temporary directory (%s): %s", dir.c_str(), reason.c_str());
    if (problem) *problem = "cannot create/access temporary directory " + dir + ": " + reason;
    return std::nullopt;
}

}  // namespace

std::optional<GuardedDirectory> create_tempdir(const std::string& nodelistDir, std::string* problem) {
    std::string dir = nodelistDir + "lrenew.tmp";
    std::string flag = dir + "/" + kFlagName;
    writeLog('P', "Use temp dir: '%s'", dir.c_str());
    // Opened without following a link and judged as opened: the clean-up empties exactly this
    // directory, and another user's (or one others may write in) could hold links put there to
    // make the pass write, or delete, elsewhere.
    GuardedOpen opened = openGuardedDirectory(kNoDirectory, dir, dir + "/", DirectoryRule::Private, 0700);
    if (!opened.directory) return refuse(dir, flag, opened.refusal, problem);
    if (opened.repaired) writeLog('C', "Temporary directory '%s' was not private: mode set to 0700", dir.c_str());
    int fd = opened.directory->fd();
    // A flag file left by a killed run is removed, never written through.
    env().removeAt(fd, kFlagName, false);
    int flagFd = env().openFileAt(fd, kFlagName, OpenMode::CreateExclusive, 0600);
    if (flagFd < 0) return refuse(dir, flag, std::strerror(errno), problem);
    env().closeFile(flagFd);
    env().removeAt(fd, kFlagName, false);
    return std::move(opened.directory);
}

bool remove_tempdir(GuardedDirectory dir) {
    std::string path = dir.path();
    TreeRemoval removal = removeTreeContents(dir.fd(), path, [](const std::string& removed, std::uint64_t below) {
        if (below == 0)
            writeLog('N', "File '%s' removed", removed.c_str());
        else
            writeLog('N', "File '%s' removed, with the %llu entries below it", removed.c_str(),
                     static_cast<unsigned long long>(below));
    });
    // A tree that cannot be removed is said once, however many entries it holds.
    if (removal.failed == 1)
        writeLog('A', "Cannot delete file %s", removal.firstFailure.c_str());
    else if (removal.failed > 1)
        writeLog('A', "Cannot delete file %s, nor %llu more entries", removal.firstFailure.c_str(),
                 static_cast<unsigned long long>(removal.failed - 1));
    path.pop_back();
    if (!env().removeDirectory(path)) {
        writeLog('A', "Cannot remove temporary directory '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return removal.failed == 0;
}
