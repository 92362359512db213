#include "config/config_file_open.h"

#include <cerrno>

#include "helpers/env.h"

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
