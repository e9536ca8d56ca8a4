// Pieces of the canvas drawing that its files share and its tests look at.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct GridSettings;
struct Painter;

// The ruler's step in grid squares (two cells): the first of 1, 2, 5, 10, 20, 50, ... whose
// labels stand at least 80 points apart on the screen; 0 when none does (a cell width or zoom
// that is zero or not finite).
int64_t canvasRulerStep(double cellWidth, double zoom);
// The label of grid square m: m itself, or the cell 2m for the Checkers grid, which counts
// cells. Writes "%d" into text (at least 24 bytes).
void canvasRulerLabel(char* text, int64_t m, int32_t gridType);
// The ruler along the four edges of the visible rectangle (points); rulerSize is the
// "rulerSize" preference.
void canvasDrawRuler(Painter* painter, const GridSettings* grid, OvRect visible, double zoom,
                     double rulerSize);
