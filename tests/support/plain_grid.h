// The grid most drawing and export tests start from: square cells of spacing 10, rectangles
// of line width 1 with two subdivisions, every grid flag off.
#pragma once
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"

namespace vexotest {

inline void setPlainGrid(GridSettings* grid) {
    grid->rasterAspect = RASTER_ASPECT_SQUARE;
    grid->gridType = GRID_TYPE_RECTANGLES;
    grid->flags = 0;
    grid->subdivisionsCount = 2;
    grid->linesWidth = 1;
    grid->spacing = 10;
}

} // namespace vexotest
