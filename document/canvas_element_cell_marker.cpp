/*
 * Makes cell markers, hands out the cell they carry and draws them as a square over that cell.
 */
#include "document/canvas_element_cell_marker.h"

#include "drawing/painter.h"

OvTypeInfo cellMarkerType = OV_TYPE_INFO(CellMarker, nullptr, 1);

CellMarker* cellMarkerCreate(Cell cell, double x, double y) {
    // Checked before allocating, so a refused position leaves no record behind.
    if (!elementPositionIsValid(x, y)) return nullptr;
    auto* marker = ovNewStructOf<CellMarker>(&cellMarkerType);
    elementInit(&marker->head, ELEMENT_CELL_MARKER);
    marker->x = x;
    marker->y = y;
    marker->cell = cell;
    return marker;
}

CellCode cellMarkerGetCode(const CellMarker* marker) {
    return marker->cell.code;
}

Cell cellMarkerGetCell(const CellMarker* marker) {
    return marker->cell;
}

void cellMarkerDraw(const CellMarker* marker, Painter* painter) {
    painterSetLineWidth(painter, 0);
    // The position is the cell's centre: x = 3 covers 2.5 to 3.5.
    painterDrawQuadInCells(painter, marker->x - 0.5, marker->x + 0.5, marker->y - 0.5,
                           marker->y + 0.5);
}
