#include "document/legacy_trace.h"

#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/cell.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/legacy_grid.h"
#include "document/read_budget.h"

namespace {

// One of the four directions a run can take, with the cell-grid bytes that put arrow heads
// on its ends: a head appears on either of two bytes, the second of which also turns it.
struct Direction {
    int64_t dx, dy; // one step, legacy coordinates
    uint8_t out, in;
    uint8_t startHead, startTurned;
    uint8_t endHead, endTurned;
};

constexpr Direction kUpRight = {1,  -1, LEGACY_LINE_UP_RIGHT_OUT, LEGACY_LINE_UP_RIGHT_IN, 18, 30,
                                22, 26};
constexpr Direction kRight = {1, 0, LEGACY_LINE_RIGHT_OUT, LEGACY_LINE_RIGHT_IN, 19, 31, 23, 27};
constexpr Direction kDownRight = {
    1, 1, LEGACY_LINE_DOWN_RIGHT_OUT, LEGACY_LINE_DOWN_RIGHT_IN, 20, 24, 16, 28};
constexpr Direction kDown = {0, 1, LEGACY_LINE_DOWN_OUT, LEGACY_LINE_DOWN_IN, 21, 25, 17, 29};

// In the order in which a cell starts its runs.
constexpr const Direction* kDirections[4] = {&kUpRight, &kRight, &kDownRight, &kDown};

bool startsRun(uint8_t bits, const Direction& d) {
    return (bits & (d.out | d.in)) == d.out;
}

/*
 * A start whose run an earlier start of the same line passes through would only repeat a
 * part of that run (its end is the same cell), and on a damaged line whose cells all lack
 * the in bit every cell would trace the rest of the line again. Walking back over the cells
 * that lead into this one finds such a start; each cell is walked back over by the nearest
 * start after it only, so the whole pass stays linear in the cells of the line.
 */
bool runIsCovered(OvTree* lines, int64_t x, int64_t y, const Direction& d) {
    for (;;) {
        x -= d.dx;
        y -= d.dy;
        uint8_t bits = legacyGridGetByte(lines, x, y);
        if (!(bits & d.out)) return false;
        if (!(bits & d.in)) return true;
    }
}

int32_t headAt(uint8_t byte, uint8_t plain, uint8_t turned) {
    return byte == plain || byte == turned ? ARROW_HEAD_SLENDER : ARROW_HEAD_NONE;
}

/*
 * Follows the line bits from the start cell in one direction to the last cell they reach
 * and makes one edge of that run; the cells at its ends decide the heads and whether they are
 * turned. Legacy rows count downwards, hence the negated y. A refused edge is noted on the
 * grid, so that the reader can say that something was lost.
 */
bool trace(Layer* layer, LegacyGrid* grid, int64_t x0, int64_t y0, const Direction& d) {
    int64_t x1 = x0;
    int64_t y1 = y0;
    while (legacyGridGetByte(&grid->lines, x1, y1) & d.out) {
        x1 += d.dx;
        y1 += d.dy;
    }
    uint8_t s = legacyGridGetByte(&grid->cells, x0, y0);
    uint8_t e = legacyGridGetByte(&grid->cells, x1, y1);
    uint32_t flags = (s == d.startTurned ? EDGE_FLAG_START_TURNED : 0u) |
                     (e == d.endTurned ? EDGE_FLAG_END_TURNED : 0u);
    double ax = static_cast<double>(x0), ay = -static_cast<double>(y0);
    double bx = static_cast<double>(x1), by = -static_cast<double>(y1);
    // Checked before the points are made, so that a refused edge leaves no lone points.
    Edge* edge = nullptr;
    if (edgeEndsAreValid(ax, ay, bx, by)) {
        // A stop of the whole read, not a loss of this edge: nothing is marked.
        if (!docReadBudgetAllows(docWorstEdgeCost(ax, ay, bx, by))) return false;
        Point* start = layerAddJointPoint(layer, ax, ay);
        Point* end = start ? layerAddJointPoint(layer, bx, by) : nullptr;
        edge = layerAddEdge(layer, start, end, 0, LINE_THICKNESS_THIN,
                            headAt(s, d.startHead, d.startTurned),
                            headAt(e, d.endHead, d.endTurned), flags);
        docChargeRead(READ_COST_EDGE +
                      (docListingsOfSegment(ax, ay, bx, by) + 2) * READ_COST_LISTING);
    }
    if (!edge) grid->erased = 1;
    return edge != nullptr;
}

// Bits that a line-crossing pattern sets at its cell and at up to four neighbours.
struct Pattern {
    uint8_t bits;
    struct {
        int8_t dx, dy;
        uint8_t bits;
    } neighbours[4]; // bits 0 ends the list
};

constexpr Pattern kPatterns[10] = {
    {0xAA, {{0, -1, 0x20}, {1, 0, 0x80}, {0, 1, 0x02}, {-1, 0, 0x08}}},   // 6
    {0x55, {{-1, -1, 0x10}, {1, -1, 0x40}, {1, 1, 0x01}, {-1, 1, 0x04}}}, // 7
    {0x05, {{-1, -1, 0x10}, {1, -1, 0x40}, {0, 0, 0}, {0, 0, 0}}},        // 8
    {0x0A, {{0, -1, 0x20}, {1, 0, 0x80}, {0, 0, 0}, {0, 0, 0}}},          // 9
    {0x14, {{1, -1, 0x40}, {1, 1, 0x01}, {0, 0, 0}, {0, 0, 0}}},          // 10
    {0x28, {{1, 0, 0x80}, {0, 1, 0x02}, {0, 0, 0}, {0, 0, 0}}},           // 11
    {0x50, {{1, 1, 0x01}, {-1, 1, 0x04}, {0, 0, 0}, {0, 0, 0}}},          // 12
    {0xA0, {{0, 1, 0x02}, {-1, 0, 0x08}, {0, 0, 0}, {0, 0, 0}}},          // 13
    {0x41, {{-1, 1, 0x04}, {-1, -1, 0x10}, {0, 0, 0}, {0, 0, 0}}},        // 14
    {0x82, {{-1, 0, 0x08}, {0, -1, 0x20}, {0, 0, 0}, {0, 0, 0}}},         // 15
};

/*
 * The cell code of a symbol marker (1-5) in the raster aspect.
 */
CellCode markerCode(uint8_t marker, int32_t rasterAspect) {
    switch (marker) {
    case 1:
        return 130;
    case 2:
        return 129;
    case 3:
        return 134;
    case 4:
        return rasterAspect == RASTER_ASPECT_PORTRAIT    ? 164
               : rasterAspect == RASTER_ASPECT_LANDSCAPE ? 166
                                                         : 131;
    default:
        return rasterAspect == RASTER_ASPECT_PORTRAIT    ? 163
               : rasterAspect == RASTER_ASPECT_LANDSCAPE ? 167
                                                         : 132;
    }
}

/*
 * One byte of the cell grid: a cell, bits of a crossing pattern, or nothing.
 */
void placeCell(Layer* layer, LegacyGrid* grid, uint8_t byte, int64_t x, int64_t y,
               int32_t rasterAspect) {
    if (byte == LEGACY_CELL_NOTHING) return;
    if (byte >= LEGACY_CELL_FIRST_PATTERN && byte <= LEGACY_CELL_LAST_PATTERN) {
        const Pattern& p = kPatterns[byte - LEGACY_CELL_FIRST_PATTERN];
        legacyGridOrByte(&grid->lines, x, y, p.bits);
        for (const auto& n : p.neighbours)
            if (n.bits) legacyGridOrByte(&grid->lines, x + n.dx, y + n.dy, n.bits);
        return;
    }
    // Line ends only put arrow heads on the edges that meet them.
    if (byte >= LEGACY_CELL_FIRST_LINE_END && byte <= LEGACY_CELL_LAST_LINE_END) return;
    CellCode code;
    if (byte <= LEGACY_CELL_LAST_MARKER) {
        code = markerCode(byte, rasterAspect);
    } else if (byte >= LEGACY_CELL_FIRST_CHARACTER && byte <= LEGACY_CELL_LAST_CHARACTER) {
        code = byte;
    } else {
        grid->erased = 1;
        return;
    }
    double lx = static_cast<double>(x), ly = -static_cast<double>(y);
    if (!cellCodeIsStorable(code) || !elementPositionIsValid(lx, ly)) {
        grid->erased = 1;
        return;
    }
    layerSetCell(layer, cellMake(code, 0), x, -y);
}

/*
 * Visits every chunk of a tree with its origin.
 */
template <typename Visit> void eachChunk(OvTree* tree, Visit visit) {
    OvTreeIterator it;
    ovInitTreeIterator(&it, tree);
    OvTreeIterationInfo info = ovTreeIterationForward(tree);
    while (ovNextTreeIterator(&it, &info)) {
        const auto* key = static_cast<const double*>(
            ovGetTreeLeafKey(tree->configuration, reinterpret_cast<const OvTreeLeaf*>(it.current)));
        visit(static_cast<const uint8_t*>(ovGetTreeIteratorData(&it)), static_cast<int64_t>(key[0]),
              static_cast<int64_t>(key[1]));
    }
}

} // namespace

