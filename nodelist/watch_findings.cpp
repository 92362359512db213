/*
 * Turns lookups of the same watched addresses in the old and new lists into findings, then into
 * report text. compareWatchedEntries walks the three vectors by index together.
 * watchFindingMessage builds one line from the role, the address and the optional name, adding the
 * old entry's line and, for Down or Hold, the new one.
 */
#include "nodelist/watch_findings.h"

std::vector<WatchFinding> compareWatchedEntries(const std::vector<NodeAddress>& watched,
                                                const std::vector<std::optional<ListedEntry>>& before,
                                                const std::vector<std::optional<ListedEntry>>& after) {
    std::vector<WatchFinding> findings;
    // Indices past the end of before are never examined; an index past the end of after counts as
    // not listed, so it yields Gone.
    for (std::size_t i = 0; i < watched.size() && i < before.size(); ++i) {
        if (!before[i]) continue;  // not this list's address, or not listed before either
        const std::optional<ListedEntry>& now = i < after.size() ? after[i] : std::nullopt;
        if (!now) {
            findings.push_back({watched[i], WatchChange::Gone, *before[i], std::nullopt});
        } else if (now->kind != before[i]->kind && (now->kind == EntryKind::Down || now->kind == EntryKind::Hold)) {
            WatchChange change = now->kind == EntryKind::Down ? WatchChange::MarkedDown : WatchChange::MarkedHold;
            findings.push_back({watched[i], change, *before[i], now});
        }
    }
    return findings;
}

std::string watchFindingMessage(const WatchFinding& finding, std::string_view role, std::string_view name) {
    std::string text(role);
    text += ' ' + formatNodeAddress(finding.address);
    if (!name.empty()) text += " (" + std::string(name) + ")";
    switch (finding.change) {
    case WatchChange::Gone:
        return text + " is no longer listed (was: " + finding.before.line + ")";
    case WatchChange::MarkedDown:
        text += " is marked Down";
        break;
    case WatchChange::MarkedHold:
        text += " is marked Hold";
        break;
    }
    return text + " (was: " + finding.before.line + "; now: " + (finding.after ? finding.after->line : "") + ")";
}
