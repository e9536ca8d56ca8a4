// One tree engine for three kinds of tree: binary trees with a scalar key (optionally
// AVL-balanced, or without keys and ordered by insertion position), quadtrees and octrees.
// A shared configuration decides the kind, how keys compare and what summary data the inner
// nodes carry; every change re-runs the node updater bottom-up until nothing changes.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"

struct OvTreeNode;

// Common head of nodes and leaves.
struct OvTreeItem {
    OvTreeNode* parent; // null at the root
};

// Generic node head; the kind-specific node records continue with their children, key,
// node data and (spatial kinds) child size exponent at the configuration's offsets.
struct OvTreeNode {
    OvTreeItem head;
    uint32_t flags; // bit i: child i is a leaf; bits 16-17 AVL balance (0 left, 1 even, 2 right)
};

// Generic leaf head; key and leaf data follow at the configuration's offsets.
struct OvTreeLeaf {
    OvTreeItem head;
};

// Configuration flags.
enum : int32_t {
    OV_TREE_KEY_NONE = 0,       // no key: ordered by insertion position
    OV_TREE_KEY_DOUBLE = 1,     // double keys (the only key type of spatial trees)
    OV_TREE_KEY_INT32 = 16,     // int32 keys
    OV_TREE_KEY_UINT32 = 32,    // uint32 keys
    OV_TREE_KEY_MASK = 0xff,    // the key type bits
    OV_TREE_AVL = 0x100,        // AVL balancing of binary trees
    OV_TREE_QUAD = 0x200,       // quadtree
    OV_TREE_OCT = 0x400,        // octree
    OV_TREE_ROOT_NODE = 0x1000, // spatial trees: the root is always a node
    OV_TREE_IN_USE = 0x8000,    // set when a tree first takes the configuration
};

// Binary insertion positions for ovAddTreeLeaf.
enum : int32_t {
    OV_TREE_BY_KEY = 0,   // by key order
    OV_TREE_LEFT_OF = 1,  // left of the item
    OV_TREE_RIGHT_OF = 2, // right of the item
};

// Child index handed to the updater when any or all children may have changed.
inline constexpr int64_t OV_TREE_ANY_CHILD = 0x0FFFFFFF;

typedef void* (*OvTreeLeafDataConstructor)(const void* key, void* content);
typedef void* (*OvTreeNodeDataConstructor)(const void* key);
typedef void (*OvTreeDataDestructor)(void* data);
// Recomputes node data from the child data (leaf data of leaf children, node data of node
// children, null for empty slots); returns whether the node data changed.
typedef bool (*OvTreeNodeUpdater)(void* nodeData, void** childData, int64_t changedChild,
                                  uint16_t childIsLeafMask);
typedef void (*OvTreeUsageCallback)(void* userData);

struct OvTree;
struct OvTreeIterator;
struct OvTreeIterationInfo;

// Shared, reference-counted description of one sort of tree. Structure callbacks are
// filled by ovNewTreeConfiguration; the user callbacks are set by the caller before the
// first tree takes the configuration.
struct OvTreeConfiguration {
    int32_t flags;
    uint64_t childCount;     // 2, 4 or 8
    uint64_t leafKeyOffset;  // byte offset of the key within a leaf
    uint64_t nodeKeyOffset;  // ... within a node
    uint64_t leafDataOffset; // byte offset of the leaf data within a leaf
    uint64_t nodeDataOffset; // ... of the node data within a node
    void* dataBlock; // malloc block owned (freed) by the configuration; spatial trees: int32 leaf
                     // size exponent

