// The writer of the text body: settings, the symbols that have primitives, and the chunks of
// the layer with their cells and the edges they list.
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_length_unit.h"
#include "document/geometry_pass.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "document/symbol.h"
#include "document/text_format.h"
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/base64.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/number_text.h"
#include "foundation/string.h"

namespace {

const char* const lengthUnitNames[3] = {"pt", "mm", "mil"};

const char* nameOf(const char* const* names, int32_t count, int32_t value, int32_t fallback) {
    return names[value >= 0 && value < count ? value : fallback];
}

int flagValue(bool on) {
    return on ? 1 : 0;
}

/*
 * The character written for a symbol: one that cannot end or break a line, or "X".
 */
char writableAscii(int8_t ascii) {
    auto byte = static_cast<uint8_t>(ascii);
    return byte >= 32 && byte < 127 ? static_cast<char>(byte) : 'X';
}

/*
 * The lines of the chunks (and of the symbols) gathered in a block and written a block at a
 * time: a layer has many thousands of chunks, and every formatted write is a string and a
 * part of the buffer of its own. The numbers have the digits of "%f" (foundation/number_text.h),
 * the line ends those ovWriteBufferNewLine writes.
 */
struct ChunkLines {
    static constexpr int64_t kSize = 1 << 16;
    char bytes[kSize];
    int64_t used = 0;
    char lineEnd[2];
    int64_t lineEndSize = 0;
    OvBufferIterator* iterator;

    explicit ChunkLines(OvBufferIterator* it) : iterator(it) {
        switch (it->buffer->newlineEncoding) {
        case OV_NEWLINE_LF:
        case OV_NEWLINE_NATIVE:
            lineEnd[lineEndSize++] = '\n';
            break;
        case OV_NEWLINE_CR:
            lineEnd[lineEndSize++] = '\r';
            break;
        case OV_NEWLINE_CRLF:
            lineEnd[lineEndSize++] = '\r';
            lineEnd[lineEndSize++] = '\n';
            break;
        default:
            break;
        }
    }
    void flush() {
        ovWriteBufferBytes(iterator, bytes, used, true, true);
        used = 0;
    }
    // Room for n more bytes.
    char* room(int64_t n) {
        if (used + n > kSize) flush();
        return bytes + used;
    }
    void text(const char* piece) {
        auto n = static_cast<int64_t>(std::strlen(piece));
        std::memcpy(room(n), piece, static_cast<size_t>(n));
        used += n;
    }
    void fixed(double value) { used += ovPrintFixed(room(kFixedTextSize), value); }
    void integer(int64_t value) { used += ovPrintInteger(room(21), value); }
    // Any number of bytes; a piece larger than the block is written on its own.
    void piece(const void* from, int64_t n) {
        if (n > kSize) {
            flush();
            ovWriteBufferBytes(iterator, from, n, true, true);
            return;
        }
        std::memcpy(room(n), from, static_cast<size_t>(n));
        used += n;
    }
    // The string's bytes with C escapes (ovNewStringCEscaped), which may hold any byte.
    void escaped(const OvString* string) {
        auto n = static_cast<int64_t>(ovGetStringByteSize(string));
        if (n == 0) return;
        plain.resize(static_cast<size_t>(n));
        ovCopyBufferBytes(string->buffer, plain.data());
        escapes.resize(static_cast<size_t>(2 * n));
        piece(escapes.data(), ovCEscapeBytes(plain.data(), n, escapes.data()));
    }
    std::vector<char> plain, escapes;
    void endLine() {
        std::memcpy(room(lineEndSize), lineEnd, static_cast<size_t>(lineEndSize));
        used += lineEndSize;
    }
    // key, then the Base64 of the codes or the low bytes of the colours of every cell.
    void cellBytes(const char* key, const Chunk* chunk, bool colours) {
        uint8_t row[CHUNK_CELL_COUNT];
        for (int64_t i = 0; i < CHUNK_CELL_COUNT; i++)
            row[i] = colours ? static_cast<uint8_t>(chunk->cells[i].colour & 0xFF)
                             : chunk->cells[i].code;
        text(key);
        used += ovEncodeBytesBase64(row, CHUNK_CELL_COUNT,
                                    room(ovBase64Length(CHUNK_CELL_COUNT, false)), false);
        endLine();
    }
    // key and one whole number on a line.
    void integerLine(const char* key, int64_t value) {
        text(key);
        integer(value);
        endLine();
    }
    // The lines of one Edge block, as ovWriteBufferLineFormat prints them ("%u" of the flags
    // is their value as a whole number).
    void edge(const Edge* edge) {
        OvPos start = edgeGetStartPosition(edge);
        OvPos end = edgeGetEndPosition(edge);
        text("Edge");
        endLine();
        text("StartJoin ");
        fixed(start.x);
        text(" ");
        fixed(start.y);
        endLine();
        text("EndJoin ");
        fixed(end.x);
        text(" ");
        fixed(end.y);
        endLine();
        integerLine("Color ", edgeGetColor(edge));
        integerLine("Thickness ", edgeGetLineThickness(edge));
        integerLine("StartArrowHead ", edgeGetStartArrowHead(edge));
        integerLine("EndArrowHead ", edgeGetEndArrowHead(edge));
        integerLine("Flags ", edgeGetFlags(edge));
        text("End Edge");
        endLine();
    }
};

} // namespace

