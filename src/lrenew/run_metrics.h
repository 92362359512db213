#pragma once
// The monitoring file (lrenew --metrics FILE): what the last run found, in the Prometheus text
// format that the node exporter's textfile collector reads.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "nodelist/list_change.h"
#include "src/lrenew/update_pass.h"

/// What the monitoring file says of one nodelist.
struct NodelistMetrics {
    std::string name;
    std::int32_t date = -1;             ///< the day count of its list's header, -1 when it has none
    Finding finding = Finding::Ok;
    std::optional<ListChange> change;   ///< what this run's update changed, none without one
};

/// What one run found, for the monitoring file.
struct RunMetrics {
    std::time_t ended = 0;
    Finding finding = Finding::Ok;
    std::int32_t today = 0;                 ///< the day count of the run's date
    std::vector<NodelistMetrics> nodelists;  ///< none when the run looked at no nodelist
};

/// Writes `metrics` to `path` atomically (a reader sees the old file or the new one, never half
/// of one). A nodelist not updated by this run keeps the counts and the time of its last update
/// from the file as it was. False with the reason in `problem` when it cannot be written.
bool writeRunMetrics(const std::string& path, const RunMetrics& metrics, std::string& problem);
