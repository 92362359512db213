#include "src/lcheck/lcheck.h"

#include <algorithm>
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
// still be checked as ./--help); either, wherever it stands, is answered alone.
std::optional<int> answerOption(const char* arg) {
    if (std::strcmp(arg, "--version") == 0) {
        std::printf("%s - nodelist CRC checker\n", lkitVersionStr("lcheck").c_str());
        return kOk;
    }
    if (std::strcmp(arg, "--help") != 0) return std::nullopt;
    printUsage(stdout);
    std::fputs("\n"
               "   lcheck FILE...     checks each FILE; every message names its file\n"
               "   lcheck --help      shows this text\n"
               "   lcheck --version   shows the version\n"
               "\n"
               "Exit codes:\n"
               "   0   the CRC in the header matches the list (of every FILE)\n"
               "   4   the header holds no CRC (or the first line is no header), or the file is\n"
               "       empty\n"
               "   8   wrong arguments, or the file cannot be opened or read\n"
               "   16  the CRC does not match: the list is damaged or incomplete (or its line\n"
               "       ends were converted, which a second line then says)\n"
               "   Of several files, the highest of their codes.\n",
               stdout);
    return kOk;
}

// A file that opens but cannot be read (a directory, an I/O error) is no readable nodelist.
int readError(const char* name) {
    std::fprintf(stderr, "Cannot read %s.\n", name);
    return kFileError;
}

// Why the header of `name` states no CRC, in words that name the file.
void explainMissingChecksum(const char* name, HeaderChecksum::Missing missing) {
    using Missing = HeaderChecksum::Missing;
    switch (missing) {
        case Missing::NotAHeader:
            std::fprintf(stderr, "%s: its first line is no nodelist header: it does not begin with ';'.\n", name);
            break;
        case Missing::NoLineEnd:
            std::fprintf(stderr, "%s: the file ends inside its first line.\n", name);
            break;
        case Missing::NoDigits:
            std::fprintf(stderr, "%s: no digits follow a colon in its header line.\n", name);
            break;
        case Missing::Nothing:
        case Missing::EmptyFile: break;
    }
}

// Checks one file; its exit code.
int checkFile(const char* name) {
    FileHandle file(env().openFile(name, OpenMode::Read));
    if (!file.isOpen()) {
        std::fprintf(stderr, "Cannot open %s.\n", name);
        return kFileError;
    }
    HeaderChecksum expected = read_header_checksum(file.fd());
    if (expected.readFailed) return readError(name);
    if (!expected.found) {
        // An empty file has no header at all; saying its header lacks a checksum would mislead.
        if (expected.missing == HeaderChecksum::Missing::EmptyFile) {
            std::fprintf(stderr, "Warning: %s is empty.\n", name);
        } else {
            std::fputs("Warning: File does not contain checksum.\n", stderr);
            explainMissingChecksum(name, expected.missing);
        }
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
    if (matchesWithCrLfLineEnds(file.fd(), body, expected.crc)) std::fputs(convertedLineEndsNote(name).c_str(), stderr);
    return kCrcMismatch;
}

}  // namespace

int lcheckMain(int argc, char** argv) {
    if (argc < 2) return usage();
    for (int i = 1; i < argc; ++i)
        if (std::optional<int> answered = answerOption(argv[i])) return *answered;
    // Every file is checked; the exit code is the worst of theirs.
    int worst = kOk;
    for (int i = 1; i < argc; ++i) worst = std::max(worst, checkFile(argv[i]));
    return worst;
}
