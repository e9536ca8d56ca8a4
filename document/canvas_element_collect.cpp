// Collecting elements into a pending edit. Kept apart from the other element functions so
// that only callers of the collection bring in the edit module.
#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"

// The pending-edit module's entry (editor/layer_edit); declared here until its header exists.
void layerEditAddOrRemoveElement(LayerEdit* edit, Element* element, bool add);

void pointCollectIntoEdit(Point* point, LayerEdit* edit, bool add) {
    layerEditAddOrRemoveElement(edit, &point->head, add);
}

void edgeCollectIntoEdit(Edge* edge, LayerEdit* edit, bool add, bool whole, OvRect rect) {
    layerEditAddOrRemoveElement(edit, &edge->head, add);
    bool startInside = whole || pointInRect(edge->start, rect);
    bool endInside = whole || pointInRect(edge->end, rect);
    // An edge that only crosses the rectangle brings both ends, so it is never cut loose.
    if (!startInside && !endInside) startInside = endInside = true;
    if (startInside) elementCollectIntoEdit(&edge->start->head, edit, add, whole, rect);
    if (endInside) elementCollectIntoEdit(&edge->end->head, edit, add, whole, rect);
}

void elementCollectIntoEdit(Element* element, LayerEdit* edit, bool add, bool whole, OvRect rect) {
    if (!elementMarkVisited(element)) return;
    switch (element->kind) {
    case ELEMENT_JOINT_POINT:
    case ELEMENT_ANCHOR_POINT:
        pointCollectIntoEdit(reinterpret_cast<Point*>(element), edit, add);
        break;
    case ELEMENT_EDGE:
        edgeCollectIntoEdit(reinterpret_cast<Edge*>(element), edit, add, whole, rect);
        break;
    default:
        break;
    }
}
