// The SVG device: what is drawn through a painter of kind SVG becomes an SVG 1.1 document,
// one element per shape with the painter's colours and line width as presentation
// attributes; the export writes the text to a file or a buffer.
#pragma once

#include "drawing/painter.h"

// The device table that painterCreate installs for PAINTER_KIND_SVG.
extern const PainterOps svgDeviceOps;
