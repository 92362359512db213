/*
 * Turns the tqwnet pairs table under the real-world data directory into full paths, and cuts the
 * day number off a list or nodediff name.
 */
#include "tests/support/real_world_pairs.h"

#include <fstream>
#include <sstream>

#include "tests/support/test_support.h"

namespace testing_support {

std::optional<std::vector<RealWorldPair>> realWorldPairs() {
    std::optional<std::string> root = realWorldDir();
    if (!root) return std::nullopt;
    std::string tqwnet = *root + "/tqwnet/";
    std::ifstream table(tqwnet + "pairs.tsv");
    if (!table) return std::nullopt;
    std::vector<RealWorldPair> pairs;
    std::string row;
    std::getline(table, row);  // column names
    while (std::getline(table, row)) {
        std::istringstream fields(row);
        RealWorldPair pair;
        // A row without three whitespace-separated fields is dropped; the diff name is joined to
        // diffs/ and both list names to lists/.
        if (fields >> pair.diff >> pair.base >> pair.result)
            pairs.push_back({tqwnet + "diffs/" + pair.diff, tqwnet + "lists/" + pair.base, tqwnet + "lists/" + pair.result});
    }
    return pairs;
}

std::string dayOf(const std::string& name) { return name.substr(name.size() - 3); }

}  // namespace testing_support
