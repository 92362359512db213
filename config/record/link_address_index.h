#pragma once
// The links of a configuration by address, so that the area statements find a link in constant
// time however many links and subscriptions there are.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/record/config_record.h"

/// The indices of the links that have each address (zone, net, node and point), in list order.
/// Built from the links when first asked after a change; `invalidate` after a link's address
/// changed (a new link is noticed by itself).
class LinkAddressIndex {
public:
    /// The indices of the links of `config` whose `aka` equals `address`, in list order.
    std::span<const std::size_t> linksWith(const ConfigRecord& config, const Address& address);

    /// The address of link `link` of `config` as text (addressText), kept with the index.
    const std::string& addressTextOf(const ConfigRecord& config, std::size_t link);

    /// Which building of the index answers for `config` now (built first when stale); a new
    /// number after every building, never 0.
    std::uint64_t generation(const ConfigRecord& config);

    /// Forgets the index; the next lookup builds it again.
    void invalidate() { built_ = false; }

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
    static Key key(const Address& address);
    static std::uint64_t hash(const Key& key);
    // The slot of `key`, or the empty slot where it would go.
    Slot& slotFor(const Key& key);
    void buildIfStale(const ConfigRecord& config) {
        if (!built_ || linkCount_ != config.links.size()) build(config);
    }
    void build(const ConfigRecord& config);

    std::vector<Slot> slots_;            // a power of two in size, at most half full
    std::vector<std::size_t> order_;     // link indices grouped by address, in list order
    std::vector<std::string> texts_;     // by link index
    std::size_t linkCount_ = 0;
    std::uint64_t generation_ = 0;
    bool built_ = false;
};
