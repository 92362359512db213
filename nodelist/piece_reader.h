#pragma once
// Line-oriented reading of a nodelist or nodediff through large blocks.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

class ListWriter;

/// Reads an open file descriptor in large blocks and hands out the same pieces a line-oriented
/// read into a fixed buffer would give (at most a given number of bytes, ending after an LF).
class PieceReader {
public:
    /// Reads `fd` (not owned) from its current position, `blockSize` bytes at a time.
    explicit PieceReader(int fd, std::size_t blockSize = std::size_t{1} << 20);

    /// The next piece: at most `maxBytes` bytes, ending just after the first LF when one comes
    /// sooner; nullopt when nothing is left (end of file or a read error). The view stays valid
    /// until the next call.
    std::optional<std::string_view> readPiece(std::size_t maxBytes);

    /// Passes the next `count` lines (each through its LF) to `sink`, or drops them when `sink` is
    /// null; returns the number of lines completed, fewer than `count` when the file ends (or a
    /// read or write fails) first.
    int forwardLines(int count, ListWriter* sink);

    /// Positions the reader at the start of the file; false when the file cannot be rewound.
    bool rewind();

    /// True once a read of the file failed (as opposed to reaching its end).
    bool readFailed() const { return readFailed_; }

private:
    /// Moves the unread bytes to the front and reads more behind them; false when nothing came.
    bool fill();

    int fd_;
    std::unique_ptr<char[]> buffer_;  ///< not zeroed: only bytes read are ever looked at
    std::size_t size_;
    std::size_t begin_ = 0;  ///< first unread byte
    std::size_t end_ = 0;    ///< one past the last byte read
    bool exhausted_ = false; ///< the file ended or a read failed
    bool readFailed_ = false; ///< a read failed
};
