// What saving and the four file exports write for a few fixed documents, against what the
// code wrote when the records in tests/data/output_identity were made. The documents are
// the readers' seed files (text, fragment and legacy binary) and a large seeded random
// drawing with a pending edit; each is also saved, read back and saved again. Every output
// is compared through SHA-256 digests of its 1 MiB blocks, so that one changed byte fails
// and the report names the block. A document with no record yet, or one that differs, gets
// its actual record written into the build folder (and the outputs into the scratch folder)
// to look at.
#include <gtest/gtest.h>

#include <QSettings>

#include <fcntl.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "document/chunk.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/file_head.h"
#include "document/geometry_pass.h"
#include "document/geometry_raster_aspect.h"
#include "document/glyph_table.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/painter_settings.h"
#include "document/palette.h"
#include "document/reader_message.h"
#include "document/text_format.h"
#include "drawing/painter.h"
#include "editor/canvas_draw_grid.h"
#include "editor/layer_edit.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/random_document.h"
#include "tests/support/test_support.h"
#include "toolkit/preferences.h"

namespace {

struct IdentityEnvironment : ::testing::Environment {
    void SetUp() override {
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        paletteInit();
        chunkModuleInit(16);
        appBuildGlyphs();
    }
    void TearDown() override {
        appDestroyGlyphs();
        chunkModuleShutdown();
        ovDeleteNotifier(notifier);
    }
    OvNotifier* notifier = nullptr;
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new IdentityEnvironment);

// Reading a document writes its settings into the preferences, and new documents take
// theirs from there: every document starts from the same, freshly registered store.
void freshPreferences() {
    reinterpret_cast<QSettings*>(ovGetPreferencesStore())->clear();
    prefsRegisterAll();
}

std::string seedPath(const std::string& target, const std::string& name) {
    return std::string(VEXO_SOURCE_DIR) + "/tests/fuzz/corpus/" + target + "/" + name;
}

void readInto(Document* document, const std::string& bytes) {
    OvBuffer* buffer = ovNewBufferWithConstData(bytes.data(), static_cast<int64_t>(bytes.size()));
    OvList messages;
    ovInitList(&messages);
    documentReadHead(document, buffer, &messages);
    readMessageClearList(&messages);
    ovRelease(buffer);
}

// A legacy seed is a body behind a head the fuzz target makes: its first byte picks the
// byte order.
std::string legacyFile(int version, const std::string& seed) {
    bool big = !seed.empty() && (seed[0] & 1);
    std::string file = "DAVOROVAROVU";
    file += big ? "SUWY" : "YWUS";
    file += static_cast<char>(big ? 0 : version);
    file += static_cast<char>(big ? version : 0);
    if (seed.size() > 1) file.append(seed, 1);
    return file;
}

// The document and the pending edit that the exports draw (its base is the document's
// layer).
struct Case {
    Document* document;
    LayerEdit* edit;
};

Case readSeed(const std::string& bytes) {
    Document* document = documentCreate(nullptr);
    readInto(document, bytes);
    return Case{document, layerEditCreate(documentGetLayer(document))};
}

Case pastedFragment() {
    Document* document = documentCreate(nullptr);
    std::string bytes = vexotest::readFile(seedPath("chunk_fragment_fuzz", "fragment"));
    OvBuffer* buffer = ovNewBufferWithConstData(bytes.data(), static_cast<int64_t>(bytes.size()));
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    OvList messages;
    ovInitList(&messages);
    layerReadChunks(documentGetLayer(document), &it, 16, true, 5, &messages);
    readMessageClearList(&messages);
    ovClearBufferIterator(&it);
    ovRelease(buffer);
    OvTree* tree = layerGetTree(documentGetLayer(document));
    if (tree->root) ovUpdateTree(tree, tree->root);
    return Case{document, layerEditCreate(documentGetLayer(document))};
}

/*
 * 100,000 cell writes over a square of 400 cells with 600 edges, a Landscape grid shown in
 * the exports with a border, margin and paddings, CMYK colours and comment markers; and a
 * pending edit that adds cells and an edge and takes some cells away, so that the exports
 * tint what it touches.
 */
Case randomDrawing() {
    Document* document = documentCreate(nullptr);
    GridSettings* grid = documentGetGridSettings(document);
    gridSettingsSetRasterAspect(grid, 2);
    gridSettingsSetGridType(grid, 1);
    ExportSettings* out = documentGetExportSettings(document);
    out->gridVisible = 1;
    out->borderVisible = 1;
    out->margin = 1;
    out->paddingX = 0.5;
    out->paddingY = 1.5;
    out->useCMYK = 1;
    out->addCommentSymbols = 1;
    out->commentType = COMMENT_STYLE_SLASH_STAR;
    Layer* layer = documentGetLayer(document);
    vexotest::fillRandomLayer(layer, 21, 100000, 400, -137, -61, 600);
    LayerEdit* edit = layerEditCreate(layer);
    vexotest::SeededRandom random{99};
    for (int i = 0; i < 2000; i++) {
        int64_t x = -137 + random.below(420), y = -61 + random.below(420);
        layerEditSetCell(edit, vexotest::randomCell(random), x, y, i % 3 != 0);
    }
    Point* a = layerAddJointPoint(edit->additions, 3, 4);
    Point* b = layerAddJointPoint(edit->additions, 300, -40);
    layerAddEdge(edit->additions, a, b, 12, 4, 3, 5, 1);
    layerEditRecordOverwritten(edit);
    return Case{document, edit};
}

// One export the way the export panel writes its file: the page from the drawing's extent
// grown by the paddings and the margin, the grid and the border when the settings ask, then
// the layer with its pending edit.
void exportFile(const Case& c, int32_t kind, const std::string& path) {
    const GridSettings* grid = documentGetGridSettings(c.document);
    const ExportSettings* out = documentGetExportSettings(c.document);
    CellRect extent;
    layerEditGetBounds(&extent, c.edit);
    OvSize cell =
        rasterAspectCellSize(gridSettingsGetRasterAspect(grid), gridSettingsGetSpacing(grid));
    OvRect padded{
        {static_cast<double>(extent.x) * cell.width - 2 * out->paddingX * cell.width,
         static_cast<double>(extent.y) * cell.height - 2 * out->paddingY * cell.height},
        {static_cast<double>(extent.width - 1) * cell.width + 4 * out->paddingX * cell.width,
         static_cast<double>(extent.height - 1) * cell.height + 4 * out->paddingY * cell.height}};
    OvRect page{
        {padded.pos.x - 2 * out->margin * cell.width, padded.pos.y - 2 * out->margin * cell.height},
        {padded.size.width + 4 * out->margin * cell.width,
         padded.size.height + 4 * out->margin * cell.height}};
    bool cmyk = kind != PAINTER_KIND_SVG && out->useCMYK;
    Painter* painter = painterCreate(kind, nullptr, cmyk);
    ASSERT_NE(painter, nullptr) << "no painter of kind " << kind;
    painterBeginDrawing(painter, page);
    painterSetCommentStyle(painter, out->addCommentSymbols ? out->commentType : 0);
    painterSetCompressHeight(painter, out->compressHeight != 0);
    painterApplyDocumentSettings(painter, grid, out);
    passCounterNext();
    painterBeginPage(painter, nullptr, OvRect{{0, 0}, {1, 1}});
    if (out->gridVisible) {
        painterSetLineWidth(painter, 1);
        painterSetClipRect(painter, &padded);
        gridDraw(painter, grid, cmyk ? 1.0 : 0.3, 0, padded);
        painterSetClipRect(painter, nullptr);
    }
    if (out->borderVisible) {
        painterSetFillColor(painter, PAINTER_COLOR_NONE);
        painterSetStrokeColor(painter, 67);
        painterSetLineWidth(painter, 1);
        painterDrawQuad(painter, padded.pos.x, padded.pos.x + padded.size.width, padded.pos.y,
                        padded.pos.y + padded.size.height);
    }
    layerEditRender(c.edit, nullptr, painter, c.document, false);
    painterEndPage(painter);
    OvFile* file = ovNewFile(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    EXPECT_TRUE(painterWriteToFile(painter, file)) << path;
    ovRelease(file);
    painterEndDrawing(painter);
    painterDestroy(painter);
}

struct Output {
    const char* name;
    int32_t kind; // -1: the saved file; -2: that file read into a new document and saved
};
constexpr Output kOutputs[] = {{"save", -1},
                               {"reload", -2},
                               {"txt", PAINTER_KIND_TEXT},
                               {"eps", PAINTER_KIND_EPS},
                               {"svg", PAINTER_KIND_SVG},
                               {"pdf", PAINTER_KIND_PDF}};

// One line per output: its name, its length and the SHA-256 of each 1 MiB block.
const char kDigestScript[] = R"(
import hashlib, os, sys
for line in sys.stdin.read().split('\n'):
    if not line:
        continue
    name, path = line.split(' ', 1)
    data = open(path, 'rb').read()
    blocks = [hashlib.sha256(data[i:i + 1048576]).hexdigest()
              for i in range(0, max(len(data), 1), 1048576)]
    print(name, len(data), ' '.join(blocks))
)";

// The record of a case, line by line.
std::vector<std::string> recordOf(const std::string& caseName, const Case& c) {
    std::string folder = vexotest::scratchDir() + "/identity_" + caseName;
    std::filesystem::create_directories(folder);
    std::string list;
    for (const Output& o : kOutputs) {
        std::string path = folder + "/" + caseName + "." + o.name;
        if (o.kind == -1) {
            OvBuffer* saved = documentWriteHead(c.document);
            vexotest::writeFile(path, vexotest::bufferBytes(saved));
            ovRelease(saved);
        } else if (o.kind == -2) {
            OvBuffer* saved = documentWriteHead(c.document);
            Document* again = documentCreate(nullptr);
            readInto(again, vexotest::bufferBytes(saved));
            ovRelease(saved);
            saved = documentWriteHead(again);
            vexotest::writeFile(path, vexotest::bufferBytes(saved));
            ovRelease(saved);
            documentDestroy(again);
        } else {
            exportFile(c, o.kind, path);
        }
        list += std::string(o.name) + " " + path + "\n";
    }
    std::istringstream lines(vexotest::runPython(kDigestScript, list));
    std::vector<std::string> record;
    for (std::string line; std::getline(lines, line);)
        record.push_back(line);
    return record;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// Which 1 MiB blocks of an output differ, for the report.
std::string differingBlocks(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::vector<std::string> ew, aw;
    for (std::string w; e >> w;)
        ew.push_back(w);
    for (std::string w; a >> w;)
        aw.push_back(w);
    if (ew.size() < 2 || aw.size() < 2) return "unreadable record";
    std::string report = "length " + ew[1] + " -> " + aw[1] + ", blocks";
    for (size_t i = 2; i < ew.size() || i < aw.size(); i++)
        if (i >= ew.size() || i >= aw.size() || ew[i] != aw[i])
            report += " " + std::to_string(i - 2);
    return report;
}

void checkCase(const std::string& caseName, const std::function<Case()>& make) {
    freshPreferences();
    Case c = make();
    std::vector<std::string> actual = recordOf(caseName, c);
    ovRelease(c.edit);
    documentDestroy(c.document);
    ovRunNotifier();

    std::string actualText;
    for (const std::string& line : actual)
        actualText += line + "\n";
    std::string recordName = "output_identity/" + caseName + ".txt";
    std::string written = std::string(VEXO_BINARY_DIR) + "/" + recordName;
    std::vector<std::string> expected = linesOf(vexotest::readFile(vexotest::dataPath(recordName)));
    bool same = expected == actual;
    if (!same) {
        std::filesystem::create_directories(std::filesystem::path(written).parent_path());
        vexotest::writeFile(written, actualText);
    }
    ASSERT_FALSE(expected.empty())
        << "no record tests/data/" << recordName << "; the actual one is in " << written;
    ASSERT_EQ(expected.size(), actual.size()) << caseName << ": see " << written;
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_TRUE(expected[i] == actual[i])
            << caseName << " " << actual[i].substr(0, actual[i].find(' ')) << ": "
            << differingBlocks(expected[i], actual[i]) << "; outputs in " << vexotest::scratchDir()
            << "/identity_" << caseName << ", record in " << written;
}

struct Seed {
    const char* caseName;
    const char* target; // corpus folder
    const char* file;
    int version; // legacy binary version, 0 for a text file
};

constexpr Seed kSeeds[] = {
    {"text_full", "document_text_fuzz", "full", 0},
    {"text_damaged", "document_text_fuzz", "damaged", 0},
    {"text_version4_crlf", "document_text_fuzz", "version4_crlf", 0},
    {"legacy_v1_text_rows", "legacy_v1_fuzz", "text_rows_v1_big", 1},
    {"legacy_v1_arrows", "legacy_v1_fuzz", "arrows_v1", 1},
    {"legacy_v2_crossing", "legacy_v2_fuzz", "crossing_v2_big", 2},
    {"legacy_v3_chunks", "legacy_v3_fuzz", "wide_chunks_big", 3},
};

TEST(OutputIdentity, SeedDocuments) {
    for (const Seed& s : kSeeds) {
        std::string bytes = vexotest::readFile(seedPath(s.target, s.file));
        ASSERT_FALSE(bytes.empty()) << s.target << "/" << s.file;
        if (s.version) bytes = legacyFile(s.version, bytes);
        checkCase(s.caseName, [&] { return readSeed(bytes); });
    }
    checkCase("fragment", pastedFragment);
}

TEST(OutputIdentity, RandomDrawingWithPendingEdit) {
    checkCase("random", randomDrawing);
}

} // namespace
