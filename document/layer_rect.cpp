// The rectangle operations of the editor's tools (the walk that collecting takes, erase with
// edge cutting, restyle) and the nearest-element search. Each walks only the chunks near
// its rectangle.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/geometry.h"
#include "document/geometry_pass.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "drawing/line_clip.h"
#include "foundation/list.h"

namespace {

// An element is listed by its rounded positions, so it may lie up to half a cell outside
// the chunks that list it: the walks of geometric tests look that far beyond their box.
constexpr double LISTING_SLACK = 1.0;

bool rectIsFinite(OvRect r) {
    return std::isfinite(r.pos.x) && std::isfinite(r.pos.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

void walkRect(LayerChunkWalk* walk, Layer* layer, OvRect r, double slack,
              bool elementsOnly = false) {
    double x0 = std::min(r.pos.x, r.pos.x + r.size.width);
    double x1 = std::max(r.pos.x, r.pos.x + r.size.width);
    double y0 = std::min(r.pos.y, r.pos.y + r.size.height);
    double y1 = std::max(r.pos.y, r.pos.y + r.size.height);
    if (elementsOnly)
        layerWalkBoxElements(walk, layer, x0 - slack, y0 - slack, x1 + slack, y1 + slack);
    else
        layerWalkBox(walk, layer, x0 - slack, y0 - slack, x1 + slack, y1 + slack);
}

template <typename Fn> void forEachEdge(Chunk* chunk, Fn fn) {
    OvListIterator li;
    ovInitListIterator(&li, &chunk->elements);
    while (ovIterateListForward(&li)) {
        auto* element = static_cast<Element*>(ovGetListCurrent(&li));
        if (element->kind == ELEMENT_EDGE) fn(reinterpret_cast<Edge*>(element));
    }
}

/*
 * Every cell with a code inside both the chunk and the cell range goes to the visitor.
 */
void chunkVisitCellsInRect(Chunk* chunk, CellRect area, const LayerRectVisitor* visitor,
                           CellRect range) {
    if (!chunkHasCells(chunk)) return;
    int64_t x0 = std::max(area.x, range.x),
            x1 = std::min(area.x + area.width, range.x + range.width);
    int64_t y0 = std::max(area.y, range.y),
            y1 = std::min(area.y + area.height, range.y + range.height);
    for (int64_t y = y0; y < y1; y++) {
        for (int64_t x = x0; x < x1; x++) {
            Cell cell = chunkGetCell(chunk, x, y, area);
            if (cellHasCode(cell)) visitor->cell(visitor->data, cell, x, y);
        }
    }
}

} // namespace

/*
 * The cell range runs from the rounded near end to the truncated far end, whichever way
 * the rectangle was dragged; the edges are tested against the whole-cell rectangle of that
 * range.
 */
void layerWalkRect(Layer* layer, OvRect rect, const LayerRectVisitor* visitor) {
    if (!rectIsFinite(rect)) return;
    int64_t x0 = layerRound(rect.pos.x);
    int64_t x1 =
        static_cast<int64_t>(std::trunc(layerClampCoordinate(rect.pos.x + rect.size.width)));
    int64_t y0 = layerRound(rect.pos.y);
    int64_t y1 =
        static_cast<int64_t>(std::trunc(layerClampCoordinate(rect.pos.y + rect.size.height)));
    CellRect range{std::min(x0, x1), std::min(y0, y1), std::llabs(x1 - x0) + 1,
                   std::llabs(y1 - y0) + 1};
    OvRect cells{{static_cast<double>(range.x), static_cast<double>(range.y)},
                 {static_cast<double>(range.width), static_cast<double>(range.height)}};
    LayerChunkWalk walk;
    walkRect(&walk, layer, cells, LISTING_SLACK);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        chunkVisitCellsInRect(chunk, area, visitor, range);
        forEachEdge(chunk, [&](Edge* edge) {
            if (elementIntersectsRect(&edge->head, cells))
                visitor->edge(visitor->data, edge, cells);
        });
    }
}

namespace {

/*
 * An edge that meets the rectangle is taken whole, with its points; the parts of it that
 * stick out before and behind the rectangle come back as new edges, cut to whole cell
 * lengths, each keeping the head and the flag bit of its outer end.
 */
void chunkSplitEdges(Chunk* chunk, Layer* pieces, Layer* taken, Layer* exclude, OvRect rect) {
    forEachEdge(chunk, [&](Edge* edge) {
        if (!elementIntersectsRect(&edge->head, rect)) return;
        if (exclude && layerContainsElement(exclude, &edge->head)) return;
        if (!elementMarkVisited(&edge->head)) return;
        Point* s = edge->start;
        Point* e = edge->end;
        layerRegisterElement(taken, &edge->head, true);
        layerRegisterElement(taken, &s->head, true);
        layerRegisterElement(taken, &e->head, true);
        OvPos p1{s->x, s->y}, p2{e->x, e->y};
        double a = 0, b = 0;
        if (!lineClipToRect(&p1, &p2, rect, &a, &b)) return;
        double fa = std::floor(a), fb = std::floor(b);
        double dx = e->x - s->x, dy = e->y - s->y;
        double length = std::sqrt(dx * dx + dy * dy);
        if (length == 0) return;
        if (fa != 0) {
            Point* p = layerAddJointPoint(pieces, s->x + fa / length * dx, s->y + fa / length * dy);
            layerRegisterElement(pieces, &s->head, true);
            layerAddEdge(pieces, s, p, edge->colour, edge->lineThickness, edge->startArrowHead, 0,
                         edge->flags & EDGE_FLAG_START_TURNED);
        }
        if (fb != 0) {
            Point* q = layerAddJointPoint(pieces, e->x - fb / length * dx, e->y - fb / length * dy);
            layerRegisterElement(pieces, &e->head, true);
            layerAddEdge(pieces, q, e, edge->colour, edge->lineThickness, 0, edge->endArrowHead,
                         edge->flags & EDGE_FLAG_END_TURNED);
        }
    });
}

} // namespace

/*
 * The base's edges that meet the rectangle go into the removals and those of the additions
 * leave them; the pieces that stick out come back as additions. One visiting pass covers both
 * layers, so that an edge listed by several chunks is cut once.
 */
void layerEraseRect(Layer* base, Layer* additions, Layer* removals, OvRect rect) {
    if (!rectIsFinite(rect)) return;
    Layer* cut = layerCreate(false);
    Layer* gone = layerCreate(false);
    Layer* pieces = layerCreate(false);
    passCounterNext();
    LayerChunkWalk walk;
    Chunk* chunk;
    CellRect area;
    // Only edges are split: a chunk without elements has nothing to give.
    walkRect(&walk, base, rect, LISTING_SLACK, true);
    while (layerWalkNext(&walk, &chunk, &area))
        chunkSplitEdges(chunk, pieces, cut, removals, rect);
    walkRect(&walk, additions, rect, LISTING_SLACK, true);
    while (layerWalkNext(&walk, &chunk, &area))
        chunkSplitEdges(chunk, pieces, gone, nullptr, rect);
    layerMerge(removals, cut, true);
    layerMerge(additions, gone, false);
    layerMerge(additions, pieces, true);
    ovRelease(cut);
    ovRelease(gone);
    ovRelease(pieces);
}

/*
 * A copy made in an earlier call (the brush passing again before the edit is committed) is
 * the edge's partner: it is replaced, and the edge, already among the removals, stays there.
 */
void layerRestyleEdgesInRect(Layer* layer, int32_t lineThickness, int32_t color, Layer* removals,
                             Layer* additions, bool useThickness, OvRect rect) {
    if (!rectIsFinite(rect)) return;
    passCounterNext();
    double x0 = static_cast<double>(layerRound(rect.pos.x));
    double x1 = static_cast<double>(layerRound(rect.pos.x + rect.size.width));
    double y0 = static_cast<double>(layerRound(rect.pos.y));
    double y1 = static_cast<double>(layerRound(rect.pos.y + rect.size.height));
    LayerChunkWalk walk;
    layerWalkBoxElements(&walk, layer, std::min(x0, x1) - LISTING_SLACK,
                         std::min(y0, y1) - LISTING_SLACK, std::max(x0, x1) + LISTING_SLACK,
                         std::max(y0, y1) + LISTING_SLACK);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        forEachEdge(chunk, [&](Edge* edge) {
            if (!elementIntersectsRect(&edge->head, rect)) return;
            if (!elementMarkVisited(&edge->head)) return;
            Element* partner = elementGetPartner(&edge->head);
            if (partner) {
                ovRetain(partner);
                elementSetPartner(&edge->head, nullptr);
                layerRegisterElement(additions, partner, false);
                ovRelease(partner);
            } else {
                layerRegisterElement(removals, &edge->head, true);
            }
            Edge* copy = layerAddEdge(additions, edge->start, edge->end, color,
                                      useThickness ? lineThickness : edge->lineThickness,
                                      edge->startArrowHead, edge->endArrowHead, edge->flags);
            if (copy) {
                elementSetPartner(&edge->head, &copy->head);
                layer->partnersLinked = 1;
            }
        });
    }
}

