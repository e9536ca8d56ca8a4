/*
 * Runs trees whose shape and key rules come from a configuration: the code here searches, walks
 * and keeps node data current, while callbacks such as insertLeaf and removeLeaf change the
 * structure. Leaves and inner nodes are both handled as OvTreeItem pointers, and a bit in the
 * parent's flags, or bit 0 of the tree's flags for the root, decides which cast is right. Adding
 * searches first, hands the item where the search ended to insertLeaf, then recomputes node data
 * from the new leaf's parent upward. An iterator keeps its current item between calls and, after a
 * removal, the two neighbouring leaves from which the next step resumes. A tree has to be
 * initialised before use and emptied at the end, which gives up its hold on the shared
 * configuration.
 */
#include "foundation/tree.h"
#include "foundation/runtime.h"

#include <cstdlib>

#include "foundation/assert.h"
#include "foundation/tree_internal.h"

namespace {

// Frees the data block only, not the record itself. The block is malloc'd, as
// ovSetTreeLeafSizeExponent does it; a null block is harmless to free.
void destructTreeConfiguration(void* record) {
    std::free(static_cast<OvTreeConfiguration*>(record)->dataBlock);
}

// Limits count only as a pair: with either bound null the walk is unlimited.
bool isLimited(const OvTreeIterationInfo* info) {
    return info->lower && info->upper;
}

// The data filter is asked first, then the limits. Without a leafOverlapsLimits callback a limited
// walk takes every leaf that the filter lets through.
bool acceptsLeaf(const OvTreeConfiguration* c, const OvTreeIterationInfo* info,
                 const OvTreeLeaf* leaf) {
    if (info->keepData &&
        !info->keepData(*ovTreeLeafDataSlot(c, const_cast<OvTreeLeaf*>(leaf)), info->keepContext))
        return false;
    return !isLimited(info) || !c->leafOverlapsLimits ||
           c->leafOverlapsLimits(c, leaf, info->lower, info->upper);
}

// Refusing a node hides its whole subtree from the walk. A keepData filter sees node data as well
// as leaf data, so it must answer true for a node whenever a leaf below it is wanted.
bool acceptsNode(const OvTreeConfiguration* c, const OvTreeIterationInfo* info,
                 const OvTreeNode* node) {
    if (info->keepData &&
        !info->keepData(*ovTreeNodeDataSlot(c, const_cast<OvTreeNode*>(node)), info->keepContext))
        return false;
    return !isLimited(info) || !c->nodeOverlapsLimits ||
           c->nodeOverlapsLimits(c, node, info->lower, info->upper);
}

// Items know their parent but not their slot, so the slot is found by comparing pointers. The item
// must still be linked in the parent: ask before overwriting its slot, not after.
int64_t indexInParent(const OvTreeConfiguration* c, const OvTreeNode* parent,
                      const OvTreeItem* item) {
    OvTreeItem* const* children = ovTreeChildren(parent);
    for (uint64_t i = 0; i < c->childCount; i++) {
        if (children[i] == item) return static_cast<int64_t>(i);
    }
    OV_ASSERT(false && "item not found among its parent's children");
    return -1;
}

/*
 * Calls the updater of node over its current children.
 */
bool runUpdater(const OvTreeConfiguration* c, OvTreeNode* node, int64_t changedChild) {
    // One entry is filled per child slot, so childCount must not exceed eight, which is what an
    // octree node needs.
    void* childData[8];
    OvTreeItem** children = ovTreeChildren(node);
    for (uint64_t i = 0; i < c->childCount; i++) {
        OvTreeItem* child = children[i];
        if (!child)
            childData[i] = nullptr;
        else if (ovTreeChildIsLeaf(node, static_cast<int64_t>(i)))
            childData[i] = *ovTreeLeafDataSlot(c, reinterpret_cast<OvTreeLeaf*>(child));
        else
            childData[i] = *ovTreeNodeDataSlot(c, reinterpret_cast<OvTreeNode*>(child));
    }
    // The entries mix leaf data and node data, and the leaf bits let the updater tell them apart:
    // a leaf in slot 1 alone gives the bits 2. The result says whether the node above has to be
    // updated too.
    return c->nodeUpdater(*ovTreeNodeDataSlot(c, node), childData, changedChild,
                          static_cast<uint16_t>(node->flags & OV_TREE_LEAF_BITS));
}

/*
 * The search shared by adding and locating. From the root, or from start when given: an
 * inner node whose area does not hold the key, an empty slot or a leaf ends it; a leaf
 * ends it with the belongs-to-leaf test, which is the result. *end is where it ended.
 */
bool searchTree(OvTree* tree, OvTreeNode* start, const void* key, OvTreeItem** end) {
    const OvTreeConfiguration* c = tree->configuration;
    *end = nullptr;
    if (!start) {
        // An empty tree leaves *end null, and insertLeaf then receives null as the place for the
        // first leaf.
        if (!tree->root) return false;
        // A root has no parent to carry its leaf bit, so bit 0 of the tree's flags stands in for
        // it.
        if (tree->flags & 1) {
            *end = tree->root;
            return c->keyBelongsToLeaf &&
                   c->keyBelongsToLeaf(c, reinterpret_cast<OvTreeLeaf*>(tree->root), key);
        }
        start = reinterpret_cast<OvTreeNode*>(tree->root);
    }
    OvTreeNode* node = start;
    *end = &node->head;
    if (!c->childIndexInNode) {
        OV_ASSERT(false && "a tree without keys is not searched by key");
        return false;
    }
    for (;;) {
        // Leaving here or at an empty slot below keeps *end on the inner node, while a leaf with
        // another key becomes *end itself. The caller therefore learns how far the search came
        // even when it returns false.
        if (c->keyInsideNode && !c->keyInsideNode(c, node, key)) return false;
        int64_t i = c->childIndexInNode(c, node, key);
        OvTreeItem* child = ovTreeChildren(node)[i];
        if (!child) return false;
        *end = child;
        if (ovTreeChildIsLeaf(node, i))
            return c->keyBelongsToLeaf(c, reinterpret_cast<OvTreeLeaf*>(child), key);
        node = reinterpret_cast<OvTreeNode*>(child);
    }
}

/*
 * The neighbour of a leaf over the whole tree in one direction (null at that end).
 */
OvTreeLeaf* neighbourLeaf(OvTree* tree, OvTreeItem* leaf, bool forward) {
    // Works on an iterator of its own, so the caller's position stays as it is. The single step
    // has no limits and gives the directly adjacent leaf.
    OvTreeIterator walk;
    ovInitTreeIterator(&walk, tree);
    walk.current = leaf;
    OvTreeIterationInfo info =
        forward ? ovTreeIterationForward(tree) : ovTreeIterationBackward(tree);
    if (!ovNextTreeIterator(&walk, &info)) return nullptr;
    return reinterpret_cast<OvTreeLeaf*>(walk.current);
}

// Children come first, so that each updater reads child data that is already fresh. A node is
// recomputed only if it has a leaf child or an inner child whose updater reported a change;
// otherwise its inputs are the same as before.
bool updateSubtree(const OvTreeConfiguration* c, OvTreeNode* node) {
    bool needed = false;
    OvTreeItem** children = ovTreeChildren(node);
    for (uint64_t i = 0; i < c->childCount; i++) {
        if (!children[i]) continue;
        if (ovTreeChildIsLeaf(node, static_cast<int64_t>(i)))
            needed = true;
        else if (updateSubtree(c, reinterpret_cast<OvTreeNode*>(children[i])))
            needed = true;
    }
    return needed && runUpdater(c, node, OV_TREE_ANY_CHILD);
}

} // namespace

