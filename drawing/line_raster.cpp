#include "drawing/line_raster.h"

#include <cstdlib>

#include "foundation/runtime.h"

namespace {

/*
 * |b - a| without the overflow of the signed difference.
 */
uint64_t distance(int64_t a, int64_t b) {
    return b > a ? static_cast<uint64_t>(b) - static_cast<uint64_t>(a)
                 : static_cast<uint64_t>(a) - static_cast<uint64_t>(b);
}

void releasePoints(void* points) {
    std::free(points);
}

} // namespace

/*
 * Bresenham on int64 cells. The axis with the larger extent steps every time; the error term
 * starts at half that extent, so the minor axis steps at the middle of each run and an exact
 * diagonal (equal extents) steps both axes every time.
 */
void cellLineRasterize(CellLinePoints* out, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    out->points = nullptr;
    out->count = 0;
    out->elementSize = sizeof(CellLinePoint);
    out->release = releasePoints;

    uint64_t udx = distance(x0, x1);
    uint64_t udy = distance(y0, y1);
    uint64_t major = udx > udy ? udx : udy;
    // Far-apart ends would need more memory than can exist; the list stays empty.
    if (major >= (uint64_t(1) << 56)) return;
    int64_t count = static_cast<int64_t>(major) + 1;
    auto* points = static_cast<CellLinePoint*>(ovMallocOrNull(sizeof(CellLinePoint) * count));
    if (!points) return;

    int64_t dx = static_cast<int64_t>(udx);
    int64_t dy = static_cast<int64_t>(udy);
    int64_t sx = x1 > x0 ? 1 : -1;
    int64_t sy = y1 > y0 ? 1 : -1;
    int64_t x = x0;
    int64_t y = y0;
    if (dx > dy) {
        int64_t err = dx / 2;
        for (int64_t i = 0; i < count; i++) {
            points[i] = CellLinePoint{x, y};
            x += sx;
            err -= dy;
            if (err < 0) {
                err += dx;
                y += sy;
            }
        }
    } else {
        int64_t err = dy / 2;
        for (int64_t i = 0; i < count; i++) {
            points[i] = CellLinePoint{x, y};
            y += sy;
            err -= dx;
            if (err < 0) {
                err += dy;
                x += sx;
            }
        }
    }
    out->points = points;
    out->count = count;
}

int64_t cellLineStepCount(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    uint64_t udx = distance(x0, x1);
    uint64_t udy = distance(y0, y1);
    uint64_t major = udx > udy ? udx : udy;
    if (major >= static_cast<uint64_t>(INT64_MAX)) return INT64_MAX;
    return static_cast<int64_t>(major) + 1;
}

/*
 * The point that cellLineRasterize emits at a given step, without walking the steps before.
 * The error term stays in [0, major) after every step, so after i steps the minor axis has
 * stepped k times with k the smallest count that keeps half the major extent minus i times the
 * minor extent plus k times the major extent non-negative: k = ceil((i * minor - half) / major).
 */
CellLinePoint cellLinePointAt(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t step) {
    __extension__ typedef unsigned __int128 Wide;
    uint64_t udx = distance(x0, x1);
    uint64_t udy = distance(y0, y1);
    bool xMajor = udx > udy;
    uint64_t major = xMajor ? udx : udy;
    uint64_t minor = xMajor ? udy : udx;
    uint64_t i = step < 0 ? 0 : static_cast<uint64_t>(step);
    if (i > major) i = major;
    uint64_t k = 0;
    if (major != 0) {
        Wide half = major / 2;
        Wide along = static_cast<Wide>(i) * minor;
        if (along > half) k = static_cast<uint64_t>((along - half + major - 1) / major);
    }
    uint64_t stepsX = xMajor ? i : k;
    uint64_t stepsY = xMajor ? k : i;
    // Unsigned wrap-around gives the two's complement result of the signed sums.
    uint64_t x = x1 > x0 ? static_cast<uint64_t>(x0) + stepsX : static_cast<uint64_t>(x0) - stepsX;
    uint64_t y = y1 > y0 ? static_cast<uint64_t>(y0) + stepsY : static_cast<uint64_t>(y0) - stepsY;
    return CellLinePoint{static_cast<int64_t>(x), static_cast<int64_t>(y)};
}