namespace {

void replaceBest(Element** best, Element* element) {
    if (*best) ovRelease(*best);
    *best = element;
}

/*
 * The cell at the rounded place (cx, cy) as the best find, when it has a code.
 */
void findCell(Cell cell, int64_t cx, int64_t cy, double x, double y, Element** best,
              double* distance) {
    if (!cellHasCode(cell)) return;
    CellMarker* marker = cellMarkerCreate(cell, static_cast<double>(cx), static_cast<double>(cy));
    if (!marker) return;
    replaceBest(best, &marker->head);
    *distance = pointDistance(x, y, static_cast<double>(cx), static_cast<double>(cy));
}

/*
 * Joint points win over everything else once one is found; a cell counts only when no
 * element of this chunk or an earlier one was near enough.
 */
void chunkFindNearest(Chunk* chunk, CellRect area, Element** best, double* distance, double x,
                      double y, double radius) {
    OvListIterator li;
    ovInitListIterator(&li, &chunk->elements);
    while (ovIterateListForward(&li)) {
        auto* element = static_cast<Element*>(ovGetListCurrent(&li));
        if (*best && (*best)->kind == ELEMENT_JOINT_POINT && element->kind != ELEMENT_JOINT_POINT)
            continue;
        double d = elementDistance(element, x, y);
        // Joint points win over edges: at equal distance a point also replaces an edge or
        // anchor found before it, whatever order the chunk happens to list them in (an edge
        // ending at the point is exactly as near as the point itself).
        bool pointOverOther = element->kind == ELEMENT_JOINT_POINT && *best &&
                              (*best)->kind != ELEMENT_JOINT_POINT && d <= *distance;
        if (d < radius && (d < *distance || pointOverOther)) {
            ovRetain(element);
            replaceBest(best, element);
            *distance = d;
        }
    }
    if (*best || !chunkHasCells(chunk)) return;
    int64_t cx = layerRound(x), cy = layerRound(y);
    if (cx < area.x || cx >= area.x + area.width || cy < area.y || cy >= area.y + area.height)
        return;
    findCell(chunkGetCell(chunk, cx, cy, area), cx, cy, x, y, best, distance);
}

bool nearestLooksUpCells = true;

} // namespace

