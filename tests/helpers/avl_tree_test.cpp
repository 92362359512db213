#include "helpers/avl_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

int compareInts(const void* a, const void* b) {
    int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

int height(const AvlNode* n) {
    return n ? 1 + std::max(height(n->left), height(n->right)) : 0;
}

// Checks order, stored balances and (when balanced) the AVL property; returns the height.
int checkSubtree(const AvlNode* n, bool balanced) {
    if (!n) return 0;
    int l = checkSubtree(n->left, balanced), r = checkSubtree(n->right, balanced);
    if (n->left) {
        EXPECT_LT(compareInts(n->left->record, n->record), 0);
    }
    if (n->right) {
        EXPECT_GT(compareInts(n->right->record, n->record), 0);
    }
    if (balanced) {
        EXPECT_EQ(n->balance, r - l);
        EXPECT_LE(std::abs(r - l), 1);
    }
    return 1 + std::max(l, r);
}

int key(const AvlNode* n) { return *static_cast<const int*>(n->record); }

std::vector<void*> released;
void noteRelease(void* record) { released.push_back(record); }

}  // namespace

TEST(AvlTree, AscendingKeysGivePerfectTreeWhenBalanced) {
    std::vector<int> keys = {1, 2, 3, 4, 5, 6, 7};
    AvlHandle tree = nullptr;
    ASSERT_EQ(avlCreate(tree, true), 1);
    EXPECT_EQ(avlFind(tree, compareInts, &keys[0]), nullptr);
    for (int& k : keys) EXPECT_EQ(avlInsert(tree, compareInts, &k, nullptr), 1);
    const AvlNode* root = tree->right;
    EXPECT_EQ(height(root), 3);
    EXPECT_EQ(key(root), 4);
    EXPECT_EQ(key(root->left), 2);
    EXPECT_EQ(key(root->right), 6);
    checkSubtree(root, true);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(avlFind(tree, compareInts, &k), &keys[k - 1]);
    int missing = 8;
    EXPECT_EQ(avlFind(tree, compareInts, &missing), nullptr);
    avlDestroy(tree, nullptr);
    EXPECT_EQ(tree, nullptr);
}

TEST(AvlTree, WithoutBalancingAscendingKeysGiveAChain) {
    std::vector<int> keys = {1, 2, 3, 4, 5, 6, 7};
    AvlHandle tree = nullptr;
    avlCreate(tree, false);
    for (int& k : keys) avlInsert(tree, compareInts, &k, nullptr);
    EXPECT_EQ(height(tree->right), 7);
    EXPECT_EQ(key(tree->right), 1);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(avlFind(tree, compareInts, &k), &keys[k - 1]);
    avlDestroy(tree, nullptr);
}

TEST(AvlTree, ManyOrdersStayBalancedAndSearchable) {
    // Ascending, descending and zig-zag insertions exercise all four rotations.
    std::vector<std::vector<int>> orders;
    std::vector<int> up(200);
    for (int i = 0; i < 200; ++i) up[i] = i;
    orders.push_back(up);
    orders.emplace_back(up.rbegin(), up.rend());
    std::vector<int> zig;
    for (int i = 0; i < 100; ++i) { zig.push_back(i); zig.push_back(199 - i); }
    orders.push_back(zig);
    std::vector<int> scrambled;
    for (int i = 0; i < 200; ++i) scrambled.push_back((i * 73) % 200);
    orders.push_back(scrambled);
    for (auto& order : orders) {
        AvlHandle tree = nullptr;
        avlCreate(tree, true);
        for (int& k : order) ASSERT_EQ(avlInsert(tree, compareInts, &k, nullptr), 1);
        int h = checkSubtree(tree->right, true);
        EXPECT_LE(h, 11);  // 1.44 log2(201)
        for (int k = 0; k < 200; ++k) {
            void* found = avlFind(tree, compareInts, &k);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*static_cast<int*>(found), k);
        }
        avlDestroy(tree, nullptr);
    }
}

namespace {
// True when both subtrees have the same shape, records and balances.
bool sameTree(const AvlNode* a, const AvlNode* b) {
    if (!a || !b) return a == b;
    return a->record == b->record && a->balance == b->balance && a->flag == b->flag &&
           sameTree(a->left, b->left) && sameTree(a->right, b->right);
}
}  // namespace

