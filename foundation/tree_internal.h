// Record layouts of the three tree kinds and the helpers that the generic engine
// (tree.cpp), the binary kind (tree_binary.cpp) and the spatial kinds (tree_spatial.cpp)
// share. Nothing outside the tree module includes this, apart from tests that check the
// shape of a tree.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/tree.h"

// Scalar key of a binary tree; which member is live follows the key type.
union OvBinaryTreeKey {
    double d;
    int32_t i;
    uint32_t u;
};

struct OvBinaryTreeNode {
    OvTreeNode head;
    OvTreeItem* children[2];
    OvBinaryTreeKey key; // every key of the right subtree is >= it, of the left one below it
    void* nodeData;
};

struct OvBinaryTreeLeaf {
    OvTreeLeaf head;
    OvBinaryTreeKey key;
    void* leafData;
};

// Quadtree (D = 2) and octree (D = 3) records.
template <int D> struct OvSpatialTreeNode {
    OvTreeNode head;
    OvTreeItem* children[1 << D];
    double origin[D]; // the node covers [origin, origin + 2^(childExponent + 1)) per axis
    void* nodeData;
    int32_t childExponent; // children cover 2^childExponent per axis
};

template <int D> struct OvSpatialTreeLeaf {
    OvTreeLeaf head;
    double origin[D]; // a multiple of 2^exponent per axis
    void* leafData;
    int32_t exponent; // the leaf covers [origin, origin + 2^exponent) per axis
};

typedef OvSpatialTreeNode<2> OvQuadTreeNode;
typedef OvSpatialTreeLeaf<2> OvQuadTreeLeaf;
typedef OvSpatialTreeNode<3> OvOctTreeNode;
typedef OvSpatialTreeLeaf<3> OvOctTreeLeaf;

// The generic code reaches the children of every kind right after the common node head.
static_assert(offsetof(OvBinaryTreeNode, children) == sizeof(OvTreeNode));
static_assert(offsetof(OvQuadTreeNode, children) == sizeof(OvTreeNode));
static_assert(offsetof(OvOctTreeNode, children) == sizeof(OvTreeNode));

extern OvTypeInfo ovTreeConfigurationType;
extern OvTypeInfo ovBinaryTreeNodeType;
extern OvTypeInfo ovBinaryTreeLeafType;
extern OvTypeInfo ovQuadTreeNodeType;
extern OvTypeInfo ovQuadTreeLeafType;
extern OvTypeInfo ovOctTreeNodeType;
extern OvTypeInfo ovOctTreeLeafType;

// Balance of binary nodes in bits 16-17 of the node flags.
enum : uint32_t {
    OV_TREE_LEFT_HEAVY = 0,
    OV_TREE_BALANCED = 1,
    OV_TREE_RIGHT_HEAVY = 2,
};
inline constexpr uint32_t OV_TREE_BALANCE_SHIFT = 16;
inline constexpr uint32_t OV_TREE_BALANCE_MASK = 3u << OV_TREE_BALANCE_SHIFT;
inline constexpr uint32_t OV_TREE_LEAF_BITS = 0xffu; // child-is-leaf bits (at most 8 children)

inline uint32_t ovTreeBalance(const OvTreeNode* node) {
    return (node->flags & OV_TREE_BALANCE_MASK) >> OV_TREE_BALANCE_SHIFT;
}
inline void ovSetTreeBalance(OvTreeNode* node, uint32_t balance) {
    node->flags = (node->flags & ~OV_TREE_BALANCE_MASK) | (balance << OV_TREE_BALANCE_SHIFT);
}

inline OvTreeItem** ovTreeChildren(OvTreeNode* node) {
    return reinterpret_cast<OvTreeItem**>(reinterpret_cast<char*>(node) + sizeof(OvTreeNode));
}
inline OvTreeItem* const* ovTreeChildren(const OvTreeNode* node) {
    return reinterpret_cast<OvTreeItem* const*>(reinterpret_cast<const char*>(node) +
                                                sizeof(OvTreeNode));
}
inline bool ovTreeChildIsLeaf(const OvTreeNode* node, int64_t index) {
    return (node->flags >> index) & 1u;
}

inline void* ovTreeLeafKey(const OvTreeConfiguration* c, OvTreeLeaf* leaf) {
    return reinterpret_cast<char*>(leaf) + c->leafKeyOffset;
}
inline void* ovTreeNodeKey(const OvTreeConfiguration* c, OvTreeNode* node) {
    return reinterpret_cast<char*>(node) + c->nodeKeyOffset;
}
inline void** ovTreeLeafDataSlot(const OvTreeConfiguration* c, OvTreeLeaf* leaf) {
    return reinterpret_cast<void**>(reinterpret_cast<char*>(leaf) + c->leafDataOffset);
}
inline void** ovTreeNodeDataSlot(const OvTreeConfiguration* c, OvTreeNode* node) {
    return reinterpret_cast<void**>(reinterpret_cast<char*>(node) + c->nodeDataOffset);
}

// Puts item into slot index of node (leaf bit as given) and makes node its parent.
void ovSetTreeChild(OvTreeNode* node, int64_t index, OvTreeItem* item, bool isLeaf);
// Puts item where old was: into old's slot in its parent, or at the root.
void ovReplaceTreeItem(OvTree* tree, OvTreeItem* old, OvTreeItem* item, bool isLeaf);
// Runs the updater once on node over all its children; returns whether its data changed.
bool ovRefreshTreeNode(OvTree* tree, OvTreeNode* node);
// Brings a node that was just made into line: its own data first, then its ancestors. Used
// because the updater judges "changed" against the constructor's data, which says nothing
// about what the parent last saw in that slot.
void ovSettleNewTreeNode(OvTree* tree, OvTreeNode* node);
// Runs the leaf-data constructor (or stores the content as it is).
void* ovMakeTreeLeafData(const OvTreeConfiguration* c, const void* key, void* content);
// Node data from the node-data constructor (null without one).
void* ovMakeTreeNodeData(const OvTreeConfiguration* c, const void* key);
// Gives the leaf data to the leaf-data destructor and the leaf back to its pool.
void ovDestroyTreeLeaf(const OvTreeConfiguration* c, OvTreeLeaf* leaf);
// Gives the node data to the node-data destructor and the node back to its pool.
void ovDestroyTreeNodeOnly(const OvTreeConfiguration* c, OvTreeNode* node);
// Gives back a leaf that was never linked (memory ran out while it was inserted): the data
// that the constructor made goes with it, content that the caller handed in stays theirs.
void ovDiscardTreeLeaf(const OvTreeConfiguration* c, OvTreeLeaf* leaf);

// Fill the structure callbacks, offsets and child count of a new configuration.
void ovFillBinaryTreeConfiguration(OvTreeConfiguration* c);
void ovFillSpatialTreeConfiguration(OvTreeConfiguration* c);
