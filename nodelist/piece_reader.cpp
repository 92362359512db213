/*
 * Hands out lines from a file through one growable buffer whose unread bytes lie in [begin_,
 * end_). readPiece and forwardLines both take bytes from begin_ and call fill() when they run
 * short. fill() moves the unread bytes to the front and reads more behind them, doubling the
 * buffer when it is already full. rewind() seeks back to zero and empties the buffer, so the next
 * call reads afresh.
 */
#include "nodelist/piece_reader.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "helpers/env.h"
#include "nodelist/line_ends.h"
#include "nodelist/list_writer.h"

PieceReader::PieceReader(int fd, std::size_t blockSize)
    : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(blockSize)), size_(blockSize) {}

bool PieceReader::fill() {
    if (exhausted_) return false;
    // Compacting comes first: without it, a buffer with consumed bytes at its front could show
    // end_ == size_ and be doubled for no reason.
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // After compacting, a full buffer holds one unread run as long as the buffer itself; a 1 MiB
    // buffer becomes 2 MiB and the read fills the new half.
    if (end_ == size_) {  // a piece longer than a block
        std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(size_ * 2);
        std::memcpy(larger.get(), buffer_.get(), end_);
        buffer_ = std::move(larger);
        size_ *= 2;
    }
    long n = env().readFile(fd_, buffer_.get() + end_, size_ - end_);
    if (n <= 0) {
        // A failed read ends the data like the end of the file: nothing more can be read.
        exhausted_ = true;
        if (n < 0) readFailed_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(n);
    return true;
}

std::optional<std::string_view> PieceReader::readPiece(std::size_t maxBytes) {
    for (;;) {
        std::size_t available = end_ - begin_;
        std::size_t window = available < maxBytes ? available : maxBytes;
        const char* start = buffer_.get() + begin_;
        if (const void* lf = std::memchr(start, '\n', window)) {
            std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
            begin_ += length;
            return std::string_view(start, length);
        }
        // A window shorter than maxBytes with no LF may still grow, so read more and search again;
        // a full window with no LF is returned as a piece of exactly maxBytes.
        if (available < maxBytes && fill()) continue;
        if (available == 0) return std::nullopt;
        start = buffer_.get() + begin_;  // filling may have moved the unread bytes
        begin_ += window;
        return std::string_view(start, window);
    }
}

int PieceReader::forwardLines(int count, ListWriter* sink) {
    int done = 0;
    while (done < count) {
        if (begin_ == end_ && !fill()) return done;
        const char* start = buffer_.get() + begin_;
        const char* stop = buffer_.get() + end_;
        int doneBefore = done;
        int remaining = count - done;
        const char* p = skipLineEnds(start, stop, remaining);
        done = count - remaining;
        std::size_t length = static_cast<std::size_t>(p - start);
        begin_ += length;
        // When the write fails, this batch's lines are not counted, though begin_ has already
        // moved past them.
        if (sink && !sink->write(start, length)) return doneBefore;
    }
    return done;
}

bool PieceReader::rewind() {
    if (env().seekFile(fd_, 0, SEEK_SET) != 0) return false;
    begin_ = end_ = 0;
    exhausted_ = false;
    return true;
}
