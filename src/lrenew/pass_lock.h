#pragma once
// One pass at a time on a nodelist directory: two overlapping runs would share the temporary
// directory and each unpack over the other's files.

#include <optional>
#include <string>

/// Seconds a run waits for another run's pass when LRENEW_LOCK_WAIT does not say otherwise.
inline constexpr unsigned kDefaultLockWaitSeconds = 600;

/// An exclusive lock on a nodelist directory, held by a kernel lock that ends with the process
/// (nothing stale after a crash, and no file that could look like a list).
class PassLock {
public:
    /// Takes the lock on `directory`, waiting at most `waitSeconds` for a run that holds it;
    /// none when it gave up (said on standard error and in the log). A directory that cannot be
    /// opened is not locked (the pass then reports it as it always has).
    static std::optional<PassLock> acquire(const std::string& directory, unsigned waitSeconds);

    PassLock(PassLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    PassLock& operator=(PassLock&&) = delete;
    PassLock(const PassLock&) = delete;
    ~PassLock();

private:
    explicit PassLock(int fd) : fd_(fd) {}
    int fd_;
};

/// The wait LRENEW_LOCK_WAIT gives in seconds (a whole number), else kDefaultLockWaitSeconds.
unsigned lockWaitSeconds();