bool legacyTraceRight(Layer* layer, LegacyGrid* grid, int64_t x, int64_t y) {
    return trace(layer, grid, x, y, kRight);
}

bool legacyTraceDown(Layer* layer, LegacyGrid* grid, int64_t x, int64_t y) {
    return trace(layer, grid, x, y, kDown);
}

bool legacyTraceDiagonal(Layer* layer, LegacyGrid* grid, int64_t x, int64_t y) {
    return trace(layer, grid, x, y, kDownRight);
}

bool legacyTraceAntiDiagonal(Layer* layer, LegacyGrid* grid, int64_t x, int64_t y) {
    return trace(layer, grid, x, y, kUpRight);
}

/*
 * The crossing patterns add to the line grid, so every cell is placed before the first run
 * is traced. The line grid is only read while its chunks are walked.
 */
void legacyTraceLines(Document* document, LegacyGrid* grid) {
    int32_t rasterAspect, gridType;
    legacyStyleSettings(grid->style, &rasterAspect, &gridType);
    documentReplaceGridSettings(document, gridSettingsCreate(rasterAspect, gridType));

    Layer* layer = documentGetLayer(document);
    // A legacy chunk's rows, turned over, meet at most two chunk rows of the layer.
    eachChunk(&grid->cells, [&](const uint8_t* bytes, int64_t ox, int64_t oy) {
        if (!docReadBudgetAllows(4 * (READ_COST_CHUNK + READ_COST_CELL_ARRAY))) return;
        docChargeRead(0);
        for (int64_t i = 0; i < LEGACY_CHUNK_BYTE_COUNT; i++)
            placeCell(layer, grid, bytes[i], ox + i % LEGACY_CHUNK_SIZE, oy + i / LEGACY_CHUNK_SIZE,
                      rasterAspect);
    });

    docChargeRead(0);
    eachChunk(&grid->lines, [&](const uint8_t* bytes, int64_t ox, int64_t oy) {
        for (int64_t i = 0; i < LEGACY_CHUNK_BYTE_COUNT && !docReadBudgetSpent(); i++) {
            uint8_t bits = bytes[i];
            if (!bits) continue;
            int64_t x = ox + i % LEGACY_CHUNK_SIZE;
            int64_t y = oy + i / LEGACY_CHUNK_SIZE;
            for (const Direction* d : kDirections)
                if (startsRun(bits, *d) && !runIsCovered(&grid->lines, x, y, *d))
                    trace(layer, grid, x, y, *d);
        }
    });
}
