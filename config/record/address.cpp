/*
 * Reads zone:net/node[.point] addresses and writes them back out. readAddressWord tries
 * readPlainAddress, which reads plain digit runs in place. Any other form goes to readAddressText,
 * which reads its numbers through readLong with strtol's handling. Both readers reduce each part
 * modulo 65536 and leave net, node and point 0 when the zone is 0. addressText writes the parts
 * with appendNumber, and sameNode compares the four parts.
 */
#include "config/record/address.h"

#include <cstdlib>

#include "helpers/text.h"

namespace {

// std::strtol(text, end, 10), without the library call for the usual plain run of digits.
long readLong(const char* text, char** end) {
    // The fast loop stops after 18 digits. When no digit was read, or a digit follows the run, the
    // text goes to strtol instead.
    long value = 0;
    const char* p = text;
    while (isDigit(*p) && p - text < 18) value = value * 10 + (*p++ - '0');
    if (p == text || isDigit(*p)) return std::strtol(text, end, 10);  // blanks, signs, long runs
    if (end) *end = const_cast<char*>(p);
    return value;
}

// The cast through uint16 takes the value modulo 65536: 65537 gives 1, and -1 gives 65535.
std::int32_t addressPart(const char* text) {
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(readLong(text, nullptr)));
}

// Appends `value` in decimal, as "%d" writes it.
void appendNumber(std::string& text, std::int32_t value) {
    // Twelve bytes hold "-2147483648". Widening to 64 bits lets INT32_MIN be negated, and the
    // digits are written backwards from the end.
    char digits[12];
    char* p = digits + sizeof digits;
    std::int64_t v = value;
    bool negative = v < 0;
    if (negative) v = -v;
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) *--p = '-';
    text.append(p, static_cast<std::size_t>(digits + sizeof digits - p));
}

}  // namespace

bool readPlainAddress(std::string_view word, Address& address) {
    // This is the separator expected after each part: ':' after the first, '/' after the second,
    // '.' after the third.
    static constexpr char kAfter[] = {':', '/', '.'};
    std::uint32_t parts[4] = {0, 0, 0, 0};
    const char* p = word.data();
    const char* const end = p + word.size();
    std::size_t count = 0;
    for (;;) {
        const char* start = p;
        std::uint32_t value = 0;
        // In unsigned arithmetic a character below '0' wraps to a large value, so one comparison
        // tests for 0 to 9.
        while (p < end && static_cast<unsigned char>(*p - '0') < 10)
            value = value * 10 + static_cast<std::uint32_t>(*p++ - '0');
        if (p == start || p - start > 9) return false;
        parts[count++] = value;
        if (p == end || count == 4 || *p != kAfter[count - 1]) break;
        ++p;
    }
    // "2:5020/1" gives three parts and is accepted. "2:5020" has only two parts, and "2:5020/1.3x"
    // leaves text unread, so both are refused.
    if (p != end || count < 3) return false;
    const auto part = [](std::uint32_t value) {
        return static_cast<std::int32_t>(static_cast<std::uint16_t>(value));
    };
    // As readAddressText: each part modulo 65536, and nothing after a zone 0.
    address.zone = part(parts[0]);
    bool zoned = address.zone != 0;
    address.net = zoned ? part(parts[1]) : 0;
    address.node = zoned ? part(parts[2]) : 0;
    address.point = zoned ? part(parts[3]) : 0;
    return true;
}

void readAddressWord(std::string_view word, Address& address) {
    // A sign, a blank, a run of more than nine digits or anything else takes the general reader,
    // which knows what strtol makes of them.
    if (!readPlainAddress(word, address)) readAddressText(std::string(word), address);
}

bool sameNode(const Address& a, const Address& b) {
    return a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point;
}

std::string addressText(const Address& address) {
    std::string text;
    appendNumber(text, address.zone);
    text += ':';
    appendNumber(text, address.net);
    text += '/';
    appendNumber(text, address.node);
    if (address.point != 0) {
        text += '.';
        appendNumber(text, address.point);
    }
    return text;
}

void readAddressText(const std::string& text, Address& address) {
    // Clearing every part first means each early return leaves zeros after the point where reading
    // stopped.
    address.zone = address.net = address.node = address.point = 0;
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.find('/') == std::string::npos) return;
    address.zone = addressPart(text.c_str());
    if (address.zone == 0) return;
    // A '/' that appears only before the colon leaves the zone set and net and node at 0.
    std::size_t slash = text.find('/', colon + 1);
    if (slash == std::string::npos) return;
    address.net = addressPart(text.c_str() + colon + 1);
    const char* p = text.c_str() + slash + 1;
    char* end = nullptr;
    address.node = static_cast<std::int32_t>(static_cast<std::uint16_t>(readLong(p, &end)));
    // Any character after the node other than the string's end or white space starts a point:
    // "1:2/3.4" gives point 4, and "1:2/3 x" gives point 0.
    if (*end != '\0' && !isWhite(*end))
        address.point = addressPart(end + 1);
}
