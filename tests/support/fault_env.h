#pragma once
// The one platform the tests make fail: the real system in which chosen operations fail (on a
// path, at their Nth call or after so many bytes), the clock stands still and variables are set,
// and which counts every fallible call so a sweep can fail each of them in turn. It answers every
// operation itself, so none reaches the real system without passing its faults.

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

// Every operation FaultEnv names, once: the enumeration and the names are made from it.
#define LKIT_FAULT_OPS(X)                                                                                     \
    X(Open) X(Read) X(Write) X(Seek) X(Sync) X(Close) X(OpenUnnamed) X(LinkUnnamed) X(SyncDirectory)         \
    X(OpenStream) X(Status) X(LinkStatus) X(IsExecutable) X(Remove) X(Rename) X(RenameNoReplace) X(SetTimes) \
    X(MakeDirectory) X(RemoveDirectory) X(ListDirectory) X(OpenDirectory) X(Lock) X(RunShell) X(RunProgram)  \
    X(Link) X(SetMode) X(ExecutablePath) X(Process) X(SetVariable)

#define LKIT_FAULT_OP_VALUE(op) op,
/// The fallible operations of Env, as FaultEnv names them.
enum class Op { LKIT_FAULT_OPS(LKIT_FAULT_OP_VALUE) };
#undef LKIT_FAULT_OP_VALUE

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

/// The real system with planned failures, a fixed clock and variables of its own.
class FaultEnv : public Env {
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
    FaultEnv& withVariable(const std::string& name, std::optional<std::string> value);

    /// The fallible calls made so far.
    std::size_t calls() const { return calls_; }
    /// What failed (operation and path, one a line); "" when nothing did.
    const std::string& injected() const { return injected_; }
    /// Every fallible call made so far, one "Op path" a line.
    const std::string& trace() const { return trace_; }

    LKIT_ENV_OPERATIONS(LKIT_ENV_OVERRIDE)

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
    PosixEnv real_;                              // where the calls that do not fail go
    std::size_t calls_ = 0;
    int clockReads_ = 0;
    std::string injected_, trace_;
};

}  // namespace testing_support
