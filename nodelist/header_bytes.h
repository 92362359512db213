#pragma once
// Byte-at-a-time reading of a header line without one system call per byte, and what makes a
// first line a header at all.

#include <cstddef>
#include <cstdint>

/// Hands out the bytes of a file one at a time, fetching them in small blocks; `finish` gives
/// the bytes fetched but not consumed back to the file, so its position ends just behind the
/// last byte consumed. Files that cannot be positioned are read one byte per call.
class HeaderBytes {
public:
    explicit HeaderBytes(int fd);
    HeaderBytes(const HeaderBytes&) = delete;
    HeaderBytes& operator=(const HeaderBytes&) = delete;

    /// The next byte (0..255), or -1 at the end of the file or when a read failed.
    int next();
    /// Puts the position just behind the last byte consumed; false when that failed.
    bool finish();
    /// True when a read failed.
    bool failed() const { return failed_; }

private:
    int fd_;
    std::size_t blockSize_;
    std::size_t length_ = 0;
    std::size_t position_ = 0;
    bool failed_ = false;
    unsigned char buffer_[4096];
};

/// True when a first line that begins with byte `c` can be a nodelist header. A header is a
/// comment line: a first line that begins with anything but ';' is a data line, whatever digits,
/// hyphens and colons it holds (a headerless pointlist begins "Boss,2:550/357", and 550 is no
/// CRC). Every reader of a header asks this first.
inline bool beginsHeader(int c) { return c == ';'; }
