/*
 * Implements Env over a map from full path to shared byte strings, plus a table of open
 * descriptors that each hold a position in one of those strings. Files and descriptors share the
 * string through shared_ptr. A link, an unnamed file linked into place, a rename or an open
 * descriptor therefore all see the same bytes. Operations with no meaning in memory (processes,
 * directory descriptors, mapping) fail with ENOSYS or ENODEV. Others that only need a valid
 * descriptor (sync, lock, mode, times) succeed whenever it is open.
 */
#include "tests/support/memory_env.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The status of a file held in memory: a regular file, one name, its bytes' address its inode.
FileStatus regularFile(const std::string& data) {
    FileStatus st;
    st.kind = FileStatus::Kind::Regular;
    st.size = data.size();
    st.device = 1;
    // The address of the shared string serves as the inode, so two names linked to the same bytes
    // report the same device and inode.
    st.inode = reinterpret_cast<std::uintptr_t>(&data);
    st.mode = 0644;
    st.links = 1;
    return st;
}

}  // namespace

void MemoryEnv::put(const std::string& path, const std::string& bytes) {
    files_[path] = std::make_shared<std::string>(bytes);
}

const std::string* MemoryEnv::get(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : it->second.get();
}

std::vector<std::string> MemoryEnv::names() const {
    std::vector<std::string> names;
    for (const auto& [name, data] : files_) names.push_back(name);
    return names;
}

MemoryEnv::Open* MemoryEnv::find(int fd) {
    auto it = open_.find(fd);
    if (it == open_.end()) {
        errno = EBADF;
        return nullptr;
    }
    return &it->second;
}

int MemoryEnv::openFile(const std::string& path, OpenMode how, unsigned) {
    auto it = files_.find(path);
    // Append creates a missing file as CreateTruncate and CreateExclusive do; Read-style modes
    // need the file to exist.
    bool creates = how == OpenMode::CreateTruncate || how == OpenMode::CreateExclusive || how == OpenMode::Append;
    if (it == files_.end()) {
        if (!creates) {
            errno = ENOENT;
            return -1;
        }
        it = files_.emplace(path, std::make_shared<std::string>()).first;
    } else if (how == OpenMode::CreateExclusive) {
        errno = EEXIST;
        return -1;
    } else if (how == OpenMode::CreateTruncate) {
        // Clears the shared string itself, so other descriptors and linked names of the file see
        // it emptied too.
        it->second->clear();
    }
    // Descriptors start at 1000, count upward and are never reused, even after close.
    int fd = nextFd_++;
    open_[fd] = Open{it->second, 0, how == OpenMode::Append};
    return fd;
}

long MemoryEnv::readFile(int fd, void* buffer, std::size_t count) {
    Open* f = find(fd);
    if (!f) return -1;
    long n = readFileAt(fd, buffer, count, static_cast<std::int64_t>(f->position));
    // Only a positive count advances the position; 0 at end of file and -1 on error leave it where
    // it was.
    if (n > 0) f->position += static_cast<std::size_t>(n);
    return n;
}

long MemoryEnv::readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    Open* f = find(fd);
    if (!f || offset < 0) return -1;
    std::size_t at = static_cast<std::size_t>(offset);
    // Reading at or past the end returns 0, as end of file, without an error.
    if (at >= f->data->size()) return 0;
    std::size_t n = std::min(count, f->data->size() - at);
    std::memcpy(buffer, f->data->data() + at, n);
    return static_cast<long>(n);
}

bool MemoryEnv::writeFile(int fd, const void* buffer, std::size_t count) {
    Open* f = find(fd);
    if (!f) return false;
    // In append mode every write first moves to the current end, even after a seek.
    if (f->append) f->position = f->data->size();
    // Writing past the end fills the gap with zero bytes: size 4, position 6, count 2 gives size 8
    // with bytes 4 and 5 zero.
    if (f->data->size() < f->position + count) f->data->resize(f->position + count);
    std::memcpy(f->data->data() + f->position, buffer, count);
    f->position += count;
    return true;
}

std::int64_t MemoryEnv::seekFile(int fd, std::int64_t offset, int whence) {
    Open* f = find(fd);
    if (!f) return -1;
    std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? std::int64_t(f->position)
                                                                      : std::int64_t(f->data->size());
    // A negative result fails with EINVAL and keeps the old position: SEEK_END on 10 bytes with
    // offset -12 gives -2. Positions past the end are allowed and only take effect on the next
    // write.
    if (base + offset < 0) {
        errno = EINVAL;
        return -1;
    }
    f->position = static_cast<std::size_t>(base + offset);
    return base + offset;
}

