#include "document/document.h"

#include <cmath>
#include <cstdlib>

#include "document/builtin_symbols.h"
#include "document/export_settings.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/symbol.h"
#include "foundation/buffer_iterator.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"

namespace {

// Built-in symbols of the slots of a new document; -1 leaves a slot empty.
constexpr int32_t newDocumentSymbols[CELL_SYMBOL_SLOT_COUNT] = {
    10, 11, 12, 33, 30, 5,  6,  9,  1,  0,  // slots 0-9
    8,  7,  4,  3,  2,  21, 19, 22, 20, 18, // slots 10-19
    26, 23, 27, 25, 24, 13, 14, 15, 16, 17, // slots 20-29
    34, 35, 37, 38, 36, 29, 32, -1, 31, 28, // slots 30-39
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, // slots 40-49
};

bool slotIsValid(int64_t slot) {
    return slot >= 0 && slot < CELL_SYMBOL_SLOT_COUNT;
}

void deleteSymbols(Document* document) {
    for (Symbol*& symbol : document->symbols) {
        ovDelete(symbol);
        symbol = nullptr;
    }
}

/*
 * Whole multiples of step, towards zero.
 */
int64_t truncateToMultiple(int64_t n, int64_t step) {
    return n / step * step;
}

} // namespace

/*
 * A topic id belongs to the notifier that gave it out: when the current notifier changes
 * (a new application record, or a test), the topic is registered again with the new one.
 * A new notifier may sit at the address of an old one, so the id must also still name a
 * topic of the current notifier.
 */
uint64_t documentTopic() {
    static OvNotifier* owner = nullptr;
    static uint64_t topic = 0;
    OvNotifier* current = ovGetCurrentNotifier();
    bool known = current && current == owner && topic != 0 && topic < current->topicCount &&
                 current->topics[topic] &&
                 current->topics[topic]->messageCount == DOCUMENT_MESSAGE_COUNT;
    if (!known) {
        owner = current;
        topic = ovRegisterTopic(DOCUMENT_MESSAGE_COUNT);
    }
    return topic;
}

namespace {

// The definition texts of the new document's symbols, made once: printing every primitive
// of every slot anew was most of the cost of a new document (each read of a file makes one).
OvString* defaultDefinitions[CELL_SYMBOL_SLOT_COUNT];

/*
 * The symbol's text as regenerating it from its primitives gives, shared with the first
 * one made for that slot: the built-in primitives never change. The shared text is held in
 * one block, so that each document's copy is one part, not one for every piece the
 * regenerated text was appended from.
 */
void giveDefaultDefinition(Symbol* symbol, int32_t slot) {
    if (!defaultDefinitions[slot]) {
        symbolRegenerateDefinition(symbol);
        const OvString* text = symbolGetDefinition(symbol);
        auto length = static_cast<int64_t>(ovGetStringByteSize(text));
        if (length == 0) {
            defaultDefinitions[slot] = ovNewString();
        } else {
            auto* bytes = static_cast<char*>(ovMallocOrFail(static_cast<uint64_t>(length)));
            ovCopyBufferBytes(text->buffer, bytes);
            defaultDefinitions[slot] = ovNewStringWithMutableUTF8Buffer(bytes, length, std::free);
        }
    }
    OvString* text = ovNewStringExtraction(defaultDefinitions[slot], 0, -1);
    ovDelete(symbol->definition);
    symbol->definition = text;
}

} // namespace

/*
 * A new document gets the built-in symbols of its slots (the others empty) and the grid
 * and export settings of the preferences.
 */
