#include "nodelist/list_change.h"

#include <cstring>

namespace {

std::uint64_t packed(const NodeAddress& a) {
    return std::uint64_t(a.zone) << 48 | std::uint64_t(a.net) << 32 | std::uint64_t(a.node) << 16 | a.point;
}

NodeAddress unpacked(std::uint64_t p) {
    return {unsigned(p >> 48 & 0xFFFF), unsigned(p >> 32 & 0xFFFF), unsigned(p >> 16 & 0xFFFF), unsigned(p & 0xFFFF)};
}

void sample(std::vector<NodeAddress>& addresses, std::uint64_t address) {
    if (addresses.size() < kChangeSample) addresses.push_back(unpacked(address));
}

std::uint64_t mixed(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

/// A 64-bit hash of a line, eight bytes at a time: enough to tell a changed line from the same.
/// Each word is scrambled on its own (the multiplications do not wait for one another), and the
/// rotation tells the places of the words apart.
std::uint64_t lineHashOf(std::string_view line) {
    std::uint64_t h = line.size() * 0x9e3779b97f4a7c15ULL;
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + i, 8);
        h = (h << 23 | h >> 41) ^ word * 0x9e3779b97f4a7c15ULL;
    }
    // The last bytes: the line's last eight (which may overlap those above), or, on a line
    // shorter than that, its last four and first four, or its bytes one by one.
    std::uint64_t tail = 0;
    const char* end = line.data() + line.size();
    if (line.size() >= 8) {
        std::memcpy(&tail, end - 8, 8);
    } else if (line.size() >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, line.data(), 4);
        std::memcpy(&last, end - 4, 4);
        tail = std::uint64_t(first) << 32 | last;
    } else {
        for (char c : line) tail = tail << 8 | std::uint8_t(c);
    }
    return mixed(h ^ tail);
}

/// The slot of `snapshot` that holds the first occurrence of `address`, or its free slot.
std::size_t slotOf(const ListSnapshot& snapshot, std::uint64_t address) {
    std::size_t mask = snapshot.slots.size() - 1;
    for (std::size_t slot = mixed(address) & mask;; slot = (slot + 1) & mask) {
        std::uint32_t held = snapshot.slots[slot];
        if (held == 0 || snapshot.prints[held - 1].address == address) return slot;
    }
}

/// Fills the hash table of `snapshot` with the first occurrence of each address, and chains the
/// later occurrences behind it in list order, each with its number.
void buildSlots(ListSnapshot& snapshot) {
    std::vector<EntryPrint>& prints = snapshot.prints;
    std::size_t size = 16;
    while (size < 2 * prints.size()) size *= 2;
    snapshot.slots.assign(size, 0);
    std::size_t mask = size - 1;
    // For the first occurrence of a repeated address, the index of its latest occurrence so far;
    // made only when some address repeats.
    std::vector<std::uint32_t> latest;
    for (std::uint32_t i = 0; i < prints.size(); ++i) {
#if defined(__GNUC__)
        // The slots are met in no order: the one a few prints ahead is asked for from memory now.
        if (i + 8 < prints.size()) __builtin_prefetch(&snapshot.slots[mixed(prints[i + 8].address) & mask]);
#endif
        std::uint32_t& held = snapshot.slots[slotOf(snapshot, prints[i].address)];
        if (held == 0) {
            held = i + 1;
            continue;
        }
        std::uint32_t first = held - 1;
        if (latest.empty()) latest.assign(prints.size(), 0);
        // Index 0 is always a first occurrence, so 0 means "none" in `latest` and `nextSame`.
        std::uint32_t previous = latest[first] == 0 ? first : latest[first];
        prints[previous].nextSame = i;
        prints[i].occurrence = prints[previous].occurrence + 1;
        latest[first] = i;
    }
}

/// Finds occurrences of addresses in the old issue of a list. The new issue asks for each address's
/// occurrences in rising order, so each address's chain is walked forward from where the last
/// question left it: every chain is walked once in all.
class OccurrenceFinder {
public:
    explicit OccurrenceFinder(const ListSnapshot& snapshot) : snapshot_(snapshot) {}

    /// 1 + the index in the prints of occurrence `occurrence` of `address`, 0 when there is none.
    std::uint32_t find(std::uint64_t address, std::uint32_t occurrence) {
        if (snapshot_.slots.empty()) return 0;
        std::uint32_t held = snapshot_.slots[slotOf(snapshot_, address)];
        if (held == 0 || occurrence == 0) return held;
        const std::vector<EntryPrint>& prints = snapshot_.prints;
        if (reached_.empty()) reached_.assign(prints.size(), 0);
        std::uint32_t& reached = reached_[held - 1];
        std::uint32_t at = reached == 0 ? held - 1 : reached;
        while (prints[at].occurrence < occurrence && prints[at].nextSame != 0) at = prints[at].nextSame;
        reached = at;
        return prints[at].occurrence == occurrence ? at + 1 : 0;
    }

private:
    const ListSnapshot& snapshot_;
    std::vector<std::uint32_t> reached_;  ///< per first occurrence: the print its chain was walked to, 0 none yet
};

}  // namespace

ListSnapshot snapshotList(std::string_view text, const std::vector<NodeAddress>& watched, unsigned zone) {
    ListSnapshot snapshot;
    snapshot.prints.reserve(text.size() / 48);  // a short entry line is about 50 bytes
    WatchedIndex index(watched);
    NodelistEntryReader reader(text, zone);
    NodelistEntry entry;
    while (reader.next(entry)) {
        snapshot.prints.push_back({packed(entry.address), lineHashOf(entry.line), 0, 0});
        if (!watched.empty()) index.offer(entry);
    }
    snapshot.malformed = reader.malformed();
    snapshot.watched = index.take();
    buildSlots(snapshot);
    return snapshot;
}

ListChange countListChange(const ListSnapshot& before, const ListSnapshot& after) {
    ListChange change;
    change.oldMalformed = before.malformed;
    change.newMalformed = after.malformed;
    std::size_t kept = 0;
    std::vector<bool> paired(before.prints.size(), false);
    // Two issues of a list hold most entries in the same order: the entry after the last one
    // paired is tried first, and the hash table is asked only where that is not the one.
    std::size_t next = 0;
    OccurrenceFinder finder(before);
    for (const EntryPrint& print : after.prints) {
        std::uint32_t held;
        if (next < before.prints.size() && before.prints[next].address == print.address &&
            before.prints[next].occurrence == print.occurrence)
            held = std::uint32_t(next + 1);
        else
            held = finder.find(print.address, print.occurrence);
        if (held == 0) {
            ++change.added;
            sample(change.addedSample, print.address);
        } else {
            ++kept;
            next = held;
            paired[held - 1] = true;
            if (before.prints[held - 1].lineHash != print.lineHash) {
                ++change.changed;
                sample(change.changedSample, print.address);
            }
        }
    }
    change.removed = before.prints.size() - kept;
    for (std::size_t i = 0; i < before.prints.size() && change.removedSample.size() < kChangeSample &&
                            change.removedSample.size() < change.removed;
         ++i)
        if (!paired[i]) sample(change.removedSample, before.prints[i].address);
    return change;
}

ListChange countListChange(std::string_view oldText, std::string_view newText) {
    return countListChange(snapshotList(oldText), snapshotList(newText));
}

std::string listChangeText(const ListChange& change) {
    return std::to_string(change.added) + " added, " + std::to_string(change.removed) + " removed, " +
           std::to_string(change.changed) + " changed";
}
