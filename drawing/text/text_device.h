// The text device: what is drawn through a painter of kind text becomes a grid of characters
// (lines as - / | \ with + at crossings, arrow heads as < > A V, text byte by byte), each
// line optionally behind a source-code comment marker.
#pragma once

#include "drawing/painter.h"

// The device table that painterCreate installs for PAINTER_KIND_TEXT.
extern const PainterOps textDeviceOps;
