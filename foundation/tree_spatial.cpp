// Quadtrees and octrees: sparse trees of squares (cubes) whose root grows outwards as far
// as the leaves reach. One template serves both; D is the number of axes.
#include <bit>
#include <cmath>
#include <cstdint>

#include "foundation/assert.h"
#include "foundation/tree_internal.h"

OvTypeInfo ovQuadTreeNodeType = OV_TYPE_INFO(OvQuadTreeNode, nullptr, 0);
OvTypeInfo ovQuadTreeLeafType = OV_TYPE_INFO(OvQuadTreeLeaf, nullptr, 0);
OvTypeInfo ovOctTreeNodeType = OV_TYPE_INFO(OvOctTreeNode, nullptr, 0);
OvTypeInfo ovOctTreeLeafType = OV_TYPE_INFO(OvOctTreeLeaf, nullptr, 0);

namespace {

// Beyond this child size exponent a node's side is no longer a finite double.
constexpr int32_t kLargestChildExponent = 1022;

template <int D> struct Kind;
template <> struct Kind<2> {
    static OvTypeInfo* nodeType() { return &ovQuadTreeNodeType; }
    static OvTypeInfo* leafType() { return &ovQuadTreeLeafType; }
};
template <> struct Kind<3> {
    static OvTypeInfo* nodeType() { return &ovOctTreeNodeType; }
    static OvTypeInfo* leafType() { return &ovOctTreeLeafType; }
};

/*
 * 2^exponent, asked for at every level of every search. Within the normal range of doubles
 * the power of two is its exponent field alone, which is what ldexp gives as well, without
 * the library call; the subnormal and overflowing ends go to ldexp.
 */
inline double side(int32_t exponent) {
    if (exponent >= -1022 && exponent <= 1023)
        return std::bit_cast<double>(static_cast<uint64_t>(exponent + 1023) << 52);
    return std::ldexp(1.0, exponent);
}

const double* coords(const void* key) {
    return static_cast<const double*>(key);
}

template <int D> OvSpatialTreeNode<D>* asNode(OvTreeItem* item) {
    return reinterpret_cast<OvSpatialTreeNode<D>*>(item);
}
template <int D> OvSpatialTreeLeaf<D>* asLeaf(OvTreeItem* item) {
    return reinterpret_cast<OvSpatialTreeLeaf<D>*>(item);
}

int32_t leafExponent(const OvTreeConfiguration* c) {
    OV_ASSERT(c->dataBlock && "set the leaf size exponent before the first leaf");
    return c->dataBlock ? *static_cast<const int32_t*>(c->dataBlock) : 0;
}

/*
 * Child index of b within a square at a whose children have side 2^exponent.
 */
template <int D> int64_t indexOf(const double* a, const double* b, int32_t exponent) {
    double s = side(exponent);
    int64_t index = 0;
    for (int i = 0; i < D; i++) {
        if (b[i] >= a[i] + s) index |= int64_t{1} << i;
    }
    return index;
}

/*
 * Whether key lies in the half-open square [origin, origin + s) on every axis.
 */
template <int D> bool insideSquare(const double* origin, double s, const double* key) {
    for (int i = 0; i < D; i++) {
        if (!(origin[i] <= key[i] && key[i] < origin[i] + s)) return false;
    }
    return true;
}

/*
 * Whether the half-open square [origin, origin + s) shares a point with the closed box
 * spanned by the two corners (in either order). Closed on the box's side, because the
 * callers pass the outermost cells they want, and a square starting exactly on the box's
 * far edge holds such a cell; a square ending exactly on its near edge holds none.
 */
template <int D>
bool squareMeetsBox(const double* origin, double s, const double* a, const double* b) {
    for (int i = 0; i < D; i++) {
        double lo = a[i] < b[i] ? a[i] : b[i];
        double hi = a[i] < b[i] ? b[i] : a[i];
        if (!(origin[i] <= hi && lo < origin[i] + s)) return false;
    }
    return true;
}

template <int D>
int64_t childIndexOfKey(const OvTreeConfiguration*, const void* a, const void* b,
                        int32_t exponent) {
    return indexOf<D>(coords(a), coords(b), exponent);
}

template <int D>
int64_t childIndexInNode(const OvTreeConfiguration*, const OvTreeNode* node, const void* key) {
    const auto* n = reinterpret_cast<const OvSpatialTreeNode<D>*>(node);
    return indexOf<D>(n->origin, coords(key), n->childExponent);
}

template <int D> bool keysEqual(const void* a, const void* b) {
    for (int i = 0; i < D; i++) {
        if (!(coords(a)[i] == coords(b)[i])) return false;
    }
    return true;
}
template <int D> bool keyLower(const void* a, const void* b) {
    for (int i = 0; i < D; i++) {
        if (!(coords(a)[i] < coords(b)[i])) return false;
    }
    return true;
}
template <int D> bool keyLowerOrEqual(const void* a, const void* b) {
    for (int i = 0; i < D; i++) {
        if (!(coords(a)[i] <= coords(b)[i])) return false;
    }
    return true;
}
template <int D> void assignKey(void* to, const void* from) {
    for (int i = 0; i < D; i++)
        static_cast<double*>(to)[i] = coords(from)[i];
}
template <int D> bool keyWithin(const void* key, const void* lower, const void* upper) {
    for (int i = 0; i < D; i++) {
        if (!(coords(lower)[i] <= coords(key)[i] && coords(key)[i] < coords(upper)[i]))
            return false;
    }
    return true;
}

template <int D>
bool keyInsideNode(const OvTreeConfiguration*, const OvTreeNode* node, const void* key) {
    const auto* n = reinterpret_cast<const OvSpatialTreeNode<D>*>(node);
    return insideSquare<D>(n->origin, side(n->childExponent + 1), coords(key));
}

template <int D>
bool keyBelongsToLeaf(const OvTreeConfiguration*, const OvTreeLeaf* leaf, const void* key) {
    const auto* l = reinterpret_cast<const OvSpatialTreeLeaf<D>*>(leaf);
    return insideSquare<D>(l->origin, side(l->exponent), coords(key));
}

template <int D>
bool nodeOverlapsLimits(const OvTreeConfiguration*, const OvTreeNode* node, const void* lower,
                        const void* upper) {
    const auto* n = reinterpret_cast<const OvSpatialTreeNode<D>*>(node);
    return squareMeetsBox<D>(n->origin, side(n->childExponent + 1), coords(lower), coords(upper));
}

template <int D>
bool leafOverlapsLimits(const OvTreeConfiguration*, const OvTreeLeaf* leaf, const void* lower,
                        const void* upper) {
    const auto* l = reinterpret_cast<const OvSpatialTreeLeaf<D>*>(leaf);
    return squareMeetsBox<D>(l->origin, side(l->exponent), coords(lower), coords(upper));
}

void deleteNode(OvTreeNode* node) {
    ovDelete(node);
}
void deleteLeaf(OvTreeLeaf* leaf) {
    ovDelete(leaf);
}

/*
 * The searches of the system start at the root; from a leaf, the climb simply stops at the
 * first node whose square holds the key.
 */
template <int D> OvTreeNode* locateFromLeaf(OvTree* tree, OvTreeLeaf* leaf, const void* key) {
    for (OvTreeNode* node = leaf->head.parent; node; node = node->head.parent) {
        if (keyInsideNode<D>(tree->configuration, node, key)) return node;
    }
    return nullptr;
}

template <int D> const double* originOf(OvTree* tree, OvTreeItem* item) {
    if (ovIsTreeItemLeaf(tree, item)) return asLeaf<D>(item)->origin;
    return asNode<D>(item)->origin;
}

template <int D>
OvSpatialTreeNode<D>* newNode(const OvTreeConfiguration* c, const double* origin,
                              int32_t childExponent) {
    auto* n = ovNewStructOf<OvSpatialTreeNode<D>>(Kind<D>::nodeType());
    n->head.head.parent = nullptr;
    n->head.flags = 0;
    for (int i = 0; i < (1 << D); i++)
        n->children[i] = nullptr;
    for (int i = 0; i < D; i++)
        n->origin[i] = origin[i];
    n->childExponent = childExponent;
    OvOnFailure dropNode{[&] { ovDelete(n); }};
    n->nodeData = ovMakeTreeNodeData(c, n->origin);
    return n;
}

/*
 * The square of a new root: from the old root's origin and child size exponent, doubled
 * step by step in a fixed spiral (left; down; down and left; in place; for octrees z goes
 * back in steps 3 to 6 of each eight) until it holds target. The old square is always one
 * quadrant of the next one, so the old root fits into the new one as a child. False when
 * the square would outgrow the doubles.
 */
template <int D> bool growSquare(double* origin, int32_t* childExponent, const double* target) {
    int32_t c = *childExponent;
    do {
        if (c >= kLargestChildExponent) return false;
        double h = side(c + 1);
        if ((c & 1) == 0) origin[0] -= h;
        if ((c & 3) == 1 || (c & 3) == 2) origin[1] -= h;
        if (D == 3 && (c & 7) >= 3 && (c & 7) <= 6) origin[2] -= h;
        c++;
    } while (!insideSquare<D>(origin, side(c + 1), target));
    *childExponent = c;
    return true;
}

/*
 * Places a new leaf for the square holding key. "at" is where a search ended (or null):
 * the walk climbs from there to the first node whose square holds the leaf, growing the
 * root when none does, and then, when the slot is taken, makes one node just deep enough
 * to separate the leaf from what is there.
 */
template <int D>
OvTreeLeaf* insertLeaf(OvTree* tree, OvTreeItem* at, const void* key, void* content, int32_t) {
    const OvTreeConfiguration* c = tree->configuration;
    int32_t e = leafExponent(c);
    double origin[D];
    for (int i = 0; i < D; i++) {
        origin[i] = std::ldexp(std::floor(std::ldexp(coords(key)[i], -e)), e);
        if (!std::isfinite(origin[i])) return nullptr; // no square holds it
    }
    bool rootNode = c->flags & OV_TREE_ROOT_NODE;

    OvSpatialTreeNode<D>* n = nullptr;
    bool grown = false;
    if (!tree->root && !rootNode) {
        // A lone leaf is the root.
    } else if (!tree->root || !at || !at->parent) {
        if (tree->root && !(tree->flags & 1)) n = asNode<D>(tree->root);
    } else {
        n = ovIsTreeItemLeaf(tree, at) ? asNode<D>(&at->parent->head) : asNode<D>(at);
    }
    while (n && !keyInsideNode<D>(c, &n->head, origin))
        n = reinterpret_cast<OvSpatialTreeNode<D>*>(n->head.head.parent);
    if (!n && (tree->root || rootNode)) {
        OvTreeItem* old = tree->root;
        double grownOrigin[D];
        int32_t exponent = e - 1; // a leaf is as wide as the children of such a node
        if (old) {
            const double* from = originOf<D>(tree, old);
            for (int i = 0; i < D; i++)
                grownOrigin[i] = from[i];
            if (!(tree->flags & 1))
                exponent = asNode<D>(old)->childExponent;
            else
                exponent = asLeaf<D>(old)->exponent - 1;
        } else {
            for (int i = 0; i < D; i++)
                grownOrigin[i] = origin[i];
        }
        if (!growSquare<D>(grownOrigin, &exponent, origin)) return nullptr;
        n = newNode<D>(c, grownOrigin, exponent);
        if (old) {
            bool oldLeaf = tree->flags & 1;
            ovSetTreeChild(&n->head, indexOf<D>(n->origin, originOf<D>(tree, old), exponent), old,
                           oldLeaf);
        }
        tree->root = &n->head.head;
        tree->flags &= ~1;
        grown = true;
    }
    // A caller that names a node high above the leaf's place gets it found below.
    while (n) {
        int64_t i = indexOf<D>(n->origin, origin, n->childExponent);
        OvTreeItem* child = n->children[i];
        if (!child || ovTreeChildIsLeaf(&n->head, i) ||
            !keyInsideNode<D>(c, reinterpret_cast<OvTreeNode*>(child), origin))
            break;
        n = asNode<D>(child);
    }

    int64_t slot = n ? indexOf<D>(n->origin, origin, n->childExponent) : 0;
    OvTreeItem* taken = n ? n->children[slot] : nullptr;
    bool takenLeaf = n && taken && ovTreeChildIsLeaf(&n->head, slot);
    if (takenLeaf && keysEqual<D>(asLeaf<D>(taken)->origin, origin)) {
        OV_ASSERT(false && "the square already has its leaf");
        return &asLeaf<D>(taken)->head;
    }

    auto* leaf = ovNewStructOf<OvSpatialTreeLeaf<D>>(Kind<D>::leafType());
    leaf->head.head.parent = nullptr;
    for (int i = 0; i < D; i++)
        leaf->origin[i] = origin[i];
    leaf->exponent = e;
    leaf->leafData = nullptr;
    // Until it is linked below, running out of memory gives the leaf back.
    OvOnFailure dropLeaf{[&] { ovDiscardTreeLeaf(c, &leaf->head); }};
    leaf->leafData = ovMakeTreeLeafData(c, leaf->origin, content);
    OvTreeItem* l = &leaf->head.head;
    if (!n) {
        tree->root = l;
        tree->flags |= 1;
        return &leaf->head;
    }
    if (!taken) {
        ovSetTreeChild(&n->head, slot, l, true);
        if (grown) ovRefreshTreeNode(tree, &n->head);
        return &leaf->head;
    }

    const double* takenOrigin = originOf<D>(tree, taken);
    double o[D];
    for (int i = 0; i < D; i++)
        o[i] = n->origin[i];
    int32_t exponent = n->childExponent;
    for (;;) {
        int64_t i = indexOf<D>(o, origin, exponent);
        if (i != indexOf<D>(o, takenOrigin, exponent) || exponent < e) break;
        for (int axis = 0; axis < D; axis++) {
            if ((i >> axis) & 1) o[axis] += side(exponent);
        }
        exponent--;
    }
    OV_ASSERT(exponent >= e && "distinct squares part at the leaf size at the latest");
    OvSpatialTreeNode<D>* m = newNode<D>(c, o, exponent);
    ovSetTreeChild(&n->head, slot, &m->head.head, false);
    ovSetTreeChild(&m->head, indexOf<D>(o, takenOrigin, exponent), taken, takenLeaf);
    ovSetTreeChild(&m->head, indexOf<D>(o, origin, exponent), l, true);
    // New nodes hold constructor data that no parent has seen; bring them and the nodes
    // above into line before the usual bubbling from the leaf.
    ovRefreshTreeNode(tree, &m->head);
    if (grown)
        ovRefreshTreeNode(tree, &n->head);
    else
        ovUpdateTreeLeaf(tree, &n->head, slot);
    return &leaf->head;
}

/*
 * Empties the leaf's slot, then lets every node left with one child give way to it,
 * climbing while that happens. Under the root-node option the root stays with one child
 * and goes only with the last one. Returns the node where the walk stopped.
 */
template <int D> OvTreeNode* removeLeaf(OvTree* tree, OvTreeLeaf* leaf) {
    const OvTreeConfiguration* c = tree->configuration;
    OvTreeItem* l = &leaf->head;
    OvTreeNode* node = l->parent;
    if (!node) {
        tree->root = nullptr;
        tree->flags &= ~1;
        ovDestroyTreeLeaf(c, leaf);
        return nullptr;
    }
    ovSetTreeChild(node, ovGetTreeChildIndex(c, l), nullptr, false);
    OvTreeNode* result = nullptr;
    while (node) {
        OvTreeItem** children = ovTreeChildren(node);
        int count = 0;
        int64_t only = -1;
        for (int i = 0; i < (1 << D); i++) {
            if (children[i]) {
                count++;
                only = i;
            }
        }
        if (count >= 2 || (count == 1 && !node->head.parent && (c->flags & OV_TREE_ROOT_NODE))) {
            result = node;
            break;
        }
        OvTreeNode* parent = node->head.parent;
        OvTreeItem* child = count ? children[only] : nullptr;
        bool childLeaf = count && ovTreeChildIsLeaf(node, only);
        ovReplaceTreeItem(tree, &node->head, child, childLeaf);
        ovDestroyTreeNodeOnly(c, node);
        if (!parent && child && !childLeaf) result = reinterpret_cast<OvTreeNode*>(child);
        node = parent;
    }
    ovDestroyTreeLeaf(c, leaf);
    return result;
}

template <int D> void fill(OvTreeConfiguration* c) {
    c->childCount = 1 << D;
    c->leafKeyOffset = offsetof(OvSpatialTreeLeaf<D>, origin);
    c->nodeKeyOffset = offsetof(OvSpatialTreeNode<D>, origin);
    c->leafDataOffset = offsetof(OvSpatialTreeLeaf<D>, leafData);
    c->nodeDataOffset = offsetof(OvSpatialTreeNode<D>, nodeData);
    c->deleteNode = deleteNode;
    c->deleteLeaf = deleteLeaf;
    c->removeLeaf = removeLeaf<D>;
    c->insertLeaf = insertLeaf<D>;
    if ((c->flags & OV_TREE_KEY_MASK) != OV_TREE_KEY_DOUBLE) return;
    c->childIndexOfKey = childIndexOfKey<D>;
    c->childIndexInNode = childIndexInNode<D>;
    c->keysEqual = keysEqual<D>;
    c->keyLower = keyLower<D>;
    c->keyLowerOrEqual = keyLowerOrEqual<D>;
    c->assignKey = assignKey<D>;
    c->keyWithin = keyWithin<D>;
    c->keyInsideNode = keyInsideNode<D>;
    c->keyBelongsToLeaf = keyBelongsToLeaf<D>;
    c->nodeOverlapsLimits = nodeOverlapsLimits<D>;
    c->leafOverlapsLimits = leafOverlapsLimits<D>;
    c->locateFromLeaf = locateFromLeaf<D>;
}

} // namespace

void ovFillSpatialTreeConfiguration(OvTreeConfiguration* c) {
    if (c->flags & OV_TREE_QUAD)
        fill<2>(c);
    else
        fill<3>(c);
}
