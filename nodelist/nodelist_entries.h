#pragma once
// Reading the entries of a nodelist (its Zone, Region, Host, Hub, Pvt, Hold, Down and node lines,
// and Point lines where a list carries them), so that a list's nodes can be looked up by address.
//
// Nothing is declared here yet: the updater's watch over the system's own addresses brings the
// first user, and with it the reader. The interface it is meant to have:
//
//   /// One entry: its address and its keyword (empty for a plain node line).
//   struct NodelistEntry { zone, net, node, point; keyword; ... };
//   /// The entries of the list open as `fd` from its start, each with the address the
//   /// Zone, Region, Host and Hub lines before it give; none when the list cannot be read.
//   std::optional<std::vector<NodelistEntry>> readNodelistEntries(int fd);
