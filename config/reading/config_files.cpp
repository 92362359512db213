#include "config/reading/config_files.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "helpers/env.h"
#include "helpers/file_helpers.h"

namespace {

// Why a file system object of `kind` is no configuration file (with errno set to match), or none
// for a regular file.
std::optional<std::string> refusalOf(FileStatus::Kind kind) {
    if (kind == FileStatus::Kind::Regular) return std::nullopt;
    if (kind == FileStatus::Kind::Directory) {
        errno = EISDIR;
        return std::strerror(errno);
    }
    errno = EINVAL;
    return std::string("not a regular file (") + kindName(kind) + ")";
}

}  // namespace

int openConfigFile(const std::string& name, std::string* reason) {
    // Judged before it is opened (a device is never opened), and again once it is open, so that
    // nothing put in its place meanwhile is read: a FIFO would block (the open itself never
    // waits for one), /dev/zero would never end, and a directory is refused for what it is,
    // not for the read that would fail on it.
    const auto refuse = [&](const std::string& why) {
        if (reason) *reason = why;
        return -1;
    };
    if (std::optional<FileStatus> named = env().status(name))
        if (std::optional<std::string> refusal = refusalOf(named->kind)) return refuse(*refusal);
    int fd = env().openWithoutWaiting(name, OpenMode::Read, true);
    if (fd < 0) return refuse(std::strerror(errno));
    std::optional<FileStatus> opened = env().fileStatus(fd);
    std::optional<std::string> refusal = opened ? refusalOf(opened->kind) : std::strerror(errno);
    if (!refusal) return fd;
    int error = errno;
    env().closeFile(fd);
    errno = error;
    return refuse(*refusal);
}

// Names that differ only in case are two files on this platform, so they are never taken for
// one: that would hide a file that was never included, or refuse two distinct files as one
// file read twice.
int sameConfigFile(const std::string& a, const std::string& b) { return sameFile(a, b) ? 0 : 1; }
