// Drawing one chunk: its elements once per visiting pass, then its cells as symbols (slots
// of the document) or stroke-font glyphs (characters), each at its cell centre.
#include <algorithm>
#include <bit>

#include "document/chunk.h"
#include "document/chunk_internal.h"
#include "document/document.h"
#include "document/glyph_table.h"
#include "document/symbol.h"
#include "document/symbol_primitive.h"
#include "drawing/painter.h"
#include "drawing/text/text_device.h"

// Highlight colour of what a pending edit touches, and "no highlight".
static constexpr int32_t kTouchedHighlight = 64;

namespace {

enum class ChunkDrawMode { Plain, Except, Highlighted };

struct ChunkDrawing {
    ChunkDrawMode mode;
    const Chunk* additions; // Highlighted
    const Chunk* removals;  // Except and Highlighted
};

// The columns of each row of a chunk whose cells are inside reach.
struct ChunkCellRange {
    int64_t row0, row1; // first and last row
    uint16_t columns;   // bit i: column i
};

ChunkCellRange cellRangeOf(CellRect area, const ChunkDrawReach* reach) {
    if (!reach) return ChunkCellRange{0, CHUNK_SIZE - 1, 0xFFFF};
    const CellRect& r = reach->cells;
    int64_t c0 = std::max<int64_t>(r.x - area.x, 0);
    int64_t c1 = std::min<int64_t>(r.x + r.width - area.x, CHUNK_SIZE) - 1;
    int64_t r0 = std::max<int64_t>(r.y - area.y, 0);
    int64_t r1 = std::min<int64_t>(r.y + r.height - area.y, CHUNK_SIZE) - 1;
    if (c0 > c1 || r0 > r1) return ChunkCellRange{0, -1, 0};
    auto columns = static_cast<uint16_t>(((1u << (c1 + 1)) - 1) & ~((1u << c0) - 1));
    return ChunkCellRange{r0, r1, columns};
}

// The painter state a cell's drawing sets, each part left by the last cell that sets it.
enum CellStatePart : uint32_t {
    PART_SYMBOL_COLOUR, // the symbol colour and the tint
    PART_DEVICE,        // the colour the device last received (OpenGL's current colour)
    PART_INVERT,
    PART_WIDTH,
    PART_STROKE,     // the stroke's ColorId
    PART_STROKE_MIX, // the stroke colour mixed (kept when the stroke is set to none)
    PART_FILL,       // the fill's ColorId and whether it is on
    PART_FILL_MIX,
    PART_EDGE_FLAGS,
    PART_COUNT,
};

constexpr uint32_t partBit(CellStatePart part) {
    return 1u << part;
}
constexpr uint32_t ALL_PARTS = (1u << PART_COUNT) - 1;

/*
 * What one primitive sets (CellStatePart bits) after the InvertBlack flag; a cell colour
 * none mixes nothing.
 */
uint32_t primitiveParts(const Primitive* primitive, bool colourNone) {
    auto mixes = [colourNone](int32_t colorId) {
        if (colorId == PAINTER_COLOR_FOREGROUND) return !colourNone;
        return colorId != PAINTER_COLOR_NONE;
    };
    uint32_t styled = partBit(PART_WIDTH) | partBit(PART_STROKE) | partBit(PART_DEVICE);
    uint32_t filled = styled | partBit(PART_FILL);
    int32_t stroke, fill;
    switch (primitive->kind) {
    case PRIMITIVE_KIND_LINE:
        return styled | (mixes(reinterpret_cast<const LinePrimitive*>(primitive)->color)
                             ? partBit(PART_STROKE_MIX)
                             : 0);
    case PRIMITIVE_KIND_CIRCLE:
        stroke = reinterpret_cast<const CirclePrimitive*>(primitive)->strokeColor;
        fill = reinterpret_cast<const CirclePrimitive*>(primitive)->fillColor;
        break;
    case PRIMITIVE_KIND_RECT:
        stroke = reinterpret_cast<const RectPrimitive*>(primitive)->strokeColor;
        fill = reinterpret_cast<const RectPrimitive*>(primitive)->fillColor;
        break;
    case PRIMITIVE_KIND_TRIANGLE:
        stroke = reinterpret_cast<const TrianglePrimitive*>(primitive)->strokeColor;
        fill = reinterpret_cast<const TrianglePrimitive*>(primitive)->fillColor;
        filled |= partBit(PART_EDGE_FLAGS);
        break;
    default:
        return 0; // drawn as nothing
    }
    return filled | (mixes(stroke) ? partBit(PART_STROKE_MIX) : 0) |
           (mixes(fill) ? partBit(PART_FILL_MIX) : 0);
}

/*
 * What drawing a cell sets on a screen painter outside a halo, as in drawCell and
 * symbolDraw: the parts it sets at all (low half), and those it sets before its first
 * drawing call (high half), which whatever cells before it left cannot show through. The
 * setters before a drawing call read only the stroke and fill mixes, which are parts of
 * their own. Bit 31: the entry is made.
 */
uint32_t cellParts(const Symbol* symbol, bool glyph, bool colourNone) {
    uint32_t parts = partBit(PART_SYMBOL_COLOUR), before = 0;
    // A glyph cell sets stroke and fill to its own colour before its symbol draws.
    if (glyph)
        parts |= partBit(PART_STROKE) | partBit(PART_FILL) | partBit(PART_DEVICE) |
                 (colourNone ? 0 : partBit(PART_STROKE_MIX) | partBit(PART_FILL_MIX));
    bool drawing = false;
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(&symbol->primitives));
    while (ovIterateListForward(&it)) {
        uint32_t own =
            primitiveParts(static_cast<const Primitive*>(ovGetListCurrent(&it)), colourNone);
        parts |= partBit(PART_INVERT) | own;
        if (own && !drawing) {
            before = parts;
            drawing = true;
        }
    }
    if (!drawing) before = parts;
    return parts | before << 16 | 1u << 31;
}

} // namespace

