/*
 * Shows and reads network addresses and lists of net/node pairs. The list reader scans the value
 * run of digits by run of digits and appends to what the list held, which is why its ReaderKind
 * marks it as not replacing the field.
 */
#include "config/values/address_values.h"

#include <cstdlib>

#include "helpers/text.h"

namespace {

// Reads at most six digits.
std::int32_t sixDigits(const char*& p) {
    std::int32_t number = 0;
    // A seventh digit is left for the next call, which reads it as a new number.
    for (int i = 0; i < 6 && isDigit(*p); ++i, ++p) number = number * 10 + (*p - '0');
    return number;
}

void skipNonDigits(const char*& p) {
    while (*p && !isDigit(*p)) ++p;
}

}  // namespace

SettingValue viewAddressValue(const Address& address) {
    std::string text = addressText(address);
    // With a domain, the shown text carries "@domain" and is marked not writable.
    SettingValue value = textSetting(address.domain ? text + "@" + *address.domain : text, text);
    if (address.domain) value.writable = false;
    return value;
}

SettingValue viewSeenByListValue(const std::vector<Address>& list) {
    std::vector<std::string> pairs;
    std::string written;
    for (const Address& address : list) {
        pairs.push_back(std::to_string(address.net) + "/" + std::to_string(address.node));
        written += (written.empty() ? "" : " ") + pairs.back();
    }
    // An empty list is no statement's doing: every statement adds a pair or more.
    return listSetting(pairs, written.empty() ? std::nullopt : std::optional(written));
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
        reportLineError(statement.reading, "There is an address missing after %s!",
                        statement.keyword.c_str());
        return 1;
    }
    const char* p = value->c_str();
    // Example: in "2:5020/1.5 10)", 2 is a zone and skipped, and 5020/1 is appended with its point
    // skipped. Then 10 finds no partner, since ')' is skipped as a non-digit, and is dropped.
    for (;;) {
        skipNonDigits(p);
        if (!*p) break;
        std::int32_t net = sixDigits(p);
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
        // A ')' right after a node or its point ends the list, and the rest of the value is
        // ignored.
        if (*p == ')') break;
    }
    return 0;
}
