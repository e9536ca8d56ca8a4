// The text body: documents written and read back, the edge cases of reading as a table of
// small files with the documents and messages they give, and the limits that keep damaged
// or hostile input bounded.
#include "tests/document/text_format_test_support.h"

#include <functional>
#include <random>

#include "document/export_settings.h"
#include "document/geometry_length_unit.h"
#include "document/geometry_pass.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/read_budget.h"
#include "document/symbol.h"
#include "document/text_format.h"
#include "document/text_format_internal.h"
#include "foundation/buffer_iterator.h"

using namespace fmt;

namespace {

// Text files are read and written through the real document functions and the result is compared
// by value: cells, edges with their points, symbols and settings. Round trips write a document,
// read it back and compare the two; the table cases put a short body behind the head and state the
// exact messages and document expected of it. The random tests compare two ways to the same
// answer, and the last group checks that budget, message count and chunk size stay bounded.
// Documents are made and destroyed within each test, so the tests share only constant data. The
// global environment is registered while static objects are set up, which puts it in place before
// the tests run.
const auto* environment = ::testing::AddGlobalTestEnvironment(new fmt::Environment);

// The precision counts bytes, so the text needs no terminator, but formatting stops at the first
// zero byte. The caller owns the new string and deletes it, as setSymbol does.
OvString* str(const std::string& s) {
    return ovNewStringWithFormat("%.*s", static_cast<int>(s.size()), s.data());
}

// Fills one slot completely, so a test never depends on what the slot held before. Both temporary
// strings are deleted right after the call that takes them.
void setSymbol(Document* d, int slot, const std::string& name, int8_t ascii, bool large,
               bool invert, const std::string& code) {
    Symbol* s = documentGetSymbol(d, slot);
    OvString* n = str(name);
    symbolSetName(s, n);
    ovDelete(n);
    OvString* c = str(code);
    symbolSetDefinition(s, c);
    ovDelete(c);
    symbolSetAscii(s, ascii);
    symbolSetLarge(s, large);
    symbolSetInvertBlack(s, invert);
}

// Holds copies of a symbol's values, so that symbols of two documents compare by content and not
// by address.
struct SymbolValues {
    std::string name, code;
    int ascii, large, invert;
    bool operator==(const SymbolValues& o) const {
        return name == o.name && code == o.code && ascii == o.ascii && large == o.large &&
               invert == o.invert;
    }
};

// Empty slots are left out and the rest are keyed by slot number, so a symbol that is lost, added
// or moved to another slot makes two maps differ.
std::map<int, SymbolValues> symbolsOf(Document* d) {
    std::map<int, SymbolValues> out;
    for (int slot = 0; slot < CELL_SYMBOL_SLOT_COUNT; slot++) {
        Symbol* s = documentGetSymbol(d, slot);
        if (symbolIsEmpty(s)) continue;
        out[slot] = {text(s->name), text(symbolGetDefinition(s)), symbolGetAscii(s),
                     symbolGetLarge(s), symbolGetInvertBlack(s)};
    }
    return out;
}

int countOf(const std::string& haystack, const std::string& needle) {
    int n = 0;
    // The search goes on one character after the last match, so overlapping matches count too:
    // "\nChunk " in a file finds the lines that open a chunk, but neither "End Chunk" nor
    // "Chunksize 16", since the line end and the space are part of the needle.
    for (size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1))
        n++;
    return n;
}

// ---------------------------------------------------------------------------
// Round trips.

/*
 * Everything the format keeps, in every quadrant: cells of characters and symbols with their
 * colours, edges with every style value and flag bit 31, edges crossing chunks, symbols with
 * quotes, backslashes, line ends and a space as character, settings away from the defaults.
 */
