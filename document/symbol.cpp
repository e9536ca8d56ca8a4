// The symbol record: its primitives, texts, flags and drawing.
#include "document/symbol.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "document/symbol_code.h"
#include "drawing/painter.h"
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"

OvTypeInfo symbolType = OV_TYPE_INFO(Symbol, symbolDestroy, 0);

namespace {

void deletePrimitives(Symbol* symbol) {
    OvListIterator it;
    ovInitListIterator(&it, &symbol->primitives);
    while (ovIterateListForward(&it))
        ovDelete(ovGetListCurrent(&it));
    ovClearList(&symbol->primitives);
}

OvString* copyOf(const OvString* text) {
    return ovNewStringExtraction(text, 0, -1);
}

/*
 * Every painter call of one primitive sees the symbol's InvertBlack flag.
 */
void drawPrimitives(const Symbol* symbol, Painter* painter) {
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(&symbol->primitives));
    while (ovIterateListForward(&it)) {
        painterSetInvertBlack(painter, symbol->invertBlack != 0);
        primitiveDraw(static_cast<const Primitive*>(ovGetListCurrent(&it)), painter);
    }
}

/*
 * A string of its own over a copy of the bytes, in one block.
 */
OvString* stringOf(std::string_view text) {
    if (text.empty()) return ovNewString();
    auto* bytes = static_cast<char*>(ovMallocOrFail(text.size()));
    std::memcpy(bytes, text.data(), text.size());
    return ovNewStringWithMutableUTF8Buffer(bytes, static_cast<int64_t>(text.size()), std::free);
}

/*
 * The primitives come from the non-empty lines in order; a CR, an LF or both end a line.
 */
void parsePrimitives(Symbol* symbol, std::string_view text) {
    deletePrimitives(symbol);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        if (end > at)
            if (Primitive* primitive = primitiveParseText(text.substr(at, end - at)))
                ovAddListLast(&symbol->primitives, primitive);
        at = end + 1;
    }
}

} // namespace

Symbol* symbolCreate() {
    auto* symbol = ovNewStructOf<Symbol>(&symbolType);
    ovInitList(&symbol->primitives);
    symbol->name = ovNewString();
    symbol->definition = ovNewString();
    symbol->ascii = 'X';
    symbol->asciiText = nullptr;
    symbol->large = 0;
    symbol->invertBlack = 0;
    return symbol;
}

void symbolDestroy(void* record) {
    auto* symbol = static_cast<Symbol*>(record);
    deletePrimitives(symbol);
    ovDelete(symbol->name);
    ovDelete(symbol->definition);
    if (symbol->asciiText) ovDelete(symbol->asciiText);
}

Symbol* symbolCopy(const Symbol* source) {
    Symbol* symbol = symbolCreate();
    symbolSetName(symbol, source->name);
    symbolSetDefinition(symbol, source->definition);
    symbol->ascii = source->ascii;
    symbol->large = source->large;
    symbol->invertBlack = source->invertBlack;
    return symbol;
}

// ---------------------------------------------------------------------------------------
// Definition.

/*
 * The text is kept as given, line ends included. The copy is made first, so the text may
 * be the symbol's own definition.
 */
void symbolSetDefinition(Symbol* symbol, const OvString* text) {
    OvString* definition = copyOf(text);
    ovDelete(symbol->definition);
    symbol->definition = definition;
    parsePrimitives(symbol, ovCopyStringBytes(definition));
}

void symbolSetDefinitionText(Symbol* symbol, std::string_view text) {
    OvString* definition = stringOf(text);
    ovDelete(symbol->definition);
    symbol->definition = definition;
    parsePrimitives(symbol, text);
}

const OvString* symbolGetDefinition(const Symbol* symbol) {
    return symbol->definition;
}

/*
 * The definition text is rebuilt from the primitives, one line each, in their shortest
 * form.
 */
void symbolRegenerateDefinition(Symbol* symbol) {
    OvString* text = ovNewString();
    OvListIterator it;
    ovInitListIterator(&it, &symbol->primitives);
    while (ovIterateListForward(&it)) {
        OvString* line = primitiveToText(static_cast<const Primitive*>(ovGetListCurrent(&it)));
        if (!line) continue;
        ovAppendString(text, line);
        ovAppendStringChar(text, '\n');
        ovDelete(line);
    }
    ovDelete(symbol->definition);
    symbol->definition = text;
}

// ---------------------------------------------------------------------------------------
// Properties.

const char* symbolGetName(const Symbol* symbol) {
    return ovGetStringUTF8Pointer(symbol->name);
}

void symbolSetName(Symbol* symbol, const OvString* text) {
    OvString* name = copyOf(text);
    ovDelete(symbol->name);
    symbol->name = name;
}

void symbolSetNameText(Symbol* symbol, std::string_view text) {
    OvString* name = stringOf(text);
    ovDelete(symbol->name);
    symbol->name = name;
}

int8_t symbolGetAscii(const Symbol* symbol) {
    return symbol->ascii;
}

void symbolSetAscii(Symbol* symbol, int8_t ascii) {
    if (ascii != symbol->ascii && symbol->asciiText) {
        ovDelete(symbol->asciiText);
        symbol->asciiText = nullptr;
    }
    symbol->ascii = ascii;
}

bool symbolGetLarge(const Symbol* symbol) {
    return symbol->large != 0;
}

void symbolSetLarge(Symbol* symbol, bool large) {
    symbol->large = large ? 1 : 0;
}

bool symbolGetInvertBlack(const Symbol* symbol) {
    return symbol->invertBlack != 0;
}

void symbolSetInvertBlack(Symbol* symbol, bool invertBlack) {
    symbol->invertBlack = invertBlack ? 1 : 0;
}

bool symbolIsEmpty(const Symbol* symbol) {
    return ovGetListCount(&symbol->primitives) == 0;
}

void symbolAppendPrimitive(Symbol* symbol, Primitive* primitive) {
    ovAddListLast(&symbol->primitives, primitive);
}

// ---------------------------------------------------------------------------------------
// Drawing.

/*
 * The string is kept with the symbol: a file export draws one for every character cell, and
 * making and letting go of a string there cost more than the device's printing of it. The
 * devices only read it.
 */
void symbolDrawAscii(const Symbol* symbol, Painter* painter) {
    if (!symbol->asciiText) {
        OvString* text = ovNewString();
        OvOnFailure dropText{[&] { ovDelete(text); }};
        ovAppendStringChar(text, static_cast<char>(symbol->ascii));
        symbol->asciiText = text;
    }
    painterDrawText(painter, symbol->asciiText);
}

/*
 * The file exports show such a symbol as a character of their font and the text export as
 * that character; only the screen devices always draw the shapes.
 */
void symbolDraw(const Symbol* symbol, Painter* painter, bool preferCharacter) {
    int32_t kind = painterGetKind(painter);
    bool screen = kind == PAINTER_KIND_OPENGL || kind == PAINTER_KIND_VULKAN;
    if (kind == PAINTER_KIND_TEXT || (preferCharacter && !screen)) {
        symbolDrawAscii(symbol, painter);
        return;
    }
    drawPrimitives(symbol, painter);
}

void symbolDrawShapes(const Symbol* symbol, Painter* painter) {
    symbolDraw(symbol, painter, false);
}
