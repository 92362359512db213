/*
 * Hands out a file's bytes one at a time from a buffered block, and `finish` seeks back over the
 * bytes fetched but not consumed.
 */
#include "nodelist/header_bytes.h"

#include <cstdio>

#include "helpers/env.h"

// A file that cannot be positioned is read one byte per call, because extra bytes read from it
// could never be given back.
HeaderBytes::HeaderBytes(int fd)
    : fd_(fd), blockSize_(env().seekFile(fd, 0, SEEK_CUR) >= 0 ? sizeof buffer_ : 1) {}

int HeaderBytes::next() {
    if (position_ == length_) {
        if (failed_) return -1;
        long n = env().readFile(fd_, buffer_, blockSize_);
        if (n < 0) failed_ = true;
        if (n <= 0) return -1;
        length_ = static_cast<std::size_t>(n);
        position_ = 0;
    }
    return buffer_[position_++];
}

bool HeaderBytes::finish() {
    std::size_t unread = length_ - position_;
    length_ = position_ = 0;
    if (unread == 0) return true;
    if (env().seekFile(fd_, -static_cast<std::int64_t>(unread), SEEK_CUR) >= 0) return true;
    failed_ = true;
    return false;
}
