/*
 * Answers questions about names in the file system through env(): whether two names are one file,
 * whether a name is a regular file or a directory, and builds a directory tree prefix by prefix.
 * It also turns a file kind or an owner into message text for callers that refuse a file. The
 * queries stat the name each time they are asked, so an answer holds only for that moment.
 */
#include "helpers/file_helpers.h"

#include <cerrno>
#include <memory>

#include "helpers/env.h"

namespace {

bool hasKind(const std::string& name, FileStatus::Kind kind) {
    std::optional<FileStatus> st = env().status(name);
    return st && st->kind == kind;
}

}  // namespace

int sameFile(const std::string& a, const std::string& b) {
    std::optional<FileStatus> sa = env().status(a);
    // b is stat'ed only when a was; if either fails, the names are compared as text, so "x" and
    // "./x" for a missing file count as different.
    std::optional<FileStatus> sb = sa ? env().status(b) : std::nullopt;
    if (sa && sb) return sa->device == sb->device && sa->inode == sb->inode;
    return a == b;
}

int fileExists(const std::string& name) { return hasKind(name, FileStatus::Kind::Regular) ? 1 : 0; }

int dirExists(const std::string& name) { return hasKind(name, FileStatus::Kind::Directory) ? 1 : 0; }

int mkdirTree(const std::string& path) {
    std::string dir = path;
    // The added slash makes the loop treat the last component like every other: "a/b" becomes
    // "a/b/", and the prefixes "a" and "a/b" are checked in turn.
    if (dir.empty() || dir.back() != '/') dir += '/';
    // The first character is never a separator: it is the root of an absolute path or the first
    // character of a relative one.
    for (std::size_t pos = dir.find('/', 1); pos != std::string::npos; pos = dir.find('/', pos + 1)) {
        std::string prefix = dir.substr(0, pos);
        std::optional<FileStatus> st = env().status(prefix);
        if (st && st->kind == FileStatus::Kind::Directory) continue;
        // Only a regular file ends the walk here; a prefix of any other kind goes on to
        // makeDirectory.
        if (st && st->kind == FileStatus::Kind::Regular) return 1;
        if (!env().makeDirectory(prefix)) {
            // Another process may have created it in the meantime; that is as good.
            if (errno == EEXIST && dirExists(prefix)) continue;
            return 1;
        }
    }
    return 0;
}

const char* kindName(FileStatus::Kind kind) {
    switch (kind) {
        case FileStatus::Kind::Regular: return "a regular file";
        case FileStatus::Kind::Directory: return "a directory";
        case FileStatus::Kind::SymbolicLink: return "a symbolic link";
        case FileStatus::Kind::Fifo: return "a FIFO";
        case FileStatus::Kind::Device: return "a device";
        case FileStatus::Kind::Other: return "a socket";
    }
    return "not a file";
}

std::string notRegularFile(FileStatus::Kind kind) { return std::string(kindName(kind)) + ", not a regular file"; }

std::string ownerProblem(const FileStatus& st) {
    std::uint32_t user = env().effectiveUser();
    if (st.owner == user) return "";
    return "owned by user " + std::to_string(st.owner) + ", not by user " + std::to_string(user);
}
