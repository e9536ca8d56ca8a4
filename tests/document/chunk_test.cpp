/*
 * Checks chunks, which hold a 16 x 16 block of cells and a list of retained elements, from single
 * cell writes up to drawing. Callers pass the chunk's area with the cell calls, and cell bounds
 * are read after chunkUpdateCellBounds or a merge has brought them up to date. Chunks without
 * codes share one zero array, so several tests check that it stays untouched and that own arrays
 * are given back. Linking and drawing depend on the global pass counter, which is advanced before
 * each round so that an edge listed by several chunks is handled once.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/geometry_pass.h"
#include "document/glyph_table.h"
#include "document/symbol.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "foundation/tree.h"
#include "tests/support/recording_painter.h"
#include "tests/support/test_support.h"

namespace {

// Sets the chunk side to 16 once before the first test of the program and shuts the module down
// after the last. The areas, indexes and byte counts below all assume that side.
class ChunkModule : public ::testing::Environment {
    void SetUp() override { chunkModuleInit(16); }
    void TearDown() override { chunkModuleShutdown(); }
};
// Registered during static initialization because the environment must be known before the test
// run starts. The framework takes ownership of the object, so it is not deleted here.
const auto* const chunkEnvironment = ::testing::AddGlobalTestEnvironment(new ChunkModule);

// The area of a chunk from its lowest corner. The corners used are multiples of 16, negative ones
// included.
constexpr CellRect area(int64_t ox, int64_t oy) {
    return CellRect{ox, oy, 16, 16};
}

// A chunk ended at the end of the scope.
struct TestChunk {
    Chunk* chunk = chunkCreate();
    ~TestChunk() { chunkDestroy(chunk); }
    Chunk* operator->() const { return chunk; }
    // Lets a TestChunk be passed directly wherever the chunk functions take a Chunk pointer;
    // ownership stays with the TestChunk.
    operator Chunk*() const { return chunk; }
};

// The bounds as the cells say, read through the public accessor.
CellRect recomputedBounds(const Chunk* chunk, CellRect a) {
    // The empty rectangle is the starting value, and extending it by the first cell must give a 1
    // x 1 rectangle there instead of a union with (0, 0). Cells with only a colour are passed
    // over, as in the chunk's own bounds.
    CellRect r{0, 0, 0, 0};
    for (int64_t y = a.y; y < a.y + 16; y++)
        for (int64_t x = a.x; x < a.x + 16; x++)
            if (cellHasCode(chunkGetCell(chunk, x, y, a))) r = cellRectExtend(r, x, y);
    return r;
}

// Cells lie row by row from the area's corner: index = (y - oy) * 16 + (x - ox). For the corner
// (32, -48) and the cell (40, -35) that is 13 * 16 + 8 = 216, so negative coordinates need no
// special case once the corner is subtracted.
TEST(ChunkCells, SetGetAndIndexInEveryQuadrant) {
    struct Case {
        int64_t ox, oy, x, y, index;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},         {0, 0, 15, 0, 15},      {0, 0, 0, 1, 16},
        {-16, -16, -1, -1, 255}, {-16, 0, -16, 15, 240}, {32, -48, 40, -35, 13 * 16 + 8},
    };
    for (const Case& c : cases) {
        TestChunk chunk;
        ASSERT_TRUE(chunkSetCell(chunk, c.x, c.y, cellMake('#', 7), true, area(c.ox, c.oy)));
        EXPECT_EQ(chunk->cells[c.index].code, '#');
        EXPECT_TRUE(cellEqual(chunkGetCell(chunk, c.x, c.y, area(c.ox, c.oy)), cellMake('#', 7)));
        // The bounds are refreshed explicitly after the write and are in canvas coordinates, not
        // offsets within the chunk.
        chunkUpdateCellBounds(chunk, area(c.ox, c.oy));
        EXPECT_TRUE(cellRectEqual(chunk->cellBounds, CellRect{c.x, c.y, 1, 1}));
    }
}

TEST(ChunkCells, OnlyDrawableValuesAreStored) {
    struct Case {
        uint32_t code;
        bool stored;
    };
    // Accepted are 32 to 126 and 128 to 177. The upper range is 0x80 with a slot number 0 to 49
    // added, so 178 would name slot 50 and is refused. The pairs sit on both sides of each border.
    const Case codes[] = {{32, true}, {'A', true}, {126, true},  {128, true},  {177, true},
                          {1, false}, {31, false}, {127, false}, {178, false}, {255, false}};
    for (const Case& c : codes) {
        TestChunk chunk;
        EXPECT_EQ(
            chunkSetCell(chunk, 3, 3, cellMake(static_cast<CellCode>(c.code), 1), true, area(0, 0)),
            c.stored)
            << c.code;
        EXPECT_EQ(chunkGetCell(chunk, 3, 3, area(0, 0)).code, c.stored ? c.code : 0u);
        // A refused code must not leave an own array behind, so the chunk still shares the zero
        // array.
        EXPECT_EQ(chunkHasCells(chunk), c.stored);
    }
    TestChunk chunk;
    // Unlike a bad code, a bad colour does not refuse the cell: it is stored with colour 20, as
    // edges do.
    const std::pair<int32_t, int32_t> colours[] = {{80, 80}, {81, 20}, {-3, 20}, {1000, 20}};
    for (auto [given, kept] : colours) {
        Cell cell = cellMake('a', given);
        cell.reserved[1] = 9; // never stored
        ASSERT_TRUE(chunkSetCell(chunk, 1, 1, cell, true, area(0, 0)));
        Cell got = chunkGetCell(chunk, 1, 1, area(0, 0));
        EXPECT_EQ(got.colour, kept) << given;
        EXPECT_EQ(got.reserved[1], 0);
    }
    // Places outside the area are neither read nor written.
    EXPECT_FALSE(chunkSetCell(chunk, 16, 0, cellMake('a', 0), true, area(0, 0)));
    EXPECT_FALSE(chunkSetCell(chunk, 0, -1, cellMake('a', 0), true, area(0, 0)));
    EXPECT_FALSE(cellHasCode(chunkGetCell(chunk, -1, 0, area(0, 0))));
}

TEST(ChunkCells, SharedArrayUntilACodeIsWritten) {
    TestChunk chunk;
    EXPECT_FALSE(chunkHasCells(chunk));
    EXPECT_TRUE(chunkIsEmpty(chunk));
    // An empty cell with a colour makes an own array, which the bounds update gives back.
    ASSERT_TRUE(chunkSetCell(chunk, 2, 2, cellMake(0, 5), true, area(0, 0)));
    EXPECT_TRUE(chunkHasCells(chunk));
    chunkUpdateCellBounds(chunk, area(0, 0));
    EXPECT_FALSE(chunkHasCells(chunk));
    EXPECT_TRUE(cellRectIsEmpty(chunk->cellBounds));
    EXPECT_TRUE(chunkIsEmpty(chunk));
    // Compares the pointers: the chunk is back on the very same shared array, not on a copy full
    // of zeros.
    EXPECT_EQ(chunk->cells, chunkSharedEmpty()->cells);

    // Clearing a chunk without own cells writes nothing into the shared array.
    EXPECT_TRUE(chunkSetCell(chunk, 2, 2, Cell{}, false, area(0, 0)));
    EXPECT_FALSE(chunkHasCells(chunk));

    // Here the chunk does own an array when the cell is cleared. The array is dropped by the
    // bounds update, once no code is found in it.
    chunkSetCell(chunk, 4, 5, cellMake('q', 1), true, area(0, 0));
    chunkSetCell(chunk, 4, 5, Cell{}, false, area(0, 0));
    chunkUpdateCellBounds(chunk, area(0, 0));
    EXPECT_FALSE(chunkHasCells(chunk));
    // Every chunk without own cells reads this array, so a single stray write would make the same
    // cell appear in all of them.
    for (int i = 0; i < 256; i++)
        ASSERT_FALSE(cellHasCode(chunkSharedEmpty()->cells[i]));
}

// Applies random writes, clears, merges and block copies, and after each one compares the stored
// bounds with a full scan of the cells. This catches bounds that were not shrunk after a removal
// or not grown after a copy. The seed is fixed so that runs are repeatable.
TEST(ChunkCells, BoundsEqualARecomputationUnderRandomEdits) {
    std::mt19937 random(20240517);
    const CellRect a = area(-32, 48);
    TestChunk chunk, other;
    for (int round = 0; round < 3000; round++) {
        int op = static_cast<int>(random() % 10);
        int64_t x = a.x + static_cast<int64_t>(random() % 16);
        int64_t y = a.y + static_cast<int64_t>(random() % 16);
        if (op < 4) {
            // Codes and the empty code with a colour, which must not count.
            CellCode code = random() % 3 == 0 ? 0 : static_cast<CellCode>(33 + random() % 90);
            chunkSetCell(chunk, x, y, cellMake(code, static_cast<int32_t>(random() % 50)), true, a);
        } else if (op < 8) {
            chunkSetCell(chunk, x, y, Cell{}, false, a);
        } else if (op == 8) {
            // The second chunk is never emptied, so later merges and copies bring in more and more
            // cells.
            chunkSetCell(other, x, y, cellMake('o', 2), true, a);
            chunkUpdateCellBounds(other, a);
            chunkMergeCells(chunk, other, random() % 2 == 0, a);
        } else {
            // Sizes run from 0 to 16 and offsets from 0 to 15, so empty blocks and blocks reaching
            // over the chunk's border both occur.
            int64_t w = random() % 17, h = random() % 17;
            int64_t dx = random() % 16, dy = random() % 16;
            chunkCopyCellBlock(chunk, other, dx, dy, random() % 16, random() % 16, w, h);
        }
        chunkUpdateCellBounds(chunk, a);
        CellRect expected = recomputedBounds(chunk, a);
        ASSERT_TRUE(cellRectEqual(chunk->cellBounds, expected))
            << "round " << round << " op " << op << ": " << chunk->cellBounds.x << ","
            << chunk->cellBounds.y << " " << chunk->cellBounds.width << "x"
            << chunk->cellBounds.height << " vs " << expected.x << "," << expected.y << " "
            << expected.width << "x" << expected.height;
        // An own array exists exactly when some cell has a code, whatever mix of edits came
        // before.
        ASSERT_EQ(chunkHasCells(chunk), !cellRectIsEmpty(expected));
    }
}

TEST(ChunkCells, MergeCopiesOnlyCellsWithACode) {
    const CellRect a = area(0, 0);
    TestChunk base, other;
    chunkSetCell(base, 1, 1, cellMake('b', 1), true, a);
    chunkSetCell(base, 2, 2, cellMake('c', 1), true, a);
    chunkUpdateCellBounds(base, a);

    // Removing the cells of a chunk that shares the zero array changes nothing.
    chunkMergeCells(base, other, false, a);
    // Merging leaves the bounds current by itself; no separate update of the base chunk is needed
    // before reading them here.
    EXPECT_TRUE(cellRectEqual(base->cellBounds, CellRect{1, 1, 2, 2}));

    chunkSetCell(other, 2, 2, cellMake('X', 9), true, a);
    chunkSetCell(other, 9, 0, cellMake(0, 5), true, a); // empty whatever its colour
    chunkUpdateCellBounds(other, a);
    chunkMergeCells(base, other, true, a);
    EXPECT_TRUE(cellEqual(chunkGetCell(base, 2, 2, a), cellMake('X', 9)));
    // The colour 5 of the codeless cell at (9, 0) did not come across. Copying it would have
    // overwritten base with a cell that counts as empty.
    EXPECT_EQ(chunkGetCell(base, 9, 0, a).colour, 0);
    EXPECT_TRUE(cellRectEqual(base->cellBounds, CellRect{1, 1, 2, 2}));

    // With the flag false the other chunk's codes mark the cells to clear. Only (2, 2) goes, and
    // the bounds shrink from 2 x 2 to the single cell (1, 1).
    chunkMergeCells(base, other, false, a);
    EXPECT_FALSE(cellHasCode(chunkGetCell(base, 2, 2, a)));
    EXPECT_TRUE(cellRectEqual(base->cellBounds, CellRect{1, 1, 1, 1}));
    // Removal goes by place, not by code: the 'z' here clears the 'b' that stands at (1, 1) in
    // base.
    chunkSetCell(other, 1, 1, cellMake('z', 0), true, a);
    chunkMergeCells(base, other, false, a);
    EXPECT_FALSE(chunkHasCells(base)); // last code gone: back to the shared array
}

TEST(ChunkCells, BlockCopyAndSymbolLookup) {
    const CellRect a = area(16, 16);
    TestChunk source, target;
    chunkCopyCellBlock(target, source, 0, 0, 0, 0, 16, 16); // source has no own cells
    EXPECT_FALSE(chunkHasCells(target));

    // A diagonal gives each row and column one distinct letter, 'a' to 'p', so a shifted or
    // transposed copy shows up at once.
    for (int64_t i = 0; i < 16; i++)
        chunkSetCell(source, 16 + i, 16 + i, cellMake(static_cast<CellCode>('a' + i), 3), true, a);
    // The 4 x 3 block at source offsets (12, 12) lands at target offsets (0, 1).
    chunkCopyCellBlock(target, source, 0, 1, 12, 12, 4, 3);
    chunkUpdateCellBounds(target, a);
    // The block holds the letters at source offsets (12, 12), (13, 13) and (14, 14). Moved by
    // (-12, -11) they land at offsets (0, 1), (1, 2) and (2, 3), which are cells (16, 17) to (18,
    // 19) in this area.
    EXPECT_EQ(chunkGetCell(target, 16, 17, a).code, 'a' + 12);
    EXPECT_EQ(chunkGetCell(target, 18, 19, a).code, 'a' + 14);
    EXPECT_TRUE(cellRectEqual(target->cellBounds, CellRect{16, 17, 3, 3}));
    // Blocks reaching past the chunk are cut, not written beyond it.
    chunkCopyCellBlock(target, source, 14, 14, 0, 0, 16, 16);
    chunkUpdateCellBounds(target, a);
    // From target offset 14 only two rows and columns fit, so just 'a' and 'b' arrive, at (30, 30)
    // and (31, 31). The bounds then reach from (16, 17) to (31, 31), or 16 x 15.
    EXPECT_EQ(chunkGetCell(target, 31, 31, a).code, 'b');
    EXPECT_TRUE(cellRectEqual(target->cellBounds, CellRect{16, 17, 16, 15}));

    struct Case {
        double x, y;
        CellCode code;
        bool held;
    };
    const Case lookups[] = {
        {18, 19, 'a' + 14, true},     {17.5, 18.5, 'a' + 14, true}, // rounded to (18, 19)
        {18.4, 19.4, 'a' + 14, true}, {18, 19, 'a', false},         {15, 15, 0, false},
    };
    // The position is rounded to a cell first, then both place and code must match. A place
    // outside the area holds nothing, not even code 0.
    for (const Case& c : lookups)
        EXPECT_EQ(chunkHasSymbolAt(target, c.code, c.x, c.y, a), c.held) << c.x << "," << c.y;
}

TEST(ChunkElements, ListedOnceRetainedOnceWithBounds) {
    const CellRect a = area(0, 0);
    TestChunk chunk;
    Point* p = jointPointCreate(2, 3);
    Point* q = jointPointCreate(10.6, -4);
    Edge* e = edgeCreate(p, q, 1, 2, 0, 0, 0);
    // Taken before any chunk lists the edge, so later checks measure only the references that
    // chunks add.
    const int64_t edgeCount = ovGetRefCount(e);

    chunkAddOrRemoveElement(chunk, &e->head, true);
    chunkAddOrRemoveElement(chunk, &e->head, true); // listed already
    chunkAddOrRemoveElement(chunk, &p->head, true);
    EXPECT_EQ(ovGetListCount(&chunk->elements), 2u);
    EXPECT_EQ(ovGetRefCount(e), edgeCount + 1);
    // The edge runs from x = 2 to the rounded 11 and from y = -4 to 3, giving 10 x 8. Element
    // bounds may thus reach beyond the chunk's own area.
    EXPECT_TRUE(cellRectEqual(chunk->elementBounds, CellRect{2, -4, 10, 8}));
    EXPECT_FALSE(chunkIsEmpty(chunk));
    EXPECT_EQ(chunkFindElement(chunk, &p->head), &p->head);
    // q is the end of a listed edge but not listed itself, and an edge does not bring its points
    // into the list.
    EXPECT_EQ(chunkFindElement(chunk, &q->head), nullptr);

    chunkAddOrRemoveElement(chunk, &e->head, false);
    EXPECT_EQ(ovGetRefCount(e), edgeCount);
    EXPECT_FALSE(chunkContainsElement(chunk, &e->head));
    // Removing the edge recomputes the bounds from what is left, here only the point p.
    EXPECT_TRUE(cellRectEqual(chunk->elementBounds, CellRect{2, 3, 1, 1}));
    chunkAddOrRemoveElement(chunk, &q->head, false); // not listed: nothing
    EXPECT_EQ(ovGetListCount(&chunk->elements), 1u);

    // Merging brings only what is missing; removing takes out what the other lists.
    TestChunk other;
    chunkAddOrRemoveElement(other, &p->head, true);
    chunkAddOrRemoveElement(other, &q->head, true);
    chunkMergeElements(chunk, other, true);
    EXPECT_EQ(ovGetListCount(&chunk->elements), 2u);
    EXPECT_EQ(ovGetRefCount(p), 1 + 1 + 2); // own, the edge, two chunks
    chunkMergeElements(chunk, other, false);
    EXPECT_TRUE(chunkIsEmpty(chunk));
    EXPECT_TRUE(cellRectIsEmpty(chunk->elementBounds));

    // A cell marker is held where its code stands.
    chunkSetCell(chunk, 5, 5, cellMake('m', 0), true, a);
    CellMarker* here = cellMarkerCreate(cellMake('m', 8), 5, 5);
    CellMarker* other_code = cellMarkerCreate(cellMake('n', 0), 5, 5);
    // Only the code and the place count: the marker has colour 8, the cell colour 0, and it is
    // still held.
    EXPECT_TRUE(chunkHoldsElement(chunk, &here->head, a));
    EXPECT_FALSE(chunkHoldsElement(chunk, &other_code->head, a));
    EXPECT_FALSE(chunkHoldsElement(chunk, &p->head, a));

    // Destroying a chunk gives back its references.
    Chunk* lone = chunkCreate();
    chunkAddOrRemoveElement(lone, &e->head, true);
    // The chunk is destroyed with the edge still listed, so the destructor has to give the
    // reference back by itself.
    chunkDestroy(lone);
    EXPECT_EQ(ovGetRefCount(e), edgeCount);

    ovRelease(here);
    ovRelease(other_code);
    ovRelease(e);
    ovRelease(p);
    ovRelease(q);
}

// Two chunks list the same edge, as happens when it crosses their border. Linking or unlinking
// through both must leave the same result as doing it once.
TEST(ChunkElements, LinkingHandlesEachEdgeOncePerPass) {
    TestChunk first, second;
    Point* p = jointPointCreate(0, 0);
    Point* q = jointPointCreate(20, 0);
    Edge* e = edgeCreate(p, q, 1, 2, 0, 0, 0);
    chunkAddOrRemoveElement(first, &e->head, true);
    chunkAddOrRemoveElement(second, &e->head, true);
    passCounterNext();
    chunkLinkElements(first, true);
    chunkLinkElements(second, true);
    EXPECT_EQ(ovGetListCount(&p->edges), 1u);
    // A new pass begins before unlinking; visit marks left from the linking round could otherwise
    // make the edge look already handled and leave it in the point lists.
    passCounterNext();
    chunkLinkElements(second, false);
    chunkLinkElements(first, false);
    EXPECT_EQ(ovGetListCount(&q->edges), 0u);
    // Both chunks still list the edge, so this is not its last reference. It and its points go
    // when the chunks are destroyed at the end of the scope.
    ovRelease(e);
    ovRelease(p);
    ovRelease(q);
}

TEST(ChunkTree, ConfigurationAndNodeUpdate) {
    OvTreeConfiguration* c = chunkTreeConfiguration();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->flags & 0x1fff, 0x1201);
    // The tree's data block carries the exponent of the chunk side, 2^4 = 16, matching the value
    // given to chunkModuleInit.
    EXPECT_EQ(*static_cast<int32_t*>(c->dataBlock), 4);

    TestChunk leaf;
    leaf->cellBounds = CellRect{3, 4, 1, 1};
    leaf->elementBounds = CellRect{0, 0, 0, 0};
    auto* child = static_cast<ChunkBounds*>(chunkNodeDataCreate(nullptr));
    EXPECT_TRUE(cellRectIsEmpty(child->cellBounds));
    child->cellBounds = CellRect{-20, 10, 2, 2};
    child->elementBounds = CellRect{5, 5, 40, 1};
    auto* node = static_cast<ChunkBounds*>(chunkNodeDataCreate(nullptr));
    // The children mix a chunk with another node's data, and both arrive as plain pointers. The
    // update reads either as bounds, so a Chunk must remain readable as a ChunkBounds; null
    // entries are skipped.
    void* children[4] = {nullptr, leaf.chunk, nullptr, child};
    EXPECT_TRUE(chunkNodeUpdate(node, children, OV_TREE_ANY_CHILD, 2));
    // The cells (3, 4) and (-20, 10) to (-19, 11) join to x -20 to 3 and y 4 to 11, so 24 x 8. The
    // leaf's empty element bounds add nothing; otherwise the next union would stretch to (0, 0).
    EXPECT_TRUE(cellRectEqual(node->cellBounds, CellRect{-20, 4, 24, 8}));
    EXPECT_TRUE(cellRectEqual(node->elementBounds, CellRect{5, 5, 40, 1}));
    void* none[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_TRUE(chunkNodeUpdate(node, none, OV_TREE_ANY_CHILD, 0));
    EXPECT_TRUE(cellRectIsEmpty(node->cellBounds));
    // Unions as before: nothing above the node needs recomputing.
    EXPECT_FALSE(chunkNodeUpdate(node, none, OV_TREE_ANY_CHILD, 0));
    EXPECT_TRUE(chunkNodeUpdate(node, children, OV_TREE_ANY_CHILD, 2));
    EXPECT_FALSE(chunkNodeUpdate(node, children, OV_TREE_ANY_CHILD, 2));
    // Node data is freed by its own function; the leaf is a real chunk and belongs to its
    // TestChunk.
    chunkNodeDataDestroy(child);
    chunkNodeDataDestroy(node);
}

// Decodes with a separate implementation and returns two lowercase hex digits per byte, so zero
// bytes survive the trip through text output. For 342 characters the padding expression gives -342
// mod 4 = 2 signs.
std::string decodeBase64(const std::string& text) {
    // The writer leaves out the padding; Python wants it back.
    return vexotest::runPython("import base64,sys\n"
                               "t=sys.stdin.read().strip()\n"
                               "sys.stdout.write(base64.b64decode(t+'='*(-len(t)%4)).hex())\n",
                               text);
}

TEST(ChunkBytes, CodesAndColourLowBytesAsUnpaddedBase64) {
    const CellRect a = area(-16, 0);
    TestChunk chunk;
    OvString* none = chunkSymbolBytes(chunk, 16);
    // A chunk without own cells yields an empty string, not the encoding of 256 zero bytes.
    EXPECT_TRUE(ovIsStringEmpty(none));
    ovDelete(none);

    chunkSetCell(chunk, -16, 0, cellMake('A', 20), true, a);       // index 0
    chunkSetCell(chunk, -1, 15, cellMake(0x80 | 49, 80), true, a); // index 255
    chunkSetCell(chunk, -15, 1, cellMake('~', 3), true, a);        // index 17
    OvString* codes = chunkSymbolBytes(chunk, 16);
    OvString* colours = chunkColorBytes(chunk, 16);
    std::string codeText = ovGetStringUTF8Pointer(codes);
    std::string colourText = ovGetStringUTF8Pointer(colours);
    // 256 bytes are 2048 bits, which need 342 characters of 6 bits; padding would bring that to
    // 344.
    EXPECT_EQ(codeText.size(), 342u);
    EXPECT_EQ(codeText.find('='), std::string::npos);

    // Each cell is one byte, hence 512 hex digits. Cells that were never set must come out as zero
    // in both strings.
    std::string expectCodes(512, '0'), expectColours(512, '0');
    auto put = [](std::string& hex, int index, const char* byte) {
        hex[static_cast<size_t>(2 * index)] = byte[0];
        hex[static_cast<size_t>(2 * index + 1)] = byte[1];
    };
    put(expectCodes, 0, "41");
    put(expectCodes, 17, "7e");
    put(expectCodes, 255, "b1");
    put(expectColours, 0, "14");
    put(expectColours, 17, "03");
    put(expectColours, 255, "50");
    EXPECT_EQ(decodeBase64(codeText), expectCodes);
    EXPECT_EQ(decodeBase64(colourText), expectColours);
    ovDelete(codes);
    ovDelete(colours);

    // Fewer rows and columns take the first n x n cells in index order.
    OvString* small = chunkSymbolBytes(chunk, 2);
    // Size 2 means the indexes 0 to 3, not a 2 x 2 corner of the chunk. A corner would take
    // indexes 0, 1, 16 and 17 and end in 7e, the '~' at index 17.
    EXPECT_EQ(decodeBase64(ovGetStringUTF8Pointer(small)), "41000000");
    ovDelete(small);
}

// Prepares a document with a symbol in slot 3, a recording painter and an edge that crosses two
// neighbouring chunks. Each test starts its own pass before drawing, because an edge already
// visited in the current pass is not drawn again.
class ChunkDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        paletteInit();
        appBuildGlyphs();
        notifier = ovNewNotifier();
        // The notifier is made current before the document is created and stays so until the
        // document is destroyed; TearDown keeps the reverse order.
        ovSetCurrentNotifier(notifier);
        OvString* name = ovNewStringWithFormat("Chunks");
        document = documentCreate(name);
        ovDelete(name);
        slotSymbol = symbolCreate();
        // The swap hands back the symbol that was in slot 3, which is deleted here, while the
        // document takes over slotSymbol.
        ovDelete(documentSwapSymbol(document, 3, slotSymbol));
        painter = vexotest::newRecordingPainter();
        start = jointPointCreate(0, 1);
        end = jointPointCreate(20, 1);
        edge = edgeCreate(start, end, 4, LINE_THICKNESS_THIN, 0, 0, 0);
        // The edge crosses both chunks; the first holds a glyph cell and a slot cell.
        chunkAddOrRemoveElement(first, &edge->head, true);
        chunkAddOrRemoveElement(second, &edge->head, true);
        chunkSetCell(first, 1, 2, cellMake('A', 7), true, area(0, 0));
        chunkSetCell(first, 0, 0, cellMake(0x80 | 3, 9), true, area(0, 0));
    }
    void TearDown() override {
        painterDestroy(painter);
        // The chunks are members and outlive TearDown, so the edge they list is finally freed when
        // they are destroyed.
        ovRelease(edge);
        ovRelease(start);
        ovRelease(end);
        documentDestroy(document);
        ovSetCurrentNotifier(nullptr);
        ovDeleteNotifier(notifier);
    }

    // Cell centres pushed, in order, with the state at the matching pop.
    std::vector<vexotest::DrawCall> cellPops() { return vexotest::recordingOf(painter).of("pop"); }
    std::vector<std::pair<double, double>> cellPushes() {
        std::vector<std::pair<double, double>> out;
        for (const auto& c : vexotest::recordingOf(painter).of("push"))
            out.emplace_back(c.args[0], c.args[1]);
        return out;
    }

    OvNotifier* notifier = nullptr;
    Document* document = nullptr;
    Symbol* slotSymbol = nullptr; // owned by the document
    Painter* painter = nullptr;
    Point* start = nullptr;
    Point* end = nullptr;
    Edge* edge = nullptr;
    // The test chunks: first and second lie side by side at x = 0 and x = 16, and touched starts
    // empty for tests that need a pending removal.
    TestChunk first, second, touched;
};

TEST_F(ChunkDrawing, ElementsOnceThenCellsInIndexOrder) {
    passCounterNext();
    chunkDraw(first, painter, document, true, area(0, 0));
    chunkDraw(second, painter, document, true, area(16, 0));
    EXPECT_EQ(painterGetExtraWidth(painter), 3);
    vexotest::Recording& r = vexotest::recordingOf(painter);
    ASSERT_FALSE(r.calls.empty());
    // Halo: the edge's highlight outline, drawn once although two chunks list it.
    std::vector<vexotest::DrawCall> lines;
    // Elements are drawn before cells, and the first push belongs to a cell, so everything
    // recorded up to it comes from the elements.
    for (const auto& c : r.calls) {
        if (c.op == "push") break;
        lines.push_back(c);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].lineWidth, 5);
    // Each cell at its centre, in index order.
    EXPECT_EQ(cellPushes(), (std::vector<std::pair<double, double>>{{0, 0}, {9, 18}}));
    // The cell at index 0 comes before the one at 2 * 16 + 1 = 33, although SetUp wrote them the
    // other way round. The painter's symbol colour is set from each cell's own colour.
    std::vector<vexotest::DrawCall> pops = cellPops();
    ASSERT_EQ(pops.size(), 2u);
    EXPECT_EQ(pops[0].symbolColorId, 9);
    EXPECT_EQ(pops[1].symbolColorId, 7);
    EXPECT_GT(r.of("line").size(), 1u); // the glyph's strokes

    r.calls.clear();
    passCounterNext();
    chunkDraw(first, painter, document, false, area(0, 0));
    // Plain drawing resets the extra width that the highlighted round left at 3, so the edge is
    // drawn without its halo.
    EXPECT_EQ(painterGetExtraWidth(painter), 0);
    ASSERT_FALSE(r.calls.empty());
    EXPECT_EQ(r.calls[0].op, "line");
    // With cells of 9 x 9 the edge from (0, 1) to (20, 1) becomes (0, 9) to (180, 9). It is drawn
    // in full, past the border of the chunk that draws it.
    EXPECT_EQ(r.calls[0].args, (std::vector<double>{0, 9, 180, 9})); // the edge itself
}

TEST_F(ChunkDrawing, ExceptLeavesOutWhatTheRemovalsHold) {
    // The removal holds 'z' where the chunk has 'A': a cell is left out because of its place,
    // whatever code the removal carries.
    chunkSetCell(touched, 1, 2, cellMake('z', 0), true, area(0, 0));
    chunkAddOrRemoveElement(touched, &edge->head, true);
    passCounterNext();
    chunkDrawExcept(first, touched, painter, document, false, area(0, 0));
    EXPECT_EQ(cellPushes(), (std::vector<std::pair<double, double>>{{0, 0}}));
    vexotest::Recording& r = vexotest::recordingOf(painter);
    ASSERT_FALSE(r.calls.empty());
    EXPECT_EQ(r.calls[0].op, "push"); // no edge before the cells

    r.calls.clear();
    passCounterNext();
    // The shared empty chunk serves as "no removals", so both cells are drawn again.
    chunkDrawExcept(first, chunkSharedEmpty(), painter, document, false, area(0, 0));
    EXPECT_EQ(cellPushes().size(), 2u);
}

TEST_F(ChunkDrawing, HighlightedTintsWhatThePendingEditTouches) {
    chunkSetCell(touched, 0, 0, cellMake('y', 0), true, area(0, 0));
    chunkAddOrRemoveElement(touched, &edge->head, true);
    // Makes the painter record stroke and fill colour changes as calls too; the checks on
    // colourSets depend on them.
    vexotest::recordingOf(painter).colourCalls = true;
    passCounterNext();
    chunkDrawHighlighted(first, chunkSharedEmpty(), touched, painter, document, false, area(0, 0));
    vexotest::Recording& r = vexotest::recordingOf(painter);
    ASSERT_FALSE(r.calls.empty());
    std::vector<vexotest::DrawCall> lines = r.of("line");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].highlightColorId, 64); // the edge the removals list
    // The highlight is a separate colour: the edge keeps its own stroke colour 4 beside it.
    EXPECT_EQ(lines[0].strokeColorId, 4);
    std::vector<vexotest::DrawCall> pops = cellPops();
    ASSERT_EQ(pops.size(), 2u);
    EXPECT_EQ(pops[0].highlightColorId, 64); // the slot cell the removals hold
    // The glyph cell is not in the pending edit, so its highlight is 51, the value that also
    // stands for no highlight here.
    EXPECT_EQ(pops[1].highlightColorId, 51);
    // A glyph cell also takes its colour for stroke and fill before the glyph draws; a slot
    // cell leaves the colours to its symbol.
    std::vector<vexotest::DrawCall> colourSets[2];
    // Counts the pushes, so calls are sorted by the cell they belong to: 0 is the slot cell, 1 the
    // glyph cell. At -1 the elements are still being drawn and their colour calls are ignored.
    int cellIndex = -1;
    for (const auto& c : r.calls) {
        if (c.op == "push") cellIndex++;
        if (cellIndex >= 0 && cellIndex < 2 && (c.op == "stroke" || c.op == "fill"))
            colourSets[cellIndex].push_back(c);
    }
    EXPECT_TRUE(colourSets[0].empty());
    // At least two, since further colour calls may follow while the glyph draws; only the first
    // two and their order are fixed.
    ASSERT_GE(colourSets[1].size(), 2u);
    EXPECT_EQ(colourSets[1][0].op, "stroke");
    EXPECT_EQ(colourSets[1][0].strokeColorId, 7);
    EXPECT_EQ(colourSets[1][1].op, "fill");
    EXPECT_EQ(colourSets[1][1].fillColorId, 7);
}

} // namespace
