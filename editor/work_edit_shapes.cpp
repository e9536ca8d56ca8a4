// The drawing tools on the work's pending edit: strokes, erasing, painting, arrow heads,
// lines and the closed shapes.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/layer.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "foundation/notifier.h"

namespace {

void publishContent(VexoWork* work) {
    ovPublish(work, workTopic(), WORK_MESSAGE_CONTENT, nullptr);
}

/*
 * The points are made but not registered until the layer has taken the edge: a refused
 * edge (too long, a head or thickness the layer does not know) leaves no lonely joint
 * points behind to be committed into the document. Each end is the given joint point or a
 * new one; nothing (false) when the ends meet.
 */
bool workAddEdgeBetween(Layer* layer, Point* start, double x0, double y0, Point* end, double x1,
                        double y1, int32_t color, int32_t lineThickness, int32_t startHead,
                        int32_t endHead, uint32_t flags) {
    if (start) x0 = start->x, y0 = start->y;
    if (end) x1 = end->x, y1 = end->y;
    if (start && start == end) return false;
    if ((x0 == x1 && y0 == y1) || !edgeEndsAreValid(x0, y0, x1, y1)) return false;
    Point* newStart = start ? nullptr : jointPointCreate(x0, y0);
    Point* newEnd = end ? nullptr : jointPointCreate(x1, y1);
    Edge* edge = layerAddEdge(layer, start ? start : newStart, end ? end : newEnd, color,
                              lineThickness, startHead, endHead, flags);
    if (edge) {
        if (newStart) layerRegisterElement(layer, &newStart->head, true);
        if (newEnd) layerRegisterElement(layer, &newEnd->head, true);
    }
    if (newStart) ovRelease(newStart);
    if (newEnd) ovRelease(newEnd);
    return edge != nullptr;
}

struct CellPos {
    int64_t x;
    int64_t y;
};

/*
 * A closed outline from vertex to vertex, the last back to the first. Every side gets two
 * joint points of its own, as the file format keeps them. A side whose ends meet is left
 * out: a hexagon dragged over two cells has two, and an edge of length zero can be neither
 * seen nor picked.
 */
void addOutline(VexoWork* work, const CellPos* vertices, int count, int32_t lineThickness,
                int32_t color) {
    Layer* additions = work->edit->additions;
    for (int i = 0; i < count; i++) {
        CellPos a = vertices[i], b = vertices[(i + 1) % count];
        workAddEdgeBetween(additions, nullptr, static_cast<double>(a.x), static_cast<double>(a.y),
                           nullptr, static_cast<double>(b.x), static_cast<double>(b.y), color,
                           lineThickness, ARROW_HEAD_NONE, ARROW_HEAD_NONE, 0);
    }
}

/*
 * The joint point that an end of a line reuses, or null for a new one.
 */
Point* jointPointOf(Element* element) {
    if (!element || element->kind != ELEMENT_JOINT_POINT) return nullptr;
    return reinterpret_cast<Point*>(element);
}

bool allFinite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

/*
 * The Lines tool without its message; false when the (snapped) ends are equal. The edge
 * helper compares again the places the edge would join, so a reused point counts where it
 * lies: pressing and releasing on one joint point (it stays the hovered element within the
 * hit radius, which is many cells when zoomed out) makes no edge from the point to itself.
 */
bool addEdgeLine(VexoWork* work, int32_t startHead, int32_t endHead, Element* startElement,
                 Element* endElement, int32_t lineThickness, double x0, double y0, double x1,
                 double y1, int32_t color, bool snap) {
    if (snap) {
        x0 = static_cast<double>(layerEditRoundToCell(x0));
        y0 = static_cast<double>(layerEditRoundToCell(y0));
        x1 = static_cast<double>(layerEditRoundToCell(x1));
        y1 = static_cast<double>(layerEditRoundToCell(y1));
    }
    if (x0 == x1 && y0 == y1) return false;
    uint32_t flags = startHead != ARROW_HEAD_NONE ? EDGE_FLAG_START_TURNED : 0u;
    workAddEdgeBetween(work->edit->additions, jointPointOf(startElement), x0, y0,
                       jointPointOf(endElement), x1, y1, color, lineThickness, startHead, endHead,
                       flags);
    return true;
}

/*
 * |v| raised to the next even number.
 */
int64_t evenAbove(int64_t v) {
    int64_t a = std::llabs(v);
    return a + (a & 1);
}

int64_t signOf(int64_t v) {
    return v < 0 ? -1 : 1;
}

/*
 * A diamond or hexagon in the frame of its main axis, the longer side of the drag (x on a
 * tie): main and cross are the press point's coordinates along and across it, drag and
 * offset the drag's. at() turns a place of that frame back into a cell, so each shape is
 * spelled out once for both orientations.
 */
struct MainAxis {
    bool alongX;
    int64_t main, cross;
    int64_t drag, offset;
    CellPos at(int64_t alongMain, int64_t acrossMain) const {
        return alongX ? CellPos{alongMain, acrossMain} : CellPos{acrossMain, alongMain};
    }
};

MainAxis mainAxisOf(CellPos p, CellPos q) {
    int64_t dx = q.x - p.x, dy = q.y - p.y;
    if (std::llabs(dx) >= std::llabs(dy)) return MainAxis{true, p.x, p.y, dx, dy};
    return MainAxis{false, p.y, p.x, dy, dx};
}

/*
 * The rounded drag of a diamond or hexagon; false for a drag that makes a line or nothing
 * (which is drawn then).
 */
bool shapeDrag(VexoWork* work, int32_t lineThickness, int32_t color, double x0, double y0,
               double x1, double y1, CellPos* from, CellPos* to) {
    *from = CellPos{layerEditRoundToCell(x0), layerEditRoundToCell(y0)};
    *to = CellPos{layerEditRoundToCell(x1), layerEditRoundToCell(y1)};
    if (from->x != to->x && from->y != to->y) return true;
    addEdgeLine(work, ARROW_HEAD_NONE, ARROW_HEAD_NONE, nullptr, nullptr, lineThickness,
                static_cast<double>(from->x), static_cast<double>(from->y),
                static_cast<double>(to->x), static_cast<double>(to->y), color, true);
    return false;
}

} // namespace

