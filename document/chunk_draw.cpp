// Drawing one chunk: its elements once per visiting pass, then its cells as symbols (slots
// of the document) or stroke-font glyphs (characters), each at its cell centre.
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

} // namespace

static bool hasCodeAt(const Chunk* chunk, int64_t index) {
    return chunk && cellHasCode(chunk->cells[index]);
}

/*
 * The three drawings differ only in what they skip and how they tint: Except leaves out what
 * the removals hold, Highlighted tints what either side of the pending edit holds.
 */
static void drawChunk(Chunk* chunk, const ChunkDrawing& how, Painter* painter, Document* document,
                      bool halo, CellRect area) {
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
    for (int64_t index = 0; index < CHUNK_CELL_COUNT; index++) {
        Cell value = chunk->cells[index];
        if (!cellHasCode(value)) continue;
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

void chunkDraw(Chunk* chunk, Painter* painter, Document* document, bool halo, CellRect area) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Plain, nullptr, nullptr}, painter, document, halo,
              area);
}

void chunkDrawExcept(Chunk* chunk, const Chunk* removals, Painter* painter, Document* document,
                     bool halo, CellRect area) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Except, nullptr, removals}, painter, document,
              halo, area);
}

void chunkDrawHighlighted(Chunk* chunk, const Chunk* additions, const Chunk* removals,
                          Painter* painter, Document* document, bool halo, CellRect area) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Highlighted, additions, removals}, painter,
              document, halo, area);
}