void documentWriteBody(Document* document, OvBufferIterator* iterator) {
    documentWriteSettings(document, iterator);
    documentWriteSymbols(document, iterator);
    passCounterNext();
    ovWriteBufferLineFormat(iterator, "\nSection Layer");
    layerWriteChunks(documentGetLayer(document), iterator);
}

/*
 * Every grid and export setting on a line of its own, defaults included; lengths in the
 * unit the document shows them in, enumerations by name (a value outside a table is written as
 * that table's default).
 */
void documentWriteSettings(Document* document, OvBufferIterator* iterator) {
    const GridSettings* grid = documentGetGridSettings(document);
    const ExportSettings* out = documentGetExportSettings(document);
    OvBufferIterator* it = iterator;
    ovWriteBufferLineFormat(it, "\nSection Settings");
    ovWriteBufferLineFormat(it, "Chunksize %d", 16);
    ovWriteBufferLineFormat(it, "RightHandedCoordSys 1");
    ovWriteBufferLineFormat(it, "RasterAspect %s",
                            nameOf(rasterAspectNames, 3, gridSettingsGetRasterAspect(grid), 1));
    ovWriteBufferLineFormat(
        it, "GridType %s",
        nameOf(gridTypeNames, GRID_TYPE_COUNT, gridSettingsGetGridType(grid), 0));
    ovWriteBufferLineFormat(it, "Subdivisions %d %lld",
                            flagValue(gridSettingsGetSubdivisionsVisible(grid)),
                            static_cast<long long>(gridSettingsGetSubdivisionsCount(grid)));
    int32_t spacingUnit = gridSettingsGetSpacingUnit(grid);
    ovWriteBufferLineFormat(it, "GridSpacing %f %s",
                            lengthFromPt(spacingUnit, gridSettingsGetSpacing(grid)),
                            nameOf(lengthUnitNames, 3, spacingUnit, 0));
    int32_t widthUnit = gridSettingsGetLinesWidthUnit(grid);
    ovWriteBufferLineFormat(it, "GridLinesWidth %f %s",
                            lengthFromPt(widthUnit, gridSettingsGetLinesWidth(grid)),
                            nameOf(lengthUnitNames, 3, widthUnit, 0));
    ovWriteBufferLineFormat(it, "PageBoundariesVisible %d",
                            flagValue(gridSettingsGetPageBoundariesVisible(grid)));
    ovWriteBufferLineFormat(it, "ExportBorderVisible %d",
                            flagValue(exportSettingsGetBorderVisible(out)));
    ovWriteBufferLineFormat(it, "ExportGridVisible %d",
                            flagValue(exportSettingsGetGridVisible(out)));
    ovWriteBufferLineFormat(it, "ExportGridUsesSymmetry %d",
                            flagValue(exportSettingsGetUsePaddingSymmetry(out)));
    ovWriteBufferLineFormat(it, "ExportMargin %f", exportSettingsGetMargin(out));
    ovWriteBufferLineFormat(it, "ExportPadding %f %f", exportSettingsGetPaddingX(out),
                            exportSettingsGetPaddingY(out));
    ovWriteBufferLineFormat(
        it, "ExportFont %s",
        nameOf(exportFontNames, EXPORT_FONT_COUNT, exportSettingsGetFont(out), 1));
    ovWriteBufferLineFormat(it, "ExportCompressHeight %d",
                            flagValue(exportSettingsGetCompressHeight(out)));
    ovWriteBufferLineFormat(
        it, "ExportComments %d %s", flagValue(exportSettingsGetAddCommentSymbols(out)),
        nameOf(commentStyleNames, COMMENT_STYLE_COUNT, exportSettingsGetCommentType(out), 0));
    ovWriteBufferLineFormat(it, "ExportUseCMYK %d", flagValue(exportSettingsGetUseCMYK(out)));
    ovWriteBufferLineFormat(it, "ExportPrintPagination %s",
                            nameOf(exportPaginationNames, EXPORT_PAGINATION_COUNT,
                                   exportSettingsGetPagination(out), 0));
    ovWriteBufferLineFormat(it, "End Section");
}

