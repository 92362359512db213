/*
 * Maps each link address to the indices of the links that have it, and stores each link's address
 * as text. The map is an open-addressed hash table whose slots each point to one run in order_.
 * build counts the links per address, turns the counts into run starts, and then places the
 * indices in list order. Each answer calls buildIfStale first, so it matches the configuration's
 * current links. generation_ goes up by one on every building.
 */
#include "config/record/link_address_index.h"


std::uint64_t LinkAddressIndex::hash(const Key& key) {
    // nodePoint is mixed before the XOR, so a key whose two halves are equal does not collapse to
    // zero.
    return mixBits(key.zoneNet ^ mixBits(key.nodePoint));
}

LinkAddressIndex::Slot& LinkAddressIndex::slotFor(const Key& key) {
    // The table size is a power of two, so the mask takes the place of a modulo (16 slots give
    // mask 15). The table is at most half full, so the probe always reaches an empty slot and
    // ends.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask)
        if (slots_[i].count == 0 || slots_[i].key == key) return slots_[i];
}

void LinkAddressIndex::build(const ConfigRecord& config) {
    const std::size_t links = config.links.size();
    // The size is the smallest power of two that is at least 16 and at least twice the link count.
    // For 20 links it goes 16, 32, 64.
    std::size_t size = 16;
    while (size < 2 * links) size *= 2;
    // Resets every slot to empty, so nothing is left over from a previous building.
    slots_.assign(size, Slot{});
    texts_.clear();
    texts_.reserve(links);
    // Count the links of each address, give each address its run of order_, then fill the runs
    // in list order.
    for (const LinkRecord& link : config.links) {
        Slot& slot = slotFor(key(link.aka));
        slot.key = key(link.aka);
        ++slot.count;
        texts_.push_back(addressText(link.aka));
    }
    std::uint32_t next = 0;
    // Running sum over all slots in table order, where empty slots add nothing. Counts 2, 0, 3
    // give starts 0, 2, 2.
    for (Slot& slot : slots_) {
        slot.first = next;
        next += slot.count;
    }
    order_.assign(links, 0);
    std::vector<std::uint32_t> filled(slots_.size(), 0);
    for (std::size_t i = 0; i < links; ++i) {
        Slot& slot = slotFor(key(config.links[i].aka));
        // filled counts the entries already placed in each slot's run, found by the slot's
        // position in slots_. Indices are taken in list order, so each run is in list order too.
        order_[slot.first + filled[static_cast<std::size_t>(&slot - slots_.data())]++] = i;
    }
    linkCount_ = links;
    // These are the two values buildIfStale compares against. With no links the key comparison is
    // skipped, so Key{} is never compared.
    lastKey_ = links != 0 ? key(config.links.back().aka) : Key{};
    // generation_ starts at 0, so the first building gives 1 and every generation returned after
    // that is nonzero.
    ++generation_;
}

const std::string& LinkAddressIndex::addressTextOf(const ConfigRecord& config, std::size_t link) {
    buildIfStale(config);
    // link must be below the number of links; texts_ is indexed directly.
    return texts_[link];
}

std::span<const std::size_t> LinkAddressIndex::linksWith(const ConfigRecord& config,
                                                         const Address& address) {
    buildIfStale(config);
    const Slot& slot = slotFor(key(address));
    // An address with no links probes to an empty slot. The span points into order_ and holds only
    // until the next building.
    if (slot.count == 0) return {};
    return std::span<const std::size_t>(order_).subspan(slot.first, slot.count);
}
