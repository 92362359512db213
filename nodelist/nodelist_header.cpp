#include "nodelist/nodelist_header.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "helpers/env.h"
#include "helpers/text.h"
#include "nodelist/block_reader.h"
#include "nodelist/converted_line_ends.h"
#include "nodelist/crc16.h"
#include "nodelist/header_bytes.h"

namespace {

// Appends one decimal digit to a 16-bit value; more digits wrap modulo 65536.
std::uint16_t addDigit(std::uint16_t value, int c) {
    return static_cast<std::uint16_t>(value * 10u + static_cast<unsigned>(c - '0'));
}

constexpr int kLf = '\n';
constexpr unsigned char kEndOfFile = 0x1A;

}  // namespace

HeaderChecksum read_header_checksum(int fd) {
    enum { BeforeColon, AfterColon, InDigits, AfterDigits } state = BeforeColon;
    using Missing = HeaderChecksum::Missing;
    HeaderBytes bytes(fd);
    HeaderChecksum result;
    std::uint16_t value = 0;
    for (bool first = true;; first = false) {
        int c = bytes.next();
        if (c < 0) {  // the file ended (or failed) before the header line's LF: no checksum
            result.readFailed = bytes.failed();
            if (!result.readFailed) result.missing = first ? Missing::EmptyFile : Missing::NoLineEnd;
            return result;
        }
        if (first && !beginsHeader(c)) {
            result.missing = Missing::NotAHeader;
            return result;
        }
        if (c == kLf) {
            if (state == BeforeColon || state == AfterColon) {
                result.missing = Missing::NoDigits;
                return result;
            }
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
    for (bool first = true;; first = false) {
        int c = bytes.next();
        if (c < 0) return NodelistHeader{};  // no LF before the end of the file or a failed read
        if (first && !beginsHeader(c)) return NodelistHeader{};
        if (c == kLf) {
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

namespace {

// Feeds `block` into `crc` up to the end mark; how many bytes it fed, and whether it met the mark.
std::size_t feedUpToMark(std::uint16_t& crc, const unsigned char* block, std::size_t n, bool& mark) {
    const void* at = std::memchr(block, kEndOfFile, n);
    mark = at != nullptr;
    std::size_t covered = at ? static_cast<std::size_t>(static_cast<const unsigned char*>(at) - block) : n;
    crc16_update(crc, block, covered);
    return covered;
}

// The CRC of the bytes of one stretch of the file, as far as they go before an end mark.
struct StretchCrc {
    std::uint16_t crc = 0;
    std::uint64_t covered = 0;  ///< bytes fed into the CRC
    bool mark = false;          ///< the stretch holds an end mark (covered stops before it)
    bool ok = true;             ///< every read succeeded
};

// Reads [from, to) of `fd` (to the end of the file when `to` is negative) at its offsets.
StretchCrc crcOfStretch(int fd, std::int64_t from, std::int64_t to) {
    StretchCrc stretch;
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kCrcBlockSize);
    for (std::int64_t at = from; to < 0 || at < to;) {
        std::size_t want = to < 0 ? kCrcBlockSize : std::min<std::size_t>(kCrcBlockSize, static_cast<std::size_t>(to - at));
        long n = env().readFileAt(fd, buffer.get(), want, at);
        if (n < 0) stretch.ok = false;
        if (n <= 0) break;
        stretch.covered += feedUpToMark(stretch.crc, buffer.get(), static_cast<std::size_t>(n), stretch.mark);
        if (stretch.mark) break;  // nothing after the end mark is ever read
        at += n;
    }
    return stretch;
}

// A large list is checked in two halves at once, one per core, and the two CRCs combined: the
// copy from the page cache, not the CRC, is what takes the time. The second half's CRC counts
// only when the first half ran whole without an end mark.
std::uint16_t crcInTwoHalves(int fd, std::int64_t start, std::int64_t end, bool& ok) {
    std::int64_t middle = start + (end - start) / 2;
    StretchCrc second;
    std::optional<std::thread> helper;
    try {
        helper.emplace([&] { second = crcOfStretch(fd, middle, -1); });
    } catch (const std::system_error&) {
        second = crcOfStretch(fd, middle, -1);  // no second thread to be had: one after the other
    }
    StretchCrc first = crcOfStretch(fd, start, middle);
    if (helper) helper->join();
    bool firstWhole = !first.mark && first.covered == static_cast<std::uint64_t>(middle - start);
    ok = first.ok && (!firstWhole || second.ok);
    return firstWhole ? crc16Combine(first.crc, second.crc, second.covered) : first.crc;
}

}  // namespace

std::uint16_t crc_of_rest(int fd, bool* readFailed) {
    std::uint16_t crc;
    crc16_init(crc);
    bool ok = true;
    std::int64_t start = env().seekFile(fd, 0, SEEK_CUR);
    std::int64_t end = start < 0 ? -1 : env().seekFile(fd, 0, SEEK_END);
    if (start >= 0 && env().seekFile(fd, start, SEEK_SET) != start) {
        ok = false;
    } else if (start >= 0 && end - start >= kSplitCrcSize) {
        crc = crcInTwoHalves(fd, start, end, ok);
    } else {
        ok = readBlocks(fd, kCrcBlockSize, [&crc](const unsigned char* block, std::size_t n) {
            bool mark = false;
            feedUpToMark(crc, block, n, mark);
            return !mark;  // nothing after the end mark is ever read
        });
    }
    crc16_finish(crc);
    if (readFailed) *readFailed = !ok;
    return crc;
}

ListCrcCheck checkListCrc(int fd) {
    ListCrcCheck check;
    if (env().seekFile(fd, 0, SEEK_SET) != 0) {
        check.readFailed = true;
        return check;
    }
    HeaderChecksum header = read_header_checksum(fd);
    check.readFailed = header.readFailed;
    if (!header.found) return check;
    check.hasCrc = true;
    check.expected = header.crc;
    std::int64_t body = env().seekFile(fd, 0, SEEK_CUR);
    check.computed = crc_of_rest(fd, &check.readFailed);
    if (!check.readFailed && check.computed != check.expected)
        check.matchesWithCrLf = matchesWithCrLfLineEnds(fd, body, check.expected);
    return check;
}
