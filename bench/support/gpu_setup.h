// What the benchmarks of the screen engines share: a Qt application on the X server (the GPU
// engines need one), Vulkan on the software driver as in the tests, preferences in a folder
// of their own, the palette, the chunk module and the stroke-font glyphs.
#pragma once
#include <cstdint>

struct Painter;

// The toolkit's Qt application on the X server with its record, Vulkan pinned to the
// software driver and preferences in a fresh folder; false when there is no X display.
// Call once per process.
bool benchStartDisplayApplication();

// Made once per process; false when there is no X display to run on.
bool benchSetUpGpuOnce();

// An off-screen painter of the kind whose frames end with a read-back of their pixels (let
// go at once), as the program's off-screen frames end; null when the kind is not there.
Painter* benchNewReadingPainter(int32_t kind);
