#pragma once
// The platform layer: every call into the operating system goes through the current Env, so tests
// can replace single operations (a deletion that fails, a fixed clock) by deriving from PosixEnv.

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Kind, size, times and identity of a file system object, as `Env::status` reports them.
struct FileStatus {
    enum class Kind { Regular, Directory, SymbolicLink, Fifo, Device, Other };
    Kind kind = Kind::Other;
    std::uint64_t size = 0;
    struct timespec accessTime {};
    struct timespec modifyTime {};
    struct timespec changeTime {};  ///< when the file's status last changed (a rename, a new link)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t owner = 0;  ///< user id of the owner
    unsigned mode = 0;        ///< permission bits (07777)
    std::uint64_t links = 0;  ///< number of hard links
};

/// The `dirFd` of the *At operations that means: `name` is a path of its own.
inline constexpr int kNoDirectory = -1;

/// How `Env::openFile` opens a file descriptor.
enum class OpenMode {
    Read,             ///< existing file, read only
    ReadWrite,        ///< existing file, read and write
    CreateTruncate,   ///< create or truncate, read and write
    CreateExclusive,  ///< create, fail when the name exists, read and write
    Append,           ///< create or append, write only
};

/// Receives each line a child process writes to its standard output or standard error (without
/// the line end); an empty function lets the child write to ours.
using ChildOutput = std::function<void(std::string_view line)>;

/// Bounds on one child process (0 leaves a bound off).
struct ChildLimits {
    unsigned timeoutSeconds = 0;      ///< then its process group gets SIGTERM and, later, SIGKILL
    std::uint64_t fileSizeLimit = 0;  ///< the child's RLIMIT_FSIZE in bytes
    std::size_t outputLimit = 0;      ///< bytes of output handed on; the rest is only counted
    /// Asked about every 200 ms while the child runs; false ends it as the time limit does.
    std::function<bool()> withinLimits = {};
};

/// How a bounded child ended, besides its exit code.
struct ChildEnd {
    bool timedOut = false;          ///< it was ended because it ran past its time limit
    bool stopped = false;           ///< it was ended because withinLimits said so
    std::uint64_t droppedBytes = 0; ///< output beyond the output limit, not handed on
};

/// The operating system as the programs see it; every operation reports failure through errno.
class Env {
public:
    virtual ~Env() = default;

