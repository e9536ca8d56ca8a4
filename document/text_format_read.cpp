// The reader of the text body: the sections in any order, the settings and the symbols. The
// Layer section's chunks and edges are read in text_format_layer_read.cpp.
#include <cmath>

#include "document/cell.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_length_unit.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/read_budget.h"
#include "document/reader_message.h"
#include "document/symbol.h"
#include "document/text_format.h"
#include "document/text_format_internal.h"
#include "foundation/assert.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"

namespace {

const char* const lengthUnitNames[3] = {"pt", "mm", "mil"};

// A document cannot bring in a setting that the preferences panel could not make: values
// are clamped to the ranges of the matching preferences.
struct SettingRange {
    double minimum, maximum;
};

SettingRange rangeOf(const char* key) {
    SettingRange r{0, 0};
    bool known = prefsGetKeyRange(key, &r.minimum, &r.maximum);
    OV_ASSERT(known && "a document setting without its preference range");
    (void)known;
    return r;
}

int32_t findName(std::string_view text, const char* const* names, int32_t count, int32_t fallback) {
    for (int32_t i = 0; i < count; i++)
        if (text == names[i]) return i;
    return fallback;
}

// A line taken apart: the key (first word), the rest after it, and for two-value keys the
// second word and what follows that.
struct SettingLine {
    std::string_view key;
    std::string_view rest;
    std::string_view first;
    std::string_view second;
};

SettingLine splitSetting(std::string_view text) {
    SettingLine s;
    size_t keyStart = docSkipSpace(text, 0);
    size_t keyEnd = docSkipWord(text, keyStart);
    s.key = text.substr(keyStart, keyEnd - keyStart);
    size_t restStart = docSkipSpace(text, keyEnd);
    s.rest = text.substr(restStart);
    size_t firstEnd = docSkipWord(text, restStart);
    s.first = text.substr(restStart, firstEnd - restStart);
    s.second = text.substr(docSkipSpace(text, firstEnd));
    return s;
}

/*
 * Clamps into [low, high]; a value that is no number keeps the current one. Reports whether
 * the value had to change.
 */
bool clampDouble(double value, double low, double high, double* out) {
    if (std::isnan(value)) return true;
    if (value < low) {
        *out = low;
        return true;
    }
    if (value > high) {
        *out = high;
        return true;
    }
    *out = value;
    return false;
}

/*
 * A length in its unit: the number is converted to points before it is clamped, so the
 * range is the same whatever the unit. An unknown unit name is points.
 */
bool readLength(const SettingLine& s, double low, double high, double* points, int32_t* unit) {
    *unit = findName(s.second, lengthUnitNames, 3, LENGTH_UNIT_PT);
    return clampDouble(lengthToPt(*unit, docParseDouble(s.first)), low, high, points);
}

} // namespace

/*
 * The sections may come in any order and any number of times; an unknown one is skipped to
 * its end. A line that is no section header ends the reading: what follows cannot be placed.
 */
void documentReadBody(Document* document, OvBufferIterator* iterator, int64_t version,
                      OvList* messages) {
    DocReadBudgetScope budget(iterator);
    int64_t chunkSize = 16;
    bool rightHanded = false;
    std::string text;
    while (!docReadBudgetSpent()) {
        if (!docNextLineText(iterator, &text)) break;
        std::string_view name;
        if (!docTextHasKey(text, "Section", &name)) {
            readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_TOKEN_EXPECTED, "Section",
                           false);
            break;
        }
        if (docEqualNoCase(name, "Settings")) {
            documentReadSettings(document, iterator, &chunkSize, &rightHanded, messages);
        } else if (docEqualNoCase(name, "Symbols")) {
            documentReadSymbols(document, iterator, messages);
        } else if (docEqualNoCase(name, "Layer")) {
            documentReadLayer(document, iterator, chunkSize, rightHanded, version, messages);
        } else {
            readMessageAddString(
                messages, iterator->lineNumber, READ_MESSAGE_UNKNOWN_GROUP,
                ovNewStringWithFormat("%.*s", static_cast<int>(name.size()), name.data()), false);
            docReadSkipBlock(iterator, "Section", messages);
        }
    }
}

/*
 * Works on copies so that the document's records change once, at the end. When the head
 * already gave a fatal message the document will be closed, and its settings must not reach
 * the user's preferences: then the copies are put in place without writing them there.
 */
