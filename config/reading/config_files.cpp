#include "config/reading/config_files.h"

#include <cerrno>
#include <cstring>

#include "helpers/env.h"
#include "helpers/file_helpers.h"
#include "helpers/inbound_file.h"

int openConfigFile(const std::string& name, std::string* reason) {
    // Judged before it is opened: a FIFO would block the open, /dev/zero would never end, and a
    // directory is refused for what it is, not for the read that would fail on it.
    std::optional<FileStatus> status = env().status(name);
    if (status && status->kind == FileStatus::Kind::Directory) {
        errno = EISDIR;
        if (reason) *reason = std::strerror(errno);
        return -1;
    }
    if (status && status->kind != FileStatus::Kind::Regular) {
        errno = EINVAL;
        if (reason) *reason = std::string("not a regular file (") + kindName(status->kind) + ")";
        return -1;
    }
    int fd = env().openFile(name, OpenMode::Read);
    if (fd < 0 && reason) *reason = std::strerror(errno);
    return fd;
}

// Names that differ only in case are two files on this platform, so they are never taken for
// one: that would hide a file that was never included, or refuse two distinct files as one
// file read twice.
int sameConfigFile(const std::string& a, const std::string& b) { return sameFile(a, b) ? 0 : 1; }
