#include "helpers/avl_tree.h"

namespace {

struct InsertContext {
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

// Inserts below `node`; returns true when the subtree rooted at `node` grew in height.
bool insertAt(AvlNode*& node, InsertContext& ctx) {
    if (!node) {
        node = new AvlNode;
        node->record = ctx.record;
        node->flag = ctx.flag;
        ctx.inserted = true;
        return ctx.flag != 0;
    }
    int c = ctx.compare(ctx.record, node->record);
    if (c == 0) {
        if (ctx.duplicate) ctx.duplicate(node->record);
        node->record = ctx.record;
        return false;
    }
    if (c < 0) {
        if (!insertAt(node->left, ctx)) return false;
        switch (node->balance) {
            case 1: node->balance = 0; return false;
            case 0: node->balance = -1; return true;
            default: fixLeftHeavy(node); return false;
        }
    }
    if (!insertAt(node->right, ctx)) return false;
    switch (node->balance) {
        case -1: node->balance = 0; return false;
        case 0: node->balance = 1; return true;
        default: fixRightHeavy(node); return false;
    }
}

void destroyBelow(AvlNode* node, AvlRecordHandler release) {
    if (!node) return;
    destroyBelow(node->left, release);
    destroyBelow(node->right, release);
    if (release) release(node->record);
    delete node;
}

}  // namespace

int avlCreate(AvlHandle& handle, bool balancing) {
    handle = new AvlNode;
    handle->flag = balancing ? 1 : 0;
    return 1;
}

int avlInsert(AvlHandle& handle, AvlCompare compare, void* record, AvlRecordHandler duplicate) {
    InsertContext ctx{compare, record, duplicate, handle->flag};
    insertAt(handle->right, ctx);
    return ctx.inserted ? 1 : 0;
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
    destroyBelow(handle->right, release);
    delete handle;
    handle = nullptr;
}