void documentReadSettings(Document* document, OvBufferIterator* iterator, int64_t* chunkSize,
                          bool* rightHanded, OvList* messages) {
    GridSettings* grid = gridSettingsCopy(documentGetGridSettings(document));
    ExportSettings* out = exportSettingsCopy(documentGetExportSettings(document));
    std::string text;
    while (docReadBlockText(iterator, "Section", messages, false, &text)) {
        SettingLine s = splitSetting(text);
        uint64_t at = iterator->lineNumber;
        bool erased = false;
        auto key = [&](const char* name) { return docEqualNoCase(s.key, name); };
        auto flag = [&](std::string_view word) { return docParseInt(word) != 0; };
        if (key("Chunksize")) {
            *chunkSize = docParseInt(s.rest);
        } else if (key("RightHandedCoordSys")) {
            *rightHanded = flag(s.rest);
        } else if (key("RasterAspect")) {
            gridSettingsSetRasterAspect(grid, findName(s.rest, rasterAspectNames, 3, 1));
        } else if (key("GridType")) {
            gridSettingsSetGridType(grid, findName(s.rest, gridTypeNames, GRID_TYPE_COUNT, 0));
        } else if (key("Subdivisions")) {
            gridSettingsSetSubdivisionsVisible(grid, flag(s.first));
            int64_t count = docParseInt(s.second);
            SettingRange r = rangeOf("gridSubdivisionsCount");
            auto low = static_cast<int64_t>(r.minimum), high = static_cast<int64_t>(r.maximum);
            if (count < low || count > high) {
                count = count < low ? low : high;
                erased = true;
            }
            gridSettingsSetSubdivisionsCount(grid, count);
        } else if (key("GridSpacing")) {
            double points = gridSettingsGetSpacing(grid);
            int32_t unit;
            SettingRange r = rangeOf("gridSpacing");
            erased = readLength(s, r.minimum, r.maximum, &points, &unit);
            gridSettingsSetSpacing(grid, points);
            gridSettingsSetSpacingUnit(grid, unit);
        } else if (key("GridLinesWidth")) {
            double points = gridSettingsGetLinesWidth(grid);
            int32_t unit;
            SettingRange r = rangeOf("gridLinesWidth");
            erased = readLength(s, r.minimum, r.maximum, &points, &unit);
            gridSettingsSetLinesWidth(grid, points);
            gridSettingsSetLinesWidthUnit(grid, unit);
        } else if (key("PageBoundariesVisible")) {
            gridSettingsSetPageBoundariesVisible(grid, flag(s.rest));
        } else if (key("ExportBorderVisible")) {
            exportSettingsSetBorderVisible(out, flag(s.rest));
        } else if (key("ExportGridVisible")) {
            exportSettingsSetGridVisible(out, flag(s.rest));
        } else if (key("ExportGridUsesSymmetry")) {
            exportSettingsSetUsePaddingSymmetry(out, flag(s.rest));
        } else if (key("ExportMargin")) {
            double margin = exportSettingsGetMargin(out);
            SettingRange r = rangeOf("exportMargin");
            erased = clampDouble(docParseDouble(s.rest), r.minimum, r.maximum, &margin);
            exportSettingsSetMargin(out, margin);
        } else if (key("ExportPadding")) {
            double x = exportSettingsGetPaddingX(out), y = exportSettingsGetPaddingY(out);
            SettingRange rx = rangeOf("exportPaddingX"), ry = rangeOf("exportPaddingY");
            erased = clampDouble(docParseDouble(s.first), rx.minimum, rx.maximum, &x);
            erased |= clampDouble(docParseDouble(s.second), ry.minimum, ry.maximum, &y);
            exportSettingsSetPaddingX(out, x);
            exportSettingsSetPaddingY(out, y);
        } else if (key("ExportFont")) {
            exportSettingsSetFont(
                out, findName(s.rest, exportFontNames, EXPORT_FONT_COUNT, EXPORT_FONT_COURIER));
        } else if (key("ExportCompressHeight")) {
            exportSettingsSetCompressHeight(out, flag(s.rest));
        } else if (key("ExportComments")) {
            exportSettingsSetAddCommentSymbols(out, flag(s.first));
            exportSettingsSetCommentType(out, findName(s.second, commentStyleNames,
                                                       COMMENT_STYLE_COUNT, COMMENT_STYLE_NONE));
        } else if (key("ExportUseCMYK")) {
            exportSettingsSetUseCMYK(out, flag(s.rest));
        } else if (key("ExportPrintPagination")) {
            exportSettingsSetPagination(out, findName(s.rest, exportPaginationNames,
                                                      EXPORT_PAGINATION_COUNT,
                                                      EXPORT_PAGINATION_FIT_ON_ONE_PAGE));
        } else {
            readMessageAddString(
                messages, at, READ_MESSAGE_UNEXPECTED_KEY,
                ovNewStringWithFormat("%.*s", static_cast<int>(s.key.size()), s.key.data()), false);
        }
        if (erased) docReportErased(messages, at);
    }
    if (readMessageListHasFatal(messages)) {
        ovDelete(document->grid);
        document->grid = grid;
        ovDelete(document->exportSettings);
        document->exportSettings = out;
    } else {
        documentReplaceGridSettings(document, grid);
        documentReplaceExportSettings(document, out);
    }
}

