// The binary documents of versions 1 to 3, built here byte by byte in either byte order and
// read through the file head: the cells, edges and grid settings they yield, the messages of
// damaged tables, and hostile files whose counts and offsets run far past their data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "document/legacy_grid.h"
#include "document/reader_message.h"
#include "foundation/buffer.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/test_support.h"

namespace {

OvNotifier* notifier = nullptr;

struct LegacyEnvironment : ::testing::Environment {
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        prefsRegisterAll();
        chunkModuleInit(16);
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
    }
    void TearDown() override {
        ovSetCurrentNotifier(nullptr);
        ovDeleteNotifier(notifier);
        chunkModuleShutdown();
    }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new LegacyEnvironment);

// ---------------------------------------------------------------------------------------
// Building files.

// Bytes in the file's byte order, with offsets patched in once their targets are known.
struct Bytes {
    bool big;
    std::string data;

    void number(uint64_t v, int size) {
        for (int i = 0; i < size; i++) {
            int shift = big ? 8 * (size - 1 - i) : 8 * i;
            data += static_cast<char>((v >> shift) & 0xFF);
        }
    }
    void u8(uint64_t v) { number(v, 1); }
    void u16(uint64_t v) { number(v, 2); }
    void u32(uint64_t v) { number(v, 4); }
    void u64(uint64_t v) { number(v, 8); }
    void raw(const std::string& s) { data += s; }
    size_t here() const { return data.size(); }
    // Writes a uint64 over the eight bytes at.
    void patch64(size_t at, uint64_t v) {
        Bytes b{big, ""};
        b.u64(v);
        data.replace(at, 8, b.data);
    }
};

Bytes head(bool big, int version) {
    Bytes b{big, "DAVOROVAROVU"};
    b.raw(big ? "SUWY" : "YWUS");
    b.u16(static_cast<uint64_t>(version));
    return b;
}

std::string bytesOf(std::initializer_list<int> list) {
    std::string s;
    for (int v : list)
        s += static_cast<char>(v);
    return s;
}

// A version 1 or 2 file with one page of one block; every field can be spoilt.
struct Version2 {
    int version = 2;
    std::vector<uint32_t> blockIds = {1}; // the page table's entry, offset patched in
    bool pageTableAtZero = false;         // its entry's offset stays 0
    uint32_t pageCount = 1;
    uint32_t style = 0;
    uint32_t width = 16, height = 16;
    uint32_t blockCount = 1;
    uint32_t blockX = 0, blockY = 0;
    uint8_t blockWidth = 1, blockHeight = 1;
    std::string cells = "A";

    std::string build(bool big) const {
        Bytes b = head(big, version);
        b.u16(0);
        b.u32(blockIds.size());
        std::vector<size_t> pageTableFields;
        for (uint32_t id : blockIds) {
            b.u32(id);
            b.u32(0);
            if (id == 1) pageTableFields.push_back(b.here());
            b.u64(0);
        }
        size_t pageTable = b.here();
        if (!pageTableAtZero)
            for (size_t at : pageTableFields)
                b.patch64(at, pageTable);
        b.u32(pageCount);
        b.u32(style);
        size_t pageOffsetField = b.here();
        b.u64(0);
        b.patch64(pageOffsetField, b.here());
        b.u32(width);
        b.u32(height);
        b.u32(blockCount);
        b.u32(blockX);
        b.u32(blockY);
        b.u8(blockWidth);
        b.u8(blockHeight);
        size_t dataField = b.here();
        b.u64(0);
        b.raw("pad"); // the cells need not follow the page directly
        b.patch64(dataField, b.here());
        b.raw(cells);
        return b.data;
    }
};

struct Version3Chunk {
    int32_t x, y;
    std::string bytes; // padded with zeros to the chunk size
};

struct Version3 {
    std::vector<uint32_t> blockIds = {2};
    uint16_t chunkWidth = 16, chunkHeight = 16;
    uint32_t style = 0;
    std::vector<Version3Chunk> cells;
    std::vector<Version3Chunk> lines;
    int64_t cellCount = -1, lineCount = -1; // the counts written; -1: the real ones

