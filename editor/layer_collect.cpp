/*
 * Gathers cells and elements into one side of a pending edit. A rectangle walk hands cells
 * straight to the edit and edges to elementCollectIntoEdit, which stamps the element for the
 * current visiting pass and then branches on its kind; an edge sends its end points back through
 * the same function. The stamps outlive a call, so two collections within one pass skip what the
 * first has taken.
 */
#include "editor/layer_collect.h"

#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/layer.h"
#include "editor/layer_edit.h"

namespace {

// What one rectangle collection puts where.
struct Collection {
    LayerEdit* edit;
    bool add;   // into the additions, else the removals
    bool whole; // edges bring both end points
};

void collectCell(void* data, Cell cell, int64_t x, int64_t y) {
    auto* c = static_cast<Collection*>(data);
    layerEditSetCell(c->edit, cell, x, y, c->add);
}

void collectEdge(void* data, Edge* edge, OvRect cells) {
    auto* c = static_cast<Collection*>(data);
    elementCollectIntoEdit(&edge->head, c->edit, c->add, c->whole, cells);
}

} // namespace

void layerCollectRect(Layer* layer, LayerEdit* edit, bool add, bool whole, OvRect rect) {
    Collection collection{edit, add, whole};
    const LayerRectVisitor visitor{collectCell, collectEdge, &collection};
    layerWalkRect(layer, rect, &visitor);
}

void pointCollectIntoEdit(Point* point, LayerEdit* edit, bool add) {
    layerEditAddOrRemoveElement(edit, &point->head, add);
}

void edgeCollectIntoEdit(Edge* edge, LayerEdit* edit, bool add, bool whole, OvRect rect) {
    layerEditAddOrRemoveElement(edit, &edge->head, add);
    // With whole false and just the start inside, startInside is true and endInside false, so the
    // end point stays out of the edit.
    bool startInside = whole || pointInRect(edge->start, rect);
    bool endInside = whole || pointInRect(edge->end, rect);
    // An edge that only crosses the rectangle brings both ends, so it is never cut loose.
    if (!startInside && !endInside) startInside = endInside = true;
    if (startInside) elementCollectIntoEdit(&edge->start->head, edit, add, whole, rect);
    if (endInside) elementCollectIntoEdit(&edge->end->head, edit, add, whole, rect);
}

void elementCollectIntoEdit(Element* element, LayerEdit* edit, bool add, bool whole, OvRect rect) {
    // Stamped before the branch, so a point shared by two edges is registered by the first and
    // skipped by the second.
    if (!elementMarkVisited(element)) return;
    switch (element->kind) {
    case ELEMENT_JOINT_POINT:
    case ELEMENT_ANCHOR_POINT:
        pointCollectIntoEdit(reinterpret_cast<Point*>(element), edit, add);
        break;
    case ELEMENT_EDGE:
        edgeCollectIntoEdit(reinterpret_cast<Edge*>(element), edit, add, whole, rect);
        break;
    // Other kinds, such as a cell marker, add nothing but keep the stamp.
    default:
        break;
    }
}
