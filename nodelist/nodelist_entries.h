#pragma once
// Reading the entries of a nodelist: its Zone, Region, Host, Hub, Pvt, Hold, Down and plain node
// lines, and Point lines where a list carries them, each with the full address that the Zone,
// Region and Host lines before it give. A pointlist is read the same way, and also in its Boss
// form: a "Boss,Z:N/F" line makes the plain, Point, Pvt, Hold and Down lines after it that node's
// points.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/node_address.h"

/// How a list is laid out: a nodelist, or a pointlist (where Boss lines may stand).
enum class ListForm { Nodelist, Pointlist };

/// What the keyword field of an entry makes of it.
enum class EntryKind { Zone, Region, Host, Hub, Pvt, Hold, Down, Node, Point };

/// One entry of a list: its full address, its kind, and views of its keyword and its line. A point
/// of a Boss line has the kind of its keyword: Point for a plain or Point line, else Pvt, Hold or
/// Down (with a point number in its address).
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
    /// entries before the list's first Zone line are in zone `zone` (a region or net list's own),
    /// and so are Boss lines that name no zone.
    explicit NodelistEntryReader(std::string_view text, unsigned zone = 0, ListForm form = ListForm::Nodelist);

    /// Fills `entry` with the next entry; false when the list holds no more.
    bool next(NodelistEntry& entry);

    /// Goes on with `text`, the next piece of the same list (whole lines, which must outlive
    /// the reading of them), as if it followed the piece before it: what the lines before it set
    /// (zone, net, the node a point belongs to) stays. Nothing more is read once an end mark was
    /// met. A list read in pieces needs no more memory than its longest piece.
    void continueWith(std::string_view text);

    /// The number of malformed lines skipped so far.
    std::size_t malformed() const { return malformed_; }

    /// From now on, also appends each malformed line (without its line end) to `lines`.
    void keepMalformed(std::vector<std::string_view>* lines) { malformedLines_ = lines; }

private:
    /// What one line is.
    enum class Line { Entry, Context, Malformed };
    /// Reads one line into `entry`.
    Line readEntry(std::string_view line, NodelistEntry& entry);
    /// Reads the address of a Boss line (`value`: "Z:N/F", or "N/F" in the reader's zone).
    bool readBoss(std::string_view value);

    /// Sets the text to read, up to its end mark.
    void setText(std::string_view text);

    const char* pos_;
    const char* end_;
    bool endMarkSeen_ = false;
    unsigned zone_ = 0;
    unsigned net_ = 0;
    NodeAddress lastNode_;  ///< the node that a Point line belongs to
    bool haveNode_ = false;
    ListForm form_;
    bool underBoss_ = false;  ///< plain, Point, Pvt, Hold and Down lines are points of lastNode_
    std::size_t malformed_ = 0;
    std::vector<std::string_view>* malformedLines_ = nullptr;
};
