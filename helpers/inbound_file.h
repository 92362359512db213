#pragma once
// Opening a file that other systems or other users put in place: only a regular file is taken.

#include <cstdint>
#include <string>

#include "helpers/env.h"

/// A file from outside opened for reading, or why it was not taken.
struct InboundFile {
    int fd = -1;          ///< open for reading; -1 when the file was not taken
    std::string refusal;  ///< why not ("a symbolic link, not a regular file", ...), or the error
    int error = 0;        ///< errno when a system call failed (the refusal is its text)
    std::uint64_t size = 0;
};

/// Opens `path` for reading only when it is a regular file of at most `sizeLimit` bytes (0: any
/// size): checked without following a symbolic link, opened so that a FIFO cannot block the open
/// and a link or other object swapped in after the check is not taken. The caller closes `fd`.
InboundFile openInboundFile(const std::string& path, std::uint64_t sizeLimit);

/// What a file system object of `kind` is, for a message: "a symbolic link", "a FIFO", ...
const char* kindName(FileStatus::Kind kind);