Document* documentCreate(const OvString* name) {
    auto* document = static_cast<Document*>(ovMallocOrFail(sizeof(Document)));
    document->path = nullptr;
    document->name = name ? ovNewStringExtraction(name, 0, -1) : ovNewString();
    document->layer = layerCreate(true);
    for (int32_t slot = 0; slot < CELL_SYMBOL_SLOT_COUNT; slot++) {
        int32_t builtin = newDocumentSymbols[slot];
        document->symbols[slot] = builtin < 0 ? symbolCreate() : builtinSymbolCreate(builtin);
        giveDefaultDefinition(document->symbols[slot], slot);
    }
    document->grid = gridSettingsCreate(RASTER_ASPECT_SQUARE, GRID_TYPE_RECTANGLES);
    document->exportSettings = exportSettingsCreate();
    return document;
}

/*
 * Queued announcements of the document name it by address: they go with it, so that a
 * record that reuses the memory is not announced.
 */
void documentDestroy(Document* document) {
    if (!document) return;
    ovCancelMessagesOfObject(document);
    ovDelete(document->exportSettings);
    ovDelete(document->grid);
    deleteSymbols(document);
    ovRelease(document->layer);
    ovDelete(document->name);
    if (document->path) ovDelete(document->path);
    std::free(document);
}

Layer* documentGetLayer(const Document* document) {
    return document->layer;
}
GridSettings* documentGetGridSettings(const Document* document) {
    return document->grid;
}
ExportSettings* documentGetExportSettings(const Document* document) {
    return document->exportSettings;
}

Symbol* documentGetSymbol(Document* document, int32_t slot) {
    return slotIsValid(slot) ? document->symbols[slot] : nullptr;
}

Symbol* documentSwapSymbol(Document* document, int64_t slot, Symbol* symbol) {
    if (!slotIsValid(slot) || !symbol) return nullptr;
    Symbol* previous = document->symbols[slot];
    document->symbols[slot] = symbol;
    return previous;
}

void documentResetSymbols(Document* document) {
    deleteSymbols(document);
    for (Symbol*& symbol : document->symbols)
        symbol = symbolCreate();
}

/*
 * A document's grid is also what the next new document starts with, so setting it writes
 * the grid preferences (raster aspect and grid type have none).
 */
void documentSetGridSettings(Document* document, GridSettings* settings) {
    document->grid = settings;
    prefsSetGridSubdivisionsVisible(gridSettingsGetSubdivisionsVisible(settings));
    prefsSetGridSubdivisionsCount(gridSettingsGetSubdivisionsCount(settings));
    prefsSetGridSpacing(gridSettingsGetSpacing(settings));
    prefsSetGridSpacingUnit(static_cast<uint32_t>(gridSettingsGetSpacingUnit(settings)));
    prefsSetGridLinesWidth(gridSettingsGetLinesWidth(settings));
    prefsSetGridLinesWidthUnit(static_cast<uint32_t>(gridSettingsGetLinesWidthUnit(settings)));
    prefsSetPageBoundariesVisible(gridSettingsGetPageBoundariesVisible(settings));
    ovPublish(document, documentTopic(), DOCUMENT_MESSAGE_GRID, nullptr);
}

void documentReplaceGridSettings(Document* document, GridSettings* settings) {
    GridSettings* previous = document->grid;
    if (previous != settings) ovDelete(previous);
    documentSetGridSettings(document, settings);
}

GridSettings* documentSwapGridSettings(Document* document, GridSettings* settings) {
    GridSettings* previous = document->grid;
    documentSetGridSettings(document, settings);
    return previous;
}

/*
 * The settings become the defaults of new documents as well (every value goes to the
 * preferences); only a real change is announced.
 */
