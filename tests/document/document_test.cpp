// Documents: a new document's slots, settings, path and name; the announcements on the
// document's topic; page snapping; and the layer drawn through a counting painter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "document/canvas_element_cell_marker.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_pass.h"
#include "document/geometry_raster_aspect.h"
#include "document/glyph_table.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/palette.h"
#include "document/symbol.h"
#include "document/symbol_primitive.h"
#include "drawing/painter.h"
#include "drawing/text/text_device.h"
#include "editor/layer_edit.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/random_document.h"
#include "tests/support/recording_painter.h"
#include "tests/support/test_support.h"

namespace {

struct DocumentEnvironment : ::testing::Environment {
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        prefsRegisterAll();
        chunkModuleInit(16);
    }
    void TearDown() override { chunkModuleShutdown(); }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new DocumentEnvironment);

// A notifier for the test and the messages of the document topic it delivered.
struct Announcements : ::testing::Test {
    OvNotifier* notifier = nullptr;
    Document* document = nullptr;
    std::vector<uint64_t> heard;
    uint64_t slots[DOCUMENT_MESSAGE_COUNT] = {0, 1, 2, 3};

    struct Receiver {
        Announcements* test;
        uint64_t message;
    };
    Receiver receivers[DOCUMENT_MESSAGE_COUNT];

    static void hear(OvMessage m) {
        auto* r = static_cast<Receiver*>(m.receiver);
        EXPECT_EQ(m.object, r->test->document);
        EXPECT_EQ(m.data, nullptr);
        r->test->heard.push_back(r->message);
    }

    void SetUp() override {
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        OvString* name = ovNewStringWithFormat("Untitled");
        document = documentCreate(name);
        ovDelete(name);
        for (uint64_t m = 0; m < DOCUMENT_MESSAGE_COUNT; m++) {
            receivers[m] = Receiver{this, m};
            ovSubscribe(document, documentTopic(), m, &receivers[m], hear);
        }
    }
    void TearDown() override {
        for (Receiver& r : receivers)
            ovUnsubscribeReceiver(&r);
        documentDestroy(document);
        ovDeleteNotifier(notifier);
    }
    std::vector<uint64_t> deliver() {
        heard.clear();
        ovRunNotifier();
        return heard;
    }
};

TEST_F(Announcements, NewDocument) {
    EXPECT_EQ(documentGetPath(document), nullptr);
    EXPECT_STREQ(documentGetName(document), "Untitled");
    EXPECT_TRUE(layerIsEmpty(documentGetLayer(document)));
    EXPECT_TRUE(layerOwnsElements(documentGetLayer(document)));
    for (int32_t slot = 0; slot < CELL_SYMBOL_SLOT_COUNT; slot++) {
        Symbol* s = documentGetSymbol(document, slot);
        ASSERT_NE(s, nullptr);
        bool empty = slot == 37 || slot >= 40;
        EXPECT_EQ(symbolIsEmpty(s), empty) << slot;
        // The Code text of the built-in symbols is written out from their primitives.
        EXPECT_EQ(ovIsStringEmpty(symbolGetDefinition(s)), empty) << slot;
    }
    EXPECT_EQ(documentGetSymbol(document, -1), nullptr);
    EXPECT_EQ(documentGetSymbol(document, 50), nullptr);
    EXPECT_EQ(gridSettingsGetRasterAspect(documentGetGridSettings(document)), RASTER_ASPECT_SQUARE);
    EXPECT_EQ(gridSettingsGetGridType(documentGetGridSettings(document)), GRID_TYPE_RECTANGLES);
    EXPECT_TRUE(deliver().empty());
}

TEST_F(Announcements, SymbolSlots) {
    Symbol* mine = symbolCreate();
    Symbol* before = documentGetSymbol(document, 3);
    EXPECT_EQ(documentSwapSymbol(document, 3, mine), before);
    EXPECT_EQ(documentGetSymbol(document, 3), mine);
    ovDelete(before);
    Symbol* stray = symbolCreate();
    EXPECT_EQ(documentSwapSymbol(document, 50, stray), nullptr);
    EXPECT_EQ(documentSwapSymbol(document, 4, nullptr), nullptr);
    ovDelete(stray);
    documentResetSymbols(document);
    for (int32_t slot = 0; slot < CELL_SYMBOL_SLOT_COUNT; slot++)
        EXPECT_TRUE(symbolIsEmpty(documentGetSymbol(document, slot)));
    EXPECT_TRUE(deliver().empty()); // slot messages come from the undo action
}

