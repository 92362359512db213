/*
 * Compares two lists by address rather than by line order. Each list's entries are read, stably
 * sorted by address and numbered within their address, then merged like two sorted runs. Entries
 * only in the old list are written as "-" and entries only in the new list as "+". A pair with the
 * same address and occurrence whose lines differ is written as "~", followed by its differing
 * fields.
 */
#include "src/lnode/list_changes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "src/lnode/node_fields.h"
#include "src/lnode/node_output.h"

namespace {

/// An entry of one list, with its place among the entries of its address.
struct Listed {
    NodelistEntry entry;
    // 0 for an address's first entry, 1 for its second, and so on: with two old entries of an
    // address and one new one, the second old entry counts as removed.
    std::uint32_t occurrence = 0;
};

// The order the merge needs: address first, then occurrence, matching what entriesOf leaves.
bool before(const Listed& a, const Listed& b) {
    return a.entry.address != b.entry.address ? a.entry.address < b.entry.address : a.occurrence < b.occurrence;
}

/// The entries of `list`, ordered by address and then by their order in the list.
std::vector<Listed> entriesOf(const ComparedList& list) {
    std::vector<Listed> entries;
    NodelistEntryReader reader(list.text, list.zone, list.form);
    NodelistEntry entry;
    while (reader.next(entry)) entries.push_back({entry, 0});
    // The stable sort keeps list order within an address, so occurrence numbers follow the list.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Listed& a, const Listed& b) { return a.entry.address < b.entry.address; });
    // Addresses A, A, B get occurrences 0, 1, 0.
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].entry.address == entries[i - 1].entry.address)
            entries[i].occurrence = entries[i - 1].occurrence + 1;
    return entries;
}

/// "System, Location, Sysop" of an entry, as people read them.
std::string summary(const NodelistEntry& entry) {
    NodeFields f = splitNodeFields(entry.line);
    return readableField(f.system) + ", " + readableField(f.location) + ", " + readableField(f.sysop);
}

/// "    field: old -> new" for each field that differs.
std::string fieldChanges(const NodelistEntry& was, const NodelistEntry& is) {
    NodeFields a = splitNodeFields(was.line), b = splitNodeFields(is.line);
    std::string text;
    auto compare = [&text](const char* name, std::string_view x, std::string_view y) {
        if (x != y) text += std::string("    ") + name + ": " + std::string(x) + " -> " + std::string(y) + "\n";
    };
    compare("kind", kindName(was.kind), kindName(is.kind));
    compare("system", a.system, b.system);
    compare("location", a.location, b.location);
    compare("sysop", a.sysop, b.sysop);
    compare("phone", a.phone, b.phone);
    compare("speed", a.speed, b.speed);
    compare("flags", a.flags, b.flags);
    // Kind and fields are all equal yet the lines differ, so both lines are shown whole.
    if (text.empty()) compare("line", was.line, is.line);  // the fields are equal, the bytes not
    return text;
}

}  // namespace

ListChanges compareLists(const ComparedList& beforeList, const ComparedList& afterList) {
    std::vector<Listed> old = entriesOf(beforeList), now = entriesOf(afterList);
    ListChanges changes;
    std::size_t i = 0, j = 0;
    while (i < old.size() || j < now.size()) {
        // The new list is used up, or the old entry sorts first: the old entry is removed.
        if (j == now.size() || (i < old.size() && before(old[i], now[j]))) {
            changes.text += "- " + formatNodeAddress(old[i].entry.address) + "  " + summary(old[i].entry) + "\n";
            ++changes.removed;
            ++i;
        } else if (i == old.size() || before(now[j], old[i])) {
            changes.text += "+ " + formatNodeAddress(now[j].entry.address) + "  " + summary(now[j].entry) + "\n";
            ++changes.added;
            ++j;
        } else {
            // Same address and occurrence: equal lines add nothing, and only differing lines count
            // as changed.
            if (old[i].entry.line != now[j].entry.line) {
                changes.text += "~ " + formatNodeAddress(now[j].entry.address) + "  " + summary(now[j].entry) + "\n" +
                                fieldChanges(old[i].entry, now[j].entry);
                ++changes.changed;
            }
            ++i;
            ++j;
        }
    }
    return changes;
}
