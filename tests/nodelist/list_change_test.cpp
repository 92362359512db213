// The change between two lists is counted by address: entries added, removed, and changed in any
// byte of their line; on real consecutive lists the counts are those of an independent count
// (scripts/count_list_change.py).
#include "nodelist/list_change.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "nodelist/list_bytes.h"
#include "nodelist/nodelist_entries.h"
#include "tests/support/real_world_pairs.h"

namespace {

// `change` without the addresses it names: what the counting tables compare.
ListChange countsOnly(ListChange change) {
    // Clearing the three sample vectors leaves every other field as it was, so comparing with a
    // value built by counts() checks only how many entries fell into each kind.
    change.addedSample.clear();
    change.removedSample.clear();
    change.changedSample.clear();
    return change;
}

// Only the three counts are set and every other field keeps its default, so each table row built
// here also expects the defaults for the rest.
ListChange counts(std::size_t added, std::size_t removed, std::size_t changed) {
    ListChange change;
    change.added = added;
    change.removed = removed;
    change.changed = changed;
    return change;
}

TEST(ListChange, CountsByAddress) {
    // The entries of base are a Zone, a Host, nodes 1 and 2, and the point 2:5020/2.1 under node
    // 2, five in all, which is why starting from an empty list gives five additions; the comment
    // header and the 0x1A end mark are not entries, as the second case shows by dropping the mark
    // and changing the header and line ends with no count at all.
    const std::string base = ";A header\r\nZone,2,Z\r\nHost,5020,H\r\n,1,One,x\r\n,2,Two,x\r\nPoint,1,P\r\n\x1A";
    struct Case {
        const char* name;
        std::string before, after;
        ListChange want;
    } cases[] = {
        {"the same list", base, base, counts(0, 0, 0)},
        {"only the header and the line ends differ", base,
         ";A other header\nZone,2,Z\nHost,5020,H\n,1,One,x\n,2,Two,x\nPoint,1,P\n", counts(0, 0, 0)},
        {"a node added, a point removed, a keyword changed, a field changed",
         base, ";A\r\nZone,2,Z\r\nHost,5020,H\r\nDown,1,One,x\r\n,2,Two,y\r\n,4,Four\r\n", counts(1, 1, 2)},
        {"a point of a node that moves is removed and added",
         base, ";A\r\nZone,2,Z\r\nHost,5020,H\r\n,1,One,x\r\nPoint,1,P\r\n,2,Two,x\r\n", counts(1, 1, 0)},
        {"a renumbered net moves all its nodes",
         base, ";A\r\nZone,2,Z\r\nHost,5021,H\r\n,1,One,x\r\n,2,Two,x\r\nPoint,1,P\r\n", counts(4, 4, 0)},
        {"an address listed twice pairs its occurrences in order",
         ";A\r\nZone,9,Z\r\nRegion,9,R\r\n", ";A\r\nZone,9,Z\r\nRegion,9,R2\r\nHost,9,H\r\n", counts(1, 0, 1)},
        {"from an empty list", "", base, counts(5, 0, 0)},
    };
    // In the next-to-last case Zone, Region and Host share one address, so the Zone lines pair
    // unchanged, Region pairs with R2 (changed) and Host has no partner before (added), giving
    // counts(1, 0, 1).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countsOnly(countListChange(c.before, c.after)), c.want);
    }
    // The text gives the three counts in the order added, removed, changed.
    EXPECT_EQ(listChangeText(counts(3, 1, 12)), "3 added, 1 removed, 12 changed");
}

