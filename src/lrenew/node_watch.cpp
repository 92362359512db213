/*
 * Reports what one turn did to a nodelist and to the addresses the system watches in it.
 * watchedAddresses gathers the configuration's own addresses, then its links' addresses, skipping
 * empty and repeated ones. ListWatch::before keeps a snapshot of the list on its first call in a
 * turn. ListWatch::after snapshots the final list, counts the change from the kept snapshot, and
 * logs that change at 'C' and each watched finding at 'B'. before must come first, or after
 * returns an empty result.
 */
#include "src/lrenew/node_watch.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "nodelist/list_bytes.h"
#include "nodelist/list_change.h"
#include "nodelist/nodelist_entries.h"
#include "nodelist/watch_findings.h"

namespace {

NodeAddress nodeAddressOf(const Address& a) {
    return NodeAddress{unsigned(a.zone), unsigned(a.net), unsigned(a.node), unsigned(a.point)};
}

void addWatched(std::vector<WatchedAddress>& watched, const Address& address, const char* role,
                std::string name = {}) {
    NodeAddress node = nodeAddressOf(address);
    if (node == NodeAddress{}) return;  // no address given
    // Only the first entry for an address is kept; own addresses are added first, so an address
    // that is both an own node and a link stays "own node".
    bool known = std::any_of(watched.begin(), watched.end(),
                             [&](const WatchedAddress& w) { return w.address == node; });
    if (!known) watched.push_back({node, role, std::move(name)});
}

// "added 2:5020/1, 2:5020/7 and 3 more", for the addresses of one kind of change.
std::string addressList(const char* kind, const std::vector<NodeAddress>& sample, std::size_t count) {
    std::string text = kind;
    for (std::size_t i = 0; i < sample.size(); ++i) text += (i == 0 ? " " : ", ") + formatNodeAddress(sample[i]);
    // The tail counts only the addresses the sample left out; when the sample holds all of them,
    // nothing is added.
    if (count > sample.size()) text += " and " + std::to_string(count - sample.size()) + " more";
    return text;
}

std::vector<NodeAddress> addressesOf(const std::vector<WatchedAddress>& watched) {
    std::vector<NodeAddress> addresses;
    addresses.reserve(watched.size());
    for (const WatchedAddress& w : watched) addresses.push_back(w.address);
    return addresses;
}

}  // namespace

std::vector<WatchedAddress> watchedAddresses(const ConfigRecord& config) {
    std::vector<WatchedAddress> watched;
    for (const Address& own : config.addresses) addWatched(watched, own, "own node");
    for (const LinkRecord& link : config.links) addWatched(watched, link.aka, "link", link.name.value_or(""));
    return watched;
}

namespace {

// The zone of a list's entries before its first Zone line: the nodelist's `defaultzone`, so a
// region or net list without a Zone line still gives its nodes their full addresses.
unsigned listZone(const PassContext& ctx) {
    // A zero or negative defaultZone becomes 0.
    int zone = ctx.nodelist().defaultZone;
    return zone > 0 ? static_cast<unsigned>(zone) : 0;
}

}  // namespace

void ListWatch::before(const DatedList& list) {
    // started_ is set before the read, so only the first call of a turn tries: an unreadable list
    // is not retried, and start_ stays empty.
    if (started_) return;
    started_ = true;
    std::optional<ListBytes> bytes = readListBytes(list.path);
    if (!bytes) return;  // the step about to read it says why it cannot
    start_ = std::make_shared<ListSnapshot>(
        snapshotList(bytes->text(), addressesOf(watchedAddresses(ctx_.config)), listZone(ctx_)));
}

WatchResult ListWatch::after(const DatedList& final) const {
    WatchResult result;
    if (!start_) return result;
    std::optional<ListBytes> bytes = readListBytes(final.path);
    if (!bytes) return result;
    std::vector<WatchedAddress> watched = watchedAddresses(ctx_.config);
    std::vector<NodeAddress> addresses = addressesOf(watched);
    ListSnapshot finalList = snapshotList(bytes->text(), addresses, listZone(ctx_));
    result.change = countListChange(*start_, finalList);
    std::string listName = splitPath(final.path).name;
    const ListChange& change = *result.change;
    // Each kind is logged only when its count is above zero, as one line naming the list file.
    for (auto [kind, sample, count] : {std::tuple{"added", &change.addedSample, change.added},
                                       std::tuple{"removed", &change.removedSample, change.removed},
                                       std::tuple{"changed", &change.changedSample, change.changed}})
        if (count > 0) writeLog('C', "%s: %s", listName.c_str(), addressList(kind, *sample, count).c_str());
    for (const WatchFinding& finding : compareWatchedEntries(addresses, start_->watched, finalList.watched)) {
        // Looks up the watched entry for the finding's address, to give the message its role and
        // link name.
        auto at = std::find_if(watched.begin(), watched.end(),
                               [&](const WatchedAddress& w) { return w.address == finding.address; });
        std::string message = watchFindingMessage(finding, at->role, at->name);
        writeLog('B', "%s: %s", listName.c_str(), message.c_str());
        // The same message goes into the result's findings as well as into the log.
        result.findings.push_back(std::move(message));
    }
    return result;
}
