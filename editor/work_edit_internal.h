// What the files of the work editing share: rounding to cells and the edge helper that
// every shape goes through, and the bound on a pasted text.
#pragma once
#include <cstdint>

struct Layer;
struct Point;

// A cell is eight bytes, a byte of text one, and a chunk of 16 x 16 cells costs some 2 KiB
// however few of its cells a text fills: a text paste stops at the first character that
// would need a chunk beyond this many. That keeps a pasted layer near 36 MiB and leaves room
// for a text of a thousand lines of a thousand columns.
inline constexpr int64_t WORK_PASTE_TEXT_CHUNK_LIMIT = 16384;

// Half away from zero; the values are kept just beyond the sheet, where layers refuse them,
// so that the casts stay defined.
int64_t workRoundToCell(double v);

// An edge between two ends in the layer: each end is the given joint point, or a new joint
// point at (x, y) when it is null. Nothing (false) when the ends meet or the layer could not
// take the edge; no point is added then.
bool workAddEdgeBetween(Layer* layer, Point* start, double x0, double y0, Point* end, double x1,
                        double y1, int32_t color, int32_t lineThickness, int32_t startHead,
                        int32_t endHead, uint32_t flags);
