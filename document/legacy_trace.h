// Turning the temporary grid of an old binary document into the model: the style into grid
// settings, text and symbol markers into cells, and runs of line bits into edges between
// new joint points. Legacy (x, y) becomes the layer position (x, -y).
#pragma once
#include <cstdint>

struct Document;
struct Layer;
struct LegacyGrid;

// Replaces the document's grid settings and fills its layer from the grid. Whatever the
// model refuses (a code without glyph or symbol, a position or edge beyond the model's
// limits) is dropped and marks the grid as erased.
void legacyTraceLines(Document* document, LegacyGrid* grid);

// One run of out bits from legacy (x, y) in the direction, ending on the first cell without
// the direction's out bit, added as one edge with the arrow heads of the cell-grid bytes at
// both ends. False (grid marked erased) when the model refused the edge.
bool legacyTraceRight(Layer* layer, LegacyGrid* grid, int64_t x, int64_t y);
bool legacyTraceDown(Layer* layer, LegacyGrid* grid, int64_t x, int64_t y);
bool legacyTraceDiagonal(Layer* layer, LegacyGrid* grid, int64_t x, int64_t y);     // down-right
bool legacyTraceAntiDiagonal(Layer* layer, LegacyGrid* grid, int64_t x, int64_t y); // up-right