OvTypeInfo ovTreeConfigurationType =
    OV_TYPE_INFO(OvTreeConfiguration, destructTreeConfiguration, 1);

OvTreeConfiguration* ovNewTreeConfiguration(int32_t flags) {
    auto* c = ovNewStructOf<OvTreeConfiguration>(&ovTreeConfigurationType);
    *c = OvTreeConfiguration{};
    // Set before the fill functions run, since the record is all they are given to work from.
    c->flags = flags;
    if (flags & (OV_TREE_QUAD | OV_TREE_OCT))
        ovFillSpatialTreeConfiguration(c);
    else
        ovFillBinaryTreeConfiguration(c);
    return c;
}

// ---------------------------------------------------------------------------
// Shared helpers of the kinds.

void ovSetTreeChild(OvTreeNode* node, int64_t index, OvTreeItem* item, bool isLeaf) {
    // Slot, leaf bit and parent link change together, because the casts elsewhere rely on their
    // agreement. Index 2 uses bit 4; a null item clears the bit whatever isLeaf says. The item
    // that was in the slot before keeps its old parent link.
    ovTreeChildren(node)[index] = item;
    uint32_t bit = 1u << index;
    if (item && isLeaf)
        node->flags |= bit;
    else
        node->flags &= ~bit;
    if (item) item->parent = node;
}