TEST(TextFormatRoundTrip, WriteThenReadGivesTheSameDocument) {
    Document* d = documentCreate(nullptr);
    Layer* layer = documentGetLayer(d);
    // The places lie on both sides of chunk borders of 16: (15, 15) is the last cell of the chunk
    // at the origin, and (16, -17) lies one column and two rows of chunks away. The codes run up
    // to 0x80 + 49, the symbol in slot 49, and the colours up to 80; the reading cases below show
    // that 0x80 + 50 and colour 81 are refused.
    const std::vector<std::tuple<int64_t, int64_t, int, int>> cells = {
        {0, 0, 'A', 0},           {1, 1, 65, 20},      {-1, -1, '~', 80},
        {15, 15, ' ', 3},         {16, -17, 0x80, 49}, {-300, 41, 0x80 + 49, 50},
        {123456, -654321, 'z', 7}};
    for (auto [x, y, code, colour] : cells)
        layerSetCell(layer, cellMake(static_cast<CellCode>(code), colour), x, y);
    struct E {
        double sx, sy, ex, ey;
        int colour, thickness, sh, eh;
        uint32_t flags;
    };
    // Between them the edges use thicknesses 0 to 4 and arrow heads 0 to 5. One has both ends on
    // the same place, and one starts at a coordinate with seven decimals.
    const std::vector<E> edges = {
        {0, 0, 3, 4, 0, 0, 0, 0, 0},
        {-5.5, 2.25, 40.125, -33.0625, 80, 4, 5, 1, 0x80000003u},
        {-1000, -1000, 1000, 999, 52, 1, 2, 3, 2},
        {7, 7, 7, 7, 20, 2, 4, 0, 1},
        {0.1234567, 0, 1, 1, 20, 3, 0, 5, 0},
    };
    // layerAddEdge can answer with null; without this check a refused edge would be absent from
    // both documents and the comparison would still pass.
    for (const E& e : edges)
        ASSERT_NE(layerAddEdge(layer, layerAddJointPoint(layer, e.sx, e.sy),
                               layerAddJointPoint(layer, e.ex, e.ey), e.colour, e.thickness, e.sh,
                               e.eh, e.flags),
                  nullptr);
    // A point that two edges share: the format has no way to say so.
    Point* shared = layerAddJointPoint(layer, 50, 50);
    // These two edges start on the same Point object. With the five above they make seven edges,
    // so the document read back must have 14 points, two for each edge.
    layerAddEdge(layer, shared, layerAddJointPoint(layer, 60, 50), 1, 2, 0, 0, 0);
    layerAddEdge(layer, shared, layerAddJointPoint(layer, 50, 60), 2, 2, 0, 0, 0);

    // The name and the definition hold the characters that end or escape a quoted string, and the
    // space is a character that a reader trimming its line would lose.
    setSymbol(d, 0, "quote \" and back\\slash", ' ', true, false,
              "Circle 0 0 3 0 0 1 0 fg\nLine -4 0 4 0 2 fg\n");
    setSymbol(d, 7, "tab\tnew\nline", 'q', false, true, "Rect 2 2 -2 -2 0 no fg\n");
    // Slot 49 is the last one, and its name is empty while its definition is not.
    setSymbol(d, 49, "", 'Z', true, true, "Triangle 0 3 -3 -3 3 -3 0 no fg\n");

    // The document's settings are changed through a copy that then replaces them. The copy is not
    // deleted here once documentReplaceGridSettings has it, unlike readGrid below, which goes into
    // no document and is deleted by the test.
    GridSettings* g = gridSettingsCopy(documentGetGridSettings(d));
    gridSettingsSetRasterAspect(g, RASTER_ASPECT_LANDSCAPE);
    gridSettingsSetGridType(g, GRID_TYPE_CHECKERS);
    gridSettingsSetSubdivisionsVisible(g, false);
    gridSettingsSetSubdivisionsCount(g, 7);
    gridSettingsSetSpacing(g, 12.5);
    gridSettingsSetSpacingUnit(g, LENGTH_UNIT_MM);
    gridSettingsSetLinesWidth(g, 0.75);
    gridSettingsSetLinesWidthUnit(g, LENGTH_UNIT_MIL);
    gridSettingsSetPageBoundariesVisible(g, true);
    documentReplaceGridSettings(d, g);
    ExportSettings* x = exportSettingsCopy(documentGetExportSettings(d));
    exportSettingsSetBorderVisible(x, false);
    exportSettingsSetGridVisible(x, false);
    exportSettingsSetUsePaddingSymmetry(x, false);
    // Margin and paddings are values that six decimals hold exactly, which lets
    // exportSettingsEqual compare them below without a tolerance.
    exportSettingsSetMargin(x, 1.25);
    exportSettingsSetPaddingX(x, 4.5);
    exportSettingsSetPaddingY(x, 0.5);
    exportSettingsSetFont(x, EXPORT_FONT_MONACO);
    exportSettingsSetCompressHeight(x, false);
    exportSettingsSetAddCommentSymbols(x, true);
    exportSettingsSetCommentType(x, COMMENT_STYLE_REM);
    exportSettingsSetUseCMYK(x, false);
    exportSettingsSetPagination(x, EXPORT_PAGINATION_MULTIPLE_PAGES);
    documentReplaceExportSettings(d, x);

    std::string file = writeDocument(d);
    std::vector<Msg> messages;
    Document* back = readDocument(file, &messages);
    EXPECT_EQ(messages, std::vector<Msg>{}) << file;

    EXPECT_EQ(cellsOf(documentGetLayer(back)), cellsOf(layer));
    Elements before = elementsOf(layer), after = elementsOf(documentGetLayer(back));
    EXPECT_EQ(after.edges, before.edges);
    // The sharing is checked before and after: a source document without a shared point would make
    // the second check pass for nothing.
    EXPECT_TRUE(before.pointShared);
    EXPECT_FALSE(after.pointShared);
    EXPECT_EQ(after.points.size(), 2 * after.edges.size()); // every point ends one edge
    EXPECT_EQ(after.points, after.edgeEnds);
    EXPECT_EQ(symbolsOf(back), symbolsOf(d));
    // Lengths pass through their units with six decimals.
    GridSettings* readGrid = gridSettingsCopy(documentGetGridSettings(back));
    // 12.5 points are 4.4097222 mm, written as 4.409722, which reads back as about 12.4999994. The
    // tolerance covers that rounding.
    EXPECT_NEAR(gridSettingsGetSpacing(readGrid), 12.5, 1e-5);
    EXPECT_NEAR(gridSettingsGetLinesWidth(readGrid), 0.75, 1e-6);
    // Once the two lengths are known to be close, they are set to the exact values, so that
    // gridSettingsEqual judges all the other fields without failing on the rounding.
    gridSettingsSetSpacing(readGrid, 12.5);
    gridSettingsSetLinesWidth(readGrid, 0.75);
    EXPECT_TRUE(gridSettingsEqual(readGrid, documentGetGridSettings(d)));
    ovDelete(readGrid);
    EXPECT_TRUE(exportSettingsEqual(documentGetExportSettings(back), documentGetExportSettings(d)));
    documentDestroy(back);
    documentDestroy(d);
}

// The clipboard fragment: a layer's chunks alone, read into a new layer.
TEST(TextFormatRoundTrip, ChunkFragmentThroughALayer) {
    Layer* layer = layerCreate(true);
    layerSetCell(layer, cellMake('k', 5), -20, 30);
    layerAddEdge(layer, layerAddJointPoint(layer, -20, 30), layerAddJointPoint(layer, 40, -2), 9, 3,
                 1, 2, 3);
    // One buffer serves both directions: the first iterator writes at its end and is cleared
    // before a second one starts reading from the beginning.
    OvBuffer* out = ovNewBuffer(false);
    out->newlineEncoding = OV_NEWLINE_LF;
    OvBufferIterator w;
    ovInitBufferIterator(&w, out);
    ovLocateBufferEnd(&w);
    passCounterNext();
    layerWriteChunks(layer, &w);
    ovClearBufferIterator(&w);

    Layer* pasted = layerCreate(true);
    OvBufferIterator r;
    ovInitBufferIterator(&r, out);
    ovLocateBufferStart(&r);
    OvList list;
    ovInitList(&list);
    // The fragment has neither head nor Settings section, so what these would tell the reader is
    // passed in: chunk size 16, a right-handed coordinate system and version 5, the same values
    // that writeDocument puts into a file.
    layerReadChunks(pasted, &r, 16, true, 5, &list);
    ovClearBufferIterator(&r);
    EXPECT_EQ(takeMessages(&list), std::vector<Msg>{});
    EXPECT_EQ(cellsOf(pasted), cellsOf(layer));
    EXPECT_EQ(elementsOf(pasted).edges, elementsOf(layer).edges);
    ovRelease(out);
    ovRelease(pasted);
    ovRelease(layer);
}

