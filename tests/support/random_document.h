// A large drawing made from a seed: characters and symbol slots in random colours, scattered
// densely with holes, and edges of every style between random cells, some of them long.
// The same seed gives the same drawing on every machine (the generator is our own, not a
// library distribution), so tests can record what it exports and benchmarks can share it.
#pragma once
#include <cstdint>

#include "document/canvas_element_edge.h"
#include "document/cell.h"
#include "document/layer.h"

namespace vexotest {

// splitmix64: small, fast and fully specified.
struct SeededRandom {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int64_t below(int64_t n) { return static_cast<int64_t>(next() % static_cast<uint64_t>(n)); }
};

// A cell with a code: mostly characters, every fifth a symbol slot.
inline Cell randomCell(SeededRandom& random) {
    int64_t pick = random.below(5);
    CellCode code = pick == 0 ? static_cast<CellCode>(CELL_CODE_SYMBOL + random.below(50))
                              : static_cast<CellCode>(33 + random.below(94));
    return cellMake(code, static_cast<int32_t>(random.below(50)));
}

// `cells` cell writes at random places of a square `side` cells wide from (originX,
// originY), then `edges` edges between random points of the square (every tenth reaching
// far outside it).
inline void fillRandomLayer(Layer* layer, uint64_t seed, int64_t cells, int64_t side,
                            int64_t originX, int64_t originY, int64_t edges) {
    SeededRandom random{seed};
    for (int64_t i = 0; i < cells; i++) {
        int64_t x = originX + random.below(side), y = originY + random.below(side);
        layerSetCell(layer, randomCell(random), x, y);
    }
    for (int64_t i = 0; i < edges; i++) {
        double x0 = static_cast<double>(originX + random.below(side));
        double y0 = static_cast<double>(originY + random.below(side));
        int64_t reach = i % 10 == 0 ? 4 * side : 40;
        double x1 = x0 + static_cast<double>(random.below(2 * reach + 1) - reach);
        double y1 = y0 + static_cast<double>(random.below(2 * reach + 1) - reach);
        Point* a = layerAddJointPoint(layer, x0, y0);
        Point* b = layerAddJointPoint(layer, x1, y1);
        layerAddEdge(layer, a, b, static_cast<int32_t>(random.below(50)),
                     static_cast<int32_t>(random.below(5)), static_cast<int32_t>(random.below(6)),
                     static_cast<int32_t>(random.below(6)), static_cast<uint32_t>(random.below(4)));
    }
}

} // namespace vexotest