static bool hasCodeAt(const Chunk* chunk, int64_t index) {
    return chunk && cellHasCode(chunk->cells[index]);
}

/*
 * The symbol a cell of the code draws with, or null for none.
 */
static const Symbol* codeSymbol(CellCode code, Document* document, bool* glyph) {
    *glyph = !cellIsSymbol(cellMake(code, 0));
    return *glyph ? appGetGlyph(code) : documentGetSymbol(document, code & 0x7F);
}

/*
 * The symbol cell index draws with, or null when it draws nothing.
 */
static const Symbol* cellSymbol(const Chunk* chunk, const ChunkDrawing& how, int64_t index,
                                Document* document, bool* glyph) {
    if (how.mode == ChunkDrawMode::Except && hasCodeAt(how.removals, index)) return nullptr;
    return codeSymbol(chunk->cells[index].code, document, glyph);
}

static void drawCell(const Chunk* chunk, const ChunkDrawing& how, int64_t index,
                     const Symbol* symbol, bool glyph, Painter* painter, CellRect area) {
    Cell value = chunk->cells[index];
    if (how.mode == ChunkDrawMode::Highlighted) {
        bool touched = hasCodeAt(how.additions, index) || hasCodeAt(how.removals, index);
        painterSetHighlightColor(painter, touched ? kTouchedHighlight : COLOR_ID_NONE);
    }
    OvSize cell = painterGetCellSize(painter);
    double x = static_cast<double>(area.x + index % CHUNK_SIZE);
    double y = static_cast<double>(area.y + index / CHUNK_SIZE);
    painterPushTransform(painter, x * cell.width, y * cell.height, 0, 1, 1);
    painterSetSymbolColor(painter, value.colour);
    // A glyph cell takes its colour for stroke and fill in every mode, not only when
    // highlighted: the file devices draw glyphs as text in the fill colour, which would
    // otherwise be whatever the previous cell or element left behind. A halo keeps the
    // caller's colours: the selection's glow has its own, and the cells after a glyph
    // would glow in the glyph's colour.
    if (glyph && painterGetExtraWidth(painter) == 0) {
        int32_t colour = painterResolveColorId(painter, value.colour);
        painterSetStrokeColor(painter, colour);
        painterSetFillColor(painter, colour);
    }
    symbolDraw(symbol, painter, glyph);
    painterPopTransform(painter);
}

/*
 * The stroke and fill as painterSetStrokeColor and painterSetFillColor leave them, without
 * telling the device.
 */
