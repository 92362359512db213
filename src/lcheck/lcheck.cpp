#include "src/lcheck/lcheck.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/lkit_version.h"
#include "nodelist/converted_line_ends.h"
#include "nodelist/nodelist_header.h"

namespace {

constexpr int kOk = 0;
constexpr int kNoChecksum = 4;
constexpr int kFileError = 8;
constexpr int kCrcMismatch = 16;

void printUsage(std::FILE* out) {
    std::fputs("Usage: lcheck <FILENAME>\n"
               "If nothing is printed, the CRC was OK. If the CRC is not OK, an\n"
               "error message and a return code>0 is given.\n",
               out);
}

int usage() {
    printUsage(stderr);
    return kFileError;
}

// --help and --version, the only arguments that are not a file name (a file of such a name can
// still be checked as ./--help).
std::optional<int> answerOption(const char* arg) {
    if (std::strcmp(arg, "--version") == 0) {
        std::printf("%s - nodelist CRC checker\n", lkitVersionStr("lcheck").c_str());
        return kOk;
    }
    if (std::strcmp(arg, "--help") != 0) return std::nullopt;
    printUsage(stdout);
    std::fputs("\n"
               "   lcheck --help      shows this text\n"
               "   lcheck --version   shows the version\n"
               "\n"
               "Exit codes:\n"
               "   0   the CRC in the header matches the list\n"
               "   4   the header holds no CRC, or the file is empty\n"
               "   8   wrong arguments, or the file cannot be opened or read\n"
               "   16  the CRC does not match: the list is damaged or incomplete (or its line\n"
               "       ends were converted, which a second line then says)\n",
               stdout);
    return kOk;
}

// A file that opens but cannot be read (a directory, an I/O error) is no readable nodelist.
int readError(const char* name) {
    std::fprintf(stderr, "Cannot read %s.\n", name);
    return kFileError;
}

}  // namespace

int lcheckMain(int argc, char** argv) {
    if (argc != 2) return usage();
    const char* name = argv[1];
    if (std::optional<int> answered = answerOption(name)) return *answered;
    FileHandle file(env().openFile(name, OpenMode::Read));
    if (!file.isOpen()) {
        std::fprintf(stderr, "Cannot open %s.\n", name);
        return kFileError;
    }
    HeaderChecksum expected = read_header_checksum(file.fd());
    if (expected.readFailed) return readError(name);
    if (!expected.found) {
        // An empty file has no header at all; saying its header lacks a checksum would mislead.
        bool empty = env().seekFile(file.fd(), 0, SEEK_END) == 0;
        std::fputs(empty ? "Warning: File is empty.\n" : "Warning: File does not contain checksum.\n", stderr);
        return kNoChecksum;
    }
    bool failed = false;
    std::int64_t body = env().seekFile(file.fd(), 0, SEEK_CUR);
    std::uint16_t computed = crc_of_rest(file.fd(), &failed);
    if (failed) return readError(name);
    if (computed == expected.crc) return kOk;
    std::fprintf(stderr, "Nodelist %s fails CRC check (%u != %u)\n", name, unsigned(expected.crc),
                 unsigned(computed));
    // The exit code stays: the file as stored is not the list its header describes. But when only
    // its line ends were converted, the operator should know the content is intact.
    if (body >= 0 && env().seekFile(file.fd(), body, SEEK_SET) == body &&
        crcWithCrLfLineEnds(file.fd(), &failed) == expected.crc && !failed)
        std::fprintf(stderr, "Nodelist %s: %s.\n", name, kConvertedLineEnds);
    return kCrcMismatch;
}
