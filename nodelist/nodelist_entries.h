#pragma once
// Reading the entries of a nodelist: its Zone, Region, Host, Hub, Pvt, Hold, Down and plain node
// lines, and Point lines where a list carries them, each with the full address that the Zone,
// Region and Host lines before it give.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "nodelist/node_address.h"

/// What the keyword field of an entry makes of it.
enum class EntryKind { Zone, Region, Host, Hub, Pvt, Hold, Down, Node, Point };

/// One entry of a list: its full address, its kind, and views of its keyword and its line.
struct NodelistEntry {
    NodeAddress address;
    EntryKind kind = EntryKind::Node;
    std::string_view keyword;  ///< the keyword field as written; empty for a plain node line
    std::string_view line;     ///< the whole line without its line end
};

/// Walks the entries of a list's bytes in one pass, without allocating: comment lines (';') and
/// empty lines are passed over, everything from the end mark (0x1A) on is ignored, and a line that
/// is no entry (unknown keyword, no number, a point before any node) is skipped and counted.
class NodelistEntryReader {
public:
    /// Reads `text`, the bytes of a whole list (header included), which must outlive the reader;
    /// entries before the list's first Zone line are in zone `zone` (a region or net list's own).
    explicit NodelistEntryReader(std::string_view text, unsigned zone = 0);

    /// Fills `entry` with the next entry; false when the list holds no more.
    bool next(NodelistEntry& entry);

    /// The number of malformed lines skipped so far.
    std::size_t malformed() const { return malformed_; }

private:
    /// Reads one line into `entry`; false when it is malformed.
    bool readEntry(std::string_view line, NodelistEntry& entry);

    const char* pos_;
    const char* end_;
    unsigned zone_ = 0;
    unsigned net_ = 0;
    NodeAddress lastNode_;  ///< the node that a Point line belongs to
    bool haveNode_ = false;
    std::size_t malformed_ = 0;
};
