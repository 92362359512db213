/*
 * Implements FaultEnv, an Env that passes operations to a PosixEnv after decide has chosen whether
 * to fail them with an errno value or to queue planned actions first. Each call that goes through
 * decide is counted and appended to a trace as "<op name> <path>\n", and each call given an error
 * is also appended to a second record. Faults match by operation and path substring, fire by how
 * many matching calls they have seen or after a byte budget that cuts reads and writes short, and
 * failCall fails one call by its overall number. Descriptors are mapped back to the paths they
 * were opened under so later operations on them match by path; a fixed clock and variable
 * overrides settle time and environment answers.
 */
#include "tests/support/fault_env.h"

#include <algorithm>

namespace testing_support {

const char* opName(Op op) {
#define LKIT_FAULT_OP_NAME(op) #op,
    // Each entry is an operation's name as written in LKIT_FAULT_OPS, in list order; indexing by
    // the Op's value relies on Op following that same order from zero.
    static const char* const names[] = {LKIT_FAULT_OPS(LKIT_FAULT_OP_NAME)};
#undef LKIT_FAULT_OP_NAME
    return names[static_cast<int>(op)];
}

FaultEnv& FaultEnv::fail(Fault fault) {
    faults_.push_back(std::move(fault));
    // seen_ and bytes_ grow with faults_, so index i of each belongs to fault i: the matching
    // calls it has counted and the bytes it has let through.
    seen_.push_back(0);
    bytes_.push_back(0);
    return *this;
}

FaultEnv& FaultEnv::failCall(std::size_t n, int error) {
    // Only one call number is kept, so a later failCall replaces it. decide counts calls from 1,
    // so n = 1 fails the very first call and n = 0 matches none.
    failCall_ = n;
    failCallError_ = error;
    return *this;
}

FaultEnv& FaultEnv::fixClock(std::time_t t) {
    clock_ = t;
    return *this;
}

FaultEnv& FaultEnv::withVariable(const std::string& name, std::optional<std::string> value) {
    // A nullopt value makes the variable read as unset, whatever the process environment holds.
    variables_[name] = std::move(value);
    return *this;
}

// Returns the errno value to inject, or 0. allowed, when given, starts at bytes and may be lowered
// to cut a read or write short. failCall is checked first; faults are then tried in the order
// added and the loop stops at the first one that sets an error, though faults before it may
// already have queued actions.
int FaultEnv::decide(Op op, const std::string& path, std::size_t bytes, std::size_t* allowed) {
    ++calls_;
    std::string call = std::string(opName(op)) + " " + path + "\n";
    trace_ += call;
    if (allowed) *allowed = bytes;
    int error = 0;
    if (failCall_ && *failCall_ == calls_) error = failCallError_;
    for (std::size_t i = 0; i < faults_.size() && !error; ++i) {
        const Fault& f = faults_[i];
        // A fault matches when the operation is the same and its path occurs anywhere in the
        // call's path.
        if (f.op != op || path.find(f.path) == std::string::npos) continue;
        if (f.afterBytes != kNoByteLimit) {
            // Byte-limited faults apply only to calls that pass allowed, the reads and writes;
            // other calls skip them.
            if (!allowed) continue;
            // left is the part of the budget not yet used, with min keeping it from wrapping below
            // zero. Example: afterBytes 10 with 4 bytes used leaves 6.
            std::uint64_t left = f.afterBytes - std::min(f.afterBytes, bytes_[i]);
            if (op == Op::Read) {
                // A read gets the bytes left before the fault; the one after them fails.
                if (left == 0) error = f.error;
                else *allowed = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, left));
                // Example: with 6 left, a 100-byte read is cut to 6; the next read finds 0 left
                // and fails with the fault's error.
                bytes_[i] += *allowed;
            } else if (f.action && bytes_[i] > f.afterBytes) {
                // the action ran already
            } else if (bytes <= left) {
                // A write that fits in the budget passes whole and is counted; one ending exactly
                // at the budget still passes.
                bytes_[i] += bytes;
            } else {
                *allowed = static_cast<std::size_t>(left);  // written before the failure or action
                if (f.action) {
                    due_.push_back(f.action);
                    // Setting the count past afterBytes sends later writes to the branch above, so
                    // they pass whole and the action never fires again.
                    bytes_[i] = f.afterBytes + 1;  // once
                } else {
                    bytes_[i] += left;
                    error = f.error;
                }
            }
            // Byte-limited faults never reach the count-based check below and never add to seen_.
            continue;
        }
        ++seen_[i];
        // nth 0 fires on every matching call; otherwise the fault fires on the nth matching call
        // and, with onward, on each one after it. Example: nth 2 with onward fails the 2nd, 3rd
        // and later matching calls.
        if (f.nth == 0 || seen_[i] == f.nth || (f.onward && seen_[i] > f.nth)) {
            // An action is queued rather than an error set, so the call still goes ahead and later
            // faults are still tried.
            if (f.action) due_.push_back(f.action);
            else error = f.error;
        }
    }
    // injected_ lists only calls given an error; trace_ already has every call.
    if (error) injected_ += call;
    // Due actions run before the real operation even when an error is returned; writeFile runs
    // them itself, between the bytes before the cut and the rest.
    if (op != Op::Write) runActions();  // a write runs them after the bytes before them
    return error;
}

