#include "src/ldiff/line_diff.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "src/ldiff/line_table.h"
#include "src/ldiff/myers_diff.h"

namespace {

// Stretches up to this many lines are searched as they are; longer ones first lose the lines
// that have no equal on the other side (they can never be common, and dropping them keeps the
// search short when most changes replace lines).
constexpr std::uint32_t kSmallStretch = 64;

using Anchor = std::pair<std::uint32_t, std::uint32_t>;  // old line, new line

/// The longest chain of lines that occur once among the old and once among the new lines of
/// `table`'s stretch, in increasing order on both sides.
std::vector<Anchor> uniqueAnchors(const LineTable& table, std::span<const std::uint64_t> newHashes,
                                  std::uint32_t newBegin, std::uint32_t newEnd) {
    std::vector<Anchor> candidates;  // in new-line order
    for (std::uint32_t b = newBegin; b < newEnd; ++b) {
        const LineTable::Entry* entry = table.find(newHashes[b]);
        if (entry && entry->oldLine < LineTable::kMany && entry->newLine == b)
            candidates.emplace_back(entry->oldLine, b);
    }
    // Longest strictly increasing run of old lines (patience sorting): tails[k] is the candidate
    // ending the best chain of length k + 1 found so far.
    constexpr std::uint32_t kNoPrevious = 0xFFFFFFFF;
    std::vector<std::uint32_t> tails, previous(candidates.size());
    for (std::uint32_t i = 0; i < candidates.size(); ++i) {
        std::uint32_t old = candidates[i].first;
        std::size_t k = tails.size();
        if (!tails.empty() && candidates[tails.back()].first >= old)
            k = static_cast<std::size_t>(
                std::lower_bound(tails.begin(), tails.end(), old,
                                 [&](std::uint32_t t, std::uint32_t value) { return candidates[t].first < value; }) -
                tails.begin());
        previous[i] = k == 0 ? kNoPrevious : tails[k - 1];
        if (k == tails.size())
            tails.push_back(i);
        else
            tails[k] = i;
    }
    std::vector<Anchor> chain(tails.size());
    std::uint32_t i = tails.empty() ? kNoPrevious : tails.back();
    for (std::size_t k = chain.size(); k-- > 0; i = previous[i]) chain[k] = candidates[i];
    return chain;
}

// Work in order of the lines, kept on a stack of its own: splitting a stretch again and again
// must not deepen the call stack.
class Differ {
public:
    Differ(std::span<const std::uint64_t> oldHashes, std::span<const std::uint64_t> newHashes, DiffEffort effort)
        : old_(oldHashes), new_(newHashes), effort_(effort) {}

    std::vector<MatchBlock> run() {
        todo_.push_back({Task::Stretch, 0, static_cast<std::uint32_t>(old_.size()), 0,
                         static_cast<std::uint32_t>(new_.size())});
        while (!todo_.empty()) {
            Task task = todo_.back();
            todo_.pop_back();
            if (task.kind == Task::Common)
                appendMatch(out_, task.a0, task.b0, task.a1 - task.a0);
            else
                stretch(task.a0, task.a1, task.b0, task.b1);
        }
        return std::move(out_);
    }

private:
    /// Old lines [a0, a1) against new lines [b0, b1): to be matched, or known to be equal.
    struct Task {
        enum Kind { Stretch, Common } kind;
        std::uint32_t a0, a1, b0, b1;
    };

    /// Matches old lines [a0, a1) with new lines [b0, b1): the common ends at once, the rest
    /// by search.
    void stretch(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
        std::uint32_t prefix = 0;
        while (a0 + prefix < a1 && b0 + prefix < b1 && old_[a0 + prefix] == new_[b0 + prefix]) ++prefix;
        appendMatch(out_, a0, b0, prefix);
        a0 += prefix;
        b0 += prefix;
        std::uint32_t suffix = 0;
        while (a1 - suffix > a0 && b1 - suffix > b0 && old_[a1 - suffix - 1] == new_[b1 - suffix - 1]) ++suffix;
        a1 -= suffix;
        b1 -= suffix;
        todo_.push_back({Task::Common, a1, a1 + suffix, b1, b1 + suffix});
        if (a0 < a1 && b0 < b1) search(a0, a1, b0, b1);
    }

    /// Matches a stretch whose first lines differ and whose last lines differ, or leaves its
    /// parts on the stack.
    void search(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
        std::uint64_t lines = std::uint64_t{a1 - a0} + (b1 - b0);
        std::uint64_t budget = effort_.base + effort_.perLine * lines;
        std::optional<LineTable> table;
        std::vector<std::uint32_t> oldLines, newLines;
        if (lines > kSmallStretch) {
            table.emplace(old_, a0, a1, new_, b0, b1);
            table->linesOnBothSides(oldLines, newLines);
        } else {
            for (std::uint32_t a = a0; a < a1; ++a) oldLines.push_back(a);
            for (std::uint32_t b = b0; b < b1; ++b) newLines.push_back(b);
        }
        if (appendLongestCommon(old_, oldLines, new_, newLines, budget, out_)) return;

        if (!table) table.emplace(old_, a0, a1, new_, b0, b1);
        std::vector<Anchor> anchors = uniqueAnchors(*table, new_, b0, b1);
        if (anchors.empty()) return;  // nothing found in common: the stretch is replaced
        // The parts in order: a gap, the anchors that follow it without a gap, the next gap...;
        // pushed last part first, so that they come off the stack in order.
        std::vector<Task> parts;
        for (auto [a, b] : anchors) {
            if (!parts.empty() && a0 == a && b0 == b) {
                ++parts.back().a1;
                ++parts.back().b1;
            } else {
                parts.push_back({Task::Stretch, a0, a, b0, b});
                parts.push_back({Task::Common, a, a + 1, b, b + 1});
            }
            a0 = a + 1;
            b0 = b + 1;
        }
        parts.push_back({Task::Stretch, a0, a1, b0, b1});
        todo_.insert(todo_.end(), parts.rbegin(), parts.rend());
    }

    std::span<const std::uint64_t> old_;
    std::span<const std::uint64_t> new_;
    DiffEffort effort_;
    std::vector<Task> todo_;
    std::vector<MatchBlock> out_;
};

}  // namespace

std::vector<MatchBlock> diffLines(std::span<const std::uint64_t> oldHashes,
                                  std::span<const std::uint64_t> newHashes, DiffEffort effort) {
    return Differ(oldHashes, newHashes, effort).run();
}
