#pragma once
// The one platform the tests make fail: a PosixEnv in which chosen operations fail (on a path, at
// their Nth call or after so many bytes), the clock stands still and variables are set, and which
// counts every fallible call so a sweep can fail each of them in turn.

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "helpers/env.h"

namespace testing_support {

/// A Fault's `afterBytes` when it counts calls, not bytes.
inline constexpr std::uint64_t kNoByteLimit = std::numeric_limits<std::uint64_t>::max();
/// What the path of an unnamed file ends in (its directory before it), for a Fault's `path`.
inline constexpr const char* kUnnamed = "/(unnamed)";

/// The fallible operations of Env, as FaultEnv names them.
enum class Op {
    Open, Read, Write, Seek, Sync, Close, OpenUnnamed, LinkUnnamed, SyncDirectory, OpenStream, Status,
    LinkStatus, IsExecutable, Remove, Rename, RenameNoReplace, SetTimes, MakeDirectory, RemoveDirectory,
    ListDirectory, OpenDirectory, Lock, RunShell, RunProgram,
};

/// The name of `op` for messages ("Write", "Rename", ...).
const char* opName(Op op);

/// One planned failure: operation `op` on a path that contains `path` (for operations on a
/// descriptor, the path it was opened with; "" matches every path) fails with `error`.
struct Fault {
    Op op;
    std::string path;
    int nth = 1;  ///< the matching call that fails (1 the first); 0 every matching call
    /// For Read and Write: the call fails once this many bytes of the matching file have passed
    /// (the bytes before it are read or written); `nth` is then ignored.
    std::uint64_t afterBytes = kNoByteLimit;
    int error = EIO;
    bool onward = false;  ///< every matching call from the `nth` on fails, not only the `nth`
    /// When given, the call does not fail: `action` runs at that point (after the bytes before it,
    /// for a byte fault) and the call then goes on, e.g. to kill the process or race it.
    std::function<void()> action;
};

/// A PosixEnv with planned failures, a fixed clock and variables of its own.
class FaultEnv : public PosixEnv {
public:
    /// Plans `fault`.
    FaultEnv& fail(Fault fault);
    /// Fails the `n`th fallible call of any operation (1 the first) with `error`.
    FaultEnv& failCall(std::size_t n, int error = EIO);
    /// Makes now() return `t`, and local time the same as UTC.
    FaultEnv& fixClock(std::time_t t);
    /// How often now() was called.
    int clockReads() const { return clockReads_; }
    /// Makes variable(`name`) return `value` (nullopt: unset).
    FaultEnv& setVariable(const std::string& name, std::optional<std::string> value);

    /// The fallible calls made so far.
    std::size_t calls() const { return calls_; }
    /// What failed (operation and path, one a line); "" when nothing did.
    const std::string& injected() const { return injected_; }
    /// Every fallible call made so far, one "Op path" a line.
    const std::string& trace() const { return trace_; }

    int openFile(const std::string& path, OpenMode how, unsigned mode = 0666) override;
    long readFile(int fd, void* buffer, std::size_t count) override;
    long readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) override;
    bool writeFile(int fd, const void* buffer, std::size_t count) override;
    std::int64_t seekFile(int fd, std::int64_t offset, int whence) override;
    bool syncFile(int fd) override;
    bool closeFile(int fd) override;
    /// Maps nothing, so every byte is read through readFile, where the planned faults apply.
    const char* mapFile(int, std::size_t) override { return nullptr; }
    int openUnnamedFile(const std::string& directory, unsigned mode) override;
    bool linkUnnamedFile(int fd, const std::string& path) override;
    bool syncDirectory(const std::string& path) override;
    std::FILE* openStream(const std::string& path, const char* mode) override;
    std::optional<FileStatus> status(const std::string& path) override;
    std::optional<FileStatus> linkStatus(const std::string& path) override;
    bool isExecutable(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    bool renameFile(const std::string& from, const std::string& to) override;
    bool renameNoReplace(const std::string& from, const std::string& to) override;
    bool setFileTimes(int fd, const struct timespec& access, const struct timespec& modify) override;
    bool makeDirectory(const std::string& path, unsigned mode = 0777) override;
    bool removeDirectory(const std::string& path) override;
    std::optional<std::vector<std::string>> listDirectory(const std::string& path) override;
    int openDirectoryAt(int dirFd, const std::string& name) override;
    bool tryLockExclusive(int fd) override;
    int runShellCommand(const std::string& command, const ChildOutput& output, const ChildLimits& limits = {},
                        ChildEnd* end = nullptr) override;
    int runProgram(const std::vector<std::string>& argv, const ChildOutput& output, const ChildLimits& limits = {},
                   ChildEnd* end = nullptr) override;
    std::optional<std::string> variable(const std::string& name) override;
    std::time_t now() override;
    struct tm localTime(std::time_t t) override;

private:
    // Counts one call of `op` on `path` moving `bytes`; the error to fail it with, or 0. For a
    // byte fault, `allowed` is set to the bytes that may still pass before the failure.
    int decide(Op op, const std::string& path, std::size_t bytes = 0, std::size_t* allowed = nullptr);
    // Runs the actions decide() found due, once.
    void runActions();
    std::string pathOf(int fd) const;

    std::vector<Fault> faults_;
    std::vector<int> seen_;                      // matching calls so far, per fault
    std::vector<std::uint64_t> bytes_;           // bytes passed so far, per byte fault
    std::vector<std::function<void()>> due_;     // actions to run at this call
    std::optional<std::size_t> failCall_;
    int failCallError_ = EIO;
    std::optional<std::time_t> clock_;
    std::map<std::string, std::optional<std::string>> variables_;
    std::map<int, std::string> paths_;           // open descriptors and what they name
    std::size_t calls_ = 0;
    int clockReads_ = 0;
    std::string injected_, trace_;
};

}  // namespace testing_support
