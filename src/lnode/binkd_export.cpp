/*
 * Builds a binkd node list entry by entry. add drops entries without an IBN flag, Down and Hold
 * entries, and addresses already written. From the rest it keeps the IBN hosts that
 * binkdTargetProblem accepts and appends one line naming them all. Reasons for dropped entries go
 * to skipped_, and reasons for dropped hosts go to leftOut_. seen_ holds the packed addresses of
 * written lines across calls.
 */
#include "src/lnode/binkd_export.h"

#include "src/lnode/internet_host.h"
#include "src/lnode/internet_services.h"
#include "src/lnode/node_fields.h"

std::string binkdTargetProblem(const std::string& host, const std::string& port) {
    if (host.empty()) return "no host (the IBN flag names none, no INA or IP flag does, the system name is no host name)";
    if (!validHost(host)) return "'" + host + "' is not a host name, IPv4 address or bracketed IPv6 address";
    if (!port.empty() && !validPort(port)) return "port '" + port + "' is not 1 to 65535";
    return "";
}

BinkdExport::BinkdExport(std::map<unsigned, std::string> domains)
    : domains_(std::move(domains)), text_("# binkd nodes from the nodelist, written by lnode export binkd\n") {}

void BinkdExport::add(const NodelistEntry& entry) {
    NodeFields fields = splitNodeFields(entry.line);
    if (!hasFlag(fields, "IBN")) return;
    std::string address = formatNodeAddress(entry.address);
    if (entry.kind == EntryKind::Down || entry.kind == EntryKind::Hold) {
        skipped_.push_back(address + ": " + (entry.kind == EntryKind::Down ? "Down" : "Hold"));
        return;
    }
    const NodeAddress& a = entry.address;
    std::uint64_t key = packAddress(a);
    // Only written addresses enter seen_, so an entry skipped as Down, Hold or hostless does not
    // block a later entry of the same address.
    if (seen_.count(key)) {
        skipped_.push_back(address + ": listed again (written once, from its first entry)");
        return;
    }
    std::vector<std::string> targets;
    std::string firstProblem, badTarget;
    for (const InternetService& service : internetServices(fields)) {
        if (service.flag != "IBN") continue;
        std::string problem = binkdTargetProblem(service.host, service.port);
        if (!problem.empty()) {
            // The first reason of any kind is kept for the case where no target is usable at all.
            if (firstProblem.empty()) firstProblem = problem;
            // A flag without a host beside one with a usable host is no loss.
            if (badTarget.empty() && !service.host.empty()) badTarget = problem;
            continue;
        }
        std::string target = service.host + (service.port.empty() ? "" : ":" + service.port);
        bool again = false;
        // Two IBN flags naming the same host and port give one target.
        for (const std::string& t : targets) again = again || t == target;
        if (!again) targets.push_back(target);
    }
    if (targets.empty()) {
        skipped_.push_back(address + ": " + firstProblem);
        return;
    }
    // Bad hosts are reported only when the line is written; otherwise the entry's skip reason
    // covers them.
    if (!badTarget.empty()) leftOut_.push_back(address + ": " + badTarget);
    seen_.insert(key);
    text_ += "node " + address;
    // A zone with a domain gives "node ADDRESS@fidonet ..."; other zones get no '@'.
    if (auto domain = domains_.find(a.zone); domain != domains_.end()) text_ += "@" + domain->second;
    text_ += ' ';
    // Targets are joined by commas in flag order: "a.example,b.example:24555".
    for (std::size_t i = 0; i < targets.size(); ++i) text_ += (i ? "," : "") + targets[i];
    text_ += " -\n";
    ++written_;
}
