// Layers: each benchmark times a layer operation and a plain baseline in the same run and
// reports their ratio ("ratio", layer time over baseline time); the benchmark's own time is
// the layer operation's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/support/bench_ratio.h"
#include "bench/support/bench_size.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/geometry_pass.h"
#include "document/layer.h"
#include "drawing/painter.h"
#include "editor/layer_collect.h"
#include "editor/layer_edit.h"
#include "foundation/stack.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/recording_painter.h"

namespace {

// Chunks, preferences in a scratch folder (documents read them), a notifier-free document.
void setUpModule() {
    // One run may call several benchmarks, and each of them calls this, so the flag lets only the
    // first call do the work; later calls keep the same folder and chunk set-up.
    static bool done = false;
    if (done) return;
    done = true;
    // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
    // pointer to a literal. The variable is set before prefsRegisterAll so that the preferences
    // start out with the scratch folder. If mkdtemp fails, the environment stays as it was.
    char folder[] = "/tmp/vexo_layer_bench_XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
    prefsRegisterAll();
    chunkModuleInit(16);
}

// Spreads cells over 37 codes and 50 colours: i = 87 gives code 0x80 + 13 and colour 37. i must
// not be negative, since % would then give a code below 0x80 and a negative colour.
Cell symbolCell(int64_t i) {
    return cellMake(static_cast<CellCode>(0x80 + i % 37), static_cast<int32_t>(i % 50));
}

// ---------------------------------------------------------------------------

void fillCellByCell(benchmark::State& state) {
    setUpModule();
    int64_t side = benchSize(1000, 100);
    // Sums the layer's time (subject) and the baseline's (floor) over all iterations, so the ratio
    // comes from totals and not from single, noisy rounds.
    BenchRatio r;
    for (auto _ : state) {
        auto t = BenchClock::now();
        Layer* layer = layerCreate(true);
        for (int64_t y = 0; y < side; y++)
            for (int64_t x = 0; x < side; x++)
                layerSetCell(layer, symbolCell(x + y), x, y);
        // The bounds belong to the timed work, which is why the baseline below also tracks its
        // smallest and largest x and y for each cell.
        CellRect bounds = layerGetBounds(layer);
        benchmark::DoNotOptimize(bounds);
        double layerTime = benchSecondsSince(t);

        t = BenchClock::now();
        std::vector<Cell> flat(static_cast<size_t>(side * side));
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
        for (int64_t y = 0; y < side; y++)
            for (int64_t x = 0; x < side; x++) {
                flat[static_cast<size_t>(y * side + x)] = symbolCell(x + y);
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        benchmark::DoNotOptimize(flat.data());
        benchmark::DoNotOptimize(x0 + y0 + x1 + y1);
        r.floor += benchSecondsSince(t);
        r.subject += layerTime;
        state.SetIterationTime(layerTime);
        // Released after both times are taken, so freeing the layer counts for neither side; the
        // flat array also goes after its time is read.
        ovRelease(layer);
    }
    r.report(state);
    state.SetItemsProcessed(state.iterations() * side * side);
}
// Manual time is needed because the loop body also runs the baseline, which the library's own
// clock would add to the layer's time.
BENCHMARK(fillCellByCell)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Drawing a view through a painter that only counts.

Document* newDocument() {
    OvString* name = ovNewStringWithFormat("bench");
    Document* document = documentCreate(name);
    ovDelete(name);
    return document;
}

void drawView(benchmark::State& state) {
    setUpModule();
    int64_t side = benchSize(1000, 200);
    // The half offsets keep cell positions off the view's border: x from 301 to 500 and y from 401
    // to 460 lie inside, 200 x 60 = 12,000 cells. The small run has a side of 200, which this view
    // would miss, so it takes a nearer one of 100 x 30 cells.
    OvRect view{{300.5, 400.5}, {200, 60}};
    if (side < 1000) view = OvRect{{50.5, 70.5}, {100, 30}};
    Document* full = newDocument();
    // Holds just the cells inside the view, so both renders have the same cells to show and the
    // ratio tells what the cells out of view cost: 1,000,000 cells against 12,000 in the full run.
    Document* visible = newDocument();
    for (int64_t y = 0; y < side; y++)
        for (int64_t x = 0; x < side; x++) {
            Cell c = symbolCell(x * 7 + y);
            layerSetCell(documentGetLayer(full), c, x, y);
            if (x >= view.pos.x && x <= view.pos.x + view.size.width && y >= view.pos.y &&
                y <= view.pos.y + view.size.height)
                layerSetCell(documentGetLayer(visible), c, x, y);
        }
    Painter* painter = vexotest::newRecordingPainter();
    vexotest::Recording& counts = vexotest::recordingOf(painter);
    counts.countOnly = true;
    // No document settings are applied to this painter here, so the cell size is set by hand.
    painter->cellWidth = painter->cellHeight = 9;
    BenchRatio r;
    for (auto _ : state) {
        auto t = BenchClock::now();
        passCounterNext();
        layerRender(documentGetLayer(full), nullptr, nullptr, &view, painter, full, false);
        double layerTime = benchSecondsSince(t);
        // Both renders count into the same recording. The count is saved here and put back after
        // the baseline, so that it grows by the full document's drawing alone and the division by
        // the iterations below gives cells per view.
        int64_t drawnInFull = counts.transforms;
        t = BenchClock::now();
        passCounterNext();
        layerRender(documentGetLayer(visible), nullptr, nullptr, &view, painter, visible, false);
        r.floor += benchSecondsSince(t);
        counts.transforms = drawnInFull;
        r.subject += layerTime;
        state.SetIterationTime(layerTime);
    }
    r.report(state);
    // Cells drawn from the full document per view.
    state.counters["drawn"] =
        static_cast<double>(counts.transforms) / static_cast<double>(state.iterations());
    painterDestroy(painter);
    documentDestroy(full);
    documentDestroy(visible);
}
BENCHMARK(drawView)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Erasing and collecting a rectangle of a large layer, against the same on a layer that
// holds only what lies near the rectangle.

Layer* crowdedLayer(int64_t side, OvRect near, bool onlyNear) {
    Layer* layer = layerCreate(true);
    // Takes in a margin of 20 cells on every side. That exceeds the edges' length of 12, so an
    // edge that reaches into the rectangle also has its start point near and is present in both
    // layers.
    auto isNear = [&](double x, double y) {
        return x >= near.pos.x - 20 && x <= near.pos.x + near.size.width + 20 &&
               y >= near.pos.y - 20 && y <= near.pos.y + near.size.height + 20;
    };
    for (int64_t y = 0; y < side; y++)
        for (int64_t x = 0; x < side; x++)
            if (!onlyNear || isNear(static_cast<double>(x), static_cast<double>(y)))
                layerSetCell(layer, symbolCell(x + y), x, y);
    // Level edges in rows 3, 13, 23 and so on, each 12 cells long with a gap of 3 before the next.
    // The test x + 12 < side keeps the right end within the filled square.
    for (int64_t y = 3; y < side; y += 10) {
        for (int64_t x = 0; x + 12 < side; x += 15) {
            if (onlyNear && !isNear(static_cast<double>(x), static_cast<double>(y))) continue;
            Point* a = layerAddJointPoint(layer, static_cast<double>(x), static_cast<double>(y));
            Point* b =
                layerAddJointPoint(layer, static_cast<double>(x + 12), static_cast<double>(y));
            layerAddEdge(layer, a, b, 2, LINE_THICKNESS_THIN, 1, 1, 0);
        }
    }
    return layer;
}

// Collects and erases into a new edit that is dropped at the end. The benchmark passes the same
// two layers in every iteration, so it relies on the layer itself staying as it was built.
// Creating and releasing the edit is timed on both sides.
void eraseAndCollect(Layer* layer, OvRect rect) {
    LayerEdit* edit = layerEditCreate(layer);
    passCounterNext();
    layerCollectRect(layer, edit, false, true, rect);
    layerEraseRect(layer, edit->additions, edit->removals, rect);
    benchmark::DoNotOptimize(layerGetBounds(edit->removals));
    ovRelease(edit);
}

void eraseAndCollectRect(benchmark::State& state) {
    setUpModule();
    int64_t side = benchSize(1000, 200);
    // With a side of 1000 this covers x from 501 to 540 and y from 501 to 530, 1,200 cells; the
    // small layer then holds the 80 x 70 cells around them.
    OvRect rect{{side / 2 + 0.5, side / 2 + 0.5}, {40, 30}};
    Layer* big = crowdedLayer(side, rect, false);
    Layer* small = crowdedLayer(side, rect, true);
    BenchRatio r;
    for (auto _ : state) {
        auto t = BenchClock::now();
        eraseAndCollect(big, rect);
        double layerTime = benchSecondsSince(t);
        t = BenchClock::now();
        eraseAndCollect(small, rect);
        r.floor += benchSecondsSince(t);
        r.subject += layerTime;
        state.SetIterationTime(layerTime);
    }
    r.report(state);
    ovRelease(big);
    ovRelease(small);
}
BENCHMARK(eraseAndCollectRect)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Long edges: adding and removing them, against listing them in a hash map of chunk
// positions (a sparse grid without node data).

void longEdges(benchmark::State& state) {
    setUpModule();
    int64_t count = benchSize(200, 20);
    BenchRatio r;
    for (auto _ : state) {
        auto t = BenchClock::now();
        Layer* layer = layerCreate(true);
        std::vector<Edge*> edges;
        for (int64_t i = 0; i < count; i++) {
            // Each edge starts 37 rows below the last and drops i * 11 rows over its length, so
            // the first is level and the slope grows: edge 199 runs from y = 7363 to 9552.
            double y = static_cast<double>(i * 37);
            Point* a = layerAddJointPoint(layer, -30000, y);
            Point* b = layerAddJointPoint(layer, 30000, y + static_cast<double>(i * 11));
            edges.push_back(layerAddEdge(layer, a, b, 1, LINE_THICKNESS_THICK, 2, 3, 0));
        }
        // Passing false takes the edge out of the layer again. This must come before the layer is
        // released, as the vector only borrows the edges.
        for (Edge* e : edges)
            layerRegisterElement(layer, &e->head, false);
        ovRelease(layer);
        double layerTime = benchSecondsSince(t);

        t = BenchClock::now();
        int64_t keys = 0;
        std::unordered_map<uint64_t, std::vector<Edge*>> grid;
        // Packs x into the upper 32 bits and y into the lower. The mask stops the sign bits of a
        // negative y from flipping the upper half: x = 2, y = -1 gives 0x2ffffffff. Keys are
        // distinct as long as both coordinates fit in 32 bits.
        auto gridKey = [](const ChunkKey* k) {
            return (static_cast<uint64_t>(k->x) << 32) ^ static_cast<uint64_t>(k->y & 0xffffffff);
        };
        std::vector<Edge*> made;
        for (int64_t i = 0; i < count; i++) {
            double y = static_cast<double>(i * 37);
            Point* a = jointPointCreate(-30000, y);
            Point* b = jointPointCreate(30000, y + static_cast<double>(i * 11));
            Edge* e = edgeCreate(a, b, 1, LINE_THICKNESS_THICK, 2, 3, 0);
            OvStack stack;
            ovInitStack(&stack, sizeof(ChunkKey), 0, 0);
            edgeCellsCrossed(e, &stack, 4);
            keys += static_cast<int64_t>(ovGetStackCount(&stack));
            for (uint64_t k = 0; k < ovGetStackCount(&stack); k++)
                grid[gridKey(static_cast<ChunkKey*>(ovGetStackElement(&stack, k)))].push_back(e);
            ovClearStack(&stack);
            made.push_back(e);
            // The second loop walks the edge's cells after this, so it relies on the edge holding
            // its points itself.
            ovRelease(a);
            ovRelease(b);
        }
        for (Edge* e : made) {
            OvStack stack;
            ovInitStack(&stack, sizeof(ChunkKey), 0, 0);
            // The positions are worked out again instead of kept from the first loop, so removal
            // pays for its own walk along the edge.
            edgeCellsCrossed(e, &stack, 4);
            for (uint64_t k = 0; k < ovGetStackCount(&stack); k++) {
                auto found =
                    grid.find(gridKey(static_cast<ChunkKey*>(ovGetStackElement(&stack, k))));
                // std::erase removes every entry of the edge at once, so a position listed twice
                // may already have lost its key by the second visit.
                if (found == grid.end()) continue;
                std::erase(found->second, e);
                // Dropping emptied lists leaves the map without dead keys. The iterator is invalid
                // after this and must not be used again.
                if (found->second.empty()) grid.erase(found);
            }
            ovClearStack(&stack);
            ovRelease(e);
        }
        benchmark::DoNotOptimize(keys);
        r.floor += benchSecondsSince(t);
        r.subject += layerTime;
        state.SetIterationTime(layerTime);
    }
    r.report(state);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(longEdges)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// A moved copy of a layer of 100,000 cells, against copying the cells into a flat array
// at the offset.

void copyMoved(benchmark::State& state) {
    setUpModule();
    // 316 x 316 = 99,856 cells.
    int64_t side = benchSize(316, 60);
    Layer* layer = layerCreate(true);
    for (int64_t y = 0; y < side; y++)
        for (int64_t x = 0; x < side; x++)
            layerSetCell(layer, symbolCell(x * 3 + y), x, y);
    const int64_t dx = 21, dy = -5;
    BenchRatio r;
    for (auto _ : state) {
        auto t = BenchClock::now();
        Layer* copy = layerCopyMoved(layer, static_cast<double>(dx), static_cast<double>(dy));
        double layerTime = benchSecondsSince(t);
        benchmark::DoNotOptimize(copy);

        t = BenchClock::now();
        // The 5 here and in the index below is -dy: it lifts row y + dy back to y, so cell (0, 0)
        // lands at index 21 and no index is negative. Change it along with dy; with dy = -6 alone,
        // that cell's index would be -316.
        int64_t w = side + dx, h = side + 5;
        std::vector<Cell> flat(static_cast<size_t>(w * h));
        // Reads each cell through layerGetCell, so the baseline includes one lookup per cell
        // besides the store into the array.
        for (int64_t y = 0; y < side; y++)
            for (int64_t x = 0; x < side; x++)
                flat[static_cast<size_t>((y + dy + 5) * w + x + dx)] = layerGetCell(layer, x, y);
        benchmark::DoNotOptimize(flat.data());
        r.floor += benchSecondsSince(t);
        r.subject += layerTime;
        state.SetIterationTime(layerTime);
        ovRelease(copy);
    }
    r.report(state);
    state.SetItemsProcessed(state.iterations() * side * side);
    ovRelease(layer);
}
BENCHMARK(copyMoved)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