TEST_F(Announcements, Settings) {
    // Grid settings announce every time and become the preferences of new documents.
    GridSettings* grid = gridSettingsCopy(documentGetGridSettings(document));
    gridSettingsSetSpacing(grid, 14.5);
    gridSettingsSetSubdivisionsCount(grid, 3);
    documentReplaceGridSettings(document, grid);
    EXPECT_EQ(documentGetGridSettings(document), grid);
    EXPECT_EQ(prefsGetGridSpacing(), 14.5);
    EXPECT_EQ(prefsGetGridSubdivisionsCount(), 3);
    EXPECT_EQ(deliver(), std::vector<uint64_t>{DOCUMENT_MESSAGE_GRID});
    GridSettings* same = gridSettingsCopy(grid);
    GridSettings* previous = documentSwapGridSettings(document, same);
    EXPECT_EQ(previous, grid);
    ovDelete(previous);
    EXPECT_EQ(deliver(), std::vector<uint64_t>{DOCUMENT_MESSAGE_GRID});
    // Replacing a record by itself keeps it.
    documentReplaceGridSettings(document, same);
    EXPECT_EQ(gridSettingsGetSpacing(documentGetGridSettings(document)), 14.5);
    deliver();

    // Export settings announce only a change.
    ExportSettings* current = documentGetExportSettings(document);
    documentSetExportSettings(document, current);
    EXPECT_TRUE(deliver().empty());
    ExportSettings* equal = exportSettingsCopy(current);
    documentReplaceExportSettings(document, equal);
    EXPECT_TRUE(deliver().empty());
    ExportSettings* changed = exportSettingsCopy(equal);
    exportSettingsSetMargin(changed, exportSettingsGetMargin(equal) + 2);
    exportSettingsSetFont(changed, EXPORT_FONT_MENLO);
    ExportSettings* old = documentSwapExportSettings(document, changed);
    EXPECT_EQ(old, equal);
    ovDelete(old);
    EXPECT_EQ(prefsGetExportFont(), uint32_t{EXPORT_FONT_MENLO});
    EXPECT_EQ(prefsGetExportMargin(), exportSettingsGetMargin(changed));
    EXPECT_EQ(deliver(), std::vector<uint64_t>{DOCUMENT_MESSAGE_EXPORT});
    documentReplaceExportSettings(document, changed);
    EXPECT_TRUE(deliver().empty());
}

TEST_F(Announcements, PathAndName) {
    struct {
        const char* path; // null: no path
        const char* wantPath;
        const char* wantName;
    } steps[] = {
        {"/a/b/Plan.vexo", "/a/b/Plan.vexo", "Plan"},
        {nullptr, nullptr, "Plan"},
        {"relative/Two.parts.vexo", "relative/Two.parts.vexo", "Two.parts"},
        {"NoSuffix", "NoSuffix", "NoSuffix"},
    };
    for (auto& s : steps) {
        OvString* path = s.path ? ovNewStringWithFormat("%s", s.path) : nullptr;
        documentSetPath(document, path);
        if (path) ovDelete(path);
        if (s.wantPath)
            EXPECT_STREQ(documentGetPath(document), s.wantPath);
        else
            EXPECT_EQ(documentGetPath(document), nullptr);
        EXPECT_STREQ(documentGetName(document), s.wantName);
        EXPECT_EQ(deliver(), std::vector<uint64_t>{DOCUMENT_MESSAGE_PATH});
    }
    // The document's own path handed back in.
    OvString* own = document->path;
    documentSetPath(document, own);
    EXPECT_STREQ(documentGetPath(document), "NoSuffix");
    deliver();
}

