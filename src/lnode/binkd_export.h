#pragma once
// The binkd export: a "node ADDRESS[@DOMAIN] HOST[:PORT] -" line for every node and point that
// offers binkp. binkd trusts this file, so only what it can take is written: a valid host name,
// IPv4 address or bracketed IPv6 address, and a port of 1 to 65535 in digits. Down and Hold
// entries, entries without a usable host and every later entry of an address already written are
// skipped, each with its reason.

#include <cstddef>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "nodelist/nodelist_entries.h"

/// The export as it is built, entry by entry.
class BinkdExport {
public:
    /// Exports with the domain of each zone in `domains` ("@DOMAIN" after the address).
    explicit BinkdExport(std::map<unsigned, std::string> domains);

    /// Looks at one entry: writes its node line, skips it with a reason, or passes it over when it
    /// offers no binkp.
    void add(const NodelistEntry& entry);

    /// The file: a comment line, then the node lines in list order.
    const std::string& text() const { return text_; }
    /// The number of node lines.
    std::size_t written() const { return written_; }
    /// "ADDRESS: reason" for each entry that offers binkp and was skipped, in list order.
    const std::vector<std::string>& skipped() const { return skipped_; }
    /// "ADDRESS: reason" for hosts left out of a written line (another host of it was usable).
    const std::vector<std::string>& leftOut() const { return leftOut_; }

private:
    std::map<unsigned, std::string> domains_;
    std::unordered_set<std::uint64_t> seen_;
    std::string text_;
    std::size_t written_ = 0;
    std::vector<std::string> skipped_, leftOut_;
};

/// Why `host` and `port` (port as written, empty for none) cannot be written; empty when both
/// are good.
std::string binkdTargetProblem(const std::string& host, const std::string& port);
