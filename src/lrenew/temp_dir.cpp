#include "src/lrenew/temp_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "helpers/env.h"
#include "helpers/log.h"

namespace {

// Why `dir` cannot serve as the temporary directory although it exists, or nullptr when it can.
const char* unusableKind(const std::string& dir) {
    std::optional<FileStatus> st = env().linkStatus(dir);
    if (!st || st->kind == FileStatus::Kind::Directory) return nullptr;
    // A symbolic link is never followed: the clean-up would empty whatever it points to.
    return st->kind == FileStatus::Kind::SymbolicLink ? "Not a directory (a symbolic link)"
                                                      : "Not a directory";
}

std::optional<std::string> refuse(const std::string& dir, const std::string& flag, const char* reason,
                                  std::string* problem) {
    std::fprintf(stderr, "%s\n", flag.c_str());
    writeLog('A', "Cannot create/access temporary directory (%s): %s", dir.c_str(), reason);
    if (problem) *problem = "cannot create/access temporary directory " + dir + ": " + reason;
    return std::nullopt;
}

// Removes `path`: a file or symbolic link itself, a directory with everything in it.
void removeEntry(const std::string& path) {
    std::optional<FileStatus> st = env().linkStatus(path);
    bool isDirectory = st && st->kind == FileStatus::Kind::Directory;
    if (isDirectory) {
        std::optional<std::vector<std::string>> entries = env().listDirectory(path);
        if (entries)
            for (const std::string& entry : *entries) removeEntry(path + "/" + entry);
    }
    if (isDirectory ? env().removeDirectory(path) : env().removeFile(path))
        writeLog('N', "File '%s' removed", path.c_str());
    else
        writeLog('A', "Cannot delete file '%s': %s", path.c_str(), std::strerror(errno));
}

}  // namespace

std::optional<std::string> create_tempdir(const std::string& nodelistDir, std::string* problem) {
    std::string dir = nodelistDir + "lrenew.tmp";
    std::string flag = dir + "/lrenew.flg";
    // An existing directory from an earlier run is reused; any other failure is the reason.
    int mkdirError = env().makeDirectory(dir, 0700) ? 0 : errno;
    writeLog('P', "Use temp dir: '%s'", dir.c_str());
    if (const char* kind = unusableKind(dir)) return refuse(dir, flag, kind, problem);
    int fd = env().openFile(flag, OpenMode::CreateTruncate);
    if (fd < 0) {
        int error = mkdirError != 0 && mkdirError != EEXIST ? mkdirError : errno;
        return refuse(dir, flag, std::strerror(error), problem);
    }
    env().closeFile(fd);
    env().removeFile(flag);
    return dir + "/";
}

bool remove_tempdir(std::string path) {
    std::optional<std::vector<std::string>> entries = env().listDirectory(path);
    if (!entries) {
        writeLog('A', "Cannot read temporary directory (%s): %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Unpackers may leave subdirectories (an archive that holds one); they go too.
    for (const std::string& entry : *entries) removeEntry(path + entry);
    path.pop_back();
    if (!env().removeDirectory(path)) {
        writeLog('A', "Cannot remove temporary directory '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}
