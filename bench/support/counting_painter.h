// A painter whose device only counts the calls it receives, so that a benchmark times the
// drawing code itself and not a device's work.
#pragma once
#include <cstdint>

#include "drawing/painter.h"

struct PainterCounts {
    int64_t transforms; // pushTransform calls
    int64_t operations; // every call: transforms pushed and popped, ellipses, quads, lines,
                        // triangles
};

// A painter of kind OpenGL counting into `counts`, which must outlive it (painterDestroy it).
Painter* benchNewCountingPainter(PainterCounts* counts);