static void setStrokeState(Painter* painter, int32_t colorId) {
    painter->strokeColorId = colorId;
    if (colorId != PAINTER_COLOR_NONE) painterMixColor(painter, &painter->strokeColor, colorId);
}

static void setFillState(Painter* painter, int32_t colorId) {
    painter->fillColorId = colorId;
    if (colorId == PAINTER_COLOR_NONE) {
        painter->flags &= ~PAINTER_FLAG_FILL;
        return;
    }
    painter->flags |= PAINTER_FLAG_FILL;
    painterMixColor(painter, &painter->fillColor, colorId);
}

/*
 * Sets the parts of the painter state that drawing the cell at index would leave, the way
 * drawCell, symbolDraw and the primitives' styles set them on a screen painter outside a
 * halo, without drawing and without the device: the other parts are kept.
 */
static void setCellParts(const Chunk* chunk, const ChunkDrawing& how, int64_t index,
                         const Symbol* symbol, bool glyph, Painter* painter, uint32_t parts) {
    Painter kept = *painter;
    Cell value = chunk->cells[index];
    if (how.mode == ChunkDrawMode::Highlighted) {
        bool touched = hasCodeAt(how.additions, index) || hasCodeAt(how.removals, index);
        painter->highlightColorId = touched ? kTouchedHighlight : COLOR_ID_NONE;
    }
    painter->symbolColorId = value.colour;
    if (glyph) {
        int32_t colour = painterResolveColorId(painter, value.colour);
        setStrokeState(painter, colour);
        setFillState(painter, colour);
    }
    double u = painterGetUnit(painter);
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(&symbol->primitives));
    while (ovIterateListForward(&it)) {
        painter->invertBlack = symbol->invertBlack != 0 ? 1 : 0;
        const auto* primitive = static_cast<const Primitive*>(ovGetListCurrent(&it));
        double width;
        int32_t stroke, fill;
        const TrianglePrimitive* triangle = nullptr;
        switch (primitive->kind) {
        case PRIMITIVE_KIND_LINE: {
            const auto* line = reinterpret_cast<const LinePrimitive*>(primitive);
            painter->lineWidth = u * line->width;
            setStrokeState(painter, painterResolveColorId(painter, line->color));
            continue;
        }
        case PRIMITIVE_KIND_CIRCLE: {
            const auto* circle = reinterpret_cast<const CirclePrimitive*>(primitive);
            width = circle->width, stroke = circle->strokeColor, fill = circle->fillColor;
            break;
        }
        case PRIMITIVE_KIND_RECT: {
            const auto* rect = reinterpret_cast<const RectPrimitive*>(primitive);
            width = rect->width, stroke = rect->strokeColor, fill = rect->fillColor;
            break;
        }
        case PRIMITIVE_KIND_TRIANGLE:
            triangle = reinterpret_cast<const TrianglePrimitive*>(primitive);
            width = triangle->width, stroke = triangle->strokeColor, fill = triangle->fillColor;
            break;
        default:
            continue;
        }
        painter->lineWidth = u * width;
        setStrokeState(painter, painterResolveColorId(painter, stroke));
        if (triangle) {
            uint32_t flags = (triangle->edgeFlagA ? PAINTER_FLAG_EDGE_A : 0u) |
                             (triangle->edgeFlagB ? PAINTER_FLAG_EDGE_B : 0u) |
                             (triangle->edgeFlagC ? PAINTER_FLAG_EDGE_C : 0u);
            uint32_t edges = PAINTER_FLAG_EDGE_A | PAINTER_FLAG_EDGE_B | PAINTER_FLAG_EDGE_C;
            painter->flags = (painter->flags & ~edges) | flags;
        }
        setFillState(painter, painterResolveColorId(painter, fill));
    }
    // Back what the cell is not the last to set.
    auto keep = [parts](CellStatePart part) { return !(parts & partBit(part)); };
    if (keep(PART_SYMBOL_COLOUR)) {
        painter->highlightColorId = kept.highlightColorId;
        painter->symbolColorId = kept.symbolColorId;
    }
    if (keep(PART_INVERT)) painter->invertBlack = kept.invertBlack;
    if (keep(PART_WIDTH)) painter->lineWidth = kept.lineWidth;
    if (keep(PART_STROKE)) painter->strokeColorId = kept.strokeColorId;
    if (keep(PART_STROKE_MIX)) painter->strokeColor = kept.strokeColor;
    auto keepFlags = [&](uint32_t bits) {
        painter->flags = (painter->flags & ~bits) | (kept.flags & bits);
    };
    if (keep(PART_FILL)) {
        painter->fillColorId = kept.fillColorId;
        keepFlags(PAINTER_FLAG_FILL);
    }
    if (keep(PART_FILL_MIX)) painter->fillColor = kept.fillColor;
    if (keep(PART_EDGE_FLAGS))
        keepFlags(PAINTER_FLAG_EDGE_A | PAINTER_FLAG_EDGE_B | PAINTER_FLAG_EDGE_C);
}

