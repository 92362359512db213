#include "src/lrenew/pass_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "helpers/env.h"
#include "helpers/log.h"
#include "src/lrenew/lock_holder.h"

namespace {
constexpr unsigned kPollMilliseconds = 100;
}  // namespace

std::optional<PassLock> PassLock::acquire(const std::string& directory, unsigned waitSeconds) {
    int fd = env().openDirectory(directory);
    if (fd < 0) return PassLock(-1);
    const unsigned tries = waitSeconds * (1000 / kPollMilliseconds);
    for (unsigned attempt = 0;; ++attempt) {
        if (env().tryLockExclusive(fd)) return PassLock(fd);
        if (errno != EWOULDBLOCK) {
            // A file system without locks must not stop every update.
            writeLog('B', "Cannot lock %s: %s", directory.c_str(), std::strerror(errno));
            return PassLock(fd);
        }
        if (attempt >= tries) break;
        if (attempt == 0) {
            std::string holder = lockHolder(directory);
            writeLog('C', "Waiting for the lrenew run that works in %s (at most %u seconds)%s%s",
                     directory.c_str(), waitSeconds, holder.empty() ? "" : ": ", holder.c_str());
        }
        env().sleepMilliseconds(kPollMilliseconds);
    }
    // Named while the lock is still held, so the holder is the one that kept us waiting.
    std::string holder = lockHolder(directory);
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

unsigned lockWaitSeconds() {
    std::optional<std::string> value = env().variable("LRENEW_LOCK_WAIT");
    if (!value || value->empty() || value->size() > 6) return kDefaultLockWaitSeconds;
    unsigned seconds = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') return kDefaultLockWaitSeconds;
        seconds = seconds * 10 + static_cast<unsigned>(c - '0');
    }
    return seconds;
}
