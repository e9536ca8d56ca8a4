// The PDF writer: page content as the drawing context receives it, and the document
// around the pages once it is finished.
#include "drawing/pdf/pdf_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "drawing/pdf/pdf_writer_internal.h"
#include "foundation/buffer.h"
#include "foundation/runtime.h"

namespace {

// Turns drawing calls into PDF content operators and, at the end, assembles the whole document
// around the pages. The writerOps table leads each context call to a function here that appends
// text to the open page's content; ending the page compresses that text into its page record.
// Opacities and fonts are only noted while pages are drawn and referred to by name, because their
// objects are written by writeDocument after the last page. The order is begin page, draw, end
// page, finish; once the document exists no further page can begin.
PdfWriter* writerOf(PdfContext* context) {
    // The cast holds only while the context stays the first member of PdfWriter and the pointer
    // came from pdfWriterContext.
    return reinterpret_cast<PdfWriter*>(context);
}

/*
 * Content goes to the open page only.
 */
std::string* contentOf(PdfContext* context) {
    PdfWriter* writer = writerOf(context);
    return writer->pageOpen ? &writer->content : nullptr;
}

// Leaves a space after the last number too, so callers append the operator directly.
void putNumbers(std::string* out, std::initializer_list<double> values) {
    for (double v : values) {
        pdfPutNumber(out, v);
        out->push_back(' ');
    }
}

uint8_t alphaByte(double alpha) {
    // Written as a negated comparison so that NaN also ends as 0 instead of reaching lround. An
    // alpha of 0.5 gives 127.5, which rounds to 128.
    if (!(alpha > 0)) return 0;
    if (alpha >= 1) return 255;
    return static_cast<uint8_t>(std::lround(alpha * 255));
}

// ---------------------------------------------------------------------------------------
// The context operations.

void writerDestroy(PdfContext* context) {
    pdfWriterDestroy(writerOf(context));
}

void writerSaveState(PdfContext* context) {
    std::string* out = contentOf(context);
    if (!out) return;
    PdfWriter* writer = writerOf(context);
    // Pushed together with the q, so that the stack holds one entry for each q still open in the
    // content.
    writer->saved.push_back(writer->alphas);
    *out += "q\n";
}

/*
 * A restore without a save would make the content invalid, so it is dropped.
 */
void writerRestoreState(PdfContext* context) {
    std::string* out = contentOf(context);
    PdfWriter* writer = writerOf(context);
    if (!out || writer->saved.empty()) return;
    // Q takes the viewer back to the older opacity, so the tracked one must go back as well. If
    // 128 was selected inside the save and 255 outside, a later colour with 128 has to select its
    // state again.
    writer->alphas = writer->saved.back();
    writer->saved.pop_back();
    *out += "Q\n";
}

void writerConcat(PdfContext* context, const PdfMatrix* m) {
    std::string* out = contentOf(context);
    if (!out) return;
    putNumbers(out, {m->a, m->b, m->c, m->d, m->e, m->f});
    *out += "cm\n";
}

/*
 * PDF takes no negative widths; 0 is the thinnest line the output can show.
 */
void writerSetLineWidth(PdfContext* context, double width) {
    std::string* out = contentOf(context);
    if (!out) return;
    putNumbers(out, {width > 0 ? width : 0.0});
    *out += "w\n";
}

void writerSetRoundCapsAndJoins(PdfContext* context) {
    std::string* out = contentOf(context);
    if (out) *out += "1 J 1 j\n";
}

/*
 * The colour operator, then the opacity state when the opacity changes. Opacity lives in
 * shared ExtGState resources, one per opacity byte, fill (/ca) and stroke (/CA) apart.
 */
void setColor(PdfContext* context, const PdfColor* color, bool fill) {
    std::string* out = contentOf(context);
    if (!out) return;
    PdfWriter* writer = writerOf(context);
    // NaN fails the first comparison and becomes 0, so no invalid number reaches the content.
    auto clamp = [](double v) { return v > 0 ? (v < 1 ? v : 1.0) : 0.0; };
    const double* c = color->components;
    if (color->model == PDF_COLOR_CMYK) {
        putNumbers(out, {clamp(c[0]), clamp(c[1]), clamp(c[2]), clamp(c[3])});
        *out += fill ? "k\n" : "K\n";
    } else {
        putNumbers(out, {clamp(c[0]), clamp(c[1]), clamp(c[2])});
        *out += fill ? "rg\n" : "RG\n";
    }
    // A CMYK colour is always written as opaque; its alpha field is not read.
    uint8_t alpha = color->model == PDF_COLOR_CMYK ? 255 : alphaByte(color->alpha);
    uint8_t& current = fill ? writer->alphas.fill : writer->alphas.stroke;
    // Fill and stroke are compared separately. A page starts at 255 without selecting anything, so
    // state 255 is only selected on the way back from a lower opacity.
    if (alpha == current) return;
    // Recorded before the operator is written, and marked as used so that writeDocument creates
    // the state the name points to. A first fill with alpha 0.5 writes "/Fa128 gs".
    current = alpha;
    (fill ? writer->fillAlphaUsed : writer->strokeAlphaUsed)[alpha] = true;
    *out += fill ? "/Fa" : "/Sa";
    pdfPutInteger(out, alpha);
    *out += " gs\n";
}

void writerSetFillColor(PdfContext* context, const PdfColor* color) {
    setColor(context, color, true);
}

void writerSetStrokeColor(PdfContext* context, const PdfColor* color) {
    setColor(context, color, false);
}

void writerMoveTo(PdfContext* context, double x, double y) {
    std::string* out = contentOf(context);
    if (!out) return;
    putNumbers(out, {x, y});
    *out += "m\n";
}

void writerLineTo(PdfContext* context, double x, double y) {
    std::string* out = contentOf(context);
    if (!out) return;
    putNumbers(out, {x, y});
    *out += "l\n";
}

void writerCurveTo(PdfContext* context, double x1, double y1, double x2, double y2, double x3,
                   double y3) {
    std::string* out = contentOf(context);
    if (!out) return;
    putNumbers(out, {x1, y1, x2, y2, x3, y3});
    *out += "c\n";
}

void writerClosePath(PdfContext* context) {
    std::string* out = contentOf(context);
    if (out) *out += "h\n";
}

void writerDrawPath(PdfContext* context, int32_t mode) {
    std::string* out = contentOf(context);
    if (!out) return;
    // Indexed by mode: fill, stroke, both, or end the path unpainted. Any mode out of range takes
    // the last entry, so the path is still ended and does not run into the next one.
    static const char* const operators[] = {"f\n", "S\n", "B\n", "n\n"};
    *out += operators[mode >= 0 && mode <= 3 ? mode : 3];
}

/*
 * One glyph as a text object of its own with the character code in hex. The font becomes
 * a resource at its first use; the character is noted for the subset, the widths and the
 * character map.
 */
void writerShowGlyph(PdfContext* context, const PdfGlyph* glyph, double x, double y) {
    std::string* out = contentOf(context);
    if (!out || !glyph->font) return;
    PdfWriter* writer = writerOf(context);
    size_t slot = 0;
    // Fonts are matched by the address of their file record, and the position found becomes the
    // number in the resource name. Entries must therefore never be reordered or removed while page
    // content refers to them.
    while (slot < writer->fonts.size() && writer->fonts[slot].file != glyph->font)
        slot++;
    if (slot == writer->fonts.size()) {
        writer->fonts.emplace_back();
        PdfWriterFont& font = writer->fonts.back();
        font.file = glyph->font;
        std::memset(font.used, 0, sizeof font.used);
        std::memset(font.glyphs, 0, sizeof font.glyphs);
    }
    PdfWriterFont& font = writer->fonts[slot];
    // The code indexes arrays of 256 entries and is written as two hex digits, so it has to be
    // below 256. A code drawn again replaces its glyph record, which relies on one code meaning
    // one glyph within a font.
    font.used[glyph->code] = true;
    font.glyphs[glyph->code] = glyph->glyph;
    static const char hex[] = "0123456789ABCDEF";
    *out += "BT /F";
    pdfPutInteger(out, static_cast<int64_t>(slot));
    out->push_back(' ');
    putNumbers(out, {glyph->size});
    *out += "Tf 1 0 0 1 ";
    // BT resets the text matrix and Tm sets it outright, so the position does not depend on any
    // glyph shown before.
    putNumbers(out, {x, y});
    *out += "Tm <";
    // High digit first: code 65 is 0x41 and gives <41>.
    out->push_back(hex[glyph->code >> 4]);
    out->push_back(hex[glyph->code & 15]);
    *out += "> Tj ET\n";
}

const PdfContextOps writerOps = {
    .destroy = writerDestroy,
    .saveState = writerSaveState,
    .restoreState = writerRestoreState,
    .concat = writerConcat,
    .setLineWidth = writerSetLineWidth,
    .setRoundCapsAndJoins = writerSetRoundCapsAndJoins,
    .setFillColor = writerSetFillColor,
    .setStrokeColor = writerSetStrokeColor,
    .moveTo = writerMoveTo,
    .lineTo = writerLineTo,
    .curveTo = writerCurveTo,
    .closePath = writerClosePath,
    .drawPath = writerDrawPath,
    .showGlyph = writerShowGlyph,
};

// ---------------------------------------------------------------------------------------
// The document.

void putReference(std::string* out, int64_t number) {
    pdfPutInteger(out, number);
    *out += " 0 R";
}

void freeBytes(void* bytes) {
    std::free(bytes);
}

/*
 * Object numbers: 1 catalog, 2 page tree, 3 document information, 4 the resources that
 * every page shares; then a page and its content per page, the opacity states in byte
 * order (fill, then stroke), and four objects per font.
 */
OvBuffer* writeDocument(PdfWriter* writer) {
    PdfObjects objects;
    std::string& out = objects.text;
    // The second line is a PDF comment made of bytes above 127, the customary sign that the file
    // holds binary data.
    out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // All numbers are settled before the first object is written, since the early objects refer to
    // later ones. With two pages, three opacity states and one font, the pages are 5 and 7, their
    // contents 6 and 8, the states 9 to 11 and the font objects 12 to 15; objectCount is then 16,
    // because it includes the free entry 0.
    const int64_t pageCount = static_cast<int64_t>(writer->pages.size());
    const int64_t firstPage = 5;
    const int64_t firstState = firstPage + 2 * pageCount;
    int64_t stateCount = 0;
    for (int i = 0; i < 256; i++)
        stateCount += (writer->fillAlphaUsed[i] ? 1 : 0) + (writer->strokeAlphaUsed[i] ? 1 : 0);
    const int64_t firstFont = firstState + stateCount;
    const int64_t objectCount =
        firstFont + kPdfObjectsPerFont * static_cast<int64_t>(writer->fonts.size());

    pdfBeginObject(&objects, 1);
    out += "<< /Type /Catalog /Pages 2 0 R >>";
    pdfEndObject(&objects);

    pdfBeginObject(&objects, 2);
    out += "<< /Type /Pages /Kids [";
    for (int64_t i = 0; i < pageCount; i++) {
        out += i ? " " : "";
        putReference(&out, firstPage + 2 * i);
    }
    out += "] /Count ";
    pdfPutInteger(&out, pageCount);
    out += " >>";
    pdfEndObject(&objects);

    pdfBeginObject(&objects, 3);
    out += "<< /Creator (Vexo Graph) >>";
    pdfEndObject(&objects);

    pdfBeginObject(&objects, 4);
    out += "<< /ProcSet [/PDF /Text]";
    if (stateCount > 0) {
        out += " /ExtGState <<";
        // Numbers are handed out in the same order as in the loop further down that writes the
        // states. Changing one loop without the other would tie names to the wrong opacity.
        int64_t number = firstState;
        for (int fill = 1; fill >= 0; fill--)
            for (int i = 0; i < 256; i++)
                if ((fill ? writer->fillAlphaUsed : writer->strokeAlphaUsed)[i]) {
                    out += fill ? " /Fa" : " /Sa";
                    pdfPutInteger(&out, i);
                    out += " ";
                    putReference(&out, number++);
                }
        out += " >>";
    }
    if (!writer->fonts.empty()) {
        out += " /Font <<";
        for (size_t i = 0; i < writer->fonts.size(); i++) {
            out += " /F";
            pdfPutInteger(&out, static_cast<int64_t>(i));
            out += " ";
            putReference(&out, firstFont + kPdfObjectsPerFont * static_cast<int64_t>(i));
        }
        out += " >>";
    }
    out += " >>";
    pdfEndObject(&objects);

    for (int64_t i = 0; i < pageCount; i++) {
        const PdfWriterPage& page = writer->pages[static_cast<size_t>(i)];
        pdfBeginObject(&objects, firstPage + 2 * i);
        out += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        putNumbers(&out, {page.width});
        pdfPutNumber(&out, page.height);
        out += "] /Resources 4 0 R /Contents ";
        putReference(&out, firstPage + 2 * i + 1);
        out += " >>";
        pdfEndObject(&objects);
        // The content was compressed when the page ended, so it is stored as it is and only the
        // filter is declared.
        pdfPutStreamObject(&objects, firstPage + 2 * i + 1, " /Filter /FlateDecode", page.content);
    }

    int64_t number = firstState;
    for (int fill = 1; fill >= 0; fill--)
        for (int i = 0; i < 256; i++)
            if ((fill ? writer->fillAlphaUsed : writer->strokeAlphaUsed)[i]) {
                pdfBeginObject(&objects, number++);
                out += fill ? "<< /Type /ExtGState /ca " : "<< /Type /ExtGState /CA ";
                // The inverse of alphaByte: state 128 becomes about 0.502.
                pdfPutNumber(&out, i / 255.0);
                out += " >>";
                pdfEndObject(&objects);
            }

    for (size_t i = 0; i < writer->fonts.size(); i++)
        pdfWriteFontObjects(&objects, &writer->fonts[i],
                            firstFont + kPdfObjectsPerFont * static_cast<int64_t>(i));

    // Every entry of the table is exactly 20 bytes, its line end included.
    objects.offsets.resize(static_cast<size_t>(objectCount), 0);
    // Taken before the table is appended, because startxref must give the byte offset at which the
    // word xref begins.
    int64_t xref = static_cast<int64_t>(out.size());
    out += "xref\n0 ";
    pdfPutInteger(&out, objectCount);
    out += "\n0000000000 65535 f \n";
    for (int64_t i = 1; i < objectCount; i++) {
        char entry[24];
        // Ten digits, five digits, the letter n, two separating spaces and a two-byte line end
        // make 20 bytes; with the terminating null that is 21, which fits the array.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                      static_cast<long long>(objects.offsets[static_cast<size_t>(i)]));
        out += entry;
    }
    out += "trailer\n<< /Size ";
    pdfPutInteger(&out, objectCount);
    out += " /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
    pdfPutInteger(&out, xref);
    out += "\n%%EOF\n";

    // The text belongs to a local string that ends with this function, so the buffer gets a copy
    // of its own, along with the function that frees it.
    auto* bytes = static_cast<char*>(ovMallocOrFail(out.size()));
    std::memcpy(bytes, out.data(), out.size());
    return ovNewBufferWithMutableData(bytes, static_cast<int64_t>(out.size()), freeBytes);
}

} // namespace

