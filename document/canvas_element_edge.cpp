#include "document/canvas_element_edge.h"

#include <algorithm>
#include <cmath>

#include "document/canvas_element_point.h"
#include "document/cell.h"
#include "document/geometry.h"
#include "drawing/line_clip.h"
#include "foundation/stack.h"

static constexpr double kNoDistance = 999;

/*
 * A restyled copy may end while the base's edge still names it as its partner (the eraser
 * takes it out of the pending additions): the link goes with it, from both sides.
 */
static void edgeDestroy(void* record) {
    auto* edge = static_cast<Edge*>(record);
    elementSetPartner(&edge->head, nullptr);
    ovRelease(edge->start);
    ovRelease(edge->end);
}

OvTypeInfo edgeType = OV_TYPE_INFO(Edge, edgeDestroy, 1);

Edge* edgeCreate(Point* start, Point* end, int32_t colour, int32_t lineThickness,
                 int32_t startArrowHead, int32_t endArrowHead, uint32_t flags) {
    if (!start || !end) return nullptr;
    if (!edgeEndsAreValid(start->x, start->y, end->x, end->y)) return nullptr;
    auto* edge = ovNewStructOf<Edge>(&edgeType);
    elementInit(&edge->head, ELEMENT_EDGE);
    edge->start = static_cast<Point*>(ovRetain(start));
    edge->end = static_cast<Point*>(ovRetain(end));
    edge->colour = cellColorForStorage(colour);
    edge->lineThickness = lineThickness;
    edge->startArrowHead = startArrowHead;
    edge->endArrowHead = endArrowHead;
    edge->flags = flags;
    return edge;
}

void edgeGetPoints(const Edge* edge, Point** start, Point** end) {
    if (start) *start = edge->start;
    if (end) *end = edge->end;
}

OvPos edgeGetStartPosition(const Edge* edge) {
    return OvPos{edge->start->x, edge->start->y};
}
OvPos edgeGetEndPosition(const Edge* edge) {
    return OvPos{edge->end->x, edge->end->y};
}
int32_t edgeGetColor(const Edge* edge) {
    return edge->colour;
}
int32_t edgeGetLineThickness(const Edge* edge) {
    return edge->lineThickness;
}
int32_t edgeGetStartArrowHead(const Edge* edge) {
    return edge->startArrowHead;
}
int32_t edgeGetEndArrowHead(const Edge* edge) {
    return edge->endArrowHead;
}
uint32_t edgeGetFlags(const Edge* edge) {
    return edge->flags;
}

static int64_t roundToCell(double v) {
    return static_cast<int64_t>(std::round(v));
}

static int64_t floorToSquare(int64_t v, int64_t side) {
    int64_t q = v / side;
    if (v % side != 0 && v < 0) q--;
    return q * side;
}

/*
 * Walks the squares of side g from the square of the rounded start, comparing the segment
 * parameters at which the next vertical (tx) and horizontal (ty) square borders are met:
 * whichever comes first moves the walk one square, a tie moving in y. The walk ends when the
 * next border lies beyond the end (parameter above 1).
 *
 * The positions were checked when the points were made, so at most a few thousand squares
 * come out; the step bound only guards against a walk that cannot end.
 */
void edgeCellsCrossed(const Edge* edge, OvStack* stack, int32_t exponent) {
    double sx = edge->start->x, sy = edge->start->y;
    double ex = edge->end->x, ey = edge->end->y;
    if (!edgeEndsAreValid(sx, sy, ex, ey) || exponent < 0 || exponent > 32) return;
    int64_t g = int64_t{1} << exponent;
    double side = static_cast<double>(g);
    double dx = ex - sx, dy = ey - sy;
    int64_t stepX = dx > 0 ? g : (dx < 0 ? -g : 0);
    int64_t stepY = dy > 0 ? g : (dy < 0 ? -g : 0);
    int64_t ox = floorToSquare(roundToCell(sx), g);
    int64_t oy = floorToSquare(roundToCell(sy), g);
    double maxSteps = (std::fabs(dx) + std::fabs(dy)) / side + 4;
    for (double steps = 0; steps <= maxSteps; steps++) {
        auto* key = static_cast<ChunkKey*>(ovPushStack(stack));
        key->x = ox;
        key->y = oy;
        double fx = static_cast<double>(ox), fy = static_cast<double>(oy);
        double tx = dx > 0 ? (fx + side - sx) / dx : (dx < 0 ? (fx - sx) / dx : 999);
        if (dy != 0) {
            double ty = dy > 0 ? (fy + side - sy) / dy : (fy - sy) / dy;
            if (!(tx < ty)) {
                if (ty > 1) return;
                oy += stepY;
                continue;
            }
        } else if (!(tx < 999)) {
            return;
        }
        if (tx > 1) return;
        ox += stepX;
    }
}

CellRect edgeCellBounds(const Edge* edge) {
    int64_t ax = roundToCell(edge->start->x), ay = roundToCell(edge->start->y);
    int64_t bx = roundToCell(edge->end->x), by = roundToCell(edge->end->y);
    return CellRect{std::min(ax, bx), std::min(ay, by), std::llabs(bx - ax) + 1,
                    std::llabs(by - ay) + 1};
}

double edgeDistance(const Edge* edge, double px, double py) {
    double sx = edge->start->x, sy = edge->start->y;
    double dx = edge->end->x - sx, dy = edge->end->y - sy;
    double length = dx * dx + dy * dy;
    if (length == 0) return kNoDistance;
    double t = -((sx - px) * dx + (sy - py) * dy) / length;
    t = std::clamp(t, 0.0, 1.0);
    return pointDistance(px, py, sx + t * dx, sy + t * dy);
}

bool edgeIntersectsRect(const Edge* edge, OvRect rect) {
    OvPos a = edgeGetStartPosition(edge);
    OvPos b = edgeGetEndPosition(edge);
    return lineClipToRect(&a, &b, rect, nullptr, nullptr);
}

void edgeLinkToPoints(Edge* edge) {
    pointAddEdge(edge->start, edge);
    pointAddEdge(edge->end, edge);
}

void edgeUnlinkFromPoints(Edge* edge) {
    pointRemoveEdge(edge->start, edge);
    pointRemoveEdge(edge->end, edge);
}
