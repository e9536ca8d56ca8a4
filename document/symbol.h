// A symbol: the small vector picture that fills one cell, a list of primitives with a name,
// the character that stands for it in text output and two flags. Its Code text (the
// definition) and its primitives describe the same picture once the text has been set or
// regenerated. Document slots, the built-in symbols and the stroke-font glyphs are symbols.
#pragma once
#include <cstdint>
#include <string_view>

#include "document/symbol_primitive.h"
#include "foundation/list.h"

struct OvString;
struct Painter;

// Pooled, not counted: one owner ends it with ovDelete (symbolDestroy is the destructor).
struct Symbol {
    OvList primitives;           // Primitive records in drawing order; owned
    OvString* name;              // owned
    OvString* definition;        // Code text, one primitive a line; owned
    int8_t ascii;                // character of text output; 'X' for a new symbol
    mutable OvString* asciiText; // ascii as a string, made when first drawn; owned, or null
    uint8_t large;               // reaches over 2 x 2 cells
    uint8_t invertBlack;         // "fg" parts draw White in a Black cell
};

extern OvTypeInfo symbolType;

// Lifecycle.
Symbol* symbolCreate(); // no primitives, empty name and definition, 'X', flags 0
// The name shares the source's bytes; the primitives are parsed anew from the source's
// definition text (a symbol whose text was never regenerated copies as empty).
Symbol* symbolCopy(const Symbol* symbol);
void symbolDestroy(void* symbol); // the pooled type's destructor

// Definition. Setting it deletes the primitives and parses every non-empty line.
void symbolSetDefinition(Symbol* symbol, const OvString* text);
// The same from plain bytes, which the definition copies into a block of its own.
void symbolSetDefinitionText(Symbol* symbol, std::string_view text);
const OvString* symbolGetDefinition(const Symbol* symbol);
// Rebuilds the text from the primitives, one line each ended by "\n".
void symbolRegenerateDefinition(Symbol* symbol);

// Properties; texts are stored as they are.
const char* symbolGetName(const Symbol* symbol); // temporary memory
void symbolSetName(Symbol* symbol, const OvString* text);
void symbolSetNameText(Symbol* symbol, std::string_view text); // copied into its own block
int8_t symbolGetAscii(const Symbol* symbol);
void symbolSetAscii(Symbol* symbol, int8_t ascii);
bool symbolGetLarge(const Symbol* symbol);
void symbolSetLarge(Symbol* symbol, bool large);
bool symbolGetInvertBlack(const Symbol* symbol);
void symbolSetInvertBlack(Symbol* symbol, bool invertBlack);

// Primitives.
bool symbolIsEmpty(const Symbol* symbol);
// Takes ownership; the definition text is left as it is.
void symbolAppendPrimitive(Symbol* symbol, Primitive* primitive);

// Drawing under the painter's current transform (at the cell centre). A text painter, and
// with preferCharacter every painter but the screen ones, writes the ASCII character instead.
void symbolDraw(const Symbol* symbol, Painter* painter, bool preferCharacter);
void symbolDrawAscii(const Symbol* symbol, Painter* painter);  // the character only
void symbolDrawShapes(const Symbol* symbol, Painter* painter); // symbolDraw without preference
