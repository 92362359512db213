#include "tests/support/fault_env.h"

#include <algorithm>

namespace testing_support {

const char* opName(Op op) {
    static const char* const names[] = {
        "Open", "Read", "Write", "Seek", "Sync", "Close", "OpenUnnamed", "LinkUnnamed", "SyncDirectory",
        "OpenStream", "Status", "LinkStatus", "IsExecutable", "Remove", "Rename", "RenameNoReplace", "SetTimes",
        "MakeDirectory", "RemoveDirectory", "ListDirectory", "OpenDirectory", "Lock", "RunShell", "RunProgram"};
    return names[static_cast<int>(op)];
}

FaultEnv& FaultEnv::fail(Fault fault) {
    faults_.push_back(std::move(fault));
    seen_.push_back(0);
    bytes_.push_back(0);
    return *this;
}

FaultEnv& FaultEnv::failCall(std::size_t n, int error) {
    failCall_ = n;
    failCallError_ = error;
    return *this;
}

FaultEnv& FaultEnv::fixClock(std::time_t t) {
    clock_ = t;
    return *this;
}

FaultEnv& FaultEnv::setVariable(const std::string& name, std::optional<std::string> value) {
    variables_[name] = std::move(value);
    return *this;
}

int FaultEnv::decide(Op op, const std::string& path, std::size_t bytes, std::size_t* allowed) {
    ++calls_;
    std::string call = std::string(opName(op)) + " " + path + "\n";
    trace_ += call;
    if (allowed) *allowed = bytes;
    int error = 0;
    if (failCall_ && *failCall_ == calls_) error = failCallError_;
    for (std::size_t i = 0; i < faults_.size() && !error; ++i) {
        const Fault& f = faults_[i];
        if (f.op != op || path.find(f.path) == std::string::npos) continue;
        if (f.afterBytes != kNoByteLimit) {
            if (!allowed) continue;
            std::uint64_t left = f.afterBytes - std::min(f.afterBytes, bytes_[i]);
            if (op == Op::Read) {
                // A read gets the bytes left before the fault; the one after them fails.
                if (left == 0) error = f.error;
                else *allowed = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, left));
                bytes_[i] += *allowed;
            } else if (f.action && bytes_[i] > f.afterBytes) {
                // the action ran already
            } else if (bytes <= left) {
                bytes_[i] += bytes;
            } else {
                *allowed = static_cast<std::size_t>(left);  // written before the failure or action
                if (f.action) {
                    due_.push_back(f.action);
                    bytes_[i] = f.afterBytes + 1;  // once
                } else {
                    bytes_[i] += left;
                    error = f.error;
                }
            }
            continue;
        }
        ++seen_[i];
        if (f.nth == 0 || seen_[i] == f.nth || (f.onward && seen_[i] > f.nth)) {
            if (f.action) due_.push_back(f.action);
            else error = f.error;
        }
    }
    if (error) injected_ += call;
    if (op != Op::Write) runActions();  // a write runs them after the bytes before them
    return error;
}

void FaultEnv::runActions() {
    std::vector<std::function<void()>> due;
    due.swap(due_);
    for (const auto& action : due) action();
}

std::string FaultEnv::pathOf(int fd) const {
    auto it = paths_.find(fd);
    return it == paths_.end() ? std::string() : it->second;
}

#define LKIT_FAIL_WITH(error, value) \
    do {                             \
        errno = (error);             \
        return value;                \
    } while (false)

