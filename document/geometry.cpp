/*
 * Converts by multiplying or dividing each axis separately, with no offset, so the origin stays
 * put.
 */
#include "document/geometry.h"

#include <cmath>

OvPos pointScale(OvSize size, OvPos point) {
    // With 8 x 16 cells, (3, 2) becomes (24, 32).
    return OvPos{point.x * size.width, point.y * size.height};
}

OvPos pointUnscale(OvSize size, OvPos point) {
    // Both factors must be nonzero, or the result is infinite or NaN.
    return OvPos{point.x / size.width, point.y / size.height};
}

OvRect rectScale(OvSize f, OvRect r) {
    return OvRect{OvPos{r.pos.x * f.width, r.pos.y * f.height},
                  OvSize{r.size.width * f.width, r.size.height * f.height}};
}

OvRect rectUnscale(OvSize f, OvRect r) {
    return OvRect{OvPos{r.pos.x / f.width, r.pos.y / f.height},
                  OvSize{r.size.width / f.width, r.size.height / f.height}};
}

double pointDistance(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}