    std::string build(bool big) const {
        Bytes b = head(big, 3);
        b.u16(0);
        b.u32(blockIds.size());
        std::vector<size_t> fields;
        for (uint32_t id : blockIds) {
            b.u32(id);
            b.u32(0);
            if (id == 2) fields.push_back(b.here());
            b.u64(0);
        }
        for (size_t at : fields)
            b.patch64(at, b.here());
        b.u16(chunkWidth);
        b.u16(chunkHeight);
        b.u32(cellCount < 0 ? cells.size() : static_cast<uint64_t>(cellCount));
        b.u32(lineCount < 0 ? lines.size() : static_cast<uint64_t>(lineCount));
        b.u32(style);
        size_t size = size_t{chunkWidth} * chunkHeight;
        for (const auto* list : {&cells, &lines})
            for (const Version3Chunk& c : *list) {
                b.u32(static_cast<uint32_t>(c.x));
                b.u32(static_cast<uint32_t>(c.y));
                std::string bytes = c.bytes;
                bytes.resize(size, '\0');
                b.raw(bytes);
            }
        return b.data;
    }
};

// A row of a 16 x 16 chunk: the bytes at columns 0 and up of row `row`.
std::string atRow(int row, const std::string& bytes) {
    return std::string(static_cast<size_t>(16 * row), '\0') + bytes;
}

// A 16 x 16 chunk with single bytes at (column, row).
std::string placed(std::initializer_list<std::tuple<int, int, int>> bytes) {
    std::string s(256, '\0');
    for (auto [column, row, byte] : bytes)
        s[static_cast<size_t>(16 * row + column)] = static_cast<char>(byte);
    return s;
}

// ---------------------------------------------------------------------------------------
// Reading files.

using Key = std::pair<int64_t, int64_t>;

struct EdgeSeen {
    double x0, y0, x1, y1;
    int32_t startHead, endHead;
    uint32_t flags;
    bool operator<(const EdgeSeen& o) const {
        return std::tie(x0, y0, x1, y1, startHead, endHead, flags) <
               std::tie(o.x0, o.y0, o.x1, o.y1, o.startHead, o.endHead, o.flags);
    }
    bool operator==(const EdgeSeen& o) const { return !(*this < o) && !(o < *this); }
};

struct Message {
    int32_t code;
    bool fatal;
    bool operator==(const Message& o) const { return code == o.code && fatal == o.fatal; }
};

void PrintTo(const Message& m, std::ostream* os) {
    *os << m.code << (m.fatal ? "!" : "");
}
void PrintTo(const EdgeSeen& e, std::ostream* os) {
    *os << "(" << e.x0 << "," << e.y0 << ")-(" << e.x1 << "," << e.y1 << ") heads " << e.startHead
        << "," << e.endHead << " flags " << e.flags;
}

struct Read {
    std::map<Key, int> cells; // code by layer position
    std::vector<EdgeSeen> edges;
    std::vector<Message> messages;
    int32_t rasterAspect, gridType;
    int64_t points = 0; // joint points listed
};