bool MemoryEnv::syncFile(int fd) { return find(fd) != nullptr; }

// Maps nothing: the files are read from memory through readFile.
const char* MemoryEnv::mapFile(int, std::size_t) {
    errno = ENODEV;
    return nullptr;
}

void MemoryEnv::unmapFile(const char*, std::size_t) {}

void MemoryEnv::adviseLargePages(const void*, std::size_t) {}

bool MemoryEnv::closeFile(int fd) { return open_.erase(fd) == 1; }

int MemoryEnv::openUnnamedFile(const std::string&, unsigned) {
    int fd = nextFd_++;
    // The bytes belong to no name until linkUnnamedFile gives them one; closing the descriptor
    // first drops them.
    open_[fd] = Open{std::make_shared<std::string>(), 0, false};
    return fd;
}

bool MemoryEnv::linkUnnamedFile(int fd, const std::string& path) {
    Open* f = find(fd);
    if (!f) return false;
    if (files_.count(path)) {
        errno = EEXIST;
        return false;
    }
    // The name takes the descriptor's shared string, so writes through the descriptor after
    // linking show under the name.
    files_[path] = f->data;
    return true;
}

bool MemoryEnv::syncDirectory(const std::string&) { return true; }

std::FILE* MemoryEnv::openStream(const std::string& path, const char* mode) {
    const std::string* data = get(path);
    // Only reading modes are served; a missing file gives ENOENT, an existing file with a writing
    // mode gives EACCES.
    if (!data || (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0)) {
        errno = data ? EACCES : ENOENT;
        return nullptr;
    }
    // A stream over a buffer of its own (freed with the stream) that holds a copy of the file.
    std::FILE* stream = fmemopen(nullptr, data->size() + 1, "w+");
    if (!stream) return nullptr;
    if (std::fwrite(data->data(), 1, data->size(), stream) != data->size()) {
        std::fclose(stream);
        return nullptr;
    }
    std::rewind(stream);
    return stream;
}

int MemoryEnv::openWithoutWaiting(const std::string& path, OpenMode how, bool, unsigned mode) {
    return openFile(path, how, mode);  // no links and no FIFOs in memory
}

std::FILE* MemoryEnv::appendStream(const std::string&, bool) {
    errno = ENOSYS;
    return nullptr;
}

std::optional<FileStatus> MemoryEnv::fileStatus(int fd) {
    Open* f = find(fd);
    if (!f) return std::nullopt;
    return regularFile(*f->data);
}

std::uint32_t MemoryEnv::effectiveUser() { return 0; }

std::optional<FileStatus> MemoryEnv::status(const std::string& path) {
    // A trailing '/' is dropped only for the directory check, and never from "/" itself; the file
    // lookup below uses the path as given.
    std::string bare = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    for (const std::string& dir : directories_) {
        if (bare != dir) continue;
        FileStatus st;
        st.kind = FileStatus::Kind::Directory;
        st.device = 1;
        return st;
    }
    auto it = files_.find(path);
    if (it == files_.end()) {
        errno = ENOENT;
        return std::nullopt;
    }
    return regularFile(*it->second);
}

// There are no symbolic links in memory, so the status of a link is the status of what it names.
std::optional<FileStatus> MemoryEnv::linkStatus(const std::string& path) { return status(path); }

bool MemoryEnv::isExecutable(const std::string&) { return false; }

std::optional<std::string> MemoryEnv::currentDirectory() { return std::string("/"); }

std::optional<std::string> MemoryEnv::executablePath() {
    errno = ENOSYS;
    return std::nullopt;
}

bool MemoryEnv::removeFile(const std::string& path) {
    if (files_.erase(path) == 1) return true;
    errno = ENOENT;
    return false;
}

bool MemoryEnv::renameFile(const std::string& from, const std::string& to) {
    auto it = files_.find(from);
    if (it == files_.end()) {
        errno = ENOENT;
        return false;
    }
    std::shared_ptr<std::string> data = it->second;
    // Descriptors open on the old name keep the shared string and go on reading and writing the
    // file under its new name. An existing file at `to` is replaced.
    files_.erase(it);
    files_[to] = data;
    return true;
}