    // Structure callbacks.
    int64_t (*childIndexOfKey)(const OvTreeConfiguration* c, const void* a, const void* b,
                               int32_t exponent);
    int64_t (*childIndexInNode)(const OvTreeConfiguration* c, const OvTreeNode* node,
                                const void* key);
    bool (*keysEqual)(const void* a, const void* b);
    bool (*keyLower)(const void* a, const void* b);
    bool (*keyLowerOrEqual)(const void* a, const void* b);
    void (*assignKey)(void* to, const void* from);
    bool (*keyWithin)(const void* key, const void* lower, const void* upper);
    bool (*keyInsideNode)(const OvTreeConfiguration* c, const OvTreeNode* node, const void* key);
    bool (*keyBelongsToLeaf)(const OvTreeConfiguration* c, const OvTreeLeaf* leaf, const void* key);
    bool (*nodeOverlapsLimits)(const OvTreeConfiguration* c, const OvTreeNode* node,
                               const void* lower, const void* upper);
    bool (*leafOverlapsLimits)(const OvTreeConfiguration* c, const OvTreeLeaf* leaf,
                               const void* lower, const void* upper);
    void (*deleteNode)(OvTreeNode* node);
    void (*deleteLeaf)(OvTreeLeaf* leaf);
    OvTreeNode* (*locateFromLeaf)(OvTree* tree, OvTreeLeaf* leaf, const void* key);
    OvTreeNode* (*removeLeaf)(OvTree* tree, OvTreeLeaf* leaf);
    OvTreeLeaf* (*insertLeaf)(OvTree* tree, OvTreeItem* at, const void* key, void* content,
                              int32_t position);

    // User callbacks.
    OvTreeUsageCallback attach;
    OvTreeUsageCallback detach;
    OvTreeLeafDataConstructor leafDataConstructor;
    OvTreeDataDestructor leafDataDestructor;
    OvTreeNodeDataConstructor nodeDataConstructor;
    OvTreeDataDestructor nodeDataDestructor;
    OvTreeNodeUpdater nodeUpdater;
    void* userData; // handed to attach and detach
};

// Embedded in its owner.
struct OvTree {
    OvTreeConfiguration* configuration; // retained while the tree exists
    OvTreeItem* root;                   // null for an empty tree
    int32_t flags;                      // bit 0: the root is a leaf
};

// On the caller's stack; made with ovInitTreeIterator (or an aggregate initialiser that
// leaves the later fields zero).
struct OvTreeIterator {
    OvTree* tree;
    OvTreeItem* current; // a leaf between calls; null before the first and after the last; a node
                         // after a removal
    OvTreeLeaf* removedNeighbours[2]; // after a removal: the leaves before [0] and after [1] the
                                      // removed one
    int32_t afterRemoval; // 1 after a removal: the next step resumes beside the removed leaf
};

// Direction and limits of a walk (on the caller's stack).
struct OvTreeIterationInfo {
    int32_t step;       // 1 forward, -1 backward
    int32_t firstChild; // 0 forward, child count - 1 backward
    int32_t endChild;   // child count forward, -1 backward
    const void* lower;  // limits, both null for the whole tree
    const void* upper;
    // Optional: a node or leaf whose data it refuses is passed over with all below it (a
    // walk that needs only what the node data say may lie below); it gets keepContext.
    bool (*keepData)(const void* data, const void* context) = nullptr;
    const void* keepContext = nullptr;
};

// Guided walk callbacks: given the caller's data and the item's node or leaf data, answer a
// child index to descend into, -1 to go up, -2 to stop.
typedef int64_t (*OvTreeNodeChooser)(void* data, void* nodeData);
typedef int64_t (*OvTreeLeafCapture)(void* data, void* leafData);

// Configurations.
OvTreeConfiguration* ovNewTreeConfiguration(int32_t flags); // reference count 1
// Quadtrees and octrees: leaves cover squares (cubes) of side 2^exponent. Puts the exponent
// in the configuration's data block; call before the first tree takes the configuration.
void ovSetTreeLeafSizeExponent(OvTreeConfiguration* configuration, int32_t exponent);

// Tree lifetime.
void ovInitTree(OvTree* tree, OvTreeConfiguration* configuration);
void ovEmptyTree(OvTree* tree); // destroys all items, calls detach, releases the configuration
void ovDestructTreeNode(OvTreeNode* node, OvTreeConfiguration* configuration);