// One cell at (1, 1): a chunk at the origin with both lines, the bytes row by row from the
// bottom; Python's decoder judges the Base64.
TEST(TextFormatWriting, OneCellGivesOneChunkWithDataAndColor) {
    Document* d = documentCreate(nullptr);
    layerSetCell(documentGetLayer(d), cellMake(65, 20), 1, 1);
    std::string file = writeDocument(d);
    // The search text runs from the section line into the Data line, so it matches only if the
    // chunk at the origin is the first in the section and starts with its data.
    size_t at = file.find("\nSection Layer\nChunk 0.000000 0.000000\nData ");
    ASSERT_NE(at, std::string::npos) << file;
    std::string rest = file.substr(file.find("Data ", at));
    std::string data = rest.substr(5, rest.find('\n') - 5);
    std::string colorLine = rest.substr(rest.find('\n') + 1);
    // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
    ASSERT_EQ(colorLine.rfind("Color ", 0), 0u);
    std::string color = colorLine.substr(6, colorLine.find('\n') - 6);
    // 256 bytes are 85 groups of three and one byte over: 85 * 4 + 2 = 342 characters, with no "="
    // padding written. The script below adds the padding back, because Python's decoder insists on
    // it.
    EXPECT_EQ(data.size(), 342u);
    std::string decoded =
        vexotest::runPython("import base64,sys\n"
                            "for w in sys.stdin.read().split():\n"
                            "    b = base64.b64decode(w + '=' * (-len(w) % 4))\n"
                            "    print(len(b), [(i, x) for i, x in enumerate(b) if x])\n",
                            data + "\n" + color + "\n");
    // The cell at (1, 1) has the index 1 * 16 + 1 = 17, in the codes as in the colours, and the
    // other 255 bytes of each line are zero.
    EXPECT_EQ(decoded, "256 [(17, 65)]\n256 [(17, 20)]\n");
    EXPECT_NE(file.find("End Chunk\nEnd Section\n"), std::string::npos);
    documentDestroy(d);
}

// The head, then the body beginning with its empty line, and nothing but LF line ends.
TEST(TextFormatWriting, FileBeginsWithHeadAndSettings) {
    Document* d = documentCreate(nullptr);
    std::string file = writeDocument(d);
    EXPECT_EQ(file.rfind("DAVOROVAROVUASCU\nVersion 5\n\nSection Settings\nChunksize 16\n"
                         "RightHandedCoordSys 1\n",
                         0),
              0u);
    EXPECT_EQ(file.find('\r'), std::string::npos);
    documentDestroy(d);
}

// An edge over three chunks is written once, in the first chunk of the iteration.
TEST(TextFormatWriting, EdgeSharedByChunksIsWrittenOnce) {
    Document* d = documentCreate(nullptr);
    Layer* layer = documentGetLayer(d);
    // From x = 1 to x = 40 the edge crosses the chunks that start at 0, 16 and 32, hence the three
    // Chunk lines expected below.
    layerAddEdge(layer, layerAddJointPoint(layer, 1, 1), layerAddJointPoint(layer, 40, 1), 0, 2, 0,
                 0, 0);
    std::string file = writeDocument(d);
    EXPECT_EQ(countOf(file, "\nEdge\n"), 1);
    EXPECT_EQ(countOf(file, "\nChunk "), 3);
    size_t firstChunk = file.find("\nChunk ");
    size_t secondChunk = file.find("\nChunk ", firstChunk + 1);
    size_t edge = file.find("\nEdge\n");
    // Being in front of the second Chunk line places the edge inside the first chunk; the count
    // alone would accept it in any of the three.
    EXPECT_LT(edge, secondChunk);
    documentDestroy(d);
}

// A character that would break the line is written as "X"; the writer never lets it through.
TEST(TextFormatWriting, UnwritableAsciiBecomesX) {
    // The values are control characters, 127 just past the printable ones, and -56, which is the
    // byte 200 in a signed character. The space is not among them: it is written as it is, as the
    // round trip shows.
    for (int ascii : {0, 10, 13, 31, 127, -56}) {
        Document* d = documentCreate(nullptr);
        setSymbol(d, 3, "s", static_cast<int8_t>(ascii), false, false,
                  "Circle 0 0 2 0 0 0 no fg\n");
        std::string file = writeDocument(d);
        EXPECT_NE(file.find("\nName \"s\"\nAscii X\nLarge 0\n"), std::string::npos) << ascii;
        std::vector<Msg> messages;
        Document* back = readDocument(file, &messages);
        // The replacement is final: the file is well formed and reads without a message, but the
        // character comes back as "X".
        EXPECT_EQ(symbolGetAscii(documentGetSymbol(back, 3)), 'X');
        EXPECT_EQ(messages, std::vector<Msg>{});
        documentDestroy(back);
        documentDestroy(d);
    }
}

// ---------------------------------------------------------------------------
// Reading: small files and what they give.

struct ReadCase {
    // Also becomes the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores only.
    const char* name;
    std::string body; // after the head (line 3 on)
    // Compared whole and in order, so an extra message fails the case as well. One line may give
    // two: "End Edge" directly inside a chunk is reported as a wrong end and again as an
    // unexpected key. Data that stops inside an edge, within a chunk, within the section, gives
    // three.
    std::vector<Msg> messages;
    // May be null where the messages are all there is to check.
    std::function<void(Document*)> check;
};

Document* readBody(const std::string& body, std::vector<Msg>* messages) {
    return readDocument(kHead + body, messages);
}

const std::string kSettingsRight = "\nSection Settings\nRightHandedCoordSys 1\nEnd Section\n";

std::string layerWithAt(const std::string& origin, const std::string& chunkLines) {
    return kSettingsRight + "\nSection Layer\nChunk " + origin + "\n" + chunkLines +
           "End Chunk\nEnd Section\n";
}

