/*
 * Keeps the list of links matching the mask asked last. The list is reused while both the mask
 * text and the index's generation stay the same; otherwise every link's address text is matched
 * against the mask again.
 */
#include "config/record/link_mask_matches.h"

#include "helpers/text.h"

const std::vector<LinkMaskMatch>& LinkMaskMatches::matching(const ConfigRecord& config,
                                                            LinkAddressIndex& index,
                                                            std::string_view mask) {
    std::uint64_t generation = index.generation(config);
    // The index's generation is never 0, so the initial generation_ of 0 always misses and forces
    // a first scan.
    if (generation == generation_ && mask == mask_) return matches_;
    matches_.clear();
    for (std::size_t i = 0; i < config.links.size(); ++i) {
        std::string text = index.addressTextOf(config, i);
        if (!wildMatch(text, mask)) {
            // An address without a point gets a second try with ".0" appended, so masks written
            // with an explicit point still match it.
            if (config.links[i].aka.point != 0) continue;
            text += ".0";
            if (!wildMatch(text, mask)) continue;
        }
        Address address;
        // The matched text is read back into an address so that linksWith looks up exactly what
        // the text names.
        readAddressText(text, address);
        matches_.push_back(LinkMaskMatch{i, std::move(text), index.linksWith(config, address)});
    }
    mask_ = mask;
    generation_ = generation;
    return matches_;
}
