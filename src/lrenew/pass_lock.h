#pragma once
// One pass at a time on a nodelist directory: two overlapping runs would share the temporary
// directory and each unpack over the other's files.

#include <optional>
#include <string>

/// The file in the nodelist directory whose lock is the pass's.
inline constexpr const char* kLockFileName = "lrenew.lock";

/// An exclusive lock on a nodelist directory, held by a kernel lock on its file lrenew.lock (mode
/// 0600, used only when it is a regular file owned by the running user) that ends with the
/// process: nothing stale after a crash, and no name that could look like a list.
class PassLock {
public:
    /// Takes the lock on `directory` (ending in '/'), waiting at most `waitSeconds` for a run
    /// that holds it; none when it gave up or the lock file is not ours (said on standard error
    /// and in the log). A lock file that cannot be opened or created is not locked (the pass then
    /// reports the directory as it always has).
    static std::optional<PassLock> acquire(const std::string& directory, unsigned waitSeconds);

    PassLock(PassLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    PassLock& operator=(PassLock&&) = delete;
    PassLock(const PassLock&) = delete;
    ~PassLock();

private:
    explicit PassLock(int fd) : fd_(fd) {}
    int fd_;
};

/// Why a run could not use the lock file of `directory` (ending in '/') as PassLock::acquire
/// would refuse it, "" when it could; looks only, creating and locking nothing.
std::string lockFileRefusal(const std::string& directory);
