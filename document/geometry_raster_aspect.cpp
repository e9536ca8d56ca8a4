#include "document/geometry_raster_aspect.h"

#include <cmath>

OvSize rasterAspectCellSize(int32_t aspect, double width) {
    switch (aspect) {
    case RASTER_ASPECT_PORTRAIT:
        return OvSize{width, width * std::tan(1.0471975511965976)};
    case RASTER_ASPECT_LANDSCAPE:
        return OvSize{width, width * std::tan(0.5235987755982988)};
    default:
        return OvSize{width, width};
    }
}

/*
 * Rows are spaced so that a text row spans about the same height whatever the aspect:
 * Portrait cells are tall, Landscape cells flat.
 */
int64_t rasterAspectRowPeriod(int32_t aspect) {
    switch (aspect) {
    case RASTER_ASPECT_SQUARE:
        return 2;
    case RASTER_ASPECT_LANDSCAPE:
        return 3;
    default:
        return 1;
    }
}
