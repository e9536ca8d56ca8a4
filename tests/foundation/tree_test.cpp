// Binary trees: keyed trees against std::map, keyless sequences with length sums, walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "foundation/tree.h"
#include "foundation/tree_internal.h"

namespace {

// Leaf data: a length (summed by the nodes) and the value it was made from.
struct Payload {
    int64_t length; // first, as in NodeSum, so that a child's total is its first word
    int64_t value;
};

// Node data: the summed lengths under each child, like the buffer's parts tree.
struct NodeSum {
    int64_t total;
    // The split lets a walk by offset choose a child without visiting either one; chooseByOffset
    // depends on it.
    int64_t under[2];
};

struct Counters {
    int attach = 0, detach = 0, leafMade = 0, leafFreed = 0, nodeMade = 0, nodeFreed = 0;
};
// Shared by all callbacks: attach and detach reach it through userData, the leaf and node ones
// directly. Each test has to reset it before it sets up a tree, or the attach count is already
// off.
Counters counters;

int64_t lengthOf(int64_t value) {
    // The result is 1 to 97 for the non-negative values used here: 4 gives 5, and 97 wraps to 1.
    // It is not 0, so each leaf covers at least one position of a sequence.
    return value % 97 + 1;
}

// The content pointer carries an integer and is not dereferenced. The returned block belongs to
// the leaf until freePayload gets it.
void* makePayload(const void*, void* content) {
    counters.leafMade++;
    auto* p = static_cast<Payload*>(std::malloc(sizeof(Payload)));
    p->value = reinterpret_cast<intptr_t>(content);
    p->length = lengthOf(p->value);
    return p;
}
void freePayload(void* data) {
    counters.leafFreed++;
    std::free(data);
}
void* makeNodeSum(const void*) {
    counters.nodeMade++;
    // The -1 in each field cannot be a real sum, so the first run of sumChildren is sure to report
    // a change.
    auto* s = static_cast<NodeSum*>(std::malloc(sizeof(NodeSum)));
    *s = NodeSum{-1, {-1, -1}}; // nonsense until the updater runs
    return s;
}
void freeNodeSum(void* data) {
    counters.nodeFreed++;
    std::free(data);
}
// Recomputes both halves from the children and reports whether anything changed. The right half
// needs no test of its own: if the total and the left half are the same, so is the right one.
bool sumChildren(void* nodeData, void** childData, int64_t, uint16_t) {
    auto* s = static_cast<NodeSum*>(nodeData);
    NodeSum next{0, {0, 0}};
    for (int i = 0; i < 2; i++) {
        // Leaf and node data both begin with their length, so one read serves either kind of
        // child. A missing child counts as 0.
        next.under[i] = childData[i] ? *static_cast<int64_t*>(childData[i]) : 0;
        next.total += next.under[i];
    }
    bool changed = next.total != s->total || next.under[0] != s->under[0];
    *s = next;
    return changed;
}
void onAttach(void* user) {
    static_cast<Counters*>(user)->attach++;
}
void onDetach(void* user) {
    static_cast<Counters*>(user)->detach++;
}

// The caller owns the result and must release it. The users do so right after ovInitTree and go on
// reading tree->configuration, so the tree holds a reference of its own.
OvTreeConfiguration* summingConfiguration(int32_t flags) {
    OvTreeConfiguration* c = ovNewTreeConfiguration(flags);
    c->attach = onAttach;
    c->detach = onDetach;
    c->leafDataConstructor = makePayload;
    c->leafDataDestructor = freePayload;
    c->nodeDataConstructor = makeNodeSum;
    c->nodeDataDestructor = freeNodeSum;
    c->nodeUpdater = sumChildren;
    c->userData = &counters;
    return c;
}

// The item must be a leaf; the cast does not check that. Whether an item is one is recorded in its
// parent's flags, or in the tree's flags for the root.
Payload* payloadOf(const OvTree* tree, OvTreeItem* leaf) {
    return static_cast<Payload*>(
        ovGetTreeLeafData(tree->configuration, reinterpret_cast<OvTreeLeaf*>(leaf)));
}

// K has to match the key type set in the configuration's flags, since the key is read as raw
// memory of that type.
template <typename K> K keyOfLeaf(const OvTree* tree, OvTreeItem* leaf) {
    return *static_cast<const K*>(
        ovGetTreeLeafKey(tree->configuration, reinterpret_cast<OvTreeLeaf*>(leaf)));
}

// What a tree holds in order, as the leaf payload values.
std::vector<int64_t> values(OvTree* tree, bool backward = false) {
    std::vector<int64_t> out;
    OvTreeIterator it;
    // A fresh iterator has no current leaf, so the first step lands on the first leaf, or on the
    // last one when going backward. An empty tree gives an empty list.
    ovInitTreeIterator(&it, tree);
    OvTreeIterationInfo info =
        backward ? ovTreeIterationBackward(tree) : ovTreeIterationForward(tree);
    while (ovNextTreeIterator(&it, &info))
        out.push_back(payloadOf(tree, it.current)->value);
    return out;
}

/*
 * Checks the structure below item and returns its height (leaves 0): parent links,
 * child-is-leaf bits, the stored AVL balance against the real heights, the order of leaf
 * keys around node keys, and the summed node data against a recomputation. Fills the
 * in-order keys and the subtree's length sum.
 */
template <typename K>
int checkSubtree(const OvTree* tree, OvTreeItem* item, bool isLeaf, bool avl, std::vector<K>* keys,
                 int64_t* sum) {
    if (isLeaf) {
        keys->push_back(keyOfLeaf<K>(tree, item));
        *sum = payloadOf(tree, item)->length;
        return 0;
    }
    auto* node = reinterpret_cast<OvTreeNode*>(item);
    OvTreeItem** children = ovGetTreeNodeChildren(node);
    int heights[2];
    int64_t sums[2];
    // The key list is shared by the whole recursion. Keys from before up to split came from the
    // left child and those from split on from the right, which lets the loop below test each side
    // against the node's key.
    size_t before = keys->size();
    size_t split = 0;
    for (int i = 0; i < 2; i++) {
        EXPECT_NE(children[i], nullptr);
        // EXPECT_NE does not stop the function, so this return keeps the lines below from reading
        // through a null child.
        if (!children[i]) return 0;
        EXPECT_EQ(children[i]->parent, node);
        EXPECT_EQ(ovGetTreeChildIndex(tree->configuration, children[i]), i);
        if (i == 1) split = keys->size();
        // Bit i of the node's flags says that child i is a leaf, so 1 stands for the left child
        // and 2 for the right.
        heights[i] =
            checkSubtree<K>(tree, children[i], (node->flags >> i) & 1, avl, keys, &sums[i]);
    }
    K nodeKey = *static_cast<const K*>(ovGetTreeNodeKey(tree->configuration, node));
    // A key equal to the node's belongs to the right side, so the left comparison is strict and
    // the right one is not. All keys of the subtree are tested, not just the direct children's.
    for (size_t i = before; i < keys->size(); i++) {
        if (i < split)
            EXPECT_LT((*keys)[i], nodeKey);
        else
            EXPECT_GE((*keys)[i], nodeKey);
    }
    if (avl) {
        // The stored balance is the height difference plus one: heights 1 and 2 give 2, equal
        // heights give 1, and a taller left side gives 0. Trees without balancing skip this block,
        // as their heights may differ by any amount.
        int diff = heights[1] - heights[0];
        EXPECT_LE(std::abs(diff), 1);
        EXPECT_EQ(static_cast<int>(ovTreeBalance(node)), diff + 1);
    }
    auto* s = static_cast<NodeSum*>(ovGetTreeNodeData(tree->configuration, node));
    EXPECT_EQ(s->under[0], sums[0]);
    EXPECT_EQ(s->under[1], sums[1]);
    *sum = sums[0] + sums[1];
    return 1 + std::max(heights[0], heights[1]);
}

template <typename K> void checkTree(OvTree* tree, bool avl, const std::map<K, int64_t>& model) {
    std::vector<K> keys;
    int64_t sum = 0;
    // An empty tree has no structure to check, but it is still compared with the model below and
    // must hold no leaves.
    if (tree->root) {
        EXPECT_EQ(tree->root->parent, nullptr);
        checkSubtree<K>(tree, tree->root, tree->flags & 1, avl, &keys, &sum);
    }
    std::vector<K> expected;
    std::vector<int64_t> expectedValues;
    for (const auto& [k, v] : model) {
        expected.push_back(k);
        expectedValues.push_back(v);
    }
    // A failed ASSERT returns only from this function, so randomRun has to ask for fatal failures
    // after each call.
    ASSERT_EQ(keys, expected);
    ASSERT_EQ(values(tree), expectedValues);
    std::reverse(expectedValues.begin(), expectedValues.end());
    ASSERT_EQ(values(tree, true), expectedValues);
}

struct KeyedCase {
    int32_t flags;
    const char* name;
};

/*
 * A long random run of adds (with and without replace), lookups from the root and from the
 * current leaf, and removals, checked against std::map after every step.
 */
template <typename K> void randomRun(int32_t flags, K (*keyFor)(uint32_t)) {
    bool avl = flags & OV_TREE_AVL;
    // Resetting must come before ovInitTree, which is what makes the attach count 1.
    counters = Counters{};
    OvTreeConfiguration* c = summingConfiguration(flags);
    OvTree tree;
    ovInitTree(&tree, c);
    ovRelease(c);
    EXPECT_EQ(counters.attach, 1);
    std::map<K, int64_t> model;
    // Seeding with the flags gives each key type and balance mode its own sequence, the same in
    // each run.
    std::mt19937 random(flags);
    OvTreeIterator it;
    ovInitTreeIterator(&it, &tree);
    int64_t serial = 0;
    for (int step = 0; step < 3000; step++) {
        // With 300 possible keys over 3000 steps, adds often meet existing keys, and lookups and
        // removals both hit and miss.
        K key = keyFor(random() % 300);
        uint32_t op = random() % 10;
        // Of ten values 0 to 4 add, 5 and 6 look up, and 7 to 9 remove.
        if (op < 5) {
            bool replace = random() % 2;
            // A serial number makes each content unique, so a kept old value cannot be mistaken
            // for a replaced one.
            int64_t value = ++serial;
            bool existed = model.count(key);
            int freedBefore = counters.leafFreed;
            // Returns whether the key was there already. In either case the iterator ends on the
            // leaf with that key, which the next check uses.
            bool found = ovAddTreeContent(&it, &key, reinterpret_cast<void*>(value), replace);
            ASSERT_EQ(found, existed);
            ASSERT_EQ(keyOfLeaf<K>(&tree, it.current), key);
            if (!existed || replace) model[key] = value;
            // Only a replacement frees a leaf's data; a plain add, or one that keeps the old
            // content, frees none.
            ASSERT_EQ(counters.leafFreed - freedBefore, existed && replace ? 1 : 0);
        } else if (op < 7) {
            bool fromCurrent = random() % 2;
            bool found = ovLocateTreeKey(&it, &key, fromCurrent);
            ASSERT_EQ(found, model.count(key) == 1);
            // The guard matters for the model as well: model[key] would insert a missing key and
            // spoil later comparisons.
            if (found) {
                ASSERT_EQ(payloadOf(&tree, it.current)->value, model[key]);
            }
        } else {
            // A miss leaves the tree as it was, so the step also skips the full check.
            if (!ovLocateTreeKey(&it, &key, false)) continue;
            ovRemoveTreeIteratorCurrent(&it);
            model.erase(key);
            // Lookups from a current leaf need one again.
            if (tree.root) ovLocateTreeKey(&it, &key, false);
        }
        checkTree<K>(&tree, avl, model);
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Balance of the whole run: what was constructed and not yet freed must be exactly the leaves
    // the model still holds. ovEmptyTree then has to free these, and the node data too.
    int leavesAlive = counters.leafMade - counters.leafFreed;
    EXPECT_EQ(leavesAlive, static_cast<int>(model.size()));
    int freedBefore = counters.leafFreed;
    ovEmptyTree(&tree);
    EXPECT_EQ(counters.leafFreed - freedBefore, leavesAlive);
    EXPECT_EQ(counters.leafMade, counters.leafFreed);
    EXPECT_EQ(counters.nodeMade, counters.nodeFreed);
    EXPECT_EQ(counters.detach, 1);
}

double doubleKey(uint32_t n) {
    // Runs from -112.5 to 111.75. Multiples of 0.75 this small are exact in binary, so comparing
    // keys for equality is sound.
    return (static_cast<double>(n) - 150.0) * 0.75;
}
int32_t int32Key(uint32_t n) {
    // Runs from -1187850 to 1179931, so the order has to hold across zero.
    return (static_cast<int32_t>(n) - 150) * 7919;
}
uint32_t uint32Key(uint32_t n) {
    // The largest, for 299, is 4280650543 and still fits, so the keys rise without wrapping. From
    // n = 151 they pass 2^31, where a signed comparison would put them in the wrong order.
    return n * 14316557u;
} // spreads over the whole range

TEST(BinaryTree, RandomRunsAgainstMap) {
    for (int32_t avl : {int32_t{OV_TREE_AVL}, int32_t{0}}) {
        SCOPED_TRACE(avl ? "AVL" : "unbalanced");
        randomRun<double>(OV_TREE_KEY_DOUBLE | avl, doubleKey);
        randomRun<int32_t>(OV_TREE_KEY_INT32 | avl, int32Key);
        randomRun<uint32_t>(OV_TREE_KEY_UINT32 | avl, uint32Key);
    }
}

// Fixture with a balanced tree keyed by doubles and one iterator. Some tests call TearDown and
// SetUp themselves to start over with a fresh tree, so the two must work as a pair in the middle
// of a test.
struct SmallTree : ::testing::Test {
    OvTree tree;
    OvTreeIterator it;
    void SetUp() override {
        counters = Counters{};
        OvTreeConfiguration* c = summingConfiguration(OV_TREE_KEY_DOUBLE | OV_TREE_AVL);
        ovInitTree(&tree, c);
        ovRelease(c);
        ovInitTreeIterator(&it, &tree);
    }
    void TearDown() override {
        if (tree.configuration) ovEmptyTree(&tree);
    }
    // Keeps the content of a key that is already there. The iterator is left on the leaf, and a
    // test may remove it from there.
    void add(double key, int64_t value) {
        ovAddTreeContent(&it, &key, reinterpret_cast<void*>(value), false);
    }
    // Valid only when the root is a node, which takes at least two leaves; with a single leaf the
    // root is the leaf itself. rootSum and nodeKey(root()) need the same.
    OvTreeNode* root() { return reinterpret_cast<OvTreeNode*>(tree.root); }
    double nodeKey(OvTreeNode* node) {
        return *static_cast<const double*>(ovGetTreeNodeKey(tree.configuration, node));
    }
    int64_t rootSum() {
        return static_cast<NodeSum*>(ovGetTreeNodeData(tree.configuration, root()))->total;
    }
};

// Nodes take the key of their right child, so 1, 2, 3 need no rotation yet: the first node
// (key 2) stays the root with the node of 3 on its right. The fourth key rotates.
TEST_F(SmallTree, FirstRotationComesWithTheFourthKey) {
    for (double k : {1.0, 2.0, 3.0})
        add(k, static_cast<int64_t>(k));
    ASSERT_FALSE(tree.flags & 1);
    EXPECT_EQ(nodeKey(root()), 2.0);
    EXPECT_EQ(ovTreeBalance(root()), OV_TREE_RIGHT_HEAVY);
    EXPECT_TRUE(root()->flags & 1) << "key 1 is still the root's left leaf";
    EXPECT_EQ(values(&tree), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(values(&tree, true), (std::vector<int64_t>{3, 2, 1}));

    add(4.0, 4);
    // Before the rotation the root 2 has leaf 1 on its left and node 3 on its right, and node 3
    // now has node 4 below it: heights 0 and 2. Rotating left puts node 3 on top, with node 2 over
    // leaves 1 and 2, and node 4 over leaves 3 and 4.
    EXPECT_EQ(nodeKey(root()), 3.0);
    EXPECT_EQ(ovTreeBalance(root()), OV_TREE_BALANCED);
    EXPECT_EQ(root()->flags & 3, 0u) << "both children are nodes now";
    EXPECT_EQ(values(&tree), (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST_F(SmallTree, SumsSeeEveryInsertionOrder) {
    // Values 4, 6 and 8 have lengths 5, 7 and 9.
    std::vector<int64_t> order{4, 6, 8};
    // next_permutation goes through all six orders only because the vector starts sorted. The last
    // tree is left for the fixture's own TearDown.
    do {
        TearDown();
        SetUp();
        for (int64_t v : order)
            add(static_cast<double>(v), v);
        // 5 + 7 + 9, whatever rotations or node positions the order led to.
        EXPECT_EQ(rootSum(), 21);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(SmallTree, AddingAnExistingKeyKeepsOrReplaces) {
    add(1.0, 10);
    add(2.0, 20);
    double key = 2.0;
    EXPECT_TRUE(ovAddTreeContent(&it, &key, reinterpret_cast<void*>(int64_t{30}), false));
    EXPECT_EQ(payloadOf(&tree, it.current)->value, 20);
    EXPECT_EQ(counters.leafFreed, 0);
    EXPECT_TRUE(ovAddTreeContent(&it, &key, reinterpret_cast<void*>(int64_t{30}), true));
    EXPECT_EQ(payloadOf(&tree, it.current)->value, 30);
    EXPECT_EQ(counters.leafFreed, 1);
    // 11 + 31 = 42, where the old content gave 11 + 21 = 32. Replacing leaves the structure alone,
    // so the update has to come from the leaf's change itself.
    EXPECT_EQ(rootSum(), lengthOf(10) + lengthOf(30)) << "the sums follow a replaced content";
}

TEST_F(SmallTree, RemovingTheOnlyLeafEmptiesTheTree) {
    add(5.0, 5);
    // The iterator still stands on the leaf that add() has just made.
    ovRemoveTreeIteratorCurrent(&it);
    EXPECT_EQ(tree.root, nullptr);
    EXPECT_EQ(it.current, nullptr);
    OvTreeIterationInfo info = ovTreeIterationForward(&tree);
    EXPECT_FALSE(ovNextTreeIterator(&it, &info));
    EXPECT_EQ(counters.leafFreed, 1);
}

TEST_F(SmallTree, EmptyingCallsEveryDestructorAndDetachOnce) {
    // 3 and 50 share no factor, so i * 3 % 50 gives each key from 0 to 49 once, out of order, and
    // no add meets an existing key.
    for (int i = 0; i < 50; i++)
        add(i * 3 % 50, i);
    ASSERT_EQ(counters.attach, 1);
    ovEmptyTree(&tree);
    EXPECT_EQ(counters.leafMade, 50);
    EXPECT_EQ(counters.leafFreed, 50);
    EXPECT_EQ(counters.nodeFreed, counters.nodeMade);
    EXPECT_EQ(counters.detach, 1);
    ovEmptyTree(&tree); // an emptied tree stays empty
    EXPECT_EQ(counters.detach, 1);
}

// Directions for a guided walk: 0 and 1 go to that child, -1 goes to the parent and -2 stops at
// the current item.
int64_t goUp(void*, void*) {
    return -1;
}

TEST_F(SmallTree, GuidedWalkEndsWhenItLeavesTheRoot) {
    for (double k : {1.0, 2.0, 3.0})
        add(k, 1);
    // Without a current item the walk starts at the root. Going up from there leaves the tree,
    // which ends the walk with false and no current item.
    it.current = nullptr;
    EXPECT_FALSE(ovBubbleTreeIterator(&it, nullptr, goUp, goUp));
    EXPECT_EQ(it.current, nullptr);
}

// Removing while walking, in both directions, visits every leaf once and keeps the rest.
TEST_F(SmallTree, RemovalDuringIterationContinuesBesideTheRemovedLeaf) {
    for (bool backward : {false, true}) {
        TearDown();
        SetUp();
        std::map<double, int64_t> model;
        for (int i = 0; i < 200; i++) {
            add(i, i);
            model[i] = i;
        }
        std::vector<int64_t> seen;
        OvTreeIterationInfo info =
            backward ? ovTreeIterationBackward(&tree) : ovTreeIterationForward(&tree);
        ovInitTreeIterator(&it, &tree);
        while (ovNextTreeIterator(&it, &info)) {
            int64_t v = payloadOf(&tree, it.current)->value;
            seen.push_back(v);
            // Keeps 67 of the 200 leaves. The removed ones come in neighbouring pairs such as 2
            // and 3, so the walk also has to go on from a place where it removed a leaf just
            // before.
            if (v % 3 != 1) {
                ovRemoveTreeIteratorCurrent(&it);
                model.erase(static_cast<double>(v));
            }
        }
        std::vector<int64_t> all;
        for (int i = 0; i < 200; i++)
            all.push_back(backward ? 199 - i : i);
        EXPECT_EQ(seen, all);
        // The many removals must also leave the tree balanced and the sums right, not just the
        // remaining leaves in order.
        checkTree<double>(&tree, true, model);
    }
}

// ---------------------------------------------------------------------------
// A keyless tree used as a sequence, the way the buffer keeps its parts.

struct Sequence : ::testing::Test {
    OvTree tree;
    // Leaves are compared by address, since they have no keys. This relies on insertions, removals
    // and rotations leaving the other leaves where they are in memory.
    std::vector<OvTreeLeaf*> leaves; // the model: the tree's leaves in order
    void SetUp() override {
        counters = Counters{};
        OvTreeConfiguration* c = summingConfiguration(OV_TREE_KEY_NONE | OV_TREE_AVL);
        ovInitTree(&tree, c);
        ovRelease(c);
    }
    void TearDown() override { ovEmptyTree(&tree); }

    void check() {
        std::vector<OvTreeLeaf*> inOrder;
        OvTreeIterator it;
        ovInitTreeIterator(&it, &tree);
        OvTreeIterationInfo info = ovTreeIterationForward(&tree);
        while (ovNextTreeIterator(&it, &info))
            inOrder.push_back(reinterpret_cast<OvTreeLeaf*>(it.current));
        ASSERT_EQ(inOrder, leaves);
        // A single leaf as root has no node data or balance to check, and treating it as a node
        // would read the wrong memory.
        if (tree.root && !(tree.flags & 1)) {
            int64_t sum = 0;
            checkKeyless(tree.root, false, &sum);
        }
    }
    // Heights, balance bits and the sums, as checkSubtree without keys.
    int checkKeyless(OvTreeItem* item, bool isLeaf, int64_t* sum) {
        if (isLeaf) {
            *sum = payloadOf(&tree, item)->length;
            return 0;
        }
        auto* node = reinterpret_cast<OvTreeNode*>(item);
        OvTreeItem** children = ovGetTreeNodeChildren(node);
        int h[2];
        int64_t s[2];
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(children[i]->parent, node);
            h[i] = checkKeyless(children[i], (node->flags >> i) & 1, &s[i]);
        }
        EXPECT_LE(std::abs(h[1] - h[0]), 1);
        EXPECT_EQ(static_cast<int>(ovTreeBalance(node)), h[1] - h[0] + 1);
        auto* d = static_cast<NodeSum*>(ovGetTreeNodeData(tree.configuration, node));
        EXPECT_EQ(d->under[0], s[0]);
        EXPECT_EQ(d->under[1], s[1]);
        *sum = s[0] + s[1];
        return 1 + std::max(h[0], h[1]);
    }
};

struct Position {
    int64_t offset; // in: absolute position; out: offset within the leaf found
};

// Subtracts what it passes, so the position ends up relative to the leaf. With 5 and 7 below a
// node, offset 8 becomes 3 and goes right; offset 12 becomes 7, which is not below 7, and the walk
// stops at the node.
int64_t chooseByOffset(void* data, void* nodeData) {
    auto* pos = static_cast<Position*>(data);
    auto* sum = static_cast<NodeSum*>(nodeData);
    if (pos->offset < sum->under[0]) return 0;
    pos->offset -= sum->under[0];
    return pos->offset < sum->under[1] ? 1 : -2;
}
int64_t stopAtLeaf(void*, void*) {
    return -2;
}

TEST_F(Sequence, InsertionsByPositionWithLengthSums) {
    std::mt19937 random(7);
    for (int step = 0; step < 2000; step++) {
        uint32_t op = random() % 10;
        // An empty sequence forces an insertion, because the other branches pick an existing leaf
        // and random() % 0 is undefined.
        if (leaves.empty() || op < 6) {
            int64_t value = random() % 1000;
            size_t at = leaves.empty() ? 0 : random() % leaves.size();
            int32_t position = random() % 2 ? OV_TREE_LEFT_OF : OV_TREE_RIGHT_OF;
            OvTreeItem* atItem = leaves.empty() ? nullptr : &leaves[at]->head;
            OvTreeLeaf* leaf =
                ovAddTreeLeaf(&tree, atItem, nullptr, reinterpret_cast<void*>(value), position);
            // Left of leaf 3 takes index 3 and moves that leaf up; right of it takes index 4.
            size_t index = leaves.empty() ? 0 : (position == OV_TREE_LEFT_OF ? at : at + 1);
            leaves.insert(leaves.begin() + static_cast<ptrdiff_t>(index), leaf);
        } else if (op < 8) {
            size_t at = random() % leaves.size();
            OvTreeIterator it;
            ovInitTreeIterator(&it, &tree);
            // An iterator may be set on a leaf by hand, so a removal needs no search first.
            it.current = &leaves[at]->head;
            ovRemoveTreeIteratorCurrent(&it);
            leaves.erase(leaves.begin() + static_cast<ptrdiff_t>(at));
        } else {
            // A part changes its size in place; the sums learn of it from the leaf upwards.
            size_t at = random() % leaves.size();
            Payload* p = payloadOf(&tree, &leaves[at]->head);
            p->length = random() % 50 + 1;
            // A leaf that is the root has no node above it, so there is no sum to refresh.
            if (leaves[at]->head.parent)
                ovUpdateTreeLeaf(&tree, leaves[at]->head.parent,
                                 ovGetTreeChildIndex(tree.configuration, &leaves[at]->head));
        }
        check();
        if (HasFatalFailure()) return;
    }

    // Every position finds its leaf through the guided walk.
    ASSERT_FALSE(leaves.empty());
    int64_t start = 0;
    for (OvTreeLeaf* leaf : leaves) {
        int64_t length = payloadOf(&tree, &leaf->head)->length;
        // The first and last position of a leaf are where a wrong comparison would pick its
        // neighbour. For a leaf of length 1 both are offset 0.
        for (int64_t offset : {int64_t{0}, length - 1}) {
            // A new position for each walk, because the walk overwrites the offset.
            Position pos{start + offset};
            OvTreeIterator it;
            ovInitTreeIterator(&it, &tree);
            ASSERT_TRUE(ovBubbleTreeIterator(&it, &pos, chooseByOffset, stopAtLeaf));
            EXPECT_EQ(it.current, &leaf->head);
            EXPECT_EQ(pos.offset, offset);
        }
        start += length;
    }
    // start has become the total length, one past the last valid position. Stopping with -2 still
    // counts as success, so a caller must check that it ended on a leaf.
    Position beyond{start};
    OvTreeIterator it;
    ovInitTreeIterator(&it, &tree);
    EXPECT_TRUE(ovBubbleTreeIterator(&it, &beyond, chooseByOffset, stopAtLeaf));
    EXPECT_FALSE(ovIsTreeItemLeaf(&tree, it.current)) << "past the end the root stops the walk";
}

TEST_F(Sequence, NeighboursAndStepsInBothDirections) {
    OvTreeLeaf* first = ovAddTreeLeaf(&tree, nullptr, nullptr, reinterpret_cast<void*>(int64_t{1}),
                                      OV_TREE_RIGHT_OF);
    leaves.push_back(first);
    OvTreeLeaf* last = first;
    for (int64_t v = 2; v <= 20; v++) {
        // Appending on the right each time is the one-sided growth that forces rotations, while
        // last must stay a valid leaf throughout.
        last = ovAddTreeLeaf(&tree, &last->head, nullptr, reinterpret_cast<void*>(v),
                             OV_TREE_RIGHT_OF);
        leaves.push_back(last);
    }
    // The root is a node by now. Inserting left of a node puts the leaf before its whole subtree,
    // so the new leaf becomes the first of the sequence.
    OvTreeLeaf* front = ovAddTreeLeaf(&tree, tree.root, nullptr,
                                      reinterpret_cast<void*>(int64_t{0}), OV_TREE_LEFT_OF);
    leaves.insert(leaves.begin(), front);
    check();
    OvTreeIterator it;
    ovInitTreeIterator(&it, &tree);
    it.current = &leaves[10]->head;
    OvTreeIterationInfo back = ovTreeIterationBackward(&tree);
    OvTreeIterationInfo fwd = ovTreeIterationForward(&tree);
    // One iterator can change direction between steps: from leaf 10 back to 9, then forward over
    // 10 to 11.
    ASSERT_TRUE(ovNextTreeIterator(&it, &back));
    EXPECT_EQ(it.current, &leaves[9]->head);
    ASSERT_TRUE(ovNextTreeIterator(&it, &fwd));
    ASSERT_TRUE(ovNextTreeIterator(&it, &fwd));
    EXPECT_EQ(it.current, &leaves[11]->head);
}

} // namespace
