// Writes a benchmark pair for lpatch: a nodelist of about the requested size and a nodediff that
// replaces about one line in 500 (and the header), so the new list's CRC is known in advance.
//
//   make_lpatch_bench DIR BYTES     (writes DIR/NODELIST.253 and DIR/NODEDIFF.260)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "nodelist/crc16.h"

namespace {

constexpr unsigned long kGroup = 500;  // one line in this many is replaced

std::string bodyLine(unsigned long n, bool changed) {
    char line[160];
    int length = std::snprintf(line, sizeof line,
                               ",%lu,Node_%lu,City_%lu,%s_%lu,1-555-%04lu,9600,MO,XX,V34,IBN:binkp.example.net\r\n",
                               n % 50, n, n % 997, changed ? "New_Sysop" : "Sysop_Name", n % 4001, n % 10000);
    return std::string(line, static_cast<std::size_t>(length));
}

std::string command(char letter, unsigned long count) {
    char line[32];
    int length = std::snprintf(line, sizeof line, "%c%lu\r\n", letter, count);
    return std::string(line, static_cast<std::size_t>(length));
}

bool isChanged(unsigned long n) { return n % kGroup == kGroup - 1; }

std::string header(int day, std::uint16_t crc) {
    char line[128];
    std::snprintf(line, sizeof line, ";A Benchmark Nodelist for Friday, September 17, 2021 -- Day number %03d : %u\r\n",
                  day, static_cast<unsigned>(crc));
    return line;
}

class Output {
public:
    explicit Output(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (!file_) {
            std::perror(path.c_str());
            std::exit(1);
        }
    }
    ~Output() { std::fclose(file_); }
    void put(const std::string& s) { std::fwrite(s.data(), 1, s.size(), file_); }

private:
    std::FILE* file_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_lpatch_bench DIR BYTES\n", stderr);
        return 2;
    }
    std::string dir = argv[1];
    unsigned long long size = std::strtoull(argv[2], nullptr, 10);

    // First pass: the number of lines and both CRCs.
    std::uint16_t oldCrc = 0, newCrc = 0;
    unsigned long lines = 0;
    for (unsigned long long produced = 0; produced < size; ++lines) {
        std::string oldLine = bodyLine(lines, false);
        crc16_update(oldCrc, oldLine.data(), oldLine.size());
        std::string newLine = isChanged(lines) ? bodyLine(lines, true) : oldLine;
        crc16_update(newCrc, newLine.data(), newLine.size());
        produced += oldLine.size();
    }

    Output list(dir + "/NODELIST.253");
    Output diff(dir + "/NODEDIFF.260");
    std::string oldHeader = header(253, oldCrc);
    list.put(oldHeader);
    diff.put(oldHeader + "D1\r\nA1\r\n" + header(260, newCrc));
    unsigned long copied = 0;  // unchanged lines waiting for a C command
    for (unsigned long n = 0; n < lines; ++n) {
        list.put(bodyLine(n, false));
        if (!isChanged(n)) {
            ++copied;
            continue;
        }
        diff.put(command('C', copied));
        diff.put("D1\r\nA1\r\n");
        diff.put(bodyLine(n, true));
        copied = 0;
    }
    if (copied > 0) diff.put(command('C', copied));
    list.put("\x1A");
    diff.put("\x1A");
    return 0;
}
