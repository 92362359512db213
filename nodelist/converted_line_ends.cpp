/*
 * Recomputes a nodelist's CRC as if every lone LF were CR LF, so a list whose line ends were
 * converted on the way can still be recognised. The file is streamed through readBlocks in 64 KiB
 * blocks and stops at the first 0x1A. matchesWithCrLfLineEnds seeks to the body first and compares
 * the result with the stated CRC, and convertedLineEndsNote builds the line reported then.
 */
#include "nodelist/converted_line_ends.h"

#include <cstdio>
#include <cstring>

#include "helpers/env.h"
#include "nodelist/block_reader.h"
#include "nodelist/crc16.h"

namespace {

constexpr unsigned char kEndOfFile = 0x1A;
constexpr std::size_t kBlockSize = std::size_t{64} << 10;

}  // namespace

std::uint16_t crcWithCrLfLineEnds(int fd, bool* readFailed) {
    std::uint16_t crc;
    crc16_init(crc);
    bool afterCr = false;  // the byte before the current one (in this block or the last) was CR
    static constexpr unsigned char kCr = '\r';
    bool ok = readBlocks(fd, kBlockSize, [&](const unsigned char* block, std::size_t n) {
        const void* mark = std::memchr(block, kEndOfFile, n);
        std::size_t covered = mark ? static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - block) : n;
        std::size_t from = 0;
        for (std::size_t i = 0; i < covered; ++i) {
            // A lone LF feeds the pending bytes, then one CR, and keeps the LF as the start of the
            // next run: "a\nb" is fed as "a", CR, "\nb", which is the CRC of "a\r\nb". afterCr
            // covers an LF at the start of a block whose CR ended the previous block.
            if (block[i] == '\n' && !(i > 0 ? block[i - 1] == '\r' : afterCr)) {
                crc16_update(crc, block + from, i - from);
                crc16_update(crc, &kCr, 1);
                from = i;
            }
        }
        crc16_update(crc, block + from, covered - from);
        if (covered > 0) afterCr = block[covered - 1] == '\r';
        return mark == nullptr;  // nothing after the end mark is ever read
    });
    crc16_finish(crc);
    if (readFailed) *readFailed = !ok;
    return crc;
}

bool matchesWithCrLfLineEnds(int fd, std::int64_t body, std::uint16_t stated) {
    if (body < 0 || env().seekFile(fd, body, SEEK_SET) != body) return false;
    bool failed = false;
    // A read failure gives false even when the partial CRC happens to agree.
    return crcWithCrLfLineEnds(fd, &failed) == stated && !failed;
}

std::string convertedLineEndsNote(const std::string& name) {
    return "Nodelist " + name + ": " + kConvertedLineEnds + ".\n";
}
