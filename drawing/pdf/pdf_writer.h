// The PDF writer: a drawing context (pdf_context.h) that records pages as Flate-compressed
// content streams and, when finished, writes a whole PDF document with its shared
// resources (opacity states, subset fonts with their widths and character maps), a classic
// cross-reference table and the trailer. Numbers are written in fixed notation whatever
// the locale, and the same drawing always gives the same bytes.
#pragma once
#include <cstdint>

#include "drawing/pdf/pdf_context.h"

struct OvBuffer;
struct PdfWriter;

PdfWriter* pdfWriterCreate();
// Frees the writer with everything it holds: pages not yet written, the document.
void pdfWriterDestroy(PdfWriter* writer);

// The writer as a drawing context. What is drawn outside a page, or after the document is
// finished, is dropped.
PdfContext* pdfWriterContext(PdfWriter* writer);

// A new page with the media box [0 0 width height]; a page still open ends first.
void pdfWriterBeginPage(PdfWriter* writer, double width, double height);
// Ends the open page (states left saved on it are restored); nothing without one.
void pdfWriterEndPage(PdfWriter* writer);
int64_t pdfWriterPageCount(const PdfWriter* writer);

// The finished document. The first call ends an open page and completes the document;
// every call gives the same buffer, which belongs to the writer (retain it to keep it).
OvBuffer* pdfWriterFinish(PdfWriter* writer);
