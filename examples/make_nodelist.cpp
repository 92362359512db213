// Writes a sample nodelist of about the requested size: a header line carrying the CRC of the
// body, the body in the network's line format, and the end-of-file mark.
//
//   make_nodelist FILE [BYTES]

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "helpers/env.h"
#include "nodelist/crc16.h"

namespace {

constexpr const char* kHeader = ";A Nodelist for Friday, September 19, 2003 -- Day number 262 : %u\r\n";

// Produces the body in pieces of about 1 MiB; the same size always gives the same bytes.
void generateBody(unsigned long long size, const std::function<void(const std::string&)>& emit) {
    std::string piece = ";A Sample network nodelist\r\n;A\r\nZone,1,Sample_Zone,Somewhere,Zone_Coordinator,000-000-0000,33600,CM,XA,IBN\r\n";
    unsigned long long produced = 0;
    for (unsigned long n = 1; produced + piece.size() < size; ++n) {
        char line[160];
        int length = (n % 50 == 1)
            ? std::snprintf(line, sizeof line, "Host,%lu,Net_%lu_Host,City_%lu,Host_Sysop_%lu,1-555-%04lu,33600,CM,XA,IBN,ITN\r\n",
                            n / 50 + 100, n / 50 + 100, n % 997, n, n % 10000)
            : std::snprintf(line, sizeof line, ",%lu,Node_%lu,City_%lu,Sysop_Name_%lu,1-555-%04lu,9600,MO,XX,V34,IBN:binkp.example.net\r\n",
                            n % 50, n, n % 997, n % 4001, n % 10000);
        piece.append(line, static_cast<std::size_t>(length));
        if (piece.size() >= (1u << 20)) {
            produced += piece.size();
            emit(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) emit(piece);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: make_nodelist FILE [BYTES]\n", stderr);
        return 2;
    }
    unsigned long long size = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 65536;
    std::uint16_t crc;
    crc16_init(crc);
    generateBody(size, [&](const std::string& piece) { crc16_update(crc, piece.data(), piece.size()); });
    crc16_finish(crc);

    int fd = env().openFile(argv[1], OpenMode::CreateTruncate);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    char header[128];
    int length = std::snprintf(header, sizeof header, kHeader, unsigned(crc));
    bool ok = env().writeFile(fd, header, static_cast<std::size_t>(length));
    generateBody(size, [&](const std::string& piece) { ok = ok && env().writeFile(fd, piece.data(), piece.size()); });
    ok = ok && env().writeFile(fd, "\x1A", 1);
    if (!env().closeFile(fd) || !ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