/*
 * The parts drawing the cell at index sets (cellParts), learnt once per code and colour kind.
 */
static uint32_t partsOf(const Chunk* chunk, const ChunkDrawing& how, int64_t index,
                        Document* document, ChunkDrawReach* reach) {
    Cell value = chunk->cells[index];
    bool none = value.colour == PAINTER_COLOR_NONE;
    uint32_t& parts = reach->parts[value.code][none];
    if (!parts) {
        bool glyph = false;
        const Symbol* symbol = cellSymbol(chunk, how, index, document, &glyph);
        parts = symbol ? cellParts(symbol, glyph, none) : 1u << 31;
    }
    return parts;
}

/*
 * Draws, of the cells between the drawn cells from and to (indices, both left out), those
 * whose painter state a later drawing call would see: for each part of the state the last
 * cell that sets it, found from to backwards, unless the cell to sets it before it draws.
 * Drawn in index order they leave the painter and the device as drawing every cell would:
 * each part is set by its last setter alone, from that cell's colour and symbol, the mixed
 * colours with the tint the same cell sets first. Their marks fall outside the reach.
 */
static void drawSkipped(const Chunk* chunk, const ChunkDrawing& how, Painter* painter,
                        Document* document, CellRect area, ChunkDrawReach* reach, int64_t from,
                        int64_t to) {
    if (to - from < 2) return;
    int64_t first = from + 1, last = to - 1;
    // The parts the drawn cell to sets before it draws need no earlier setter.
    uint32_t wanted = ALL_PARTS;
    if (to < CHUNK_CELL_COUNT) wanted &= ~(partsOf(chunk, how, to, document, reach) >> 16);
    uint32_t found = 0;
    int64_t setter[PART_COUNT];
    for (int64_t row = last / CHUNK_SIZE; row >= first / CHUNK_SIZE && found != wanted; row--) {
        int64_t c0 = row == first / CHUNK_SIZE ? first % CHUNK_SIZE : 0;
        int64_t c1 = row == last / CHUNK_SIZE ? last % CHUNK_SIZE : CHUNK_SIZE - 1;
        uint32_t bits = chunk->codeRows[row] & ((2u << c1) - 1) & ~((1u << c0) - 1);
        for (; bits && found != wanted; bits &= ~(1u << (31 - std::countl_zero(bits)))) {
            int64_t index = chunkCellIndex(31 - std::countl_zero(bits), row);
            if (how.mode == ChunkDrawMode::Except && hasCodeAt(how.removals, index)) continue;
            uint32_t fresh = partsOf(chunk, how, index, document, reach) & wanted & ~found;
            found |= fresh;
            for (; fresh; fresh &= fresh - 1)
                setter[std::countr_zero(fresh)] = index;
        }
    }
    // Each setter in index order with the parts it leaves: the one that leaves what the device
    // last received is drawn, the others are only set.
    int64_t order[PART_COUNT];
    int64_t count = 0;
    for (uint32_t set = found; set; set &= set - 1)
        order[count++] = setter[std::countr_zero(set)];
    std::sort(order, order + count);
    count = std::unique(order, order + count) - order;
    for (int64_t i = 0; i < count; i++) {
        uint32_t parts = 0;
        for (uint32_t set = found; set; set &= set - 1)
            if (setter[std::countr_zero(set)] == order[i]) parts |= set & -set;
        bool glyph = false;
        const Symbol* symbol = cellSymbol(chunk, how, order[i], document, &glyph);
        if (parts & partBit(PART_DEVICE))
            drawCell(chunk, how, order[i], symbol, glyph, painter, area);
        else
            setCellParts(chunk, how, order[i], symbol, glyph, painter, parts);
    }
}