// Puts item where old was, without destroying old or changing its parent link. A null item empties
// the slot or, at the root, the tree.
void ovReplaceTreeItem(OvTree* tree, OvTreeItem* old, OvTreeItem* item, bool isLeaf) {
    OvTreeNode* parent = old->parent;
    if (parent) {
        ovSetTreeChild(parent, indexInParent(tree->configuration, parent, old), item, isLeaf);
        return;
    }
    tree->root = item;
    if (item) item->parent = nullptr;
    if (item && isLeaf)
        tree->flags |= 1;
    else
        tree->flags &= ~1;
}

// Recomputes this one node and goes no higher; the result is the updater's, or false when there is
// none.
bool ovRefreshTreeNode(OvTree* tree, OvTreeNode* node) {
    const OvTreeConfiguration* c = tree->configuration;
    if (!c->nodeUpdater) return false;
    return runUpdater(c, node, OV_TREE_ANY_CHILD);
}

// The node's own result is ignored on purpose of order: its parent now has a different child in
// that slot and must be recomputed even if the new node reports no change. From the parent on, the
// usual early stop applies.
void ovSettleNewTreeNode(OvTree* tree, OvTreeNode* node) {
    if (!tree->configuration->nodeUpdater) return;
    ovRefreshTreeNode(tree, node);
    OvTreeNode* parent = node->head.parent;
    if (parent)
        ovUpdateTreeLeaf(tree, parent, indexInParent(tree->configuration, parent, &node->head));
}

// Without a constructor the content pointer itself becomes the leaf data.
void* ovMakeTreeLeafData(const OvTreeConfiguration* c, const void* key, void* content) {
    return c->leafDataConstructor ? c->leafDataConstructor(key, content) : content;
}

void* ovMakeTreeNodeData(const OvTreeConfiguration* c, const void* key) {
    return c->nodeDataConstructor ? c->nodeDataConstructor(key) : nullptr;
}

// The destructor is called even for null data, so it must accept null if leaves can hold it.
void ovDestroyTreeLeaf(const OvTreeConfiguration* c, OvTreeLeaf* leaf) {
    if (c->leafDataDestructor) c->leafDataDestructor(*ovTreeLeafDataSlot(c, leaf));
    c->deleteLeaf(leaf);
}

// Differs from ovDestroyTreeLeaf in whose data it destroys: only what a constructor made. Without
// a constructor the data is the caller's own content pointer, and it is left alone.
void ovDiscardTreeLeaf(const OvTreeConfiguration* c, OvTreeLeaf* leaf) {
    void* data = *ovTreeLeafDataSlot(c, leaf);
    if (c->leafDataConstructor && c->leafDataDestructor && data) c->leafDataDestructor(data);
    c->deleteLeaf(leaf);
}

// The children are not looked at, so they must have been moved elsewhere or destroyed beforehand.
void ovDestroyTreeNodeOnly(const OvTreeConfiguration* c, OvTreeNode* node) {
    if (c->nodeDataDestructor) c->nodeDataDestructor(*ovTreeNodeDataSlot(c, node));
    c->deleteNode(node);
}

// ---------------------------------------------------------------------------
// Lifetime.

void ovInitTree(OvTree* tree, OvTreeConfiguration* configuration) {
    // Each tree holds its own reference, so one configuration can serve many trees and lasts until
    // the last of them is emptied.
    tree->configuration = static_cast<OvTreeConfiguration*>(ovRetain(configuration));
    configuration->flags |= OV_TREE_IN_USE;
    if (configuration->attach) configuration->attach(configuration->userData);
    tree->root = nullptr;
    tree->flags = 0;
}

