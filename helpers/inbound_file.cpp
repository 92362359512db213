/*
 * Opens a file put in place from outside for reading only when it is a regular file within a size
 * limit, giving either the descriptor and size or a refusal text with its errno. The name is
 * checked without following links, then the opened descriptor is checked again, since another
 * object may have taken the name between the two.
 */
#include "helpers/inbound_file.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

InboundFile refused(std::string reason, int error = 0) {
    InboundFile file;
    file.refusal = std::move(reason);
    file.error = error;
    return file;
}

InboundFile failed(int error) { return refused(std::strerror(error), error); }

std::string notRegular(FileStatus::Kind kind) {
    return std::string(kindName(kind)) + ", not a regular file";
}

}  // namespace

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

InboundFile openInboundFile(const std::string& path, std::uint64_t sizeLimit) {
    std::optional<FileStatus> named = env().linkStatus(path);
    if (!named) return failed(errno);
    // Refused before opening, so a FIFO or device named here is never opened.
    if (named->kind != FileStatus::Kind::Regular) return refused(notRegular(named->kind));
    int fd = env().openWithoutWaiting(path, OpenMode::Read, false);
    if (fd < 0) {
        int error = errno;
        // ELOOP is taken to mean a symbolic link took the name's place after the check.
        return error == ELOOP ? refused(notRegular(FileStatus::Kind::SymbolicLink)) : failed(error);
    }
    // What was opened is judged, not what the name showed a moment before.
    std::optional<FileStatus> opened = env().fileStatus(fd);
    int error = opened ? 0 : errno;
    std::string reason = !opened ? std::strerror(error)
                         : opened->kind != FileStatus::Kind::Regular ? notRegular(opened->kind)
                         : sizeLimit != 0 && opened->size > sizeLimit
                             ? "larger than the size limit (" + std::to_string(opened->size) + " > " +
                                   std::to_string(sizeLimit) + " bytes)"
                             : std::string();
    if (!reason.empty()) {
        // Closed here because a refused InboundFile carries fd -1, so the caller has nothing to
        // close.
        env().closeFile(fd);
        return refused(reason, error);
    }
    InboundFile file;
    file.fd = fd;
    file.size = opened->size;
    return file;
}
