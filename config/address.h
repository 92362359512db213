#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// A network address zone:net/node.point with an optional domain.
struct Address {
    std::int32_t zone = 0, net = 0, node = 0, point = 0;
    std::optional<std::string> domain;
};
