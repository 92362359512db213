/*
 * Walks a directory tree one level at a time, reaching each directory by name from the descriptor
 * of the one before, so only the current directory stays open besides the root. A stack of Level
 * records keeps each directory's listing, read in full on entry. The walk climbs back through
 * "..", checked by device and inode against the recorded parent. removeTreeContents drives the
 * walk with callbacks that delete entries and keep a stack of shown paths and a stack of counts,
 * pushed and popped in matching order. bytesInTree sums the sizes of regular files.
 */
#include "helpers/directory_tree.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "helpers/file_handle.h"

namespace {

// One directory of the way down: its entries, the next one to visit, and who it is (so that
// the way back up can be checked).
struct Level {
    // Read whole on entry, so the directory's descriptor can give way to a child's while these
    // entries wait.
    std::vector<std::string> entries;
    std::size_t next = 0;
    std::string name;  ///< its name in the level above ("" for the root)
    // Compared with the status of ".." when a deeper level is left.
    std::uint64_t device = 0, inode = 0;
};

bool sameDirectory(const FileStatus& st, const Level& level) {
    return st.device == level.device && st.inode == level.inode;
}

}  // namespace

bool walkTree(int rootFd, const TreeVisitor& visitor) {
    FileHandle current(env().openDirectoryAt(rootFd, "."));
    if (!current.isOpen()) return false;
    std::optional<FileStatus> rootStatus = env().fileStatus(current.fd());
    std::optional<std::vector<std::string>> rootEntries = env().listDirectoryAt(current.fd());
    if (!rootStatus || !rootEntries) return false;
    std::vector<Level> way;
    way.push_back({std::move(*rootEntries), 0, "", rootStatus->device, rootStatus->inode});
    bool complete = true;
    while (!way.empty()) {
        Level& level = way.back();
        int depth = static_cast<int>(way.size());
        if (level.next == level.entries.size()) {
            // The root is finished: leave is never called for it, and nothing above rootFd is
            // opened.
            if (way.size() == 1) break;
            // Back up through "..", which must be the directory we came down from.
            FileHandle parent(env().openDirectoryAt(current.fd(), ".."));
            std::optional<FileStatus> st = parent.isOpen() ? env().fileStatus(parent.fd()) : std::nullopt;
            // A ".." that is not the recorded parent means the tree moved while the walk was
            // inside it, so the walk stops with false.
            if (!st || !sameDirectory(*st, way[way.size() - 2])) return false;
            current = std::move(parent);
            // Taken out before pop_back, which destroys level and its name.
            std::string name = std::move(level.name);
            way.pop_back();
            if (visitor.leave) visitor.leave(current.fd(), name, depth - 1);
            continue;
        }
        // Copied, not a reference: the push_back below may reallocate way and invalidate level.
        const std::string name = level.entries[level.next++];
        std::optional<FileStatus> st = env().linkStatusAt(current.fd(), name);
        if (!st) continue;  // gone meanwhile
        // Links are never descended, because linkStatusAt reports a link as a link even when the
        // visitor answers Descend.
        if (visitor.visit(current.fd(), name, *st, depth) != TreeStep::Descend ||
            st->kind != FileStatus::Kind::Directory)
            continue;
        FileHandle child(env().openDirectoryAt(current.fd(), name));
        std::optional<FileStatus> childStatus = child.isOpen() ? env().fileStatus(child.fd()) : std::nullopt;
        std::optional<std::vector<std::string>> entries =
            childStatus ? env().listDirectoryAt(child.fd()) : std::nullopt;
        // A directory that cannot be opened or listed still gets leave, at its own depth with its
        // parent open, so the visitor's pushes stay matched; the walk goes on but returns false.
        if (!entries) {
            complete = false;
            if (visitor.leave) visitor.leave(current.fd(), name, depth);
            continue;
        }
        current = std::move(child);
        way.push_back({std::move(*entries), 0, name, childStatus->device, childStatus->inode});
    }
    return complete;
}

TreeRemoval removeTreeContents(int rootFd, const std::string& shown,
                               const std::function<void(const std::string&, std::uint64_t)>& removed) {
    TreeRemoval result;
    // The shown paths of the directories on the way down to depth kNamedDepth, and the entries
    // removed below each directory on the way.
    std::vector<std::string> shownWay{shown};
    std::vector<std::uint64_t> below{0};
    auto failure = [&](const std::string& path, int error) {
        if (result.failed++ == 0) result.firstFailure = "'" + path + "': " + std::strerror(error);
    };
    auto shownPath = [&](const std::string& name, int depth) {
        // For example, with shown "w/" and "a" at depth 1, entry "x" at depth 2 shows as "w/a/x";
        // an entry deeper than kNamedDepth gives "".
        return depth <= kNamedDepth ? shownWay[static_cast<std::size_t>(depth - 1)] + name : std::string();
    };
    auto gone = [&](const std::string& name, int depth, std::uint64_t entriesBelow) {
        ++result.removed;
        // The entry and everything it held count toward the enclosing directory, whose own leave
        // reports that total.
        below.back() += 1 + entriesBelow;
        if (removed && depth <= kNamedDepth) removed(shownPath(name, depth), entriesBelow);
    };
    TreeVisitor visitor;
    visitor.visit = [&](int dirFd, const std::string& name, const FileStatus& st, int depth) {
        if (st.kind != FileStatus::Kind::Directory) {
            if (env().removeAt(dirFd, name, false))
                gone(name, depth, 0);
            else
                failure(shownPath(name, depth).empty() ? name : shownPath(name, depth), errno);
            return TreeStep::Pass;
        }
        // An unpacker may have left directories that even their owner may not enter or change.
        if ((st.mode & 0700) != 0700) env().setModeAt(dirFd, name, (st.mode & 07777) | 0700);
        // Trying the removal first spares the descent for an empty directory.
        if (env().removeAt(dirFd, name, true)) {
            gone(name, depth, 0);
            return TreeStep::Pass;
        }
        // Only directories above kNamedDepth push a prefix, because only their entries are named;
        // leave pops under the same test.
        if (depth < kNamedDepth) shownWay.push_back(shownWay.back() + name + "/");
        below.push_back(0);
        return TreeStep::Descend;
    };
    visitor.leave = [&](int dirFd, const std::string& name, int depth) {
        std::uint64_t entriesBelow = below.back();
        below.pop_back();
        if (depth < kNamedDepth) shownWay.pop_back();
        // Its contents are gone by now, so the directory itself is removed through its parent's
        // descriptor.
        if (env().removeAt(dirFd, name, true))
            gone(name, depth, entriesBelow);
        else
            failure(shownPath(name, depth).empty() ? name : shownPath(name, depth), errno);
    };
    // A walk cut short with no counted failure still reports one under the root's shown path, with
    // EIO when errno is 0.
    if (!walkTree(rootFd, visitor) && result.failed == 0) failure(shown, errno != 0 ? errno : EIO);
    return result;
}

std::uint64_t bytesInTree(int rootFd) {
    std::uint64_t bytes = 0;
    TreeVisitor visitor;
    visitor.visit = [&](int, const std::string&, const FileStatus& st, int) {
        if (st.kind == FileStatus::Kind::Regular) bytes += st.size;
        return TreeStep::Descend;
    };
    // A walk that stops early gives the bytes counted up to that point.
    walkTree(rootFd, visitor);
    return bytes;
}
