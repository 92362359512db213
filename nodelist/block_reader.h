#pragma once
// Reading a large file in blocks of one reused buffer.

#include <cstddef>
#include <functional>

/// Receives one block of the file (its bytes and their number); returns false to stop reading.
using BlockConsumer = std::function<bool(const unsigned char* bytes, std::size_t count)>;

/// Reads `fd` from its current position to its end in blocks of `blockSize` bytes into one
/// buffer and hands each, in order, to `consume` until it returns false; memory stays at one
/// block whatever the file's size. Returns false when a read failed.
bool readBlocks(int fd, std::size_t blockSize, const BlockConsumer& consume);
