#include "src/lrenew/pass_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "helpers/env.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"
#include "helpers/stop_signals.h"
#include "src/lrenew/lock_holder.h"

namespace {
constexpr unsigned kPollMilliseconds = 100;

// Opens (creating it with mode 0600 when missing) the lock file `path`, without following a
// link and without waiting; -1 with errno on failure.
int openLockFile(const std::string& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = env().openWithoutWaiting(path, OpenMode::Read, false);
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = env().openWithoutWaiting(path, OpenMode::CreateExclusive, false, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Why a lock file of status `st` must not be used (another user could hold it, or it is not ours
// to lock), or "" when it is a regular file owned by the user who runs the pass.
std::string statusProblem(const FileStatus& st) {
    if (st.kind != FileStatus::Kind::Regular) return notRegularFile(st.kind);
    return ownerProblem(st);
}

// Why the open lock file `fd` must not be used, or "" when it may.
std::string lockFileProblem(int fd) {
    if (fd < 0) return errno == ELOOP ? notRegularFile(FileStatus::Kind::SymbolicLink) : "";
    std::optional<FileStatus> st = env().fileStatus(fd);
    if (!st) return std::strerror(errno);
    return statusProblem(*st);
}

}  // namespace

std::optional<PassLock> PassLock::acquire(const std::string& directory, unsigned waitSeconds) {
    // The lock is a file of our own: a lock on the world-readable directory could be taken by
    // any local user and would block every run.
    std::string path = directory + kLockFileName;
    int fd = openLockFile(path);
    std::string problem = lockFileProblem(fd);
    if (!problem.empty()) {
        if (fd >= 0) env().closeFile(fd);
        std::fprintf(stderr, "lrenew: cannot use the lock file %s: %s\n", path.c_str(), problem.c_str());
        writeLog('A', "Cannot use the lock file %s: %s", path.c_str(), problem.c_str());
        return std::nullopt;
    }
    if (fd < 0) return PassLock(-1);
    const unsigned tries = waitSeconds * (1000 / kPollMilliseconds);
    for (unsigned attempt = 0;; ++attempt) {
        if (env().tryLockExclusive(fd)) {
            return PassLock(fd);
        }
        if (errno != EWOULDBLOCK) {
            // A file system without locks must not stop every update.
            writeLog('B', "Cannot lock %s: %s", directory.c_str(), std::strerror(errno));
            return PassLock(fd);
        }
        if (attempt >= tries) break;
        // A run told to stop while it waits has nothing to give up: it never started.
        if (stopSignalReceived() != 0) {
            env().closeFile(fd);
            return std::nullopt;
        }
        if (attempt == 0) {
            std::string holder = lockHolder(path);
            writeLog('C', "Waiting for the lrenew run that works in %s (at most %u seconds)%s%s",
                     directory.c_str(), waitSeconds, holder.empty() ? "" : ": ", holder.c_str());
        }
        env().sleepMilliseconds(kPollMilliseconds);
    }
    // Named while the lock is still held, so the holder is the one that kept us waiting.
    std::string holder = lockHolder(path);
    env().closeFile(fd);
    std::string by = holder.empty() ? std::string() : " (" + holder + ")";
    std::fprintf(stderr, "lrenew: another run works in %s%s; gave up after %u seconds\n",
                 directory.c_str(), by.c_str(), waitSeconds);
    writeLog('A', "Another lrenew run works in %s%s; gave up after %u seconds", directory.c_str(),
             by.c_str(), waitSeconds);
    return std::nullopt;
}

PassLock::~PassLock() {
    if (fd_ >= 0) env().closeFile(fd_);
}

std::string lockFileRefusal(const std::string& directory) {
    std::optional<FileStatus> st = env().linkStatus(directory + kLockFileName);
    return st ? statusProblem(*st) : std::string();
}
