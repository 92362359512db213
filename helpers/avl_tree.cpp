#include "helpers/avl_tree.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

// The nodes of one tree, taken from blocks that grow with the tree (a node is never freed alone,
// so a tree of tens of thousands of records costs a few allocations, not one per record).
class NodeStore {
public:
    AvlNode* take() {
        if (used_ == capacity_) {
            capacity_ = capacity_ == 0 ? kFirstBlock : std::min(capacity_ * 2, kLargestBlock);
            blocks_.push_back(std::make_unique<AvlNode[]>(capacity_));
            used_ = 0;
        }
        return &blocks_.back()[used_++];
    }

private:
    static constexpr std::size_t kFirstBlock = 16;
    static constexpr std::size_t kLargestBlock = 4096;
    std::vector<std::unique_ptr<AvlNode[]>> blocks_;
    std::size_t used_ = 0, capacity_ = 0;
};

NodeStore& storeOf(AvlNode* head) { return *static_cast<NodeStore*>(head->record); }

struct InsertContext {
    NodeStore& store;
    AvlCompare compare;
    void* record;
    AvlRecordHandler duplicate;
    std::uint8_t flag;
    bool inserted = false;
};

// Rebalances `node` after its left subtree grew while its balance was already -1.
void fixLeftHeavy(AvlNode*& node) {
    AvlNode* child = node->left;
    if (child->balance == -1) {
        node->left = child->right;
        child->right = node;
        node->balance = 0;
        child->balance = 0;
        node = child;
        return;
    }
    AvlNode* grand = child->right;
    child->right = grand->left;
    grand->left = child;
    node->left = grand->right;
    grand->right = node;
    node->balance = grand->balance == -1 ? 1 : 0;
    child->balance = grand->balance == 1 ? -1 : 0;
    grand->balance = 0;
    node = grand;
}

// Mirror image of fixLeftHeavy.
void fixRightHeavy(AvlNode*& node) {
    AvlNode* child = node->right;
    if (child->balance == 1) {
        node->right = child->left;
        child->left = node;
        node->balance = 0;
        child->balance = 0;
        node = child;
        return;
    }
    AvlNode* grand = child->left;
    child->left = grand->right;
    grand->right = child;
    node->right = grand->left;
    grand->left = node;
    node->balance = grand->balance == 1 ? -1 : 0;
    child->balance = grand->balance == -1 ? 1 : 0;
    grand->balance = 0;
    node = grand;
}

// Makes `node` a new leaf holding the record; returns true when that counts as growth.
bool placeLeaf(AvlNode*& node, InsertContext& ctx) {
    node = ctx.store.take();
    node->record = ctx.record;
    node->flag = ctx.flag;
    ctx.inserted = true;
    return ctx.flag != 0;
}

// Updates `node` after its left subtree grew; returns true when its own height grew.
bool leftGrew(AvlNode*& node) {
    switch (node->balance) {
        case 1: node->balance = 0; return false;
        case 0: node->balance = -1; return true;
        default: fixLeftHeavy(node); return false;
    }
}

// Updates `node` after its right subtree grew; returns true when its own height grew.
bool rightGrew(AvlNode*& node) {
    switch (node->balance) {
        case -1: node->balance = 0; return false;
        case 0: node->balance = 1; return true;
        default: fixRightHeavy(node); return false;
    }
}

// Inserts below `node`; returns true when the subtree rooted at `node` grew in height.
bool insertAt(AvlNode*& node, InsertContext& ctx) {
    if (!node) return placeLeaf(node, ctx);
    int c = ctx.compare(ctx.record, node->record);
    if (c == 0) {
        if (ctx.duplicate) ctx.duplicate(node->record);
        node->record = ctx.record;
        return false;
    }
    if (c < 0) return insertAt(node->left, ctx) && leftGrew(node);
    return insertAt(node->right, ctx) && rightGrew(node);
}

// insertAt for a record greater than every record below `node`: the same steps, taken without
// comparing, since every comparison on the way would send it right.
bool insertRightmost(AvlNode*& node, InsertContext& ctx) {
    if (!node) return placeLeaf(node, ctx);
    return insertRightmost(node->right, ctx) && rightGrew(node);
}

// Hands every record below `node` to `release`, in post-order.
void releaseBelow(AvlNode* node, AvlRecordHandler release) {
    if (!node) return;
    releaseBelow(node->left, release);
    releaseBelow(node->right, release);
    release(node->record);
}

}  // namespace

int avlCreate(AvlHandle& handle, bool balancing) {
    handle = new AvlNode;
    handle->flag = balancing ? 1 : 0;
    handle->record = new NodeStore;
    return 1;
}

int avlInsert(AvlHandle& handle, AvlCompare compare, void* record, AvlRecordHandler duplicate) {
    InsertContext ctx{storeOf(handle), compare, record, duplicate, handle->flag};
    insertAt(handle->right, ctx);
    return ctx.inserted ? 1 : 0;
}

int avlInsertGreatest(AvlHandle& handle, void* record) {
    InsertContext ctx{storeOf(handle), nullptr, record, nullptr, handle->flag};
    insertRightmost(handle->right, ctx);
    return 1;
}

void* avlFind(AvlHandle handle, AvlCompare compare, const void* key) {
    if (!handle) return nullptr;
    AvlNode* node = handle->right;
    while (node) {
        int c = compare(key, node->record);
        if (c == 0) return node->record;
        node = c < 0 ? node->left : node->right;
    }
    return nullptr;
}

void avlDestroy(AvlHandle& handle, AvlRecordHandler release) {
    if (!handle) return;
    if (release) releaseBelow(handle->right, release);
    delete &storeOf(handle);
    delete handle;
    handle = nullptr;
}
