#pragma once
// The whole configuration of the mail suite. Arrays are vectors (their counts are their sizes);
// absent strings are empty optionals.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/archiver_defs.h"
#include "config/nodelist_def.h"

/// A network address zone:net/node.point with an optional domain.
struct Address {
    std::int32_t zone = 0, net = 0, node = 0, point = 0;
    std::optional<std::string> domain;
};

/// The in-memory form of the configuration file; fields are named after their keywords.
struct ConfigRecord {
    // Fields read by the programs of this system.
    std::vector<Address> addresses;
    std::optional<std::string> logFileDir;
    std::optional<std::string> logLevels;
    std::optional<std::string> screenLogLevels;
    int logEchoToScreen = 0;
    std::optional<std::string> nodelistDir;
    std::optional<std::string> tempDir;
    std::vector<NodelistDef> nodelists;
    std::vector<PackDef> packs;
    std::vector<UnpackDef> unpacks;
    std::optional<std::string> fidoUserList;
    // Every other global field follows here, in record order.
};
