#pragma once
// Buffered writing of the new nodelist with its running CRC.

#include <cstddef>
#include <cstdint>
#include <memory>

/// Writes the new nodelist to an open file descriptor through a large buffer and keeps the CRC
/// of the bytes written after the list's first line up to the first 0x1A (as the checker reads).
class ListWriter {
public:
    /// Writes to `fd` (not owned), `bufferSize` bytes at a time.
    explicit ListWriter(int fd, std::size_t bufferSize = std::size_t{1} << 20);

    /// Appends `count` bytes of list lines; false once any write has failed.
    bool write(const char* bytes, std::size_t count);

    /// Appends the end-of-file mark 0x1A, which the CRC does not cover; false on a failed write.
    bool writeEndMark();

    /// Writes out everything buffered; false once any write has failed.
    bool flush();

    /// The CRC of the bytes written after the first line's LF, up to the first 0x1A.
    std::uint16_t crc() const { return crc_; }

    /// The errno of the write that failed, 0 while none has.
    int writeError() const { return failed_ ? error_ : 0; }

private:
    bool append(const char* bytes, std::size_t count);
    void fail();

    int fd_;
    std::unique_ptr<char[]> buffer_;  ///< not zeroed: only bytes appended are written
    std::size_t size_;
    std::size_t used_ = 0;
    bool failed_ = false;
    int error_ = 0;
    bool firstLineDone_ = false;
    bool endMarkSeen_ = false;  ///< a 0x1A was written after the first line: the CRC ends there
    std::uint16_t crc_ = 0;
};
