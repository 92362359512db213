#include "nodelist/block_reader.h"

#include <memory>

#include "helpers/env.h"

namespace {

// Reads until `count` bytes are in or the file ends: a short read of a pipe or a signal does not
// end a block early. The bytes read, or -1 when a read failed.
long readFull(int fd, unsigned char* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        long n = env().readFile(fd, buffer + done, count - done);
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

}  // namespace

// One thread on purpose: a block read into this core's cache is processed while still there.
// Reading ahead on a second thread measured slower, since every block then crossed cores.
bool readBlocks(int fd, std::size_t blockSize, const BlockConsumer& consume) {
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(blockSize);
    for (;;) {
        long n = readFull(fd, buffer.get(), blockSize);
        if (n < 0) return false;
        if (n == 0 || !consume(buffer.get(), static_cast<std::size_t>(n))) return true;
        if (static_cast<std::size_t>(n) < blockSize) return true;
    }
}
