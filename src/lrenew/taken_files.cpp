#include "src/lrenew/taken_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "helpers/file_handle.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "src/lrenew/run_settings.h"

namespace {

InboundFile refused(std::string reason, int error = 0) {
    InboundFile file;
    file.refusal = std::move(reason);
    file.error = error;
    return file;
}

InboundFile failed(int error) { return refused(std::strerror(error), error); }

constexpr std::size_t kCopyBlock = std::size_t{128} << 10;

// Copies the first `size` bytes of `in` (the size it had when it was checked; a file that grows
// meanwhile gives no more) to the new file `path` (mode 0600, never through a link); false with
// errno on failure, and nothing is left of the copy then.
bool copyToPrivateFile(int in, std::uint64_t size, const std::string& path) {
    FileHandle out(env().openWithoutWaiting(path, OpenMode::CreateExclusive, false, 0600));
    if (!out.isOpen()) return false;
    std::vector<char> buffer(kCopyBlock);
    bool ok = true;
    for (std::uint64_t left = size; ok && left > 0;) {
        long n = env().readFile(in, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, kCopyBlock)));
        if (n == 0) break;
        ok = n > 0 && env().writeFile(out.fd(), buffer.data(), static_cast<std::size_t>(n));
        if (ok) left -= static_cast<std::uint64_t>(n);
    }
    ok = out.close() && ok;
    if (!ok) {
        int error = errno;
        env().removeFile(path);
        errno = error;
    }
    return ok;
}

}  // namespace

InboundFile openInboundFile(const std::string& path) {
    std::optional<FileStatus> named = env().linkStatus(path);
    if (!named) return failed(errno);
    if (named->kind != FileStatus::Kind::Regular) return refused(notRegularFile(named->kind));
    int fd = env().openWithoutWaiting(path, OpenMode::Read, false);
    if (fd < 0) {
        int error = errno;
        return error == ELOOP ? refused(notRegularFile(FileStatus::Kind::SymbolicLink)) : failed(error);
    }
    // What was opened is judged, not what the name showed a moment before.
    std::optional<FileStatus> opened = env().fileStatus(fd);
    int error = opened ? 0 : errno;
    std::uint64_t limit = sizeLimit();
    std::string reason = !opened ? std::strerror(error)
                         : opened->kind != FileStatus::Kind::Regular ? notRegularFile(opened->kind)
                         : limit != 0 && opened->size > limit
                             ? "larger than the size limit (" + std::to_string(opened->size) + " > " +
                                   std::to_string(limit) + " bytes)"
                             : std::string();
    if (!reason.empty()) {
        env().closeFile(fd);
        return refused(reason, error);
    }
    InboundFile file;
    file.fd = fd;
    file.status = *opened;
    return file;
}

void refuseTaking(UpdatePass& pass, const std::string& path, const std::string& reason) {
    writeLog('A', "Not taking %s: %s", path.c_str(), reason.c_str());
    pass.fail(path + " is not taken: " + reason);
}

bool takeInboundFile(UpdatePass& pass, const std::string& path) {
    InboundFile file = openInboundFile(path);
    if (file.fd >= 0) {
        env().closeFile(file.fd);
        return true;
    }
    if (file.error != ENOENT) refuseTaking(pass, path, file.refusal);
    return false;
}

std::optional<std::string> takeUpdateFile(UpdatePass& pass, const std::string& path) {
    if (auto known = pass.taken.find(path); known != pass.taken.end()) return known->second;
    InboundFile file = openInboundFile(path);
    FileHandle in(file.fd);
    if (!in.isOpen()) {
        if (file.error != ENOENT) refuseTaking(pass, path, file.refusal);
        return std::nullopt;
    }
    std::uint64_t size = file.status.size;
    if (size > pass.share.budgetLeft) {
        refuseTaking(pass, path,
                     "the pass's size budget (LRENEW_SIZE_LIMIT) has " + std::to_string(pass.share.budgetLeft) +
                         " bytes left, the file holds " + std::to_string(size));
        return std::nullopt;
    }
    std::optional<std::string> directory = makeWorkDirectory(pass, "in");
    if (!directory) return std::nullopt;
    std::string copy = *directory + splitPath(path).name;
    if (!copyToPrivateFile(in.fd(), size, copy)) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot copy %s to %s: %s", path.c_str(), copy.c_str(), reason.c_str());
        pass.fail("cannot copy " + path + " to " + copy + ": " + reason);
        return std::nullopt;
    }
    spendBudget(pass, size);
    pass.taken.emplace(path, copy);
    return copy;
}

bool copyToWorkFile(const std::string& from, const std::string& to) {
    FileHandle in(env().openWithoutWaiting(from, OpenMode::Read, false));
    if (!in.isOpen()) return false;
    std::optional<FileStatus> st = env().fileStatus(in.fd());
    if (!st) return false;
    return copyToPrivateFile(in.fd(), st->size, to);
}

std::optional<std::string> makeWorkDirectory(UpdatePass& pass, const std::string& kind) {
    for (;;) {
        std::string dir = pass.tempDir + kind + "." + std::to_string(++pass.share.workDirectories);
        if (env().makeDirectory(dir, 0700)) return dir + "/";
        if (errno == EEXIST) continue;  // left by a run that was killed
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot create directory '%s': %s", dir.c_str(), reason.c_str());
        pass.fail("cannot create " + dir + ": " + reason);
        return std::nullopt;
    }
}

std::uint64_t bytesUnder(const std::string& directory) {
    std::uint64_t bytes = 0;
    std::optional<std::vector<std::string>> entries = env().listDirectory(directory);
    if (!entries) return 0;
    for (const std::string& entry : *entries) {
        std::string path = directory + (directory.empty() || directory.back() == '/' ? "" : "/") + entry;
        std::optional<FileStatus> st = env().linkStatus(path);
        if (!st) continue;
        if (st->kind == FileStatus::Kind::Regular) bytes += st->size;
        if (st->kind == FileStatus::Kind::Directory) bytes += bytesUnder(path + "/");
    }
    return bytes;
}

void spendBudget(UpdatePass& pass, std::uint64_t bytes) {
    std::uint64_t& left = pass.share.budgetLeft;
    if (left != UINT64_MAX) left = bytes < left ? left - bytes : 0;
}
