// The file exports of a document of a million cells (1000 x 1000, characters with a symbol
// now and then, and a few edges), from painter creation to the file, against writing the
// same bytes from one prepared block into the same file, alternated in the same run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_ratio.h"
#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/geometry_pass.h"
#include "document/glyph_table.h"
#include "document/layer.h"
#include "document/painter_settings.h"
#include "document/palette.h"
#include "drawing/painter.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"

namespace {

struct Fixture {
    Document* document = nullptr;
    std::string path;
    int64_t side = 0;

    Fixture() {
        char folder[] = "/tmp/vexo_export_bench_XXXXXX";
        if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
        path = std::string(folder) + "/export";
        ovSetCurrentNotifier(ovNewNotifier());
        prefsRegisterAll();
        paletteInit();
        chunkModuleInit(16);
        appBuildGlyphs();
        document = documentCreate(nullptr);
        Layer* layer = documentGetLayer(document);
        side = benchSize(1000, 60);
        for (int64_t y = 0; y < side; y++)
            for (int64_t x = 0; x < side; x++) {
                int64_t i = x * 7 + y;
                auto code =
                    static_cast<CellCode>(i % 32 == 0 ? CELL_CODE_SYMBOL + i % 50 : 'A' + i % 26);
                layerSetCell(layer, cellMake(code, static_cast<int32_t>((x + y) % 50)), x, y);
            }
        for (int64_t y = 5; y < side; y += 20)
            layerAddEdge(layer, layerAddJointPoint(layer, 0, static_cast<double>(y)),
                         layerAddJointPoint(layer, static_cast<double>(side - 1),
                                            static_cast<double>(y + 3)),
                         static_cast<int32_t>(y % 50), static_cast<int32_t>(y % 5), 1, 2, 0);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

/*
 * The file a side writes, opened untimed: the previous side's file is removed first. Its
 * pages go back just before the write takes as many, so that both sides write into pages
 * the system has just let go: on a virtual machine, memory left free for a while goes back
 * to the host and costs several times the writing when it is taken again. A file removed
 * before its bytes reach the disk is never written back, and a new one is not flushed on
 * close as ext4 flushes a truncated one, so no writeback runs under either side.
 */
int openNewFile(const Fixture& f, double* untimed) {
    auto t = BenchClock::now();
    unlink(f.path.c_str());
    int fd = open(f.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    *untimed += benchSecondsSince(t);
    return fd;
}

/*
 * The drawing through a new painter of the kind; the output goes to the file, or is
 * appended to the buffer when one is given. The time the file's opening took goes to
 * untimed.
 */
bool exportDocument(const Fixture& f, int32_t kind, OvBuffer* into, double* untimed) {
    Painter* painter = painterCreate(kind, nullptr, false);
    if (!painter) return false;
    painterApplyDocumentSettings(painter, documentGetGridSettings(f.document),
                                 documentGetExportSettings(f.document));
    OvSize cell = painterGetCellSize(painter);
    OvRect page{{-cell.width, -cell.height},
                {static_cast<double>(f.side + 1) * cell.width,
                 static_cast<double>(f.side + 1) * cell.height}};
    painterBeginDrawing(painter, page);
    passCounterNext();
    painterBeginPage(painter, nullptr, OvRect{{0, 0}, {1, 1}});
    passCounterNext();
    layerRender(documentGetLayer(f.document), nullptr, nullptr, nullptr, painter, f.document,
                false);
    painterEndPage(painter);
    bool written = true;
    if (into) {
        painterAppendToBuffer(painter, into);
    } else {
        OvFile* file = ovNewFile(openNewFile(f, untimed));
        written = painterWriteToFile(painter, file);
        ovRelease(file);
    }
    painterEndDrawing(painter);
    painterDestroy(painter);
    return written;
}

/*
 * The floor: the same bytes from one block into the file, which is opened as the export
 * opens it; the time the opening took goes to untimed.
 */
void writeBytes(const Fixture& f, const std::string& bytes, double* untimed) {
    int fd = openNewFile(f, untimed);
    for (size_t at = 0; at < bytes.size();) {
        ssize_t k = write(fd, bytes.data() + at, bytes.size() - at);
        if (k <= 0) break;
        at += static_cast<size_t>(k);
    }
    close(fd);
}

/*
 * Argument: the painter kind. Each round times one export and one floor, each first in
 * every other round, and the figure is the ratio of their medians.
 */
void exportToFile(benchmark::State& state) {
    Fixture& f = fixture();
    auto kind = static_cast<int32_t>(state.range(0));
    OvBuffer* made = ovNewBuffer(false);
    double untimed = 0;
    if (!exportDocument(f, kind, made, &untimed)) {
        ovRelease(made);
        state.SkipWithError("no painter of this kind");
        return;
    }
    std::string bytes(static_cast<size_t>(ovGetBufferLength(made)), '\0');
    ovCopyBufferBytes(made, bytes.data());
    ovRelease(made);
    ovCollectGarbage();
    // The first side too finds a file of the same size to remove.
    writeBytes(f, bytes, &untimed);
    std::vector<double> exporting, writing;
    int64_t round = 0;
    for (auto _ : state) {
        for (int64_t side = 0; side < 2; side++) {
            untimed = 0;
            auto t = BenchClock::now();
            if ((round + side) % 2 == 0) {
                if (!exportDocument(f, kind, nullptr, &untimed))
                    state.SkipWithError("the export failed");
                ovCollectGarbage();
                exporting.push_back(benchSecondsSince(t) - untimed);
                state.SetIterationTime(exporting.back());
            } else {
                writeBytes(f, bytes, &untimed);
                writing.push_back(benchSecondsSince(t) - untimed);
            }
        }
        round++;
    }
    double exportMedian = benchMedian(exporting), writeMedian = benchMedian(writing);
    state.counters["ratio"] = writeMedian > 0 ? exportMedian / writeMedian : 0;
    state.counters["export_ms"] = exportMedian * 1e3;
    state.counters["write_ms"] = writeMedian * 1e3;
    // The exports of the larger kinds are hundreds of megabytes: none is left behind.
    unlink(f.path.c_str());
    const char* names[] = {"OpenGL", "Vulkan", "PDF", "EPS", "SVG", "text"};
    state.SetLabel(names[kind]);
    state.counters["cells"] = static_cast<double>(f.side * f.side);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

BENCHMARK(exportToFile)
    ->ArgName("kind")
    ->Arg(PAINTER_KIND_TEXT)
    ->Arg(PAINTER_KIND_EPS)
    ->Arg(PAINTER_KIND_SVG)
    ->Arg(PAINTER_KIND_PDF)
    ->Iterations(benchSize(7, 1))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