/*
 * The painter state drawCell leaves for the cell at index, without drawing it.
 */
static void setCellColours(const Chunk* chunk, const ChunkDrawing& how, int64_t index, bool glyph,
                           Painter* painter) {
    Cell value = chunk->cells[index];
    if (how.mode == ChunkDrawMode::Highlighted) {
        bool touched = hasCodeAt(how.additions, index) || hasCodeAt(how.removals, index);
        painterSetHighlightColor(painter, touched ? kTouchedHighlight : COLOR_ID_NONE);
    }
    painterSetSymbolColor(painter, value.colour);
    if (glyph && painterGetExtraWidth(painter) == 0) {
        int32_t colour = painterResolveColorId(painter, value.colour);
        painterSetStrokeColor(painter, colour);
        painterSetFillColor(painter, colour);
    }
}

// How the text device shows each cell code, worked out once per drawing (per chunk without
// a reach): the low byte the character (0 for one the device does not print).
constexpr uint32_t TEXT_KIND_KNOWN = 1u << 8, TEXT_KIND_GLYPH = 1u << 9, TEXT_KIND_DRAWN = 1u << 10;

static void learnTextKinds(uint16_t kinds[256], Document* document) {
    for (int32_t code = 0; code < 256; code++) {
        bool glyph = false;
        const Symbol* symbol = codeSymbol(static_cast<CellCode>(code), document, &glyph);
        auto byte = static_cast<uint8_t>(symbol ? symbolGetAscii(symbol) : 0);
        kinds[code] = static_cast<uint16_t>(TEXT_KIND_KNOWN | (glyph ? TEXT_KIND_GLYPH : 0) |
                                            (symbol ? TEXT_KIND_DRAWN : 0) |
                                            (byte >= 32 && byte <= 126 ? byte : 0));
    }
}

/*
 * On the text device a cell is only its symbol's character, put where drawing it would put
 * it: the chunk's cells go straight into the grid in index order, so a later cell on the
 * same place still wins. The painter is then left as drawing every cell would leave it: the
 * colours of the last cell drawn, the stroke and fill of the last glyph and the mixed colours
 * of the last glyph with a colour, set in index order (each sets its tint first). False when
 * the device cannot place the cells; then they are drawn one by one.
 */
static bool drawCellsAsText(const Chunk* chunk, const ChunkDrawing& how, Painter* painter,
                            Document* document, CellRect area, ChunkDrawReach* reach) {
    int64_t columns[CHUNK_SIZE];
    char* rows[CHUNK_SIZE];
    if (!textDevicePlaceCells(painter, area.x, area.y, CHUNK_SIZE, columns, rows)) return false;
    uint16_t ownKinds[256];
    uint16_t* kinds = reach ? reach->textKinds : ownKinds;
    if (!reach || !kinds[0]) learnTextKinds(kinds, document);
    const Cell* cells = chunk->cells;
    // The columns the grid holds, and of each row the cells not left out (the removals'
    // code bits are exact, as every chunk's are). The places are copied where the grid's
    // bytes cannot reach them, so that writing a byte does not make them read again.
    bool except = how.mode == ChunkDrawMode::Except;
    int64_t at[CHUNK_SIZE];
    uint32_t placed = 0;
    for (int64_t i = 0; i < CHUNK_SIZE; i++) {
        at[i] = columns[i];
        if (columns[i] >= 0) placed |= 1u << i;
    }
    for (int64_t row = 0; row < CHUNK_SIZE; row++) {
        char* line = rows[row];
        if (!line) continue;
        uint32_t bits = chunk->codeRows[row] & placed;
        if (except && how.removals) bits &= ~static_cast<uint32_t>(how.removals->codeRows[row]);
        const Cell* rowCells = cells + chunkCellIndex(0, row);
        auto put = [&](int64_t column) {
            auto byte = static_cast<char>(kinds[rowCells[column].code] & 0xFF);
            if (byte) line[at[column]] = byte;
        };
        if (bits == 0xFFFF) {
            for (int64_t column = 0; column < CHUNK_SIZE; column++)
                put(column);
        } else {
            for (; bits; bits &= bits - 1)
                put(std::countr_zero(bits));
        }
    }
    // The last cell drawn, the last glyph, and the last glyph whose colour mixes, found
    // backwards; those that are the same cell are set once.
    int64_t last = -1, glyph = -1, mixed = -1;
    for (int64_t row = CHUNK_SIZE - 1; row >= 0 && mixed < 0; row--)
        for (uint32_t bits = chunk->codeRows[row]; bits && mixed < 0;
             bits &= ~(1u << (31 - std::countl_zero(bits)))) {
            int64_t index = chunkCellIndex(31 - std::countl_zero(bits), row);
            if (except && hasCodeAt(how.removals, index)) continue;
            uint16_t kind = kinds[cells[index].code];
            if (!(kind & TEXT_KIND_DRAWN)) continue;
            if (last < 0) last = index;
            if (!(kind & TEXT_KIND_GLYPH)) continue;
            if (glyph < 0) glyph = index;
            if (cells[index].colour != PAINTER_COLOR_NONE) mixed = index;
        }
    if (mixed >= 0 && mixed != glyph) setCellColours(chunk, how, mixed, true, painter);
    if (glyph >= 0 && glyph != last) setCellColours(chunk, how, glyph, true, painter);
    if (last >= 0) setCellColours(chunk, how, last, last == glyph, painter);
    return true;
}

