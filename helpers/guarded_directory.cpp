#include "helpers/guarded_directory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "helpers/file_helpers.h"

namespace {

// Group or others may write in a directory of this mode.
constexpr unsigned kOpenToOthers = 0022;

GuardedOpen refused(std::string reason, int error = 0) {
    GuardedOpen result;
    result.refusal = std::move(reason);
    result.error = error;
    return result;
}

GuardedOpen failed(int error) { return refused(std::strerror(error), error); }

// Why an entry of status `st` cannot be opened as a directory, in a message's words.
std::string notADirectory(const FileStatus& st) {
    if (st.kind == FileStatus::Kind::SymbolicLink) return "Not a directory (a symbolic link)";
    return std::string("Not a directory (") + kindName(st.kind) + ")";
}

// Why the directory of status `st` must not be used by `rule`, or "" when it may.
std::string ruleProblem(const FileStatus& st, DirectoryRule rule) {
    if (rule == DirectoryRule::Writable) return "";
    if (std::string owner = ownerProblem(st); !owner.empty()) return owner;
    if ((st.mode & kOpenToOthers) != 0)
        return modeText(st.mode) + (rule == DirectoryRule::Private ? ", not 0700" : ", open to others");
    return "";
}

}  // namespace

std::string modeText(unsigned mode) {
    char text[16];
    std::snprintf(text, sizeof text, "mode %04o", mode & 07777);
    return text;
}

GuardedOpen openGuardedDirectory(int parentFd, const std::string& path, const std::string& shown,
                                 DirectoryRule rule, unsigned createMode) {
    // A trailing slash would make the system follow a link in the last place.
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    bool created = false;
    int fd = env().openDirectoryAt(parentFd, name);
    if (fd < 0 && errno == ENOENT && createMode != 0) {
        if (env().makeDirectoryAt(parentFd, name, createMode))
            created = true;
        else if (errno != EEXIST)
            return failed(errno);
        fd = env().openDirectoryAt(parentFd, name);
    }
    if (fd < 0) {
        int error = errno;
        std::optional<FileStatus> st = env().linkStatusAt(parentFd, name);
        if (st && st->kind != FileStatus::Kind::Directory) return refused(notADirectory(*st));
        // One of our own private directories that even we may not read (an unpacker's mode
        // bits): made usable again, as nothing else may enter it.
        if (st && rule == DirectoryRule::Private && error == EACCES && ownerProblem(*st).empty() &&
            (st->mode & kOpenToOthers) == 0 && env().setModeAt(parentFd, name, 0700))
            fd = env().openDirectoryAt(parentFd, name);
        if (fd < 0) return failed(error);
    }
    GuardedOpen result;
    FileHandle handle(fd);
    std::optional<FileStatus> st = env().fileStatus(fd);
    if (!st) return failed(errno);
    if (std::string problem = ruleProblem(*st, rule); !problem.empty()) return refused(problem);
    if (rule == DirectoryRule::Private && (st->mode & 07777) != 0700) {
        if (!env().setFileMode(fd, 0700)) return failed(errno);
        result.repaired = true;
    }
    result.created = created;
    result.directory.emplace(shown, handle.release());
    return result;
}