int FaultEnv::openFile(const std::string& path, OpenMode how, unsigned mode) {
    if (int e = decide(Op::Open, path)) LKIT_FAIL_WITH(e, -1);
    int fd = PosixEnv::openFile(path, how, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

long FaultEnv::readFile(int fd, void* buffer, std::size_t count) {
    std::size_t allowed = count;
    if (int e = decide(Op::Read, pathOf(fd), count, &allowed)) LKIT_FAIL_WITH(e, -1);
    return PosixEnv::readFile(fd, buffer, allowed);
}

long FaultEnv::readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    std::size_t allowed = count;
    if (int e = decide(Op::Read, pathOf(fd), count, &allowed)) LKIT_FAIL_WITH(e, -1);
    return PosixEnv::readFileAt(fd, buffer, allowed, offset);
}

bool FaultEnv::writeFile(int fd, const void* buffer, std::size_t count) {
    std::size_t allowed = count;
    int e = decide(Op::Write, pathOf(fd), count, &allowed);
    if (e || !due_.empty()) {
        if (allowed > 0 && !PosixEnv::writeFile(fd, buffer, allowed)) return false;
        if (e) LKIT_FAIL_WITH(e, false);
        runActions();
        return PosixEnv::writeFile(fd, static_cast<const char*>(buffer) + allowed, count - allowed);
    }
    return PosixEnv::writeFile(fd, buffer, count);
}

std::int64_t FaultEnv::seekFile(int fd, std::int64_t offset, int whence) {
    if (int e = decide(Op::Seek, pathOf(fd))) LKIT_FAIL_WITH(e, -1);
    return PosixEnv::seekFile(fd, offset, whence);
}

bool FaultEnv::syncFile(int fd) {
    if (int e = decide(Op::Sync, pathOf(fd))) LKIT_FAIL_WITH(e, false);
    return PosixEnv::syncFile(fd);
}

bool FaultEnv::closeFile(int fd) {
    std::string path = pathOf(fd);
    paths_.erase(fd);
    int e = decide(Op::Close, path);
    bool closed = PosixEnv::closeFile(fd);  // a failed close still releases the descriptor
    if (e) LKIT_FAIL_WITH(e, false);
    return closed;
}

int FaultEnv::openUnnamedFile(const std::string& directory, unsigned mode) {
    if (int e = decide(Op::OpenUnnamed, directory)) LKIT_FAIL_WITH(e, -1);
    int fd = PosixEnv::openUnnamedFile(directory, mode);
    if (fd >= 0) paths_[fd] = directory + kUnnamed;
    return fd;
}

bool FaultEnv::linkUnnamedFile(int fd, const std::string& path) {
    if (int e = decide(Op::LinkUnnamed, path)) LKIT_FAIL_WITH(e, false);
    if (!PosixEnv::linkUnnamedFile(fd, path)) return false;
    paths_[fd] = path;
    return true;
}

bool FaultEnv::syncDirectory(const std::string& path) {
    if (int e = decide(Op::SyncDirectory, path)) LKIT_FAIL_WITH(e, false);
    return PosixEnv::syncDirectory(path);
}

std::FILE* FaultEnv::openStream(const std::string& path, const char* mode) {
    if (int e = decide(Op::OpenStream, path)) LKIT_FAIL_WITH(e, nullptr);
    return PosixEnv::openStream(path, mode);
}

std::optional<FileStatus> FaultEnv::status(const std::string& path) {
    if (int e = decide(Op::Status, path)) LKIT_FAIL_WITH(e, std::nullopt);
    return PosixEnv::status(path);
}

std::optional<FileStatus> FaultEnv::linkStatus(const std::string& path) {
    if (int e = decide(Op::LinkStatus, path)) LKIT_FAIL_WITH(e, std::nullopt);
    return PosixEnv::linkStatus(path);
}

bool FaultEnv::isExecutable(const std::string& path) {
    if (int e = decide(Op::IsExecutable, path)) LKIT_FAIL_WITH(e, false);
    return PosixEnv::isExecutable(path);
}

bool FaultEnv::removeFile(const std::string& path) {
    if (int e = decide(Op::Remove, path)) LKIT_FAIL_WITH(e, false);
    return PosixEnv::removeFile(path);
}

bool FaultEnv::renameFile(const std::string& from, const std::string& to) {
    if (int e = decide(Op::Rename, from + " -> " + to)) LKIT_FAIL_WITH(e, false);
    return PosixEnv::renameFile(from, to);
}

bool FaultEnv::renameNoReplace(const std::string& from, const std::string& to) {
    if (int e = decide(Op::RenameNoReplace, from + " -> " + to)) LKIT_FAIL_WITH(e, false);
    return PosixEnv::renameNoReplace(from, to);
}

bool FaultEnv::setFileTimes(int fd, const struct timespec& access, const struct timespec& modify) {
    if (int e = decide(Op::SetTimes, pathOf(fd))) LKIT_FAIL_WITH(e, false);
    return PosixEnv::setFileTimes(fd, access, modify);
}

bool FaultEnv::makeDirectory(const std::string& path, unsigned mode) {
    if (int e = decide(Op::MakeDirectory, path)) LKIT_FAIL_WITH(e, false);
    return PosixEnv::makeDirectory(path, mode);
}

bool FaultEnv::removeDirectory(const std::string& path) {
    if (int e = decide(Op::RemoveDirectory, path)) LKIT_FAIL_WITH(e, false);
    return PosixEnv::removeDirectory(path);
}

std::optional<std::vector<std::string>> FaultEnv::listDirectory(const std::string& path) {
    if (int e = decide(Op::ListDirectory, path)) LKIT_FAIL_WITH(e, std::nullopt);
    return PosixEnv::listDirectory(path);
}

int FaultEnv::openDirectoryAt(int dirFd, const std::string& name) {
    std::string path = dirFd == kNoDirectory ? name : pathOf(dirFd) + "/" + name;
    if (int e = decide(Op::OpenDirectory, path)) LKIT_FAIL_WITH(e, -1);
    int fd = PosixEnv::openDirectoryAt(dirFd, name);
    if (fd >= 0) paths_[fd] = path;
    return fd;
}

bool FaultEnv::tryLockExclusive(int fd) {
    if (int e = decide(Op::Lock, pathOf(fd))) LKIT_FAIL_WITH(e, false);
    return PosixEnv::tryLockExclusive(fd);
}

int FaultEnv::runShellCommand(const std::string& command, const ChildOutput& output, const ChildLimits& limits,
                              ChildEnd* end) {
    if (decide(Op::RunShell, command)) return 127;  // as a command that cannot be started
    return PosixEnv::runShellCommand(command, output, limits, end);
}

int FaultEnv::runProgram(const std::vector<std::string>& argv, const ChildOutput& output, const ChildLimits& limits,
                         ChildEnd* end) {
    if (decide(Op::RunProgram, argv.empty() ? std::string() : argv[0])) return 127;
    return PosixEnv::runProgram(argv, output, limits, end);
}

std::optional<std::string> FaultEnv::variable(const std::string& name) {
    auto it = variables_.find(name);
    return it != variables_.end() ? it->second : PosixEnv::variable(name);
}

std::time_t FaultEnv::now() {
    ++clockReads_;
    return clock_ ? *clock_ : PosixEnv::now();
}

struct tm FaultEnv::localTime(std::time_t t) {
    if (!clock_) return PosixEnv::localTime(t);
    struct tm out {};
    gmtime_r(&t, &out);
    return out;
}

}  // namespace testing_support
