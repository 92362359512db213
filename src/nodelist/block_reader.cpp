#include "src/nodelist/block_reader.h"

#include <atomic>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

#include "helpers/env.h"

namespace {

// Blocks in flight between the reading thread and the consumer.
constexpr std::size_t kRing = 4;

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

// The blocks after the first, read ahead on a thread of their own into a ring of buffers.
bool readAhead(int fd, std::size_t blockSize, const BlockConsumer& consume) {
    std::vector<std::unique_ptr<unsigned char[]>> buffers;
    for (std::size_t i = 0; i < kRing; ++i) buffers.push_back(std::make_unique_for_overwrite<unsigned char[]>(blockSize));
    long lengths[kRing] = {};
    std::counting_semaphore<> free(kRing), filled(0);
    std::atomic<bool> stop{false};

    std::thread reader([&] {
        for (std::size_t k = 0;; ++k) {
            free.acquire();
            std::size_t slot = k % kRing;
            lengths[slot] = stop ? 0 : readFull(fd, buffers[slot].get(), blockSize);
            long n = lengths[slot];
            filled.release();
            if (n <= 0 || static_cast<std::size_t>(n) < blockSize) return;
        }
    });
    bool ok = true;
    for (std::size_t k = 0;; ++k) {
        filled.acquire();
        std::size_t slot = k % kRing;
        long n = lengths[slot];
        if (n < 0) ok = false;
        bool more = n > 0 && consume(buffers[slot].get(), static_cast<std::size_t>(n)) &&
                    static_cast<std::size_t>(n) == blockSize;
        free.release();
        if (!more) break;
    }
    stop = true;
    free.release();  // the reader may wait for a buffer; it sees `stop` and ends
    reader.join();
    return ok;
}

}  // namespace

bool readBlocks(int fd, std::size_t blockSize, const BlockConsumer& consume) {
    auto first = std::make_unique_for_overwrite<unsigned char[]>(blockSize);
    long n = readFull(fd, first.get(), blockSize);
    if (n < 0) return false;
    if (n == 0 || !consume(first.get(), static_cast<std::size_t>(n))) return true;
    if (static_cast<std::size_t>(n) < blockSize) return true;
    first.reset();
    return readAhead(fd, blockSize, consume);
}
