#include "helpers/atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "helpers/path_parts.h"

namespace {
constexpr int kMaxTemporaryNames = 1000;
}  // namespace

AtomicFile::AtomicFile(std::string finalName, const char* tag) : finalName_(std::move(finalName)), tag_(tag) {}

AtomicFile::~AtomicFile() {
    if (committed_ || temporaryPath_.empty()) return;
    int saved = errno;  // cleaning up must not change the reason the caller reports
    file_.close();
    env().removeFile(temporaryPath_);
    errno = saved;
}

bool AtomicFile::create(unsigned mode) {
    PathParts parts = splitPath(finalName_);
    std::string stem = parts.directory + "." + parts.name + "." + tag_ + "-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
        std::string path = stem + std::to_string(attempt);
        int fd = env().openFile(path, OpenMode::CreateExclusive, mode);
        if (fd >= 0) {
            temporaryPath_ = path;
            file_.adopt(fd);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

AtomicFile::Commit AtomicFile::commit(bool replace) {
    if (!env().syncFile(file_.fd()) || !file_.close()) return Commit::WriteFailed;
    bool renamed = replace ? env().renameFile(temporaryPath_, finalName_)
                           : env().renameNoReplace(temporaryPath_, finalName_);
    if (!renamed) return Commit::RenameFailed;
    committed_ = true;
    return Commit::Done;
}