void FaultEnv::runActions() {
    std::vector<std::function<void()>> due;
    // Swapping empties due_ before any action runs, so actions queued by calls an action makes go
    // into a new list, not the one being walked.
    due.swap(due_);
    for (const auto& action : due) action();
}

std::string FaultEnv::pathOf(int fd) const {
    auto it = paths_.find(fd);
    // A descriptor not opened through this environment has no recorded path, so no fault with a
    // path matches operations on it.
    return it == paths_.end() ? std::string() : it->second;
}

// Sets errno and returns value from the calling function; the do/while lets it stand as a single
// statement after an if.
#define LKIT_FAIL_WITH(error, value) \
    do {                             \
        errno = (error);             \
        return value;                \
    } while (false)

int FaultEnv::openFile(const std::string& path, OpenMode how, unsigned mode) {
    if (int e = decide(Op::Open, path)) LKIT_FAIL_WITH(e, -1);
    // The real open happens only when nothing was injected; a descriptor it gives is recorded with
    // its path for later calls.
    int fd = real_.openFile(path, how, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

long FaultEnv::readFile(int fd, void* buffer, std::size_t count) {
    std::size_t allowed = count;
    if (int e = decide(Op::Read, pathOf(fd), count, &allowed)) LKIT_FAIL_WITH(e, -1);
    // Only the allowed bytes are asked of the real read, so a byte-limited fault gives a short
    // read.
    return real_.readFile(fd, buffer, allowed);
}

long FaultEnv::readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    std::size_t allowed = count;
    if (int e = decide(Op::Read, pathOf(fd), count, &allowed)) LKIT_FAIL_WITH(e, -1);
    return real_.readFileAt(fd, buffer, allowed, offset);
}

bool FaultEnv::writeFile(int fd, const void* buffer, std::size_t count) {
    std::size_t allowed = count;
    int e = decide(Op::Write, pathOf(fd), count, &allowed);
    // When the write is cut or actions are due, the allowed bytes are written first; then the call
    // either fails with the error or runs the actions and writes the rest. Example: 5 bytes, 2
    // allowed and an action queued: 2 bytes are written, the action runs, then the last 3 follow.
    if (e || !due_.empty()) {
        if (allowed > 0 && !real_.writeFile(fd, buffer, allowed)) return false;
        if (e) LKIT_FAIL_WITH(e, false);
        runActions();
        return real_.writeFile(fd, static_cast<const char*>(buffer) + allowed, count - allowed);
    }
    return real_.writeFile(fd, buffer, count);
}

std::int64_t FaultEnv::seekFile(int fd, std::int64_t offset, int whence) {
    if (int e = decide(Op::Seek, pathOf(fd))) LKIT_FAIL_WITH(e, -1);
    return real_.seekFile(fd, offset, whence);
}

bool FaultEnv::syncFile(int fd) {
    if (int e = decide(Op::Sync, pathOf(fd))) LKIT_FAIL_WITH(e, false);
    return real_.syncFile(fd);
}

bool FaultEnv::closeFile(int fd) {
    std::string path = pathOf(fd);
    // The path is taken before the mapping is dropped; the mapping goes whatever the outcome,
    // since the descriptor is released either way.
    paths_.erase(fd);
    int e = decide(Op::Close, path);
    bool closed = real_.closeFile(fd);  // a failed close still releases the descriptor
    // An injected error replaces whatever the real close returned.
    if (e) LKIT_FAIL_WITH(e, false);
    return closed;
}

// Maps nothing, so every byte is read through readFile, where the planned faults apply.
const char* FaultEnv::mapFile(int, std::size_t) {
    errno = ENODEV;
    return nullptr;
}

void FaultEnv::unmapFile(const char*, std::size_t) {}

void FaultEnv::adviseLargePages(const void* start, std::size_t bytes) { real_.adviseLargePages(start, bytes); }

int FaultEnv::openUnnamedFile(const std::string& directory, unsigned mode) {
    if (int e = decide(Op::OpenUnnamed, directory)) LKIT_FAIL_WITH(e, -1);
    int fd = real_.openUnnamedFile(directory, mode);
    // The unnamed file is recorded as the directory plus kUnnamed until linkUnnamedFile records
    // the path it gets.
    if (fd >= 0) paths_[fd] = directory + kUnnamed;
    return fd;
}

bool FaultEnv::linkUnnamedFile(int fd, const std::string& path) {
    if (int e = decide(Op::LinkUnnamed, path)) LKIT_FAIL_WITH(e, false);
    if (!real_.linkUnnamedFile(fd, path)) return false;
    paths_[fd] = path;
    return true;
}

bool FaultEnv::syncDirectory(const std::string& path) {
    if (int e = decide(Op::SyncDirectory, path)) LKIT_FAIL_WITH(e, false);
    return real_.syncDirectory(path);
}

std::FILE* FaultEnv::openStream(const std::string& path, const char* mode) {
    if (int e = decide(Op::OpenStream, path)) LKIT_FAIL_WITH(e, nullptr);
    return real_.openStream(path, mode);
}

int FaultEnv::openWithoutWaiting(const std::string& path, OpenMode how, bool followLinks, unsigned mode) {
    if (int e = decide(Op::Open, path)) LKIT_FAIL_WITH(e, -1);
    int fd = real_.openWithoutWaiting(path, how, followLinks, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

std::FILE* FaultEnv::appendStream(const std::string& path, bool followLinks) {
    if (int e = decide(Op::OpenStream, path)) LKIT_FAIL_WITH(e, nullptr);
    return real_.appendStream(path, followLinks);
}

std::optional<FileStatus> FaultEnv::fileStatus(int fd) {
    if (int e = decide(Op::Status, pathOf(fd))) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.fileStatus(fd);
}

std::uint32_t FaultEnv::effectiveUser() { return real_.effectiveUser(); }

std::optional<FileStatus> FaultEnv::status(const std::string& path) {
    if (int e = decide(Op::Status, path)) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.status(path);
}

std::optional<FileStatus> FaultEnv::linkStatus(const std::string& path) {
    if (int e = decide(Op::LinkStatus, path)) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.linkStatus(path);
}

bool FaultEnv::isExecutable(const std::string& path) {
    if (int e = decide(Op::IsExecutable, path)) LKIT_FAIL_WITH(e, false);
    return real_.isExecutable(path);
}

std::optional<std::string> FaultEnv::currentDirectory() { return real_.currentDirectory(); }

std::optional<std::string> FaultEnv::executablePath() {
    if (int e = decide(Op::ExecutablePath, "")) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.executablePath();
}

bool FaultEnv::removeFile(const std::string& path) {
    if (int e = decide(Op::Remove, path)) LKIT_FAIL_WITH(e, false);
    return real_.removeFile(path);
}

bool FaultEnv::renameFile(const std::string& from, const std::string& to) {
    // Rename and link faults match against "from -> to", so a fault path may name either side.
    if (int e = decide(Op::Rename, from + " -> " + to)) LKIT_FAIL_WITH(e, false);
    return real_.renameFile(from, to);
}

bool FaultEnv::renameNoReplace(const std::string& from, const std::string& to) {
    if (int e = decide(Op::RenameNoReplace, from + " -> " + to)) LKIT_FAIL_WITH(e, false);
    return real_.renameNoReplace(from, to);
}

bool FaultEnv::linkFile(const std::string& from, const std::string& to) {
    if (int e = decide(Op::Link, from + " -> " + to)) LKIT_FAIL_WITH(e, false);
    return real_.linkFile(from, to);
}

bool FaultEnv::setFileTimes(int fd, const struct timespec& access, const struct timespec& modify) {
    if (int e = decide(Op::SetTimes, pathOf(fd))) LKIT_FAIL_WITH(e, false);
    return real_.setFileTimes(fd, access, modify);
}

bool FaultEnv::makeDirectory(const std::string& path, unsigned mode) {
    if (int e = decide(Op::MakeDirectory, path)) LKIT_FAIL_WITH(e, false);
    return real_.makeDirectory(path, mode);
}

bool FaultEnv::removeDirectory(const std::string& path) {
    if (int e = decide(Op::RemoveDirectory, path)) LKIT_FAIL_WITH(e, false);
    return real_.removeDirectory(path);
}

std::optional<std::vector<std::string>> FaultEnv::listDirectory(const std::string& path) {
    if (int e = decide(Op::ListDirectory, path)) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.listDirectory(path);
}

int FaultEnv::openDirectoryAt(int dirFd, const std::string& name) {
    // With kNoDirectory the name is used as given; otherwise the path is the directory's recorded
    // path, "/" and the name.
    std::string path = dirFd == kNoDirectory ? name : pathOf(dirFd) + "/" + name;
    if (int e = decide(Op::OpenDirectory, path)) LKIT_FAIL_WITH(e, -1);
    int fd = real_.openDirectoryAt(dirFd, name);
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

std::optional<std::vector<std::string>> FaultEnv::listDirectoryAt(int dirFd) {
    if (int e = decide(Op::ListDirectory, pathOf(dirFd))) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.listDirectoryAt(dirFd);
}

std::optional<FileStatus> FaultEnv::linkStatusAt(int dirFd, const std::string& name) {
    if (int e = decide(Op::LinkStatus, pathOf(dirFd) + "/" + name)) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.linkStatusAt(dirFd, name);
}

bool FaultEnv::removeAt(int dirFd, const std::string& name, bool directory) {
    if (int e = decide(directory ? Op::RemoveDirectory : Op::Remove, pathOf(dirFd) + "/" + name))
        LKIT_FAIL_WITH(e, false);
    return real_.removeAt(dirFd, name, directory);
}

std::optional<std::string> FaultEnv::makeTemporaryDirectory(const std::string& prefix) {
    if (int e = decide(Op::MakeDirectory, prefix)) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.makeTemporaryDirectory(prefix);
}

namespace {

// The path of entry `name` of the directory whose path is `directory` ("" when unknown).
std::string entryPath(const std::string& directory, const std::string& name) {
    // Example: "/d" and "f" give "/d/f"; a directory with no recorded path gives just "f".
    return directory.empty() ? name : directory + "/" + name;
}

}  // namespace

int FaultEnv::openFileAt(int dirFd, const std::string& name, OpenMode how, unsigned mode) {
    std::string path = dirFd == kNoDirectory ? name : entryPath(pathOf(dirFd), name);
    if (int e = decide(Op::Open, path)) LKIT_FAIL_WITH(e, -1);
    int fd = real_.openFileAt(dirFd, name, how, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

bool FaultEnv::makeDirectoryAt(int dirFd, const std::string& name, unsigned mode) {
    if (int e = decide(Op::MakeDirectory, entryPath(pathOf(dirFd), name))) LKIT_FAIL_WITH(e, false);
    return real_.makeDirectoryAt(dirFd, name, mode);
}

bool FaultEnv::renameAt(int fromDir, const std::string& from, int toDir, const std::string& to, bool replace) {
    // Here rename and link faults match only the destination's path.
    if (int e = decide(replace ? Op::Rename : Op::RenameNoReplace, entryPath(pathOf(toDir), to)))
        LKIT_FAIL_WITH(e, false);
    return real_.renameAt(fromDir, from, toDir, to, replace);
}

bool FaultEnv::linkAt(int fromDir, const std::string& from, int toDir, const std::string& to) {
    if (int e = decide(Op::Link, entryPath(pathOf(toDir), to))) LKIT_FAIL_WITH(e, false);
    return real_.linkAt(fromDir, from, toDir, to);
}

bool FaultEnv::setModeAt(int dirFd, const std::string& name, unsigned mode) {
    if (int e = decide(Op::SetMode, entryPath(pathOf(dirFd), name))) LKIT_FAIL_WITH(e, false);
    return real_.setModeAt(dirFd, name, mode);
}

bool FaultEnv::setFileMode(int fd, unsigned mode) {
    if (int e = decide(Op::SetMode, pathOf(fd))) LKIT_FAIL_WITH(e, false);
    return real_.setFileMode(fd, mode);
}

bool FaultEnv::tryLockExclusive(int fd) {
    if (int e = decide(Op::Lock, pathOf(fd))) LKIT_FAIL_WITH(e, false);
    return real_.tryLockExclusive(fd);
}

void FaultEnv::sleepMilliseconds(unsigned milliseconds) { real_.sleepMilliseconds(milliseconds); }

bool FaultEnv::processExists(long pid) {
    // A process that cannot be asked about counts as there: nothing of it is removed.
    if (int e = decide(Op::Process, std::to_string(pid))) LKIT_FAIL_WITH(e, true);
    return real_.processExists(pid);
}

std::optional<long> FaultEnv::processRunningSeconds(long pid) {
    if (int e = decide(Op::Process, std::to_string(pid))) LKIT_FAIL_WITH(e, std::nullopt);
    return real_.processRunningSeconds(pid);
}

int FaultEnv::runShellCommand(const std::string& command, const ChildOutput& output, const ChildLimits& limits,
                              ChildEnd* end) {
    // An injected fault returns 127 without running anything; its error value is not used and
    // errno is not set.
    if (decide(Op::RunShell, command)) return 127;  // as a command that cannot be started
    return real_.runShellCommand(command, output, limits, end);
}

int FaultEnv::runProgram(const std::vector<std::string>& argv, const ChildOutput& output, const ChildLimits& limits,
                         ChildEnd* end) {
    // The program is matched by argv[0]; an empty argv is matched with no path.
    if (decide(Op::RunProgram, argv.empty() ? std::string() : argv[0])) return 127;
    return real_.runProgram(argv, output, limits, end);
}

std::optional<std::string> FaultEnv::variable(const std::string& name) {
    auto it = variables_.find(name);
    // Overrides from withVariable answer first, nullopt ones as unset; every other name is asked
    // of the real environment.
    return it != variables_.end() ? it->second : real_.variable(name);
}

bool FaultEnv::setVariable(const std::string& name, const std::string& value) {
    if (int e = decide(Op::SetVariable, name)) LKIT_FAIL_WITH(e, false);
    // Children see the process's environment; what this environment answers itself follows.
    if (variables_.count(name)) variables_[name] = value;
    return real_.setVariable(name, value);
}

std::time_t FaultEnv::now() {
    // clockReads_ counts every read of the clock, fixed or not.
    ++clockReads_;
    return clock_ ? *clock_ : real_.now();
}

struct tm FaultEnv::localTime(std::time_t t) {
    // With a fixed clock, local time is taken as UTC, so results do not depend on the machine's
    // time zone.
    if (!clock_) return real_.localTime(t);
    struct tm out {};
    gmtime_r(&t, &out);
    return out;
}

}  // namespace testing_support
