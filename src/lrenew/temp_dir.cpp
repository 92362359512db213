#include "src/lrenew/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "helpers/env.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"

namespace {

// The name of the file whose creation shows that the temporary directory can be written.
constexpr const char* kFlagName = "lrenew.flg";

std::optional<WorkDirectory> refuse(const std::string& dir, const std::string& flag, const std::string& reason,
                                    std::string* problem) {
    std::fprintf(stderr, "%s\n", flag.c_str());
    writeLog('A', "Cannot create/access temporary directory (%s): %s", dir.c_str(), reason.c_str());
    if (problem) *problem = "cannot create/access temporary directory " + dir + ": " + reason;
    return std::nullopt;
}

// Why the directory open as `fd` must not be used as the pass's own, or "" when it may: another
// user's directory, or one others may enter, could hold links put there to make the pass write,
// or delete, elsewhere.
std::string notOurs(int fd) {
    std::optional<FileStatus> st = env().fileStatus(fd);
    if (!st) return std::strerror(errno);
    if (std::string problem = ownerProblem(*st); !problem.empty()) return problem;
    if ((st->mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", st->mode & 07777);
        return std::string("mode ") + mode + ", not 0700";
    }
    return "";
}

// Removes entry `name` of the directory open as `dirFd` (shown as `shown`): a file or link
// itself, a directory with everything in it, never following a link.
void removeEntryAt(int dirFd, const std::string& name, const std::string& shown) {
    std::optional<FileStatus> st = env().linkStatusAt(dirFd, name);
    bool isDirectory = st && st->kind == FileStatus::Kind::Directory;
    if (isDirectory) {
        int sub = env().openDirectoryAt(dirFd, name);
        if (sub >= 0) {
            if (std::optional<std::vector<std::string>> entries = env().listDirectoryAt(sub))
                for (const std::string& entry : *entries) removeEntryAt(sub, entry, shown + "/" + entry);
            env().closeFile(sub);
        }
    }
    if (env().removeAt(dirFd, name, isDirectory))
        writeLog('N', "File '%s' removed", shown.c_str());
    else
        writeLog('A', "Cannot delete file '%s': %s", shown.c_str(), std::strerror(errno));
}

}  // namespace

std::optional<WorkDirectory> openWorkDirectory(const std::string& path) {
    int fd = env().openDirectoryAt(kNoDirectory, path);
    if (fd < 0) return std::nullopt;
    return WorkDirectory(path, fd);
}

std::optional<WorkDirectory> create_tempdir(const std::string& nodelistDir, std::string* problem) {
    std::string dir = nodelistDir + "lrenew.tmp";
    std::string flag = dir + "/" + kFlagName;
    // An existing directory from an earlier run is reused; any other failure is the reason.
    int mkdirError = env().makeDirectory(dir, 0700) ? 0 : errno;
    writeLog('P', "Use temp dir: '%s'", dir.c_str());
    // Opened without following a link, and judged by what was opened: the clean-up empties
    // exactly this directory.
    int fd = env().openDirectoryAt(kNoDirectory, dir);
    if (fd < 0) {
        int error = errno;
        std::optional<FileStatus> st = env().linkStatus(dir);
        if (st && st->kind == FileStatus::Kind::SymbolicLink)
            return refuse(dir, flag, "Not a directory (a symbolic link)", problem);
        if (st && st->kind != FileStatus::Kind::Directory) return refuse(dir, flag, "Not a directory", problem);
        return refuse(dir, flag, std::strerror(mkdirError != 0 && mkdirError != EEXIST ? mkdirError : error),
                      problem);
    }
    WorkDirectory work(dir + "/", fd);
    if (std::string reason = notOurs(fd); !reason.empty()) return refuse(dir, flag, reason, problem);
    // A flag file left by a killed run is removed, never written through.
    env().removeAt(fd, kFlagName, false);
    int flagFd = env().openWithoutWaiting(flag, OpenMode::CreateExclusive, false, 0600);
    if (flagFd < 0) {
        int error = mkdirError != 0 && mkdirError != EEXIST ? mkdirError : errno;
        return refuse(dir, flag, std::strerror(error), problem);
    }
    env().closeFile(flagFd);
    env().removeAt(fd, kFlagName, false);
    return work;
}

bool remove_tempdir(WorkDirectory dir) {
    std::string path = dir.path();
    std::optional<std::vector<std::string>> entries = env().listDirectoryAt(dir.fd());
    if (!entries) {
        writeLog('A', "Cannot read temporary directory (%s): %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Unpackers may leave subdirectories (an archive that holds one); they go too.
    for (const std::string& entry : *entries) removeEntryAt(dir.fd(), entry, path + entry);
    path.pop_back();
    if (!env().removeDirectory(path)) {
        writeLog('A', "Cannot remove temporary directory '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}
