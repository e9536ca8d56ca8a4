// The PDF device: painter operations become drawing-context operations one to one; text
// goes glyph by glyph in the export font's own glyphs.
#include "drawing/pdf/pdf_device.h"

#include <cmath>

#include "drawing/painter_arc.h"
#include "drawing/pdf/export_font.h"
#include "drawing/pdf/pdf_writer.h"
#include "drawing/pdf/qt_painter_context.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/colour_pixels.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

// The device record, owned by its painter.
struct PdfDevice {
    OvRect drawingRect;         // from beginDrawing
    PdfContext* context;        // the writer's, or one on the borrowed QPainter
    PdfWriter* writer;          // the document of its own; null when the context is borrowed
    bool pageOpen;              //
    int64_t depth;              // states saved on the context and not yet restored
    int64_t pageDepth;          // depth before the page's own save
    double lineWidth;           // the width last given to the context; negative: none yet
    int32_t pageFont;           // ExportFont of the open page
    double fontSize;            // em size of the page's text, fixed when the page begins
    const ExportFontFile* font; // looked up at the page's first text; null until then
    bool fontLooked;            //
};

void destructDevice(void* record) {
    auto* device = static_cast<PdfDevice*>(record);
    if (device->writer)
        pdfWriterDestroy(device->writer); // the writer is its context
    else if (device->context)
        device->context->ops->destroy(device->context);
}

OvTypeInfo pdfDeviceType = OV_TYPE_INFO(PdfDevice, destructDevice, 0);

PdfDevice* deviceOf(Painter* painter) {
    return static_cast<PdfDevice*>(painterGetDevice(painter));
}

const PdfContextOps* opsOf(PdfDevice* device) {
    return device->context->ops;
}

/*
 * A CMYK painter holds cyan, magenta, yellow and black in the colour's four places and is
 * always opaque. An RGB colour goes through bytes, so that the file shows what an 8-bit
 * target would (mixed colours may exceed 1 and are clamped there), alpha included.
 */
PdfColor contextColor(const Painter* painter, const OvColor* color) {
    if (painterUsesCMYK(painter))
        return PdfColor{PDF_COLOR_CMYK, {color->red, color->green, color->blue, color->alpha}, 1};
    uint8_t bytes[4];
    ovFillUInt8ArrayWithColors(bytes, color, OV_PIXEL_RGBA, 1);
    return PdfColor{
        PDF_COLOR_RGB, {bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0, 0}, bytes[3] / 255.0};
}

void applyFillColor(Painter* painter) {
    PdfDevice* device = deviceOf(painter);
    PdfColor color = contextColor(painter, &painter->fillColor);
    opsOf(device)->setFillColor(device->context, &color);
}

void applyStrokeColor(Painter* painter) {
    PdfDevice* device = deviceOf(painter);
    PdfColor color = contextColor(painter, &painter->strokeColor);
    opsOf(device)->setStrokeColor(device->context, &color);
}

void save(PdfDevice* device) {
    opsOf(device)->saveState(device->context);
    device->depth++;
}

void restore(PdfDevice* device) {
    opsOf(device)->restoreState(device->context);
    device->depth--;
}

/*
 * Paints the path just built. With fill and stroke both active the same path is filled
 * and then stroked; each takes the painter's colour as the shape is drawn.
 */
void closeShape(Painter* painter) {
    PdfDevice* device = deviceOf(painter);
    bool fill = painterIsFillActive(painter);
    bool stroke = painterIsStrokeActive(painter);
    if (fill) applyFillColor(painter);
    if (stroke) applyStrokeColor(painter);
    int32_t mode = fill && stroke ? PDF_PATH_FILL_STROKE
                   : fill         ? PDF_PATH_FILL
                   : stroke       ? PDF_PATH_STROKE
                                  : PDF_PATH_DISCARD;
    opsOf(device)->drawPath(device->context, mode);
}

// ---------------------------------------------------------------------------------------
// Lifecycle.

void* pdfDeviceCreate(void* createArgument) {
    PdfContext* borrowed = nullptr;
    PdfWriter* writer = nullptr;
    if (createArgument) {
        borrowed = pdfNewQtPainterContext(createArgument);
        if (!borrowed) return nullptr;
    } else {
        writer = pdfWriterCreate();
    }
    OvOnFailure dropContext{[&] {
        if (writer)
            pdfWriterDestroy(writer);
        else
            borrowed->ops->destroy(borrowed);
    }};
    auto* device = ovNewStructOf<PdfDevice>(&pdfDeviceType);
    device->drawingRect = OvRect{{0, 0}, {0, 0}};
    device->context = writer ? pdfWriterContext(writer) : borrowed;
    device->writer = writer;
    device->pageOpen = false;
    device->depth = 0;
    device->pageDepth = 0;
    device->lineWidth = -1;
    device->pageFont = 1;
    device->fontSize = 0;
    device->font = nullptr;
    device->fontLooked = false;
    return device;
}

