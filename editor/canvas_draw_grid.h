// The background grid of each grid type with its subdivisions, and the crosshair, drawn
// through painter operations. The canvas, the exports, printing and the symbol preview
// share these routines with their own rectangles and opacities.
#pragma once
#include <cstdint>

#include "document/cell_rect.h"
#include "foundation/rect.h"

struct GridSettings;
struct Painter;

// The grid and its subdivisions over rect (points), faded out below the painter's scale
// fadeThreshold and multiplied by opacity; leaves the alpha factor at 1.
void gridDraw(Painter* painter, const GridSettings* settings, double opacity, double fadeThreshold,
              OvRect rect);
// The two passes; colours and alpha are the caller's.
void gridDrawMain(Painter* painter, const GridSettings* settings, OvRect rect);
void gridDrawSubdivisions(Painter* painter, const GridSettings* settings, OvRect rect);
// Lines through the cell (x, y) reaching far past any view, along the grid's directions.
void gridDrawCrosshair(const GridSettings* settings, Painter* painter, double x, double y);

// Pattern routines of the passes, over the cells of a rectangle.
// Every cell with x + y even; with a period above 1 only those whose period-sized block has
// an odd (oddBlocks) or even sum of block indexes.
void gridDrawCheckers(Painter* painter, int64_t period, CellRect cells, bool oddBlocks);
// Hexagon outlines, pointed at top and bottom, around every (x, y) with x + y a multiple of
// 2n and y a multiple of 3n; the turned variant swaps the roles of x and y.
void gridDrawHexagons(Painter* painter, int64_t n, CellRect cells);
void gridDrawHexagonsTurned(Painter* painter, int64_t n, CellRect cells);

// The cells that cover a rectangle in points: floor of its start to ceiling of its end, held
// within the coordinate range the grid routines can count in; empty when it is not finite
// or the cell size is not positive.
CellRect gridCellRange(OvRect rect, double cellWidth, double cellHeight);
