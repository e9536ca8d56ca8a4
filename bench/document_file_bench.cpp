// Saving and loading a large document in the text format (100,000 chunks, about 77 MB),
// each timed against a plain floor in the same run:
// - save: the document written into its buffer and that buffer into a file, against
//   encoding the same cells with a table and writing the same lines from one block;
// - load: the file read into a new document, against reading the file into one block,
//   finding its line ends with memchr and decoding the same Base64 with a table; and the
//   old floor of the project's own pieces (lines through the buffer iterator, the Base64
//   through its decoder), as a second ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/bench_ratio.h"
#include "bench/support/bench_size.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "foundation/base64.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool writeAll(int fd, const void* bytes, size_t n) {
    auto* p = static_cast<const char*>(bytes);
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// One line of the saved file as the save floor rebuilds it: text as it is, or the key of
// a Data or Color line with the bytes its Base64 stands for.
struct SavedLine {
    std::string_view text; // the whole line with its end, or the key ("Data ", "Color ")
    std::vector<uint8_t> bytes;
    bool cells;
};

// Table decoding of well-formed Base64 without padding; returns the bytes written.
size_t decodeTable(const uint8_t* text, size_t n, uint8_t* out) {
    static uint8_t values[256];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 64; i++)
            values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
        made = true;
    }
    size_t k = 0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t v = (uint32_t{values[text[i]]} << 18) | (uint32_t{values[text[i + 1]]} << 12) |
                     (uint32_t{values[text[i + 2]]} << 6) | values[text[i + 3]];
        out[k++] = static_cast<uint8_t>(v >> 16);
        out[k++] = static_cast<uint8_t>(v >> 8);
        out[k++] = static_cast<uint8_t>(v);
    }
    if (n - i >= 2) {
        uint32_t v = (uint32_t{values[text[i]]} << 18) | (uint32_t{values[text[i + 1]]} << 12) |
                     (n - i == 3 ? uint32_t{values[text[i + 2]]} << 6 : 0);
        out[k++] = static_cast<uint8_t>(v >> 16);
        if (n - i == 3) out[k++] = static_cast<uint8_t>(v >> 8);
    }
    return k;
}

// Table encoding without padding; returns the characters written.
size_t encodeTable(const uint8_t* in, size_t n, char* out) {
    size_t k = 0, i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        out[k++] = kAlphabet[v >> 18];
        out[k++] = kAlphabet[(v >> 12) & 63];
        out[k++] = kAlphabet[(v >> 6) & 63];
        out[k++] = kAlphabet[v & 63];
    }
    if (n - i) {
        uint32_t v = (uint32_t{in[i]} << 16) | (n - i == 2 ? uint32_t{in[i + 1]} << 8 : 0);
        out[k++] = kAlphabet[v >> 18];
        out[k++] = kAlphabet[(v >> 12) & 63];
        if (n - i == 2) out[k++] = kAlphabet[(v >> 6) & 63];
    }
    return k;
}

// The key of a chunk's Data or Color line, or 0 (an edge's Color line holds a short number).
size_t cellKeyLength(std::string_view line) {
    if (line.size() < 16) return 0;
    if (line.starts_with("Data ")) return 5;
    if (line.starts_with("Color ")) return 6;
    return 0;
}

/*
 * A square of chunks, each with a diagonal of coloured characters and a symbol, and every
 * fourth one with an edge into its neighbour: every kind of line the format has.
 */
struct Fixture {
    Document* document = nullptr;
    std::string folder;
    std::string savedPath; // where the save benchmark writes
    std::string floorPath; // where its floor writes
    std::string filePath;  // the file the load benchmark reads
    std::string saved;     // its bytes
    std::vector<SavedLine> lines;
    int64_t chunks = 0;

    Fixture() {
        char made[] = "/tmp/vexo_document_bench_XXXXXX";
        if (mkdtemp(made)) {
            folder = made;
            setenv("XDG_CONFIG_HOME", made, 1);
        }
        savedPath = folder + "/saved.vexo";
        floorPath = folder + "/floor.vexo";
        filePath = folder + "/file.vexo";
        ovStartRuntime();
        prefsRegisterAll();
        chunkModuleInit(16);
        ovSetCurrentNotifier(ovNewNotifier());
        chunks = benchSize(100000, 1000);
        int64_t side = 1;
        while (side * side < chunks)
            side++;
        document = documentCreate(nullptr);
        Layer* layer = documentGetLayer(document);
        for (int64_t n = 0; n < chunks; n++) {
            int64_t ox = (n % side - side / 2) * 16, oy = (n / side - side / 2) * 16;
            for (int64_t k = 0; k < 16; k++)
                layerSetCell(layer,
                             cellMake(static_cast<CellCode>('A' + k), static_cast<int32_t>(k)),
                             ox + k, oy + k);
            layerSetCell(layer, cellMake(0x80 + 3, 20), ox + 3, oy + 9);
            if (n % 4 == 0)
                layerAddEdge(layer, layerAddJointPoint(layer, ox + 2, oy + 2),
                             layerAddJointPoint(layer, ox + 20, oy + 5), 7, 2, 1, 0, 0);
        }
        OvBuffer* file = documentWriteHead(document);
        saved.resize(static_cast<size_t>(ovGetBufferLength(file)));
        ovCopyBufferBytes(file, saved.data());
        ovRelease(file);
        int fd = open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        writeAll(fd, saved.data(), saved.size());
        close(fd);
        splitLines();
    }