void documentSetExportSettings(Document* document, ExportSettings* settings) {
    bool changed = !exportSettingsEqual(document->exportSettings, settings);
    document->exportSettings = settings;
    prefsSetExportMargin(exportSettingsGetMargin(settings));
    prefsSetExportPaddingX(exportSettingsGetPaddingX(settings));
    prefsSetExportPaddingY(exportSettingsGetPaddingY(settings));
    prefsSetExportUsePaddingSymmetry(exportSettingsGetUsePaddingSymmetry(settings));
    prefsSetExportFont(static_cast<uint32_t>(exportSettingsGetFont(settings)));
    prefsSetExportCompressHeight(exportSettingsGetCompressHeight(settings));
    prefsSetExportAddCommentSymbols(exportSettingsGetAddCommentSymbols(settings));
    prefsSetExportCommentType(static_cast<uint32_t>(exportSettingsGetCommentType(settings)));
    prefsSetExportBorderVisible(exportSettingsGetBorderVisible(settings));
    prefsSetExportGridVisible(exportSettingsGetGridVisible(settings));
    prefsSetExportUseCMYK(exportSettingsGetUseCMYK(settings));
    prefsSetExportPagination(static_cast<uint32_t>(exportSettingsGetPagination(settings)));
    if (changed) ovPublish(document, documentTopic(), DOCUMENT_MESSAGE_EXPORT, nullptr);
}

void documentReplaceExportSettings(Document* document, ExportSettings* settings) {
    ExportSettings* previous = document->exportSettings;
    documentSetExportSettings(document, settings);
    if (previous != settings) ovDelete(previous);
}

ExportSettings* documentSwapExportSettings(Document* document, ExportSettings* settings) {
    ExportSettings* previous = document->exportSettings;
    documentSetExportSettings(document, settings);
    return previous;
}

const char* documentGetPath(const Document* document) {
    return document->path ? ovGetStringUTF8Pointer(document->path) : nullptr;
}

const char* documentGetName(const Document* document) {
    return ovGetStringUTF8Pointer(document->name);
}

/*
 * The new path is copied before the old one goes, so that a caller may hand in the
 * document's own path.
 */
void documentSetPath(Document* document, const OvString* path) {
    OvString* previous = document->path;
    if (path) {
        OvString* name = ovNewStringWithBasenameOfPath(path);
        document->path = ovNewStringExtraction(path, 0, -1);
        ovDelete(document->name);
        document->name = name;
    } else {
        document->path = nullptr;
    }
    if (previous) ovDelete(previous);
    ovPublish(document, documentTopic(), DOCUMENT_MESSAGE_PATH, nullptr);
}

/*
 * Pages hold whole grid periods: two cells for most grids; the comb grid repeats every six
 * cells across its combs.
 */
void documentSnapPageWidth(const Document* document, double* width, double* height) {
    const GridSettings* grid = document->grid;
    int32_t aspect = gridSettingsGetRasterAspect(grid);
    OvSize cell = rasterAspectCellSize(aspect, gridSettingsGetSpacing(grid));
    auto cellsIn = [](double length, double cellLength) -> int64_t {
        double n = std::round(length) / cellLength;
        if (!std::isfinite(n) || std::fabs(n) > 9.0e15) return 0;
        return static_cast<int64_t>(std::trunc(n));
    };
    int64_t nx = cellsIn(*width, cell.width);
    int64_t ny = cellsIn(*height, cell.height);
    switch (gridSettingsGetGridType(grid)) {
    case GRID_TYPE_RECTANGLES:
    case GRID_TYPE_DIAMONDS:
    case GRID_TYPE_TRIANGLES:
    case GRID_TYPE_DOTS:
        nx = truncateToMultiple(nx, 2);
        ny = truncateToMultiple(ny, 2);
        break;
    case GRID_TYPE_COMBS:
        if (aspect == RASTER_ASPECT_PORTRAIT) {
            nx = truncateToMultiple(nx, 6);
            ny = truncateToMultiple(ny, 2);
        } else {
            nx = truncateToMultiple(nx, 2);
            ny = truncateToMultiple(ny, 6);
        }
        break;
    default:
        break;
    }
    *width = static_cast<double>(nx) * cell.width;
    *height = static_cast<double>(ny) * cell.height;
}

Cell documentGetCell(const Document* document, int64_t x, int64_t y) {
    return layerGetCell(document->layer, x, y);
}
