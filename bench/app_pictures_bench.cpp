// The interface pictures per engine: everything start-up builds (frames of three sizes,
// tool, grid-type and export icons, swatches, glyphs and cursors) and the 50 symbol buttons
// of one work (workRenderSymbolIcons), each against one symbol image rendered through a
// painter that keeps its context. Compare in one run: start-up pictures / single render and
// symbol buttons / single render, OpenGL against Vulkan.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/app_shell_hooks.h"
#include "bench/support/gpu_setup.h"
#include "document/builtin_symbols.h"
#include "document/symbol.h"
#include "document/symbol_image.h"
#include "drawing/painter.h"
#include "editor/work.h"
#include "foundation/float_image.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"

namespace {

// The engines' common set-up, then the shell record with both shared painters.
bool setUpOnce() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    if (!benchSetUpGpuOnce()) return false;
    appShellCreate();
    appShellCreatePainters();
    appInstallShellHooks();
    ready = 1;
    return true;
}

// Makes the engine the run's renderer; false when its painter cannot exist here.
bool useEngine(int32_t kind) {
    prefsSetGraphicsEngine(static_cast<uint32_t>(kind));
    appShellSetVulkanInUse(kind == PAINTER_KIND_VULKAN);
    return appShellGetRenderPainter() != nullptr;
}

void startUpPictures(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the GPU engines");
    if (!useEngine(static_cast<int32_t>(state.range(0))))
        return state.SkipWithError("no painter of this engine here");
    for (auto _ : state) {
        App* app = appCreate();
        appBuildIcons(app);
        benchmark::DoNotOptimize(app->toolIcons[0]);
        appDestroy(app);
    }
}

// The App stays (its frames are the symbol buttons' bodies); the work is made once.
void workSymbolButtons(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the GPU engines");
    if (!useEngine(static_cast<int32_t>(state.range(0))))
        return state.SkipWithError("no painter of this engine here");
    App* app = appCreate();
    appBuildIcons(app);
    OvString* name = ovNewStringWithFormat("%s", "bench");
    VexoWork* work = workCreate(name);
    ovDelete(name);
    for (auto _ : state) {
        workRenderSymbolIcons(work);
        benchmark::DoNotOptimize(work->symbolImages[0][0]);
    }
    workDestroy(work);
    appDestroy(app);
}

// One symbol image of a built-in symbol through the engine's painter, its context kept.
void singleRender(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the GPU engines");
    if (!useEngine(static_cast<int32_t>(state.range(0))))
        return state.SkipWithError("no painter of this engine here");
    Symbol* symbol = builtinSymbolCreate(5);
    const OvRect source{{-17.5, -17.5}, {36, 36}};
    for (auto _ : state) {
        OvFloatImage* image = symbolRenderImage(symbol, 1, 2, source);
        benchmark::DoNotOptimize(image);
        if (image) ovRelease(image);
    }
    ovDelete(symbol);
}

} // namespace

// Argument: the engine (0 OpenGL, 1 Vulkan).
BENCHMARK(startUpPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(workSymbolButtons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(singleRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
