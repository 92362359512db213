#pragma once
// Reading a large file in blocks while the blocks already read are processed.

#include <cstddef>
#include <functional>

/// Receives one block of the file (its bytes and their number); returns false to stop reading.
using BlockConsumer = std::function<bool(const unsigned char* bytes, std::size_t count)>;

/// Reads `fd` from its current position to its end in blocks of `blockSize` bytes and hands each,
/// in order, to `consume` until it returns false. Once a first block came back full (the file is
/// large), the next blocks are read on a second thread while the current one is consumed, so
/// reading and processing overlap on two cores. Returns false when a read failed.
bool readBlocks(int fd, std::size_t blockSize, const BlockConsumer& consume);