std::string layerWith(const std::string& chunkLines) {
    return layerWithAt("0 0", chunkLines);
}

std::string edgeBlock(const std::string& lines) {
    return "Edge\n" + lines + "End Edge\n";
}

void expectEdge(Document* d, double sx, double sy, double ex, double ey, int colour, int thickness,
                int sh, int eh, uint32_t flags) {
    Elements e = elementsOf(documentGetLayer(d));
    EXPECT_EQ(e.edges,
              (std::multiset<EdgeValues>{{sx, sy, ex, ey, colour, thickness, sh, eh, flags}}));
    EXPECT_EQ(e.points.size(), 2u);
}

// Looks at the points too, because a refused edge or a block with a single join must not leave a
// loose point in the layer. Among the refused ends is one at 70000, while the bounds test below
// has ends at 60000 that are kept.
void expectNoElements(Document* d) {
    Elements e = elementsOf(documentGetLayer(d));
    EXPECT_TRUE(e.edges.empty());
    EXPECT_TRUE(e.points.empty());
}

// Base64 of 256 bytes, all zero but the given ones (index = row * 16 + column).
std::string bytes64(std::map<int, int> set, int count = 256) {
    // Each index in the set must be below count, as the bytes are stored without a range check.
    std::string raw(static_cast<size_t>(count), '\0');
    for (auto [i, v] : set)
        raw[static_cast<size_t>(i)] = static_cast<char>(v);
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < raw.size(); i += 3) {
        // Up to three bytes are packed into 24 bits from the top. The casts to unsigned matter: a
        // code such as 0x81 could otherwise be sign-extended and spill ones into its neighbours.
        uint32_t v = static_cast<uint8_t>(raw[i]) << 16;
        if (i + 1 < raw.size()) v |= static_cast<uint8_t>(raw[i + 1]) << 8;
        if (i + 2 < raw.size()) v |= static_cast<uint8_t>(raw[i + 2]);
        // A full group gives four characters, a rest of two bytes three and a rest of one byte
        // two, with no padding, the same form as the writer's 342 characters for 256 bytes.
        size_t n = raw.size() - i >= 3 ? 4 : raw.size() - i + 1;
        for (size_t k = 0; k < n; k++)
            out += a[(v >> (18 - 6 * k)) & 63];
    }
    return out;
}

// The message for contents that were corrected or dropped, not fatal. In the table it comes once
// per file with the line of the first such place, however many follow: five unusable edges still
// give a single message.
const Msg kErased(uint64_t line) {
    return {READ_MESSAGE_INVALID_CONTENTS_ERASED, line, "", false};
}

using Cells = std::map<Key, std::pair<int, int>>;

