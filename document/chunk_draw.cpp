// Drawing one chunk: its elements once per visiting pass, then its cells as symbols (slots
// of the document) or stroke-font glyphs (characters), each at its cell centre.
#include <algorithm>
#include <bit>

#include "document/chunk.h"
#include "document/chunk_internal.h"
#include "document/document.h"
#include "document/glyph_table.h"
#include "document/symbol.h"
#include "drawing/painter.h"

// Highlight colour of what a pending edit touches, and "no highlight".
static constexpr int32_t kTouchedHighlight = 64;

namespace {

enum class ChunkDrawMode { Plain, Except, Highlighted };

struct ChunkDrawing {
    ChunkDrawMode mode;
    const Chunk* additions; // Highlighted
    const Chunk* removals;  // Except and Highlighted
};

// The rows and columns of a chunk whose cells are drawn: those inside reach.
struct ChunkCellRange {
    int64_t row0, row1; // first and last row
    uint16_t columns;   // bit i: column i
};

ChunkCellRange cellRangeOf(CellRect area, const CellRect* reach) {
    if (!reach) return ChunkCellRange{0, CHUNK_SIZE - 1, 0xFFFF};
    int64_t c0 = std::max<int64_t>(reach->x - area.x, 0);
    int64_t c1 = std::min<int64_t>(reach->x + reach->width - area.x, CHUNK_SIZE) - 1;
    int64_t r0 = std::max<int64_t>(reach->y - area.y, 0);
    int64_t r1 = std::min<int64_t>(reach->y + reach->height - area.y, CHUNK_SIZE) - 1;
    if (c0 > c1 || r0 > r1) return ChunkCellRange{0, -1, 0};
    auto columns = static_cast<uint16_t>(((1u << (c1 + 1)) - 1) & ~((1u << c0) - 1));
    return ChunkCellRange{r0, r1, columns};
}

} // namespace

static bool hasCodeAt(const Chunk* chunk, int64_t index) {
    return chunk && cellHasCode(chunk->cells[index]);
}

/*
 * The three drawings differ only in what they skip and how they tint: Except leaves out what
 * the removals hold, Highlighted tints what either side of the pending edit holds.
 */
static void drawChunk(Chunk* chunk, const ChunkDrawing& how, Painter* painter, Document* document,
                      bool halo, CellRect area, const CellRect* reach) {
    OvSize cell = painterGetCellSize(painter);
    painterSetExtraWidth(painter, halo ? 3 : 0);

    OvListIterator it;
    ovInitListIterator(&it, &chunk->elements);
    while (ovIterateListForward(&it)) {
        auto* element = static_cast<Element*>(ovGetListCurrent(&it));
        if (!elementMarkVisited(element)) continue;
        if (how.mode == ChunkDrawMode::Except && chunkContainsElement(how.removals, element))
            continue;
        if (how.mode == ChunkDrawMode::Highlighted) {
            bool touched = chunkContainsElement(how.additions, element) ||
                           chunkContainsElement(how.removals, element);
            painterSetHighlightColor(painter, touched ? kTouchedHighlight : COLOR_ID_NONE);
        }
        elementDraw(element, painter, halo);
    }

    if (!chunkHasCells(chunk)) return;
    // Only the cells with a code inside the reach, in index order: the code bits of each row
    // of the range, limited to its columns.
    ChunkCellRange range = cellRangeOf(area, reach);
    for (int64_t row = range.row0; row <= range.row1; row++)
        for (uint32_t bits = chunk->codeRows[row] & range.columns; bits; bits &= bits - 1) {
            int64_t index = chunkCellIndex(std::countr_zero(bits), row);
            Cell value = chunk->cells[index];
            if (how.mode == ChunkDrawMode::Except && hasCodeAt(how.removals, index)) continue;
            bool glyph = !cellIsSymbol(value);
            const Symbol* symbol =
                glyph ? appGetGlyph(value.code) : documentGetSymbol(document, value.code & 0x7F);
            if (!symbol) continue;
            if (how.mode == ChunkDrawMode::Highlighted) {
                bool touched = hasCodeAt(how.additions, index) || hasCodeAt(how.removals, index);
                painterSetHighlightColor(painter, touched ? kTouchedHighlight : COLOR_ID_NONE);
            }
            double x = static_cast<double>(area.x + index % CHUNK_SIZE);
            double y = static_cast<double>(area.y + index / CHUNK_SIZE);
            painterPushTransform(painter, x * cell.width, y * cell.height, 0, 1, 1);
            painterSetSymbolColor(painter, value.colour);
            // A glyph cell takes its colour for stroke and fill in every mode, not only when
            // highlighted: the file devices draw glyphs as text in the fill colour, which would
            // otherwise be whatever the previous cell or element left behind.
            if (glyph) {
                int32_t colour = painterResolveColorId(painter, value.colour);
                painterSetStrokeColor(painter, colour);
                painterSetFillColor(painter, colour);
            }
            symbolDraw(symbol, painter, glyph);
            painterPopTransform(painter);
        }
}

void chunkDraw(Chunk* chunk, Painter* painter, Document* document, bool halo, CellRect area,
               const CellRect* reach) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Plain, nullptr, nullptr}, painter, document, halo,
              area, reach);
}

void chunkDrawExcept(Chunk* chunk, const Chunk* removals, Painter* painter, Document* document,
                     bool halo, CellRect area, const CellRect* reach) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Except, nullptr, removals}, painter, document,
              halo, area, reach);
}

void chunkDrawHighlighted(Chunk* chunk, const Chunk* additions, const Chunk* removals,
                          Painter* painter, Document* document, bool halo, CellRect area,
                          const CellRect* reach) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Highlighted, additions, removals}, painter,
              document, halo, area, reach);
}