void workStrokeLine(VexoWork* work, Cell cell, bool large, double x0, double y0, double x1,
                    double y1) {
    layerEditStrokeLine(work->edit, cell, large, x0, y0, x1, y1);
    publishContent(work);
}

void workSetEdgeArrowHead(VexoWork* work, Element* element, int32_t arrowHead, double x0, double y0,
                          double x1, double y1) {
    if (!element || element->kind != ELEMENT_EDGE) return;
    layerEditSetEdgeArrowHead(work->edit, reinterpret_cast<Edge*>(element), arrowHead, x0, y0, x1,
                              y1);
    publishContent(work);
}

void workEraseRect(VexoWork* work, OvRect rect) {
    layerEditEraseRect(work->edit, rect);
}

void workPaintRect(VexoWork* work, int32_t lineThickness, int32_t color, bool withThickness,
                   OvRect rect) {
    layerEditPaintRect(work->edit, lineThickness, color, withThickness, rect);
}

void workAddEdgeLine(VexoWork* work, int32_t startHead, int32_t endHead, Element* startElement,
                     Element* endElement, int32_t lineThickness, double x0, double y0, double x1,
                     double y1, int32_t color, bool snap) {
    if (!allFinite(x0, y0, x1, y1)) return;
    if (addEdgeLine(work, startHead, endHead, startElement, endElement, lineThickness, x0, y0, x1,
                    y1, color, snap))
        publishContent(work);
}