namespace {

/*
 * A quoted value: escapes resolved in place, then the first and last character (the
 * quotes) dropped; shorter values give the empty text.
 */
std::string_view unquote(std::string* value, size_t shortest) {
    if (value->size() < shortest) return {};
    auto length = static_cast<size_t>(
        ovCUnescapeBytes(value->data(), static_cast<int64_t>(value->size()), value->data()));
    if (length < 2) return {};
    return std::string_view(*value).substr(1, length - 2);
}

/*
 * Digits at the start of the text, of which one is not 0.
 */
bool flagOf(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        if (c != '0') return true;
    }
    return false;
}

/*
 * The byte after the key and its one separating space, so that a space is a character too;
 * -1 when the line has none.
 */
int32_t asciiOfLine(std::string_view text) {
    size_t keyEnd = docSkipWord(text, docSkipSpace(text, 0));
    if (keyEnd + 1 >= text.size()) return -1;
    return static_cast<uint8_t>(text[keyEnd + 1]);
}

} // namespace

/*
 * A Symbol line is followed by its five keys in a fixed order, one line each; a line with
 * another key leaves that value missing. The values reach the slot only when the Symbol key
 * gave a slot number 0 to 49.
 */
void documentReadSymbols(Document* document, OvBufferIterator* iterator, OvList* messages) {
    documentResetSymbols(document);
    static const char* const keys[5] = {"Name", "Ascii", "Large", "InvertBlack", "Code"};
    std::string text;
    // Each key's value, the rest of its line; reused from symbol to symbol.
    std::string values[5];
    while (docReadBlockText(iterator, "Section", messages, false, &text)) {
        std::string_view rest;
        bool numbered = docTextHasKey(text, "Symbol", &rest);
        if (!numbered)
            readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_TOKEN_EXPECTED, "Symbol",
                           false);
        int64_t slot = numbered ? docParseInt(rest) : -1;
        bool present[5] = {};
        int32_t ascii = -1;
        bool ended = false;
        for (int k = 0; k < 5; k++) {
            if (!docNextLineText(iterator, &text)) {
                readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_NO_MORE_DATA, nullptr,
                               false);
                ended = true;
                break;
            }
            present[k] = docTextHasKey(text, keys[k], &rest);
            if (!present[k]) {
                readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_TOKEN_EXPECTED, keys[k],
                               false);
                continue;
            }
            values[k].assign(rest);
            if (k == 1) ascii = asciiOfLine(text);
        }
        if (numbered && slot >= 0 && slot < CELL_SYMBOL_SLOT_COUNT) {
            Symbol* symbol = documentGetSymbol(document, static_cast<int32_t>(slot));
            symbolSetNameText(symbol, present[0] ? unquote(&values[0], 3) : std::string_view());
            if (ascii >= 0) symbolSetAscii(symbol, static_cast<int8_t>(ascii));
            if (present[2]) symbolSetLarge(symbol, flagOf(values[2]));
            if (present[3]) symbolSetInvertBlack(symbol, flagOf(values[3]));
            symbolSetDefinitionText(symbol,
                                    present[4] ? unquote(&values[4], 2) : std::string_view());
        }
        if (ended) break;
        docReadExpectEnd(iterator, "Symbol", messages);
    }
}

void documentReadLayer(Document* document, OvBufferIterator* iterator, int64_t chunkSize,
                       bool rightHanded, int64_t version, OvList* messages) {
    Layer* layer = documentGetLayer(document);
    layerReadChunks(layer, iterator, chunkSize, rightHanded, version, messages);
    OvTree* tree = layerGetTree(layer);
    if (tree->root) ovUpdateTree(tree, tree->root);
}