PdfWriter* pdfWriterCreate() {
    auto* writer = new PdfWriter{};
    writer->context.ops = &writerOps;
    writer->pageOpen = false;
    // Matches the opaque state in which PDF starts every page, so nothing needs to be selected for
    // it.
    writer->alphas = PdfWriterAlphas{255, 255};
    std::memset(writer->fillAlphaUsed, 0, sizeof writer->fillAlphaUsed);
    std::memset(writer->strokeAlphaUsed, 0, sizeof writer->strokeAlphaUsed);
    writer->document = nullptr;
    return writer;
}

// Also reached through the context's destroy operation, so the writer must be destroyed by one of
// the two ways, not both. Null is accepted.
void pdfWriterDestroy(PdfWriter* writer) {
    if (!writer) return;
    if (writer->document) ovRelease(writer->document);
    delete writer;
}

// The context is part of the writer and gives the caller nothing separate to free; the pointer
// ends with the writer.
PdfContext* pdfWriterContext(PdfWriter* writer) {
    return &writer->context;
}

void pdfWriterBeginPage(PdfWriter* writer, double width, double height) {
    // A finished document is never extended, so the call does nothing and drawing after it finds
    // no open page.
    if (writer->document) return;
    if (writer->pageOpen) pdfWriterEndPage(writer);
    // The record goes in with empty content, which pdfWriterEndPage fills in.
    writer->pages.push_back(PdfWriterPage{width, height, std::string()});
    writer->pageOpen = true;
    writer->content.clear();
    // Each page has its own graphics state, so neither opacities nor saves carry over from the
    // page before.
    writer->alphas = PdfWriterAlphas{255, 255};
    writer->saved.clear();
}

void pdfWriterEndPage(PdfWriter* writer) {
    if (!writer->pageOpen) return;
    // Has to run while pageOpen is still true: without an open page writerRestoreState returns
    // before it pops, and this loop would not end.
    while (!writer->saved.empty())
        writerRestoreState(&writer->context);
    // The open page is the last record, since pdfWriterBeginPage ends the previous page before it
    // adds one.
    writer->pages.back().content = pdfDeflate(writer->content);
    writer->content.clear();
    // Gives back the uncompressed text's memory, as clear alone usually keeps the capacity.
    writer->content.shrink_to_fit();
    writer->pageOpen = false;
}

// Counts the open page too, because its record is added when it begins.
int64_t pdfWriterPageCount(const PdfWriter* writer) {
    return static_cast<int64_t>(writer->pages.size());
}

OvBuffer* pdfWriterFinish(PdfWriter* writer) {
    if (!writer->document) {
        // The open page must end first, or it would be written with empty content.
        pdfWriterEndPage(writer);
        writer->document = writeDocument(writer);
        writer->document->flags |= OV_BUFFER_FIXED_RANGE;
    }
    return writer->document;
}
