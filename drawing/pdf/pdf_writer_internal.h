// What the PDF writer's files share: the writer record, the text of PDF objects (numbers,
// names, streams) and the writing of the font objects.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/pdf/pdf_context.h"

struct OvBuffer;

// A font the pages drew with, and the characters they used of it.
struct PdfWriterFont {
    const ExportFontFile* file;  // from the export font lookup
    bool used[256];              // by character code
    ExportFontGlyph glyphs[256]; // where used
};

// A finished page.
struct PdfWriterPage {
    double width;        // media box
    double height;       //
    std::string content; // Flate-compressed content stream
};

// The saved part of the graphics state that the writer follows: the opacities, so that
// an opacity state is only selected when it changes.
struct PdfWriterAlphas {
    uint8_t fill;   // 255 is opaque
    uint8_t stroke; //
};

struct PdfWriter {
    PdfContext context;                 // the head: the writer is its own context
    std::vector<PdfWriterPage> pages;   // finished pages
    bool pageOpen;                      //
    std::string content;                // the open page's content, not yet compressed
    PdfWriterAlphas alphas;             // in force on the open page
    std::vector<PdfWriterAlphas> saved; // one per open q
    bool fillAlphaUsed[256];            // opacity states the pages select
    bool strokeAlphaUsed[256];          //
    std::vector<PdfWriterFont> fonts;   // in order of first use: /F0, /F1, ...
    OvBuffer* document;                 // once finished, else null
};

// Object text.
void pdfPutNumber(std::string* out, double value); // fixed notation, C locale, finite
void pdfPutInteger(std::string* out, int64_t value);
void pdfPutName(std::string* out, const char* name); // "/" and the name, escaped
std::string pdfDeflate(const std::string& bytes);
std::string pdfDeflate(const uint8_t* bytes, int64_t size);

// The objects of a document in the making: their text and where each begins.
struct PdfObjects {
    std::string text;             // the document so far
    std::vector<int64_t> offsets; // by object number; 0 is the free head
};

void pdfBeginObject(PdfObjects* objects, int64_t number);
void pdfEndObject(PdfObjects* objects);
// A whole stream object: the dictionary's entries besides /Length, then the data.
void pdfPutStreamObject(PdfObjects* objects, int64_t number, const std::string& entries,
                        const std::string& data);

// Objects a font takes: the font, its descriptor, its program and its character map.
inline constexpr int64_t kPdfObjectsPerFont = 4;
// Writes the font's objects from `first` on.
void pdfWriteFontObjects(PdfObjects* objects, const PdfWriterFont* font, int64_t first);
