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

// The smallest rectangle holding both; an empty operand is ignored.
CellRect cellRectUnion(CellRect a, CellRect b);
// (x, y, 1, 1) for an empty rectangle, else the smallest rectangle holding it and the cell.
CellRect cellRectExtend(CellRect r, int64_t x, int64_t y);
