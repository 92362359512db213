#include "nodelist/list_writer.h"

#include <cerrno>
#include <cstring>

#include "helpers/env.h"
#include "nodelist/crc16.h"

ListWriter::ListWriter(int fd, std::size_t bufferSize) : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(bufferSize)), size_(bufferSize) {
    crc16_init(crc_);
}

bool ListWriter::write(const char* bytes, std::size_t count) {
    if (!firstLineDone_) {
        // The CRC starts afresh once the first line is complete, so it covers exactly the
        // bytes behind the header line.
        if (const void* lf = std::memchr(bytes, '\n', count)) {
            std::size_t head = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) + 1;
            if (!append(bytes, head)) return false;
            firstLineDone_ = true;
            crc16_init(crc_);
            bytes += head;
            count -= head;
        }
    }
    if (!endMarkSeen_) {
        // Like the checker, the CRC ends at the first 0x1A behind the header line: a list that
        // this writer calls good is never one the checker calls damaged.
        std::size_t covered = count;
        if (firstLineDone_) {
            if (const void* mark = std::memchr(bytes, 0x1A, count)) {
                covered = static_cast<std::size_t>(static_cast<const char*>(mark) - bytes);
                endMarkSeen_ = true;
            }
        }
        crc16_update(crc_, bytes, covered);
    }
    return append(bytes, count);
}

bool ListWriter::writeEndMark() { return append("\x1A", 1); }

bool ListWriter::append(const char* bytes, std::size_t count) {
    if (failed_) return false;
    if (count > size_ - used_) {
        if (!flush()) return false;
        if (count >= size_ / 2) {
            // Large spans go straight to the file instead of through the buffer.
            if (!env().writeFile(fd_, bytes, count)) fail();
            return !failed_;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes, count);
    used_ += count;
    return true;
}

bool ListWriter::flush() {
    if (failed_) return false;
    if (used_ > 0 && !env().writeFile(fd_, buffer_.get(), used_)) fail();
    used_ = 0;
    return !failed_;
}

void ListWriter::fail() {
    failed_ = true;
    error_ = errno != 0 ? errno : EIO;
}
