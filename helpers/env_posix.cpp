#include "helpers/env.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// A child's output line longer than this is handed on in pieces.
constexpr std::size_t kMaxOutputLine = 1000;

int exitCodeOf(int wstatus) {
    if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    return 127;
}

// After SIGTERM, a child's process group gets this long to end before SIGKILL.
constexpr long long kTermGraceMilliseconds = 2000;

long long monotonicMilliseconds() {
    struct timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Holds a child to its limits: at its time limit, or as soon as `withinLimits` says no, its
// process group gets SIGTERM, and SIGKILL (repeated every second) when it has not ended after a
// grace period.
class ChildClock {
public:
    ChildClock(pid_t pid, const ChildLimits& limits)
        : pid_(pid),
          deadline_(limits.timeoutSeconds ? monotonicMilliseconds() + limits.timeoutSeconds * 1000LL : -1),
          withinLimits_(limits.withinLimits) {}
    /// Milliseconds until the clock must act again, at most `cap` (50 while limits are asked).
    int budget(int cap) const {
        if (withinLimits_) cap = std::min(cap, 50);
        if (deadline_ < 0) return cap;
        long long left = deadline_ - monotonicMilliseconds();
        return left <= 0 ? 0 : left < cap ? static_cast<int>(left) : cap;
    }
    /// Signals the process group when its time has come or its limits are passed.
    void check() {
        if (!ending_ && withinLimits_ && !withinLimits_()) {
            stopped_ = true;
            deadline_ = monotonicMilliseconds();
        }
        if (deadline_ < 0 || monotonicMilliseconds() < deadline_) return;
        if (!ending_ && !stopped_) timedOut_ = true;
        ::kill(-pid_, ending_ ? SIGKILL : SIGTERM);
        deadline_ = monotonicMilliseconds() + (ending_ ? 1000 : kTermGraceMilliseconds);
        ending_ = true;
    }
    bool timedOut() const { return timedOut_; }
    bool stopped() const { return stopped_; }
    /// Whether the clock must be asked while the child runs.
    bool limited() const { return deadline_ >= 0 || withinLimits_; }

private:
    pid_t pid_;
    long long deadline_;
    const std::function<bool()>& withinLimits_;
    bool ending_ = false;
    bool timedOut_ = false;
    bool stopped_ = false;
};

// Waits for the child to end, within its time limit.
int waitForChild(pid_t pid, ChildClock& clock) {
    int wstatus = 0;
    long pauseMicroseconds = 50;  // a child that has closed its output is usually ending
    for (;;) {
        pid_t done = ::waitpid(pid, &wstatus, clock.limited() ? WNOHANG : 0);
        if (done == pid) return exitCodeOf(wstatus);
        if (done < 0 && errno != EINTR) return 127;
        clock.check();
        long wait = std::min<long>(pauseMicroseconds, clock.budget(50) * 1000L);
        struct timespec t = {0, wait * 1000L};
        ::nanosleep(&t, nullptr);
        if (pauseMicroseconds < 50000) pauseMicroseconds *= 2;
    }
}

// Splits the bytes a child writes into lines (at LF or CR; empty lines dropped) for `output`.
class LineSplitter {
public:
    explicit LineSplitter(const ChildOutput& output) : output_(output) {}
    void feed(const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            char c = bytes[i];
            if (c == '\n' || c == '\r') {
                flush();
                continue;
            }
            line_.push_back(c);
            if (line_.size() >= kMaxOutputLine) flush();
        }
    }
    void flush() {
        if (!line_.empty()) output_(line_);
        line_.clear();
    }

private:
    const ChildOutput& output_;
    std::string line_;
};

