#include "nodelist/list_change.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "nodelist/nodelist_entries.h"

namespace {

/// An entry reduced to what the comparison needs: its address (with its occurrence in the list,
/// for an address held more than once) and a hash of its line.
struct EntryPrint {
    NodeAddress address;
    std::size_t occurrence;
    std::size_t lineHash;
};

bool before(const EntryPrint& a, const EntryPrint& b) {
    return a.address != b.address ? a.address < b.address : a.occurrence < b.occurrence;
}

/// The prints of the entries of `text`, ordered by address and occurrence.
std::vector<EntryPrint> entryPrints(std::string_view text, std::size_t& malformed) {
    std::vector<EntryPrint> prints;
    prints.reserve(text.size() / 48);  // a short entry line is about 50 bytes
    NodelistEntryReader reader(text);
    NodelistEntry entry;
    std::hash<std::string_view> hash;
    while (reader.next(entry)) prints.push_back({entry.address, 0, hash(entry.line)});
    malformed = reader.malformed();
    // Lists are mostly in address order already, so the sort is cheap; stable keeps list order
    // among the occurrences of one address.
    std::stable_sort(prints.begin(), prints.end(),
                     [](const EntryPrint& a, const EntryPrint& b) { return a.address < b.address; });
    for (std::size_t i = 1; i < prints.size(); ++i)
        if (prints[i].address == prints[i - 1].address) prints[i].occurrence = prints[i - 1].occurrence + 1;
    return prints;
}

}  // namespace

ListChange countListChange(std::string_view oldText, std::string_view newText) {
    ListChange change;
    std::vector<EntryPrint> olds = entryPrints(oldText, change.oldMalformed);
    std::vector<EntryPrint> news = entryPrints(newText, change.newMalformed);
    std::size_t i = 0, j = 0;
    while (i < olds.size() && j < news.size()) {
        if (before(olds[i], news[j])) {
            ++change.removed;
            ++i;
        } else if (before(news[j], olds[i])) {
            ++change.added;
            ++j;
        } else {
            if (olds[i].lineHash != news[j].lineHash) ++change.changed;
            ++i;
            ++j;
        }
    }
    change.removed += olds.size() - i;
    change.added += news.size() - j;
    return change;
}

std::string listChangeText(const ListChange& change) {
    return std::to_string(change.added) + " added, " + std::to_string(change.removed) + " removed, " +
           std::to_string(change.changed) + " changed";
}
