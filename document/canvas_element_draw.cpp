// Drawing an element by its kind. Edges draw through the editor's edge drawing, which knows
// the line styles and arrow heads.
#include "document/canvas_element.h"
#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/edge_draw.h"

/*
 * Highlighted, every element draws its hover mark; plain, only anchor points and edges
 * draw anything: cells are drawn with their chunk, and joint points show only when hovered.
 */
void elementDraw(Element* element, Painter* painter, bool highlighted) {
    switch (element->kind) {
    case ELEMENT_CELL_MARKER:
        if (highlighted) cellMarkerDraw(reinterpret_cast<CellMarker*>(element), painter);
        break;
    case ELEMENT_JOINT_POINT:
        if (highlighted) jointPointDraw(reinterpret_cast<Point*>(element), painter);
        break;
    case ELEMENT_ANCHOR_POINT:
        if (highlighted)
            anchorPointDrawHighlighted(reinterpret_cast<Point*>(element), painter);
        else
            anchorPointDraw(reinterpret_cast<Point*>(element), painter);
        break;
    case ELEMENT_EDGE:
        if (highlighted)
            edgeDrawHighlight(reinterpret_cast<Edge*>(element), painter);
        else
            edgeDraw(reinterpret_cast<Edge*>(element), painter);
        break;
    default:
        break;
    }
}