const std::vector<ReadCase>& readCases() {
    // Built at the first call and kept, so the index a test receives and the name it is listed
    // under refer to the same entry.
    static const std::vector<ReadCase> cases = {
        {"GridSpacingInMillimetres",
         "\nSection Settings\nGridSpacing 3.175000 mm\nEnd Section\n",
         {},
         [](Document* d) {
             // Lengths are kept in points whatever unit the file gives: 3.175 / 25.4 * 72 = 9. The
             // unit is remembered beside the value.
             EXPECT_NEAR(gridSettingsGetSpacing(documentGetGridSettings(d)), 9.0, 1e-9);
             EXPECT_EQ(gridSettingsGetSpacingUnit(documentGetGridSettings(d)), LENGTH_UNIT_MM);
         }},
        {"FontNamesWithSpacesAndUnknownFont",
         "\nSection Settings\nExportFont Courier New\nEnd Section\n"
         "\nSection Settings\nExportFont Helvetica\nExportPrintPagination MultiplePages\n"
         "End Section\n",
         {},
         [](Document* d) {
             // Courier New from the first section does not survive the unknown name in the second:
             // the font is then Courier, and no message is given. The pagination after it shows
             // that reading went on.
             EXPECT_EQ(exportSettingsGetFont(documentGetExportSettings(d)), EXPORT_FONT_COURIER);
             EXPECT_EQ(exportSettingsGetPagination(documentGetExportSettings(d)),
                       EXPORT_PAGINATION_MULTIPLE_PAGES);
         }},
        {"FontCourierNew",
         "\nSection Settings\nexportfont Courier New\nEnd Section\n",
         {},
         [](Document* d) {
             // The key is in lower case here and is still recognised, and the name is read past
             // its space; stopping at the first word would give Courier.
             EXPECT_EQ(exportSettingsGetFont(documentGetExportSettings(d)),
                       EXPORT_FONT_COURIER_NEW);
         }},
        {"UnknownSettingsKeyAndReadingGoesOn",
         "\nSection Settings\nBogusKey 12\nGridType Dots\nEnd Section\n",
         {{READ_MESSAGE_UNEXPECTED_KEY, 5, "BogusKey", false}},
         [](Document* d) {
             EXPECT_EQ(gridSettingsGetGridType(documentGetGridSettings(d)), GRID_TYPE_DOTS);
         }},
        {"UnknownSectionIsSkippedToItsEnd",
         "\nSection Gadgets\nChunk 0 0\nEnd Chunk\nEnd Section\n"
         "Section Settings\nRasterAspect Portrait\nEnd Section\n",
         {{READ_MESSAGE_UNKNOWN_GROUP, 4, "Gadgets", false}},
         [](Document* d) {
             // The chunk lines inside the unknown section give no messages of their own, and the
             // section after it is read as usual.
             EXPECT_EQ(gridSettingsGetRasterAspect(documentGetGridSettings(d)),
                       RASTER_ASPECT_PORTRAIT);
         }},
        {"WithoutSettingsTheLayerIsReadWithYNegated",
         "\nSection Layer\nChunk 16 0\nData " + bytes64({{1 * 16 + 2, 'B'}}) + "\n" +
             edgeBlock("StartJoin 1 2\nEndJoin 3 -4\n") + "End Chunk\nEnd Section\n",
         {},
         [](Document* d) {
             // Index 1 * 16 + 2 is column 2, row 1 of the chunk at 16, so x = 18, and y = 1 turns
             // into -1. The edge's ends are negated in the same way, from 2 and -4 to -2 and 4.
             EXPECT_EQ(cellsOf(documentGetLayer(d)), (Cells{{{18, -1}, {'B', 0}}}));
             expectEdge(d, 1, -2, 3, 4, 0, 2, 0, 0, 0);
         }},
        {"DataThenColorSetsCodesAndColours",
         layerWith("Data " + bytes64({{0, 'a'}, {17, 0x81}, {255, '~'}}) + "\nColor " +
                   bytes64({{0, 3}, {17, 49}, {255, 80}, {40, 7}}) + "\n"),
         {},
         [](Document* d) {
             // Index 17 is (1, 1) and index 255 is (15, 15). The colour given for index 40, where
             // no cell stands, creates nothing and is not reported.
             EXPECT_EQ(cellsOf(documentGetLayer(d)),
                       (Cells{{{0, 0}, {'a', 3}}, {{1, 1}, {0x81, 49}}, {{15, 15}, {'~', 80}}}));
         }},
        {"InvalidEdgeValuesAreCorrectedAndReportedOnce",
         layerWith(edgeBlock("StartJoin 0 0\nEndJoin 5 5\nColor 99\nThickness 7\n"
                             "StartArrowHead 9\nEndArrowHead -1\n")),
         {kErased(13)},
         [](Document* d) { expectEdge(d, 0, 0, 5, 5, 20, 2, 0, 0, 0); }},
        {"NegativeColourBecomesTheDefault",
         layerWith(edgeBlock("StartJoin 0 0\nEndJoin 5 5\nColor -3\nThickness 4\n"
                             "StartArrowHead 5\n")),
         {kErased(13)},
         [](Document* d) { expectEdge(d, 0, 0, 5, 5, 20, 4, 5, 0, 0); }},
        {"EdgesWithUnusableEndsAreDropped",
         layerWith(edgeBlock("StartJoin nan 0\nEndJoin 1 1\n") +
                   edgeBlock("StartJoin 0 0\nEndJoin inf 1\n") +
                   edgeBlock("StartJoin 0 0\nEndJoin 3000000000 0\n") +
                   edgeBlock("StartJoin 0 0\nEndJoin 70000 0\n") +
                   edgeBlock("StartJoin -1e300 0\nEndJoin 0 0\n")),
         {kErased(11)},
         expectNoElements},
        {"EdgeWithOneJoinLeavesNothing",
         layerWith(edgeBlock("StartJoin 1 1\nColor 3\n") + edgeBlock("EndJoin 1 1\n")),
         {},
         expectNoElements},
        {"FlagsKeepBit31WrittenEitherWay",
         layerWith(edgeBlock("StartJoin 0 0\nEndJoin 1 0\nFlags 2147483651\n") +
                   edgeBlock("StartJoin 0 5\nEndJoin 1 5\nFlags -2147483645\n")),
         {},
         [](Document* d) {
             Elements e = elementsOf(documentGetLayer(d));
             ASSERT_EQ(e.edges.size(), 2u);
             // 2147483651 is 2^31 + 3, and -2147483645 has the same lower 32 bits, so both
             // spellings must give 0x80000003. Element 8 of the tuple holds the flags.
             for (const EdgeValues& v : e.edges)
                 EXPECT_EQ(std::get<8>(v), 0x80000003u);
         }},
        {"ChunkOnTheLargestCoordinateKeepsItsFirstColumn",
         layerWithAt("2147483648 -16", "Data " + bytes64({{0, 'a'}, {1, 'b'}, {16, 'c'}}) +
                                          "\nColor " + bytes64({{0, 4}, {1, 5}, {17, 6}}) + "\n"),
         {kErased(10)},
         [](Document* d) {
             // The chunk starts on the largest x, 2^31, so only column 0 can be stored. Index 1
             // would be one further right and is dropped, while index 16 is column 0 of the next
             // row and stays. Its colour remains 0, because the colour on index 17 belongs to the
             // dropped column 1.
             EXPECT_EQ(cellsOf(documentGetLayer(d)),
                       (Cells{{{2147483648, -16}, {'a', 4}}, {{2147483648, -15}, {'c', 0}}}));
         }},
        {"CellsThatCannotBeDrawnAreDropped",
         layerWith("Data " + bytes64({{0, 5}, {1, 127}, {2, 0x80 + 50}, {3, 200}, {4, 'x'}}) +
                   "\nColor " + bytes64({{4, 81}, {5, 255}}) + "\n"),
         {kErased(10)},
         [](Document* d) {
             // Codes 5 and 127 are not printable, and 0x80 + 50 and 200 lie past the last symbol
             // slot. The cell "x" is kept although its colour 81 is out of range; it gets colour
             // 20.
             EXPECT_EQ(cellsOf(documentGetLayer(d)), (Cells{{{4, 0}, {'x', 20}}}));
         }},
        {"ColourPastThePaletteIsReported",
         layerWith("Data " + bytes64({{4, 'x'}}) + "\nColor " + bytes64({{4, 81}}) + "\n"),
         {kErased(11)},
         [](Document* d) {
             EXPECT_EQ(cellsOf(documentGetLayer(d)), (Cells{{{4, 0}, {'x', 20}}}));
         }},
        {"ChunksizeBoundsTheRowsOfData",
         "\nSection Settings\nChunksize 4\nRightHandedCoordSys 1\nEnd Section\n"
         "\nSection Layer\nChunk 32 -32\nData " +
             bytes64({{0, 'a'}, {5, 'b'}, {15, 'c'}, {16, 'd'}}, 20) + "\nEnd Chunk\nEnd Section\n",
         {},
         [](Document* d) {
             // The chunk size sets the row length too: index 5 is column 1, row 1, and index 15 is
             // column 3, row 3. Index 16 would be a fifth row, outside a chunk of 4 by 4, and is
             // passed over without a message.
             EXPECT_EQ(
                 cellsOf(documentGetLayer(d)),
                 (Cells{{{32, -32}, {'a', 0}}, {{33, -31}, {'b', 0}}, {{35, -29}, {'c', 0}}}));
         }},
        {"ChunkOriginsAreRoundedHalfAwayFromZero",
         kSettingsRight + "\nSection Layer\nChunk -0.5 2.5\nData " + bytes64({{0, 'q'}}) +
             "\nEnd Chunk\nChunk nan 0\nData " + bytes64({{0, 'r'}}) + "\nEnd Chunk\nEnd Section\n",
         {kErased(13)},
         [](Document* d) {
             // -0.5 goes to -1 and 2.5 to 3. A chunk with an origin that is no number stores
             // nothing, and the message names its Data line, 13, not the Chunk line before it.
             EXPECT_EQ(cellsOf(documentGetLayer(d)), (Cells{{{-1, 3}, {'q', 0}}}));
         }},
        {"SettingsOutsideTheirRangesAreClamped",
         "\nSection Settings\nSubdivisions 1 99\nGridSpacing 0.01 pt\nGridLinesWidth 9 mm\n"
         "ExportMargin -1\nExportPadding 7 2\nEnd Section\n",
         {kErased(5)},
         [](Document* d) {
             // Each value goes to the nearest end of its range: 99 subdivisions to 16, 0.01 pt to
             // 1, 9 mm to 3 pt, margin -1 to 0 and padding 7 to 5. The padding of 2 is in range
             // and stays, and the unit stays mm even though the width was cut.
             const GridSettings* g = documentGetGridSettings(d);
             const ExportSettings* x = documentGetExportSettings(d);
             EXPECT_EQ(gridSettingsGetSubdivisionsCount(g), 16);
             EXPECT_TRUE(gridSettingsGetSubdivisionsVisible(g));
             EXPECT_EQ(gridSettingsGetSpacing(g), 1.0);
             EXPECT_EQ(gridSettingsGetLinesWidth(g), 3.0);
             EXPECT_EQ(gridSettingsGetLinesWidthUnit(g), LENGTH_UNIT_MM);
             EXPECT_EQ(exportSettingsGetMargin(x), 0.0);
             EXPECT_EQ(exportSettingsGetPaddingX(x), 5.0);
             EXPECT_EQ(exportSettingsGetPaddingY(x), 2.0);
         }},
        {"WrongEndInsideAChunkIsReportedAndReadAsContent",
         layerWith("End Edge\nFoo 1\n"),
         {{READ_MESSAGE_WRONG_END_TOKEN, 10, "", false},
          {READ_MESSAGE_UNEXPECTED_KEY, 10, "End", false},
          {READ_MESSAGE_UNEXPECTED_KEY, 11, "Foo", false}},
         nullptr},
        {"DataEndingInsideABlock",
         kSettingsRight + "\nSection Layer\nChunk 0 0\n" + "Edge\nStartJoin 0 0\nEndJoin 2 2",
         {{READ_MESSAGE_NO_MORE_DATA, 12, "", false},
          {READ_MESSAGE_NO_MORE_DATA, 12, "", false},
          {READ_MESSAGE_NO_MORE_DATA, 12, "", false}},
         [](Document* d) { expectEdge(d, 0, 0, 2, 2, 0, 2, 0, 0, 0); }},
        {"ABlockThatIsNoChunk",
         kSettingsRight + "\nSection Layer\nBlob 1\nData xyz\nEnd Chunk\nChunk 0 0\nData " +
             bytes64({{0, 'm'}}) + "\nEnd Chunk\nEnd Section\n",
         {{READ_MESSAGE_UNKNOWN_GROUP, 9, "Blob", false}},
         [](Document* d) {
             // The unknown block is passed over up to its End line, so the "Data xyz" in it is
             // neither read nor reported, and the chunk after it is read normally.
             EXPECT_EQ(cellsOf(documentGetLayer(d)), (Cells{{{0, 0}, {'m', 0}}}));
         }},
        {"ALineThatIsNoSectionEndsTheReading",
         "\nSection Settings\nEnd Section\nGarbage here\nSection Settings\nGridType Dots\n"
         "End Section\n",
         {{READ_MESSAGE_TOKEN_EXPECTED, 6, "Section", false}},
         [](Document* d) {
             // Unlike an unknown section, a line that does not begin with "Section" stops the
             // reading, so the valid GridType after it has no effect.
             EXPECT_EQ(gridSettingsGetGridType(documentGetGridSettings(d)), GRID_TYPE_RECTANGLES);
         }},
        {"WhiteSpaceLinesAndCRLFEndings",
         "\r\n  \t \r\nSection Settings\r\n \r\nGridType Combs\r\n\t\r\nEnd Section\r\n",
         {},
         [](Document* d) {
             EXPECT_EQ(gridSettingsGetGridType(documentGetGridSettings(d)), GRID_TYPE_COMBS);
         }},
        {"SymbolsWithEscapesSpaceCharacterAndFlags",
         "\nSection Symbols\nSymbol 4\nName \"a \\\"q\\\" \\\\ b\"\nAscii  \nLarge 300\n"
         "InvertBlack 0\nCode \"Circle 0 0 2 0 0 0 no fg\\nLine 0 0 1 1 2 fg\\n\"\nEnd Symbol\nEnd "
         "Section\n",
         {},
         [](Document* d) {
             // The Ascii line holds the key, one separating space and then the character itself, a
             // space. In Code, the backslash and "n" of the file become a line end, and a flag
             // such as 300 counts as set.
             Symbol* s = documentGetSymbol(d, 4);
             EXPECT_EQ(text(s->name), "a \"q\" \\ b");
             EXPECT_EQ(symbolGetAscii(s), ' ');
             EXPECT_TRUE(symbolGetLarge(s));
             EXPECT_FALSE(symbolGetInvertBlack(s));
             EXPECT_EQ(text(symbolGetDefinition(s)),
                       "Circle 0 0 2 0 0 0 no fg\nLine 0 0 1 1 2 fg\n");
             EXPECT_FALSE(symbolIsEmpty(s));
         }},
        {"SymbolBlockWithAKeyMissingAndSlotOutOfRange",
         "\nSection Symbols\nSymbol 2\nName \"n\"\nAscii k\nSize 1\nInvertBlack 1\n"
         "Code \"Circle 0 0 1 0 0 0 no fg\"\nEnd Symbol\nSymbol 50\nName \"far\"\nAscii f\nLarge "
         "1\n"
         "InvertBlack 1\nCode \"Circle 0 0 1 0 0 0 no fg\"\nEnd Symbol\nEnd Section\n",
         {{READ_MESSAGE_TOKEN_EXPECTED, 8, "Large", false}},
         [](Document* d) {
             // "Size" stands where Large is expected. Large stays off, but the keys after it are
             // still read, so InvertBlack is on. Slot 50 is one past the last: its block is read
             // to the end and discarded without a message.
             Symbol* s = documentGetSymbol(d, 2);
             EXPECT_EQ(text(s->name), "n");
             EXPECT_EQ(symbolGetAscii(s), 'k');
             EXPECT_FALSE(symbolGetLarge(s));
             EXPECT_TRUE(symbolGetInvertBlack(s));
             EXPECT_EQ(symbolsOf(d).size(), 1u);
         }},
        {"SymbolsSectionEmptiesEverySlot",
         "\nSection Symbols\nEnd Section\n",
         {},
         [](Document* d) { EXPECT_TRUE(symbolsOf(d).empty()); }},
    };
    return cases;
}