// The change names its addresses: the first 50 of each kind, in list order.
TEST(ListChange, NamesTheAddressesOfEachKind) {
    // Each address is followed by a space, so every expected string ends in one.
    auto names = [](const std::vector<NodeAddress>& addresses) {
        std::string text;
        for (const NodeAddress& a : addresses) text += formatNodeAddress(a) + " ";
        return text;
    };
    // This is the same pair as the third case above: node 4 is added, the point 2:5020/2.1 is
    // removed, and nodes 1 and 2 are changed, named in the order they appear.
    ListChange change = countListChange(";A\r\nZone,2,Z\r\nHost,5020,H\r\n,1,One,x\r\n,2,Two,x\r\nPoint,1,P\r\n",
                                        ";A\r\nZone,2,Z\r\nHost,5020,H\r\nDown,1,One,x\r\n,2,Two,y\r\n,4,Four\r\n");
    EXPECT_EQ(names(change.addedSample), "2:5020/4 ");
    EXPECT_EQ(names(change.removedSample), "2:5020/2.1 ");
    EXPECT_EQ(names(change.changedSample), "2:5020/1 2:5020/2 ");

    std::string many = ";A\r\nZone,2,Z\r\nHost,5020,H\r\n";
    for (int node = 1; node <= 60; ++node) many += "," + std::to_string(node) + ",N\r\n";
    // Sixty additions are counted but the sample stops at kChangeSample, and its last element is
    // node 50, so the sample keeps the earliest additions in list order.
    change = countListChange(";A\r\nZone,2,Z\r\nHost,5020,H\r\n", many);
    EXPECT_EQ(change.added, 60u);
    ASSERT_EQ(change.addedSample.size(), kChangeSample);
    EXPECT_EQ(formatNodeAddress(change.addedSample.back()), "2:5020/50");
}

// An address listed several times pairs its k-th entry before with its k-th entry after.
TEST(ListChange, RepeatedAddressesPairInListOrder) {
    auto list = [](std::initializer_list<const char*> lines) {
        // Every line goes under Zone 2 and Host 5020, so ",1,a" is node 2:5020/1, and the text
        // after the number tells its occurrences apart.
        std::string text = ";A\r\nZone,2,Z\r\nHost,5020,H\r\n";
        for (const char* line : lines) text += std::string(line) + "\r\n";
        return text;
    };
    struct Case {
        const char* name;
        std::string before, after;
        ListChange want;
    } cases[] = {
        {"three before, five after", list({",1,a", ",1,b", ",1,c"}), list({",1,a", ",1,b", ",1,c", ",1,d", ",1,e"}),
         counts(2, 0, 0)},
        {"five before, three after", list({",1,a", ",1,b", ",1,c", ",1,d", ",1,e"}), list({",1,a", ",1,b", ",1,c"}),
         counts(0, 2, 0)},
        {"one put in front shifts the pairs", list({",1,a", ",1,b"}), list({",1,z", ",1,a", ",1,b"}), counts(1, 0, 2)},
        {"other entries between the occurrences", list({",1,a", ",2,x", ",1,b", ",3,y", ",1,c"}),
         list({",3,y", ",1,a", ",1,b", ",2,x", ",1,c"}), counts(0, 0, 0)},
        {"a repeated address and a moved one", list({",2,x", ",1,a", ",1,b", ",1,c"}),
         list({",1,a", ",1,q", ",2,x", ",1,c", ",1,r"}), counts(1, 0, 1)},
    };
    // Tracing "one put in front shifts the pairs": the first occurrences are z and a (changed),
    // the second are a and b (changed), and the third, b, has no partner before (added), giving
    // counts(1, 0, 2); in the last case x pairs with x although it moved, b pairs with q, and r is
    // added.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countsOnly(countListChange(c.before, c.after)), c.want);
    }
}

