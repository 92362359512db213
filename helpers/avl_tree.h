#pragma once
// A height-balanced (AVL) binary search tree of small records held by value. The tree never
// looks inside a record: every insertion and search gets the comparison that orders them, and
// the comparison carries whatever it needs (the configuration whose areas the records name, say).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// One node of an AvlTree.
template <typename Record>
struct AvlNode {
    AvlNode* left = nullptr;   ///< records that compare smaller
    AvlNode* right = nullptr;  ///< records that compare greater
    Record record{};
    std::int16_t balance = 0;  ///< height of the right subtree minus that of the left: -1, 0 or 1
};

/// The records and the nodes that hold them; filled by avlInsert and avlInsertGreatest, searched
/// by avlFind, emptied by clear (and when the tree goes).
template <typename Record>
class AvlTree {
public:
    using Node = AvlNode<Record>;

    AvlTree() = default;
    AvlTree(AvlTree&& other) noexcept { *this = std::move(other); }
    /// Takes over the records of `other`, which is left empty.
    AvlTree& operator=(AvlTree&& other) noexcept {
        if (this != &other) {
            root_ = std::exchange(other.root_, nullptr);
            blocks_ = std::move(other.blocks_);
            used_ = std::exchange(other.used_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }

    /// The root node, nullptr while the tree is empty.
    const Node* root() const { return root_; }

    /// Forgets every record and frees the nodes.
    void clear() {
        root_ = nullptr;
        blocks_.clear();
        used_ = capacity_ = 0;
    }

    template <typename R, typename Compare, typename Duplicate>
    friend bool avlInsert(AvlTree<R>& tree, Compare compare, const R& record, Duplicate duplicate);
    template <typename R>
    friend void avlInsertGreatest(AvlTree<R>& tree, const R& record);

private:
    // A new leaf holding `record`. Nodes come from blocks that grow with the tree (a node is
    // never freed alone, so a tree of tens of thousands of records costs a few allocations).
    Node* newLeaf(const Record& record) {
        if (used_ == capacity_) {
            capacity_ = capacity_ == 0 ? kFirstBlock : std::min(capacity_ * 2, kLargestBlock);
            blocks_.push_back(std::make_unique<Node[]>(capacity_));
            used_ = 0;
        }
        Node* node = &blocks_.back()[used_++];
        node->record = record;
        return node;
    }

    // Rebalances `node` after its subtree on the `near` side grew while it leaned to that side
    // already (its balance `lean`: -1 for the left, 1 for the right): one rotation when the child
    // on that side leans the same way, else two. The far side is the other one.
    template <Node* Node::*near, Node* Node::*far>
    static void fixHeavy(Node*& node, std::int16_t lean) {
        Node* child = node->*near;
        if (child->balance == lean) {
            node->*near = child->*far;
            child->*far = node;
            node->balance = 0;
            child->balance = 0;
            node = child;
            return;
        }
        Node* grand = child->*far;
        child->*far = grand->*near;
        grand->*near = child;
        node->*near = grand->*far;
        grand->*far = node;
        node->balance = grand->balance == lean ? static_cast<std::int16_t>(-lean) : 0;
        child->balance = grand->balance == -lean ? lean : 0;
        grand->balance = 0;
        node = grand;
    }

    // Updates `node` after its subtree on the `near` side grew (`lean` as for fixHeavy); true
    // when its own height grew.
    template <Node* Node::*near, Node* Node::*far>
    static bool grew(Node*& node, std::int16_t lean) {
        if (node->balance == -lean) {
            node->balance = 0;
            return false;
        }
        if (node->balance == 0) {
            node->balance = lean;
            return true;
        }
        fixHeavy<near, far>(node, lean);
        return false;
    }
    static bool leftGrew(Node*& node) { return grew<&Node::left, &Node::right>(node, -1); }
    static bool rightGrew(Node*& node) { return grew<&Node::right, &Node::left>(node, 1); }

    // Inserts below `node`; true when the subtree rooted at `node` grew in height. `inserted`
    // tells whether a new node was made (else a stored record compared equal).
    template <typename Compare, typename Duplicate>
    bool insertAt(Node*& node, Compare& compare, const Record& record, Duplicate& duplicate,
                  bool& inserted) {
        if (!node) {
            node = newLeaf(record);
            inserted = true;
            return true;
        }
        int c = compare(record, node->record);
        if (c == 0) {
            duplicate(node->record);
            node->record = record;
            return false;
        }
        if (c < 0) return insertAt(node->left, compare, record, duplicate, inserted) && leftGrew(node);
        return insertAt(node->right, compare, record, duplicate, inserted) && rightGrew(node);
    }

    // insertAt for a record greater than every record below `node`: the same steps, taken
    // without comparing, since every comparison on the way would send it right.
    bool insertRightmost(Node*& node, const Record& record) {
        if (!node) {
            node = newLeaf(record);
            return true;
        }
        return insertRightmost(node->right, record) && rightGrew(node);
    }

    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock = 4096;
    Node* root_ = nullptr;
    std::vector<std::unique_ptr<Node[]>> blocks_;
    std::size_t used_ = 0, capacity_ = 0;
};

/// Inserts `record` where `compare(a, b)` (negative, 0 or positive) orders it: true when it was
/// inserted; false when a stored record compares equal, in which case `duplicate(stored)` is
/// called first and the node then holds `record`.
template <typename Record, typename Compare, typename Duplicate>
bool avlInsert(AvlTree<Record>& tree, Compare compare, const Record& record, Duplicate duplicate) {
    bool inserted = false;
    tree.insertAt(tree.root_, compare, record, duplicate, inserted);
    return inserted;
}

/// Inserts `record`, which the caller knows to compare greater than every stored record, at the
/// right end without a comparison; the tree ends exactly as avlInsert would leave it.
template <typename Record>
void avlInsertGreatest(AvlTree<Record>& tree, const Record& record) {
    tree.insertRightmost(tree.root_, record);
}

/// The stored record for which `compare(key, stored)` is 0, or nullptr.
template <typename Record, typename Key, typename Compare>
const Record* avlFind(const AvlTree<Record>& tree, Compare compare, const Key& key) {
    for (const AvlNode<Record>* node = tree.root(); node;) {
        int c = compare(key, node->record);
        if (c == 0) return &node->record;
        node = c < 0 ? node->left : node->right;
    }
    return nullptr;
}
