// Quadtrees and octrees: growth, collapse, random runs against a model, limited walks
// against a brute-force filter.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "foundation/tree.h"
#include "foundation/tree_internal.h"

namespace {

// Drives spatial trees of two and three axes and holds them to a model, a map from square origins
// to values. The configuration installs callbacks that build leaf and node data and tally their
// calls; SpatialTree owns a tree made with it and one long-lived iterator that adds, finds and
// removes. checkAgainst then compares the nodes, their leaf counts and a full walk with the model,
// and limitedWalks compares box-limited walks with a plain filter. The callbacks share one global
// tally, which randomRun and the collapse test clear before they compare totals.
struct Counters {
    int detach = 0, leafMade = 0, leafFreed = 0, nodeMade = 0, nodeFreed = 0;
};
Counters counters;

// Leaf data: the content as a value; node data: the number of leaves below.
struct Chunk {
    int64_t leaves; // always 1, so that nodes sum their children's first words
    // The content pointer's bits as an integer. It is set only when the leaf is made, so a later
    // add to the same square leaves the first value in place.
    int64_t value;
};

// The content is really an integer that add() cast to a pointer, so it is stored and never
// dereferenced. The memory comes from malloc because freeChunk gives it back with free.
void* makeChunk(const void*, void* content) {
    counters.leafMade++;
    auto* chunk = static_cast<Chunk*>(std::malloc(sizeof(Chunk)));
    *chunk = Chunk{1, reinterpret_cast<intptr_t>(content)};
    return chunk;
}
void freeChunk(void* data) {
    counters.leafFreed++;
    std::free(data);
}
void* makeCount(const void*) {
    counters.nodeMade++;
    auto* count = static_cast<int64_t*>(std::malloc(sizeof(int64_t)));
    *count = 0;
    return count;
}
void freeCount(void* data) {
    counters.nodeFreed++;
    std::free(data);
}
// Recomputes a node's leaf count from its direct children alone. A child's data may be a Chunk or
// a bare count; both start with an int64_t, so one cast reads either. A leaf beside a node of two
// leaves gives 1 + 2 = 3. Empty child places are null and add nothing.
template <int N> bool countLeaves(void* nodeData, void** childData, int64_t, uint16_t) {
    int64_t sum = 0;
    for (int i = 0; i < N; i++) {
        if (childData[i]) sum += *static_cast<int64_t*>(childData[i]);
    }
    auto* count = static_cast<int64_t*>(nodeData);
    // Compared before the store, as the result has to tell whether this call changed the count.
    bool changed = *count != sum;
    *count = sum;
    return changed;
}
void onDetach(void* user) {
    static_cast<Counters*>(user)->detach++;
}

// Builds a configuration that the caller must release. The exponent gives the side of a leaf's
// square as a power of two, so the default 4 means squares of 16. The updater is instantiated for
// 1 << D children: 4 in a quadtree, 8 in an octree.
template <int D> OvTreeConfiguration* spatialConfiguration(bool rootNode, int32_t e = 4) {
    OvTreeConfiguration* c =
        ovNewTreeConfiguration((D == 2 ? OV_TREE_QUAD : OV_TREE_OCT) | OV_TREE_KEY_DOUBLE |
                               (rootNode ? OV_TREE_ROOT_NODE : 0));
    ovSetTreeLeafSizeExponent(c, e);
    c->detach = onDetach;
    c->userData = &counters;
    c->leafDataConstructor = makeChunk;
    c->leafDataDestructor = freeChunk;
    c->nodeDataConstructor = makeCount;
    c->nodeDataDestructor = freeCount;
    c->nodeUpdater = countLeaves<1 << D>;
    return c;
}

template <int D> using Key = std::array<double, D>;

template <int D> struct SpatialTree {
    OvTree tree;
    OvTreeIterator it;
    int32_t e;
    // The local reference to the configuration is dropped once the tree is initialised; from then
    // on the tests reach it through tree.configuration, for as long as the tree lives.
    explicit SpatialTree(bool rootNode, int32_t exponent = 4) : e(exponent) {
        OvTreeConfiguration* c = spatialConfiguration<D>(rootNode, exponent);
        ovInitTree(&tree, c);
        ovRelease(c);
        ovInitTreeIterator(&it, &tree);
    }
    ~SpatialTree() {
        if (tree.configuration) ovEmptyTree(&tree);
    }
    // Returns true if the key's square already had a leaf, and leaves the iterator on the leaf,
    // old or new. A key with a NaN also returns false, but then the iterator's current item is
    // null.
    bool add(Key<D> key, int64_t value) {
        return ovAddTreeContent(&it, key.data(), reinterpret_cast<void*>(value), false);
    }
    OvSpatialTreeNode<D>* root() { return reinterpret_cast<OvSpatialTreeNode<D>*>(tree.root); }
    static Key<D> originOf(const OvSpatialTreeLeaf<D>* leaf) {
        Key<D> k;
        for (int i = 0; i < D; i++)
            k[i] = leaf->origin[i];
        return k;
    }
    // The model's own idea of which square holds a key. floor rounds towards minus infinity, so
    // with side 16 the key -5 goes to -16; truncation would put it at 0, together with +5. Scaling
    // by a power of two keeps the origins exact, so they can be compared with ==.
    Key<D> squareOf(Key<D> key) const {
        double s = std::ldexp(1.0, e);
        for (double& v : key)
            v = std::floor(v / s) * s;
        return key;
    }
    // Leaves visited by a walk, as their origins, in walk order.
    std::vector<Key<D>> walk(const void* lower, const void* upper, bool backward) {
        std::vector<Key<D>> out;
        // A separate iterator, so that checking a tree does not move the member one. The collapse
        // test relies on this: it looks at t.it after checkAgainst has walked the tree.
        OvTreeIterator w;
        ovInitTreeIterator(&w, &tree);
        OvTreeIterationInfo info = backward ? ovTreeIterationBackward(&tree, lower, upper)
                                            : ovTreeIterationForward(&tree, lower, upper);
        while (ovNextTreeIterator(&w, &info))
            out.push_back(originOf(reinterpret_cast<OvSpatialTreeLeaf<D>*>(w.current)));
        return out;
    }

    /*
     * Checks the shape below item: parent links, each child inside its quadrant, nodes
     * other than the root holding two children or more, leaves on their grid, and the
     * leaf counts of the node data. Returns the number of leaves.
     */
    int64_t check(OvTreeItem* item, bool isLeaf, std::set<Key<D>>* leaves) {
        if (isLeaf) {
            auto* leaf = reinterpret_cast<OvSpatialTreeLeaf<D>*>(item);
            EXPECT_EQ(leaf->exponent, e);
            Key<D> o = originOf(leaf);
            // An origin on the grid is its own square, so squareOf must leave it unchanged.
            EXPECT_EQ(squareOf(o), o);
            EXPECT_TRUE(leaves->insert(o).second) << "a square with two leaves";
            return 1;
        }
        auto* node = reinterpret_cast<OvSpatialTreeNode<D>*>(item);
        int children = 0;
        int64_t sum = 0;
        // The side of one child quadrant; the node itself spans twice that on each axis. With
        // childExponent 4 a quadrant is 16 wide and the node 32.
        double s = std::ldexp(1.0, node->childExponent);
        for (int i = 0; i < (1 << D); i++) {
            OvTreeItem* child = node->children[i];
            if (!child) continue;
            children++;
            EXPECT_EQ(child->parent, &node->head);
            // Bit i of the node's flags tells whether child i is a leaf. The child pointer has the
            // same type in both cases, so this bit has to be read before any cast.
            bool childLeaf = (node->head.flags >> i) & 1;
            const double* o = childLeaf ? reinterpret_cast<OvSpatialTreeLeaf<D>*>(child)->origin
                                        : reinterpret_cast<OvSpatialTreeNode<D>*>(child)->origin;
            // A leaf's side comes from the tree's exponent. A child node's exponent describes its
            // own quadrants, so its full side is one power higher.
            double childSide =
                childLeaf
                    ? std::ldexp(1.0, e)
                    : std::ldexp(1.0,
                                 reinterpret_cast<OvSpatialTreeNode<D>*>(child)->childExponent + 1);
            for (int axis = 0; axis < D; axis++) {
                // Bit 0 of the index picks the upper half in x, bit 1 in y, bit 2 in z. For a root
                // at (-32, -64) with s = 64, index 2 is binary 10 and its quadrant starts at (-32,
                // 0).
                double q = node->origin[axis] + (((i >> axis) & 1) ? s : 0);
                // Containment, not equality: levels with a single child are left out, so a child
                // may be much smaller than its quadrant.
                EXPECT_LE(q, o[axis]);
                EXPECT_LE(o[axis] + childSide, q + s);
            }
            sum += check(child, childLeaf, leaves);
        }
        // Under the root-node option a root that had one child keeps it after the root grew
        // over it; otherwise only the root may be that thin.
        if (item != tree.root) {
            EXPECT_GE(children, (tree.configuration->flags & OV_TREE_ROOT_NODE) ? 1 : 2);
        }
        EXPECT_EQ(*static_cast<int64_t*>(ovGetTreeNodeData(tree.configuration, &node->head)), sum);
        return sum;
    }
    // The ASSERT macros return from this function only, so a caller that loops has to ask for
    // fatal failures itself. An empty tree has a null root, which leaves the set empty and matches
    // only an empty model.
    void checkAgainst(const std::map<Key<D>, int64_t>& model) {
        std::set<Key<D>> leaves;
        if (tree.root) {
            EXPECT_EQ(tree.root->parent, nullptr);
            if (tree.configuration->flags & OV_TREE_ROOT_NODE) {
                // Bit 0 of the tree's flags says that the root is a leaf, which the root-node
                // option rules out.
                EXPECT_FALSE(tree.flags & 1);
            }
            check(tree.root, tree.flags & 1, &leaves);
        }
        std::set<Key<D>> expected;
        for (const auto& entry : model)
            expected.insert(entry.first);
        ASSERT_EQ(leaves, expected);
        std::vector<Key<D>> walked = walk(nullptr, nullptr, false);
        ASSERT_EQ(std::set<Key<D>>(walked.begin(), walked.end()), expected);
        // The set above would hide a leaf visited twice; the length of the walk does not.
        ASSERT_EQ(walked.size(), expected.size());
    }
};

// ---------------------------------------------------------------------------
// Growth and collapse on small examples.

TEST(Quadtree, RootGrowsInItsSpiral) {
    SpatialTree<2> t(true);
    EXPECT_FALSE(t.add({3, 5}, 1));
    ASSERT_FALSE(t.tree.flags & 1);
    EXPECT_EQ(t.root()->origin[0], 0.0);
    EXPECT_EQ(t.root()->origin[1], 0.0);
    EXPECT_EQ(t.root()->childExponent, 4);
    ASSERT_NE(t.root()->children[0], nullptr);
    // The low four bits are the leaf bits of the four children, so the value 1 means that child 0
    // is a leaf and no other child is.
    EXPECT_EQ(t.root()->head.flags & 0xf, 1u) << "the leaf (0, 0) at index 0";

    // Kept to show that growth hangs the existing node under the new root rather than building
    // another in its place.
    OvSpatialTreeNode<2>* first = t.root();
    EXPECT_FALSE(t.add({40, 0}, 2));
    // The new root spans [-32, 96) in x and [-64, 64) in y, which takes in both the old root's [0,
    // 32) square and the key (40, 0).
    EXPECT_EQ(t.root()->origin[0], -32.0);
    EXPECT_EQ(t.root()->origin[1], -64.0);
    EXPECT_EQ(t.root()->childExponent, 6);
    EXPECT_EQ(t.root()->children[2], &first->head.head) << "the old root at index 2";
    auto* leaf = reinterpret_cast<OvQuadTreeLeaf*>(t.root()->children[3]);
    ASSERT_TRUE(t.root()->head.flags & 8);
    EXPECT_EQ(leaf->origin[0], 32.0);
    EXPECT_EQ(leaf->origin[1], 0.0);

    // A second key in a taken square finds its leaf.
    EXPECT_TRUE(t.add({47.5, 15.9}, 3));
    EXPECT_EQ(t.it.current, &leaf->head.head);
    EXPECT_EQ(counters.leafMade, 2);

    // The neighbouring square in the same quadrant gets a node just deep enough.
    EXPECT_FALSE(t.add({48, 0}, 4));
    auto* m = reinterpret_cast<OvQuadTreeNode*>(t.root()->children[3]);
    EXPECT_FALSE(t.root()->head.flags & 8);
    EXPECT_EQ(m->origin[0], 32.0);
    EXPECT_EQ(m->origin[1], 0.0);
    EXPECT_EQ(m->childExponent, 4);
    EXPECT_EQ(m->children[0], &leaf->head.head);
    EXPECT_EQ(m->head.flags & 0xf, 3u);
    EXPECT_EQ(*static_cast<int64_t*>(ovGetTreeNodeData(t.tree.configuration, &t.root()->head)), 3);
}

TEST(Quadtree, RootReachesTheNegativeQuadrant) {
    SpatialTree<2> t(true);
    t.add({3, 5}, 1);
    ASSERT_EQ(t.root()->childExponent, 4); // [0, 32) on both axes
    t.add({-5, -5}, 2);
    EXPECT_EQ(t.root()->origin[0], -32.0);
    EXPECT_EQ(t.root()->origin[1], -64.0);
    EXPECT_EQ(t.root()->childExponent, 6);
    // Lies in the square (-16, -16), the one made for (-5, -5). The -16 is on the lower edge,
    // which belongs to the square.
    double key[2] = {-0.5, -16};
    EXPECT_TRUE(ovLocateTreeKey(&t.it, key, false));
}

TEST(Quadtree, FarAwayLeaves) {
    SpatialTree<2> t(false);
    std::map<Key<2>, int64_t> model;
    // Seven different squares. Neighbours such as 1e12 and 1e12 + 16 need a small node far below a
    // root that spans both signs, so most levels between them must be skipped.
    const Key<2> keys[] = {{1e12, 1e12},   {-1e12 - 5, 3},    {7, -1e12},    {0, 0},
                           {-1e12, -1e12}, {1e12 + 16, 1e12}, {-0.25, -0.25}};
    int64_t v = 0;
    for (const Key<2>& k : keys) {
        EXPECT_FALSE(t.add(k, ++v));
        model[t.squareOf(k)] = v;
        t.checkAgainst(model);
    }
    for (const Key<2>& k : keys) {
        EXPECT_TRUE(ovLocateTreeKey(&t.it, k.data(), false));
        EXPECT_EQ(SpatialTree<2>::originOf(reinterpret_cast<OvQuadTreeLeaf*>(t.it.current)),
                  t.squareOf(k));
    }
    // Checks the model itself far from zero: -1e12 is on the grid, so a point 5 below it belongs
    // to the next square down.
    EXPECT_EQ(t.squareOf({-1e12 - 5, 0})[0], -1e12 - 16);
    // This point lies between the far leaves, within the extent of the root, but in a square that
    // was never added. The search has to fail inside the tree and not at its border.
    double outside[2] = {5e11, 5e11};
    EXPECT_FALSE(ovLocateTreeKey(&t.it, outside, false));
    double notANumber[2] = {NAN, 0};
    EXPECT_FALSE(t.add({NAN, 0}, 99)) << "no square holds it";
    // Here false does not mean that a leaf was made; the null current item tells the two cases
    // apart, and the check below shows that the leaves stayed as they were.
    EXPECT_EQ(t.it.current, nullptr);
    EXPECT_FALSE(ovLocateTreeKey(&t.it, notANumber, false));
    t.checkAgainst(model);
}

// Removal lets nodes with one child give way; the root node stays under the option.
TEST(Quadtree, RemovalCollapsesNodes) {
    for (bool rootNode : {true, false}) {
        SCOPED_TRACE(rootNode ? "root node" : "no root node");
        // The totals below are absolute, so each pass starts from zero.
        counters = Counters{};
        SpatialTree<2> t(rootNode);
        t.add({3, 5}, 1);
        t.add({40, 0}, 2);
        t.add({48, 0}, 3);
        std::map<Key<2>, int64_t> model{{{0, 0}, 1}, {{32, 0}, 2}, {{48, 0}, 3}};
        double key[2] = {48, 0};
        ASSERT_TRUE(ovLocateTreeKey(&t.it, key, false));
        ovRemoveTreeIteratorCurrent(&t.it);
        model.erase({48, 0});
        t.checkAgainst(model);
        EXPECT_TRUE(t.root()->head.flags & 8) << "the leaf (32, 0) took its node's place";

        key[0] = 32;
        ASSERT_TRUE(ovLocateTreeKey(&t.it, key, false));
        ovRemoveTreeIteratorCurrent(&t.it);
        model.erase({32, 0});
        t.checkAgainst(model);
        if (rootNode) {
            EXPECT_FALSE(t.tree.flags & 1);
            // The iterator rests on a node after this removal, not on a leaf, so its current item
            // must not be read as a leaf here.
            EXPECT_EQ(t.it.current, t.tree.root) << "a root left with one child stays";
        } else {
            EXPECT_TRUE(t.tree.flags & 1) << "the lone leaf is the root";
        }

        key[0] = 0;
        ASSERT_TRUE(ovLocateTreeKey(&t.it, key, false));
        ovRemoveTreeIteratorCurrent(&t.it);
        // The last leaf takes the root with it, under the root-node option as well: that option
        // keeps a thin root, not an empty one.
        EXPECT_EQ(t.tree.root, nullptr);
        EXPECT_EQ(t.it.current, nullptr);
        // Checked while the tree still exists, so the removals alone must have freed the nodes.
        EXPECT_EQ(counters.nodeMade, counters.nodeFreed);
        EXPECT_EQ(counters.leafFreed, 3);
        OvTreeIterationInfo info = ovTreeIterationForward(&t.tree);
        EXPECT_FALSE(ovNextTreeIterator(&t.it, &info));
    }
}

// ---------------------------------------------------------------------------
// Random runs, for quadtrees and octrees.

template <int D> Key<D> randomKey(std::mt19937& random) {
    Key<D> k;
    // Drawn once per key, so all its axes are far out or none is. Near keys run from -200 to
    // 199.75, which is 26 squares per axis: in a quadtree they share 676 squares, and adds often
    // hit a taken one.
    bool far = random() % 8 == 0;
    for (double& v : k) {
        // In the near case the remainder is cast to int before 200 is taken off, since unsigned
        // subtraction would wrap for values below 200.
        if (far)
            v = (static_cast<double>(random() % 2001) - 1000.0) * 1e9 + 0.5;
        else
            v = static_cast<double>(static_cast<int>(random() % 400) - 200) + (random() % 4) * 0.25;
    }
    return k;
}

// Corners on square edges now and then, and sometimes a box of no width.
template <int D> Key<D> randomCorner(std::mt19937& random) {
    Key<D> k;
    for (double& v : k) {
        // Gives -16 to 16, so corners run from -256 to just under 272 and a box can reach past the
        // near keys on either side.
        int64_t n = static_cast<int64_t>(random() % 33) - 16;
        v = random() % 2 ? static_cast<double>(n * 16) : n * 16 + (random() % 160) / 10.0;
    }
    return k;
}

// The reference answer for one leaf. The corners may come in any order on each axis. With side 16,
// a leaf at 0 meets a box from -4 to 0, as its lower edge is its own, but not one from 16 to 20,
// since 16 belongs to the next leaf.
template <int D> bool meets(const Key<D>& origin, double side, const Key<D>& a, const Key<D>& b) {
    for (int i = 0; i < D; i++) {
        double lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
        // The leaf holds the points [origin, origin + side); the box is closed.
        if (origin[i] > hi || origin[i] + side <= lo) return false;
    }
    return true;
}

// A cruder test than meets(): the shared stretch must be longer than zero on every axis, so
// touching edges and boxes of no width never count. It cross-checks meets(), which may not turn
// down a leaf that passes here.
template <int D>
bool overlapsWithArea(const Key<D>& origin, double side, const Key<D>& a, const Key<D>& b) {
    for (int i = 0; i < D; i++) {
        double lo = std::min(a[i], b[i]), hi = std::max(a[i], b[i]);
        if (std::min(hi, origin[i] + side) - std::max(lo, origin[i]) <= 0) return false;
    }
    return true;
}

// Nodes that the walk turned down; none of their descendants may be asked about.
std::set<const OvTreeNode*> rejected;
// The hook is a plain function pointer and can carry no state, so the wrapped test and the set of
// rejected nodes are globals.
bool (*realNodeTest)(const OvTreeConfiguration*, const OvTreeNode*, const void*, const void*);
bool watchedNodeTest(const OvTreeConfiguration* c, const OvTreeNode* node, const void* lower,
                     const void* upper) {
    // Starts at the parent, so asking again about the same node is allowed; only its ancestors
    // must not have been turned down.
    for (const OvTreeNode* up = node->head.parent; up; up = up->head.parent)
        EXPECT_EQ(rejected.count(up), 0u) << "the walk went below a node it turned down";
    bool meets = realNodeTest(c, node, lower, upper);
    if (!meets) rejected.insert(node);
    return meets;
}

template <int D>
void limitedWalks(SpatialTree<D>& t, const std::map<Key<D>, int64_t>& model, std::mt19937& random) {
    // The hook must be put back before returning. If it stayed, the next call would save
    // watchedNodeTest as the real test and it would call itself without end. The checks below are
    // EXPECTs, which do not return early and so cannot skip the restore.
    realNodeTest = t.tree.configuration->nodeOverlapsLimits;
    t.tree.configuration->nodeOverlapsLimits = watchedNodeTest;
    double s = std::ldexp(1.0, t.e);
    for (int round = 0; round < 4; round++) {
        Key<D> a = randomCorner<D>(random), b = randomCorner<D>(random);
        // The first round uses a single point as its box, which can meet one leaf at most.
        if (round == 0) b = a;
        std::set<Key<D>> expected;
        for (const auto& entry : model) {
            if (meets<D>(entry.first, s, a, b))
                expected.insert(entry.first);
            else
                EXPECT_FALSE(overlapsWithArea<D>(entry.first, s, a, b));
        }
        for (bool backward : {false, true}) {
            // Cleared for each new box, because a node turned down for one may meet the next, and
            // since an earlier call nodes may have been freed and their addresses reused. The two
            // walks below share the set, as they ask about the same box.
            rejected.clear();
            std::vector<Key<D>> got = t.walk(a.data(), b.data(), backward);
            std::vector<Key<D>> swapped = t.walk(b.data(), a.data(), backward);
            // Compares vectors, so swapped corners must also keep the order of the visits.
            EXPECT_EQ(got, swapped);
            EXPECT_EQ(got.size(), expected.size());
            EXPECT_EQ(std::set<Key<D>>(got.begin(), got.end()), expected);
        }
    }
    t.tree.configuration->nodeOverlapsLimits = realNodeTest;
}

template <int D> void randomRun(bool rootNode, uint32_t seed) {
    counters = Counters{};
    // A fixed seed gives the same sequence of draws in every run, so a failing step can be reached
    // again.
    std::mt19937 random(seed);
    {
        // The inner scope destroys the tree before the final totals are compared.
        SpatialTree<D> t(rootNode);
        std::map<Key<D>, int64_t> model;
        int64_t serial = 0;
        for (int step = 0; step < 1500; step++) {
            Key<D> key = randomKey<D>(random);
            Key<D> square = t.squareOf(key);
            // Out of ten steps, about five add, two look up and three remove, so the tree tends to
            // grow but keeps shrinking locally.
            uint32_t op = random() % 10;
            if (op < 5) {
                bool existed = model.count(square);
                ASSERT_EQ(t.add(key, ++serial), existed);
                // The model is left alone for a taken square, because the tree keeps the first
                // value too.
                if (!existed) model[square] = serial;
                ASSERT_EQ(reinterpret_cast<Chunk*>(ovGetTreeIteratorData(&t.it))->value,
                          model[square]);
            } else if (op < 7) {
                // Both values of the last argument are tried; whether the key is found must not
                // depend on it.
                bool found = ovLocateTreeKey(&t.it, key.data(), random() % 2);
                ASSERT_EQ(found, model.count(square) == 1);
                if (found) {
                    ASSERT_EQ(reinterpret_cast<Chunk*>(ovGetTreeIteratorData(&t.it))->value,
                              model[square]);
                }
            } else if (!model.empty()) {
                // Remove an existing square more often than not.
                if (random() % 4) {
                    auto entry = model.begin();
                    std::advance(entry, random() % model.size());
                    key = entry->first;
                    square = key;
                }
                // A random key may name an empty square. Nothing has been removed then, so the
                // checks for this step are skipped.
                if (!ovLocateTreeKey(&t.it, key.data(), false)) continue;
                ovRemoveTreeIteratorCurrent(&t.it);
                model.erase(square);
            }
            t.checkAgainst(model);
            // An ASSERT that failed in checkAgainst has only ended that call. Without this return
            // the run would go on with a tree already known to differ.
            if (::testing::Test::HasFatalFailure()) return;
            if (step % 100 == 99) limitedWalks<D>(t, model, random);
        }
        int alive = counters.leafMade - counters.leafFreed;
        EXPECT_EQ(alive, static_cast<int>(model.size()));
    }
    EXPECT_EQ(counters.leafMade, counters.leafFreed) << "every leaf-data destructor ran once";
    EXPECT_EQ(counters.nodeMade, counters.nodeFreed);
    EXPECT_EQ(counters.detach, 1);
}

TEST(Quadtree, RandomRunsWithLimitedWalks) {
    randomRun<2>(true, 1);
    randomRun<2>(false, 2);
}

// With a third axis the near keys spread over 26 * 26 * 26 = 17576 squares, so adds seldom hit a
// taken one and most lookups miss.
TEST(Octree, RandomRunsWithLimitedWalks) {
    randomRun<3>(true, 3);
    randomRun<3>(false, 4);
}

// Removing while walking (whole tree or limited) visits each leaf once and keeps the rest.
TEST(Quadtree, RemovalDuringIteration) {
    for (bool rootNode : {true, false}) {
        for (bool limited : {false, true}) {
            for (bool backward : {false, true}) {
                SpatialTree<2> t(rootNode);
                std::map<Key<2>, int64_t> model;
                for (int y = -8; y < 8; y++) {
                    for (int x = -8; x < 8; x++) {
                        if ((x * 7 + y * 3) % 5 == 0) continue; // leave holes
                        // The offset of 1 puts the key inside its square, while the model stores
                        // the corner.
                        t.add({x * 16.0 + 1, y * 16.0 + 1}, 0);
                        model[{x * 16.0, y * 16.0}] = 0;
                    }
                }
                // Opposite corners given crosswise: a has the smaller x but the larger y. The box
                // meets origins -64 to 64 in x and -48 to 48 in y, 9 by 7 squares less the holes.
                Key<2> a{-50, 60}, b{70, -33};
                // Worked out before the walk, since the loop erases entries from the model.
                std::set<Key<2>> expected;
                for (const auto& entry : model) {
                    if (!limited || meets<2>(entry.first, 16, a, b)) expected.insert(entry.first);
                }
                std::set<Key<2>> seen;
                OvTreeIterationInfo info =
                    backward ? ovTreeIterationBackward(&t.tree, limited ? a.data() : nullptr,
                                                       limited ? b.data() : nullptr)
                             : ovTreeIterationForward(&t.tree, limited ? a.data() : nullptr,
                                                      limited ? b.data() : nullptr);
                ovInitTreeIterator(&t.it, &t.tree);
                int n = 0;
                while (ovNextTreeIterator(&t.it, &info)) {
                    // Read before the removal, after which the iterator no longer stands on this
                    // leaf.
                    Key<2> o =
                        SpatialTree<2>::originOf(reinterpret_cast<OvQuadTreeLeaf*>(t.it.current));
                    EXPECT_TRUE(seen.insert(o).second);
                    // Removes two leaves and keeps the third, so the walk has to go on both from a
                    // removed leaf and from one still in place, while nodes collapse around it.
                    if (n++ % 3 != 2) {
                        ovRemoveTreeIteratorCurrent(&t.it);
                        model.erase(o);
                    }
                }
                EXPECT_EQ(seen, expected) << rootNode << limited << backward;
                t.checkAgainst(model);
            }
        }
    }
}

} // namespace
