#include "editor/layer_edit.h"

#include <algorithm>
#include <cmath>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/geometry_pass.h"
#include "document/layer.h"
#include "drawing/line_raster.h"
#include "editor/layer_collect.h"

namespace {

void destructLayerEdit(void* record) {
    auto* edit = static_cast<LayerEdit*>(record);
    ovRelease(edit->removals);
    ovRelease(edit->additions);
    ovRelease(edit->base);
}

// The cells of one axis of a rectangle, first to last (both included).
struct CellSpan {
    int64_t first;
    int64_t last;
};

/*
 * The integers strictly between the two ends, or the one nearest the middle when there is
 * none: a pointer box narrower than a cell still reaches one cell. The ends are taken in
 * either order, and clamped just beyond the sheet so that the loops over the span stay
 * within the cells that a layer can hold (plus one that it refuses).
 */
CellSpan cellSpan(double origin, double size) {
    constexpr double beyond = ELEMENT_COORDINATE_LIMIT + 1.0;
    double lo = std::clamp(std::min(origin, origin + size), -beyond, beyond);
    double hi = std::clamp(std::max(origin, origin + size), -beyond, beyond);
    auto first = static_cast<int64_t>(std::floor(lo)) + 1;
    auto last = static_cast<int64_t>(std::ceil(hi)) - 1;
    if (first > last) first = last = layerEditRoundToCell(lo + (hi - lo) / 2);
    return CellSpan{first, last};
}

/*
 * Calls fn(x, y) for every cell of the rectangle, row by row.
 */
template <typename Fn> void forEachCellOf(OvRect rect, Fn fn) {
    CellSpan xs = cellSpan(rect.pos.x, rect.size.width);
    CellSpan ys = cellSpan(rect.pos.y, rect.size.height);
    for (int64_t y = ys.first; y <= ys.last; y++)
        for (int64_t x = xs.first; x <= xs.last; x++)
            fn(x, y);
}

bool rectIsFinite(OvRect r) {
    return std::isfinite(r.pos.x) && std::isfinite(r.pos.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

void replaceLayer(Layer** slot, Layer* layer) {
    Layer* old = *slot;
    *slot = layer;
    ovRelease(old);
}

/*
 * A large symbol covers 2 x 2 cells around an odd position.
 */
int64_t toOdd(int64_t v) {
    return (v & 1) ? v : v - 1;
}

} // namespace

OvTypeInfo layerEditType = OV_TYPE_INFO(LayerEdit, destructLayerEdit, 1);

/*
 * Clamped before the cast, which is undefined for values beyond int64_t.
 */
int64_t layerEditRoundToCell(double v) {
    constexpr double beyond = ELEMENT_COORDINATE_LIMIT + 1.0;
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::round(std::clamp(v, -beyond, beyond)));
}

// ---------------------------------------------------------------------------
// Life and state.

LayerEdit* layerEditCreate(Layer* layer) {
    auto* edit = ovNewStructOf<LayerEdit>(&layerEditType);
    edit->base = layer ? static_cast<Layer*>(ovRetain(layer)) : layerCreate(false);
    edit->additions = layerCreate(false);
    edit->removals = layerCreate(false);
    return edit;
}

bool layerEditIsEmpty(LayerEdit* edit) {
    return layerIsEmpty(edit->base) && !layerEditHasChanges(edit);
}

bool layerEditHasChanges(LayerEdit* edit) {
    return !layerIsEmpty(edit->additions) || !layerIsEmpty(edit->removals);
}

void layerEditGetBounds(CellRect* out, LayerEdit* edit) {
    CellRect r = cellRectUnion(layerGetBounds(edit->base), layerGetBounds(edit->additions));
    *out = cellRectIsEmpty(r) ? CellRect{0, 0, 0, 0} : r;
}

void layerEditRefreshBase(LayerEdit* edit) {
    layerClearPartners(edit->base);
}

void layerEditDiscardChanges(LayerEdit* edit) {
    layerEditRefreshBase(edit);
    replaceLayer(&edit->additions, layerCreate(false));
    replaceLayer(&edit->removals, layerCreate(false));
}

void layerEditDiscardAdditions(LayerEdit* edit) {
    layerEditRefreshBase(edit);
    replaceLayer(&edit->additions, layerCreate(false));
}

void layerEditRecordOverwritten(LayerEdit* edit) {
    layerCopyMaskedCells(edit->removals, edit->additions, edit->base);
}

/*
 * A selection may hold an older copy of a document cell, or content the document no longer
 * has; a tool may register a point the base holds already (the eraser's pieces keep the ends
 * of the edge they cut). Neither changes the base, so neither may come back at an undo.
 */
void layerEditTrimToBase(LayerEdit* edit) {
    layerRestrictTo(edit->removals, edit->base);
    layerDropElementsKept(edit->additions, edit->base, edit->removals);
}

/*
 * The removals go out first, so a cell that is in both ends with the additions' value. The
 * two layers are replaced rather than emptied: an undo action may hold them.
 */
void layerEditCommit(LayerEdit* edit) {
    layerMerge(edit->base, edit->removals, false);
    layerMerge(edit->base, edit->additions, true);
    layerEditRefreshBase(edit);
    replaceLayer(&edit->additions, layerCreate(false));
    replaceLayer(&edit->removals, layerCreate(false));
}

void layerEditSetRemovals(LayerEdit* edit, Layer* layer) {
    replaceLayer(&edit->removals, static_cast<Layer*>(ovRetain(layer)));
}

void layerEditSetAdditions(LayerEdit* edit, Layer* layer, double dx, double dy) {
    Layer* next;
    if (dx == 0 && dy == 0) {
        next = static_cast<Layer*>(ovRetain(layer));
    } else {
        next = layerCopyMoved(layer, dx, dy);
        if (!next) next = layerCreate(false);
    }
    replaceLayer(&edit->additions, next);
}

// ---------------------------------------------------------------------------
// Cells and tools.

void layerEditSetCell(LayerEdit* edit, Cell cell, int64_t x, int64_t y, bool add) {
    layerSetCell(add ? edit->additions : edit->removals, cell, x, y);
}

/*
 * A large symbol's cells are moved to odd coordinates, so neighbouring cells of the line
 * land on the same place and a stroke of large symbols leaves gaps of one cell.
 */
void layerEditStrokeLine(LayerEdit* edit, Cell cell, bool large, double x0, double y0, double x1,
                         double y1) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    CellLinePoints line;
    cellLineRasterize(&line, layerEditRoundToCell(x0), layerEditRoundToCell(y0),
                      layerEditRoundToCell(x1), layerEditRoundToCell(y1));
    for (int64_t i = 0; i < line.count; i++) {
        int64_t x = line.points[i].x, y = line.points[i].y;
        if (large) {
            x = toOdd(x);
            y = toOdd(y);
        }
        layerSetCell(edit->additions, cell, x, y);
    }
    if (line.points) line.release(line.points);
}