/*
 * The near corner is rounded and the far one truncated, so a rectangle of whole cells (what
 * the tool passes) keeps its cells exactly. A row or a column of cells is one line; a single
 * cell is nothing.
 */
void workAddRectangleEdges(VexoWork* work, bool, bool, int32_t lineThickness, int32_t color,
                           OvRect rect) {
    if (allFinite(rect.pos.x, rect.pos.y, rect.size.width, rect.size.height)) {
        constexpr double beyond = ELEMENT_COORDINATE_LIMIT + 1.0;
        int64_t nx = layerEditRoundToCell(rect.pos.x), ny = layerEditRoundToCell(rect.pos.y);
        auto far = [&](double v) {
            return static_cast<int64_t>(std::trunc(std::clamp(v, -beyond, beyond)));
        };
        int64_t fx = far(rect.pos.x + rect.size.width), fy = far(rect.pos.y + rect.size.height);
        int64_t minX = std::min(nx, fx), maxX = std::max(nx, fx);
        int64_t minY = std::min(ny, fy), maxY = std::max(ny, fy);
        int64_t columns = maxX - minX + 1, rows = maxY - minY + 1;
        if (columns >= 2 && rows >= 2) {
            const CellPos corners[4] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
            addOutline(work, corners, 4, lineThickness, color);
        } else if (columns >= 2 || rows >= 2) {
            addEdgeLine(work, ARROW_HEAD_NONE, ARROW_HEAD_NONE, nullptr, nullptr, lineThickness,
                        static_cast<double>(minX), static_cast<double>(minY),
                        static_cast<double>(maxX), static_cast<double>(maxY), color, true);
        }
    }
    publishContent(work);
}

/*
 * The diamond fills the box whose main axis runs from the press point along the drag,
 * raised to an even length so that the middle vertices fall on whole cells; across the
 * main axis the box reaches the drag's offset to either side of the press point.
 */
void workAddDiamondEdges(VexoWork* work, bool, bool, int32_t lineThickness, int32_t color,
                         double x0, double y0, double x1, double y1) {
    CellPos p, q;
    if (allFinite(x0, y0, x1, y1) &&
        shapeDrag(work, lineThickness, color, x0, y0, x1, y1, &p, &q)) {
        MainAxis axis = mainAxisOf(p, q);
        int64_t length = signOf(axis.drag) * evenAbove(axis.drag), side = std::llabs(axis.offset);
        const CellPos v[4] = {p, axis.at(axis.main + length / 2, axis.cross - side),
                              axis.at(axis.main + length, axis.cross),
                              axis.at(axis.main + length / 2, axis.cross + side)};
        addOutline(work, v, 4, lineThickness, color);
    }
    publishContent(work);
}

/*
 * The hexagon spans the drag along its main axis and the drag's offset to either side of
 * the press point across it; the slanted sides take a quarter of the main length each.
 */
void workAddHexagonEdges(VexoWork* work, bool, bool, int32_t lineThickness, int32_t color,
                         double x0, double y0, double x1, double y1) {
    CellPos p, q;
    if (allFinite(x0, y0, x1, y1) &&
        shapeDrag(work, lineThickness, color, x0, y0, x1, y1, &p, &q)) {
        MainAxis axis = mainAxisOf(p, q);
        int64_t low = std::min(axis.main, axis.main + axis.drag);
        int64_t high = std::max(axis.main, axis.main + axis.drag);
        int64_t side = std::llabs(axis.offset);
        int64_t k = layerEditRoundToCell(static_cast<double>(std::llabs(axis.drag)) / 4.0);
        const CellPos v[6] = {axis.at(low, axis.cross),
                              axis.at(low + k, axis.cross - side),
                              axis.at(high - k, axis.cross - side),
                              axis.at(high, axis.cross),
                              axis.at(high - k, axis.cross + side),
                              axis.at(low + k, axis.cross + side)};
        addOutline(work, v, 6, lineThickness, color);
    }
    publishContent(work);
}