    /// Opens `path` as a file descriptor (new files get `mode` less the umask); -1 on failure.
    virtual int openFile(const std::string& path, OpenMode how, unsigned mode = 0666) = 0;
    /// Reads up to `count` bytes; returns the number read, 0 at the end, -1 on failure.
    virtual long readFile(int fd, void* buffer, std::size_t count) = 0;
    /// Reads up to `count` bytes at `offset` without moving the file position (safe from several
    /// threads at once); returns the number read, 0 at the end, -1 on failure.
    virtual long readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) = 0;
    /// Writes all `count` bytes (retrying short writes); returns false on failure.
    virtual bool writeFile(int fd, const void* buffer, std::size_t count) = 0;
    /// Moves the position like lseek; returns the new position or -1.
    virtual std::int64_t seekFile(int fd, std::int64_t offset, int whence) = 0;
    /// Flushes the file's data to the disk; false on failure.
    virtual bool syncFile(int fd) = 0;
    /// Closes the descriptor; false when closing reported an error.
    virtual bool closeFile(int fd) = 0;
    /// Maps the first `size` (> 0) bytes of `fd` into memory, read only; nullptr when it cannot,
    /// and the caller then reads them instead.
    virtual const char* mapFile(int fd, std::size_t size) = 0;
    /// Ends a mapping of `size` bytes at `address` that mapFile made.
    virtual void unmapFile(const char* address, std::size_t size) = 0;
    /// Asks the system to back the `bytes` at `start`, a block the allocator gave and nothing
    /// has written yet, with large pages where it can: a hub's list of areas is megabytes, and
    /// each small page of it costs a page fault. Only advice (blocks under a few megabytes are
    /// left alone, and a system may decline): nothing else changes.
    virtual void adviseLargePages(const void* start, std::size_t bytes) = 0;
    /// Creates an unnamed file in `directory` for reading and writing (new files get `mode` less
    /// the umask); it vanishes unless linkUnnamedFile gives it a name. -1 on failure (also where
    /// the file system has no unnamed files).
    virtual int openUnnamedFile(const std::string& directory, unsigned mode) = 0;
    /// Gives the unnamed file `fd` the name `path`; fails when `path` exists.
    virtual bool linkUnnamedFile(int fd, const std::string& path) = 0;
    /// Flushes directory `path`'s entries (a new name, a removed one) to the disk; false on failure.
    virtual bool syncDirectory(const std::string& path) = 0;
    /// Opens a stdio stream like fopen; nullptr on failure.
    virtual std::FILE* openStream(const std::string& path, const char* mode) = 0;
    /// As openFile, but the open never waits (a FIFO opens at once and reads as empty), and
    /// unless `followLinks` it fails (ELOOP) when `path` itself is a symbolic link.
    virtual int openWithoutWaiting(const std::string& path, OpenMode how, bool followLinks,
                                   unsigned mode = 0666) = 0;
    /// Opens `path` for appending as a stdio stream like fopen(path, "a"), except that unless
    /// `followLinks` it fails (ELOOP) when `path` itself is a symbolic link; nullptr on failure.
    virtual std::FILE* appendStream(const std::string& path, bool followLinks) = 0;
    /// Reads the status of the open file `fd`; nullopt on failure.
    virtual std::optional<FileStatus> fileStatus(int fd) = 0;
    /// The user id this process acts as.
    virtual std::uint32_t effectiveUser() = 0;

    /// Reads the status of `path` (following links); nullopt when it cannot be read.
    virtual std::optional<FileStatus> status(const std::string& path) = 0;
    /// Reads the status of `path` itself (a symbolic link is reported as one); nullopt on failure.
    virtual std::optional<FileStatus> linkStatus(const std::string& path) = 0;
    /// True when `path` is a file this process may execute.
    virtual bool isExecutable(const std::string& path) = 0;
    /// The resolved path of the running program; nullopt when the system does not tell.
    virtual std::optional<std::string> executablePath() = 0;
    /// Deletes the file `path`; false on failure.
    virtual bool removeFile(const std::string& path) = 0;
    /// Renames `from` to `to`, replacing `to`; false on failure.
    virtual bool renameFile(const std::string& from, const std::string& to) = 0;
    /// Renames `from` to `to` only when `to` does not exist (atomically); false on failure.
    virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
    /// Gives the file `from` (not through a symbolic link) the further name `to`, which must not
    /// exist; false on failure.
    virtual bool linkFile(const std::string& from, const std::string& to) = 0;
    /// Sets the access and modification times of the open file `fd`; false on failure.
    virtual bool setFileTimes(int fd, const struct timespec& access, const struct timespec& modify) = 0;
    /// Creates the directory `path` with `mode` (less the umask); false on failure.
    virtual bool makeDirectory(const std::string& path, unsigned mode = 0777) = 0;
    /// Removes the empty directory `path`; false on failure.
    virtual bool removeDirectory(const std::string& path) = 0;
    /// The entry names of directory `path` in listing order, without "." and ".."; nullopt on failure.
    virtual std::optional<std::vector<std::string>> listDirectory(const std::string& path) = 0;

    /// Opens directory `name` in the directory open as `dirFd` (kNoDirectory: `name` is a path)
    /// for reading, not through a symbolic link; the descriptor, or -1 on failure.
    virtual int openDirectoryAt(int dirFd, const std::string& name) = 0;
    /// The entry names of the directory open as `dirFd`, without "." and ".."; nullopt on failure.
    virtual std::optional<std::vector<std::string>> listDirectoryAt(int dirFd) = 0;
    /// The status of entry `name` of the directory open as `dirFd` itself (a link as one).
    virtual std::optional<FileStatus> linkStatusAt(int dirFd, const std::string& name) = 0;
    /// Removes entry `name` of the directory open as `dirFd`: an empty directory when
    /// `directory`, else a file or link; false on failure.
    virtual bool removeAt(int dirFd, const std::string& name, bool directory) = 0;
    /// Creates a new directory with mode 0700 whose name is `prefix` followed by six random
    /// characters; its path, or nullopt on failure.
    virtual std::optional<std::string> makeTemporaryDirectory(const std::string& prefix) = 0;
    /// Sets the permission bits of the open file `fd` to `mode`; false on failure.
    virtual bool setFileMode(int fd, unsigned mode) = 0;
    /// Takes an exclusive lock on `fd` without waiting (released when the descriptor is closed
    /// or the process ends); false with errno EWOULDBLOCK while another process holds it.
    virtual bool tryLockExclusive(int fd) = 0;
    /// Waits `milliseconds`.
    virtual void sleepMilliseconds(unsigned milliseconds) = 0;
    /// False when no process with id `pid` exists (any more).
    virtual bool processExists(long pid) = 0;
    /// Seconds process `pid` has been running; nullopt when the system does not tell.
    virtual std::optional<long> processRunningSeconds(long pid) = 0;

    /// Runs `command` through /bin/sh -c with standard input from /dev/null and waits: the exit
    /// code, 128 + signal when a signal ended it, 127 when it could not be started. With `output`
    /// the child's standard output and error are handed to it line by line. The child runs in a
    /// process group of its own, within `limits`; `end` (when given) tells how it ended.
    virtual int runShellCommand(const std::string& command, const ChildOutput& output,
                                const ChildLimits& limits = {}, ChildEnd* end = nullptr) = 0;
    /// Runs argv[0] (looked up on PATH) with `argv`; otherwise as `runShellCommand`.
    virtual int runProgram(const std::vector<std::string>& argv, const ChildOutput& output,
                           const ChildLimits& limits = {}, ChildEnd* end = nullptr) = 0;

    /// The value of environment variable `name`, nullopt when it is unset.
    virtual std::optional<std::string> variable(const std::string& name) = 0;
    /// Sets environment variable `name` to `value` for this process and its children.
    virtual bool setVariable(const std::string& name, const std::string& value) = 0;
    /// The current calendar time.
    virtual std::time_t now() = 0;
    /// `t` broken down in local time.
    virtual struct tm localTime(std::time_t t) = 0;
};

