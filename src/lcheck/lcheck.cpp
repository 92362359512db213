#include "src/lcheck/lcheck.h"

#include <cstdio>

#include "helpers/env.h"
#include "src/nodelist/nodelist_header.h"

namespace {

constexpr int kOk = 0;
constexpr int kNoChecksum = 4;
constexpr int kFileError = 8;
constexpr int kCrcMismatch = 16;

int usage() {
    std::fputs("Usage: lcheck <FILENAME>\n"
               "If nothing is printed, the CRC was OK. If the CRC is not OK, an\n"
               "error message and a return code>0 is given.\n",
               stderr);
    return kFileError;
}

// A file that opens but cannot be read (a directory, an I/O error) is no readable nodelist.
int readError(const char* name, int fd) {
    env().closeFile(fd);
    std::fprintf(stderr, "Cannot read %s.\n", name);
    return kFileError;
}

}  // namespace

int lcheckMain(int argc, char** argv) {
    if (argc != 2) return usage();
    const char* name = argv[1];
    int fd = env().openFile(name, OpenMode::Read);
    if (fd < 0) {
        std::fprintf(stderr, "Cannot open %s.\n", name);
        return kFileError;
    }
    HeaderChecksum expected = read_header_checksum(fd);
    if (expected.readFailed) return readError(name, fd);
    if (!expected.found) {
        env().closeFile(fd);
        std::fputs("Warning: File does not contain checksum.\n", stderr);
        return kNoChecksum;
    }
    bool failed = false;
    std::uint16_t computed = crc_of_rest(fd, &failed);
    if (failed) return readError(name, fd);
    env().closeFile(fd);
    if (computed == expected.crc) return kOk;
    std::fprintf(stderr, "Nodelist %s fails CRC check (%u != %u)\n", name, unsigned(expected.crc),
                 unsigned(computed));
    return kCrcMismatch;
}
