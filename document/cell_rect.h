// Rectangles of whole cells in layer coordinates: the bounds that chunks, tree nodes and
// elements report. A rectangle whose width or height is 0 is empty.
#pragma once
#include <cstdint>

struct CellRect {
    int64_t x;      // leftmost cell
    int64_t y;      // bottom cell
    int64_t width;  // cells; 0 for an empty rectangle
    int64_t height; // cells; 0 for an empty rectangle
};

inline bool cellRectIsEmpty(CellRect r) {
    return r.width == 0 || r.height == 0;
}
inline bool cellRectEqual(CellRect a, CellRect b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The smallest rectangle holding both; an empty operand is ignored. Inline: the tree's node
// updater takes these unions on every change of a chunk.
inline CellRect cellRectUnion(CellRect a, CellRect b) {
    if (cellRectIsEmpty(a)) return b;
    if (cellRectIsEmpty(b)) return a;
    int64_t x0 = a.x < b.x ? a.x : b.x;
    int64_t y0 = a.y < b.y ? a.y : b.y;
    int64_t ax1 = a.x + a.width, bx1 = b.x + b.width;
    int64_t ay1 = a.y + a.height, by1 = b.y + b.height;
    int64_t x1 = ax1 > bx1 ? ax1 : bx1;
    int64_t y1 = ay1 > by1 ? ay1 : by1;
    return CellRect{x0, y0, x1 - x0, y1 - y0};
}
// (x, y, 1, 1) for an empty rectangle, else the smallest rectangle holding it and the cell.
inline CellRect cellRectExtend(CellRect r, int64_t x, int64_t y) {
    return cellRectUnion(r, CellRect{x, y, 1, 1});
}