/// Every operation of Env, once: X(result, name, (parameters), (arguments)). Each environment
/// declares its operations from this list, so that none can leave one to another system:
/// an operation added to Env and not here leaves every environment abstract.
#define LKIT_ENV_OPERATIONS(X) \
    X(int, openFile, (const std::string& path, OpenMode how, unsigned mode), (path, how, mode)) \
    X(long, readFile, (int fd, void* buffer, std::size_t count), (fd, buffer, count)) \
    X(long, readFileAt, (int fd, void* buffer, std::size_t count, std::int64_t offset), (fd, buffer, count, offset)) \
    X(bool, writeFile, (int fd, const void* buffer, std::size_t count), (fd, buffer, count)) \
    X(std::int64_t, seekFile, (int fd, std::int64_t offset, int whence), (fd, offset, whence)) \
    X(bool, syncFile, (int fd), (fd)) \
    X(bool, closeFile, (int fd), (fd)) \
    X(const char*, mapFile, (int fd, std::size_t size), (fd, size)) \
    X(void, unmapFile, (const char* address, std::size_t size), (address, size)) \
    X(void, adviseLargePages, (const void* start, std::size_t bytes), (start, bytes)) \
    X(int, openUnnamedFile, (const std::string& directory, unsigned mode), (directory, mode)) \
    X(bool, linkUnnamedFile, (int fd, const std::string& path), (fd, path)) \
    X(bool, syncDirectory, (const std::string& path), (path)) \
    X(std::FILE*, openStream, (const std::string& path, const char* mode), (path, mode)) \
    X(int, openWithoutWaiting, (const std::string& path, OpenMode how, bool followLinks, unsigned mode), (path, how, followLinks, mode)) \
    X(std::FILE*, appendStream, (const std::string& path, bool followLinks), (path, followLinks)) \
    X(std::optional<FileStatus>, fileStatus, (int fd), (fd)) \
    X(std::uint32_t, effectiveUser, (), ()) \
    X(std::optional<FileStatus>, status, (const std::string& path), (path)) \
    X(std::optional<FileStatus>, linkStatus, (const std::string& path), (path)) \
    X(bool, isExecutable, (const std::string& path), (path)) \
    X(std::optional<std::string>, executablePath, (), ()) \
    X(bool, removeFile, (const std::string& path), (path)) \
    X(bool, renameFile, (const std::string& from, const std::string& to), (from, to)) \
    X(bool, renameNoReplace, (const std::string& from, const std::string& to), (from, to)) \
    X(bool, linkFile, (const std::string& from, const std::string& to), (from, to)) \
    X(bool, setFileTimes, (int fd, const struct timespec& access, const struct timespec& modify), (fd, access, modify)) \
    X(bool, makeDirectory, (const std::string& path, unsigned mode), (path, mode)) \
    X(bool, removeDirectory, (const std::string& path), (path)) \
    X(std::optional<std::vector<std::string>>, listDirectory, (const std::string& path), (path)) \
    X(int, openDirectoryAt, (int dirFd, const std::string& name), (dirFd, name)) \
    X(std::optional<std::vector<std::string>>, listDirectoryAt, (int dirFd), (dirFd)) \
    X(std::optional<FileStatus>, linkStatusAt, (int dirFd, const std::string& name), (dirFd, name)) \
    X(bool, removeAt, (int dirFd, const std::string& name, bool directory), (dirFd, name, directory)) \
    X(std::optional<std::string>, makeTemporaryDirectory, (const std::string& prefix), (prefix)) \
    X(bool, setFileMode, (int fd, unsigned mode), (fd, mode)) \
    X(bool, tryLockExclusive, (int fd), (fd)) \
    X(void, sleepMilliseconds, (unsigned milliseconds), (milliseconds)) \
    X(bool, processExists, (long pid), (pid)) \
    X(std::optional<long>, processRunningSeconds, (long pid), (pid)) \
    X(int, runShellCommand, (const std::string& command, const ChildOutput& output, const ChildLimits& limits, ChildEnd* end), (command, output, limits, end)) \
    X(int, runProgram, (const std::vector<std::string>& argv, const ChildOutput& output, const ChildLimits& limits, ChildEnd* end), (argv, output, limits, end)) \
    X(std::optional<std::string>, variable, (const std::string& name), (name)) \
    X(bool, setVariable, (const std::string& name, const std::string& value), (name, value)) \
    X(std::time_t, now, (), ()) \
    X(struct tm, localTime, (std::time_t t), (t))

/// Declares one operation of LKIT_ENV_OPERATIONS as an override.
#define LKIT_ENV_OVERRIDE(result, name, parameters, arguments) result name parameters override;

/// The POSIX implementation of Env: the real system. Tests that want the real system for some
/// operations wrap it (testing_support::EnvWrapper) rather than derive from it.
class PosixEnv final : public Env {
public:
    LKIT_ENV_OPERATIONS(LKIT_ENV_OVERRIDE)
};

/// The Env every module uses; a PosixEnv unless a test installed another.
Env& env();

/// Installs `replacement` (nullptr restores the POSIX one) and returns the previous Env.
Env* setEnv(Env* replacement);

/// Installs an Env for the lifetime of a scope and restores the previous one afterwards.
class ScopedEnv {
public:
    explicit ScopedEnv(Env* replacement) : previous_(setEnv(replacement)) {}
    ~ScopedEnv() { setEnv(previous_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    Env* previous_;
};
