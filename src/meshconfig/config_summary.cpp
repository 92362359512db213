/*
 * Prints that a configuration loaded well, then one line for each kind of thing it holds, with its
 * count.
 */
#include "src/meshconfig/config_summary.h"

#include <string_view>
#include <vector>

namespace {

// The total subscriptions across areas: the sum of each area's downlinks, or 0 when there are no
// areas.
template <typename Area>
std::size_t subscriptionsOf(const std::vector<Area>& areas) {
    std::size_t count = 0;
    for (const Area& area : areas) count += area.downlinks.size();
    return count;
}

}  // namespace

void writeConfigSummary(const ConfigRecord& config, const std::string& path, std::FILE* out) {
    struct Count {
        std::size_t count;
        std::string_view what;
    };
    // The rows print in this order, and each subscription row follows its areas.
    const Count counts[] = {
        {config.addresses.size(), "own addresses"},
        {config.links.size(), "links"},
        {config.echoAreas.size(), "echo areas"},
        {subscriptionsOf(config.echoAreas), "subscriptions to echo areas"},
        {config.localAreas.size(), "local areas"},
        {config.netmailAreas.size(), "netmail areas"},
        {config.fileAreas.size(), "file areas"},
        {subscriptionsOf(config.fileAreas), "subscriptions to file areas"},
        {config.bbsAreas.size(), "BBS areas"},
        {config.nodelists.size(), "nodelists"},
        {config.packs.size(), "packers"},
        {config.unpacks.size(), "unpackers"},
        {config.routes.size(), "routes"},
        {config.remaps.size(), "remaps"},
        {config.carbons.size(), "carbon-copy rules"},
    };
    std::fprintf(out, "Configuration file %s is good. It holds:\n", path.c_str());
    // %8zu right-aligns each count in eight columns; %.*s takes the view's length, because a view
    // may lack a terminator.
    for (const Count& c : counts)
        std::fprintf(out, "%8zu %.*s\n", c.count, static_cast<int>(c.what.size()), c.what.data());
}
