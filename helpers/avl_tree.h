#pragma once
// A height-balanced (AVL) binary search tree over records that the caller owns. The tree never
// looks inside a record: every call gets the comparison that orders them.

#include <cstdint>

/// One node of the tree; the head node holds no record of the caller's: its `right` is the root,
/// its `flag` the tree's balancing flag and its `record` the blocks the tree takes nodes from.
struct AvlNode {
    AvlNode* left = nullptr;     ///< records that compare smaller
    AvlNode* right = nullptr;    ///< records that compare greater
    void* record = nullptr;      ///< the caller's record; never copied or freed by the tree
    std::int16_t balance = 0;    ///< height of the right subtree minus height of the left
    std::uint8_t flag = 0;       ///< the tree's balancing flag
};

/// A tree handle: nullptr (no tree) or the head node.
using AvlHandle = AvlNode*;

/// Orders two records (for a search: the key and a stored record): negative, 0 or positive.
using AvlCompare = int (*)(const void* a, const void* b);

/// Called with a stored record (a replaced duplicate, or each record when the tree is destroyed).
using AvlRecordHandler = void (*)(void* record);

/// Sets `handle` to a new empty tree (an earlier tree in it is not freed); returns 1.
int avlCreate(AvlHandle& handle, bool balancing);

/// Inserts `record`: 1 when inserted; 0 when a stored record compares equal, in which case
/// `duplicate` (may be nullptr) is called with the stored record and the node takes `record`.
int avlInsert(AvlHandle& handle, AvlCompare compare, void* record, AvlRecordHandler duplicate);

/// Inserts `record`, which the caller knows to compare greater than every stored record, at the
/// right end without calling a comparison; the tree ends exactly as avlInsert would leave it.
/// Returns 1.
int avlInsertGreatest(AvlHandle& handle, void* record);

/// The stored record that compares equal to `key`, or nullptr.
void* avlFind(AvlHandle handle, AvlCompare compare, const void* key);

/// Calls `release` (may be nullptr) with each stored record in post-order, then frees the nodes
/// and the head; leaves `handle` nullptr.
void avlDestroy(AvlHandle& handle, AvlRecordHandler release);
