// The drawing context under the PDF device: the few operations of a PDF page (graphics
// state, transforms, colours with alpha, paths, fill and stroke, one glyph at a time) in
// the y-up coordinates of PDF. Two implementations: the PDF writer (pdf_writer.h), which
// the export uses, and a context on a QPainter (qt_painter_context.h), which printing uses.
#pragma once
#include <cstdint>

#include "drawing/pdf/export_font.h"

struct PdfContext;

// Colour models of PdfColor.
enum PdfColorModel : int32_t {
    PDF_COLOR_RGB = 0,  // red, green, blue in components 0 to 2
    PDF_COLOR_CMYK = 1, // cyan, magenta, yellow, black
};

// A colour as the device sets it: components in 0..1 and the opacity (1 for CMYK).
struct PdfColor {
    int32_t model;        // PdfColorModel
    double components[4]; //
    double alpha;         // 0..1
};

// What a finished path is painted with.
enum PdfPathMode : int32_t {
    PDF_PATH_FILL = 0,        // fill, non-zero winding
    PDF_PATH_STROKE = 1,      //
    PDF_PATH_FILL_STROKE = 2, // fill, then stroke the same path
    PDF_PATH_DISCARD = 3,     // neither: the path ends unpainted
};

// One glyph to draw: its font file, glyph and character, and the font size.
struct PdfGlyph {
    const ExportFontFile* font; //
    ExportFontGlyph glyph;      // glyph index, character and advance
    uint8_t code;               // the byte that was drawn (the PDF's character code)
    double size;                // em size in user space units
};

// A transformation [a b c d e f]: x' = a x + c y + e, y' = b x + d y + f.
struct PdfMatrix {
    double a, b, c, d, e, f; //
};

struct PdfContextOps {
    void (*destroy)(PdfContext* context); // frees the context (a borrowed target stays)
    void (*saveState)(PdfContext* context);
    void (*restoreState)(PdfContext* context);
    void (*concat)(PdfContext* context, const PdfMatrix* matrix); // before the current one
    void (*setLineWidth)(PdfContext* context, double width);
    void (*setRoundCapsAndJoins)(PdfContext* context);
    void (*setFillColor)(PdfContext* context, const PdfColor* color);
    void (*setStrokeColor)(PdfContext* context, const PdfColor* color);
    void (*moveTo)(PdfContext* context, double x, double y);
    void (*lineTo)(PdfContext* context, double x, double y);
    void (*curveTo)(PdfContext* context, double x1, double y1, double x2, double y2, double x3,
                    double y3);
    void (*closePath)(PdfContext* context);
    void (*drawPath)(PdfContext* context, int32_t mode); // PdfPathMode; the path is used up
    // Upright, its baseline origin at (x, y), in the current fill colour.
    void (*showGlyph)(PdfContext* context, const PdfGlyph* glyph, double x, double y);
};

// The head of every context record; the implementation's record begins with it.
struct PdfContext {
    const PdfContextOps* ops; //
};
