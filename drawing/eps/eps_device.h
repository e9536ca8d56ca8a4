// The EPS device: what is drawn through a painter of kind EPS becomes Encapsulated
// PostScript text at once (colours written whenever they change and before each fill and
// stroke of a closed shape); the export writes the text to a file or a buffer.
#pragma once

#include "drawing/painter.h"

// The device table that painterCreate installs for PAINTER_KIND_EPS.
extern const PainterOps epsDeviceOps;
