// Documents: a new document's slots, settings, path and name; the announcements on the
// document's topic; page snapping; and the layer drawn through a counting painter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "document/chunk.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_pass.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/symbol.h"
#include "drawing/painter.h"
#include "editor/layer_edit.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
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
    // Only the cells of the view widened by what reaches outside a cell (3 cells each way),
    // although the chunks walked hold 9 x 256.
    for (auto& [x, y] : counts.cells) {
        EXPECT_GE(x, -3);
        EXPECT_LE(x, 23);
        EXPECT_GE(y, -3);
        EXPECT_LE(y, 23);
    }
    EXPECT_EQ(counts.tinted, 2);
    EXPECT_EQ(counts.transforms, 27 * 27 + 1);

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

} // namespace
