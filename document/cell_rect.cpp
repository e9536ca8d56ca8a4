/*
 * Joins cell rectangles by way of their exclusive far edges.
 */
#include "document/cell_rect.h"

#include <algorithm>

CellRect cellRectUnion(CellRect a, CellRect b) {
    // An empty operand's corner must not count: {0, 0, 0, 0} with {5, 5, 1, 1} gives {5, 5, 1, 1},
    // not {0, 0, 6, 6}.
    if (cellRectIsEmpty(a)) return b;
    if (cellRectIsEmpty(b)) return a;
    int64_t x0 = std::min(a.x, b.x);
    int64_t y0 = std::min(a.y, b.y);
    int64_t x1 = std::max(a.x + a.width, b.x + b.width);
    int64_t y1 = std::max(a.y + a.height, b.y + b.height);
    return CellRect{x0, y0, x1 - x0, y1 - y0};
}

CellRect cellRectExtend(CellRect r, int64_t x, int64_t y) {
    return cellRectUnion(r, CellRect{x, y, 1, 1});
}