void layerFindNearestLooksUpCells(bool on) {
    nearestLooksUpCells = on;
}

/*
 * A chunk gives something only through its elements or its cell at the rounded place. Most
 * places have no element near them: then only the chunk of that cell can give anything
 * (it always meets the box, which reaches a cell beyond the rounding), so a lookup of the
 * cell stands in for the walk, which would descend through every cell-bearing node above.
 */
void layerFindNearest(Layer* layer, Element** element, double* distance, double x, double y,
                      double radius) {
    if (!std::isfinite(x) || !std::isfinite(y) || std::isnan(radius) || radius < 0) return;
    double reach = std::min(radius, 2.0 * ELEMENT_COORDINATE_LIMIT) + LISTING_SLACK;
    int64_t cell[2] = {layerRound(x), layerRound(y)};
    LayerChunkWalk walk;
    Chunk* chunk;
    CellRect area;
    layerWalkBoxElements(&walk, layer, x - reach, y - reach, x + reach, y + reach);
    if (nearestLooksUpCells && !layerWalkNext(&walk, &chunk, &area)) {
        if (!*element)
            findCell(layerGetCell(layer, cell[0], cell[1]), cell[0], cell[1], x, y, element,
                     distance);
        return;
    }
    layerWalkBoxElements(&walk, layer, x - reach, y - reach, x + reach, y + reach, cell);
    while (layerWalkNext(&walk, &chunk, &area))
        chunkFindNearest(chunk, area, element, distance, x, y, radius);
}
