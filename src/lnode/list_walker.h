#pragma once
// Walking the entries of one list with what stands above each: its region, its host (the net's
// coordinator: a Host line, or the Region or Zone line whose net it is) and its hub.

#include <optional>
#include <string_view>
#include <vector>

#include "nodelist/nodelist_entries.h"

/// The entries above one entry of a list; none where the list names none.
struct NodeContext {
    std::optional<NodeAddress> region, host, hub;
};

/// The entries of a list in one pass, each with its context.
class ListWalker {
public:
    /// Walks `text` (which must outlive the walker) as NodelistEntryReader reads it.
    ListWalker(std::string_view text, unsigned zone, ListForm form) : reader_(text, zone, form) {}

    /// The next entry and its context; false at the end of the list (or of the piece).
    bool next(NodelistEntry& entry, NodeContext& context);
    /// Goes on with the next piece of the same list (NodelistEntryReader::continueWith).
    void continueWith(std::string_view text) { reader_.continueWith(text); }

    /// Lines that fit no form, so far.
    std::size_t malformed() const { return reader_.malformed(); }
    /// Also keeps the lines that fit no form in `lines`.
    void keepMalformed(std::vector<std::string_view>* lines) { reader_.keepMalformed(lines); }
    /// True when an entry stood before any Zone line (its zone is the list's default zone).
    bool entriesBeforeZone() const { return beforeZone_; }

private:
    NodelistEntryReader reader_;
    NodeContext current_;  ///< what stands above the next node
    bool sawZone_ = false;
    bool beforeZone_ = false;
};