/*
 * The additions get the base's code in the new colour at every cell; a place without a code
 * adds nothing, and is skipped unless the additions hold something there to clear (the
 * same holds for the eraser's removals).
 */
void layerEditPaintRect(LayerEdit* edit, int32_t lineThickness, int32_t color, bool withThickness,
                        OvRect rect) {
    if (!rectIsFinite(rect)) return;
    forEachCellOf(rect, [&](int64_t x, int64_t y) {
        Cell cell = layerGetCell(edit->base, x, y);
        if (!cellHasCode(cell) && !cellHasCode(layerGetCell(edit->additions, x, y))) return;
        layerSetCell(edit->additions, cellMake(cell.code, color), x, y);
    });
    // The restyling starts a visiting pass of its own.
    layerRestyleEdgesInRect(edit->base, lineThickness, color, edit->removals, edit->additions,
                            withThickness, rect);
}

void layerEditEraseRect(LayerEdit* edit, OvRect rect) {
    if (!rectIsFinite(rect)) return;
    forEachCellOf(rect, [&](int64_t x, int64_t y) {
        Cell cell = layerGetCell(edit->base, x, y);
        if (!cellHasCode(cell) && !cellHasCode(layerGetCell(edit->removals, x, y))) return;
        layerSetCell(edit->removals, cell, x, y);
    });
    layerEraseRect(edit->base, edit->additions, edit->removals, rect);
}

// ---------------------------------------------------------------------------
// Elements.

/*
 * A cell marker is held where its code stands; points and edges by being listed.
 */
bool layerEditContainsElement(LayerEdit* edit, Element* element) {
    return layerHoldsElement(edit->additions, element) ||
           (layerHoldsElement(edit->base, element) && !layerHoldsElement(edit->removals, element));
}

/*
 * A cell marker is a cell handed around like an element: it enters the additions as its
 * cell, and its removal takes the base's cell at its place (whatever colour that has).
 */
void layerEditAddOrRemoveElement(LayerEdit* edit, Element* element, bool add) {
    if (element->kind == ELEMENT_CELL_MARKER) {
        auto* marker = reinterpret_cast<CellMarker*>(element);
        if (!std::isfinite(marker->x) || !std::isfinite(marker->y)) return;
        int64_t x = layerEditRoundToCell(marker->x);
        int64_t y = layerEditRoundToCell(marker->y);
        bool held = layerHoldsElement(edit->base, element);
        if (add && !held) layerSetCell(edit->additions, marker->cell, x, y);
        if (!add && held) layerSetCell(edit->removals, layerGetCell(edit->base, x, y), x, y);
        return;
    }
    Element* own = layerFindElement(edit->base, element);
    if (add && !own) layerRegisterElement(edit->additions, element, true);
    if (!add && own) layerRegisterElement(edit->removals, own, true);
}

