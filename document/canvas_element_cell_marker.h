// A cell marker stands for one cell of a layer where a hit test or a selection hands cells
// around like elements. It is never listed in a chunk.
#pragma once

#include "document/canvas_element.h"
#include "document/cell.h"

struct CellMarker {
    Element head; // kind ELEMENT_CELL_MARKER
    double x;     // layer coordinates of the cell
    double y;
    Cell cell; // code and colour of the cell it stands for
};

extern OvTypeInfo cellMarkerType;

// Count 1; null when the position is not valid (elementPositionIsValid).
CellMarker* cellMarkerCreate(Cell cell, double x, double y);
CellCode cellMarkerGetCode(const CellMarker* marker);
Cell cellMarkerGetCell(const CellMarker* marker);
// A quad over the cell, without stroke.
void cellMarkerDraw(const CellMarker* marker, Painter* painter);