    void splitLines() {
        std::string_view all(saved);
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find('\n', at);
            end = end == std::string_view::npos ? all.size() : end + 1;
            std::string_view line = all.substr(at, end - at);
            size_t key = cellKeyLength(line);
            if (key) {
                SavedLine l{line.substr(0, key), std::vector<uint8_t>(256), true};
                std::string_view text = line.substr(key, line.size() - key - 1);
                l.bytes.resize(decodeTable(reinterpret_cast<const uint8_t*>(text.data()),
                                           text.size(), l.bytes.data()));
                lines.push_back(std::move(l));
            } else {
                lines.push_back(SavedLine{line, {}, false});
            }
            at = end;
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The save floor: the same lines, the cells encoded with the table, into one block that is
// written with one call.
std::string saveFloor(const Fixture& f, std::string& block) {
    block.resize(f.saved.size() + 1024);
    char* out = block.data();
    for (const SavedLine& l : f.lines) {
        std::memcpy(out, l.text.data(), l.text.size());
        out += l.text.size();
        if (l.cells) {
            out += encodeTable(l.bytes.data(), l.bytes.size(), out);
            *out++ = '\n';
        }
    }
    block.resize(static_cast<size_t>(out - block.data()));
    int fd = open(f.floorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    writeAll(fd, block.data(), block.size());
    close(fd);
    return block;
}

void documentSave(benchmark::State& state) {
    Fixture& f = fixture();
    std::string block;
    if (saveFloor(f, block) != f.saved) {
        state.SkipWithError("the save floor does not write the saved bytes");
        return;
    }
    BenchRatio r;
    int64_t bytes = 0;
    for (auto _ : state) {
        auto t = BenchClock::now();
        OvBuffer* out = documentWriteHead(f.document);
        OvFile* file = ovNewFile(open(f.savedPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
        ovWriteBufferToFile(out, file);
        ovRelease(file);
        bytes = ovGetBufferLength(out);
        ovRelease(out);
        ovCollectGarbage();
        double saving = benchSecondsSince(t);
        t = BenchClock::now();
        saveFloor(f, block);
        benchmark::DoNotOptimize(block.data());
        r.floor += benchSecondsSince(t);
        r.subject += saving;
        state.SetIterationTime(saving);
    }
    r.report(state);
    state.counters["chunks"] = static_cast<double>(f.chunks);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

// The load floor: the file into one block, line ends by memchr, Data and Color decoded.
int64_t loadFloor(const Fixture& f, std::vector<uint8_t>& block) {
    int fd = open(f.filePath.c_str(), O_RDONLY);
    block.resize(f.saved.size());
    size_t got = 0;
    while (got < block.size()) {
        ssize_t k = read(fd, block.data() + got, block.size() - got);
        if (k <= 0) break;
        got += static_cast<size_t>(k);
    }
    close(fd);
    const uint8_t* p = block.data();
    const uint8_t* end = p + got;
    uint8_t cells[256];
    int64_t sum = 0;
    while (p < end) {
        auto* nl = static_cast<const uint8_t*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!nl) nl = end;
        std::string_view line(reinterpret_cast<const char*>(p), static_cast<size_t>(nl - p));
        size_t key = cellKeyLength(line);
        if (key) {
            size_t n = line.size() - key;
            if (n > 342) n = 342;
            sum += static_cast<int64_t>(decodeTable(p + key, n, cells)) + cells[0];
        }
        p = nl + 1;
    }
    return sum;
}

// The project's own pieces: lines through the iterator, Data and Color through its decoder.
int64_t iteratorFloor(OvBuffer* file) {
    OvBufferIterator it;
    ovInitBufferIterator(&it, file);
    ovLocateBufferStart(&it);
    int64_t decoded = 0;
    while (!ovIsBufferIteratorAtEnd(&it)) {
        OvString* line = ovParseBufferLine(&it, true);
        uint8_t first = ovGetStringByte(line, 0);
        if ((first == 'D' || first == 'C') && ovGetStringByte(line, 1) != 'h' &&
            ovGetStringByteSize(line) > 6) {
            int64_t skip = first == 'D' ? 5 : 6;
            OvString* word = ovNewStringExtraction(
                line, skip, static_cast<int64_t>(ovGetStringByteSize(line)) - skip);
            OvBuffer* raw = ovDecodeBase64String(word);
            decoded += ovGetBufferLength(raw);
            ovRelease(raw);
            ovDelete(word);
        }
        ovDelete(line);
    }
    ovClearBufferIterator(&it);
    return decoded;
}

void documentLoad(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<uint8_t> block;
    BenchRatio plain, pieces;
    for (auto _ : state) {
        auto t = BenchClock::now();
        Document* d = documentCreate(nullptr);
        OvBuffer* file = ovNewBufferWithInputPath(f.filePath.c_str());
        OvList messages;
        ovInitList(&messages);
        documentReadHead(d, file, &messages);
        bool clean = ovGetListCount(&messages) == 0;
        readMessageClearList(&messages);
        ovRelease(file);
        documentDestroy(d);
        ovRunNotifier();
        ovCollectGarbage();
        double loading = benchSecondsSince(t);
        if (!clean) {
            state.SkipWithError("the file gave messages");
            return;
        }
        t = BenchClock::now();
        benchmark::DoNotOptimize(loadFloor(f, block));
        plain.floor += benchSecondsSince(t);
        t = BenchClock::now();
        file = ovNewBufferWithInputPath(f.filePath.c_str());
        benchmark::DoNotOptimize(iteratorFloor(file));
        ovRelease(file);
        ovCollectGarbage();
        pieces.floor += benchSecondsSince(t);
        plain.subject += loading;
        pieces.subject += loading;
        state.SetIterationTime(loading);
    }
    plain.report(state);
    pieces.report(state, "perOwnPieces");
    state.counters["ownPiecesPerPlain"] = plain.floor > 0 ? pieces.floor / plain.floor : 0;
    state.counters["chunks"] = static_cast<double>(f.chunks);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(f.saved.size()));
}

BENCHMARK(documentSave)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(documentLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
