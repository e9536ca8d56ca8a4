// The PDF device: what is drawn through a painter of kind PDF goes to a drawing context,
// either a PDF document of its own (the export: pages with the drawing rectangle's media
// box, written out at the end) or a QPainter that printing hands in as the painter's
// create argument (borrowed: nothing is written, no pages are begun or ended).
#pragma once

#include "drawing/painter.h"

// The device table that painterCreate installs for PAINTER_KIND_PDF. Its create argument
// is an active QPainter* to draw into, set up by the caller so that its coordinates are
// points with y pointing up (the device only shifts each page to the drawing rectangle),
// or null for a document of its own.
extern const PainterOps pdfDeviceOps;
