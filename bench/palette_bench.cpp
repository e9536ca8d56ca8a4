// The palette's costs that the user feels: paletteWindowApplyAppearance, which every move of
// the palette runs, in the tools arrangement at each interface size (compare with a 16 ms
// frame), and one step of a spacing-slider drag against the grid preferences that the step
// writes, alone (how much of a step the preference file takes). Without pictures (no GPU needed):
// the widgets' work is the same.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/panels/canvas_panel.h"
#include "app/panels/palette_window.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/grid_settings.h"
#include "document/palette.h"
#include "editor/document_view.h"
#include "editor/shell_hooks.h"
#include "editor/work.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/application.h"
#include "toolkit/slider.h"
#include "toolkit/ui_element.h"

namespace {

DocumentView* view = nullptr;

bool setUpOnce() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char folder[] = "/tmp/vexo_palette_bench_XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
    static int argc = 1;
    static char name[] = "palette_bench";
    static char* argv[] = {name, nullptr};
    ovNewQtApplication(argc, argv);
    ovNewApplicationRecord();
    prefsRegisterAll();
    l10nRegisterAll();
    chunkModuleInit(16);
    paletteInit();
    appShellCreate();
    App* app = appCreate();
    appShellGet()->app = app;
    static const ShellHooks hooks = {
        .showTip = paletteWindowShowTip,
        .showTipTimed = paletteWindowShowTipTimed,
        .getApp = appShellGetApp,
        .getApplicationStatus = appShellGetStatus,
    };
    editorInstallShellHooks(&hooks);
    appShellSetReady();
    appCreatePalette(app);
    VexoWork* work = workCreate(nullptr);
    view = workAddView(work, app);
    appSetActiveView(app, view);
    ovRunNotifier();
    ready = 1;
    return true;
}

void BM_ApplyAppearance(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no Qt platform");
    prefsSetToolsSize(static_cast<uint32_t>(state.range(0)));
    documentViewSetMode(view, 4);
    ovRunNotifier();
    PaletteWindow* palette = appShellGetApp()->palette;
    for (auto _ : state)
        paletteWindowApplyAppearance(palette);
    prefsSetToolsSize(1);
}
BENCHMARK(BM_ApplyAppearance)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One drag step as the slider reports it, between two values so that each step changes.
void BM_SpacingDragStep(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no Qt platform");
    documentViewSetMode(view, 6);
    ovRunNotifier();
    CanvasPanel* panel = appShellGetApp()->palette->canvasPanel;
    OvSlider* slider = panel->spacingSlider;
    slider->dragging = true;
    bool up = false;
    for (auto _ : state) {
        ovSetSliderValue(slider, up ? 20 : 10);
        up = !up;
        ovDispatchUICommand(&slider->head, OV_UI_EDITED);
    }
    slider->dragging = false;
    documentViewSetMode(view, 4);
    ovRunNotifier();
}
BENCHMARK(BM_SpacingDragStep)->Unit(benchmark::kMicrosecond);

// The grid preferences that each step writes (the document writes all of them), alone.
void BM_GridPreferenceWrites(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no Qt platform");
    const GridSettings* grid = documentGetGridSettings(view->work->document);
    bool up = false;
    for (auto _ : state) {
        prefsSetGridSpacing(up ? 10 : 5);
        up = !up;
        prefsSetGridSpacingUnit(static_cast<uint32_t>(grid->spacingUnit));
        prefsSetGridLinesWidth(grid->linesWidth);
        prefsSetGridLinesWidthUnit(static_cast<uint32_t>(grid->linesWidthUnit));
        prefsSetGridSubdivisionsCount(grid->subdivisionsCount);
        prefsSetGridSubdivisionsVisible(gridSettingsGetSubdivisionsVisible(grid));
        prefsSetPageBoundariesVisible(gridSettingsGetPageBoundariesVisible(grid));
    }
}
BENCHMARK(BM_GridPreferenceWrites)->Unit(benchmark::kMicrosecond);

} // namespace
