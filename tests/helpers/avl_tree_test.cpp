// The balanced tree: ascending keys make the perfect tree, every order of insertion stays
// balanced and searchable (all four rotations), the fast way in at the right end builds the very
// tree that insertion builds, and a duplicate is handed back while the node takes the new record.

#include "helpers/avl_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "helpers/text.h"

namespace {

using IntNode = AvlNode<int>;

int compareInts(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

// A duplicate handler for insertions that expect none.
void noDuplicate(int stored) { ADD_FAILURE() << "duplicate " << stored; }

int height(const IntNode* n) { return n ? 1 + std::max(height(n->left), height(n->right)) : 0; }

// Checks the order, the stored balances and the AVL property below `n`; returns the height.
int checkSubtree(const IntNode* n) {
    if (!n) return 0;
    int l = checkSubtree(n->left), r = checkSubtree(n->right);
    if (n->left) {
        EXPECT_LT(n->left->record, n->record);
    }
    if (n->right) {
        EXPECT_GT(n->right->record, n->record);
    }
    EXPECT_EQ(n->balance, r - l) << "at " << n->record;
    EXPECT_LE(std::abs(r - l), 1) << "at " << n->record;
    return 1 + std::max(l, r);
}

TEST(AvlTree, AscendingKeysGiveThePerfectTree) {
    AvlTree<int> tree;
    EXPECT_EQ(avlFind(tree, compareInts, 1), nullptr);
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(avlInsert(tree, compareInts, k, noDuplicate));
    const IntNode* root = tree.root();
    EXPECT_EQ(height(root), 3);
    EXPECT_EQ(root->record, 4);
    EXPECT_EQ(root->left->record, 2);
    EXPECT_EQ(root->right->record, 6);
    checkSubtree(root);
    for (int k = 1; k <= 7; ++k) {
        const int* found = avlFind(tree, compareInts, k);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, k);
    }
    EXPECT_EQ(avlFind(tree, compareInts, 8), nullptr);
    tree.clear();
    EXPECT_EQ(tree.root(), nullptr);
    EXPECT_EQ(avlFind(tree, compareInts, 4), nullptr);
}

TEST(AvlTree, EveryOrderStaysBalancedAndSearchable) {
    // Ascending, descending, zig-zag and scrambled insertions take all four rotations.
    std::vector<std::vector<int>> orders;
    std::vector<int> up(200);
    for (std::size_t i = 0; i < up.size(); ++i) up[i] = static_cast<int>(i);
    orders.push_back(up);
    orders.emplace_back(up.rbegin(), up.rend());
    std::vector<int> zig;
    for (int i = 0; i < 100; ++i) {
        zig.push_back(i);
        zig.push_back(199 - i);
    }
    orders.push_back(zig);
    std::vector<int> scrambled;
    for (int i = 0; i < 200; ++i) scrambled.push_back((i * 73) % 200);
    orders.push_back(scrambled);
    for (const std::vector<int>& order : orders) {
        AvlTree<int> tree;
        for (int k : order) ASSERT_TRUE(avlInsert(tree, compareInts, k, noDuplicate));
        EXPECT_LE(checkSubtree(tree.root()), 11);  // 1.44 log2(201)
        for (int k = 0; k < 200; ++k) ASSERT_NE(avlFind(tree, compareInts, k), nullptr) << k;
    }
}

// True when both subtrees have the same shape, records and balances.
bool sameTree(const IntNode* a, const IntNode* b) {
    if (!a || !b) return a == b;
    return a->record == b->record && a->balance == b->balance && sameTree(a->left, b->left) &&
           sameTree(a->right, b->right);
}

// Random keys in runs that mostly ascend: a key above every stored one goes in through
// avlInsertGreatest, any other through avlInsert; the tree must be the one avlInsert alone builds.
TEST(AvlTree, InsertGreatestBuildsTheTreeThatInsertBuilds) {
    std::mt19937 random(26);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> keys;
        int size = static_cast<int>(random() % 300);
        for (int i = 0; i < size; ++i) {
            int last = keys.empty() ? 0 : keys.back();
            keys.push_back(random() % 4 == 0 ? static_cast<int>(random() % 1000)
                                             : last + 1 + static_cast<int>(random() % 3));
        }
        AvlTree<int> plain, fast;
        std::optional<int> greatest;
        for (int k : keys) {
            bool expected = avlInsert(plain, compareInts, k, [](int) {});
            if (greatest && k > *greatest) {
                avlInsertGreatest(fast, k);
            } else {
                ASSERT_EQ(avlInsert(fast, compareInts, k, [](int) {}), expected);
            }
            if (!greatest || k > *greatest) greatest = k;
            ASSERT_TRUE(sameTree(plain.root(), fast.root())) << "after key " << k;
        }
        checkSubtree(fast.root());
    }
}

// Records ordered by a name without regard to case, the comparison holding the names.
TEST(AvlTree, ADuplicateIsHandedBackAndTheNodeTakesTheNewRecord) {
    const std::vector<std::string> names = {"FIDO.TEST", "other", "fido.test", "Fido.Test"};
    const auto byName = [&names](std::size_t a, std::size_t b) { return caseCompare(names[a], names[b]); };
    AvlTree<std::size_t> tree;
    std::vector<std::size_t> handedBack;
    const auto note = [&handedBack](std::size_t stored) { handedBack.push_back(stored); };
    EXPECT_TRUE(avlInsert(tree, byName, std::size_t{0}, note));
    EXPECT_TRUE(avlInsert(tree, byName, std::size_t{1}, note));
    const AvlNode<std::size_t>* rootBefore = tree.root();
    EXPECT_FALSE(avlInsert(tree, byName, std::size_t{2}, note));
    EXPECT_EQ(handedBack, std::vector<std::size_t>{0});
    EXPECT_EQ(tree.root(), rootBefore) << "the shape stays";
    const std::size_t* found = avlFind(tree, byName, std::size_t{3});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, 2u);
}

}  // namespace
