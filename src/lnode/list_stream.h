#pragma once
// A list file read from start to end through one buffer, in pieces of whole lines: a zone list
// is read once without being held in memory, and without the cost of mapping or allocating
// memory of its size.

#include <string>
#include <string_view>
#include <vector>

#include "helpers/file_handle.h"

/// Reads a file in pieces that end at a line end (the last piece may end without one).
class ListStream {
public:
    /// Opens `path` for reading; false with errno (a directory too: EISDIR).
    bool open(const std::string& path);
    /// The next piece, valid until the next call; false at the end of the file or when reading
    /// failed (then failed() and errno say so).
    bool next(std::string_view& piece);
    /// True when a read failed.
    bool failed() const { return failed_; }

private:
    FileHandle file_;
    std::vector<char> buffer_ = std::vector<char>(256 * 1024);
    std::size_t given_ = 0; ///< bytes of the buffer handed out as the last piece
    std::size_t used_ = 0;  ///< bytes in the buffer
    bool atEnd_ = false;
    bool failed_ = false;
};
