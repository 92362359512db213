#include "helpers/env.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

int waitForChild(pid_t pid) {
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
    return 127;
}

int spawnAndWait(const char* file, const std::vector<std::string>& args, bool searchPath) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    pid_t pid = 0;
    int rc = searchPath ? posix_spawnp(&pid, file, nullptr, nullptr, argv.data(), environ)
                        : posix_spawn(&pid, file, nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        errno = rc;
        return 127;
    }
    return waitForChild(pid);
}

}  // namespace

int PosixEnv::openFile(const std::string& path, OpenMode how, unsigned mode) {
    int flags = O_CLOEXEC;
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

long PosixEnv::readFile(int fd, void* buffer, std::size_t count) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, count);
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

std::FILE* PosixEnv::openStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::optional<FileStatus> PosixEnv::status(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStatus s;
    s.kind = S_ISREG(st.st_mode)   ? FileStatus::Kind::Regular
             : S_ISDIR(st.st_mode) ? FileStatus::Kind::Directory
                                   : FileStatus::Kind::Other;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.accessTime = st.st_atim;
    s.modifyTime = st.st_mtim;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    return s;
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

bool PosixEnv::setFileTimes(const std::string& path, const struct timespec& access,
                            const struct timespec& modify) {
    struct timespec times[2] = {access, modify};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool PosixEnv::makeDirectory(const std::string& path, unsigned mode) {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

bool PosixEnv::removeDirectory(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

std::optional<std::vector<std::string>> PosixEnv::listDirectory(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    return names;
}

int PosixEnv::runShellCommand(const std::string& command) {
    return spawnAndWait("/bin/sh", {"sh", "-c", command}, false);
}

int PosixEnv::runProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return 127;
    return spawnAndWait(argv[0].c_str(), argv, true);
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
