// The model of one drawing: its file path and name, its layer, its 50 symbol slots and its
// grid and export settings. Created and destroyed by its work, which makes every change
// through undo actions; the document announces changes to its settings, slots and path on
// its topic so that views and panels refresh.
#pragma once
#include <cstdint>

#include "document/cell.h"

struct ExportSettings;
struct GridSettings;
struct Layer;
struct OvString;
struct Symbol;

// A plain allocation owned by its work.
struct Document {
    OvString* path;                          // file path; null until saved or opened
    OvString* name;                          // shown name; the path's file name once one is set
    Layer* layer;                            // the drawing, an owning layer; one reference
    Symbol* symbols[CELL_SYMBOL_SLOT_COUNT]; // slots 0-49, never null; owned
    GridSettings* grid;                      // owned
    ExportSettings* exportSettings;          // owned
};

// Messages of documentTopic, published with the document as the object and no data, but
// for the slot message: its data is the slot's number, so that a view can tell whether it
// shows the slot at all.
enum DocumentMessage : uint64_t {
    DOCUMENT_MESSAGE_GRID = 0,        // grid settings set (always)
    DOCUMENT_MESSAGE_EXPORT = 1,      // export settings set and different
    DOCUMENT_MESSAGE_SYMBOL_SLOT = 2, // a slot replaced (published by the undo action)
    DOCUMENT_MESSAGE_PATH = 3,        // path set (always)
    DOCUMENT_MESSAGE_COUNT = 4,
};

// The slot message's data for a slot, and the slot of that data.
inline void* documentSymbolSlotData(int32_t slot) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(slot));
}
inline int32_t documentSymbolSlotOf(const void* data) {
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(data));
}

// The topic, registered with the current notifier on first use.
uint64_t documentTopic();

// Life. The name is copied; settings come from the preferences (Square cells, Rectangles).
Document* documentCreate(const OvString* name);
void documentDestroy(Document* document);

Layer* documentGetLayer(const Document* document);
GridSettings* documentGetGridSettings(const Document* document);
ExportSettings* documentGetExportSettings(const Document* document);

// Symbol slots. A slot outside 0-49 gives null.
Symbol* documentGetSymbol(Document* document, int32_t slot);
// Puts the symbol into the slot and returns the previous one (the caller owns it); null and
// nothing changed for a slot outside 0-49 or a null symbol. Publishes nothing.
Symbol* documentSwapSymbol(Document* document, int64_t slot, Symbol* symbol);
// Every slot gets a new empty symbol (the reader does this before it reads the symbols).
void documentResetSymbols(Document* document);

// Settings. Set takes the record (the previous one is not freed), writes the preferences and
// publishes; Replace frees the previous one; Swap returns it to the caller.
void documentSetGridSettings(Document* document, GridSettings* settings);
void documentReplaceGridSettings(Document* document, GridSettings* settings);
GridSettings* documentSwapGridSettings(Document* document, GridSettings* settings);
void documentSetExportSettings(Document* document, ExportSettings* settings);
void documentReplaceExportSettings(Document* document, ExportSettings* settings);
ExportSettings* documentSwapExportSettings(Document* document, ExportSettings* settings);

// Path and name: NUL-terminated texts in temporary memory; the path is null when none.
const char* documentGetPath(const Document* document);
const char* documentGetName(const Document* document);
// Null clears the path and keeps the name; a path also sets the name to its file name
// without directory and suffix. Publishes in both cases.
void documentSetPath(Document* document, const OvString* path);

// (width, height) snapped down to whole grid periods of the document's grid.
void documentSnapPageWidth(const Document* document, double* width, double* height);
Cell documentGetCell(const Document* document, int64_t x, int64_t y);
