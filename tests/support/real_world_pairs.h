#pragma once
// The pairs of real lists that the network made its nodediffs between.

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

/// One row of tqwnet/pairs.tsv: a network-issued nodediff, the list it applies to and the list it
/// gives, as paths.
struct RealWorldPair {
    std::string diff;
    std::string base;
    std::string result;
};

/// The rows of `realWorldDir()`/tqwnet/pairs.tsv; nullopt when the data is absent.
std::optional<std::vector<RealWorldPair>> realWorldPairs();

/// The day number (last three characters) of a list's or nodediff's name.
std::string dayOf(const std::string& name);

}  // namespace testing_support