Read readFile(const std::string& file) {
    Read r;
    Document* document = documentCreate(nullptr);
    OvBuffer* buffer = ovNewBufferWithConstData(file.data(), static_cast<int64_t>(file.size()));
    OvList messages;
    ovInitList(&messages);
    documentReadHead(document, buffer, &messages);

    OvListIterator it;
    ovInitListIterator(&it, &messages);
    while (ovIterateListForward(&it)) {
        auto* m = static_cast<ReadMessage*>(ovGetListCurrent(&it));
        r.messages.push_back({readMessageGetCode(m), readMessageIsFatal(m)});
    }
    readMessageClearList(&messages);

    std::set<const Element*> seen;
    LayerChunkWalk walk;
    layerWalkAll(&walk, documentGetLayer(document));
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        for (int64_t y = area.y; y < area.y + 16; y++)
            for (int64_t x = area.x; x < area.x + 16; x++) {
                Cell c = chunkGetCell(chunk, x, y, area);
                if (cellHasCode(c)) {
                    r.cells[{x, y}] = c.code;
                    EXPECT_EQ(c.colour, 0);
                }
            }
        OvListIterator e;
        ovInitListIterator(&e, &chunk->elements);
        while (ovIterateListForward(&e)) {
            auto* element = static_cast<const Element*>(ovGetListCurrent(&e));
            if (!seen.insert(element).second) continue;
            if (element->kind == ELEMENT_JOINT_POINT) r.points++;
            if (element->kind != ELEMENT_EDGE) continue;
            const auto* edge = reinterpret_cast<const Edge*>(element);
            EXPECT_EQ(edgeGetColor(edge), 0);
            EXPECT_EQ(edgeGetLineThickness(edge), LINE_THICKNESS_THIN);
            OvPos a = edgeGetStartPosition(edge), b = edgeGetEndPosition(edge);
            r.edges.push_back({a.x, a.y, b.x, b.y, edgeGetStartArrowHead(edge),
                               edgeGetEndArrowHead(edge), edgeGetFlags(edge)});
        }
    }
    std::sort(r.edges.begin(), r.edges.end());
    GridSettings* grid = documentGetGridSettings(document);
    r.rasterAspect = gridSettingsGetRasterAspect(grid);
    r.gridType = gridSettingsGetGridType(grid);
    ovRelease(buffer);
    documentDestroy(document);
    return r;
}

// Seeds for the fuzz targets come from the fixtures below: with LEGACY_SEED_DIR set, every
// file read is also written there as <version>/<name>, without its 16-byte head and with a
// first byte that selects the byte order, as the targets expect.
void keepSeed(const std::string& name, const std::string& file) {
    const char* dir = std::getenv("LEGACY_SEED_DIR");
    if (!dir || file.size() < 18) return;
    std::string version = std::to_string(static_cast<int>(file[16 + (file[12] == 'S')]));
    std::string body = std::string(1, file[12] == 'S' ? '\1' : '\0') + file.substr(18);
    std::string folder = std::string(dir) + "/legacy_v" + version + "_fuzz";
    vexotest::runCommand("mkdir -p '" + folder + "'");
    vexotest::writeFile(folder + "/" + name, body);
}

Read readBoth(const std::string& name, const std::function<std::string(bool)>& build) {
    std::string little = build(false), big = build(true);
    keepSeed(name, little);
    keepSeed(name + "_big", big);
    Read a = readFile(little);
    Read b = readFile(big);
    EXPECT_EQ(a.cells, b.cells) << name;
    EXPECT_EQ(a.edges, b.edges) << name;
    EXPECT_EQ(a.messages, b.messages) << name;
    EXPECT_EQ(a.rasterAspect, b.rasterAspect) << name;
    EXPECT_EQ(a.gridType, b.gridType) << name;
    return a;
}

EdgeSeen edge(double x0, double y0, double x1, double y1, int32_t startHead = 0,
              int32_t endHead = 0, uint32_t flags = 0) {
    return {x0, y0, x1, y1, startHead, endHead, flags};
}

// ---------------------------------------------------------------------------------------
// Versions 1 and 2.

struct Version2Case {
    const char* name;
    uint8_t blockWidth, blockHeight;
    std::string cells;
    std::map<Key, int> expectedCells;
    std::vector<EdgeSeen> expectedEdges;
};