// The parameter is an index into readCases() and not the case itself, so the table remains the one
// place where cases are added.
class TextFormatReading : public ::testing::TestWithParam<size_t> {};

TEST_P(TextFormatReading, Case) {
    const ReadCase& c = readCases()[GetParam()];
    std::vector<Msg> messages;
    Document* d = readBody(c.body, &messages);
    EXPECT_EQ(messages, c.messages) << c.body;
    if (c.check) c.check(d);
    documentDestroy(d);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFormatReading, ::testing::Range<size_t>(0, readCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(readCases()[info.param].name);
                         });

// Version 4 kept the turned heads in the flags: 0x21 means both heads slender and turned.
TEST(TextFormatReadingVersions, VersionFourFlags) {
    // The same body is read under both versions. Under version 4 the heads 1 and 3 with flags 33
    // turn into heads 2 and 2 with flags 2; under version 5 all three values stay as written, so a
    // conversion applied to the wrong version fails one of the two checks.
    std::string body = layerWith(edgeBlock("StartJoin 0 0\nEndJoin 4 0\nStartArrowHead 1\n"
                                           "EndArrowHead 3\nFlags 33\n"));
    std::vector<Msg> messages;
    Document* d = readDocument("DAVOROVAROVUASCU\nversion 4\n" + body, &messages);
    EXPECT_EQ(messages, std::vector<Msg>{});
    expectEdge(d, 0, 0, 4, 0, 0, 2, 2, 2, 2);
    documentDestroy(d);
    d = readDocument(kHead + body, &messages);
    expectEdge(d, 0, 0, 4, 0, 0, 2, 1, 3, 33);
    documentDestroy(d);
}

