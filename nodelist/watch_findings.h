#pragma once
// What an update did to the watched addresses (the system's own and its links'): the entries that
// are gone or were marked Down or Hold, and the messages that report them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/watched_entries.h"

/// What happened to a watched address that the old list held.
enum class WatchChange { Gone, MarkedDown, MarkedHold };

/// One watched address that the operator must hear about, with its entries in both lists.
struct WatchFinding {
    NodeAddress address;
    WatchChange change = WatchChange::Gone;
    ListedEntry before;
    std::optional<ListedEntry> after;  ///< none when the address is gone
};

/// The findings for `watched`, given their entries in the old list (`before`) and in the new one
/// (`after`), both in the order of `watched`: an address the old list held that the new one does
/// not, or whose entry became Down or Hold. An address the old list did not hold is never one.
std::vector<WatchFinding> compareWatchedEntries(const std::vector<NodeAddress>& watched,
                                                const std::vector<std::optional<ListedEntry>>& before,
                                                const std::vector<std::optional<ListedEntry>>& after);

/// The message of `finding`, the address named by `role` ("own node", "link") and, when not
/// empty, by `name` (a link's name in the configuration):
/// "own node 2:5020/1 is no longer listed (was: ,1,...)",
/// "link 2:5020/2 (Boss) is marked Down (was: ,2,...; now: Down,2,...)".
std::string watchFindingMessage(const WatchFinding& finding, std::string_view role, std::string_view name = {});