TEST(LegacyVersion2, CellsAndEdgesInBothByteOrdersAndVersions) {
    const Version2Case cases[] = {
        {"text", 1, 1, "A", {{{0, 0}, 65}}, {}},
        {"text_rows",
         3,
         2,
         bytesOf({'a', 'b', 0, 0, 'c', 'd'}),
         {{{0, 0}, 'a'}, {{1, 0}, 'b'}, {{1, -1}, 'c'}, {{2, -1}, 'd'}},
         {}},
        // right; left and right; left and right; left
        {"horizontal", 4, 1, bytesOf({2, 10, 10, 8}), {}, {edge(0, 0, 3, 0)}},
        // down, then up: the line runs to the next row, at a smaller layer y
        {"vertical", 1, 3, bytesOf({4, 5, 1}), {}, {edge(0, 0, 0, -2)}},
        // the fixed patterns: down-right out and in, up-right out and in
        {"diagonal", 2, 2, bytesOf({203, 0, 0, 206}), {}, {edge(0, 0, 1, -1)}},
        {"anti_diagonal", 2, 2, bytesOf({0, 199, 205, 0}), {}, {edge(0, -1, 1, 0)}},
        // line ends: a plain head at either end, then both turned
        {"arrows", 3, 1, bytesOf({130, 10, 136}), {}, {edge(0, 0, 2, 0, 2, 2, 0)}},
        {"turned_arrows", 2, 1, bytesOf({146, 152}), {}, {edge(0, 0, 1, 0, 2, 2, 3)}},
        // down: the start head turned (148 gives 25), the end head plain (129 gives 17)
        {"down_arrows", 1, 2, bytesOf({148, 129}), {}, {edge(0, 0, 0, -1, 2, 2, 1)}},
        // a crossing (31, pattern 6) lends its neighbours the bits of a plus
        {"crossing",
         3,
         3,
         bytesOf({0, 0, 0, 0, 31, 0, 0, 0, 0}),
         {},
         {edge(0, -1, 2, -1), edge(1, 0, 1, -2)}},
        // symbol markers keep the line bits of their low four bits
        {"markers",
         3,
         1,
         bytesOf({162, 176 + 10, 8}),
         {{{0, 0}, 129}, {{1, 0}, 134}},
         {edge(0, 0, 2, 0)}},
    };
    for (const Version2Case& c : cases) {
        for (int version : {1, 2}) {
            Version2 file;
            file.version = version;
            file.blockWidth = c.blockWidth;
            file.blockHeight = c.blockHeight;
            file.cells = c.cells;
            std::string name = std::string(c.name) + "_v" + std::to_string(version);
            Read r = readBoth(name, [&](bool big) { return file.build(big); });
            EXPECT_EQ(r.cells, c.expectedCells) << name;
            EXPECT_EQ(r.edges, c.expectedEdges) << name;
            EXPECT_EQ(r.messages, std::vector<Message>{}) << name;
            EXPECT_EQ(r.points, static_cast<int64_t>(2 * c.expectedEdges.size())) << name;
        }
    }
}

TEST(LegacyVersion2, StyleByteChoosesTheGridSettings) {
    struct {
        uint32_t style;
        int32_t aspect, type;
    } const cases[] = {
        {0, RASTER_ASPECT_SQUARE, GRID_TYPE_RECTANGLES},
        {1, RASTER_ASPECT_SQUARE, GRID_TYPE_DIAMONDS},
        {2, RASTER_ASPECT_PORTRAIT, GRID_TYPE_RECTANGLES},
        {3, RASTER_ASPECT_PORTRAIT, GRID_TYPE_COMBS},
        {4, RASTER_ASPECT_PORTRAIT, GRID_TYPE_TRIANGLES},
        {5, RASTER_ASPECT_PORTRAIT, GRID_TYPE_DOTS},
        {6, RASTER_ASPECT_LANDSCAPE, GRID_TYPE_RECTANGLES},
        {7, RASTER_ASPECT_LANDSCAPE, GRID_TYPE_COMBS},
        {8, RASTER_ASPECT_LANDSCAPE, GRID_TYPE_TRIANGLES},
        {9, RASTER_ASPECT_LANDSCAPE, GRID_TYPE_DOTS},
        {10, RASTER_ASPECT_SQUARE, GRID_TYPE_RECTANGLES},
        {0x305, RASTER_ASPECT_PORTRAIT, GRID_TYPE_DOTS}, // only the low byte counts
    };
    for (const auto& c : cases) {
        Version2 file;
        file.style = c.style;
        Read r = readFile(file.build(c.style & 1));
        EXPECT_EQ(r.rasterAspect, c.aspect) << c.style;
        EXPECT_EQ(r.gridType, c.type) << c.style;
        EXPECT_EQ(r.cells, (std::map<Key, int>{{{0, 0}, 'A'}})) << c.style;
    }
}

