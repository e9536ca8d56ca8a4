#include "drawing/line_clip.h"

#include <cmath>

uint32_t outcodeX(OvPos point, OvRect rect) {
    if (point.x < rect.pos.x) return LINE_CLIP_LEFT;
    if (point.x > rect.pos.x + rect.size.width) return LINE_CLIP_RIGHT;
    return 0;
}

uint32_t outcodeY(OvPos point, OvRect rect) {
    if (point.y < rect.pos.y) return LINE_CLIP_BOTTOM;
    if (point.y > rect.pos.y + rect.size.height) return LINE_CLIP_TOP;
    return 0;
}

double segmentClipAtX(OvPos* point, double dx, double dy, double x) {
    if (dx == 0) return -1;
    double moveX = x - point->x;
    double moveY = dy * moveX / dx;
    point->x = x;
    point->y += moveY;
    return std::hypot(moveX, moveY);
}

double segmentClipAtY(OvPos* point, double dx, double dy, double y) {
    if (dy == 0) return -1;
    double moveY = y - point->y;
    double moveX = dx * moveY / dy;
    point->x += moveX;
    point->y = y;
    return std::hypot(moveX, moveY);
}

namespace {

bool isFinite(OvPos p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

OvPos clampToRect(OvPos p, OvRect rect) {
    double right = rect.pos.x + rect.size.width;
    double top = rect.pos.y + rect.size.height;
    if (p.x < rect.pos.x) p.x = rect.pos.x;
    if (p.x > right) p.x = right;
    if (p.y < rect.pos.y) p.y = rect.pos.y;
    if (p.y > top) p.y = top;
    return p;
}

} // namespace

/*
 * Cohen-Sutherland with the edges taken in the order bottom, right, top, left. A move onto a
 * horizontal edge settles the point's y, so only its x code is computed again, and the other
 * way round. In exact arithmetic every end moves at most twice; rounding near a corner can
 * leave a point a hair outside the edge it was just moved off, and the two moves would then
 * alternate for ever. The moves are therefore counted: once each end has had its two, it lies
 * within rounding of the rectangle and is clamped onto it.
 */
bool lineClipToRect(OvPos* point1, OvPos* point2, OvRect rect, double* cut1, double* cut2) {
    double cutLength[2] = {0, 0};
    if (cut1) *cut1 = 0;
    if (cut2) *cut2 = 0;
    if (!isFinite(*point1) || !isFinite(*point2)) return false;

    OvPos* points[2] = {point1, point2};
    uint32_t code[2] = {outcodeX(*point1, rect) | outcodeY(*point1, rect),
                        outcodeX(*point2, rect) | outcodeY(*point2, rect)};
    int moves[2] = {0, 0};
    bool remains = true;
    for (;;) {
        if ((code[0] | code[1]) == 0) break;
        if (code[0] & code[1]) {
            remains = false;
            break;
        }
        int m = code[0] != 0 ? 0 : 1;
        if (moves[m] == 2) {
            *points[m] = clampToRect(*points[m], rect);
            code[m] = 0;
            continue;
        }
        OvPos* moved = points[m];
        OvPos other = *points[1 - m];
        double dx = moved->x - other.x;
        double dy = moved->y - other.y;
        double length;
        bool horizontalEdge = (code[m] & LINE_CLIP_BOTTOM) ||
                              ((code[m] & LINE_CLIP_TOP) && !(code[m] & LINE_CLIP_RIGHT));
        if (horizontalEdge) {
            double y = (code[m] & LINE_CLIP_BOTTOM) ? rect.pos.y : rect.pos.y + rect.size.height;
            length = segmentClipAtY(moved, dx, dy, y);
            if (length < 0) {
                remains = false;
                break;
            }
            code[m] = outcodeX(*moved, rect);
        } else {
            double x = (code[m] & LINE_CLIP_RIGHT) ? rect.pos.x + rect.size.width : rect.pos.x;
            length = segmentClipAtX(moved, dx, dy, x);
            if (length < 0) {
                remains = false;
                break;
            }
            code[m] = outcodeY(*moved, rect);
        }
        cutLength[m] += length;
        moves[m]++;
    }
    if (cut1) *cut1 = cutLength[0];
    if (cut2) *cut2 = cutLength[1];
    return remains;
}
