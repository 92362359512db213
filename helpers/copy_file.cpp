// The data goes to a temporary file beside the destination, may be checked, gets the source's
// times, is flushed to the disk and is then renamed into place.

#include "helpers/copy_file.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "helpers/atomic_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"

namespace {

constexpr std::size_t kCopyBufferSize = 128000;

// The line numbers the copy trace names: part of the trace as it is specified.
constexpr unsigned kLineCopyStart = 852;
constexpr unsigned kLineCopyFailed = 862;
constexpr unsigned kLineCopyOk = 927;

/// Copies everything from `in` to `out`; false with errno of the failing read or write.
bool copyData(int in, int out) {
    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
        long n = env().readFile(in, buffer.data(), buffer.size());
        if (n < 0) return false;
        if (n == 0) return true;
        if (!env().writeFile(out, buffer.data(), static_cast<std::size_t>(n))) return false;
    }
}

CopyResult copyFailed(CopyResult result) {
    int saved = errno;
    writeLog('y', "common:%u:copy_file() failed", kLineCopyFailed);
    errno = saved;
    return result;
}

}  // namespace

CopyResult copyFileChecked(const std::string& source, const std::string& destination,
                           bool overwrite, const CopyCheck& check,
                           const std::function<void()>& whileNamed) {
    if (sameFile(source, destination)) {
        if (whileNamed) whileNamed();  // the destination already is the source
        return CopyResult::Copied;
    }

    std::optional<FileStatus> st = env().status(source);
    if (!st) return CopyResult::Failed;
    if (!overwrite && env().status(destination)) {
        errno = EEXIST;
        return CopyResult::Failed;
    }
    // The source is taken as it is: not through a symbolic link, never a FIFO that would block.
    FileHandle in(env().openWithoutWaiting(source, OpenMode::Read, false));
    if (!in.isOpen()) return CopyResult::Failed;
    std::optional<FileStatus> opened = env().fileStatus(in.fd());
    if (!opened) return CopyResult::Failed;
    if (opened->kind != FileStatus::Kind::Regular) {
        errno = opened->kind == FileStatus::Kind::Directory ? EISDIR : EINVAL;
        return CopyResult::Failed;
    }
    // The mode every new file gets: a list installed here must be readable by the mailer and
    // nodelist compiler, which may run as other users, whatever mode the source had.
    return copyOpenFile(in.fd(), *opened, destination, overwrite, 0666, check, whileNamed);
}

CopyResult copyOpenFile(int in, const FileStatus& st, const std::string& destination, bool overwrite,
                        unsigned mode, const CopyCheck& check, const std::function<void()>& whileNamed) {
    AtomicFile out(destination, "copy");
    if (!out.create(mode)) return CopyResult::Failed;
    writeLog('y', "common:%u:copy_file()", kLineCopyStart);

    if (!copyData(in, out.fd())) return copyFailed(CopyResult::Failed);
    if (check && !check(out.fd())) return copyFailed(CopyResult::Refused);
    // The times are a courtesy to the reader of the directory; the copy stands without them.
    env().setFileTimes(out.fd(), st.accessTime, st.modifyTime);
    if (out.commit(overwrite, whileNamed) != AtomicFile::Commit::Done) return copyFailed(CopyResult::Failed);
    writeLog('y', "common:%u:copy_file() OK", kLineCopyOk);
    return CopyResult::Copied;
}

int copy_file(const std::string& source, const std::string& destination, bool overwrite) {
    return copyFileChecked(source, destination, overwrite, {}) == CopyResult::Copied ? 0 : -1;
}
