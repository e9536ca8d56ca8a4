// The text device: what is drawn through a painter of kind text becomes a grid of characters
// (lines as - / | \ with + at crossings, arrow heads as < > A V, text byte by byte), each
// line optionally behind a source-code comment marker.
#pragma once

#include "drawing/painter.h"

// The device table that painterCreate installs for PAINTER_KIND_TEXT.
extern const PainterOps textDeviceOps;

// Where the text device puts a one-character text drawn under a pushed translation to a
// cell of the painter's grid, by (column * cellWidth, row * cellHeight) of its current
// transform, for the count cells from firstColumn and from firstRow: the cell (firstColumn
// + i, firstRow + j) at rows[j][columns[i]], and nowhere when the column is -1 or the row
// null. False when the painter is no text device with a page or its transform mixes columns
// and rows: then each cell must be drawn.
bool textDevicePlaceCells(Painter* painter, int64_t firstColumn, int64_t firstRow, int64_t count,
                          int64_t* columns, char** rows);
// Off, the device takes no shortcut: textDevicePlaceCells always declines, so that cells are
// drawn one by one, and each point of a line is computed on its own. That is the reference
// the shortcuts are checked against.
void textDeviceSetShortcuts(bool on);
