#pragma once
// Watching the system's own addresses and its links in the lists it updates: the old list is
// read once before its first change in the pass, the new one once after the last, and the
// report gets the count of the change and what became of the watched addresses.

#include <string>
#include <vector>

#include "config/record/config_record.h"
#include "nodelist/node_address.h"
#include "src/lrenew/update_pass.h"

/// A watched address and what it is to this system, as the messages name it.
struct WatchedAddress {
    NodeAddress address;
    const char* role;  ///< "own node" or "link"
    std::string name;  ///< a link's name in the configuration, "" when none
};

/// The configuration's own addresses, then its links' addresses, each once (domains ignored).
std::vector<WatchedAddress> watchedAddresses(const ConfigRecord& config);

/// Keeps what the comparison needs of list `instance` before the pass first changes it; does
/// nothing when that was done already in this pass.
void watchBeforeChange(UpdatePass& pass, const std::string& instance);

/// After the pass's last change of its nodelist: counts the change from the list kept by
/// watchBeforeChange to the final list into the report and logs the addresses added, removed and
/// changed at 'C' (at most 50 of each, then how many more), and logs at 'B' and reports each
/// watched address the old list held that is gone or was marked Down or Hold.
void watchAfterChanges(UpdatePass& pass);