/*
 * Everything goes with the record: the context, and with the writer the pages and the
 * document whether or not it was written.
 */
void pdfDeviceDestroy(void* device) {
    ovDelete(device);
}

void pdfDeviceBeginDrawing(Painter* painter, OvRect rect) {
    deviceOf(painter)->drawingRect = rect;
}

void pdfDeviceEndPage(Painter* painter);

/*
 * A page begins with a saved state, which its end restores, so that the translation to
 * the drawing rectangle never piles up on a borrowed painter across pages. Each page then
 * gets the painter's colours and the last line width again: a PDF page starts from the
 * default state, and creation set the colours before any page existed.
 */
void pdfDeviceBeginPage(Painter* painter, const OvColor* /*clear*/, OvRect /*visible*/) {
    PdfDevice* device = deviceOf(painter);
    if (device->pageOpen) pdfDeviceEndPage(painter);
    const OvRect& rect = device->drawingRect;
    if (device->writer) pdfWriterBeginPage(device->writer, rect.size.width, rect.size.height);
    device->pageOpen = true;
    device->pageDepth = device->depth;
    save(device);
    PdfMatrix shift{1, 0, 0, 1, -rect.pos.x, -rect.pos.y};
    opsOf(device)->concat(device->context, &shift);
    opsOf(device)->setRoundCapsAndJoins(device->context);
    applyFillColor(painter);
    applyStrokeColor(painter);
    if (device->lineWidth >= 0) opsOf(device)->setLineWidth(device->context, device->lineWidth);
    device->pageFont = painterGetFont(painter);
    device->fontSize = 15.0 * painterGetUnit(painter);
    device->font = nullptr;
    device->fontLooked = false;
}

/*
 * Harmless without a page; states that the drawing left saved are restored with the page's.
 */
void pdfDeviceEndPage(Painter* painter) {
    PdfDevice* device = deviceOf(painter);
    if (!device->pageOpen) return;
    while (device->depth > device->pageDepth)
        restore(device);
    if (device->writer) pdfWriterEndPage(device->writer);
    device->pageOpen = false;
    device->font = nullptr;
    device->fontLooked = false;
}

// ---------------------------------------------------------------------------------------
// Output: only a document of its own is written; a borrowed context has nothing to give.

OvBuffer* finishedDocument(Painter* painter) {
    PdfDevice* device = deviceOf(painter);
    if (!device->writer) return nullptr;
    pdfDeviceEndPage(painter);
    return pdfWriterFinish(device->writer);
}

bool pdfDeviceWriteToFile(Painter* painter, OvFile* file) {
    OvBuffer* document = finishedDocument(painter);
    return document && ovWriteBufferToFile(document, file);
}

/*
 * Shared into the target after what it holds already, as the EPS and SVG devices do.
 */
void pdfDeviceAppendToBuffer(Painter* painter, OvBuffer* target) {
    if (!target) return;
    OvBuffer* document = finishedDocument(painter);
    if (document) ovAppendBuffer(target, document);
}

// ---------------------------------------------------------------------------------------
// Transforms and state.

/*
 * Translation, rotation and scaling in this order, as one matrix: x' = sx cos(a) x -
 * sy sin(a) y + tx, y' = sx sin(a) x + sy cos(a) y + ty.
 */
void pdfDevicePushTransform(Painter* painter, double x, double y, double angle, double sx,
                            double sy) {
    PdfDevice* device = deviceOf(painter);
    save(device);
    double c = std::cos(angle);
    double s = std::sin(angle);
    PdfMatrix m{sx * c, sx * s, -sy * s, sy * c, x, y};
    opsOf(device)->concat(device->context, &m);
}

/*
 * An unpaired pop never undoes the page's own state (or a borrowed painter's).
 */
void pdfDevicePopTransform(Painter* painter) {
    PdfDevice* device = deviceOf(painter);
    int64_t floor = device->pageOpen ? device->pageDepth + 1 : 0;
    if (device->depth > floor) restore(device);
}

void pdfDeviceSetStrokeColor(Painter* painter) {
    applyStrokeColor(painter);
}