void layerEditRemoveAll(LayerEdit* edit) {
    layerMerge(edit->removals, edit->base, true);
}

void layerEditRemoveLayerOf(LayerEdit* edit, LayerEdit* other) {
    layerMerge(edit->removals, other->base, true);
    layerAddMissingEndPoints(edit->removals);
}

/*
 * Which end the press is nearer decides the head to change (a tie goes to the end); the
 * drag's direction against the edge's decides whether the head is turned round, so that it
 * points the way the pointer went. A click, a short drag or one across the edge clears the
 * head instead. The copy is made first: when the layer refuses it (a head it cannot draw),
 * the edge stays as it was rather than disappearing.
 */
void layerEditSetEdgeArrowHead(LayerEdit* edit, Edge* edge, int32_t arrowHead, double x0, double y0,
                               double x1, double y1) {
    Point* p = edge->start;
    Point* q = edge->end;
    bool nearStart = std::hypot(x0 - q->x, y0 - q->y) > std::hypot(x0 - p->x, y0 - p->y);
    double dx = x1 - x0, dy = y1 - y0;
    double d = std::hypot(dx, dy);
    double ex = q->x - p->x, ey = q->y - p->y;
    double length = std::hypot(ex, ey);
    double c = (d >= 0.5 && length > 0) ? (dx * ex + dy * ey) / (d * length) : 0.0;
    int32_t startHead = edge->startArrowHead, endHead = edge->endArrowHead;
    uint32_t flags = edge->flags;
    const uint32_t bit = nearStart ? EDGE_FLAG_START_TURNED : EDGE_FLAG_END_TURNED;
    int32_t& head = nearStart ? startHead : endHead;
    if (c > 0.5) {
        head = arrowHead;
        flags = nearStart ? (flags | bit) : (flags & ~bit);
    } else if (c < -0.5) {
        head = arrowHead;
        flags = nearStart ? (flags & ~bit) : (flags | bit);
    } else {
        head = ARROW_HEAD_NONE;
        flags &= ~bit;
    }
    ovRetain(edge);
    Edge* copy = layerAddEdge(edit->additions, p, q, edge->colour, edge->lineThickness, startHead,
                              endHead, flags);
    if (copy) layerRegisterElement(edit->removals, &edge->head, true);
    ovRelease(edge);
}

// ---------------------------------------------------------------------------
// Selection.

void layerEditSelectRect(LayerEdit* edit, LayerEdit* selection, bool add, bool follow,
                         OvRect rect) {
    passCounterNext();
    layerCollectRect(edit->base, selection, add, follow, rect);
}

void layerEditLiftSelection(LayerEdit* document, LayerEdit* selection, bool copy) {
    layerMerge(selection->removals, selection->base, true);
    if (!copy) layerMerge(document->removals, selection->base, true);
}

/*
 * Even at (0, 0) the selection's additions are a copy: were they the base itself, the
 * commit would take the removals (the whole base) out of the additions too and the
 * selection would vanish. The document's additions are a layer of their own holding the
 * same moved elements, so that both commits put the same content in both places.
 */
void layerEditMoveSelection(LayerEdit* document, LayerEdit* selection, double dx, double dy) {
    Layer* moved = layerCopyMoved(selection->base, dx, dy);
    if (!moved) return;
    Layer* placed = layerCreate(false);
    layerMerge(placed, moved, true);
    replaceLayer(&selection->additions, moved);
    replaceLayer(&document->additions, placed);
}

// ---------------------------------------------------------------------------
// Search and drawing.

Element* layerEditFindNearest(LayerEdit* edit, double x, double y, double radius) {
    if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
    Element* best = nullptr;
    double distance = INFINITY;
    layerFindNearest(edit->base, &best, &distance, x, y, radius);
    if (best) return best;
    CellMarker* marker = cellMarkerCreate(Cell{}, static_cast<double>(layerEditRoundToCell(x)),
                                          static_cast<double>(layerEditRoundToCell(y)));
    return marker ? &marker->head : nullptr;
}

/*
 * A new visiting pass of its own: the export and the printing draw without starting one,
 * and elements stamped by the last walk would otherwise be left out.
 */
void layerEditRender(LayerEdit* edit, const OvRect* clip, Painter* painter, Document* document,
                     bool selected) {
    passCounterNext();
    layerRender(edit->base, edit->additions, edit->removals, clip, painter, document, selected);
}
