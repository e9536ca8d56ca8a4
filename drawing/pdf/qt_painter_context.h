// The drawing context on a QPainter that someone else began (printing draws each page so):
// the PDF device's operations become QPainter calls, in the painter's coordinates as the
// caller set them up with y pointing up. Glyphs come from the export font's own file, so a
// print shows the letters of the PDF export.
#pragma once

#include "drawing/pdf/pdf_context.h"

// A context on `qpainter` (a QPainter*, active, borrowed: it is never ended or freed, and
// outlives the context). Turns on antialiasing. Null for a null painter.
PdfContext* pdfNewQtPainterContext(void* qpainter);
