#pragma once
// The full address of a node or point in a nodelist: zone:net/node.point.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A zone:net/node.point address; point 0 is the node itself.
struct NodeAddress {
    unsigned zone = 0;
    unsigned net = 0;
    unsigned node = 0;
    unsigned point = 0;

    auto operator<=>(const NodeAddress&) const = default;
};

/// The address in 64 bits (16 a part), for hashing and sorting.
inline std::uint64_t packAddress(const NodeAddress& a) {
    return std::uint64_t(a.zone) << 48 | std::uint64_t(a.net) << 32 | std::uint64_t(a.node) << 16 | a.point;
}

/// The address as written for people: "2:5020/1", or "2:5020/1.3" for a point.
std::string formatNodeAddress(const NodeAddress& address);

/// Reads "zone:net/node" or "zone:net/node.point" (an "@domain" after it is ignored); nullopt when
/// the text is not such an address.
std::optional<NodeAddress> parseNodeAddress(std::string_view text);
