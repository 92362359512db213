#pragma once
// Network addresses: the record, how one is read, how two are compared and how one is written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A network address zone:net/node.point with an optional domain.
struct Address {
    std::int32_t zone = 0, net = 0, node = 0, point = 0;
    std::optional<std::string> domain;
};

/// Reads zone:net/node[.point] into `address` (each part modulo 65536, domain left absent);
/// a text without ":" and "/" leaves all parts 0. Reports nothing.
void readAddressText(const std::string& text, Address& address);

/// readAddressText for a word seen where it stands; the usual digits:digits/digits[.digits] is
/// read in place, anything else through readAddressText.
void readAddressWord(std::string_view word, Address& address);

/// Reads `word` as readAddressText would when it is plain digits:digits/digits[.digits], each
/// run of at most nine digits; false, `address` unchanged, for any other word.
bool readPlainAddress(std::string_view word, Address& address);

/// True when zone, net, node and point are equal; the domain takes no part.
bool sameNode(const Address& a, const Address& b);

/// zone:net/node, with .point when the point is not 0; no domain.
std::string addressText(const Address& address);
