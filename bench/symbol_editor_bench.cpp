// The symbol editor's costs that the user feels, in the running program on the X server:
// one Code keystroke until every panel shows it (the step, the slot's four images rendered
// through the shared off-screen painter, the 50 symbol-panel and 50 editor buttons, and the
// preview's next frame), against rendering the slot's images alone; and one frame of the
// preview on its own. Each with OpenGL and with Vulkan. Compare in one run: keystroke /
// slot render per engine, preview frame Vulkan / OpenGL.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_shell.h"
#include "app/app_shell_startup.h"
#include "app/panels/palette_window.h"
#include "app/panels/symbol_editor_panel.h"
#include "bench/support/gpu_setup.h"
#include "document/document.h"
#include "document/symbol.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "editor/undo_work.h"
#include "editor/work.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "toolkit/application.h"
#include "toolkit/drawing_space.h"
#include "toolkit/text_box.h"
#include "toolkit/ui_element.h"

namespace {

constexpr int32_t SLOT = 3;

bool waitUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QTimer tick; // a pass waits for an event: this one comes soon
    tick.start(1);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        ovRunNotifier();
        ovRunApplicationPass();
    }
    return true;
}

// The program as its start-up makes it, with a configuration folder of its own.
bool setUpOnce() {
    static int ready = -1;
    if (ready >= 0) return ready == 1;
    ready = 0;
    if (!benchStartDisplayApplication()) return false;
    prefsRegisterAll();
    prefsSetGraphicsEngine(0);
    appShellPreStartup(nullptr);
    appShellWillFinishLaunching();
    appShellPostStartup(nullptr);
    if (!waitUntil([] { return appGetActiveView() != nullptr; })) return false;
    ready = 1;
    return true;
}

SymbolEditorPanel* editor() {
    return appShellGetApp()->palette->symbolEditorPanel;
}

// The preview's frames, counted around the panel's own redraw.
int frames = 0;
OvReactionCallback panelRedraw = nullptr;

void countedRedraw(OvReaction reaction) {
    panelRedraw(reaction);
    frames++;
}

void countFrames(Ov_UIElement* space) {
    OvListIterator it;
    ovInitListIterator(&it, &space->reactions);
    while (ovIterateListForward(&it)) {
        auto* reaction = static_cast<OvEventReaction*>(ovGetListCurrent(&it));
        if (reaction->command != OV_UI_REDRAW || reaction->callback == countedRedraw) continue;
        panelRedraw = reaction->callback;
        reaction->callback = countedRedraw;
    }
}

/*
** The engine as the preferences panel switches it, then the symbol editor shown on the
** slot with its preview drawn once. Null when the engine's preview cannot exist here.
*/
Ov_UIElement* showEditor(uint32_t engine) {
    if (prefsGetGraphicsEngine() != engine) {
        prefsSetGraphicsEngine(engine);
        appShellSetVulkanInUse(engine == 1);
    }
    appShowSymbolEditor();
    waitUntil([] { return appShellGetApp()->palette->mode == 7; });
    toolStatusSetQuickSymbolId(appGetActiveView()->toolStatus, SLOT);
    SymbolEditorPanel* panel = editor();
    Ov_UIElement* preview = nullptr;
    if (engine == 1 && panel->previewVulkanSpace) preview = &panel->previewVulkanSpace->head;
    if (engine == 0 && panel->previewOpenGLSpace) preview = &panel->previewOpenGLSpace->head;
    if (!preview) return nullptr;
    countFrames(preview);
    int before = frames;
    ovRefreshUIElement(preview, 0);
    if (!waitUntil([&] { return frames > before; })) return nullptr;
    return preview;
}

// The keystroke as the box reports it: the text changed, then its edit command.
void keystroke(SymbolEditorPanel* panel, const std::string& text) {
    ovSetTextBoxText(panel->codeTextBox, text.c_str());
    ovDispatchUICommand(&panel->codeTextBox->head, OV_UI_EDITED);
}

void codeKeystroke(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the running program");
    auto engine = static_cast<uint32_t>(state.range(0));
    Ov_UIElement* preview = showEditor(engine);
    if (!preview) return state.SkipWithError("this engine's preview never drew here");
    SymbolEditorPanel* panel = editor();
    VexoWork* work = appGetActiveView()->work;
    std::string base =
        ovGetStringUTF8Pointer(symbolGetDefinition(documentGetSymbol(work->document, SLOT)));
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        int before = frames;
        keystroke(panel, longer ? base + "\n" : base);
        if (!waitUntil([&] { return frames > before; }))
            return state.SkipWithError("the preview did not follow the keystroke");
    }
    // Each keystroke was one step: they go again, so the next run starts alike.
    keystroke(panel, base);
    ovRunNotifier();
}

void slotRender(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the running program");
    auto engine = static_cast<uint32_t>(state.range(0));
    if (!showEditor(engine)) return state.SkipWithError("this engine's preview never drew here");
    VexoWork* work = appGetActiveView()->work;
    for (auto _ : state) {
        workRenderSymbolImages(work, SLOT);
        benchmark::DoNotOptimize(workGetSymbolImageMedium(work, SLOT));
    }
}

void previewFrame(benchmark::State& state) {
    if (!setUpOnce()) return state.SkipWithError("no X display for the running program");
    auto engine = static_cast<uint32_t>(state.range(0));
    Ov_UIElement* preview = showEditor(engine);
    if (!preview) return state.SkipWithError("this engine's preview never drew here");
    for (auto _ : state) {
        int before = frames;
        ovRefreshUIElement(preview, 0);
        if (!waitUntil([&] { return frames > before; }))
            return state.SkipWithError("the preview stopped drawing");
    }
    OvRect rect = ovGetUIElementRect(preview);
    state.counters["width"] = rect.size.width;
    state.counters["height"] = rect.size.height;
}

} // namespace

// Argument: the engine (0 OpenGL, 1 Vulkan).
BENCHMARK(codeKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(slotRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(previewFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
