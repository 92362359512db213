#include "config/record/address.h"

#include <cstdlib>

#include "helpers/text.h"

namespace {

// std::strtol(text, end, 10), without the library call for the usual plain run of digits.
long readLong(const char* text, char** end) {
    long value = 0;
    const char* p = text;
    while (isDigit(*p) && p - text < 18) value = value * 10 + (*p++ - '0');
    if (p == text || isDigit(*p)) return std::strtol(text, end, 10);  // blanks, signs, long runs
    if (end) *end = const_cast<char*>(p);
    return value;
}

std::int32_t addressPart(const char* text) {
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(readLong(text, nullptr)));
}

// Appends `value` in decimal, as "%d" writes it.
void appendNumber(std::string& text, std::int32_t value) {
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
    address.zone = address.net = address.node = address.point = 0;
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.find('/') == std::string::npos) return;
    address.zone = addressPart(text.c_str());
    if (address.zone == 0) return;
    std::size_t slash = text.find('/', colon + 1);
    if (slash == std::string::npos) return;
    address.net = addressPart(text.c_str() + colon + 1);
    const char* p = text.c_str() + slash + 1;
    char* end = nullptr;
    address.node = static_cast<std::int32_t>(static_cast<std::uint16_t>(readLong(p, &end)));
    if (*end != '\0' && !isWhite(*end))
        address.point = addressPart(end + 1);
}
