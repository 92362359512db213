/*
 * Gives a new file its final name only once it is fully written and flushed. create first asks for
 * an unnamed file in the final name's directory and falls back to an exclusive temporary name
 * beside the final name. commit syncs the data, links or renames the file to its final name, runs
 * the caller's hook, closes the file and syncs the directory. The destructor removes an
 * uncommitted temporary file. removeStaleTemporaryFiles uses writerOf to read a writer's pid back
 * from each temporary name, and removes the file when that process is gone.
 */
#include "helpers/atomic_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "helpers/path_parts.h"

namespace {

constexpr int kMaxTemporaryNames = 1000;

// The writer's process id in temporary name `name` (".<final>.<tag>-<pid>-<n>"), or 0 when the
// name is not one of ours.
long writerOf(const std::string& name) {
    // Example: ".NODELIST.262.lpatch-4242-0" gives lastDash before "0", pidDash before "4242" and
    // tagDot before "lpatch", so the result is 4242.
    if (name.size() < 6 || name[0] != '.') return 0;
    std::size_t lastDash = name.rfind('-');
    if (lastDash == std::string::npos || lastDash + 1 == name.size()) return 0;
    for (std::size_t i = lastDash + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    std::size_t pidDash = name.rfind('-', lastDash - 1);
    if (pidDash == std::string::npos || pidDash + 1 == lastDash) return 0;
    long pid = 0;
    for (std::size_t i = pidDash + 1; i < lastDash; ++i) {
        // Capping pid before the next multiply keeps it from overflowing a long.
        if (name[i] < '0' || name[i] > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    std::size_t tagDot = name.rfind('.', pidDash);
    // tagDot 0 would be the leading dot itself, leaving no final name in front of the tag.
    if (tagDot == std::string::npos || tagDot == 0) return 0;
    std::string tag = name.substr(tagDot + 1, pidDash - tagDot - 1);
    return tag == "copy" || tag == "lpatch" ? pid : 0;
}

}  // namespace

AtomicFile::AtomicFile(std::string finalName, const char* tag)
    : finalName_(std::move(finalName)), directory_(splitPath(finalName_).directory), tag_(tag) {}

AtomicFile::~AtomicFile() {
    if (committed_) return;
    int saved = errno;  // cleaning up must not change the reason the caller reports
    file_.close();
    // An unnamed file has no path and goes away once it is closed.
    if (!temporaryPath_.empty()) env().removeFile(temporaryPath_);
    errno = saved;
}

int AtomicFile::createTemporaryName(bool link, unsigned mode) {
    std::string stem = directory_ + "." + splitPath(finalName_).name + "." + tag_ + "-" +
                       std::to_string(::getpid()) + "-";
    // Only EEXIST moves on to the next number. Any other error ends the search at once.
    for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
        std::string path = stem + std::to_string(attempt);
        // Linking reuses the descriptor file_ already holds, so success is reported as 0 rather
        // than a new descriptor.
        int fd = link ? (env().linkUnnamedFile(file_.fd(), path) ? 0 : -1)
                      : env().openFile(path, OpenMode::CreateExclusive, mode);
        if (fd >= 0) {
            temporaryPath_ = path;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool AtomicFile::create(unsigned mode) {
    // Unnamed while it is written, the file cannot be left behind by a crash.
    int fd = env().openUnnamedFile(directory_.empty() ? std::string(".") : directory_, mode);
    if (fd < 0) fd = createTemporaryName(false, mode);
    if (fd < 0) return false;
    file_.adopt(fd);
    return true;
}

AtomicFile::Commit AtomicFile::commit(bool replace, const std::function<void()>& whileNamed) {
    if (!env().syncFile(file_.fd())) return Commit::WriteFailed;
    bool named = !temporaryPath_.empty();
    if (!named && !replace) {
        // Linking fails atomically when the final name exists.
        if (!env().linkUnnamedFile(file_.fd(), finalName_)) return Commit::RenameFailed;
    } else {
        // An unnamed file that is to replace another first gets a temporary name, so that
        // renameFile can replace the old file atomically.
        if (!named && createTemporaryName(true, 0) < 0) return Commit::RenameFailed;
        bool renamed = replace ? env().renameFile(temporaryPath_, finalName_)
                               : env().renameNoReplace(temporaryPath_, finalName_);
        if (!renamed) return Commit::RenameFailed;
    }
    // From here on the file holds its final name. The destructor must leave it alone, even when
    // NotDurable is returned later.
    committed_ = true;
    temporaryPath_.clear();
    if (whileNamed) whileNamed();
    if (!file_.close()) return Commit::NotDurable;
    // The new name is durable only once the directory is on the disk too.
    if (!env().syncDirectory(directory_.empty() ? std::string(".") : directory_)) return Commit::NotDurable;
    return Commit::Done;
}

std::vector<std::string> removeStaleTemporaryFiles(const std::string& directory) {
    std::vector<std::string> removed;
    std::optional<std::vector<std::string>> entries = env().listDirectory(directory);
    if (!entries) return removed;
    for (const std::string& entry : *entries) {
        long writer = writerOf(entry);
        // A running writer may still be writing its file, so only files of dead writers are
        // removed.
        if (writer == 0 || env().processExists(writer)) continue;
        if (env().removeFile(directory + entry)) removed.push_back(directory + entry);
    }
    return removed;
}