/*
 * A block standing on a chunk's origin is read a whole chunk at a time; the same block one
 * column off the origin is read cell by cell. Random Data and Color lines (short, long,
 * missing, with codes and colours that cannot be stored, over cells left by an earlier
 * block and over chunks an edge made) give the same cells, moved by the column, and the
 * same messages.
 */
TEST(TextFormatReadingCells, BlockOnAChunkOriginReadsAsTheSameBlockOffIt) {
    // A fixed seed, and plain remainders in place of library distributions, give the same files on
    // every run. Adding or reordering a draw changes all files after it.
    std::mt19937 random(7);
    // A third of the rounds store everything, a third damage a value now and then, a third
    // often: a value dropped where it should not be, or kept, changes the messages.
    int damage = 0;
    auto damaged = [&]() {
        return damage == 2 ? random() % 6 == 0 : damage == 1 && random() % 400 == 0;
    };
    auto randomBytes = [&](bool codes) {
        static const int lengths[] = {0, 1, 2, 3, 17, 100, 255, 256, 257, 400};
        // The listed lengths stand around the limits: 1 to 3 for the rest of a Base64 group, 255
        // to 257 around a full chunk of 256, and 400 well past it.
        int n = random() % 3 == 0 ? static_cast<int>(random() % 300) : lengths[random() % 10];
        std::map<int, int> set;
        for (int i = 0; i < n; i++) {
            int v;
            if (damaged()) {
                v = static_cast<int>(random() % 256);
            } else if (codes) {
                int kind = static_cast<int>(random() % 3);
                // Empty, printable from 32 to 126, or a symbol from 0x80 to 0x80 + 49. Half of
                // these are then cleared, so about two thirds of the codes are zero and cells from
                // earlier blocks meet both empty and filled places.
                v = kind == 0   ? 0
                    : kind == 1 ? 32 + static_cast<int>(random() % 95)
                                : 0x80 + static_cast<int>(random() % 50);
                if (random() % 2) v = 0;
            } else {
                v = static_cast<int>(random() % COLOR_ID_COUNT);
            }
            if (v) set[i] = v;
        }
        // n is passed on, so trailing zeros count towards the line's length even though zeros are
        // not put into the set.
        return bytes64(set, n);
    };
    for (int round = 0; round < 300; round++) {
        damage = round % 3;
        std::vector<std::string> blocks; // each block's lines after its Chunk line
        int count = 1 + static_cast<int>(random() % 3);
        bool edge = random() % 3 == 0;
        for (int b = 0; b < count; b++) {
            std::string lines;
            // Shape 3 gives Color, Data and then Color again, so colours arrive both before and
            // after the codes they belong to.
            int shape = static_cast<int>(random() % 4); // Data and Color, Data, Color, Color first
            if (shape == 3) lines += "Color " + randomBytes(false) + "\n";
            if (shape != 2) lines += "Data " + randomBytes(true) + "\n";
            if (shape != 1) lines += "Color " + randomBytes(false) + "\n";
            blocks.push_back(lines);
        }
        // Writes the same file twice, moved by shift columns. Only numbers within lines change,
        // never the number of lines, so the messages of both readings can be compared directly
        // with their line numbers.
        auto file = [&](int64_t shift) {
            std::string layer = kSettingsRight + "\nSection Layer\n";
            if (edge) {
                // At y = 40 the edge runs through the chunk at (16, 32), the one the blocks fill,
                // so in these rounds that chunk exists before any cell is read.
                std::string sx = std::to_string(20 + shift), ex = std::to_string(40 + shift);
                layer += "Chunk 0 0\n" + edgeBlock("StartJoin " + sx + " 40\nEndJoin " + ex +
                                                   " 40\n") +
                         "End Chunk\n";
            }
            // All blocks go to the same place, so later ones write over earlier ones. With shift 1
            // the columns are 17 to 32, which spread over two chunks.
            for (const std::string& lines : blocks)
                layer += "Chunk " + std::to_string(16 + shift) + " 32\n" + lines + "End Chunk\n";
            return layer + "End Section\n";
        };
        std::vector<Msg> onOrigin, offOrigin;
        Document* whole = readBody(file(0), &onOrigin);
        Document* single = readBody(file(1), &offOrigin);
        Cells moved;
        for (const auto& [place, cell] : cellsOf(documentGetLayer(single)))
            moved[{place.first - 1, place.second}] = cell;
        EXPECT_EQ(cellsOf(documentGetLayer(whole)), moved) << file(0);
        EXPECT_EQ(onOrigin, offOrigin) << file(0);
        documentDestroy(whole);
        documentDestroy(single);
    }
}