TEST(LegacyVersion2, DamagedTablesGiveTheirMessages) {
    struct Case {
        const char* name;
        std::function<void(Version2&)> spoil;
        std::vector<Message> messages;
        bool cellRead; // the cell 'A' still arrives
    };
    const Case cases[] = {
        {"other_block_id",
         [](Version2& f) {
             f.blockIds = {7, 1};
         },
         {{8, true}},
         true},
        // the page table is then read from the head, whose page offset points past the end
        {"no_page_table",
         [](Version2& f) { f.blockIds = {}; },
         {{9, true}, {11, false}, {12, true}, {14, true}, {17, true}},
         false},
        {"page_table_at_zero",
         [](Version2& f) { f.pageTableAtZero = true; },
         {{9, true}, {11, false}, {12, true}, {14, true}, {17, true}},
         false},
        {"no_pages", [](Version2& f) { f.pageCount = 0; }, {{10, true}}, true},
        {"more_pages", [](Version2& f) { f.pageCount = 3; }, {{11, false}}, true},
        {"zero_width", [](Version2& f) { f.width = 0; }, {{12, true}}, true},
        {"wide_page", [](Version2& f) { f.height = 128; }, {{13, true}}, true},
        {"no_blocks", [](Version2& f) { f.blockCount = 0; }, {{14, true}}, true},
        {"more_blocks", [](Version2& f) { f.blockCount = 2; }, {{15, false}}, true},
        {"block_offset", [](Version2& f) { f.blockX = 1; }, {{16, true}}, true},
        {"empty_block", [](Version2& f) { f.blockHeight = 0; }, {{17, true}}, false},
        // bytes that mean nothing are erased, once, and the rest is kept
        {"invalid_bytes",
         [](Version2& f) {
             f.blockWidth = 4;
             f.cells = bytesOf({'A', 17, 207, 255});
         },
         {{18, false}},
         true},
    };
    for (const Case& c : cases) {
        Version2 file;
        c.spoil(file);
        Read r = readBoth(c.name, [&](bool big) { return file.build(big); });
        EXPECT_EQ(r.messages, c.messages) << c.name;
        EXPECT_EQ(r.cells.count({0, 0}) == 1, c.cellRead) << c.name;
        EXPECT_LE(r.cells.size(), 1u) << c.name;
    }
}

TEST(LegacyVersion2, RowOffsetBeyondTheModelErasesTheContents) {
    // The block's row offset moves everything past the model's coordinate limit.
    Version2 file;
    file.blockY = 0xFFFFFFF0u;
    file.blockWidth = 2;
    file.cells = bytesOf({'A', 2});
    Read r = readBoth("far_rows", [&](bool big) { return file.build(big); });
    EXPECT_EQ(r.messages, (std::vector<Message>{{16, true}, {18, false}}));
    EXPECT_TRUE(r.cells.empty());
    EXPECT_TRUE(r.edges.empty());
    EXPECT_EQ(r.points, 0); // a refused edge leaves no lone points behind
}

// ---------------------------------------------------------------------------------------
// Version 3.

