// The cells of a line between two cells (Bresenham, both ends included), shared by the text
// device and the layer edits.
#pragma once
#include <cstdint>

struct CellLinePoint {
    int64_t x;
    int64_t y;
};

// Filled by cellLineRasterize; the caller owns it and calls release(points) when done.
struct CellLinePoints {
    CellLinePoint* points;         // from the first end to the second, or null when empty
    int64_t count;                 // points in the list
    int64_t elementSize;           // 16
    void (*release)(void* points); // frees the points
};

// Every integer point of the line from (x0, y0) to (x1, y1), both ends included. The list
// is empty when its memory cannot be had (ends too far apart).
void cellLineRasterize(CellLinePoints* out, int64_t x0, int64_t y0, int64_t x1, int64_t y1);

// Steps of the same line: the number of points and the point at step i (0 the first end),
// computed directly, so that a caller can walk a part of a long line only.
int64_t cellLineStepCount(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
CellLinePoint cellLinePointAt(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t step);
