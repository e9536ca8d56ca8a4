// The palette's costs that the user feels: paletteWindowApplyAppearance, which every move of
// the palette runs, in the tools arrangement at each interface size (compare with a 16 ms
// frame), and one step of a spacing-slider drag against the grid preferences that the step
// writes, alone. A drag step is timed inside the step alone and as a pass of the loop of its
// own (the worst case: each mouse move its own pass), with the preference file's writes per
// step as the folder's file-system events count them. Without pictures (no GPU needed): the
// widgets' work is the same.
#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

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
#include "toolkit/preferences.h"
#include "toolkit/slider.h"
#include "toolkit/ui_element.h"

namespace {

DocumentView* view = nullptr;
std::string configFolder;

bool setUpOnce() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char folder[] = "/tmp/vexo_palette_bench_XXXXXX";
    if (mkdtemp(folder)) {
        setenv("XDG_CONFIG_HOME", folder, 1);
        configFolder = std::string(folder) + "/vexograph";
    }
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

// Counts the times the store's file is replaced in its folder (each save of the store
// writes a new file and renames it over the old one, or links it when there was none).
struct FileWrites {
    FileWrites() {
        watch = inotify_init1(IN_NONBLOCK);
        if (watch >= 0) inotify_add_watch(watch, configFolder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FileWrites() {
        if (watch >= 0) close(watch);
    }
    int64_t count() {
        alignas(inotify_event) char events[4096];
        for (ssize_t n; watch >= 0 && (n = read(watch, events, sizeof events)) > 0;)
            for (char* p = events; p < events + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if ((e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len &&
                    std::strcmp(e->name, "vexograph.ini") == 0)
                    written++;
                p += sizeof(inotify_event) + e->len;
            }
        return written;
    }
    int watch = -1;
    int64_t written = 0;
};

struct DragStep {
    OvSlider* slider = nullptr;
    bool up = false;
};

// One drag step as the slider reports it, between two values so that each step changes.
void dragStep(void* data) {
    auto* step = static_cast<DragStep*>(data);
    ovSetSliderValue(step->slider, step->up ? 20 : 10);
    step->up = !step->up;
    ovDispatchUICommand(&step->slider->head, OV_UI_EDITED);
}

// The drag steps in one pass (`inPass` 0) or each in a pass of the loop of its own (1), which
// writes what the pass changed in the preferences to the file once at its end.
void BM_SpacingDragStep(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no Qt platform");
    bool inPasses = state.range(0) == 1;
    documentViewSetMode(view, 6);
    ovRunNotifier();
    ovFlushPreferences();
    DragStep step{appShellGetApp()->palette->canvasPanel->spacingSlider};
    step.slider->dragging = true;
    FileWrites writes;
    for (auto _ : state) {
        if (inPasses) {
            ovCallApplicationFunctionInSeconds(dragStep, &step, 0);
            ovRunApplicationPass();
        } else {
            dragStep(&step);
        }
    }
    ovFlushPreferences(); // what the pass after the steps (or the exit) writes
    state.counters["fileWritesPerStep"] =
        static_cast<double>(writes.count()) / static_cast<double>(state.iterations());
    step.slider->dragging = false;
    documentViewSetMode(view, 4);
    ovRunNotifier();
    ovFlushPreferences();
}
BENCHMARK(BM_SpacingDragStep)->ArgName("ownPass")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