/*
 * Destroys every item, then tells the configuration's user that this tree is done with it.
 * A second call on an emptied tree does nothing.
 */
void ovEmptyTree(OvTree* tree) {
    OvTreeConfiguration* c = tree->configuration;
    // The null configuration marks an emptied tree; such a tree has to go through ovInitTree again
    // before it can be used.
    if (!c) return;
    if (tree->root) {
        if (tree->flags & 1)
            ovDestroyTreeLeaf(c, reinterpret_cast<OvTreeLeaf*>(tree->root));
        else
            ovDestructTreeNode(reinterpret_cast<OvTreeNode*>(tree->root), c);
    }
    tree->root = nullptr;
    tree->flags = 0;
    // Has to come before the release, which may free the configuration if this was its last
    // reference.
    if (c->detach) c->detach(c->userData);
    tree->configuration = nullptr;
    ovRelease(c);
}

// Destroys the subtree from the bottom up, since the node holds the only list of its children. The
// parent's slot is not cleared, so the caller must drop or overwrite its pointer to node.
void ovDestructTreeNode(OvTreeNode* node, OvTreeConfiguration* configuration) {
    OvTreeItem** children = ovTreeChildren(node);
    for (uint64_t i = 0; i < configuration->childCount; i++) {
        OvTreeItem* child = children[i];
        if (!child) continue;
        if (ovTreeChildIsLeaf(node, static_cast<int64_t>(i)))
            ovDestroyTreeLeaf(configuration, reinterpret_cast<OvTreeLeaf*>(child));
        else
            ovDestructTreeNode(reinterpret_cast<OvTreeNode*>(child), configuration);
    }
    ovDestroyTreeNodeOnly(configuration, node);
}

OvTreeIterationInfo ovTreeIterationForward(const OvTree* tree, const void* lower,
                                           const void* upper) {
    OvTreeIterationInfo info;
    info.step = 1;
    info.firstChild = 0;
    // The end is one past the last slot: with four children the walk visits 0 to 3 and stops at 4.
    info.endChild = static_cast<int32_t>(tree->configuration->childCount);
    info.lower = lower;
    info.upper = upper;
    return info;
}

OvTreeIterationInfo ovTreeIterationBackward(const OvTree* tree, const void* lower,
                                            const void* upper) {
    OvTreeIterationInfo info;
    info.step = -1;
    // The mirror image: with four children the walk visits 3 down to 0 and stops at -1.
    info.firstChild = static_cast<int32_t>(tree->configuration->childCount) - 1;
    info.endChild = -1;
    info.lower = lower;
    info.upper = upper;
    return info;
}

// ---------------------------------------------------------------------------
// Adding and finding.

/*
 * An existing leaf is kept (its content replaced on request, and then the node data above
 * it brought up to date, since the summaries may depend on that content); otherwise the
 * new leaf goes where the search ended.
 */
bool ovAddTreeContent(OvTreeIterator* it, const void* key, void* content, bool replace) {
    OvTree* tree = it->tree;
    const OvTreeConfiguration* c = tree->configuration;
    // The iterator gets a new position here, so neighbours remembered from an earlier removal must
    // not steer its next step.
    it->afterRemoval = 0;
    OvTreeItem* end;
    if (searchTree(tree, nullptr, key, &end)) {
        it->current = end;
        if (replace) {
            auto* leaf = reinterpret_cast<OvTreeLeaf*>(end);
            void** slot = ovTreeLeafDataSlot(c, leaf);
            // The old data is destroyed before its successor is made, so with a destructor set,
            // content must not point into the old data. The constructor then receives the key kept
            // in the leaf, not the caller's.
            if (c->leafDataDestructor) c->leafDataDestructor(*slot);
            *slot = ovMakeTreeLeafData(c, ovTreeLeafKey(c, leaf), content);
            // A leaf that is the root has no node data above it.
            if (end->parent)
                ovUpdateTreeLeaf(tree, end->parent, indexInParent(c, end->parent, end));
        }
        // True means the key was there before. Without replace, content was then not used and
        // remains the caller's concern.
        return true;
    }
    OvTreeLeaf* leaf = ovAddTreeLeaf(tree, end, key, content, OV_TREE_BY_KEY);
    it->current = leaf ? &leaf->head : nullptr;
    return false;
}

