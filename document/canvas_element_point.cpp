/*
 * Creates points, keeps their edge lists, measures and draws them. Both kinds of point come from
 * one constructor and differ there only in the element kind they are given. Adding an edge
 * searches the list first, so an edge is listed at most once, and removal relies on that by taking
 * out a single entry.
 */
#include "document/canvas_element_point.h"

#include <cmath>

#include "document/geometry.h"
#include "drawing/painter.h"
#include "foundation/stack.h"

/*
 * The edge list holds no references, so ending a point only drops the list entries; a
 * partner link (a copy in the making) goes from both sides.
 */
static void pointDestroy(void* record) {
    elementSetPartner(&static_cast<Point*>(record)->head, nullptr);
    ovClearList(&static_cast<Point*>(record)->edges);
}

OvTypeInfo pointType = OV_TYPE_INFO(Point, pointDestroy, 1);

// The position is tested before anything is allocated, so a refused one returns null with nothing
// to free.
static Point* pointCreate(int32_t kind, double x, double y) {
    if (!elementPositionIsValid(x, y)) return nullptr;
    auto* point = ovNewStructOf<Point>(&pointType);
    elementInit(&point->head, kind);
    point->x = x;
    point->y = y;
    ovInitList(&point->edges);
    return point;
}

Point* jointPointCreate(double x, double y) {
    return pointCreate(ELEMENT_JOINT_POINT, x, y);
}

Point* anchorPointCreate(double x, double y) {
    return pointCreate(ELEMENT_ANCHOR_POINT, x, y);
}

double pointDistanceTo(const Point* point, double px, double py) {
    return pointDistance(point->x, point->y, px, py);
}

bool pointInRect(const Point* point, OvRect rect) {
    return rect.pos.x <= point->x && point->x <= rect.pos.x + rect.size.width &&
           rect.pos.y <= point->y && point->y <= rect.pos.y + rect.size.height;
}

void pointCollectCell(const Point* point, OvStack* stack) {
    auto* key = static_cast<ChunkKey*>(ovPushStack(stack));
    // Halves round away from zero: 2.5 goes to cell 3 and -2.5 to cell -3. The cast alone would
    // cut 2.7 down to 2.
    key->x = static_cast<int64_t>(std::round(point->x));
    key->y = static_cast<int64_t>(std::round(point->y));
}

bool pointHasEdge(const Point* point, const Edge* edge) {
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(&point->edges));
    return ovLocateListContent(&it, edge);
}

void pointAddEdge(Point* point, Edge* edge) {
    // An edge whose two ends are one point would otherwise be listed twice.
    if (pointHasEdge(point, edge)) return;
    ovAddListLast(&point->edges, edge);
}

void pointRemoveEdge(Point* point, Edge* edge) {
    OvListIterator it;
    ovInitListIterator(&it, &point->edges);
    // Removal acts on the iterator's current entry, so it runs only once the search has stopped on
    // the edge.
    if (ovLocateListContent(&it, edge)) ovRemoveListCurrent(&it);
}

void jointPointDraw(const Point* point, Painter* painter) {
    painterSetLineWidth(painter, 0);
    // The dot grows with the painter's unit, while the anchor point sizes, 10 and 14, are fixed.
    painterDrawEllipseInCells(painter, point->x, point->y, 4 * painterGetUnit(painter), 0, 0);
}

void anchorPointDraw(const Point* point, Painter* painter) {
    painterSetLineWidth(painter, 1);
    painterDrawEllipseInCells(painter, point->x, point->y, 10, 0, 0);
}

void anchorPointDrawHighlighted(const Point* point, Painter* painter) {
    painterSetLineWidth(painter, 1);
    painterDrawEllipseInCells(painter, point->x, point->y, 14, 0, 0);
}
