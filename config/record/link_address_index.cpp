#include "config/record/link_address_index.h"

LinkAddressIndex::Key LinkAddressIndex::key(const Address& address) {
    return {address.zone, address.net, address.node, address.point};
}

std::size_t LinkAddressIndex::KeyHash::operator()(const Key& key) const {
    std::uint64_t hash = 0;
    for (std::int32_t part : key) hash = hash * 0x100000001B3ULL ^ static_cast<std::uint32_t>(part);
    return static_cast<std::size_t>(hash ^ hash >> 29);
}

void LinkAddressIndex::buildIfStale(const ConfigRecord& config) {
    if (built_ && linkCount_ == config.links.size()) return;
    links_.clear();
    texts_.clear();
    texts_.reserve(config.links.size());
    for (std::size_t i = 0; i < config.links.size(); ++i) {
        links_[key(config.links[i].aka)].push_back(i);
        texts_.push_back(addressText(config.links[i].aka));
    }
    linkCount_ = config.links.size();
    built_ = true;
    ++generation_;
}

std::uint64_t LinkAddressIndex::generation(const ConfigRecord& config) {
    buildIfStale(config);
    return generation_;
}

const std::string& LinkAddressIndex::addressTextOf(const ConfigRecord& config, std::size_t link) {
    buildIfStale(config);
    return texts_[link];
}

std::span<const std::size_t> LinkAddressIndex::linksWith(const ConfigRecord& config,
                                                         const Address& address) {
    buildIfStale(config);
    auto found = links_.find(key(address));
    if (found == links_.end()) return {};
    return found->second;
}
