/*
 * Checks host and port text character by character, without any resolver. validHost sends
 * bracketed text to the IPv6 check. Anything else must pass the IPv4 check or the host-name rule.
 */
#include "src/lnode/internet_host.h"

#include <cstddef>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// Four dot-separated numbers of 0 to 255 (one to three digits each).
bool validIpv4(std::string_view text) {
    int parts = 0;
    std::size_t pos = 0;
    while (parts < 4) {
        std::size_t start = pos;
        unsigned value = 0;
        while (pos < text.size() && isDigit(text[pos]) && pos - start < 3) value = value * 10 + unsigned(text[pos++] - '0');
        if (pos == start || value > 255) return false;
        ++parts;
        if (pos == text.size()) break;
        if (text[pos++] != '.') return false;
    }
    // "1.2.3" stops after three parts and fails here.
    return parts == 4 && pos == text.size();
}

/// Groups of one to four hex digits separated by ':', eight of them or fewer with one "::", the
/// last two may be an IPv4 address.
bool validIpv6(std::string_view text) {
    int groups = 0;
    bool elided = false;
    std::size_t pos = 0;
    // A leading "::" is the elision itself; "::" alone is the unspecified address and valid.
    if (text.substr(0, 2) == "::") {
        elided = true;
        pos = 2;
        if (pos == text.size()) return true;
    } else if (!text.empty() && text[0] == ':') {
        return false;
    }
    while (pos < text.size()) {
        std::size_t start = pos;
        while (pos < text.size() && isHexDigit(text[pos]) && pos - start < 5) ++pos;
        if (pos < text.size() && text[pos] == '.') {  // an IPv4 address ends it
            if (!validIpv4(text.substr(start))) return false;
            groups += 2;
            pos = text.size();
            break;
        }
        if (pos == start || pos - start > 4) return false;
        ++groups;
        if (pos == text.size()) break;
        if (text[pos] != ':') return false;
        ++pos;
        // A second ':' right after one marks the elision; a second elision is rejected.
        if (pos < text.size() && text[pos] == ':') {
            if (elided) return false;
            elided = true;
            ++pos;
        } else if (pos == text.size()) {
            return false;  // a single ':' at the end
        }
    }
    // The elision stands for at least one group, so fewer than eight are needed with it: "1::2"
    // has two groups and passes. Without it, exactly eight are needed.
    return elided ? groups < 8 : groups == 8;
}

bool validHostName(std::string_view text) {
    // The final dot is dropped before the 253-character limit is applied.
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);  // a fully qualified name
    if (text.empty() || text.size() > 253) return false;
    std::size_t start = 0;
    bool lastAllDigits = false;
    while (start <= text.size()) {
        std::size_t dot = text.find('.', start);
        std::size_t end = dot == std::string_view::npos ? text.size() : dot;
        std::string_view label = text.substr(start, end - start);
        // An empty label rejects "a..b" and a leading dot.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        lastAllDigits = true;
        for (char c : label) {
            if (!isLetter(c) && !isDigit(c) && c != '-') return false;
            if (!isDigit(c)) lastAllDigits = false;
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    // Only the last label counts: "123.example" passes, "host.123" fails.
    return !lastAllDigits;  // "1.2.3.999" is no name, and no address either
}

}  // namespace

bool validHost(std::string_view host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        return validIpv6(host.substr(1, host.size() - 2));
    return validIpv4(host) || validHostName(host);
}

bool validPort(std::string_view port) {
    // Five digits at most keep the value within 99999 before the range check; "00080" is port 80.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (!isDigit(c)) return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value >= 1 && value <= 65535;
}