/*
 * The three drawings differ only in what they skip and how they tint: Except leaves out what
 * the removals hold, Highlighted tints what either side of the pending edit holds.
 */
static void drawChunk(Chunk* chunk, const ChunkDrawing& how, Painter* painter, Document* document,
                      bool halo, CellRect area, ChunkDrawReach* reach) {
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
    if (painterGetKind(painter) == PAINTER_KIND_TEXT) {
        if (drawCellsAsText(chunk, how, painter, document, area, reach)) return;
        reach = nullptr; // a text drawing skips no cells
    }
    // The cells with a code in index order: those inside the reach are drawn, of the others
    // only what the painter would still show of them.
    ChunkCellRange range = cellRangeOf(area, reach);
    int64_t drawn = -1; // the last cell drawn
    for (int64_t row = range.row0; row <= range.row1; row++)
        for (uint32_t bits = chunk->codeRows[row] & range.columns; bits; bits &= bits - 1) {
            int64_t index = chunkCellIndex(std::countr_zero(bits), row);
            bool glyph = false;
            const Symbol* symbol = cellSymbol(chunk, how, index, document, &glyph);
            if (!symbol) continue;
            if (reach) drawSkipped(chunk, how, painter, document, area, reach, drawn, index);
            drawCell(chunk, how, index, symbol, glyph, painter, area);
            drawn = index;
        }
    if (reach) drawSkipped(chunk, how, painter, document, area, reach, drawn, CHUNK_CELL_COUNT);
}

void chunkDrawReachInit(ChunkDrawReach* reach, CellRect cells) {
    reach->cells = cells;
    std::fill(&reach->parts[0][0], &reach->parts[0][0] + 2 * 256, 0u);
    std::fill(reach->textKinds, reach->textKinds + 256, uint16_t{0});
}

void chunkDraw(Chunk* chunk, Painter* painter, Document* document, bool halo, CellRect area,
               ChunkDrawReach* reach) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Plain, nullptr, nullptr}, painter, document, halo,
              area, reach);
}

void chunkDrawExcept(Chunk* chunk, const Chunk* removals, Painter* painter, Document* document,
                     bool halo, CellRect area, ChunkDrawReach* reach) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Except, nullptr, removals}, painter, document,
              halo, area, reach);
}

void chunkDrawHighlighted(Chunk* chunk, const Chunk* additions, const Chunk* removals,
                          Painter* painter, Document* document, bool halo, CellRect area,
                          ChunkDrawReach* reach) {
    drawChunk(chunk, ChunkDrawing{ChunkDrawMode::Highlighted, additions, removals}, painter,
              document, halo, area, reach);
}