// Queued announcements go with the document.
TEST_F(Announcements, DestroyingDropsQueuedAnnouncements) {
    documentSetPath(document, nullptr);
    documentDestroy(document);
    document = nullptr;
    EXPECT_TRUE(deliver().empty());
    OvString* name = ovNewString();
    document = documentCreate(name);
    ovDelete(name);
}

TEST_F(Announcements, PageSnapping) {
    struct {
        int32_t aspect, grid;
        double width, height;
        int cellsX, cellsY; // whole cells of the snapped page
    } cases[] = {
        {RASTER_ASPECT_SQUARE, GRID_TYPE_RECTANGLES, 100, 100, 10, 10},
        {RASTER_ASPECT_SQUARE, GRID_TYPE_COMBS, 100, 100, 10, 6},
        {RASTER_ASPECT_SQUARE, GRID_TYPE_CHECKERS, 100, 100, 11, 11},
        {RASTER_ASPECT_SQUARE, GRID_TYPE_DOTS, 17.4, 17.6, 0, 2},
        {RASTER_ASPECT_PORTRAIT, GRID_TYPE_COMBS, 100, 100, 6, 6},    // 11 and 6.4 cells
        {RASTER_ASPECT_LANDSCAPE, GRID_TYPE_COMBS, 100, 100, 10, 18}, // 11 and 19.2 cells
        {RASTER_ASPECT_SQUARE, GRID_TYPE_RECTANGLES, -100, 100, -10, 10},
    };
    for (auto& c : cases) {
        GridSettings* g = gridSettingsCreate(c.aspect, c.grid);
        gridSettingsSetSpacing(g, 9);
        documentReplaceGridSettings(document, g);
        double w = c.width, h = c.height;
        documentSnapPageWidth(document, &w, &h);
        OvSize cell = rasterAspectCellSize(c.aspect, 9);
        EXPECT_DOUBLE_EQ(w, c.cellsX * cell.width) << c.aspect << " " << c.grid;
        EXPECT_DOUBLE_EQ(h, c.cellsY * cell.height) << c.aspect << " " << c.grid;
    }
}

// What the shared recording device saw of the cells drawn: one transform per cell.
struct Counts {
    int64_t transforms = 0; // one per cell drawn
    int64_t tinted = 0;     // cells drawn with the pending-edit tint
    std::set<std::pair<long, long>> cells;
};

// Counts the transforms of the painter into counts from now on.
void countInto(Painter* painter, Counts* counts) {
    vexotest::recordingOf(painter).onCall = [counts](Painter* p, const vexotest::DrawCall& c) {
        if (c.op != "push") return;
        counts->transforms++;
        if (c.highlightColorId == 64) counts->tinted++;
        counts->cells.insert({static_cast<long>(c.args[0] / p->cellWidth),
                              static_cast<long>(c.args[1] / p->cellHeight)});
    };
}

TEST_F(Announcements, DrawingAViewDrawsOnlyNearbyCells) {
    Layer* layer = documentGetLayer(document);
    for (int64_t y = -100; y < 100; y++)
        for (int64_t x = -100; x < 100; x++)
            layerSetCell(layer, cellMake(0x80 + 1, 3), x, y);
    LayerEdit* edit = layerEditCreate(layer);
    layerEditSetCell(edit, cellMake(0x80 + 2, 5), 10, 10, true);
    layerEditSetCell(edit, cellMake(0x80 + 1, 3), 11, 10, false);
    Counts counts;
    Painter* painter = vexotest::newRecordingPainter(PAINTER_KIND_OPENGL);
    countInto(painter, &counts);
    painter->cellWidth = painter->cellHeight = 9;
    OvRect view{{0, 0}, {20, 20}};
    passCounterNext();
    layerRender(layer, edit->additions, edit->removals, &view, painter, document, false);
    // Every cell of the view, none from chunks far off; the two touched cells tinted, and
    // the addition drawn once more on top.
    for (long y = 0; y <= 20; y++)
        for (long x = 0; x <= 20; x++)
            EXPECT_TRUE(counts.cells.count({x, y})) << x << "," << y;
    EXPECT_EQ(counts.tinted, 2);
    // Only the cells of the view widened by what reaches outside a cell (3 cells each way),
    // each once and the addition twice, although the chunks walked hold 9 x 256; outside it
    // only a cell that ends a chunk, drawn for the colour it leaves in the device, at most one
    // per chunk.
    int64_t inside = 0;
    for (auto& [x, y] : counts.cells)
        inside += x >= -3 && x <= 23 && y >= -3 && y <= 23;
    EXPECT_EQ(inside, 27 * 27);
    EXPECT_LE(counts.transforms - (27 * 27 + 1), 9);

    // Without a clip everything is drawn; the selection's glow leaves out its removals.
    Counts all;
    countInto(painter, &all);
    passCounterNext();
    layerRender(layer, edit->additions, edit->removals, nullptr, painter, document, true);
    EXPECT_EQ(all.transforms, 200 * 200 - 1 + 1);
    EXPECT_EQ(all.tinted, 0);
    painterDestroy(painter);
    ovRelease(edit);
}