// Words end at the first byte up to 32, wherever it stands in a step of eight: bytes just
// below and above the border, and bytes past 127, at every place and from every start.
TEST(TextFormatReadingWords, AWordEndsAtItsFirstSpaceOrControlByte) {
    std::mt19937 random(3);
    const uint8_t bytes[] = {0, 1, 9, 31, 32, 33, 34, 'A', 127, 128, 160, 223, 255};
    for (int round = 0; round < 2000; round++) {
        std::string text;
        size_t length = random() % 40;
        // Three times in four the byte comes from the last six of the table, all above 32, so that
        // many words run longer than a step of eight.
        for (size_t i = 0; i < length; i++)
            text += static_cast<char>(random() % 4 ? bytes[7 + random() % 6]
                                                   : bytes[random() % std::size(bytes)]);
        // The start goes up to the end of the text itself, where the word is empty and the answer
        // is the length.
        for (size_t at = 0; at <= text.size(); at++) {
            size_t end = at;
            // The plain loop is the reference. Without the unsigned cast, bytes past 127 would be
            // negative where char is signed and would end the word.
            while (end < text.size() && static_cast<uint8_t>(text[end]) > 32)
                end++;
            ASSERT_EQ(docSkipWord(text, at), end) << "round " << round << " from " << at;
        }
    }
}

// ---------------------------------------------------------------------------
// Bounds.

/*
 * Long edges are listed in thousands of chunks each; a file of nothing else may not make
 * the layer grow faster than the file: past the read's budget the reading stops, and the
 * fatal message says that the file is too large.
 */
TEST(TextFormatBounds, ListingsOfLongEdgesStayProportionalToTheFile) {
    std::string chunk;
    for (int i = 0; i < 2000; i++)
        chunk += edgeBlock("StartJoin 0 " + std::to_string(i) + "\nEndJoin 60000 " +
                           std::to_string(i) + "\n");
    std::string file = kHead + layerWith(chunk);
    std::vector<Msg> messages;
    Document* d = readDocument(file, &messages);
    Elements e = elementsOf(documentGetLayer(d));
    // The lower limit keeps the test from passing with a reader that refuses everything, the upper
    // one shows that reading stopped before the last edge.
    EXPECT_GT(e.edges.size(), 10u); // the first ones fit
    EXPECT_LT(e.edges.size(), 2000u);
    EXPECT_LE(e.listings * READ_COST_LISTING,
              READ_BUDGET_BASE_BYTES +
                  READ_BUDGET_BYTES_PER_INPUT_BYTE * static_cast<int64_t>(file.size()));
    // The fatal message stands alone: the chunk and the section that are still open when reading
    // stops add no messages.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].code, READ_MESSAGE_INPUT_TOO_LARGE);
    EXPECT_TRUE(messages[0].fatal);
    documentDestroy(d);
}

// A damaged file reports at most 100 problems.
TEST(TextFormatBounds, MessageListKeepsTheFirstHundred) {
    std::string settings = "\nSection Settings\n";
    for (int i = 0; i < 300; i++)
        settings += "Unknown" + std::to_string(i) + " 1\n";
    std::vector<Msg> messages;
    Document* d = readBody(settings + "End Section\n", &messages);
    ASSERT_EQ(messages.size(), READ_MESSAGE_LIST_LIMIT);
    EXPECT_EQ(messages.front().argument, "Unknown0");
    EXPECT_EQ(messages.back().argument, "Unknown99");
    EXPECT_EQ(messages.back().line, 5u + 99u);
    documentDestroy(d);
}

// A huge chunk size with a short Data line reads only what was decoded.
TEST(TextFormatBounds, HugeChunkSizeReadsOnlyTheDecodedBytes) {
    std::vector<Msg> messages;
    // The size is the largest signed 64-bit number and its square does not fit in 64 bits, so the
    // amount to read has to come from the 800 decoded bytes. With rows that long, index 700 is
    // still in row 0, at x = 2147483000 + 700 = 2147483700, which is past 2147483648.
    Document* d = readBody("\nSection Settings\nChunksize 9223372036854775807\n"
                           "RightHandedCoordSys 1\nEnd Section\n\nSection Layer\n"
                           "Chunk 2147483000 0\nData " +
                               bytes64({{0, 'a'}, {700, 'b'}}, 800) + "\nEnd Chunk\nEnd Section\n",
                           &messages);
    // 'b' lies past the largest coordinate and is dropped.
    EXPECT_EQ(cellsOf(documentGetLayer(d)), (Cells{{{2147483000, 0}, {'a', 0}}}));
    EXPECT_EQ(messages, std::vector<Msg>{kErased(11)});
    documentDestroy(d);
}

} // namespace
