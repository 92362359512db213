#pragma once
// The links of a configuration by address, so that the area statements find a link in constant
// time however many links and subscriptions there are.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/record/config_record.h"

/// Every bit of `h` moved into every bit of the result (the final step of the murmur hash): the
/// hash step of this index's table and of the tables built on it.
constexpr std::uint64_t mixBits(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    return h ^ h >> 33;
}

/// The indices of the links that have each address (zone, net, node and point), in list order.
/// It answers for the links as they are, with no one to tell it of a change: the statements of a
/// configuration add links and change only the link defined last, so before each answer it
/// compares the number of links and the last one's address with what it was built from, and
/// builds itself again when either differs.
class LinkAddressIndex {
public:
    /// The indices of the links of `config` whose `aka` equals `address`, in list order.
    std::span<const std::size_t> linksWith(const ConfigRecord& config, const Address& address);

    /// The address of link `link` of `config` as text (addressText), kept with the index.
    const std::string& addressTextOf(const ConfigRecord& config, std::size_t link);

    /// Which building of the index answers for `config` now (built first when stale); a new
    /// number after every building, never 0.
    std::uint64_t generation(const ConfigRecord& config) {
        buildIfStale(config);
        return generation_;
    }

private:
    // Zone and net, node and point, each pair in 64 bits.
    struct Key {
        std::uint64_t zoneNet = 0, nodePoint = 0;
        bool operator==(const Key&) const = default;
    };
    // One address in the open-addressed table: its links are order_[first, first + count).
    struct Slot {
        Key key{};
        std::uint32_t first = 0, count = 0;
    };
    static Key key(const Address& address) {
        return {pair(address.zone, address.net), pair(address.node, address.point)};
    }
    static std::uint64_t pair(std::int32_t high, std::int32_t low) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32 |
               static_cast<std::uint32_t>(low);
    }
    static std::uint64_t hash(const Key& key);
    // The slot of `key`, or the empty slot where it would go.
    Slot& slotFor(const Key& key);
    // Asked before every answer, tens of thousands of times in a hub's load: kept inline.
    void buildIfStale(const ConfigRecord& config) {
        if (linkCount_ != config.links.size() || slots_.empty() ||
            (linkCount_ != 0 && key(config.links.back().aka) != lastKey_))
            build(config);
    }
    void build(const ConfigRecord& config);

    std::vector<Slot> slots_;            // a power of two in size, at most half full
    std::vector<std::size_t> order_;     // link indices grouped by address, in list order
    std::vector<std::string> texts_;     // by link index
    std::size_t linkCount_ = 0;          // the links the index was built from
    Key lastKey_{};                      // the address of the last of them
    std::uint64_t generation_ = 0;
};
