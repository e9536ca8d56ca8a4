// The raster aspect of a grid: the height-to-width ratio of a cell, and how many cells
// apart text rows lie.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

// Stored numbers, never renumbered.
enum RasterAspect : int32_t {
    RASTER_ASPECT_PORTRAIT = 0,  // height = width * tan 60 degrees
    RASTER_ASPECT_SQUARE = 1,    // height = width
    RASTER_ASPECT_LANDSCAPE = 2, // height = width * tan 30 degrees
};

// (width, height) of a cell; a value that is no aspect is taken as Square.
OvSize rasterAspectCellSize(int32_t aspect, double width);
// Cells between text rows: Portrait 1, Square 2, Landscape 3; any other value 1.
int64_t rasterAspectRowPeriod(int32_t aspect);
