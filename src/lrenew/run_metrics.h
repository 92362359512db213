#pragma once
// The monitoring file (lrenew --metrics FILE): what the last run found, in the Prometheus text
// format that the node exporter's textfile collector reads.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "nodelist/list_change.h"
#include "src/lrenew/turn_report.h"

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
    int exitCode = 0;
    std::int32_t today = 0;                  ///< the day count of the run's date
    bool lookedAtNodelists = false;          ///< false: the run could not start (lock, configuration)
    std::vector<NodelistMetrics> nodelists;  ///< what it found of each nodelist it looked at
    std::vector<std::string> notLookedAt;    ///< nodelists a stopped run did not come to
};

/// Why `path` cannot name the monitoring file, or "" when it may: it must name a file, not a
/// directory.
std::string metricsPathProblem(const std::string& path);

/// Writes `metrics` to `path` atomically (a reader sees the old file or the new one, never half
/// of one), in the directory as opened once (not a link); a nodelist not updated by this run keeps
/// the counts and the time of its last update from the file as it was, and a run that looked at
/// no nodelist keeps every nodelist's samples. The reason when it cannot be written.
std::optional<std::string> writeRunMetrics(const std::string& path, const RunMetrics& metrics);

/// `text` as a label value of the format: backslash, double quote and line feed escaped, and each
/// byte that is not part of valid UTF-8 written as \\xNN.
std::string metricsLabelValue(const std::string& text);
