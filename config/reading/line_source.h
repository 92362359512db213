#pragma once
// The physical lines of one open configuration file, read through the platform layer in large
// blocks and handed out where they stand in the block, so that reading a line copies nothing.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "helpers/file_handle.h"

/// Owns one descriptor open for reading and hands out its lines one by one.
class LineSource {
public:
    LineSource() = default;
    /// Takes over `fd`, opened through env() (closed when the source ends); reading starts at
    /// its present position.
    explicit LineSource(int fd) : file_(fd) {}

    /// Whether a descriptor is held.
    bool isOpen() const { return file_.isOpen(); }
    /// The descriptor, -1 when none; others may read it only at offsets of their own
    /// (Env::readFileAt), which leave the position the source reads from.
    int descriptor() const { return file_.fd(); }

    /// The next line without its line feed, valid until the next call or the end of the source;
    /// nullopt at the end of the file, and when a read failed (see readError). `consumed` is its
    /// length in the file, line feed included.
    std::optional<std::string_view> next(std::size_t& consumed);

    /// The error (errno) of the read that failed, after which nothing more is handed out (not
    /// even the start of a line the failure cut); 0 while every read succeeded.
    int readError() const { return readError_; }

    /// Whether the line returned last holds neither a carriage return nor a zero byte (known
    /// from a search of each block, not of each line).
    bool plain() const { return plain_; }

    /// Whether the line returned last was longer than `mostBytes` (see next): it was cut there,
    /// and the rest of it was passed over.
    bool cut() const { return cut_; }

    /// The most bytes of one line that are held; the rest of a longer line is passed over.
    static constexpr std::size_t mostBytes = std::size_t{1} << 20;

private:
    bool refill();
    std::size_t find(char c, std::size_t from) const;
    void markPlain(std::size_t from, std::size_t to);

    FileHandle file_;  ///< nothing is written to it: a failed close loses nothing
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;    ///< where the next line starts in buffer_
    std::size_t end_ = 0;      ///< the end of what was read into buffer_
    std::size_t scanned_ = 0;  ///< buffer_ up to here, from begin_, holds no line feed
    bool ended_ = false;       ///< the file has nothing more, or a read failed
    int readError_ = 0;
    std::size_t nextReturn_ = 0;  ///< the first carriage return in buffer_ from where it was searched, else end_
    std::size_t nextZero_ = 0;    ///< as nextReturn_ for a zero byte
    bool plain_ = true;
    bool cut_ = false;
    bool skipping_ = false;  ///< passing over the rest of a line that was cut
};