// A call of the recording that puts something on the screen, with the colour OpenGL holds
// then (a line takes the current colour: the last one a colour setter or a shape sent).
struct SeenCall {
    vexotest::DrawCall call;
    OvColor current;
};

bool sameColour(const OvColor& a, const OvColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

std::string seenCallMismatch(const SeenCall& a, const SeenCall& b) {
    const vexotest::DrawCall &x = a.call, &y = b.call;
    if (x.op != y.op || x.args != y.args || x.text != y.text) return "call";
    if (x.lineWidth != y.lineWidth) return "line width";
    if (x.strokeColorId != y.strokeColorId || !sameColour(x.strokeRGBA, y.strokeRGBA))
        return "stroke";
    if (x.fillColorId != y.fillColorId || x.fillActive != y.fillActive ||
        !sameColour(x.fillRGBA, y.fillRGBA))
        return "fill";
    if (x.highlightColorId != y.highlightColorId || x.symbolColorId != y.symbolColorId)
        return "tint or symbol colour";
    if (x.edgeFlags != y.edgeFlags) return "edge flags";
    if (x.invertBlack != y.invertBlack || x.alphaFactor != y.alphaFactor) return "invert/alpha";
    if (!sameColour(a.current, b.current)) return "current colour";
    return "";
}

/*
 * The drawing calls of a recording, without those of the cells whose places lie outside box
 * (what a push at the cell's centre brackets up to its pop): what the screen shows of the
 * clip. The current colour follows every call, the left-out ones included.
 */
std::vector<SeenCall> seenInside(const std::vector<vexotest::DrawCall>& calls, double cell,
                                 double x0, double y0, double x1, double y1) {
    std::vector<SeenCall> seen;
    OvColor current{};
    int depth = 0, outside = 0; // transform depth, and the depth of a left-out cell's push
    for (const vexotest::DrawCall& c : calls) {
        if (c.op == "push") {
            depth++;
            double x = c.args[0] / cell, y = c.args[1] / cell;
            if (!outside && (x < x0 || x > x1 || y < y0 || y > y1)) outside = depth;
            continue;
        }
        if (c.op == "pop") {
            if (outside == depth) outside = 0;
            depth--;
            continue;
        }
        if (c.op == "stroke") current = c.strokeRGBA;
        if (c.op == "fill") current = c.fillRGBA;
        bool shape = c.op == "triangle" || c.op == "quad" || c.op == "ellipse";
        OvColor before = current;
        if (shape && c.fillActive) current = c.fillRGBA;
        if (shape && c.strokeActive) current = c.strokeRGBA;
        if (outside || c.op == "stroke" || c.op == "fill" || c.op == "width") continue;
        seen.push_back(SeenCall{c, before});
    }
    return seen;
}

// A colour of a random drawing: none and the cell's own mix differently from the others.
int32_t randomColour(vexotest::SeededRandom& random) {
    int64_t pick = random.below(8);
    if (pick == 0) return COLOR_ID_NONE;
    if (pick == 1) return COLOR_ID_FOREGROUND;
    return static_cast<int32_t>(random.below(COLOR_ID_COUNT));
}

// A character or symbol cell of a random drawing, in a random colour.
Cell randomDrawnCell(vexotest::SeededRandom& random) {
    CellCode code = random.below(3) == 0
                        ? static_cast<CellCode>(CELL_CODE_SYMBOL + random.below(50))
                        : static_cast<CellCode>(33 + random.below(94));
    return cellMake(code, randomColour(random));
}

// count anchor or joint points over the 64 x 64 cells from (-16, -16), two in three joined
// to another point by an edge of a random style and arrow heads.
void addRandomEdges(Layer* layer, vexotest::SeededRandom& random, int64_t count) {
    for (int64_t i = 0; i < count; i++) {
        auto place = [&random]() { return static_cast<double>(random.below(64) - 16); };
        Point* a = random.below(2) ? layerAddAnchorPoint(layer, place(), place())
                                   : layerAddJointPoint(layer, place(), place());
        Point* b = layerAddJointPoint(layer, place(), place());
        if (a && b && random.below(3) != 0)
            layerAddEdge(layer, a, b, randomColour(random), static_cast<int32_t>(random.below(5)),
                         static_cast<int32_t>(random.below(6)),
                         static_cast<int32_t>(random.below(6)),
                         static_cast<uint32_t>(random.below(4)));
    }
}

TEST_F(Announcements, DrawingAViewLeavesThePainterAsDrawingEveryCell) {
    paletteInit();
    appBuildGlyphs();
    int64_t skipped = 0;
    constexpr uint64_t kDrawings = 300;
    for (uint64_t seed = 1; seed <= kDrawings; seed++) {
        vexotest::SeededRandom random{seed};
        OvString* name = ovNewStringWithFormat("random");
        Document* drawing = documentCreate(name);
        ovDelete(name);
        Layer* layer = documentGetLayer(drawing);
        auto colour = [&random]() { return randomColour(random); };
        // Some slots get symbols of random primitives: triangles with their own edge flags,
        // strokes and fills of none or the cell's own colour, a primitive of no known kind.
        for (int64_t i = 0; i < 12; i++) {
            Symbol* symbol = symbolCreate();
            symbolSetInvertBlack(symbol, random.below(2) == 0);
            for (int64_t n = random.below(4); n > 0; n--) {
                Primitive* p = nullptr;
                int32_t stroke = colour(), fill = colour();
                switch (random.below(5)) {
                case 0:
                    p = reinterpret_cast<Primitive*>(linePrimitiveCreate(stroke, -3, -2, 3, 2, 1));
                    break;
                case 1:
                    p = reinterpret_cast<Primitive*>(
                        circlePrimitiveCreate(stroke, fill, 0, 0, 3, 0, 360, 1));
                    break;
                case 2:
                    p = reinterpret_cast<Primitive*>(
                        rectPrimitiveCreate(stroke, fill, 2, -3, 3, -3, 3));
                    break;
                default:
                    p = reinterpret_cast<Primitive*>(trianglePrimitiveCreate(
                        stroke, fill, static_cast<uint8_t>(random.below(2)),
                        static_cast<uint8_t>(random.below(2)),
                        static_cast<uint8_t>(random.below(2)), -3, -3, 3, -3, 0, 3, 1));
                    if (random.below(4) == 0) primitiveSetKind(p, 9);
                }
                symbolAppendPrimitive(symbol, p);
            }
            ovDelete(documentSwapSymbol(drawing, random.below(50), symbol));
        }
        auto cell = [&random]() { return randomDrawnCell(random); };
        // Sparse cells over four chunks each way, so that runs of skipped cells end on chunk
        // edges, rows and the clip alike; points and edges with arrow heads among them.
        for (int64_t i = 0; i < 2500; i++)
            layerSetCell(layer, cell(), random.below(64) - 16, random.below(64) - 16);
        addRandomEdges(layer, random, 40);
        LayerEdit* edit = layerEditCreate(layer);
        for (int64_t i = 0; i < 30; i++)
            layerEditSetCell(edit, cell(), random.below(48) - 8, random.below(48) - 8,
                             random.below(2) == 0);
        OvRect view{
            {static_cast<double>(random.below(20)) + 0.25,
             static_cast<double>(random.below(20)) - 0.5},
            {static_cast<double>(5 + random.below(20)), static_cast<double>(3 + random.below(15))}};
        // The element under the pointer and the selection are drawn after the layer, in
        // whatever the layer left.
        CellMarker* marker = cellMarkerCreate(cell(), view.pos.x + 1, view.pos.y + 1);
        Point* loose = layerAddJointPoint(layer, view.pos.x + 2, view.pos.y + 2);

        auto draw = [&](bool skipFar, bool selected) {
            Painter* painter = vexotest::newRecordingPainter(PAINTER_KIND_OPENGL);
            painter->cellWidth = painter->cellHeight = 9;
            vexotest::Recording& recording = vexotest::recordingOf(painter);
            recording.colourCalls = recording.widthCalls = true;
            layerRenderSkipFarCells(skipFar);
            passCounterNext();
            layerRender(layer, edit->additions, edit->removals, &view, painter, drawing, selected);
            layerRenderSkipFarCells(true);
            elementDraw(reinterpret_cast<Element*>(marker), painter, false);
            elementDraw(reinterpret_cast<Element*>(loose), painter, false);
            std::vector<vexotest::DrawCall> calls = recording.calls;
            painterDestroy(painter);
            return calls;
        };
        for (bool selected : {false, true}) {
            std::vector<vexotest::DrawCall> every = draw(false, selected);
            std::vector<vexotest::DrawCall> fast = draw(true, selected);
            skipped += static_cast<int64_t>(every.size()) - static_cast<int64_t>(fast.size());
            double x0 = view.pos.x - 3, x1 = view.pos.x + view.size.width + 3;
            double y0 = view.pos.y - 3, y1 = view.pos.y + view.size.height + 3;
            std::vector<SeenCall> a = seenInside(every, 9, x0, y0, x1, y1);
            std::vector<SeenCall> b = seenInside(fast, 9, x0, y0, x1, y1);
            ASSERT_EQ(a.size(), b.size()) << "seed " << seed;
            for (size_t i = 0; i < a.size(); i++) {
                std::string mismatch = seenCallMismatch(a[i], b[i]);
                ASSERT_EQ(mismatch, "") << "seed " << seed << " selected " << selected << " call "
                                        << i << " " << a[i].call.op;
            }
        }
        ovRelease(marker);
        ovRelease(edit);
        documentDestroy(drawing);
    }
    // The clipped drawing did leave cells out.
    EXPECT_GT(skipped, static_cast<int64_t>(kDrawings) * 100);
}

// The painter state a drawing leaves, as the elements drawn after it see it.
std::string painterColours(const Painter* p) {
    auto rgba = [](OvColor c) {
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," +
               std::to_string(c.blue) + "," + std::to_string(c.alpha);
    };
    return "stroke " + std::to_string(p->strokeColorId) + " " + rgba(p->strokeColor) + " fill " +
           std::to_string(p->fillColorId) + " " + rgba(p->fillColor) + " highlight " +
           std::to_string(p->highlightColorId) + " symbol " + std::to_string(p->symbolColorId) +
           " flags " + std::to_string(p->flags) + " invert " + std::to_string(p->invertBlack);
}

// On the text device a chunk's cells are put straight into the grid. Random documents
// (symbols with printable and unprintable characters, colours with none and the cell's own,
// a pending edit, edges and points between the chunks) are drawn plain and selected, with or
// without a clip, under grids that drop or fold cells (compressed rows, halved or doubled
// columns, a page smaller than the drawing): the text and the painter left behind must be
// those of drawing every cell through the painter.
TEST(TextDrawing, PlacesCellsAsDrawingEachCell) {
    paletteInit();
    appBuildGlyphs();
    for (uint64_t seed = 1; seed <= 150; seed++) {
        vexotest::SeededRandom random{seed};
        OvString* name = ovNewStringWithFormat("random");
        Document* drawing = documentCreate(name);
        ovDelete(name);
        Layer* layer = documentGetLayer(drawing);
        const int8_t characters[] = {'#', 'o', ' ', '~', 0, 7, 31, 127, -1, -100};
        for (int64_t i = 0; i < 12; i++) {
            Symbol* symbol = symbolCreate();
            symbolSetAscii(symbol, characters[random.below(10)]);
            ovDelete(documentSwapSymbol(drawing, random.below(50), symbol));
        }
        auto cell = [&random]() { return randomDrawnCell(random); };
        for (int64_t i = 0; i < 1500; i++)
            layerSetCell(layer, cell(), random.below(64) - 16, random.below(64) - 16);
        // Every other document has a block of full chunk rows.
        if (seed % 2 == 0)
            for (int64_t y = -8; y < 24; y++)
                for (int64_t x = -16; x < 32; x++)
                    layerSetCell(layer, cell(), x, y);
        addRandomEdges(layer, random, 20);
        LayerEdit* edit = layerEditCreate(layer);
        for (int64_t i = 0; i < 30; i++)
            layerEditSetCell(edit, cell(), random.below(48) - 8, random.below(48) - 8,
                             random.below(2) == 0);
        CellMarker* marker = cellMarkerCreate(cell(), 3, 4);
        bool compress = random.below(2) == 0;
        int64_t rowPeriod = 1 + random.below(3);
        int32_t style = static_cast<int32_t>(random.below(11));
        const double scales[] = {1, 0.5, 2, 1.25};
        double scaleX = scales[random.below(4)], scaleY = scales[random.below(4)];
        double shiftX = static_cast<double>(random.below(9)) / 4 - 1;
        double shiftY = static_cast<double>(random.below(9)) / 4 - 1;
        OvRect page{{static_cast<double>(random.below(40) - 25), static_cast<double>(random.below(40) - 25)},
                    {static_cast<double>(10 + random.below(70)), static_cast<double>(10 + random.below(70))}};
        OvRect view{{static_cast<double>(random.below(30) - 10), static_cast<double>(random.below(30) - 10)},
                    {static_cast<double>(5 + random.below(30)), static_cast<double>(5 + random.below(30))}};
        bool clipped = random.below(2) == 0;

        auto draw = [&](bool placing, bool selected) {
            Painter* painter = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
            painterSetCommentStyle(painter, style);
            painterSetCompressHeight(painter, compress);
            painter->rowPeriod = rowPeriod;
            OvSize size = painterGetCellSize(painter);
            painterBeginDrawing(painter, OvRect{{page.pos.x * size.width, page.pos.y * size.height},
                                                {page.size.width * size.width,
                                                 page.size.height * size.height}});
            painterBeginPage(painter, nullptr, OvRect{{0, 0}, {1, 1}});
            painterPushTransform(painter, shiftX * size.width, shiftY * size.height, 0, scaleX,
                                 scaleY);
            OvRect clip{{view.pos.x * size.width, view.pos.y * size.height},
                        {view.size.width * size.width, view.size.height * size.height}};
            textDeviceSetShortcuts(placing);
            passCounterNext();
            layerRender(layer, edit->additions, edit->removals, clipped ? &clip : nullptr,
                        painter, drawing, selected);
            textDeviceSetShortcuts(true);
            std::string left = painterColours(painter);
            elementDraw(reinterpret_cast<Element*>(marker), painter, false);
            painterPopTransform(painter);
            painterEndPage(painter);
            OvBuffer* buffer = ovNewBuffer(false);
            painterAppendToBuffer(painter, buffer);
            std::string text(static_cast<size_t>(ovGetBufferLength(buffer)), '\0');
            ovCopyBufferBytes(buffer, text.data());
            ovRelease(buffer);
            painterEndDrawing(painter);
            painterDestroy(painter);
            return left + "\n" + text;
        };
        for (bool selected : {false, true})
            ASSERT_EQ(draw(true, selected), draw(false, selected))
                << "seed " << seed << " selected " << selected;
        ovRelease(marker);
        ovRelease(edit);
        documentDestroy(drawing);
    }
}

} // namespace