void pdfDeviceSetFillColor(Painter* painter) {
    applyFillColor(painter);
}

void pdfDeviceSetLineWidth(Painter* painter) {
    PdfDevice* device = deviceOf(painter);
    device->lineWidth = painterGetLineWidth(painter);
    opsOf(device)->setLineWidth(device->context, device->lineWidth);
}

// ---------------------------------------------------------------------------------------
// Shapes.

/*
 * Stroked with the context's colour and width, whether or not the painter's stroke is on.
 */
void pdfDeviceDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    PdfDevice* device = deviceOf(painter);
    const PdfContextOps* ops = opsOf(device);
    ops->moveTo(device->context, x1, y1);
    ops->lineTo(device->context, x2, y2);
    ops->drawPath(device->context, PDF_PATH_STROKE);
}

void pdfDeviceDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                           double y3) {
    PdfDevice* device = deviceOf(painter);
    const PdfContextOps* ops = opsOf(device);
    ops->moveTo(device->context, x1, y1);
    ops->lineTo(device->context, x2, y2);
    ops->lineTo(device->context, x3, y3);
    ops->closePath(device->context);
    closeShape(painter);
}

void pdfDeviceDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    PdfDevice* device = deviceOf(painter);
    const PdfContextOps* ops = opsOf(device);
    ops->moveTo(device->context, left, top);
    ops->lineTo(device->context, right, top);
    ops->lineTo(device->context, right, bottom);
    ops->lineTo(device->context, left, bottom);
    ops->closePath(device->context);
    closeShape(painter);
}

/*
 * The arc's path is not closed; a fill closes it implicitly.
 */
void pdfDeviceDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                          double end) {
    PainterArc arc;
    if (!painterArcToBezier(&arc, cx, cy, radius, start, end)) return;
    PdfDevice* device = deviceOf(painter);
    const PdfContextOps* ops = opsOf(device);
    ops->moveTo(device->context, arc.start.x, arc.start.y);
    for (int32_t i = 0; i < arc.count; i++) {
        const PainterArcSegment& s = arc.segments[i];
        ops->curveTo(device->context, s.control1.x, s.control1.y, s.control2.x, s.control2.y,
                     s.end.x, s.end.y);
    }
    closeShape(painter);
}

/*
 * Every byte is one glyph of the page's export font, its baseline at the lower left
 * corner of the 9-unit cell around the origin, all at the same place: the callers draw one
 * character at a time. Text needs a page, which fixes its font and size.
 */
void pdfDeviceDrawText(Painter* painter, const OvString* text) {
    PdfDevice* device = deviceOf(painter);
    if (!device->pageOpen || !text) return;
    if (!device->fontLooked) {
        device->font = exportFontFind(device->pageFont);
        device->fontLooked = true;
    }
    if (!device->font) return;
    double corner = -4.5 * painterGetUnit(painter);
    uint64_t size = ovGetStringByteSize(text);
    for (uint64_t i = 0; i < size; i++) {
        PdfGlyph glyph;
        glyph.code = ovGetStringByte(text, static_cast<int64_t>(i));
        if (!exportFontGlyph(device->font, glyph.code, &glyph.glyph)) continue;
        glyph.font = device->font;
        glyph.size = device->fontSize;
        opsOf(device)->showGlyph(device->context, &glyph, corner, corner);
    }
}

} // namespace

const PainterOps pdfDeviceOps = {
    .create = pdfDeviceCreate,
    .destroy = pdfDeviceDestroy,
    .beginDrawing = pdfDeviceBeginDrawing,
    .endDrawing = nullptr,
    .beginPage = pdfDeviceBeginPage,
    .endPage = pdfDeviceEndPage,
    .writeToFile = pdfDeviceWriteToFile,
    .appendToBuffer = pdfDeviceAppendToBuffer,
    .readPixels = nullptr,
    .pushTransform = pdfDevicePushTransform,
    .popTransform = pdfDevicePopTransform,
    .setStrokeColor = pdfDeviceSetStrokeColor,
    .setFillColor = pdfDeviceSetFillColor,
    .setLineWidth = pdfDeviceSetLineWidth,
    .drawEllipse = pdfDeviceDrawEllipse,
    .drawQuad = pdfDeviceDrawQuad,
    .drawLine = pdfDeviceDrawLine,
    .drawCubicCurve = nullptr,
    .drawTriangle = pdfDeviceDrawTriangle,
    .drawText = pdfDeviceDrawText,
};