// Random lists over a handful of addresses, so that most addresses repeat, against the count
// done the plain way: a map from (address, occurrence) to the line.
TEST(ListChange, RepeatedAddressesAgreeWithAPlainCount) {
    // A fixed seed makes every round reproducible, so the round printed on failure identifies its
    // lists.
    std::mt19937 random(7);
    auto makeList = [&](std::map<std::pair<int, int>, std::string>& entries) {
        std::string text = ";A\r\nZone,2,Z\r\nHost,5020,H\r\n";
        // seen counts how often each node has appeared so far, so the k-th line of node n is
        // stored under {n, k}, the key the pairing rule gives it; with six nodes and up to 299
        // lines most nodes repeat, and a list may also have no lines at all.
        std::map<int, int> seen;
        int lines = static_cast<int>(random() % 300);
        for (int i = 0; i < lines; ++i) {
            int node = static_cast<int>(random() % 6) + 1;
            // Only three texts are possible, so a paired entry often keeps its line by chance and
            // the unchanged case is well exercised.
            std::string line = "," + std::to_string(node) + ",N" + std::to_string(random() % 3);
            text += line + "\r\n";
            entries[{node, seen[node]++}] = line;
        }
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        std::map<std::pair<int, int>, std::string> before, after;
        std::string oldText = makeList(before), newText = makeList(after);
        ListChange want;
        // An after key absent before is an addition and one whose line differs is a change; each
        // before key missing after is then a removal.
        for (const auto& [key, line] : after) {
            auto old = before.find(key);
            if (old == before.end())
                ++want.added;
            else if (old->second != line)
                ++want.changed;
        }
        // The comparison yields a bool, which adds 0 or 1 to the count.
        for (const auto& entry : before) want.removed += after.count(entry.first) == 0;
        // ASSERT ends the loop at the first round that disagrees.
        ASSERT_EQ(countsOnly(countListChange(oldText, newText)), want) << "round " << round;
    }
}

TEST(ListChange, MalformedLinesOfEachListAreCounted) {
    // Neither list starts with a comment header, and the good Zone line is the same in both.
    ListChange change = countListChange("Zone,1,Z\r\nBogus,1\r\n", "Zone,1,Z\r\n,x,y\r\nnothing\r\n");
    // The two fields after the three counts hold 1 and 2: the one line of the first list and the
    // two of the second that are not read as entries.
    EXPECT_EQ(countsOnly(change), (ListChange{0, 0, 0, 1, 2}));
}

TEST(ListChange, RealConsecutiveListsGiveTheIndependentCounts) {
    std::optional<std::vector<testing_support::RealWorldPair>> pairs = testing_support::realWorldPairs();
    // Without data realWorldPairs gives nullopt, and the test is skipped rather than failed.
    if (!pairs) GTEST_SKIP() << "real-world data absent";
    // Pairs with removals and changes as well as additions, as scripts/count_list_change.py counts
    // them.
    struct Known {
        const char* base;
        const char* result;
        ListChange want;
    } known[] = {
        {"2022-12-02_15cd2fb7.336", "2022-12-09_966e4400.343", counts(1, 15, 0)},
        {"2023-09-01_f48c7800.244", "2023-09-08_5c4c9429.251", counts(0, 1, 1)},
        {"2023-09-08_5c4c9429.251", "2023-09-15_22267332.258", counts(2, 1, 0)},
        {"2025-10-24_a356a817.297", "2025-11-07_a77936cf.311", counts(0, 2, 0)},
        {"2026-04-03_244f429e.093", "2026-05-15_a8da71a0.135", counts(2, 0, 1)},
    };
    auto endsWith = [](const std::string& path, const char* name) {
        // The leading slash means a name matches only a whole last path component, not the end of
        // a longer name.
        std::string tail = std::string("/") + name;
        return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.result);
        const testing_support::RealWorldPair* found = nullptr;
        for (const testing_support::RealWorldPair& pair : *pairs)
            if (endsWith(pair.base, k.base) && endsWith(pair.result, k.result)) found = &pair;
        // Each known pair must be present in the data.
        ASSERT_NE(found, nullptr);
        std::optional<ListBytes> before = readListBytes(found->base), after = readListBytes(found->result);
        // Both files must be readable before text() hands their bytes to countListChange.
        ASSERT_TRUE(before && after);
        EXPECT_EQ(countsOnly(countListChange(before->text(), after->text())), k.want);
    }
}

}  // namespace