TEST(LegacyVersion3, ChunksInBothByteOrders) {
    Version3 file;
    file.style = 7;
    file.cells = {
        {0, 0, "Hi" + std::string(14, '\0') + bytesOf({127, 'x', 1, 2, 3, 4, 5})},
        // a negative position names the chunk that holds it
        {-5, -20, atRow(15, bytesOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'z'}))},
        // arrow heads at both ends of the line below
        {0, 16, atRow(0, bytesOf({19, 0, 0, 27}))},
    };
    file.lines = {
        {3, 20, atRow(0, bytesOf({0x08, 0x88, 0x88, 0x80}))},
        // a vertical run across a chunk border
        {40, 0, placed({{8, 15, 0x20}})},
        {40, 16, placed({{8, 0, 0x22}, {8, 1, 0x02}})},
    };
    Read r = readBoth("chunks", [&](bool big) { return file.build(big); });
    EXPECT_EQ(r.messages, std::vector<Message>{});
    EXPECT_EQ(r.rasterAspect, RASTER_ASPECT_LANDSCAPE);
    EXPECT_EQ(r.gridType, GRID_TYPE_COMBS);
    // 127 is an empty cell; the markers 4 and 5 take the Landscape symbols
    const std::map<Key, int> cells = {{{0, 0}, 'H'},  {{1, 0}, 'i'},  {{1, -1}, 'x'},
                                      {{2, -1}, 130}, {{3, -1}, 129}, {{4, -1}, 134},
                                      {{5, -1}, 166}, {{6, -1}, 167}, {{-5, 17}, 'z'}};
    EXPECT_EQ(r.cells, cells);
    EXPECT_EQ(r.edges,
              (std::vector<EdgeSeen>{edge(0, -16, 3, -16, 2, 2, 2), edge(40, -15, 40, -17)}));
}

TEST(LegacyVersion3, MarkersFollowTheRasterAspect) {
    struct {
        uint32_t style;
        int four, five;
    } const cases[] = {{0, 131, 132}, {2, 164, 163}, {6, 166, 167}};
    for (const auto& c : cases) {
        Version3 file;
        file.style = c.style;
        file.cells = {{0, 0, bytesOf({4, 5})}};
        Read r = readFile(file.build(false));
        EXPECT_EQ(r.cells, (std::map<Key, int>{{{0, 0}, c.four}, {{1, 0}, c.five}})) << c.style;
    }
}

TEST(LegacyVersion3, LargerChunksKeepTheirFirst256Bytes) {
    // 32 x 16 bytes a chunk: the second half is skipped, and the next chunk still lines up.
    Version3 file;
    file.chunkWidth = 32;
    std::string first = atRow(0, "a");
    first.resize(256, '\0');
    first += "b"; // byte 256: beyond what a chunk keeps
    file.cells = {{0, 0, first}, {16, 0, "c"}};
    Read r = readBoth("wide_chunks", [&](bool big) { return file.build(big); });
    EXPECT_EQ(r.cells, (std::map<Key, int>{{{0, 0}, 'a'}, {{16, 0}, 'c'}}));
    EXPECT_EQ(r.messages, std::vector<Message>{});
}

TEST(LegacyVersion3, MessagesOfTheTableAndTheContents) {
    Version3 other;
    other.blockIds = {5, 2};
    other.cells = {{0, 0, "A"}};
    Read r = readBoth("other_block_id", [&](bool big) { return other.build(big); });
    EXPECT_EQ(r.messages, (std::vector<Message>{{8, false}}));
    EXPECT_EQ(r.cells, (std::map<Key, int>{{{0, 0}, 'A'}}));

    Version3 none;
    none.blockIds = {};
    r = readBoth("no_contents", [&](bool big) { return none.build(big); });
    EXPECT_EQ(r.messages, (std::vector<Message>{{19, true}}));
    EXPECT_TRUE(r.cells.empty());

    // Cell-grid bytes above 127 name nothing; they are erased and the rest kept.
    Version3 invalid;
    invalid.cells = {{0, 0, bytesOf({'A', 128, 200, 255})}};
    r = readBoth("invalid_bytes", [&](bool big) { return invalid.build(big); });
    EXPECT_EQ(r.messages, (std::vector<Message>{{18, false}}));
    EXPECT_EQ(r.cells, (std::map<Key, int>{{{0, 0}, 'A'}}));
}

// ---------------------------------------------------------------------------------------
// Hostile files.

