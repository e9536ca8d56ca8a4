// How a document is written out as text, EPS, SVG or PDF and how it is printed: a small
// value record that a new document fills from the export preferences and that undo copies
// whole. Margin and paddings count grid squares of 2 x 2 cells.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"

// Stored numbers, never renumbered.
enum ExportFont : int32_t {
    EXPORT_FONT_ANDALE_MONO = 0, // PostScript name AndaleMono
    EXPORT_FONT_COURIER = 1,     // Courier
    EXPORT_FONT_COURIER_NEW = 2, // CourierNewPSMT
    EXPORT_FONT_MENLO = 3,       // Menlo-Regular
    EXPORT_FONT_MONACO = 4,      // Monaco
    EXPORT_FONT_COUNT = 5,
};

// Comment markers the text export puts on each line.
enum CommentStyle : int32_t {
    COMMENT_STYLE_NONE = 0,                   // no marker
    COMMENT_STYLE_DOUBLE_SLASH = 1,           // "//" on every line
    COMMENT_STYLE_TRIPLE_SLASH = 2,           // "///" on every line
    COMMENT_STYLE_SLASH_STAR = 3,             // "/*", then " *", closed by " */"
    COMMENT_STYLE_SLASH_DOUBLE_STAR = 4,      // "/**", then " *", closed by " */"
    COMMENT_STYLE_SLASH_STAR_EXCLAMATION = 5, // "/*!", then " *", closed by " */"
    COMMENT_STYLE_HASH = 6,                   // "#" on every line
    COMMENT_STYLE_PERCENT = 7,                // "%" on every line
    COMMENT_STYLE_EXCLAMATION = 8,            // "!" on every line
    COMMENT_STYLE_REM = 9,                    // "REM" on every line
    COMMENT_STYLE_APOSTROPH = 10,             // "`" on every line
    COMMENT_STYLE_COUNT = 11,
};

enum ExportPagination : int32_t {
    EXPORT_PAGINATION_FIT_ON_ONE_PAGE = 0, // the drawing scaled onto one page
    EXPORT_PAGINATION_MULTIPLE_PAGES = 1,  // at its size, over as many pages as it needs
    EXPORT_PAGINATION_COUNT = 2,
};

// Pooled, not counted: ended with ovDelete.
struct ExportSettings {
    uint8_t borderVisible;      // draw a border round the exported area
    uint8_t gridVisible;        // draw the grid into the export
    uint8_t usePaddingSymmetry; // with the grid: extent symmetric about a cell
    double margin;              // grid squares round the bordered area
    double paddingX;            // grid squares between drawing and border, left and right
    double paddingY;            // the same below and above
    int32_t font;               // ExportFont
    uint8_t useCMYK;            // exports take the palette's print colours
    uint8_t compressHeight;     // compressed line height of the text export
    uint8_t addCommentSymbols;  // comment markers on every exported text line
    int32_t commentType;        // CommentStyle
    int32_t pagination;         // ExportPagination
};

extern OvTypeInfo exportSettingsType;

// Names indexed by the value: in the document file (pagination, comment styles), the
// font families, and the fonts' PostScript names.
extern const char* const exportPaginationNames[EXPORT_PAGINATION_COUNT];
extern const char* const commentStyleNames[COMMENT_STYLE_COUNT];
extern const char* const exportFontNames[EXPORT_FONT_COUNT];
extern const char* const exportFontPostScriptNames[EXPORT_FONT_COUNT];

// Creation: new records (ovDelete). Create reads every field from the export preferences.
ExportSettings* exportSettingsCreate();
ExportSettings* exportSettingsCopy(const ExportSettings* settings);
bool exportSettingsEqual(const ExportSettings* a, const ExportSettings* b);

// Plain reads and stores.
bool exportSettingsGetBorderVisible(const ExportSettings* settings);
void exportSettingsSetBorderVisible(ExportSettings* settings, bool visible);
bool exportSettingsGetGridVisible(const ExportSettings* settings);
void exportSettingsSetGridVisible(ExportSettings* settings, bool visible);
bool exportSettingsGetUsePaddingSymmetry(const ExportSettings* settings);
void exportSettingsSetUsePaddingSymmetry(ExportSettings* settings, bool symmetric);
double exportSettingsGetMargin(const ExportSettings* settings);
void exportSettingsSetMargin(ExportSettings* settings, double margin);
double exportSettingsGetPaddingX(const ExportSettings* settings);
void exportSettingsSetPaddingX(ExportSettings* settings, double padding);
double exportSettingsGetPaddingY(const ExportSettings* settings);
void exportSettingsSetPaddingY(ExportSettings* settings, double padding);
int32_t exportSettingsGetFont(const ExportSettings* settings);
void exportSettingsSetFont(ExportSettings* settings, int32_t font);
bool exportSettingsGetUseCMYK(const ExportSettings* settings);
void exportSettingsSetUseCMYK(ExportSettings* settings, bool useCMYK);
bool exportSettingsGetCompressHeight(const ExportSettings* settings);
void exportSettingsSetCompressHeight(ExportSettings* settings, bool compress);
bool exportSettingsGetAddCommentSymbols(const ExportSettings* settings);
void exportSettingsSetAddCommentSymbols(ExportSettings* settings, bool add);
int32_t exportSettingsGetCommentType(const ExportSettings* settings);
void exportSettingsSetCommentType(ExportSettings* settings, int32_t type);
int32_t exportSettingsGetPagination(const ExportSettings* settings);
void exportSettingsSetPagination(ExportSettings* settings, int32_t pagination);
