/*
 * Keeps the region, host and hub above each entry in current_ as the reader hands entries out.
 * Because current_ outlives each piece given through continueWith, every node gets what the last
 * Zone, Region, Host and Hub lines set, across pieces.
 */
#include "src/lnode/list_walker.h"

bool ListWalker::next(NodelistEntry& entry, NodeContext& context) {
    if (!reader_.next(entry)) return false;
    NodeAddress self = entry.address;
    switch (entry.kind) {
        case EntryKind::Zone:
            sawZone_ = true;
            context = {};
            // A Zone clears everything above it and becomes the host of its own net.
            current_ = {std::nullopt, self, std::nullopt};
            break;
        case EntryKind::Region:
            context = {std::nullopt, std::nullopt, std::nullopt};
            // A Region is the host of its own net.
            current_ = {self, self, std::nullopt};
            break;
        case EntryKind::Host:
            context = {current_.region, std::nullopt, std::nullopt};
            current_.host = self;
            current_.hub.reset();
            break;
        case EntryKind::Hub:
            context = {current_.region, current_.host, std::nullopt};
            current_.hub = self;
            break;
        default: context = current_; break;
    }
    // A net's coordinator is not its own host, nor a hub its own hub.
    if (context.host == self) context.host.reset();
    if (context.hub == self) context.hub.reset();
    // Set by the first entry read before any Zone line; the Zone line itself sets sawZone_ first.
    if (!sawZone_) beforeZone_ = true;
    return true;
}
