// Computes the CRC of a nodelist's body in one thread, in blocks of lcheck's block size up to the
// first 0x1A, with a chosen method, so the benchmark can compare the byte table with the fast
// methods. (lcheck itself reads lists from kSplitCrcSize on in two halves at once; this measures
// the method alone.)
//
//   crc_of_file METHOD FILE      (METHOD: bytewise, sliced, clmul, clmul-wide where supported)

#include <cstdio>
#include <cstring>

#include "helpers/env.h"
#include "nodelist/block_reader.h"
#include "nodelist/crc16.h"
#include "nodelist/nodelist_header.h"

int main(int argc, char** argv) {
    auto methods = crc16Methods();
    auto method = methods.begin();
    while (argc == 3 && method != methods.end() && std::strcmp(method->name, argv[1]) != 0) ++method;
    if (argc != 3 || method == methods.end()) {
        std::fputs("usage: crc_of_file METHOD FILE; methods here:", stderr);
        for (const Crc16Method& m : methods) std::fprintf(stderr, " %s", m.name);
        std::fputs("\n", stderr);
        return 2;
    }
    auto update = method->update;
    int fd = env().openFile(argv[2], OpenMode::Read);
    if (fd < 0) {
        std::perror(argv[2]);
        return 1;
    }
    HeaderChecksum expected = read_header_checksum(fd);
    std::uint16_t crc;
    crc16_init(crc);
    readBlocks(fd, kCrcBlockSize, [&](const unsigned char* block, std::size_t n) {
        const void* mark = std::memchr(block, 0x1A, n);
        update(crc, block, mark ? std::size_t(static_cast<const unsigned char*>(mark) - block) : n);
        return mark == nullptr;
    });
    env().closeFile(fd);
    std::printf("%u %s\n", unsigned(crc), expected.found && expected.crc == crc ? "ok" : "MISMATCH");
    return 0;
}
