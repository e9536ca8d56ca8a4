// Trees: a uint32-keyed AVL tree (the translator's kind) and a quadtree of 16 x 16 squares
// (the layers' kind).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "bench/support/bench_size.h"
#include "foundation/tree.h"

namespace {

// Plain random draws from a fixed seed, in no order. Nothing prevents duplicates, so a tree may
// end up with fewer than n distinct keys.
std::vector<uint32_t> shuffledKeys(int64_t n) {
    std::vector<uint32_t> keys(static_cast<size_t>(n));
    std::mt19937 random(42);
    for (int64_t i = 0; i < n; i++)
        keys[static_cast<size_t>(i)] = static_cast<uint32_t>(random());
    return keys;
}

// Times three passes over the same keys through one iterator: add, locate, then locate and remove.
// The configuration is shared by the trees of all iterations and released after the last one is
// emptied.
void avlInsertLocateRemove(benchmark::State& state) {
    int64_t n = benchSize(100000, 1000);
    std::vector<uint32_t> keys = shuffledKeys(n);
    OvTreeConfiguration* c = ovNewTreeConfiguration(OV_TREE_KEY_UINT32 | OV_TREE_AVL);
    for (auto _ : state) {
        OvTree tree;
        ovInitTree(&tree, c);
        OvTreeIterator it;
        ovInitTreeIterator(&it, &tree);
        for (uint32_t k : keys)
            ovAddTreeContent(&it, &k, nullptr, false);
        int64_t found = 0;
        for (uint32_t k : keys)
            found += ovLocateTreeKey(&it, &k, false);
        benchmark::DoNotOptimize(found);
        for (uint32_t k : keys) {
            // Removal acts on the iterator's current node, so the key must be located first. The
            // test also covers a repeated key whose node went with its first occurrence.
            if (ovLocateTreeKey(&it, &k, false)) ovRemoveTreeIteratorCurrent(&it);
        }
        ovEmptyTree(&tree);
    }
    ovRelease(c);
    // Three operations for each key: one insertion, one lookup and one removal.
    state.SetItemsProcessed(state.iterations() * n * 3);
}
BENCHMARK(avlInsertLocateRemove)->Unit(benchmark::kMillisecond);

// The caller owns the configuration and releases it once its trees are emptied.
OvTreeConfiguration* chunkConfiguration() {
    OvTreeConfiguration* c =
        ovNewTreeConfiguration(OV_TREE_QUAD | OV_TREE_KEY_DOUBLE | OV_TREE_ROOT_NODE);
    // An exponent: 2^4 = 16, the side of a leaf square. It must agree with the step of 16 in
    // fillChunks.
    ovSetTreeLeafSizeExponent(c, 4);
    return c;
}

// Chunks over a square region of side cells, one in three squares taken.
void fillChunks(OvTree* tree, int64_t side) {
    OvTreeIterator it;
    ovInitTreeIterator(&it, tree);
    std::mt19937 random(7);
    // A side of 4096 gives corners from -2048 to 2032, which is 256 x 256 = 65,536 squares, of
    // which about 21,800 are added. The region is centred on the origin, so keys of both signs
    // occur.
    for (int64_t y = -side / 2; y < side / 2; y += 16) {
        for (int64_t x = -side / 2; x < side / 2; x += 16) {
            if (random() % 3) continue;
            double key[2] = {static_cast<double>(x), static_cast<double>(y)};
            ovAddTreeContent(&it, key, nullptr, false);
        }
    }
}

void quadtreeInserts(benchmark::State& state) {
    int64_t side = benchSize(4096, 256);
    OvTreeConfiguration* c = chunkConfiguration();
    for (auto _ : state) {
        OvTree tree;
        ovInitTree(&tree, c);
        fillChunks(&tree, side);
        ovEmptyTree(&tree);
    }
    ovRelease(c);
    // Counts the squares considered, whether added or skipped.
    state.SetItemsProcessed(state.iterations() * (side / 16) * (side / 16));
}
BENCHMARK(quadtreeInserts)->Unit(benchmark::kMillisecond);

// Walks limited to a view-sized box at many places over a filled tree.
void quadtreeLimitedWalks(benchmark::State& state) {
    int64_t side = benchSize(4096, 256);
    OvTreeConfiguration* c = chunkConfiguration();
    OvTree tree;
    ovInitTree(&tree, c);
    fillChunks(&tree, side);
    std::mt19937 random(3);
    int64_t visited = 0;
    for (auto _ : state) {
        // One corner, anywhere from -2048 to 2047 on each axis for a side of 4096. The opposite
        // corner lies 200 to the right and 120 lower in y, so a box near the border reaches past
        // the filled region and meets fewer chunks.
        double a[2] = {static_cast<double>(random() % side) - side / 2,
                       static_cast<double>(random() % side) - side / 2};
        double b[2] = {a[0] + 200, a[1] - 120};
        OvTreeIterator it;
        ovInitTreeIterator(&it, &tree);
        OvTreeIterationInfo info = ovTreeIterationForward(&tree, a, b);
        while (ovNextTreeIterator(&it, &info))
            visited++;
    }
    benchmark::DoNotOptimize(visited);
    ovEmptyTree(&tree);
    ovRelease(c);
}
BENCHMARK(quadtreeLimitedWalks)->Unit(benchmark::kMicrosecond);

} // namespace
