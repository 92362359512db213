#pragma once
// The links of a configuration by address, so that the area statements find a link in constant
// time however many links and subscriptions there are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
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
    using Key = std::array<std::int32_t, 4>;  // zone, net, node, point
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    static Key key(const Address& address);
    void buildIfStale(const ConfigRecord& config);

    std::unordered_map<Key, std::vector<std::size_t>, KeyHash> links_;
    std::vector<std::string> texts_;  // by link index
    std::size_t linkCount_ = 0;
    std::uint64_t generation_ = 0;
    bool built_ = false;
};