OvTreeLeaf* ovAddTreeLeaf(OvTree* tree, OvTreeItem* at, const void* key, void* content,
                          int32_t position) {
    const OvTreeConfiguration* c = tree->configuration;
    OvTreeLeaf* leaf = c->insertLeaf(tree, at, key, content, position);
    // The slot is looked up only after the insertion, because insertLeaf decides where the leaf
    // ends up. A leaf that became the root has no parent and nothing to update.
    if (leaf && leaf->head.parent)
        ovUpdateTreeLeaf(tree, leaf->head.parent, indexInParent(c, leaf->head.parent, &leaf->head));
    return leaf;
}

/*
 * With startAtCurrent the search may begin at the current leaf (in trees that can locate
 * from a leaf), which is quicker for a key near the last one found.
 */
bool ovLocateTreeKey(OvTreeIterator* it, const void* key, bool startAtCurrent) {
    OvTree* tree = it->tree;
    const OvTreeConfiguration* c = tree->configuration;
    it->afterRemoval = 0;
    OvTreeNode* start = nullptr;
    OvTreeItem* current = it->current;
    // When one of these conditions fails, start stays null and the search begins at the root.
    if (startAtCurrent && current && current->parent && c->locateFromLeaf &&
        ovIsTreeItemLeaf(tree, current))
        start = c->locateFromLeaf(tree, reinterpret_cast<OvTreeLeaf*>(current), key);
    OvTreeItem* end;
    bool found = searchTree(tree, start, key, &end);
    // On a miss this can be null, an inner node or a leaf with a different key. Check the result
    // before reading data: ovGetTreeIteratorData would return that other leaf's data.
    it->current = end;
    return found;
}

// ---------------------------------------------------------------------------
// Walking.

/*
 * Depth-first in the info's child order. A node whose children yield nothing is left for
 * the next child of its parent, so a limited walk enters only subtrees that meet the
 * limits and still reaches all of them. After a removal the walk resumes beside the removed
 * leaf: the node the removal left behind may still hold leaves that were not visited yet,
 * so continuing after that node would skip them.
 */
bool ovNextTreeIterator(OvTreeIterator* it, const OvTreeIterationInfo* info) {
    OvTree* tree = it->tree;
    const OvTreeConfiguration* c = tree->configuration;
    OvTreeItem* from = it->current;
    // A caller that put the iterator on a leaf since the removal walks on from there.
    bool resume = it->afterRemoval && (!from || !ovIsTreeItemLeaf(tree, from));
    it->afterRemoval = 0;
    if (resume) {
        // Index 0 holds the leaf before the removed one, index 1 the leaf after. With leaves 10,
        // 20 and 30 and 20 removed, a forward step arrives at 30 and a backward step at 10.
        OvTreeLeaf* neighbour = it->removedNeighbours[info->step > 0 ? 1 : 0];
        it->removedNeighbours[0] = nullptr;
        it->removedNeighbours[1] = nullptr;
        if (!neighbour) {
            // A walk that ends leaves current null, and a further call would begin again at the
            // root.
            it->current = nullptr;
            return false;
        }
        it->current = &neighbour->head;
        // The neighbours were collected without filter or limits, so they are tested now. A
        // refused one serves as the point from which the ordinary walk goes on.
        if (acceptsLeaf(c, info, neighbour)) return true;
        from = &neighbour->head;
    }

    OvTreeNode* node;
    int64_t i;
    if (!from) {
        OvTreeItem* root = tree->root;
        it->current = nullptr;
        if (!root) return false;
        if (tree->flags & 1) {
            if (!acceptsLeaf(c, info, reinterpret_cast<OvTreeLeaf*>(root))) return false;
            it->current = root;
            return true;
        }
        node = reinterpret_cast<OvTreeNode*>(root);
        if (!acceptsNode(c, info, node)) return false;
        i = info->firstChild;
    } else {
        // The walk continues beside the current item. If that is an inner node, for instance after
        // a failed locate, its own subtree is not entered.
        node = from->parent;
        if (!node) {
            it->current = nullptr;
            return false;
        }
        // This may already equal endChild: with two children, stepping forward from slot 1 gives
        // 2, and the loop below climbs at once.
        i = indexInParent(c, node, from) + info->step;
    }

    for (;;) {
        if (i == info->endChild) {
            OvTreeNode* parent = node->head.parent;
            if (!parent) {
                it->current = nullptr;
                return false;
            }
            // All slots of this node are done, so the walk goes on in the parent, one slot beyond
            // the one it came from.
            i = indexInParent(c, parent, &node->head) + info->step;
            node = parent;
            continue;
        }
        OvTreeItem* child = ovTreeChildren(node)[i];
        if (child) {
            if (ovTreeChildIsLeaf(node, i)) {
                if (acceptsLeaf(c, info, reinterpret_cast<OvTreeLeaf*>(child))) {
                    it->current = child;
                    return true;
                }
            } else if (acceptsNode(c, info, reinterpret_cast<OvTreeNode*>(child))) {
                node = reinterpret_cast<OvTreeNode*>(child);
                i = info->firstChild;
                continue;
            }
        }
        i += info->step;
    }
}

