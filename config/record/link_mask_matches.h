#pragma once
// The links an area line's mask subscribes, found once for a run of lines with the same mask: a
// hub's lines often give the same mask for every link, and each would otherwise match and look
// up every link's address again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/record/config_record.h"
#include "config/record/link_address_index.h"

/// One link whose address matches a mask: its index, the text of its address that matched
/// (zone:net/node[.point], else that with ".0" added to an address without point) and the
/// indices of the links that text names.
struct LinkMaskMatch {
    std::size_t link = 0;
    std::string text;
    std::span<const std::size_t> sameAddress;
};

/// The matches of the mask asked last, kept while the links stay as they are.
class LinkMaskMatches {
public:
    /// The links of `config` that `mask` matches, in list order, found through `index`.
    const std::vector<LinkMaskMatch>& matching(const ConfigRecord& config, LinkAddressIndex& index,
                                               std::string_view mask);

private:
    std::string mask_;
    std::uint64_t generation_ = 0;  // of the index the matches were found with; 0: none
    std::vector<LinkMaskMatch> matches_;
};
