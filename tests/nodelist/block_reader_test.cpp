// Reading in blocks: every byte in order, an early stop, and a read error in the middle.

#include "nodelist/block_reader.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "helpers/env.h"
#include "tests/support/fault_env.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    return bytes;
}

// Reads `path` with `blockSize` blocks, stopping after `stopAfter` blocks; what was consumed.
std::string consumed(const std::string& path, std::size_t blockSize, std::size_t stopAfter, bool* ok = nullptr) {
    int fd = env().openFile(path, OpenMode::Read);
    std::string bytes;
    std::size_t blocks = 0;
    bool result = readBlocks(fd, blockSize, [&](const unsigned char* data, std::size_t n) {
        bytes.append(reinterpret_cast<const char*>(data), n);
        return ++blocks < stopAfter;
    });
    env().closeFile(fd);
    if (ok) *ok = result;
    return bytes;
}

TEST(BlockReader, EveryByteInOrderOrUpToTheStop) {
    TempDir dir;
    for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{4096}, std::size_t{4096 * 37 + 5}}) {
        SCOPED_TRACE(size);
        std::string data = pattern(size);
        testing_support::writeFile(dir.file("f"), data);
        bool ok = false;
        EXPECT_EQ(consumed(dir.file("f"), 4096, 1000, &ok), data);
        EXPECT_TRUE(ok);
        // A stop after three blocks: exactly those three, and the reader does not hang.
        EXPECT_EQ(consumed(dir.file("f"), 4096, 3), data.substr(0, std::min<std::size_t>(size, 3 * 4096)));
    }
}

TEST(BlockReader, ReadErrorInTheMiddleIsReported) {
    TempDir dir;
    testing_support::writeFile(dir.file("f"), pattern(4096 * 20));
    for (std::size_t failAfter : {std::size_t{0}, std::size_t{4096 * 9 + 100}}) {
        SCOPED_TRACE(failAfter);
        testing_support::FaultEnv failing;
        failing.fail({.op = testing_support::Op::Read, .afterBytes = failAfter});  // every read after them fails
        ScopedEnv scoped(&failing);
        bool ok = true;
        std::string bytes = consumed(dir.file("f"), 4096, 1000, &ok);
        EXPECT_FALSE(ok);
        EXPECT_LE(bytes.size(), failAfter);
    }
}

}  // namespace
