#include "config/reading/config_files.h"

#include <cerrno>

#include "helpers/env.h"
#include "helpers/file_helpers.h"

std::FILE* openConfigFile(const std::string& name) {
    std::FILE* stream = env().openStream(name, "rb");
    if (!stream) return nullptr;
    // A directory opens as a stream here but reads as nothing at all, so it would pass for an
    // empty configuration; it is refused as a file that cannot be opened.
    std::optional<FileStatus> status = env().status(name);
    if (status && status->kind == FileStatus::Kind::Directory) {
        std::fclose(stream);
        errno = EISDIR;
        return nullptr;
    }
    return stream;
}

// Names that differ only in case are two files on this platform, so they are never taken for
// one: that would hide a file that was never included, or refuse two distinct files as one
// file read twice.
int sameConfigFile(const std::string& a, const std::string& b) { return sameFile(a, b) ? 0 : 1; }
