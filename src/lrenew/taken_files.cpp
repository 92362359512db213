/*
 * Opens files from outside after checks on both the name and the open descriptor, then copies each
 * one from that descriptor into a new directory of the workspace. The size of each copy is taken
 * from the pass's budget. work.taken maps each outside path to its copy, so a second take of the
 * same path returns that copy without copying or spending again. namedAsTaken turns a copy's name
 * in a message back into the outside path.
 */
#include "src/lrenew/taken_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "helpers/file_helpers.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "src/lrenew/run_settings.h"

namespace {

InboundOpen refused(std::string reason, int error = 0) {
    InboundOpen result;
    result.refusal = std::move(reason);
    result.error = error;
    return result;
}

// The refusal is the error's text, and errno is kept so refusalOf can tell that a file vanished.
InboundOpen failed(int error) { return refused(std::strerror(error), error); }

constexpr std::size_t kCopyBlock = std::size_t{128} << 10;

}  // namespace

std::optional<Failure> InboundOpen::refusalOf(const std::string& path) const {
    // ENOENT means the file vanished between listing and opening, which is not reported.
    if (opened || error == ENOENT) return std::nullopt;
    return notTaken(path, refusal);
}

Failure notTaken(const std::string& path, const std::string& reason) {
    return Failure{"Not taking " + path + ": " + reason, path + " is not taken: " + reason};
}

InboundOpen openInboundFile(const std::string& path) {
    std::optional<FileStatus> named = env().linkStatus(path);
    if (!named) return failed(errno);
    // The name is judged first without following a link; the descriptor is judged again below.
    if (named->kind != FileStatus::Kind::Regular) return refused(notRegularFile(named->kind));
    FileHandle file(env().openWithoutWaiting(path, OpenMode::Read, false));
    if (!file.isOpen()) {
        int error = errno;
        // ELOOP from the open means a link was swapped in after the check, and it is refused as a
        // link.
        return error == ELOOP ? refused(notRegularFile(FileStatus::Kind::SymbolicLink)) : failed(error);
    }
    // What was opened is judged, not what the name showed a moment before.
    std::optional<FileStatus> opened = env().fileStatus(file.fd());
    if (!opened) return failed(errno);
    if (opened->kind != FileStatus::Kind::Regular) return refused(notRegularFile(opened->kind));
    std::uint64_t limit = sizeLimit();
    // A limit of 0 means no limit. With the default 256 MiB, a file of 300 MiB is refused.
    if (limit != 0 && opened->size > limit)
        return refused("larger than the size limit (" + std::to_string(opened->size) + " > " + std::to_string(limit) +
                       " bytes)");
    InboundOpen result;
    result.opened = InboundFile{std::move(file), *opened};
    return result;
}

bool copyOpenFileTo(int in, std::uint64_t size, int dirFd, const std::string& name, unsigned mode,
                    const FileStatus* times) {
    FileHandle out(env().openFileAt(dirFd, name, OpenMode::CreateExclusive, mode));
    if (!out.isOpen()) return false;
    std::vector<char> buffer(kCopyBlock);
    bool ok = true;
    // The size the file had when it was checked: a file that grows meanwhile gives no more.
    for (std::uint64_t left = size; ok && left > 0;) {
        // Never asks for more than is left of `size`.
        long n = env().readFile(in, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyBlock)));
        if (n == 0) break;
        ok = n > 0 && env().writeFile(out.fd(), buffer.data(), static_cast<std::size_t>(n));
        if (ok) left -= static_cast<std::uint64_t>(n);
    }
    if (ok && times) ok = env().setFileTimes(out.fd(), times->accessTime, times->modifyTime);
    // The close always runs, even after a failed write, and a failed close fails the copy.
    ok = out.close() && ok;
    if (!ok) {
        // errno is kept across removeAt, so the caller sees the error of the copy.
        int error = errno;
        env().removeAt(dirFd, name, false);
        errno = error;
    }
    return ok;
}

Made<std::string> takeOpenFile(Workspace& work, const std::string& path, InboundFile& in) {
    // The cached copy is returned before the budget check, so nothing is spent twice.
    if (auto known = work.taken.find(path); known != work.taken.end()) return known->second;
    std::uint64_t size = in.status.size;
    if (size > work.budgetLeft())
        return notTaken(path, "the pass's size budget (LRENEW_SIZE_LIMIT) has " + std::to_string(work.budgetLeft()) +
                                  " bytes left, the file holds " + std::to_string(size));
    Made<std::string> directory = work.makeDirectory("in");
    if (!directory) return *directory.failure;
    std::string copy = *directory.value + splitPath(path).name;
    // The descriptor may have been read since it was opened, so the copy starts from offset 0.
    if (env().seekFile(in.file.fd(), 0, SEEK_SET) != 0 || !copyOpenFileTo(in.file.fd(), size, kNoDirectory, copy, 0600)) {
        std::string reason = std::strerror(errno);
        return Failure{"Cannot copy " + path + " to " + copy + ": " + reason,
                       "cannot copy " + path + " to " + copy + ": " + reason};
    }
    // The budget is spent and the copy recorded only after the copy succeeds.
    work.spend(size);
    work.taken.emplace(path, copy);
    return copy;
}

Made<std::string> takeUpdateFile(Workspace& work, const std::string& path) {
    if (auto known = work.taken.find(path); known != work.taken.end()) return known->second;
    InboundOpen in = openInboundFile(path);
    if (!in.opened) {
        if (std::optional<Failure> refusal = in.refusalOf(path)) return *refusal;
        // Vanished: no value and no failure.
        return {};
    }
    return takeOpenFile(work, path, *in.opened);
}

std::string namedAsTaken(std::string text, const std::string& copy, const std::string& file) {
    if (copy.empty() || copy == file) return text;
    // The search resumes after the inserted name, so a `file` that itself contains `copy` is not
    // replaced again.
    for (std::size_t at = text.find(copy); at != std::string::npos; at = text.find(copy, at + file.size()))
        text.replace(at, copy.size(), file);
    return text;
}