// Hands everything the child writes to `pipeFd` on to `output` (up to the output limit) until
// the pipe ends or the child has ended and nothing more is waiting (a process the child left
// behind may keep the pipe open); then waits for the child.
int collectOutput(pid_t pid, int pipeFd, const ChildOutput& output, const ChildLimits& limits,
                  ChildClock& clock, ChildEnd& end) {
    LineSplitter lines(output);
    char buffer[4096];
    bool ended = false;
    int wstatus = 0;
    std::uint64_t handed = 0;
    for (;;) {
        clock.check();
        struct pollfd p = {pipeFd, POLLIN, 0};
        int ready = ::poll(&p, 1, ended ? 0 : clock.budget(200));
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            ssize_t n = ::read(pipeFd, buffer, sizeof buffer);
            if (n > 0) {
                std::size_t take = static_cast<std::size_t>(n);
                if (limits.outputLimit != 0) {
                    std::uint64_t room = handed < limits.outputLimit ? limits.outputLimit - handed : 0;
                    if (take > room) take = static_cast<std::size_t>(room);
                    end.droppedBytes += static_cast<std::size_t>(n) - take;
                }
                handed += take;
                lines.feed(buffer, take);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break;  // the pipe has ended
        }
        if (ended) break;
        pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) ended = true;
        else if (done < 0 && errno != EINTR) return 127;
    }
    lines.flush();
    ::close(pipeFd);
    return ended ? exitCodeOf(wstatus) : waitForChild(pid, clock);
}

// Starts `file` with `args`, standard input from /dev/null and, when `output` is given, standard
// output and error into a pipe read line by line; waits for it and returns its exit code.
int spawnAndWait(const char* file, const std::vector<std::string>& args, bool searchPath,
                 const ChildOutput& output, const ChildLimits& limits, ChildEnd* endOut) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (output && ::pipe2(pipeFds, O_CLOEXEC) != 0) return 127;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An archiver that meets a full disk asks on its standard input and would wait forever.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    }
    // A process group of its own, so that a time limit ends whatever the child started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The file size limit is inherited: set for the moment of the start, then restored.
    struct rlimit saved {};
    bool sizeLimited = limits.fileSizeLimit != 0 && ::getrlimit(RLIMIT_FSIZE, &saved) == 0;
    if (sizeLimited) {
        struct rlimit bounded = saved;
        if (saved.rlim_cur == RLIM_INFINITY || limits.fileSizeLimit < saved.rlim_cur)
            bounded.rlim_cur = static_cast<rlim_t>(limits.fileSizeLimit);
        sizeLimited = ::setrlimit(RLIMIT_FSIZE, &bounded) == 0;
    }
    std::fflush(nullptr);
    pid_t pid = 0;
    int rc = searchPath ? posix_spawnp(&pid, file, &actions, &attributes, argv.data(), environ)
                        : posix_spawn(&pid, file, &actions, &attributes, argv.data(), environ);
    if (sizeLimited) ::setrlimit(RLIMIT_FSIZE, &saved);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (output) ::close(pipeFds[1]);
    if (rc != 0) {
        if (output) ::close(pipeFds[0]);
        errno = rc;
        return 127;
    }
    ChildEnd end;
    ChildClock clock(pid, limits);
    int code = output ? collectOutput(pid, pipeFds[0], output, limits, clock, end) : waitForChild(pid, clock);
    end.timedOut = clock.timedOut();
    end.stopped = clock.stopped();
    if (endOut) *endOut = end;
    return code;
}

