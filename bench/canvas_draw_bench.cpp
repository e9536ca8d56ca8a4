// Canvas drawing of a full view: every grid type with subdivisions, page lines, ruler and
// crosshair over a sheet of text, at zoom 8, 1 and 1/16, through a device that only counts
// the operations it receives (what the drawing code itself costs).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/support/bench_size.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/glyph_table.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/painter_settings.h"
#include "document/palette.h"
#include "drawing/painter.h"
#include "editor/canvas_draw.h"
#include "editor/layer_edit.h"
#include "editor/tool_status.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/recording_painter.h"

namespace {

// The process-wide pieces a view needs, made once: preferences in a folder of their own,
// a notifier, the palette, chunks and the glyphs.
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    char folder[] = "/tmp/vexo_canvas_bench_XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
    ovSetCurrentNotifier(ovNewNotifier());
    prefsRegisterAll();
    paletteInit();
    chunkModuleInit(16);
    appBuildGlyphs();
}

void canvasView(benchmark::State& state) {
    setUpOnce();
    auto type = static_cast<int32_t>(state.range(0));
    double zoom = static_cast<double>(state.range(1)) / 16;
    OvString* name = ovNewStringWithFormat("Bench");
    Document* document = documentCreate(name);
    ovDelete(name);
    GridSettings* grid = documentGetGridSettings(document);
    grid->gridType = type;
    grid->rasterAspect = 2; // Landscape: every grid type draws
    grid->spacing = 9;
    grid->subdivisionsCount = 2;
    gridSettingsSetSubdivisionsVisible(grid, true);
    gridSettingsSetPageBoundariesVisible(grid, true);
    Layer* layer = documentGetLayer(document);
    const int64_t side = benchSize(200, 20);
    for (int64_t y = -side / 2; y < side / 2; y++)
        for (int64_t x = -side; x < side; x++)
            layerSetCell(layer, cellMake(static_cast<CellCode>('A' + (x + y + 2 * side) % 26), 0),
                         x, y);
    LayerEdit* edit = layerEditCreate(layer);
    ToolStatus* status = toolStatusCreate();
    status->flags =
        TOOL_STATUS_GRID_VISIBLE | TOOL_STATUS_RULER_VISIBLE | TOOL_STATUS_CROSSHAIR_VISIBLE;

    CanvasViewState view{};
    view.document = document;
    view.documentEdit = edit;
    view.toolStatus = status;
    view.zoom = zoom;
    view.resolutionFactor = 1;
    view.pointerInside = true;
    view.pointer = OvPos{3, 2};
    view.editBounds = layerGetBounds(layer);
    view.pageSize = OvSize{540, 720};

    Painter* painter = vexotest::newRecordingPainter();
    vexotest::Recording& counts = vexotest::recordingOf(painter);
    counts.countOnly = true;
    painterApplyDocumentSettings(painter, grid, documentGetExportSettings(document));
    auto width = static_cast<double>(benchSize(1920, 320));
    auto height = static_cast<double>(benchSize(1080, 200));
    for (auto _ : state)
        canvasDrawState(&view, painter, width, height);
    state.counters["operations"] = benchmark::Counter(static_cast<double>(counts.operations),
                                                      benchmark::Counter::kAvgIterations);

    painterDestroy(painter);
    toolStatusDestroy(status);
    ovRelease(edit);
    documentDestroy(document);
}

} // namespace

// Arguments: the grid type (0 Rectangles to 5 Checkers) and the zoom in sixteenths.
BENCHMARK(canvasView)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {128, 16, 1}});