/*
 * A guided walk. An answer that names no child (out of range, an empty slot, or any child
 * index at a leaf) ends the walk with false on the item that gave it.
 */
bool ovBubbleTreeIterator(OvTreeIterator* it, void* data, OvTreeNodeChooser nodeChooser,
                          OvTreeLeafCapture leafCapture) {
    OvTree* tree = it->tree;
    const OvTreeConfiguration* c = tree->configuration;
    it->afterRemoval = 0;
    // Starts at the current item, or at the root when there is none. The answers are -2 to stop
    // here, -1 to go to the parent and 0 or more to enter that child. Nothing limits the number of
    // steps, so the callbacks must not send the walk back and forth for ever.
    OvTreeItem* item = it->current ? it->current : tree->root;
    while (item) {
        bool leaf = ovIsTreeItemLeaf(tree, item);
        int64_t answer;
        // Without a leaf capture, the first leaf reached ends the walk successfully.
        if (leaf)
            answer =
                leafCapture
                    ? leafCapture(data, *ovTreeLeafDataSlot(c, reinterpret_cast<OvTreeLeaf*>(item)))
                    : -2;
        else
            answer = nodeChooser(data, *ovTreeNodeDataSlot(c, reinterpret_cast<OvTreeNode*>(item)));
        if (answer == -2) {
            it->current = item;
            return true;
        }
        if (answer == -1) {
            // Going up from the root gives null, which ends the loop with false and no current
            // item.
            item = item->parent ? &item->parent->head : nullptr;
            continue;
        }
        OvTreeItem* child = nullptr;
        if (!leaf && answer >= 0 && static_cast<uint64_t>(answer) < c->childCount)
            child = ovTreeChildren(reinterpret_cast<OvTreeNode*>(item))[answer];
        if (!child) {
            OV_ASSERT(!leaf && "a leaf capture answers -1 or -2");
            it->current = item;
            return false;
        }
        item = child;
    }
    it->current = nullptr;
    return false;
}

// ---------------------------------------------------------------------------
// Node data.

void ovUpdateTreeLeaf(OvTree* tree, OvTreeNode* node, int64_t childIndex) {
    const OvTreeConfiguration* c = tree->configuration;
    if (!c->nodeUpdater) return;
    // Climbs for as long as updaters report a change; once one does not, the nodes above would be
    // computed from the same inputs. The child index is worked out anew at each level, so every
    // updater is told which of its own children changed.
    while (node) {
        if (!runUpdater(c, node, childIndex)) return;
        OvTreeNode* parent = node->head.parent;
        if (!parent) return;
        childIndex = indexInParent(c, parent, &node->head);
        node = parent;
    }
}

// Recomputes the subtree below root but nothing above it. A true result tells the caller that the
// parent of root, if it has one, still needs updating.
bool ovUpdateTree(OvTree* tree, OvTreeItem* root) {
    const OvTreeConfiguration* c = tree->configuration;
    if (!root || !c->nodeUpdater || ovIsTreeItemLeaf(tree, root)) return false;
    return updateSubtree(c, reinterpret_cast<OvTreeNode*>(root));
}