/*
 * Names and definitions are written escaped inside quotes, so their line ends and quotes
 * cannot end the line; the definition's line ends become the two characters \n.
 */
void documentWriteSymbols(Document* document, OvBufferIterator* iterator) {
    // Held so that a failed allocation that ends the save (thrown) frees it as well.
    auto lines = std::make_unique<ChunkLines>(iterator);
    lines->text("\nSection Symbols");
    lines->endLine();
    for (int32_t slot = 0; slot < CELL_SYMBOL_SLOT_COUNT; slot++) {
        const Symbol* symbol = documentGetSymbol(document, slot);
        if (!symbol || symbolIsEmpty(symbol)) continue;
        lines->text("Symbol ");
        lines->integer(slot);
        lines->endLine();
        lines->text("Name \"");
        lines->escaped(symbol->name);
        lines->text("\"");
        lines->endLine();
        char ascii[] = {'A', 's', 'c', 'i', 'i', ' ', writableAscii(symbolGetAscii(symbol)), 0};
        lines->text(ascii);
        lines->endLine();
        lines->text(symbolGetLarge(symbol) ? "Large 1" : "Large 0");
        lines->endLine();
        lines->text(symbolGetInvertBlack(symbol) ? "InvertBlack 1" : "InvertBlack 0");
        lines->endLine();
        lines->text("Code \"");
        lines->escaped(symbolGetDefinition(symbol));
        lines->text("\"");
        lines->endLine();
        lines->text("End Symbol");
        lines->endLine();
    }
    lines->text("End Section");
    lines->endLine();
    lines->flush();
}

/*
 * Flags are written unsigned, so that a flag in bit 31 reads back as the same bits.
 */
void layerWriteEdge(const Edge* edge, OvBufferIterator* iterator) {
    auto lines = std::make_unique<ChunkLines>(iterator);
    lines->edge(edge);
    lines->flush();
}

/*
 * An edge is listed by every chunk it crosses; the visiting pass that the caller started
 * lets only the first of them in iteration order write it. Points are not written: they
 * are the joins of their edges.
 */
void layerWriteChunks(Layer* layer, OvBufferIterator* iterator) {
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    // Held so that a failed allocation that ends the save (thrown) frees it as well.
    auto lines = std::make_unique<ChunkLines>(iterator);
    while (layerWalkNext(&walk, &chunk, &area)) {
        lines->text("Chunk ");
        lines->fixed(static_cast<double>(area.x));
        lines->text(" ");
        lines->fixed(static_cast<double>(area.y));
        lines->endLine();
        if (chunkHasCells(chunk)) {
            lines->cellBytes("Data ", chunk, false);
            lines->cellBytes("Color ", chunk, true);
        }
        OvListIterator elements;
        ovInitListIterator(&elements, &chunk->elements);
        while (ovIterateListForward(&elements)) {
            auto* element = static_cast<Element*>(ovGetListCurrent(&elements));
            if (!elementMarkVisited(element) || element->kind != ELEMENT_EDGE) continue;
            lines->edge(reinterpret_cast<const Edge*>(element));
        }
        lines->text("End Chunk");
        lines->endLine();
    }
    lines->flush();
    ovWriteBufferLineFormat(iterator, "End Section");
}

void documentWriteLayerSection(Document* document, OvBufferIterator* iterator) {
    ovWriteBufferLineFormat(iterator, "\nSection Layer");
    layerWriteChunks(documentGetLayer(document), iterator);
}