// Iteration info for a whole-tree or limited walk.
OvTreeIterationInfo ovTreeIterationForward(const OvTree* tree, const void* lower = nullptr,
                                           const void* upper = nullptr);
OvTreeIterationInfo ovTreeIterationBackward(const OvTree* tree, const void* lower = nullptr,
                                            const void* upper = nullptr);

inline void ovInitTreeIterator(OvTreeIterator* it, OvTree* tree) {
    it->tree = tree;
    it->current = nullptr;
    it->removedNeighbours[0] = nullptr;
    it->removedNeighbours[1] = nullptr;
    it->afterRemoval = 0;
}

// Adding and finding.
// True when a leaf for the key existed (content replaced only with replace set); false when
// a new leaf was added. Either way the iterator is left on the leaf (null when a spatial
// key lies in no square: not finite or beyond the range of doubles).
bool ovAddTreeContent(OvTreeIterator* it, const void* key, void* content, bool replace);
// Inserts next to the item at (binary trees: by key, left of or right of it; a node or null
// stands for its subtree's leftmost or rightmost leaf, or the root's) and bubbles the node
// data; null when a spatial key lies in no square.
OvTreeLeaf* ovAddTreeLeaf(OvTree* tree, OvTreeItem* at, const void* key, void* content,
                          int32_t position);
// True when the iterator was moved to the leaf the key belongs to; otherwise it stands
// where the search ended (the last node, or the leaf that did not match).
bool ovLocateTreeKey(OvTreeIterator* it, const void* key, bool startAtCurrent);

// Walking.
// The next leaf in the info's direction that meets its limits; false (current null) after
// the last. Spatial limits are the closed box spanned by two corners in either order.
bool ovNextTreeIterator(OvTreeIterator* it, const OvTreeIterationInfo* info);
// Guided walk from the current item (the root when none); true when an answer was -2 (the
// iterator stays on that item); false when it left the root (current null) or named no child.
bool ovBubbleTreeIterator(OvTreeIterator* it, void* data, OvTreeNodeChooser nodeChooser,
                          OvTreeLeafCapture leafCapture);

// Node data.
// Bubbles from node upwards (childIndex: the child that changed, or OV_TREE_ANY_CHILD)
// until the updater reports no change.
void ovUpdateTreeLeaf(OvTree* tree, OvTreeNode* node, int64_t childIndex);
// Recomputes all node data below root bottom-up; returns whether root's data changed.
bool ovUpdateTree(OvTree* tree, OvTreeItem* root);

// Removes the iterator's current leaf (leaf data through the destructor), bubbles from the
// lowest changed node and leaves the iterator there (null when none); a following
// ovNextTreeIterator resumes with the leaf that followed (or preceded) the removed one.
void ovRemoveTreeIteratorCurrent(OvTreeIterator* it);

// Item access.
bool ovIsTreeItemLeaf(const OvTree* tree, const OvTreeItem* item);
int64_t ovGetTreeChildIndex(const OvTreeConfiguration* c, const OvTreeItem* item); // -1 at the root
OvTreeItem** ovGetTreeNodeChildren(OvTreeNode* node);
void* ovGetTreeLeafData(const OvTreeConfiguration* c, const OvTreeLeaf* leaf);
void ovSetTreeLeafData(const OvTreeConfiguration* c, OvTreeLeaf* leaf,
                       void* data); // no destructor run
void* ovGetTreeNodeData(const OvTreeConfiguration* c, const OvTreeNode* node);
const void* ovGetTreeLeafKey(const OvTreeConfiguration* c, const OvTreeLeaf* leaf);
const void* ovGetTreeNodeKey(const OvTreeConfiguration* c, const OvTreeNode* node);
// Leaf data of the iterator's current leaf (null when it is not on a leaf).
void* ovGetTreeIteratorData(const OvTreeIterator* it);