/*
 * The neighbours are taken before the structure changes; removals and rotations move
 * nodes only, so they stay valid leaves of the tree for the next step.
 */
void ovRemoveTreeIteratorCurrent(OvTreeIterator* it) {
    OvTree* tree = it->tree;
    OvTreeItem* current = it->current;
    // After a removal current is an inner node or null, so a second call without a step in between
    // does nothing.
    if (!current || !ovIsTreeItemLeaf(tree, current)) return;
    OvTreeLeaf* before = neighbourLeaf(tree, current, false);
    OvTreeLeaf* after = neighbourLeaf(tree, current, true);
    OvTreeNode* node =
        tree->configuration->removeLeaf(tree, reinterpret_cast<OvTreeLeaf*>(current));
    // Leaving a node or null here, not a leaf, is what lets ovNextTreeIterator recognise that it
    // should resume from the neighbours.
    it->current = node ? &node->head : nullptr;
    if (node) ovUpdateTreeLeaf(tree, node, OV_TREE_ANY_CHILD);
    // Both leaves must stay in the tree until the next step, so do not remove them through another
    // iterator in the meantime.
    it->removedNeighbours[0] = before;
    it->removedNeighbours[1] = after;
    it->afterRemoval = 1;
}

// ---------------------------------------------------------------------------
// Item access.

bool ovIsTreeItemLeaf(const OvTree* tree, const OvTreeItem* item) {
    const OvTreeNode* parent = item->parent;
    // With no parent, the item counts as a leaf only if it is this tree's root and the root flag
    // says leaf; a detached item gives false.
    if (!parent) return (tree->flags & 1) && tree->root == item;
    return ovTreeChildIsLeaf(parent, indexInParent(tree->configuration, parent, item));
}

// The root, like any item without a parent, gives -1.
int64_t ovGetTreeChildIndex(const OvTreeConfiguration* c, const OvTreeItem* item) {
    if (!item->parent) return -1;
    return indexInParent(c, item->parent, item);
}

OvTreeItem** ovGetTreeNodeChildren(OvTreeNode* node) {
    return ovTreeChildren(node);
}

void* ovGetTreeLeafData(const OvTreeConfiguration* c, const OvTreeLeaf* leaf) {
    return *ovTreeLeafDataSlot(c, const_cast<OvTreeLeaf*>(leaf));
}

// Only swaps the pointer: the old data is not destroyed and the node data above is not recomputed.
// A caller that needs either has to do it, the latter through ovUpdateTreeLeaf.
void ovSetTreeLeafData(const OvTreeConfiguration* c, OvTreeLeaf* leaf, void* data) {
    *ovTreeLeafDataSlot(c, leaf) = data;
}

void* ovGetTreeNodeData(const OvTreeConfiguration* c, const OvTreeNode* node) {
    return *ovTreeNodeDataSlot(c, const_cast<OvTreeNode*>(node));
}

const void* ovGetTreeLeafKey(const OvTreeConfiguration* c, const OvTreeLeaf* leaf) {
    return ovTreeLeafKey(c, const_cast<OvTreeLeaf*>(leaf));
}

const void* ovGetTreeNodeKey(const OvTreeConfiguration* c, const OvTreeNode* node) {
    return ovTreeNodeKey(c, const_cast<OvTreeNode*>(node));
}

// Null means no current item or an inner node, but also a leaf whose data is null; a caller that
// stores null data cannot tell these apart.
void* ovGetTreeIteratorData(const OvTreeIterator* it) {
    OvTreeItem* current = it->current;
    if (!current || !ovIsTreeItemLeaf(it->tree, current)) return nullptr;
    return *ovTreeLeafDataSlot(it->tree->configuration, reinterpret_cast<OvTreeLeaf*>(current));
}

void ovSetTreeLeafSizeExponent(OvTreeConfiguration* configuration, int32_t exponent) {
    auto* block = static_cast<int32_t*>(ovMallocOrFail(sizeof(int32_t)));
    *block = exponent;
    // The configuration owns a single block, so a repeated call replaces the earlier one, and the
    // last is freed with the configuration. The new value applies to every tree that shares this
    // configuration.
    std::free(configuration->dataBlock);
    configuration->dataBlock = block;
}
