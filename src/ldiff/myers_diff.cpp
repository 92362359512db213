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

/// One call of appendLongestCommon: the divide and conquer over middle points of edit paths.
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
            switch (bisect({x0, x1, y0, y1}, splitX, splitY)) {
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

    /// Old lines [x0, x1) against new lines [y0, y1).
    struct Region {
        Index x0, x1, y0, y1;
    };

    /// One of the two searches of bisect(): from the region's start or from its end, with x and
    /// y counted from there.
    struct Front {
        bool fromStart;
        Diagonals reached;        ///< the furthest x on each diagonal k = x - y
        Index kStart = 0, kEnd = 0;  ///< how far the diagonals that left the region narrow the search
    };

    // Searches the shortest edit path from both ends at once until the two searches overlap; the
    // point where they meet splits the region into two that are matched on their own. The
    // region's first lines differ and so do its last lines, so the point is never a corner.
    Split bisect(const Region& r, Index& splitX, Index& splitY) {
        const Index n = r.x1 - r.x0, m = r.y1 - r.y0;
        const Index maxD = (n + m + 1) / 2;
        // With an odd difference of lengths the searches can first meet in the forward step.
        const bool forwardMeets = (n - m) % 2 != 0;
        Front forward{true, {}}, backward{false, {}};
        for (Front* search : {&forward, &backward}) {
            search->reached.cover(1);
            search->reached.set(1, 0);
        }
        for (Index d = 0; d < maxD; ++d) {
            forward.reached.cover(d + 1);
            backward.reached.cover(d + 1);
            std::uint64_t work = 0;
            if (advance(r, d, forward, backward, forwardMeets, work, splitX, splitY) ||
                advance(r, d, backward, forward, !forwardMeets, work, splitX, splitY))
                return Split::Found;
            if (!spend(work)) return Split::OutOfBudget;
        }
        return Split::Disjoint;
    }

    /// Takes `search` one edit further on every diagonal it still follows, adding the lines
    /// compared and diagonals visited to `work`. When it overlaps `other` (and `canMeet`), sets
    /// the split point to where the forward search stands and returns true.
    bool advance(const Region& r, Index d, Front& search, const Front& other, bool canMeet,
                 std::uint64_t& work, Index& splitX, Index& splitY) {
        const Index n = r.x1 - r.x0, m = r.y1 - r.y0, delta = n - m;
        Diagonals& v = search.reached;
        for (Index k = -d + search.kStart; k <= d - search.kEnd; k += 2) {
            ++work;
            Index x = (k == -d || (k != d && v.get(k - 1) < v.get(k + 1))) ? v.get(k + 1) : v.get(k - 1) + 1;
            Index y = x - k;
            while (x < n && y < m &&
                   (search.fromStart ? equal(r.x0 + x, r.y0 + y) : equal(r.x1 - x - 1, r.y1 - y - 1)))
                ++x, ++y, ++work;
            v.set(k, x);
            if (x > n) {
                search.kEnd += 2;
            } else if (y > m) {
                search.kStart += 2;
            } else if (canMeet) {
                Index otherX = other.reached.get(delta - k);  // the other search's diagonal through here
                if (otherX != -1 && x + otherX >= n) {
                    Index forwardX = search.fromStart ? x : otherX;
                    Index forwardK = search.fromStart ? k : delta - k;
                    splitX = r.x0 + forwardX;
                    splitY = r.y0 + forwardX - forwardK;
                    return true;
                }
            }
        }
        return false;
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