bool MemoryEnv::renameNoReplace(const std::string& from, const std::string& to) {
    // The target is checked before the source, so with both problems the error is EEXIST.
    if (files_.count(to)) {
        errno = EEXIST;
        return false;
    }
    return renameFile(from, to);
}

bool MemoryEnv::linkFile(const std::string& from, const std::string& to) {
    auto it = files_.find(from);
    if (it == files_.end()) {
        errno = ENOENT;
        return false;
    }
    if (files_.count(to)) {
        errno = EEXIST;
        return false;
    }
    files_[to] = it->second;
    return true;
}

bool MemoryEnv::setFileTimes(int fd, const struct timespec&, const struct timespec&) { return find(fd) != nullptr; }

bool MemoryEnv::makeDirectory(const std::string&, unsigned) {
    errno = ENOSYS;
    return false;
}

bool MemoryEnv::removeDirectory(const std::string&) {
    errno = ENOSYS;
    return false;
}

std::optional<std::vector<std::string>> MemoryEnv::listDirectory(const std::string& path) {
    // Lists only files whose name lies directly under the prefix: for "/a", "/a/x" is listed as
    // "x" but "/a/b/y" is not. Directories added with addDirectory are never listed, and a path
    // with no files gives an empty list, not an error.
    std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
    std::vector<std::string> entries;
    for (const auto& [name, data] : files_)
        if (name.compare(0, prefix.size(), prefix) == 0 && name.find('/', prefix.size()) == std::string::npos)
            entries.push_back(name.substr(prefix.size()));
    return entries;
}

int MemoryEnv::openDirectoryAt(int, const std::string&) {
    errno = ENOSYS;
    return -1;
}

std::optional<std::vector<std::string>> MemoryEnv::listDirectoryAt(int) {
    errno = ENOSYS;
    return std::nullopt;
}

std::optional<FileStatus> MemoryEnv::linkStatusAt(int, const std::string&) {
    errno = ENOSYS;
    return std::nullopt;
}

bool MemoryEnv::removeAt(int, const std::string&, bool) {
    errno = ENOSYS;
    return false;
}

std::optional<std::string> MemoryEnv::makeTemporaryDirectory(const std::string&) {
    errno = ENOSYS;
    return std::nullopt;
}

int MemoryEnv::openFileAt(int, const std::string&, OpenMode, unsigned) {
    errno = ENOSYS;
    return -1;
}

bool MemoryEnv::makeDirectoryAt(int, const std::string&, unsigned) {
    errno = ENOSYS;
    return false;
}

bool MemoryEnv::renameAt(int, const std::string&, int, const std::string&, bool) {
    errno = ENOSYS;
    return false;
}

bool MemoryEnv::linkAt(int, const std::string&, int, const std::string&) {
    errno = ENOSYS;
    return false;
}

bool MemoryEnv::setModeAt(int, const std::string&, unsigned) {
    errno = ENOSYS;
    return false;
}

bool MemoryEnv::setFileMode(int fd, unsigned) { return find(fd) != nullptr; }

bool MemoryEnv::tryLockExclusive(int fd) { return find(fd) != nullptr; }

void MemoryEnv::sleepMilliseconds(unsigned) {}

bool MemoryEnv::processExists(long) { return false; }

std::optional<long> MemoryEnv::processRunningSeconds(long) { return std::nullopt; }

std::optional<std::string> MemoryEnv::variable(const std::string& name) {
    // The same few variables for every input, whatever the fuzzer's own environment holds.
    if (auto it = variables_.find(name); it != variables_.end()) return it->second;
    if (name == "TEMP" || name == "HOME") return std::string("/tmp");
    return std::nullopt;
}

bool MemoryEnv::setVariable(const std::string& name, const std::string& value) {
    variables_[name] = value;
    return true;
}

// A fixed moment: the same input gives the same result whenever it runs.
std::time_t MemoryEnv::now() { return 1063972800; }

struct tm MemoryEnv::localTime(std::time_t t) {
    struct tm out {};
    // Local time is computed as UTC, so the result does not depend on the machine's time zone.
    gmtime_r(&t, &out);
    return out;
}

// No processes in memory: a command cannot be started.
int MemoryEnv::runShellCommand(const std::string&, const ChildOutput&, const ChildLimits&, ChildEnd*) {
    // 127 is the status a shell reports for a command it could not run.
    errno = ENOSYS;
    return 127;
}

int MemoryEnv::runProgram(const std::vector<std::string>&, const ChildOutput&, const ChildLimits&, ChildEnd*) {
    errno = ENOSYS;
    return 127;
}
