// The reader of the Layer section's chunk blocks with their cells and edges; also the
// clipboard's fragment reader. Whatever the model cannot hold is dropped here, value by
// value, and reported once as erased contents.
#include <cmath>

#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/cell.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "document/text_format.h"
#include "document/text_format_internal.h"
#include "foundation/base64.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/string.h"

namespace {

// Beyond this no origin can hold a cell the layer accepts, and sums with a row or column
// index stay far from the int64 limits.
constexpr double ORIGIN_LIMIT = 4.0 * ELEMENT_COORDINATE_LIMIT;

OvString* newStringOfView(std::string_view text) {
    return ovNewStringWithFormat("%.*s", static_cast<int>(text.size()), text.data());
}

// Half away from zero, the rounding of every position to a cell.
int64_t roundHalfAway(double v) {
    return static_cast<int64_t>(std::round(v));
}

// The second and third words of a line, as numbers.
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

// Flags were once written signed: a negative number is read as the same 32 bits.
uint32_t flagsOfWord(std::string_view word) {
    int64_t v = docParseInt(word);
    if (v < INT32_MIN) return 0;
    if (v > static_cast<int64_t>(UINT32_MAX)) return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

// The chunk squares a segment between two cells can cross: it steps from square to square
// at most once per square border on either axis.
int64_t listingsOfSegment(double x0, double y0, double x1, double y1) {
    auto square = [](double v) { return static_cast<int64_t>(std::floor(std::round(v) / 16.0)); };
    int64_t dx = square(x1) - square(x0), dy = square(y1) - square(y0);
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) + 1;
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

// Returns whether anything had to be dropped or corrected.
bool readCellBytes(const CellsTarget& t, std::string_view word, bool colours) {
    if (t.chunkSize <= 0 || word.empty()) return false;
    OvString* text = newStringOfView(word);
    OvBuffer* bytes = ovDecodeBase64String(text);
    ovDelete(text);
    int64_t n = ovGetBufferLength(bytes);
    bool erased = false;
    OvBufferIterator it;
    ovInitBufferIterator(&it, bytes);
    ovLocateBufferStart(&it);
    uint8_t block[256];
    for (int64_t index = 0; index < n;) {
        int64_t count = n - index < 256 ? n - index : 256;
        ovReadBufferBytes(&it, block, count, true);
        for (int64_t k = 0; k < count; k++, index++) {
            uint8_t byte = block[k];
            int64_t x, y;
            if (!cellPlace(t, index, &x, &y)) {
                index = n;
                break;
            }
            if (!colours) {
                if (byte == 0) continue;
                if (!t.originValid || !cellPlaceIsValid(x, y) || !cellCodeIsStorable(byte)) {
                    erased = true;
                    continue;
                }
                layerSetCell(t.layer, cellMake(byte, 0), x, y);
            } else {
                if (!t.originValid || !cellPlaceIsValid(x, y)) continue;
                Cell cell = layerGetCell(t.layer, x, y);
                if (!cellHasCode(cell)) continue;
                if (byte >= COLOR_ID_COUNT) erased = true;
                layerSetCell(t.layer, cellMake(cell.code, cellColorForStorage(byte)), x, y);
            }
        }
    }
    ovClearBufferIterator(&it);
    ovRelease(bytes);
    return erased;
}

} // namespace

/*
 * A block that is no Chunk is reported and skipped to its "End Chunk"; inside a chunk every
 * line is one value or an Edge block.
 */
void layerReadChunks(Layer* layer, OvBufferIterator* iterator, int64_t chunkSize, bool rightHanded,
                     int64_t version, OvList* messages) {
    bool opened = docOpenReadBudget(iterator);
    std::string text;
    while (OvString* line = docReadBlockLine(iterator, "Section", messages, false, &text)) {
        ovDelete(line);
        std::string_view word = firstWord(text);
        if (word != "Chunk") {
            readMessageAddString(messages, iterator->lineNumber, READ_MESSAGE_UNKNOWN_GROUP,
                                 newStringOfView(word), false);
            while (OvString* skipped = docReadBlockLine(iterator, "Chunk", messages, true, &text))
                ovDelete(skipped);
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
        while (OvString* content = docReadBlockLine(iterator, "Chunk", messages, false, &text)) {
            ovDelete(content);
            uint64_t at = iterator->lineNumber;
            std::string_view key = firstWord(text);
            bool erased = false;
            if (key == "Data") {
                erased = readCellBytes(target, secondWord(text), false);
            } else if (key == "Color") {
                erased = readCellBytes(target, secondWord(text), true);
            } else if (key == "Edge") {
                layerReadEdge(layer, iterator, rightHanded, version, messages);
            } else {
                readMessageAddString(messages, at, READ_MESSAGE_UNEXPECTED_KEY,
                                     newStringOfView(key), false);
            }
            if (erased) docReportErased(messages, at);
        }
    }
    docCloseReadBudget(opened);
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
    while (OvString* line = docReadBlockLine(iterator, "Edge", messages, false, &text)) {
        ovDelete(line);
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
    if (badLine == 0 && (!edgeEndsAreValid(sx, sy, ex, ey) ||
                         !docChargeListings(listingsOfSegment(sx, sy, ex, ey) + 2)))
        bad(startLine > endLine ? startLine : endLine);
    if (badLine != 0) {
        docReportErased(messages, badLine);
        return;
    }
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
    if (badLine != 0) docReportErased(messages, badLine);
}
