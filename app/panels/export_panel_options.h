// What the export and print panel offers for a format: which settings apply, and their
// values with those that do not apply set to nothing. The export itself, the previews and
// the panel's controls all read the settings through these options, so that each shows
// what the chosen format will really get.
#pragma once
#include <cstdint>

struct ExportSettings;

// Export formats, the exportFormat preference; stored numbers.
enum ExportFormat : uint32_t {
    EXPORT_FORMAT_TXT = 0,
    EXPORT_FORMAT_EPS = 1,
    EXPORT_FORMAT_SVG = 2,
    EXPORT_FORMAT_PDF = 3,
    EXPORT_FORMAT_PRINT = 4,
};

struct ExportOptions {
    bool borderEnabled;      // not for print
    bool border;             //
    bool gridEnabled;        // not for text
    bool grid;               //
    bool symmetricEnabled;   // with the grid, not for print
    bool symmetric;          //
    bool marginEnabled;      // not for print
    double margin;           // grid squares; 0 for print
    bool paddingEnabled;     // with the border or the grid
    double paddingX;         // grid squares; 0 without padding
    double paddingY;         //
    bool colorModeEnabled;   // EPS, PDF and print
    bool cmyk;               //
    bool paginationEnabled;  // print only
    int32_t pagination;      // ExportPagination; 0 unless printing
    int32_t font;            // ExportFont
    bool textOptionsEnabled; // text only
    bool compressHeight;     //
    bool addComments;        //
    int32_t commentType;     // CommentStyle; 0 without comments
};

// The options of `format` over the settings; a value above 4 is treated as PDF is.
void exportPanelGetOptions(ExportOptions* out, uint32_t format, const ExportSettings* settings);
