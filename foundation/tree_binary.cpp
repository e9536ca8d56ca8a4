// Binary trees: scalar keys (or none), insertion and removal, AVL balancing.
#include <algorithm>
#include <new>

#include "foundation/assert.h"
#include "foundation/tree_internal.h"

OvTypeInfo ovBinaryTreeNodeType = OV_TYPE_INFO(OvBinaryTreeNode, nullptr, 0);
OvTypeInfo ovBinaryTreeLeafType = OV_TYPE_INFO(OvBinaryTreeLeaf, nullptr, 0);

namespace {

OvBinaryTreeNode* asNode(OvTreeItem* item) {
    return reinterpret_cast<OvBinaryTreeNode*>(item);
}
OvBinaryTreeLeaf* asLeaf(OvTreeItem* item) {
    return reinterpret_cast<OvBinaryTreeLeaf*>(item);
}
OvTreeItem* asItem(OvBinaryTreeNode* node) {
    return &node->head.head;
}

template <typename T> T keyOf(const void* key) {
    return *static_cast<const T*>(key);
}

template <typename T>
int64_t childIndexOfKey(const OvTreeConfiguration*, const void* a, const void* b, int32_t) {
    return keyOf<T>(b) >= keyOf<T>(a) ? 1 : 0;
}

template <typename T>
int64_t childIndexInNode(const OvTreeConfiguration*, const OvTreeNode* node, const void* key) {
    const auto* n = reinterpret_cast<const OvBinaryTreeNode*>(node);
    return keyOf<T>(key) >= keyOf<T>(&n->key) ? 1 : 0;
}

template <typename T> bool keysEqual(const void* a, const void* b) {
    return keyOf<T>(a) == keyOf<T>(b);
}
template <typename T> bool keyLower(const void* a, const void* b) {
    return keyOf<T>(a) < keyOf<T>(b);
}
template <typename T> bool keyLowerOrEqual(const void* a, const void* b) {
    return keyOf<T>(a) <= keyOf<T>(b);
}
template <typename T> void assignKey(void* to, const void* from) {
    *static_cast<T*>(to) = keyOf<T>(from);
}
template <typename T> bool keyWithin(const void* key, const void* lower, const void* upper) {
    return keyOf<T>(lower) <= keyOf<T>(key) && keyOf<T>(key) < keyOf<T>(upper);
}
template <typename T>
bool keyBelongsToLeaf(const OvTreeConfiguration*, const OvTreeLeaf* leaf, const void* key) {
    return keyOf<T>(key) == keyOf<T>(&reinterpret_cast<const OvBinaryTreeLeaf*>(leaf)->key);
}

template <typename T> void setKeyCallbacks(OvTreeConfiguration* c) {
    c->childIndexOfKey = childIndexOfKey<T>;
    c->childIndexInNode = childIndexInNode<T>;
    c->keysEqual = keysEqual<T>;
    c->keyLower = keyLower<T>;
    c->keyLowerOrEqual = keyLowerOrEqual<T>;
    c->assignKey = assignKey<T>;
    c->keyWithin = keyWithin<T>;
    c->keyBelongsToLeaf = keyBelongsToLeaf<T>;
}

void deleteNode(OvTreeNode* node) {
    ovDelete(node);
}
void deleteLeaf(OvTreeLeaf* leaf) {
    ovDelete(leaf);
}

OvTreeNode* parentOf(OvBinaryTreeNode* node) {
    return node->head.head.parent;
}

int64_t sideOf(OvTreeItem* item) {
    return ovTreeChildren(item->parent)[1] == item ? 1 : 0;
}

/*
 * Balance as right height minus left height.
 */
int balanceFactor(const OvBinaryTreeNode* node) {
    return static_cast<int>(ovTreeBalance(&node->head)) - 1;
}
void setBalanceFactor(OvBinaryTreeNode* node, int factor) {
    OV_ASSERT(factor >= -1 && factor <= 1 && "AVL balance out of range");
    ovSetTreeBalance(&node->head, static_cast<uint32_t>(factor + 1));
}

/*
 * The two rotated nodes get their data from their new children, the lower one first; the
 * ancestors then learn of the change through the usual bubbling from the upper one's
 * parent. Refreshing both before bubbling keeps the ancestors right even for an updater
 * whose "changed" answer compares with data the parent never saw.
 */
void settleRotation(OvTree* tree, OvBinaryTreeNode* lower, OvBinaryTreeNode* upper) {
    if (!tree->configuration->nodeUpdater) return;
    ovRefreshTreeNode(tree, &lower->head);
    ovRefreshTreeNode(tree, &upper->head);
    OvTreeNode* parent = parentOf(upper);
    if (parent) ovUpdateTreeLeaf(tree, parent, sideOf(asItem(upper)));
}

/*
 * Single rotations. The child on side 1 (left rotation) or 0 (right rotation) takes x's
 * place and is returned. *bx and *bc hold the balances (right height minus left height)
 * of x and of that child before and receive them after; they are plain integers because
 * a rebalanced node is two levels out of balance, which the stored bits cannot hold.
 */
OvBinaryTreeNode* rotateLeft(OvTree* tree, OvBinaryTreeNode* x, int* bx, int* bc) {
    OvBinaryTreeNode* c = asNode(x->children[1]);
    OvTreeItem* inner = c->children[0];
    bool innerLeaf = ovTreeChildIsLeaf(&c->head, 0);
    ovReplaceTreeItem(tree, asItem(x), asItem(c), false);
    ovSetTreeChild(&x->head, 1, inner, innerLeaf);
    ovSetTreeChild(&c->head, 0, asItem(x), false);
    *bx = *bx - 1 - std::max(*bc, 0);
    *bc = *bc - 1 + std::min(*bx, 0);
    settleRotation(tree, x, c);
    return c;
}

OvBinaryTreeNode* rotateRight(OvTree* tree, OvBinaryTreeNode* x, int* bx, int* bc) {
    OvBinaryTreeNode* c = asNode(x->children[0]);
    OvTreeItem* inner = c->children[1];
    bool innerLeaf = ovTreeChildIsLeaf(&c->head, 1);
    ovReplaceTreeItem(tree, asItem(x), asItem(c), false);
    ovSetTreeChild(&x->head, 0, inner, innerLeaf);
    ovSetTreeChild(&c->head, 1, asItem(x), false);
    *bx = *bx + 1 - std::min(*bc, 0);
    *bc = *bc + 1 + std::max(*bx, 0);
    settleRotation(tree, x, c);
    return c;
}

/*
 * Rotates x, two levels heavier on side heavy (0 left, 1 right), back into balance: a
 * single rotation when the child on that side leans the same way (or is balanced and
 * singleWhenBalanced is set), else a double one. Returns the node now in x's place.
 */
OvBinaryTreeNode* rotateHeavy(OvTree* tree, OvBinaryTreeNode* x, int64_t heavy,
                              bool singleWhenBalanced) {
    OvBinaryTreeNode* c = asNode(x->children[heavy]);
    int bx = heavy ? 2 : -2;
    int bc = balanceFactor(c);
    int lean = heavy ? 1 : -1;
    if (bc == lean || (bc == 0 && singleWhenBalanced)) {
        OvBinaryTreeNode* top =
            heavy ? rotateLeft(tree, x, &bx, &bc) : rotateRight(tree, x, &bx, &bc);
        setBalanceFactor(x, bx);
        setBalanceFactor(top, bc);
        return top;
    }
    OvBinaryTreeNode* g = asNode(c->children[1 - heavy]);
    int bg = balanceFactor(g);
    if (heavy)
        rotateRight(tree, c, &bc, &bg);
    else
        rotateLeft(tree, c, &bc, &bg);
    OvBinaryTreeNode* top = heavy ? rotateLeft(tree, x, &bx, &bg) : rotateRight(tree, x, &bx, &bg);
    setBalanceFactor(c, bc);
    setBalanceFactor(x, bx);
    setBalanceFactor(top, bg);
    return top;
}

/*
 * The walk after an insertion: side is the child of x whose subtree grew. With
 * d = balance + 2 x side, 1 and 3 tilt the node and go on, 2 evens it and stops, 0 and 4
 * rotate, which restores the height the subtree had before, so the walk stops.
 */
void rebalanceAfterInsert(OvTree* tree, OvBinaryTreeNode* x, int64_t side) {
    while (x) {
        uint32_t d = ovTreeBalance(&x->head) + 2 * static_cast<uint32_t>(side);
        switch (d) {
        case 1:
            ovSetTreeBalance(&x->head, OV_TREE_LEFT_HEAVY);
            break;
        case 3:
            ovSetTreeBalance(&x->head, OV_TREE_RIGHT_HEAVY);
            break;
        case 2:
            ovSetTreeBalance(&x->head, OV_TREE_BALANCED);
            return;
        default:
            rotateHeavy(tree, x, d == 4 ? 1 : 0, false);
            return;
        }
        OvTreeNode* parent = parentOf(x);
        if (!parent) return;
        side = sideOf(asItem(x));
        x = reinterpret_cast<OvBinaryTreeNode*>(parent);
    }
}

/*
 * The walk after a removal: side is the child of x whose subtree shrank. A rotation whose
 * heavy child was balanced leaves the subtree as high as before, so only then the walk
 * stops after rotating.
 */
void rebalanceAfterRemove(OvTree* tree, OvBinaryTreeNode* x, int64_t side) {
    while (x) {
        uint32_t balance = ovTreeBalance(&x->head);
        uint32_t shrinkingHeavy = side == 0 ? OV_TREE_LEFT_HEAVY : OV_TREE_RIGHT_HEAVY;
        uint32_t otherHeavy = side == 0 ? OV_TREE_RIGHT_HEAVY : OV_TREE_LEFT_HEAVY;
        OvBinaryTreeNode* top = x;
        if (balance == shrinkingHeavy) {
            ovSetTreeBalance(&x->head, OV_TREE_BALANCED);
        } else if (balance == OV_TREE_BALANCED) {
            ovSetTreeBalance(&x->head, otherHeavy);
            return;
        } else {
            bool childBalanced =
                ovTreeBalance(&asNode(x->children[1 - side])->head) == OV_TREE_BALANCED;
            top = rotateHeavy(tree, x, 1 - side, true);
            if (childBalanced) return;
        }
        OvTreeNode* parent = parentOf(top);
        if (!parent) return;
        side = sideOf(asItem(top));
        x = reinterpret_cast<OvBinaryTreeNode*>(parent);
    }
}

/*
 * Finds the leaf next to which a new leaf goes when the caller named a node (or nothing):
 * by key from that node, or its leftmost or rightmost leaf for the positions left of and
 * right of it.
 */
OvTreeItem* leafUnder(OvTree* tree, OvTreeItem* item, const void* key, int32_t position) {
    const OvTreeConfiguration* c = tree->configuration;
    while (!ovIsTreeItemLeaf(tree, item)) {
        OvBinaryTreeNode* node = asNode(item);
        int64_t i;
        if (position == OV_TREE_LEFT_OF)
            i = 0;
        else if (position == OV_TREE_RIGHT_OF || !c->childIndexInNode)
            i = 1;
        else
            i = c->childIndexInNode(c, &node->head, key);
        item = node->children[i];
    }
    return item;
}

/*
 * A new node takes the place of the existing leaf and holds it and the new leaf in key or
 * position order; its key is that of its right child, so that keys at or above it go right.
 */
OvTreeLeaf* insertLeaf(OvTree* tree, OvTreeItem* at, const void* key, void* content,
                       int32_t position) {
    const OvTreeConfiguration* c = tree->configuration;
    auto* leaf = ovNewStructOf<OvBinaryTreeLeaf>(&ovBinaryTreeLeafType);
    leaf->head.head.parent = nullptr;
    leaf->key.d = 0;
    leaf->leafData = nullptr;
    OvOnFailure dropLeaf{[&] { ovDiscardTreeLeaf(c, &leaf->head); }};
    if (c->assignKey) c->assignKey(&leaf->key, key);
    leaf->leafData = ovMakeTreeLeafData(c, c->assignKey ? &leaf->key : key, content);
    OvTreeItem* l = &leaf->head.head;
    if (!tree->root) {
        tree->root = l;
        tree->flags |= 1;
        return &leaf->head;
    }

    OvTreeItem* e = leafUnder(tree, at ? at : tree->root, key, position);
    bool right;
    if (position == OV_TREE_LEFT_OF)
        right = false;
    else if (position == OV_TREE_RIGHT_OF)
        right = true;
    else {
        OV_ASSERT(c->childIndexOfKey && "a tree without keys inserts left of or right of");
        right = !c->childIndexOfKey || c->childIndexOfKey(c, &asLeaf(e)->key, &leaf->key, 0) == 1;
    }

    // The node and its data are made before anything is linked: running out of memory for
    // either leaves the tree as it was (and the content the caller's).
    auto* n = ovNewStructOf<OvBinaryTreeNode>(&ovBinaryTreeNodeType);
    n->head.head.parent = nullptr;
    n->head.flags = OV_TREE_BALANCED << OV_TREE_BALANCE_SHIFT;
    OvTreeItem* rightChild = right ? l : e;
    n->key.d = 0;
    if (c->assignKey) c->assignKey(&n->key, &asLeaf(rightChild)->key);
    try {
        n->nodeData = ovMakeTreeNodeData(c, &n->key);
    } catch (const std::bad_alloc&) {
        ovDelete(n);
        throw;
    }
    OvTreeNode* formerParent = e->parent;
    int64_t formerSide = formerParent ? sideOf(e) : -1;
    ovReplaceTreeItem(tree, e, asItem(n), false);
    ovSetTreeChild(&n->head, 0, right ? e : l, true);
    ovSetTreeChild(&n->head, 1, rightChild, true);
    ovSettleNewTreeNode(tree, &n->head);
    if ((c->flags & OV_TREE_AVL) && formerParent)
        rebalanceAfterInsert(tree, reinterpret_cast<OvBinaryTreeNode*>(formerParent), formerSide);
    return &leaf->head;
}

/*
 * The sibling takes the parent's place; the parent node goes. The result is the
 * grandparent, the lowest node whose children changed.
 */
OvTreeNode* removeLeaf(OvTree* tree, OvTreeLeaf* leaf) {
    const OvTreeConfiguration* c = tree->configuration;
    OvTreeItem* l = &leaf->head;
    OvTreeNode* p = l->parent;
    if (!p) {
        tree->root = nullptr;
        tree->flags &= ~1;
        ovDestroyTreeLeaf(c, leaf);
        return nullptr;
    }
    int64_t side = sideOf(l);
    OvTreeItem* sibling = ovTreeChildren(p)[1 - side];
    bool siblingLeaf = ovTreeChildIsLeaf(p, 1 - side);
    OvTreeNode* g = p->head.parent;
    int64_t parentSide = g ? sideOf(&p->head) : -1;
    ovReplaceTreeItem(tree, &p->head, sibling, siblingLeaf);
    ovDestroyTreeNodeOnly(c, p);
    if ((c->flags & OV_TREE_AVL) && g)
        rebalanceAfterRemove(tree, reinterpret_cast<OvBinaryTreeNode*>(g), parentSide);
    ovDestroyTreeLeaf(c, leaf);
    return g;
}

/*
 * Climbs from the leaf to the lowest node from which a search reaches the key's leaf:
 * one with the key itself, or one below which node keys bound the key on both sides.
 * Null (search from the root) when the climb passes the root.
 */
OvTreeNode* locateFromLeaf(OvTree* tree, OvTreeLeaf* leaf, const void* key) {
    const OvTreeConfiguration* c = tree->configuration;
    OvTreeItem* item = &leaf->head;
    const void* lower = nullptr;
    const void* upper = nullptr;
    for (OvTreeNode* node = item->parent; node; item = &node->head, node = node->head.parent) {
        const void* nodeKey = &reinterpret_cast<OvBinaryTreeNode*>(node)->key;
        if (c->keysEqual(key, nodeKey)) return node;
        if (ovTreeChildren(node)[1] == item)
            lower = nodeKey;
        else
            upper = nodeKey;
        if (lower && upper && c->keyWithin(key, lower, upper)) return node;
    }
    return nullptr;
}

} // namespace

void ovFillBinaryTreeConfiguration(OvTreeConfiguration* c) {
    c->childCount = 2;
    c->leafKeyOffset = offsetof(OvBinaryTreeLeaf, key);
    c->nodeKeyOffset = offsetof(OvBinaryTreeNode, key);
    c->leafDataOffset = offsetof(OvBinaryTreeLeaf, leafData);
    c->nodeDataOffset = offsetof(OvBinaryTreeNode, nodeData);
    c->deleteNode = deleteNode;
    c->deleteLeaf = deleteLeaf;
    c->removeLeaf = removeLeaf;
    c->insertLeaf = insertLeaf;
    bool keyed = true;
    switch (c->flags & OV_TREE_KEY_MASK) {
    case OV_TREE_KEY_DOUBLE:
        setKeyCallbacks<double>(c);
        break;
    case OV_TREE_KEY_INT32:
        setKeyCallbacks<int32_t>(c);
        break;
    case OV_TREE_KEY_UINT32:
        setKeyCallbacks<uint32_t>(c);
        break;
    default:
        keyed = false;
        break;
    }
    if (keyed) c->locateFromLeaf = locateFromLeaf;
}
