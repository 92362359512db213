/*
 * Reads a nodelist's first line byte by byte through HeaderBytes using two small state machines.
 * One takes the checker's expected CRC, and the other takes the differ's day number and CRC. The
 * CRC of the rest of the file is computed through readBlocks. check_list_crc chains these steps:
 * it rewinds the file, reads the header checksum, then takes the CRC from wherever the header
 * reader left the descriptor.
 */
#include "src/nodelist/nodelist_header.h"

#include <cstring>

#include "helpers/env.h"
#include "helpers/text.h"
#include "src/nodelist/block_reader.h"
#include "src/nodelist/crc16.h"
#include "src/nodelist/header_bytes.h"

namespace {

// Appends one decimal digit to a 16-bit value; more digits wrap modulo 65536.
std::uint16_t addDigit(std::uint16_t value, int c) {
    // For example, 7000 followed by the digit 0 gives 70000, which wraps to 4464.
    return static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(c - '0'));
}

constexpr int kLf = '\n';
constexpr unsigned char kEndOfFile = 0x1A;

}  // namespace

HeaderChecksum read_header_checksum(int fd) {
    enum { BeforeColon, AfterColon, InDigits, AfterDigits } state = BeforeColon;
    HeaderBytes bytes(fd);
    HeaderChecksum result;
    std::uint16_t value = 0;
    for (;;) {
        int c = bytes.next();
        if (c < 0) {  // the file ended (or failed) before the header line's LF: no checksum
            result.readFailed = bytes.failed();
            return result;
        }
        if (c == kLf) {
            // An LF before any digit after the colon means there is no checksum. Otherwise, the
            // header must also finish for the value to count.
            if (state == BeforeColon || state == AfterColon) return result;
            result.found = bytes.finish();
            result.readFailed = !result.found;
            if (result.found) result.crc = value;
            return result;
        }
        switch (state) {
            case BeforeColon:
                if (c == ':') state = AfterColon;
                break;
            case AfterColon:
                if (isDigit(c)) {
                    value = addDigit(0, c);
                    state = InDigits;
                }
                break;
            case InDigits:
                // A ':' inside the digits is skipped, so "x:12:34 y" gives 1234. Any other
                // non-digit ends the run, and later digits are ignored.
                if (isDigit(c))
                    value = addDigit(value, c);
                else if (c != ':')
                    state = AfterDigits;
                break;
            case AfterDigits:
                break;
        }
    }
}

NodelistHeader read_nodelist_header(int fd) {
    enum { Start, AfterHyphen, InDay, AfterDay, AfterColon, InCrc, AfterCrc } state = Start;
    HeaderBytes bytes(fd);
    NodelistHeader result;
    for (;;) {
        int c = bytes.next();
        if (c < 0) return NodelistHeader{};  // no LF before the end of the file or a failed read
        if (c == kLf) {
            // ok needs at least one digit after the first hyphen and a header that finishes.
            if (state == Start || state == AfterHyphen || !bytes.finish()) return NodelistHeader{};
            result.ok = true;
            result.has_crc = state == InCrc || state == AfterCrc;
            if (!result.has_crc) result.crc = 0;
            return result;
        }
        bool digit = isDigit(c);
        switch (state) {
            case Start:
                if (c == '-') state = AfterHyphen;
                break;
            case AfterHyphen:
                if (digit) {
                    result.day = addDigit(0, c);
                    state = InDay;
                }
                break;
            case InDay:
                // For example, "; -100 :5" gives day 100, because the blank ends the run; then
                // comes the colon, and 5 becomes the CRC. A '-' or ':' does not end a run of
                // digits.
                if (digit)
                    result.day = addDigit(result.day, c);
                else if (c != '-' && c != ':')
                    state = AfterDay;
                break;
            case AfterDay:
                if (c == ':') state = AfterColon;
                break;
            case AfterColon:
                if (digit) {
                    result.crc = addDigit(0, c);
                    state = InCrc;
                }
                break;
            case InCrc:
                if (digit)
                    result.crc = addDigit(result.crc, c);
                else if (c != '-' && c != ':')
                    state = AfterCrc;
                break;
            case AfterCrc:
                break;
        }
    }
}

std::uint16_t crc_of_rest(int fd, bool* readFailed) {
    std::uint16_t crc;
    crc16_init(crc);
    bool ok = readBlocks(fd, kCrcBlockSize, [&crc](const unsigned char* block, std::size_t n) {
        // Bytes from the end mark on are left out of the CRC. A 100-byte block with the mark at
        // offset 40 adds 40 bytes, and returning false stops readBlocks.
        const void* mark = std::memchr(block, kEndOfFile, n);
        std::size_t covered = mark ? static_cast<std::size_t>(static_cast<const unsigned char*>(mark) - block) : n;
        crc16_update(crc, block, covered);
        return mark == nullptr;  // nothing after the end mark is ever read
    });
    crc16_finish(crc);
    // readFailed may be null when the caller does not need it.
    if (readFailed) *readFailed = !ok;
    return crc;
}

ListCrcCheck check_list_crc(int fd) {
    ListCrcCheck check;
    // A descriptor that cannot be rewound counts as a failed read.
    if (env().seekFile(fd, 0, SEEK_SET) != 0) {
        check.readFailed = true;
        return check;
    }
    HeaderChecksum header = read_header_checksum(fd);
    check.readFailed = header.readFailed;
    // Without a header checksum, hasCrc stays false and nothing more is read.
    if (!header.found) return check;
    check.hasCrc = true;
    check.expected = header.crc;
    check.computed = crc_of_rest(fd, &check.readFailed);
    return check;
}
