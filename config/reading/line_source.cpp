#include "config/reading/line_source.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "helpers/env.h"

namespace {

// A hub's file is megabytes of lines of a hundred bytes or two; a block holds hundreds of them.
constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

/// Moves the unfinished line to the buffer's start (growing the buffer when it fills it) and
/// reads behind it; false when the file gave nothing more or the read failed (readError_ set).
bool LineSource::refill() {
    std::size_t kept = end_ - begin_;
    if (kept == capacity_) {
        std::size_t capacity = capacity_ == 0 ? kBlockSize : capacity_ * 2;
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (kept > 0) std::memcpy(grown.get(), buffer_.get() + begin_, kept);
        buffer_ = std::move(grown);
        capacity_ = capacity;
    } else if (kept > 0 && begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
    }
    begin_ = 0;
    end_ = kept;
    long got = env().readFile(file_.fd(), buffer_.get() + end_, capacity_ - end_);
    if (got < 0) {
        readError_ = errno != 0 ? errno : EIO;
        return false;
    }
    end_ += static_cast<std::size_t>(got);
    nextReturn_ = find('\r', 0);
    nextZero_ = find('\0', 0);
    return got > 0;
}

/// The position of the first `c` in buffer_ at or after `from`, else end_.
std::size_t LineSource::find(char c, std::size_t from) const {
    const void* found = std::memchr(buffer_.get() + from, c, end_ - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get()) : end_;
}

/// Notes whether buffer_ from `from` to `to` holds a carriage return or a zero byte; a search
/// runs again only once the lines have passed the one it found.
void LineSource::markPlain(std::size_t from, std::size_t to) {
    if (nextReturn_ < from) nextReturn_ = find('\r', from);
    if (nextZero_ < from) nextZero_ = find('\0', from);
    plain_ = nextReturn_ >= to && nextZero_ >= to;
}

std::optional<std::string_view> LineSource::next(std::size_t& consumed) {
    if (file_.fd() < 0 || readError_ != 0) return std::nullopt;
    cut_ = false;
    std::size_t skipped = 0;
    for (;;) {
        const char* start = buffer_.get() + begin_;
        std::size_t left = end_ - begin_;
        if (const void* feed = scanned_ < left ? std::memchr(start + scanned_, '\n', left - scanned_)
                                               : nullptr) {
            std::size_t length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
            consumed = skipped + length + 1;
            begin_ += length + 1;
            scanned_ = 0;
            if (skipping_) {  // the end of a line that was cut: read on from the next one
                skipping_ = false;
                skipped = consumed;
                continue;
            }
            markPlain(begin_ - length - 1, begin_ - 1);
            return std::string_view(start, length);
        }
        if (skipping_) {  // nothing of a cut line is kept
            skipped += left;
            begin_ = end_;
            scanned_ = 0;
            if (!ended_ && refill()) continue;
            ended_ = true;
            skipping_ = false;
            return std::nullopt;  // at the end of the file, or after a failed read
        }
        if (left >= mostBytes) {
            // A line this long is no configuration line (a file without line ends): it is cut,
            // and the rest of it passed over, so that it cannot take all memory.
            consumed = skipped + left;
            markPlain(begin_, begin_ + mostBytes);
            begin_ = end_;
            scanned_ = 0;
            cut_ = true;
            skipping_ = true;
            return std::string_view(start, mostBytes);
        }
        scanned_ = left;
        if (!ended_ && refill()) continue;
        ended_ = true;
        // A read that failed may have cut the line: what came before the failure is no line.
        if (left == 0 || readError_ != 0) return std::nullopt;
        // The last line of a file that does not end in a line feed.
        consumed = left;
        markPlain(begin_, end_);
        begin_ = end_;
        scanned_ = 0;
        return std::string_view(buffer_.get() + begin_ - left, left);
    }
}
