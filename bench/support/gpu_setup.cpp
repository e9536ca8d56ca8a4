/*
 * Prepares the process for GPU benchmarks and builds painters whose frames finish with a pixel
 * read-back. The environment is set before the toolkit's application exists, and the modules are
 * started only after it does. A painter from here draws with its kind's own operations, except
 * that ending a drawing first reads the pixels and then calls the device's saved end.
 */
#include "bench/support/gpu_setup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "document/chunk.h"
#include "document/glyph_table.h"
#include "document/palette.h"
#include "drawing/painter.h"
#include "prefs_texts/app_preferences.h"
#include "toolkit/application.h"

bool benchStartDisplayApplication() {
    if (!std::getenv("DISPLAY")) return false;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 1);
    char folder[] = "/tmp/vexo_gpu_bench_XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
    // Static, because a Qt application keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "vexo_gpu_bench";
    static char* argv[] = {name, nullptr};
    // The drawing spaces are toolkit elements: they need the toolkit's application and its
    // record, which also makes the notifier.
    ovNewQtApplication(argc, argv);
    ovNewApplicationRecord();
    return true;
}

bool benchSetUpGpuOnce() {
    static int ready = -1;
    // -1 is untried, 0 failed and 1 ready. 0 is stored before the work starts, so a failed first
    // try is not repeated and later calls just return false.
    if (ready >= 0) return ready == 1;
    ready = 0;
    if (!benchStartDisplayApplication()) return false;
    prefsRegisterAll();
    paletteInit();
    chunkModuleInit(16);
    appBuildGlyphs();
    ready = 1;
    return true;
}

namespace {

// The device's end of drawing, after the frame is read back.
PainterOps deviceOps[2];
PainterOps readingOps[2];
template <int32_t Kind> void readThenEnd(Painter* painter) {
    PixelReadback pixels;
    painterReadPixels(painter, &pixels);
    benchmark::DoNotOptimize(pixels.pixels);
    std::free(pixels.pixels);
    deviceOps[Kind].endDrawing(painter);
}

} // namespace

Painter* benchNewReadingPainter(int32_t kind) {
    const PainterOps* ops = painterGetKindOps(kind);
    if (!ops || kind < 0 || kind > 1) return nullptr;
    // Copies, so the kind's own table stays as it was.
    deviceOps[kind] = *ops;
    readingOps[kind] = *ops;
    readingOps[kind].endDrawing = kind == 0 ? readThenEnd<0> : readThenEnd<1>;
    return painterCreateWithOps(kind, &readingOps[kind], nullptr, false);
}