TEST(LegacyHostile, HeadWithNothingAfterIt) {
    for (int version : {1, 2, 3})
        for (bool big : {false, true}) {
            Read r = readFile(head(big, version).data);
            EXPECT_TRUE(r.cells.empty()) << version;
            EXPECT_TRUE(r.edges.empty()) << version;
            bool fatal = false;
            for (const Message& m : r.messages)
                fatal = fatal || m.fatal;
            EXPECT_TRUE(fatal) << version;
            EXPECT_EQ(r.messages.front(), (Message{version == 3 ? 19 : 9, true})) << version;
        }
}

TEST(LegacyHostile, CountsAndSizesFarBeyondTheData) {
    // Version 3: counts of 2^32 - 1 chunks of 65535 x 65535 bytes, one chunk present.
    Version3 v3;
    v3.chunkWidth = 0xFFFF;
    v3.chunkHeight = 0xFFFF;
    v3.cellCount = 0xFFFFFFFF;
    v3.lineCount = 0xFFFFFFFF;
    std::string file = v3.build(false);
    Bytes chunk{false, ""};
    chunk.u32(0);
    chunk.u32(0);
    chunk.raw("Q");
    file += chunk.data;
    Read r = readFile(file);
    EXPECT_EQ(r.cells, (std::map<Key, int>{{{0, 0}, 'Q'}}));
    EXPECT_EQ(r.messages, std::vector<Message>{});

    // Chunks without bytes: each costs eight bytes of the file, and its count ends with them.
    Version3 empty;
    empty.chunkWidth = 0;
    empty.cellCount = 0xFFFFFFFF;
    empty.lineCount = 0xFFFFFFFF;
    file = empty.build(true) + std::string(8 * 1000, '\x7f');
    r = readFile(file);
    EXPECT_TRUE(r.cells.empty());

    // Version 2: a block table of 2^32 - 1 entries, of which one is there; offsets beyond
    // the file and near the largest uint64.
    Bytes b = head(false, 2);
    b.u16(0);
    b.u32(0xFFFFFFFF);
    b.u32(1);
    b.u32(0);
    b.u64(~uint64_t{0} - 3);
    r = readFile(b.data);
    EXPECT_TRUE(r.cells.empty());
    EXPECT_FALSE(r.messages.empty());

    Version2 v2;
    v2.blockWidth = 255;
    v2.blockHeight = 255;
    v2.cells = "xyz"; // 65025 bytes promised, three there
    r = readBoth("short_block", [&](bool big) { return v2.build(big); });
    EXPECT_EQ(r.cells, (std::map<Key, int>{{{0, 0}, 'x'}, {{1, 0}, 'y'}, {{2, 0}, 'z'}}));
}

TEST(LegacyHostile, LineWhoseCellsAllStartRuns) {
    // 64 chunks side by side whose 16 rows are right-out bits without in bits: every cell
    // qualifies as the start of a run. Each row becomes one edge over its whole length, not
    // one edge per cell (which would also trace each row again from every cell).
    Version3 file;
    for (int32_t i = 0; i < 64; i++)
        file.lines.push_back({16 * i, 0, std::string(256, '\x08')});
    Read r = readFile(file.build(false));
    std::vector<EdgeSeen> rows;
    for (int y = 0; y < 16; y++)
        rows.push_back(edge(0, -y, 1024, -y));
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(r.edges, rows);
    EXPECT_EQ(r.messages, std::vector<Message>{});
}

TEST(LegacyHostile, RunStartingInsideAnotherIsNotRepeated) {
    // Right-out bits from x = 0, and a second start (no in bit) at x = 2 inside the run: the
    // run is one edge; a start after a gap is an edge of its own.
    Version3 file;
    file.lines = {{0, 0, bytesOf({0x08, 0x88, 0x08, 0x88, 0x80, 0, 0x08, 0x80})}};
    Read r = readBoth("inner_start", [&](bool big) { return file.build(big); });
    EXPECT_EQ(r.edges, (std::vector<EdgeSeen>{edge(0, 0, 4, 0), edge(6, 0, 7, 0)}));
}

} // namespace
