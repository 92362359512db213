#pragma once
// Watching the system's own addresses and its links in the lists it updates: the old list is
// read once before its first change in the pass, the new one once after the last, and the
// report gets the count of the change and what became of the watched addresses.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/record/config_record.h"
#include "nodelist/list_change.h"
#include "nodelist/node_address.h"
#include "src/lrenew/pass_context.h"

/// A watched address and what it is to this system, as the messages name it.
struct WatchedAddress {
    NodeAddress address;
    const char* role;  ///< "own node" or "link"
    std::string name;  ///< a link's name in the configuration, "" when none
};

/// The configuration's own addresses, then its links' addresses, each once (domains ignored).
std::vector<WatchedAddress> watchedAddresses(const ConfigRecord& config);

/// What a turn's changes did to the list: the count of the change and the watched addresses that
/// are gone or were marked Down or Hold.
struct WatchResult {
    std::optional<ListChange> change;
    std::vector<std::string> findings;
};

/// The watch of one nodelist's turn: the list as it was before the turn first changed it.
class ListWatch {
public:
    explicit ListWatch(const PassContext& ctx) : ctx_(ctx) {}

    /// Keeps what the comparison needs of `list`, about to be changed; nothing when that was done
    /// already in this turn.
    void before(const DatedList& list);

    /// After the turn's last change, which left `final`: counts the change from the list kept by
    /// before() and logs the addresses added, removed and changed at 'C' (at most 50 of each, then
    /// how many more), and logs at 'B' each watched address the old list held that is gone or was
    /// marked Down or Hold. Nothing when nothing was kept.
    WatchResult after(const DatedList& final) const;

private:
    const PassContext& ctx_;
    bool started_ = false;
    std::shared_ptr<const ListSnapshot> start_;
};
