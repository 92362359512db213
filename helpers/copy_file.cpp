// Copying a file so that a crash at any instant never leaves a partial file under the
// destination's name: the data goes to a temporary file beside the destination, is flushed to
// the disk, may be checked, gets the source's times and is then renamed into place.

#include <cerrno>
#include <cstdio>
#include <vector>

#include "helpers/env.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"

namespace {

constexpr std::size_t kCopyBufferSize = 128000;
constexpr int kMaxTemporaryNames = 1000;

// The source lines that the copy trace has always carried; log readers know them.
constexpr unsigned kLineCopyStart = 852;
constexpr unsigned kLineCopyFailed = 862;
constexpr unsigned kLineCopyOk = 927;

/// A temporary name beside `destination` that never looks like a nodelist or an update file
/// (it begins with a dot and its extension is not three characters).
std::string temporaryName(const std::string& destination, int attempt) {
    std::size_t slash = destination.rfind('/');
    std::size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    return destination.substr(0, baseStart) + "." + destination.substr(baseStart) + ".copy-" +
           std::to_string(attempt);
}

/// Creates a fresh temporary file for `destination`; the descriptor, or -1 with errno set.
int createTemporary(const std::string& destination, std::string& name) {
    for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
        name = temporaryName(destination, attempt);
        // The mode every new file gets: a list installed here must be readable by the mailer
        // and nodelist compiler, which may run as other users, whatever mode the source had.
        int fd = env().openFile(name, OpenMode::CreateExclusive, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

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

}  // namespace

CopyResult copyFileChecked(const std::string& source, const std::string& destination,
                           bool overwrite, const CopyCheck& check) {
    if (sameFile(source, destination)) return CopyResult::Copied;

    std::optional<FileStatus> st = env().status(source);
    if (!st) return CopyResult::Failed;
    if (!overwrite && env().status(destination)) {
        errno = EEXIST;
        return CopyResult::Failed;
    }
    int in = env().openFile(source, OpenMode::Read);
    if (in < 0) return CopyResult::Failed;
    std::string tempName;
    int out = createTemporary(destination, tempName);
    if (out < 0) {
        int saved = errno;
        env().closeFile(in);
        errno = saved;
        return CopyResult::Failed;
    }
    writeLog('y', "common:%u:copy_file()", kLineCopyStart);

    bool ok = copyData(in, out) && env().syncFile(out);
    int saved = errno;
    env().closeFile(in);
    bool refused = ok && check && !check(out);
    if (!env().closeFile(out) && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && !refused) {
        // The times are a courtesy to the reader of the directory; the copy stands without them.
        env().setFileTimes(tempName, st->accessTime, st->modifyTime);
        ok = overwrite ? env().renameFile(tempName, destination)
                       : env().renameNoReplace(tempName, destination);
        saved = errno;
    }
    if (!ok || refused) {
        env().removeFile(tempName);
        writeLog('y', "common:%u:copy_file() failed", kLineCopyFailed);
        errno = saved;
        return refused && ok ? CopyResult::Refused : CopyResult::Failed;
    }
    writeLog('y', "common:%u:copy_file() OK", kLineCopyOk);
    return CopyResult::Copied;
}

int copy_file(const std::string& source, const std::string& destination, bool overwrite) {
    return copyFileChecked(source, destination, overwrite, {}) == CopyResult::Copied ? 0 : -1;
}
