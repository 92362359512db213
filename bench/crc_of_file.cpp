// Computes the CRC of a nodelist's body as lcheck does (32 KiB blocks up to the first 0x1A), with
// a chosen method, so the benchmark can compare the byte table with the fast methods.
//
//   crc_of_file METHOD FILE      (METHOD: bytewise, sliced, clmul, clmul-wide where supported)

#include <array>
#include <cstdio>
#include <cstring>

#include "helpers/env.h"
#include "src/nodelist/crc16.h"
#include "src/nodelist/nodelist_header.h"

int main(int argc, char** argv) {
    auto methods = crc16_methods();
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
    std::array<unsigned char, 32768> block;
    std::uint16_t crc;
    crc16_init(crc);
    long n;
    while ((n = env().readFile(fd, block.data(), block.size())) > 0) {
        auto* mark = static_cast<unsigned char*>(std::memchr(block.data(), 0x1A, std::size_t(n)));
        update(crc, block.data(), mark ? std::size_t(mark - block.data()) : std::size_t(n));
        if (mark) break;
    }
    env().closeFile(fd);
    std::printf("%u %s\n", unsigned(crc), expected.found && expected.crc == crc ? "ok" : "MISMATCH");
    return 0;
}
