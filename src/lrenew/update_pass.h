#pragma once
// One nodelist's turn in the updater's pass: what the steps work with, and what they found.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/record/config_record.h"

/// What happened to one nodelist during the pass, gathered for its exit finding and outcome line.
struct NodelistReport {
    std::optional<std::string> startInstance;  ///< the instance found before anything was done
    std::optional<std::string> createdFrom;    ///< the full update a first instance was made of
    std::vector<std::string> applied;          ///< update files that changed the list, in order
    std::optional<std::string> plainCopy;      ///< a full update copied without a day number
    std::optional<std::string> failure;        ///< the first failure of a differ, unpacker, copy, ...
    std::optional<std::string> finalInstance;  ///< the instance at the end
    std::int32_t finalDate = -1;               ///< its header's day count, -1 when unknown
    bool staleWarning = false;                 ///< the "more than two weeks old" warning was logged
};

/// The values every step of one nodelist's update works with.
struct UpdatePass {
    const ConfigRecord& config;
    std::size_t index;           ///< the nodelist definition in config.nodelists
    const std::string& tempDir;  ///< the pass's temporary directory, ending in '/'
    std::int32_t today;          ///< day count of the pass's date
    const std::string& differ;   ///< the program run for every nodediff (see locateDiffer)
    NodelistReport report;

    /// The nodelist definition this pass works on.
    const NodelistDef& nodelist() const { return config.nodelists[index]; }
    /// Records `reason` as a failure of this nodelist's update (the first one is kept).
    void fail(std::string reason) {
        if (!report.failure) report.failure = std::move(reason);
    }
};
