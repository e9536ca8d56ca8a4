// The reader of the Layer section's chunk blocks with their cells and edges; also the
// clipboard's fragment reader. Whatever the model cannot hold is dropped here, value by
// value, and reported once as erased contents.
#include <bit>
#include <cmath>
#include <vector>

#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "document/read_budget.h"
#include "document/reader_message.h"
#include "document/text_format.h"
#include "document/text_format_internal.h"
#include "foundation/base64.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "foundation/tree.h"

namespace {

// Beyond this no origin can hold a cell the layer accepts, and sums with a row or column
// index stay far from the int64 limits.
constexpr double ORIGIN_LIMIT = 4.0 * ELEMENT_COORDINATE_LIMIT;

OvString* newStringOfView(std::string_view text) {
    return ovNewStringWithFormat("%.*s", static_cast<int>(text.size()), text.data());
}

/*
 * Half away from zero, the rounding of every position to a cell.
 */
int64_t roundHalfAway(double v) {
    return static_cast<int64_t>(std::round(v));
}

/*
 * The second and third words of a line, as numbers.
 */
void readPair(std::string_view text, double* x, double* y) {
    size_t a = docSkipSpace(text, docSkipWord(text, docSkipSpace(text, 0)));
    size_t aEnd = docSkipWord(text, a);
    size_t b = docSkipSpace(text, aEnd);
    *x = docParseDouble(text.substr(a, aEnd - a));
    *y = docParseDouble(text.substr(b, docSkipWord(text, b) - b));
}

std::string_view secondWord(std::string_view text) {
    size_t a = docSkipSpace(text, docSkipWord(text, docSkipSpace(text, 0)));
    return text.substr(a, docSkipWord(text, a) - a);
}

std::string_view firstWord(std::string_view text) {
    size_t a = docSkipSpace(text, 0);
    return text.substr(a, docSkipWord(text, a) - a);
}

/*
 * Flags were once written signed: a negative number is read as the same 32 bits.
 */
uint32_t flagsOfWord(std::string_view word) {
    int64_t v = docParseInt(word);
    if (v < INT32_MIN) return 0;
    if (v > static_cast<int64_t>(UINT32_MAX)) return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

/*
 * One decoded Data or Color line into the cells from the origin on, row by row from the
 * bottom; the chunk size bounds the rows and the decoded bytes bound everything.
 */
struct CellsTarget {
    Layer* layer;
    bool originValid;
    int64_t ox;
    int64_t oy;
    int64_t chunkSize;
    bool rightHanded;
};

bool cellPlace(const CellsTarget& t, int64_t index, int64_t* x, int64_t* y) {
    int64_t row = index / t.chunkSize, column = index % t.chunkSize;
    if (row >= t.chunkSize) return false;
    *x = t.ox + column;
    *y = t.rightHanded ? t.oy + row : -(t.oy + row);
    return true;
}

bool cellPlaceIsValid(int64_t x, int64_t y) {
    auto limit = static_cast<int64_t>(ELEMENT_COORDINATE_LIMIT);
    return x >= -limit && x <= limit && y >= -limit && y <= limit;
}

/*
 * The bytes of a Base64 word into bytes, whose storage is reused from line to line.
 */
void decodeWord(std::string_view word, std::vector<uint8_t>* bytes) {
    bytes->resize(
        static_cast<size_t>(ovBase64DecodedLength(word.data(), static_cast<int64_t>(word.size()))));
    if (!bytes->empty())
        ovDecodeBytesBase64(word.data(), static_cast<int64_t>(word.size()), bytes->data());
}

/*
 * The cells a block finds before its Data line: when the block is exactly one chunk of the
 * layer, that chunk is looked up once instead of once per cell.
 */
struct ExistingCells {
    const CellsTarget& target;
    bool wholeChunk;
    const Chunk* chunk;
    CellRect area;

    explicit ExistingCells(const CellsTarget& t) : target(t), wholeChunk(false), chunk(nullptr) {
        wholeChunk = t.originValid && t.rightHanded && t.chunkSize == CHUNK_SIZE &&
                     t.ox % CHUNK_SIZE == 0 && t.oy % CHUNK_SIZE == 0 &&
                     cellPlaceIsValid(t.ox, t.oy);
        if (!wholeChunk) return;
        area = CellRect{t.ox, t.oy, CHUNK_SIZE, CHUNK_SIZE};
        OvTreeIterator it;
        chunk = layerChunkAt(t.layer, &it, static_cast<double>(t.ox), static_cast<double>(t.oy),
                             nullptr);
    }

    Cell at(int64_t x, int64_t y) const {
        if (!wholeChunk) return layerGetCell(target.layer, x, y);
        if (!chunk) return Cell{};
        return chunkGetCell(chunk, x, y, area);
    }
};

/*
 * The most chunks, each with its own cells, that a Data and a Color line of that many bytes
 * can make: the bytes fill rows of the chunk size, and a run of cells meets at most one
 * square more than it fills.
 */
int64_t worstCellsCost(const CellsTarget& t, size_t bytes) {
    if (t.chunkSize <= 0 || bytes == 0) return 0;
    int64_t n = static_cast<int64_t>(bytes);
    if (n / t.chunkSize >= t.chunkSize) n = t.chunkSize * t.chunkSize;
    int64_t columns = n < t.chunkSize ? n : t.chunkSize;
    int64_t rows = n / t.chunkSize + (n % t.chunkSize != 0);
    int64_t squares = (columns / CHUNK_SIZE + 2) * (rows / CHUNK_SIZE + 2);
    if (squares > n) squares = n;
    return squares * (READ_COST_CHUNK + READ_COST_CELL_ARRAY);
}

// Per code byte: bit 0 a code that is stored, bit 1 a code that is dropped (0 is neither).
struct CodeKinds {
    uint8_t of[256];
    CodeKinds() : of() {
        for (uint32_t code = 1; code < 256; code++)
            of[code] = cellCodeIsStorable(code) ? 1 : 2;
    }
};

/*
 * applyCells for a block that is one whole chunk with every place valid: the places are
 * the indices themselves, so the cells to write are found row by row as bit masks (a code
 * of its own, or recoloured over a cell that has one) and only those are visited.
 */
void applyWholeChunkCells(const CellsTarget& t, const ExistingCells& existing,
                          const std::vector<uint8_t>* codes, const std::vector<uint8_t>* colours,
                          bool* codeErased, bool* colourErased) {
    size_t codeCount = codes ? codes->size() : 0, colourCount = colours ? colours->size() : 0;
    if (codeCount > CHUNK_CELL_COUNT) codeCount = CHUNK_CELL_COUNT;
    if (colourCount > CHUNK_CELL_COUNT) colourCount = CHUNK_CELL_COUNT;
    const uint8_t* codeBytes = codeCount ? codes->data() : nullptr;
    const uint8_t* colourBytes = colourCount ? colours->data() : nullptr;
    // A chunk still on the shared blank cells has none to recolour.
    const Cell* before =
        existing.chunk && chunkHasCells(existing.chunk) ? existing.chunk->cells : nullptr;
    Cell gathered[CHUNK_CELL_COUNT];
    uint16_t rows[CHUNK_SIZE] = {};
    bool erased = false, recoloured = false;
    for (size_t j = 0; j < static_cast<size_t>(CHUNK_SIZE); j++) {
        uint32_t own = 0, kept = 0;
        if ((j + 1) * CHUNK_SIZE <= codeCount) {
            // A whole row of codes: the masks without a branch per cell.
            static const CodeKinds kinds;
            const uint8_t* row = codeBytes + j * CHUNK_SIZE;
            uint32_t dropped = 0;
            for (uint32_t i = 0; i < static_cast<uint32_t>(CHUNK_SIZE); i++) {
                uint32_t kind = kinds.of[row[i]];
                own |= (kind & 1) << i;
                dropped |= kind >> 1;
            }
            erased |= dropped != 0;
        } else {
            for (size_t i = 0; i < static_cast<size_t>(CHUNK_SIZE); i++) {
                size_t index = j * CHUNK_SIZE + i;
                uint8_t code = index < codeCount ? codeBytes[index] : 0;
                bool storable = cellCodeIsStorable(code);
                erased |= !storable;
                if (code != 0 && storable) own |= 1u << i;
            }
        }
        if (before)
            for (size_t i = 0; i < static_cast<size_t>(CHUNK_SIZE); i++) {
                size_t index = j * CHUNK_SIZE + i;
                if (!(own >> i & 1) && index < colourCount && cellHasCode(before[index]))
                    kept |= 1u << i;
            }
        for (uint32_t bits = own | kept; bits; bits &= bits - 1) {
            size_t i = static_cast<size_t>(std::countr_zero(bits));
            size_t index = j * CHUNK_SIZE + i;
            CellCode code = own >> i & 1 ? codeBytes[index] : before[index].code;
            int32_t colour = 0;
            if (index < colourCount) {
                uint8_t byte = colourBytes[index];
                recoloured |= byte >= COLOR_ID_COUNT;
                colour = cellColorForStorage(byte);
            }
            gathered[index] = cellMake(code, colour);
        }
        rows[j] = static_cast<uint16_t>(own | kept);
    }
    *codeErased = erased;
    *colourErased = recoloured;
    layerSetChunkCodes(t.layer, t.ox, t.oy, gathered, rows);
}

/*
 * A Data line and the Color line after it, as reading them one after the other would leave
 * the cells: Data sets each code with colour 0, Color then recolours whatever cell stands at
 * each place. Done in one pass, each cell is set once. Either may be absent. Reports whether
 * a code had to be dropped or a colour corrected.
 */
void applyCells(const CellsTarget& t, const std::vector<uint8_t>* codes,
                const std::vector<uint8_t>* colours, bool* codeErased, bool* colourErased) {
    *codeErased = *colourErased = false;
    if (t.chunkSize <= 0) return;
    ExistingCells existing(t);
    if (existing.wholeChunk && cellPlaceIsValid(t.ox + CHUNK_SIZE - 1, t.oy + CHUNK_SIZE - 1)) {
        applyWholeChunkCells(t, existing, codes, colours, codeErased, colourErased);
        return;
    }
    // A block that is one chunk gathers its cells and hands them over at once.
    Cell gathered[CHUNK_CELL_COUNT];
    uint16_t rows[CHUNK_SIZE] = {};
    size_t n = codes ? codes->size() : 0;
    if (colours && colours->size() > n) n = colours->size();
    for (size_t index = 0; index < n; index++) {
        int64_t x, y;
        if (!cellPlace(t, static_cast<int64_t>(index), &x, &y)) break;
        uint8_t code = codes && index < codes->size() ? (*codes)[index] : 0;
        bool recolour = colours && index < colours->size();
        bool placeValid = t.originValid && cellPlaceIsValid(x, y);
        if (code != 0 && (!placeValid || !cellCodeIsStorable(code))) {
            *codeErased = true;
            code = 0;
        }
        if (!placeValid || (code == 0 && !recolour)) continue;
        if (code == 0) {
            Cell cell = existing.at(x, y);
            if (!cellHasCode(cell)) continue;
            code = cell.code;
        }
        int32_t colour = 0;
        if (recolour) {
            uint8_t byte = (*colours)[index];
            if (byte >= COLOR_ID_COUNT) *colourErased = true;
            colour = cellColorForStorage(byte);
        }
        if (existing.wholeChunk) {
            gathered[index] = cellMake(code, colour);
            rows[index / CHUNK_SIZE] =
                static_cast<uint16_t>(rows[index / CHUNK_SIZE] | 1u << index % CHUNK_SIZE);
            continue;
        }
        layerSetCell(t.layer, cellMake(code, colour), x, y);
    }
    if (existing.wholeChunk) layerSetChunkCodes(t.layer, t.ox, t.oy, gathered, rows);
}

} // namespace

/*
 * A block that is no Chunk is reported and skipped to its "End Chunk"; inside a chunk every
 * line is one value or an Edge block. Whatever the lines make is charged to the read's
 * budget; once it is spent the reading stops where it is, and the message says why.
 */
void layerReadChunks(Layer* layer, OvBufferIterator* iterator, int64_t chunkSize, bool rightHanded,
                     int64_t version, OvList* messages) {
    DocReadBudgetScope budget(iterator);
    std::string text;
    std::vector<uint8_t> codesBytes, colourBytes;
    while (docReadBlockText(iterator, "Section", messages, false, &text)) {
        std::string_view word = firstWord(text);
        if (word != "Chunk") {
            readMessageAddString(messages, iterator->lineNumber, READ_MESSAGE_UNKNOWN_GROUP,
                                 newStringOfView(word), false);
            while (docReadBlockText(iterator, "Chunk", messages, true, &text)) {
            }
            continue;
        }
        double x, y;
        readPair(text, &x, &y);
        CellsTarget target{layer, false, 0, 0, chunkSize, rightHanded};
        if (std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= ORIGIN_LIMIT &&
            std::fabs(y) <= ORIGIN_LIMIT) {
            target.originValid = true;
            target.ox = roundHalfAway(x);
            target.oy = roundHalfAway(y);
        }
        // A Data line waits for the next line: when that is the Color line, both are put
        // into the cells in one pass.
        std::vector<uint8_t>& pendingCodes = codesBytes;
        bool pending = false;
        uint64_t pendingLine = 0;
        auto flush = [&](const std::vector<uint8_t>* colours, uint64_t line) {
            bool codeErased, colourErased;
            const std::vector<uint8_t>* codes = pending ? &pendingCodes : nullptr;
            pending = false;
            size_t bytes = codes ? codes->size() : 0;
            if (colours && colours->size() > bytes) bytes = colours->size();
            if (!docReadBudgetAllows(worstCellsCost(target, bytes))) return;
            applyCells(target, codes, colours, &codeErased, &colourErased);
            docChargeRead(0);
            if (codeErased) docReportErased(messages, pendingLine);
            if (colourErased) docReportErased(messages, line);
        };
        while (!docReadBudgetSpent()) {
            if (!docReadBlockText(iterator, "Chunk", messages, false, &text)) break;
            uint64_t at = iterator->lineNumber;
            std::string_view key = firstWord(text);
            if (key == "Color") {
                decodeWord(secondWord(text), &colourBytes);
                flush(&colourBytes, at);
                continue;
            }
            if (pending) flush(nullptr, pendingLine);
            if (key == "Data") {
                decodeWord(secondWord(text), &pendingCodes);
                pending = true;
                pendingLine = at;
            } else if (key == "Edge") {
                layerReadEdge(layer, iterator, rightHanded, version, messages);
            } else {
                readMessageAddString(messages, at, READ_MESSAGE_UNEXPECTED_KEY,
                                     newStringOfView(key), false);
            }
        }
        if (pending && !docReadBudgetSpent()) flush(nullptr, pendingLine);
        if (docReadBudgetSpent()) {
            docReportTooLarge(messages, iterator->lineNumber);
            break;
        }
    }
}

/*
 * The points are made when the block has ended and both joins are known, so that a block
 * with one join, or one whose edge is refused, leaves no point without an edge behind.
 * Every edge gets its own two points: reading never shares points between edges.
 */
void layerReadEdge(Layer* layer, OvBufferIterator* iterator, bool rightHanded, int64_t version,
                   OvList* messages) {
    int64_t colour = 0, thickness = LINE_THICKNESS_THIN, startHead = 0, endHead = 0;
    uint32_t flags = 0;
    bool haveStart = false, haveEnd = false;
    double sx = 0, sy = 0, ex = 0, ey = 0;
    // The line of each value, so that a report names the line that holds the problem.
    uint64_t startLine = 0, endLine = 0, colourLine = 0, thicknessLine = 0, startHeadLine = 0,
             endHeadLine = 0;
    std::string text;
    while (docReadBlockText(iterator, "Edge", messages, false, &text)) {
        uint64_t at = iterator->lineNumber;
        std::string_view key = firstWord(text);
        if (key == "StartJoin") {
            readPair(text, &sx, &sy);
            haveStart = true;
            startLine = at;
        } else if (key == "EndJoin") {
            readPair(text, &ex, &ey);
            haveEnd = true;
            endLine = at;
        } else if (key == "Color") {
            colour = docParseInt(secondWord(text));
            colourLine = at;
        } else if (key == "Thickness") {
            thickness = docParseInt(secondWord(text));
            thicknessLine = at;
        } else if (key == "StartArrowHead") {
            startHead = docParseInt(secondWord(text));
            startHeadLine = at;
        } else if (key == "EndArrowHead") {
            endHead = docParseInt(secondWord(text));
            endHeadLine = at;
        } else if (key == "Flags") {
            flags = flagsOfWord(secondWord(text));
        } else {
            readMessageAddString(messages, at, READ_MESSAGE_UNEXPECTED_KEY, newStringOfView(key),
                                 false);
        }
    }
    if (version <= 4) {
        uint32_t old = flags;
        flags = ((old & 0xF) == 2 ? uint32_t{EDGE_FLAG_START_TURNED} : 0u) |
                ((old & 0xF0) == 0x20 ? uint32_t{EDGE_FLAG_END_TURNED} : 0u);
        if ((old & 0xF) == 1 || (old & 0xF) == 2) startHead = 2;
        if (((old >> 4) & 0xF) == 1 || ((old >> 4) & 0xF) == 2) endHead = 2;
    }
    if (!haveStart || !haveEnd) return;
    if (!rightHanded) {
        sy = -sy;
        ey = -ey;
    }
    uint64_t badLine = 0;
    auto bad = [&badLine](uint64_t line) {
        if (badLine == 0 || line < badLine) badLine = line;
    };
    // Two points and the squares the edge crosses.
    if (!elementPositionIsValid(sx, sy)) bad(startLine);
    if (!elementPositionIsValid(ex, ey)) bad(endLine);
    if (badLine == 0 && !edgeEndsAreValid(sx, sy, ex, ey))
        bad(startLine > endLine ? startLine : endLine);
    if (badLine != 0) {
        docReportErased(messages, badLine);
        return;
    }
    // A long edge is listed in every chunk it crosses: fifty bytes can make thousands of
    // chunks. When they do not fit, the read stops here.
    if (!docReadBudgetAllows(docWorstEdgeCost(sx, sy, ex, ey))) return;
    if (colour < 0 || colour >= COLOR_ID_COUNT) {
        colour = COLOR_ID_DEFAULT;
        bad(colourLine);
    }
    if (thickness < LINE_THICKNESS_DOTTED || thickness > LINE_THICKNESS_THICK) {
        thickness = LINE_THICKNESS_THIN;
        bad(thicknessLine);
    }
    if (startHead < 0 || startHead >= ARROW_HEAD_COUNT) {
        startHead = ARROW_HEAD_NONE;
        bad(startHeadLine);
    }
    if (endHead < 0 || endHead >= ARROW_HEAD_COUNT) {
        endHead = ARROW_HEAD_NONE;
        bad(endHeadLine);
    }
    Point* start = layerAddJointPoint(layer, sx, sy);
    Point* end = layerAddJointPoint(layer, ex, ey);
    Edge* edge = layerAddEdge(layer, start, end, static_cast<int32_t>(colour),
                              static_cast<int32_t>(thickness), static_cast<int32_t>(startHead),
                              static_cast<int32_t>(endHead), flags);
    if (!edge) {
        // Cannot happen after the checks above, but no point may stay without its edge.
        if (start) layerRegisterElement(layer, &start->head, false);
        if (end) layerRegisterElement(layer, &end->head, false);
        bad(endLine);
    }
    docChargeRead(READ_COST_EDGE + (docListingsOfSegment(sx, sy, ex, ey) + 2) * READ_COST_LISTING);
    if (badLine != 0) docReportErased(messages, badLine);
}
