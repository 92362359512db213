#pragma once
// Random edits of a sequence of lines, for the property tests.

#include <random>
#include <vector>

namespace random_edits {

/// A number in [0, bound).
inline std::size_t below(std::mt19937& random, std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
}

/// `lines` edited at random: about one line in eight deleted, one replaced and one with a line
/// inserted before it (new lines come from `fresh()`), and in one case of three a block moved.
template <typename Line, typename Fresh>
std::vector<Line> edited(std::mt19937& random, const std::vector<Line>& lines, Fresh fresh) {
    std::vector<Line> result;
    for (const Line& line : lines) {
        switch (below(random, 8)) {
            case 0: break;
            case 1: result.push_back(fresh()); break;
            case 2: result.push_back(fresh()); [[fallthrough]];
            default: result.push_back(line);
        }
    }
    if (!result.empty() && below(random, 3) == 0) {
        std::size_t from = below(random, result.size());
        std::size_t length = 1 + below(random, result.size() - from);
        auto at = [&](std::size_t i) { return result.begin() + static_cast<std::ptrdiff_t>(i); };
        std::vector<Line> block(at(from), at(from + length));
        result.erase(at(from), at(from + length));
        result.insert(at(below(random, result.size() + 1)), block.begin(), block.end());
    }
    return result;
}

}  // namespace random_edits
