#include "src/ldiff/myers_diff.h"

#include <cstddef>

namespace {

using Index = std::ptrdiff_t;

/// The furthest x reached on each diagonal k = x - y, -1 where none was; grows as the search
/// widens, so a search that ends early costs memory for the diagonals it visited only.
class Diagonals {
public:
    Index get(Index k) const {
        Index i = k + half_;
        return i < 0 || i >= static_cast<Index>(x_.size()) ? -1 : x_[static_cast<std::size_t>(i)];
    }
    void set(Index k, Index x) { x_[static_cast<std::size_t>(k + half_)] = x; }
    /// Makes room for the diagonals -reach to reach.
    void cover(Index reach) {
        if (reach < half_) return;
        Index half = half_ == 0 ? 64 : half_;
        while (half <= reach) half *= 2;
        std::vector<Index> wider(static_cast<std::size_t>(2 * half + 1), -1);
        for (Index k = -half_; k <= half_ && !x_.empty(); ++k)
            wider[static_cast<std::size_t>(k + half)] = x_[static_cast<std::size_t>(k + half_)];
        x_.swap(wider);
        half_ = half;
    }

private:
    std::vector<Index> x_;
    Index half_ = 0;
};

class Search {
public:
    Search(std::span<const std::uint64_t> oldHashes, std::span<const std::uint32_t> oldLines,
           std::span<const std::uint64_t> newHashes, std::span<const std::uint32_t> newLines,
           std::uint64_t& budget, std::vector<MatchBlock>& out)
        : oldHashes_(oldHashes), oldLines_(oldLines), newHashes_(newHashes), newLines_(newLines),
          budget_(budget), out_(out) {}

    /// Matches the old lines [x0, x1) with the new lines [y0, y1); false when the budget ran out.
    bool region(Index x0, Index x1, Index y0, Index y1) {
        Index prefix = 0;
        while (x0 + prefix < x1 && y0 + prefix < y1 && equal(x0 + prefix, y0 + prefix)) ++prefix;
        for (Index i = 0; i < prefix; ++i) match(x0 + i, y0 + i);
        x0 += prefix;
        y0 += prefix;
        Index suffix = 0;
        while (x1 - suffix > x0 && y1 - suffix > y0 && equal(x1 - suffix - 1, y1 - suffix - 1)) ++suffix;
        x1 -= suffix;
        y1 -= suffix;
        if (!spend(static_cast<std::uint64_t>(prefix + suffix))) return false;
        if (x0 < x1 && y0 < y1) {
            Index splitX = 0, splitY = 0;
            switch (bisect(x0, x1, y0, y1, splitX, splitY)) {
                case Split::OutOfBudget: return false;
                case Split::Disjoint: break;
                case Split::Found:
                    if (!region(x0, splitX, y0, splitY) || !region(splitX, x1, splitY, y1)) return false;
                    break;
            }
        }
        for (Index i = 0; i < suffix; ++i) match(x1 + i, y1 + i);
        return true;
    }

private:
    enum class Split { Found, Disjoint, OutOfBudget };

    bool equal(Index x, Index y) const {
        return oldHashes_[oldLines_[static_cast<std::size_t>(x)]] == newHashes_[newLines_[static_cast<std::size_t>(y)]];
    }
    void match(Index x, Index y) {
        appendMatch(out_, oldLines_[static_cast<std::size_t>(x)], newLines_[static_cast<std::size_t>(y)], 1);
    }
    bool spend(std::uint64_t work) {
        if (work > budget_) {
            budget_ = 0;
            return false;
        }
        budget_ -= work;
        return true;
    }

    // Searches the shortest edit path from both ends at once until the two searches overlap; the
    // point where they meet splits the region into two that are matched on their own. The
    // region's first lines differ and so do its last lines, so the point is never a corner.
    Split bisect(Index x0, Index x1, Index y0, Index y1, Index& splitX, Index& splitY) {
        const Index n = x1 - x0, m = y1 - y0;
        const Index maxD = (n + m + 1) / 2;
        const Index delta = n - m;
        const bool front = delta % 2 != 0;  // which search can see the overlap first
        Diagonals forward, backward;        // backward holds distances from the region's end
        forward.cover(1);
        backward.cover(1);
        forward.set(1, 0);
        backward.set(1, 0);
        Index k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        for (Index d = 0; d < maxD; ++d) {
            forward.cover(d + 1);
            backward.cover(d + 1);
            std::uint64_t work = 0;
            for (Index k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                ++work;
                Index x = (k1 == -d || (k1 != d && forward.get(k1 - 1) < forward.get(k1 + 1)))
                              ? forward.get(k1 + 1)
                              : forward.get(k1 - 1) + 1;
                Index y = x - k1;
                while (x < n && y < m && equal(x0 + x, y0 + y)) ++x, ++y, ++work;
                forward.set(k1, x);
                if (x > n) {
                    k1end += 2;
                } else if (y > m) {
                    k1start += 2;
                } else if (front) {
                    Index reached = backward.get(delta - k1);
                    if (reached != -1 && x >= n - reached) {
                        splitX = x0 + x;
                        splitY = y0 + y;
                        return Split::Found;
                    }
                }
            }
            for (Index k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                ++work;
                Index x = (k2 == -d || (k2 != d && backward.get(k2 - 1) < backward.get(k2 + 1)))
                              ? backward.get(k2 + 1)
                              : backward.get(k2 - 1) + 1;
                Index y = x - k2;
                while (x < n && y < m && equal(x1 - x - 1, y1 - y - 1)) ++x, ++y, ++work;
                backward.set(k2, x);
                if (x > n) {
                    k2end += 2;
                } else if (y > m) {
                    k2start += 2;
                } else if (!front) {
                    Index k1 = delta - k2;
                    Index reached = forward.get(k1);
                    if (reached != -1 && reached >= n - x) {
                        splitX = x0 + reached;
                        splitY = y0 + reached - k1;
                        return Split::Found;
                    }
                }
            }
            if (!spend(work)) return Split::OutOfBudget;
        }
        return Split::Disjoint;
    }

    std::span<const std::uint64_t> oldHashes_;
    std::span<const std::uint32_t> oldLines_;
    std::span<const std::uint64_t> newHashes_;
    std::span<const std::uint32_t> newLines_;
    std::uint64_t& budget_;
    std::vector<MatchBlock>& out_;
};

}  // namespace

bool appendLongestCommon(std::span<const std::uint64_t> oldHashes, std::span<const std::uint32_t> oldLines,
                         std::span<const std::uint64_t> newHashes, std::span<const std::uint32_t> newLines,
                         std::uint64_t& budget, std::vector<MatchBlock>& out) {
    std::size_t before = out.size();
    MatchBlock lastBefore = out.empty() ? MatchBlock{} : out.back();
    Search search(oldHashes, oldLines, newHashes, newLines, budget, out);
    if (search.region(0, static_cast<Index>(oldLines.size()), 0, static_cast<Index>(newLines.size())))
        return true;
    out.resize(before);
    if (before > 0) out.back() = lastBefore;  // a run that was lengthened gets its length back
    return false;
}
