/*
 * Linear scans over the configuration's lists for links, own addresses, netmail areas and
 * subscriptions, comparing addresses with sameNode. Echo, local and file areas are looked up
 * through the configuration's area indexes instead. To choose a link for an area, linkForAnyArea
 * collects every link with the address and hands them to preferLinkUsing, which favours one whose
 * ourAka matches the area's useAka.
 */
#include "config/record/lookups.h"

#include <algorithm>

#include "config/record/address.h"
#include "helpers/text.h"

namespace {

// Shared by echo and file areas, both of which have useAka. It scans every link on each call
// rather than using LinkAddressIndex.
template <typename Area>
std::optional<std::size_t> linkForAnyArea(const ConfigRecord& config, const std::string& text,
                                          const Area& area) {
    Address address;
    // The result of readAddressText is not checked; whatever address it leaves is looked up.
    readAddressText(text, address);
    std::vector<std::size_t> sameAddress;
    for (std::size_t i = 0; i < config.links.size(); ++i)
        if (sameNode(config.links[i].aka, address)) sameAddress.push_back(i);
    return preferLinkUsing(config, sameAddress, area.useAka);
}

template <typename Area>
const Area* areaAt(const std::vector<Area>& areas, std::size_t index) {
    // An index past the end gives nullptr rather than an out-of-range access.
    return index < areas.size() ? &areas[index] : nullptr;
}

bool subscribedIn(std::size_t link, const std::vector<Subscription>& downlinks) {
    return std::any_of(downlinks.begin(), downlinks.end(),
                       [link](const Subscription& sub) { return sub.link == link; });
}

}  // namespace

bool isAreaNamed(const std::optional<std::string>& areaName, std::string_view name) {
    // An absent name never matches, whatever `name` is.
    return areaName && caseCompare(*areaName, name) == 0;
}

std::optional<std::size_t> areaByNameIn(const std::vector<AreaRecord>& areas, std::string_view name) {
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (isAreaNamed(areas[i].areaName, name)) return i;
    return std::nullopt;
}

std::optional<std::size_t> linkByAddress(const ConfigRecord& config, const Address& address) {
    // Returns the first match in list order; later links with the same address are never returned
    // here.
    for (std::size_t i = 0; i < config.links.size(); ++i)
        if (sameNode(config.links[i].aka, address)) return i;
    return std::nullopt;
}

std::optional<std::size_t> linkByAddressText(const ConfigRecord& config, const std::string& text) {
    Address address;
    readAddressText(text, address);
    return linkByAddress(config, address);
}

std::optional<std::size_t> preferLinkUsing(const ConfigRecord& config,
                                           std::span<const std::size_t> sameAddress,
                                           std::optional<std::size_t> useAka) {
    // A single candidate is returned without looking at its ourAka.
    if (sameAddress.size() == 1) return sameAddress.front();  // the usual case: one link
    for (std::size_t link : sameAddress) {
        const std::optional<std::size_t>& ourAka = config.links[link].ourAka;
        // Checking that ourAka is set first keeps an unset ourAka from matching an unset useAka.
        // Links 3 and 7 with ourAka 0 and 1 and useAka 1 give 7.
        if (ourAka && ourAka == useAka) return link;
    }
    // The loop does nothing on an empty span, so emptiness is only tested after it.
    if (sameAddress.empty()) return std::nullopt;
    return sameAddress.front();
}

std::optional<std::size_t> linkForArea(const ConfigRecord& config, const std::string& text,
                                       const AreaRecord& area) {
    return linkForAnyArea(config, text, area);
}

std::optional<std::size_t> linkForFileArea(const ConfigRecord& config, const std::string& text,
                                           const FileAreaRecord& area) {
    return linkForAnyArea(config, text, area);
}

std::optional<std::size_t> ownAddressByText(const ConfigRecord& config, const std::string& text) {
    Address address;
    readAddressText(text, address);
    for (std::size_t i = 0; i < config.addresses.size(); ++i)
        if (sameNode(config.addresses[i], address)) return i;
    return std::nullopt;
}

bool isOwnAddress(const ConfigRecord& config, const Address& address) {
    return std::any_of(config.addresses.begin(), config.addresses.end(),
                       [&](const Address& own) { return sameNode(own, address); });
}

const AreaRecord& areaByName(const ConfigRecord& config, std::string_view name) {
    const AreaRecord* area = nullptr;
    if (std::optional<AreaPosition> at = config.echoAreaIndex.find(config, name))
        area = areaAt(at->list == AreaList::Local ? config.localAreas : config.echoAreas, at->index);
    // A missing area gives a reference to badArea rather than null, so callers always get an area
    // back.
    return area ? *area : config.badArea;
}

const AreaRecord* netmailAreaByName(const ConfigRecord& config, std::string_view name) {
    std::optional<std::size_t> index = areaByNameIn(config.netmailAreas, name);
    return index ? &config.netmailAreas[*index] : nullptr;
}

const FileAreaRecord* fileAreaByName(const ConfigRecord& config, std::string_view name) {
    std::optional<AreaPosition> at = config.fileAreaIndex.find(config, name);
    // File areas are looked up in a single list, so the position's list field is not read.
    return at ? areaAt(config.fileAreas, at->index) : nullptr;
}

std::optional<std::size_t> subscriptionIndex(const ConfigRecord& config, const Address& address,
                                             const AreaRecord& area) {
    for (std::size_t i = 0; i < area.downlinks.size(); ++i) {
        std::size_t link = area.downlinks[i].link;
        // Subscriptions whose link index is out of range are skipped. Matching is by address, so a
        // subscription of another link with the same address also counts.
        if (link < config.links.size() && sameNode(config.links[link].aka, address)) return i;
    }
    return std::nullopt;
}

bool isSubscribed(std::size_t link, const AreaRecord& area) {
    return subscribedIn(link, area.downlinks);
}

bool isSubscribedToFileArea(std::size_t link, const FileAreaRecord& area) {
    return subscribedIn(link, area.downlinks);
}

bool stringInList(const std::optional<std::string>& text, const std::vector<std::string>& list) {
    // An absent text is in no list.
    if (!text) return false;
    // Group names are short: lengths first, then the bytes, without a library call per element.
    const std::size_t size = text->size();
    const char* data = text->data();
    for (const std::string& element : list) {
        // Comparing lengths first rejects most elements before any byte is read.
        if (element.size() != size) continue;
        std::size_t i = 0;
        while (i < size && element[i] == data[i]) ++i;
        if (i == size) return true;
    }
    return false;
}