// Random keys in runs that mostly ascend: a key above every stored one goes in through
// avlInsertGreatest, any other through avlInsert; the tree must be the one avlInsert alone builds.
TEST(AvlTree, InsertGreatestBuildsTheTreeThatInsertBuilds) {
    std::mt19937 random(26);
    for (bool balancing : {true, false}) {
        for (int round = 0; round < 200; ++round) {
            std::vector<int> keys;
            int size = static_cast<int>(random() % (balancing ? 300 : 60));
            for (int i = 0; i < size; ++i) {
                int last = keys.empty() ? 0 : keys.back();
                keys.push_back(random() % 4 == 0 ? static_cast<int>(random() % 1000)
                                                 : last + 1 + static_cast<int>(random() % 3));
            }
            AvlHandle plain = nullptr, fast = nullptr;
            avlCreate(plain, balancing);
            avlCreate(fast, balancing);
            const int* greatest = nullptr;
            for (const int& k : keys) {
                void* record = const_cast<int*>(&k);
                int expected = avlInsert(plain, compareInts, record, nullptr);
                if (greatest && k > *greatest) {
                    ASSERT_EQ(avlInsertGreatest(fast, record), 1);
                } else {
                    ASSERT_EQ(avlInsert(fast, compareInts, record, nullptr), expected);
                }
                if (!greatest || k > *greatest) greatest = &k;
                ASSERT_TRUE(sameTree(plain->right, fast->right)) << "after key " << k;
            }
            checkSubtree(fast->right, balancing);
            avlDestroy(plain, nullptr);
            avlDestroy(fast, nullptr);
        }
    }
}

namespace {
struct Named {
    std::string name;
};
int compareNamesNoCase(const void* a, const void* b) {
    const std::string& x = static_cast<const Named*>(a)->name;
    const std::string& y = static_cast<const Named*>(b)->name;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        int cx = std::tolower(static_cast<unsigned char>(x[i]));
        int cy = std::tolower(static_cast<unsigned char>(y[i]));
        if (cx != cy) return cx - cy;
    }
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}
std::vector<Named*> duplicates;
void noteDuplicate(void* record) { duplicates.push_back(static_cast<Named*>(record)); }
}  // namespace

TEST(AvlTree, DuplicateCallsHandlerAndReplacesRecord) {
    Named a{"FIDO.TEST"}, b{"other"}, c{"fido.test"};
    AvlHandle tree = nullptr;
    avlCreate(tree, true);
    duplicates.clear();
    EXPECT_EQ(avlInsert(tree, compareNamesNoCase, &a, noteDuplicate), 1);
    EXPECT_EQ(avlInsert(tree, compareNamesNoCase, &b, noteDuplicate), 1);
    const AvlNode* rootBefore = tree->right;
    EXPECT_EQ(avlInsert(tree, compareNamesNoCase, &c, noteDuplicate), 0);
    ASSERT_EQ(duplicates.size(), 1u);
    EXPECT_EQ(duplicates[0], &a);
    EXPECT_EQ(tree->right, rootBefore);
    Named key{"Fido.Test"};
    EXPECT_EQ(avlFind(tree, compareNamesNoCase, &key), &c);
    // Without a handler the record is replaced all the same.
    EXPECT_EQ(avlInsert(tree, compareNamesNoCase, &a, nullptr), 0);
    EXPECT_EQ(avlFind(tree, compareNamesNoCase, &key), &a);
    avlDestroy(tree, nullptr);
}

TEST(AvlTree, DestroyReleasesEveryRecordChildrenFirst) {
    std::vector<int> keys = {5, 3, 8, 1, 4, 7, 9, 2, 6};
    AvlHandle tree = nullptr;
    avlCreate(tree, true);
    for (int& k : keys) avlInsert(tree, compareInts, &k, nullptr);
    void* rootRecord = tree->right->record;
    released.clear();
    avlDestroy(tree, noteRelease);
    EXPECT_EQ(tree, nullptr);
    ASSERT_EQ(released.size(), keys.size());
    std::vector<void*> expected;
    for (int& k : keys) expected.push_back(&k);
    std::vector<void*> got = released;
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(released.back(), rootRecord);  // post-order: the root goes last
    AvlHandle none = nullptr;
    avlDestroy(none, noteRelease);  // no tree: nothing happens
    EXPECT_EQ(released.size(), keys.size());
}
