// Opening a document file into a work, small and with 100,000 chunks, against reading the
// same file into a document alone: what opening adds (the work, its view from the window
// setup, the symbol images, the busy and idle states) over the reader it cannot avoid.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "editor/shell_hooks.h"
#include "editor/work.h"
#include "editor/work_files.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "toolkit/application.h"

namespace {

// The least shell that opening needs: a list of one work at a time.
std::vector<VexoWork*> works;
const ShellHooks kShell = {
    .addUntitledWork =
        [] {
            works.push_back(workCreate(nullptr));
            return works.back();
        },
    .closeWork =
        [](VexoWork* work) {
            workCloseView(work, nullptr, nullptr, nullptr);
            std::erase(works, work);
            workDestroy(work);
        },
};

void closeAll() {
    while (!works.empty())
        kShell.closeWork(works.front());
}

struct Files {
    std::string small;
    std::string large;
    int64_t chunks = 0;

    // A square of chunks, each with a diagonal of characters and a symbol.
    static std::string write(const std::string& path, int64_t chunks) {
        Document* document = documentCreate(nullptr);
        Layer* layer = documentGetLayer(document);
        int64_t side = 1;
        while (side * side < chunks)
            side++;
        for (int64_t n = 0; n < chunks; n++) {
            int64_t ox = (n % side) * 16, oy = (n / side) * 16;
            for (int64_t k = 0; k < 16; k++)
                layerSetCell(layer, cellMake(static_cast<CellCode>('A' + k), 0), ox + k, oy + k);
            layerSetCell(layer, cellMake(0x80 + 3, 20), ox + 3, oy + 9);
        }
        OvBuffer* file = documentWriteHead(document);
        file->flags |= OV_BUFFER_FIXED_RANGE;
        OvFileReplaceResult result;
        ovReplaceFileWithBuffer(path.c_str(), file, 0644, &result);
        ovRelease(file);
        documentDestroy(document);
        ovRunNotifier();
        return path;
    }

    Files() {
        char folder[] = "/tmp/vexo_work_open_bench_XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        setenv("XDG_CONFIG_HOME", folder, 1);
        ovStartRuntime();
        ovNewApplicationRecord();
        prefsRegisterAll();
        chunkModuleInit(16);
        editorInstallShellHooks(&kShell);
        chunks = benchSize(100000, 1000);
        small = write(std::string(folder) + "/small.vexo", 1);
        large = write(std::string(folder) + "/large.vexo", chunks);
    }
};

Files& files() {
    static Files f;
    return f;
}

const std::string& pathOf(const benchmark::State& state) {
    return state.range(0) ? files().large : files().small;
}

void BM_WorkOpenFile(benchmark::State& state) {
    const std::string& path = pathOf(state);
    for (auto _ : state) {
        if (!workOpenFile(path.c_str())) state.SkipWithError("the file did not open");
        closeAll();
        ovRunNotifier();
        ovCollectGarbage();
    }
    state.counters["chunks"] = static_cast<double>(state.range(0) ? files().chunks : 1);
}

// The floor: the file read into a buffer and through the document reader, nothing else.
void BM_DocumentReadHead(benchmark::State& state) {
    const std::string& path = pathOf(state);
    for (auto _ : state) {
        Document* document = documentCreate(nullptr);
        OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
        OvList messages;
        ovInitList(&messages);
        documentReadHead(document, buffer, &messages);
        if (ovGetListCount(&messages) != 0) state.SkipWithError("the file gave messages");
        readMessageClearList(&messages);
        ovRelease(buffer);
        documentDestroy(document);
        ovRunNotifier();
        ovCollectGarbage();
    }
    state.counters["chunks"] = static_cast<double>(state.range(0) ? files().chunks : 1);
}

BENCHMARK(BM_WorkOpenFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentReadHead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
