/*
 * Gives callers one set of functions for markers, points and edges: each looks at the kind in the
 * common head, casts to the full type and passes the call on. The casts hold only because the head
 * is the first member and the kind matches the record. Cell markers take the default branch in the
 * bounds, distance, rectangle and chunk key functions and give an empty result there. The position
 * checks, the partner link and the visiting stamp work without knowing the full type.
 */
#include "document/canvas_element.h"

#include <cmath>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/geometry_pass.h"

// Distance reported for elements that cannot be hit.
static constexpr double kNoDistance = 999;

static bool coordinateIsValid(double v) {
    // The limit itself is accepted. Keeping values this small also keeps the later rounding to
    // int64_t in range.
    return std::isfinite(v) && std::fabs(v) <= ELEMENT_COORDINATE_LIMIT;
}

bool elementPositionIsValid(double x, double y) {
    return coordinateIsValid(x) && coordinateIsValid(y);
}

bool edgeEndsAreValid(double startX, double startY, double endX, double endY) {
    if (!elementPositionIsValid(startX, startY) || !elementPositionIsValid(endX, endY))
        return false;
    // Two valid positions can still lie 2^32 apart on one axis, so the length needs its own check.
    // It is the straight distance: (0, 0) to (65536, 0) passes, (0, 0) to (65536, 1) does not.
    return std::hypot(endX - startX, endY - startY) <= EDGE_LENGTH_LIMIT;
}

void elementInit(Element* element, int32_t kind) {
    element->kind = kind;
    element->passStamp = 0;
    element->partner = nullptr;
}

/*
 * A cell marker and a point are where they are; an edge is placed by its start.
 */
OvPos elementGetPosition(const Element* element) {
    switch (element->kind) {
    case ELEMENT_CELL_MARKER: {
        auto* marker = reinterpret_cast<const CellMarker*>(element);
        return OvPos{marker->x, marker->y};
    }
    case ELEMENT_JOINT_POINT:
    case ELEMENT_ANCHOR_POINT: {
        auto* point = reinterpret_cast<const Point*>(element);
        return OvPos{point->x, point->y};
    }
    default:
        return edgeGetStartPosition(reinterpret_cast<const Edge*>(element));
    }
}

OvPos elementGetKeyPosition(const Element* element) {
    return elementGetPosition(element);
}

bool elementIsPointOrEdge(const Element* element) {
    return element->kind != ELEMENT_CELL_MARKER;
}

bool elementIsNotEmpty(const Element* element) {
    if (element->kind != ELEMENT_CELL_MARKER) return true;
    return cellMarkerGetCode(reinterpret_cast<const CellMarker*>(element)) != CELL_CODE_EMPTY;
}

Element* elementGetPartner(const Element* element) {
    return element->partner;
}

void elementSetPartner(Element* element, Element* other) {
    if (other) {
        element->partner = other;
        other->partner = element;
        return;
    }
    // The back link goes first, as it is reached through the element's own pointer. An edge being
    // destroyed calls this with null, so its partner does not keep a pointer to it.
    if (element->partner) element->partner->partner = nullptr;
    element->partner = nullptr;
}

bool elementMarkVisited(Element* element) {
    uint64_t pass = passCounterGet();
    // In pass 7 an element stamped 5 gets 7 and true; asked again, 7 >= 7 gives false. This ends
    // the collecting of an element reached twice, such as a point shared by two edges.
    if (element->passStamp >= pass) return false;
    element->passStamp = pass;
    return true;
}

static const Point* asPoint(const Element* element) {
    return reinterpret_cast<const Point*>(element);
}
static const Edge* asEdge(const Element* element) {
    return reinterpret_cast<const Edge*>(element);
}

CellRect elementGetBounds(const Element* element) {
    switch (element->kind) {
    case ELEMENT_JOINT_POINT:
    case ELEMENT_ANCHOR_POINT: {
        const Point* point = asPoint(element);
        // Halves round away from zero: x = 2.5 gives cell 3 and -2.5 gives -3.
        return CellRect{static_cast<int64_t>(std::round(point->x)),
                        static_cast<int64_t>(std::round(point->y)), 1, 1};
    }
    case ELEMENT_EDGE:
        return edgeCellBounds(asEdge(element));
    default:
        return CellRect{0, 0, 0, 0};
    }
}

double elementDistance(const Element* element, double px, double py) {
    switch (element->kind) {
    case ELEMENT_JOINT_POINT:
    case ELEMENT_ANCHOR_POINT:
        return pointDistanceTo(asPoint(element), px, py);
    case ELEMENT_EDGE:
        return edgeDistance(asEdge(element), px, py);
    default:
        return kNoDistance;
    }
}

bool elementIntersectsRect(const Element* element, OvRect rect) {
    switch (element->kind) {
    case ELEMENT_JOINT_POINT:
    case ELEMENT_ANCHOR_POINT:
        return pointInRect(asPoint(element), rect);
    case ELEMENT_EDGE:
        return edgeIntersectsRect(asEdge(element), rect);
    default:
        return false;
    }
}

void elementCollectChunkKeys(const Element* element, OvStack* stack, int32_t exponent) {
    switch (element->kind) {
    case ELEMENT_JOINT_POINT:
    case ELEMENT_ANCHOR_POINT:
        // The exponent plays no part for a point.
        pointCollectCell(asPoint(element), stack);
        break;
    case ELEMENT_EDGE:
        edgeCellsCrossed(asEdge(element), stack, exponent);
        break;
    default:
        break;
    }
}

void elementLinkToPoints(Element* element) {
    if (element->kind == ELEMENT_EDGE) edgeLinkToPoints(reinterpret_cast<Edge*>(element));
}

void elementUnlinkFromPoints(Element* element) {
    if (element->kind == ELEMENT_EDGE) edgeUnlinkFromPoints(reinterpret_cast<Edge*>(element));
}