// Opens `path` as `how` asks, with `flags` added; retried when a signal interrupts it.
int openWithFlags(const std::string& path, OpenMode how, int flags, unsigned mode) {
    switch (how) {
        case OpenMode::Read: flags |= O_RDONLY; break;
        case OpenMode::ReadWrite: flags |= O_RDWR; break;
        case OpenMode::CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
        case OpenMode::CreateExclusive: flags |= O_RDWR | O_CREAT | O_EXCL; break;
        case OpenMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

int PosixEnv::openFile(const std::string& path, OpenMode how, unsigned mode) {
    return openWithFlags(path, how, O_CLOEXEC, mode);
}

long PosixEnv::readFile(int fd, void* buffer, std::size_t count) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, count);
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

long PosixEnv::readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) {
    ssize_t n;
    do {
        n = ::pread(fd, buffer, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

bool PosixEnv::writeFile(int fd, const void* buffer, std::size_t count) {
    const char* p = static_cast<const char*>(buffer);
    while (count > 0) {
        ssize_t n = ::write(fd, p, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

std::int64_t PosixEnv::seekFile(int fd, std::int64_t offset, int whence) {
    return ::lseek(fd, static_cast<off_t>(offset), whence);
}

bool PosixEnv::syncFile(int fd) { return ::fsync(fd) == 0; }

bool PosixEnv::closeFile(int fd) { return ::close(fd) == 0; }

const char* PosixEnv::mapFile(int fd, std::size_t size) {
    void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    return address == MAP_FAILED ? nullptr : static_cast<const char*>(address);
}

void PosixEnv::unmapFile(const char* address, std::size_t size) {
    ::munmap(const_cast<char*>(address), size);
}

void PosixEnv::adviseLargePages(const void* start, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    // A smaller block would not hold a whole large page (2 MiB on the usual machine).
    if (bytes < (std::size_t{4} << 20)) return;
    // From the start of the page the block begins in: a block this large has a mapping of its
    // own, which begins with the allocator's header in that page.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

int PosixEnv::openUnnamedFile(const std::string& directory, unsigned mode) {
#ifdef O_TMPFILE
    int fd;
    do {
        fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    return fd;
#else
    (void)directory;
    (void)mode;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

bool PosixEnv::linkUnnamedFile(int fd, const std::string& path) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool PosixEnv::syncDirectory(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

std::FILE* PosixEnv::openStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

int PosixEnv::openWithoutWaiting(const std::string& path, OpenMode how, bool followLinks,
                                 unsigned mode) {
    int fd = openWithFlags(path, how, O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW), mode);
    // Reads and writes block as usual from here on.
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

namespace {

FileStatus statusFrom(const struct stat& st) {
    FileStatus s;
    s.kind = S_ISREG(st.st_mode)   ? FileStatus::Kind::Regular
             : S_ISDIR(st.st_mode) ? FileStatus::Kind::Directory
             : S_ISLNK(st.st_mode) ? FileStatus::Kind::SymbolicLink
             : S_ISFIFO(st.st_mode) ? FileStatus::Kind::Fifo
             : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? FileStatus::Kind::Device
                                   : FileStatus::Kind::Other;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.accessTime = st.st_atim;
    s.modifyTime = st.st_mtim;
    s.changeTime = st.st_ctim;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.owner = static_cast<std::uint32_t>(st.st_uid);
    s.mode = static_cast<unsigned>(st.st_mode & 07777);
    s.links = static_cast<std::uint64_t>(st.st_nlink);
    return s;
}

}  // namespace

std::optional<FileStatus> PosixEnv::status(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return statusFrom(st);
}

std::optional<FileStatus> PosixEnv::linkStatus(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return statusFrom(st);
}

std::FILE* PosixEnv::appendStream(const std::string& path, bool followLinks) {
    if (followLinks) return std::fopen(path.c_str(), "a");
    int fd = openWithoutWaiting(path, OpenMode::Append, false, 0666);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "a");
    if (!stream) {
        int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return stream;
}

std::optional<FileStatus> PosixEnv::fileStatus(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return statusFrom(st);
}

std::uint32_t PosixEnv::effectiveUser() { return static_cast<std::uint32_t>(::geteuid()); }

bool PosixEnv::isExecutable(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> PosixEnv::executablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

bool PosixEnv::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool PosixEnv::renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixEnv::renameNoReplace(const std::string& from, const std::string& to) {
#ifdef SYS_renameat2
    if (::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 1u /*RENAME_NOREPLACE*/) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File systems without renameat2: link fails atomically when `to` exists.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool PosixEnv::linkFile(const std::string& from, const std::string& to) {
    return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0;
}

bool PosixEnv::setFileTimes(int fd, const struct timespec& access, const struct timespec& modify) {
    struct timespec times[2] = {access, modify};
    return ::futimens(fd, times) == 0;
}

bool PosixEnv::makeDirectory(const std::string& path, unsigned mode) {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool PosixEnv::removeDirectory(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

namespace {

// The entry names of `dir` but "." and "..", in listing order; closes `dir`.
std::vector<std::string> namesIn(DIR* dir) {
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace

std::optional<std::vector<std::string>> PosixEnv::listDirectory(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::nullopt;
    return namesIn(dir);
}

namespace {

int atDirectory(int dirFd) { return dirFd == kNoDirectory ? AT_FDCWD : dirFd; }

}  // namespace

int PosixEnv::openDirectoryAt(int dirFd, const std::string& name) {
    int fd;
    do {
        fd = ::openat(atDirectory(dirFd), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::optional<std::vector<std::string>> PosixEnv::listDirectoryAt(int dirFd) {
    // The listing consumes a descriptor of its own; `dirFd` stays open and unmoved.
    int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return std::nullopt;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        int saved = errno;
        ::close(own);
        errno = saved;
        return std::nullopt;
    }
    return namesIn(dir);
}

std::optional<FileStatus> PosixEnv::linkStatusAt(int dirFd, const std::string& name) {
    struct stat st {};
    if (::fstatat(atDirectory(dirFd), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return statusFrom(st);
}

bool PosixEnv::removeAt(int dirFd, const std::string& name, bool directory) {
    return ::unlinkat(atDirectory(dirFd), name.c_str(), directory ? AT_REMOVEDIR : 0) == 0;
}

std::optional<std::string> PosixEnv::makeTemporaryDirectory(const std::string& prefix) {
    std::string name = prefix + "XXXXXX";
    if (!::mkdtemp(name.data())) return std::nullopt;
    return name;
}

bool PosixEnv::setFileMode(int fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode)) == 0; }

bool PosixEnv::tryLockExclusive(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void PosixEnv::sleepMilliseconds(unsigned milliseconds) {
    struct timespec left = {static_cast<time_t>(milliseconds / 1000),
                            static_cast<long>(milliseconds % 1000) * 1000000L};
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

bool PosixEnv::processExists(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

std::optional<long> PosixEnv::processRunningSeconds(long pid) {
    // Field 22 of /proc/PID/stat is the start in clock ticks after boot; /proc/uptime is now.
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!stat) return std::nullopt;
    char buffer[1024];
    std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[n] = '\0';
    const char* field = std::strrchr(buffer, ')');  // the command name may hold blanks
    unsigned long long start = 0;
    if (!field || std::sscanf(field + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                              &start) != 1)
        return std::nullopt;
    std::FILE* uptime = std::fopen("/proc/uptime", "r");
    if (!uptime) return std::nullopt;
    double up = 0;
    int read = std::fscanf(uptime, "%lf", &up);
    std::fclose(uptime);
    long ticks = ::sysconf(_SC_CLK_TCK);
    if (read != 1 || ticks <= 0) return std::nullopt;
    return static_cast<long>(up - static_cast<double>(start) / static_cast<double>(ticks));
}

int PosixEnv::runShellCommand(const std::string& command, const ChildOutput& output,
                              const ChildLimits& limits, ChildEnd* end) {
    return spawnAndWait("/bin/sh", {"sh", "-c", command}, false, output, limits, end);
}

int PosixEnv::runProgram(const std::vector<std::string>& argv, const ChildOutput& output,
                         const ChildLimits& limits, ChildEnd* end) {
    if (argv.empty()) return 127;
    return spawnAndWait(argv[0].c_str(), argv, true, output, limits, end);
}

bool PosixEnv::setVariable(const std::string& name, const std::string& value) {
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

std::optional<std::string> PosixEnv::variable(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::time_t PosixEnv::now() { return std::time(nullptr); }

struct tm PosixEnv::localTime(std::time_t t) {
    struct tm result {};
    ::localtime_r(&t, &result);
    return result;
}

namespace {
PosixEnv posixEnv;
Env* current = &posixEnv;
}  // namespace

Env& env() { return *current; }

Env* setEnv(Env* replacement) {
    Env* previous = current;
    current = replacement ? replacement : &posixEnv;
    return previous;
}
