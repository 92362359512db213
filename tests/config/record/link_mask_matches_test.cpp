// The links an area line's mask subscribes, remembered for the last mask: they must be the links
// that matching every link's address against the mask and looking the matched text up finds.

#include "config/record/link_mask_matches.h"

#include <gtest/gtest.h>

#include <random>

#include "config/record/lookups.h"
#include "helpers/text.h"

namespace {

// What an area line did before the matches were kept: every link's address text (with ".0"
// added when that matches and the first did not) against the mask, and the link the matched
// text names for an area whose own address is `useAka`.
std::vector<std::pair<std::string, std::optional<std::size_t>>> searchedLinks(
    const ConfigRecord& config, const std::string& mask, std::optional<std::size_t> useAka) {
    std::vector<std::pair<std::string, std::optional<std::size_t>>> found;
    for (const LinkRecord& link : config.links) {
        std::string text = addressText(link.aka);
        if (!wildMatch(text, mask)) {
            if (link.aka.point != 0) continue;
            text += ".0";
            if (!wildMatch(text, mask)) continue;
        }
        Address address;
        readAddressText(text, address);
        std::vector<std::size_t> same;
        for (std::size_t i = 0; i < config.links.size(); ++i)
            if (sameNode(config.links[i].aka, address)) same.push_back(i);
        found.emplace_back(text, preferLinkUsing(config, same, useAka));
    }
    return found;
}

std::vector<std::pair<std::string, std::optional<std::size_t>>> keptLinks(
    const ConfigRecord& config, LinkAddressIndex& index, LinkMaskMatches& masks,
    const std::string& mask, std::optional<std::size_t> useAka) {
    std::vector<std::pair<std::string, std::optional<std::size_t>>> found;
    for (const LinkMaskMatch& match : masks.matching(config, index, mask))
        found.emplace_back(match.text, preferLinkUsing(config, match.sameAddress, useAka));
    return found;
}

// Random links over a few nets (addresses repeat, some with points, some with an own address of
// their own), random masks asked in runs; between the runs links are added and the last one is
// moved, as statements do, and nothing tells the index.
TEST(LinkMaskMatches, GiveWhatMatchingEveryLinkGives) {
    std::mt19937 random(26);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<std::string> masks = {"2:*/*",   "2:50*/*",   "*:*/*.0", "*:*/*.*",
                                            "1:*/*",   "2:5001/?",  "*",       "2:5000/1*",
                                            "?:*/*.1", "2:500[01]/*"};
    ConfigRecord config;
    config.addresses.resize(2);
    LinkAddressIndex index;
    LinkMaskMatches kept;
    for (int round = 0; round < 40; ++round) {
        if (config.links.empty() || pick(2) == 0) {
            for (int added = 1 + pick(5); added > 0; --added) {
                LinkRecord& link = config.links.emplace_back();
                link.aka.zone = 1 + pick(2);
                link.aka.net = 5000 + pick(3);
                link.aka.node = pick(12);
                link.aka.point = pick(3) == 0 ? pick(3) : 0;
                if (pick(3) == 0) link.ourAka = pick(2);
            }
        } else {
            Address& moved = config.links.back().aka;
            moved.node = (moved.node + 1 + pick(11)) % 12;
        }
        const std::string& mask = masks[static_cast<std::size_t>(pick(static_cast<int>(masks.size())))];
        for (int asked = 0; asked < 3; ++asked) {
            std::optional<std::size_t> useAka;
            if (pick(3) != 0) useAka = pick(2);
            EXPECT_EQ(keptLinks(config, index, kept, mask, useAka),
                      searchedLinks(config, mask, useAka))
                << "round " << round << ", mask " << mask;
        }
    }
}

}  // namespace
