/*
 * Parses network addresses out of configuration values. readAddressText fills one Address from
 * text, readAddressValue wraps it for a keyword statement and reports a missing value, and
 * readSeenByListValue scans a free-form list for net/node pairs. Every part passes through strtol
 * and is cut to 16 bits.
 */
#include "config/address_values.h"

#include <cstdlib>

#include "config/line_errors.h"
#include "helpers/text.h"

namespace {

std::int32_t addressPart(const char* text) {
    // The cast keeps the low 16 bits, so "70000" becomes 4464 and "-1" becomes 65535.
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(std::strtol(text, nullptr, 10)));
}

// Reads at most six digits.
std::int32_t sixDigits(const char*& p) {
    std::int32_t number = 0;
    // Stops after six digits, so "1234567" yields 123456 and leaves p on "7", which the next pass
    // reads as a new number.
    for (int i = 0; i < 6 && isDigit(*p); ++i, ++p) number = number * 10 + (*p - '0');
    return number;
}

void skipNonDigits(const char*& p) {
    while (*p && !isDigit(*p)) ++p;
}

}  // namespace

void readAddressText(const std::string& text, Address& address) {
    address.zone = address.net = address.node = address.point = 0;
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.find('/') == std::string::npos) return;
    address.zone = addressPart(text.c_str());
    // A zone of 0 ends parsing with net, node and point still 0.
    if (address.zone == 0) return;
    std::size_t slash = text.find('/', colon + 1);
    if (slash == std::string::npos) return;
    address.net = addressPart(text.c_str() + colon + 1);
    const char* p = text.c_str() + slash + 1;
    address.node = addressPart(p);
    char* end = nullptr;
    // The node is parsed again only to find where it ends; any character there other than white
    // space starts a point at the next character, so "2:5020/1.7" gives point 7.
    std::strtol(p, &end, 10);
    if (*end != '\0' && !isWhite(*end))
        address.point = addressPart(end + 1);
}

int readAddressValue(const KeywordValue& statement, Address& address) {
    if (!statement.value) {
        reportParameterMissing(statement);
        return 1;
    }
    readAddressText(*statement.value, address);
    return 0;
}

int readSeenByListValue(const KeywordValue& statement, std::vector<Address>& list) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportLineError("There is an address missing after %s!", statement.keyword.c_str());
        return 1;
    }
    const char* p = value->c_str();
    for (;;) {
        skipNonDigits(p);
        if (!*p) break;
        std::int32_t net = sixDigits(p);
        // A zone is dropped and the next number becomes the net; in "2:5020/1 30" the pair 5020/1
        // is kept, and the lone 30 is dropped because no node follows it.
        if (*p == ':') {  // that was a zone
            ++p;
            continue;
        }
        skipNonDigits(p);
        if (!*p) break;  // a number without a partner
        std::int32_t node = sixDigits(p);
        if (*p == '.') {
            ++p;
            while (isDigit(*p)) ++p;
        }
        Address address;
        address.net = net;
        address.node = node;
        list.push_back(address);
        // A closing parenthesis ends the scan even if more text follows.
        if (*p == ')') break;
    }
    return 0;
}
