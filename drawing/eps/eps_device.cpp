// The EPS device: every painter operation becomes PostScript text at once.
#include "drawing/eps/eps_device.h"

#include <cstdint>
#include <numbers>

#include "drawing/painter_arc.h"
#include "foundation/buffer_iterator.h"
#include "foundation/colour_pixels.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

// The device record, owned by its painter.
struct EpsDevice {
    OvBuffer* text;              // the document so far
    OvBufferIterator writer;     // at the end of text
    OvRect drawingRect;          // from beginDrawing
    OvBuffer* held;              // lines drawn before the page head; null once it is written
    OvBufferIterator heldWriter; // at the end of held
};

void destructDevice(void* record) {
    auto* device = static_cast<EpsDevice*>(record);
    ovClearBufferIterator(&device->writer);
    ovRelease(device->text);
    if (device->held) {
        ovClearBufferIterator(&device->heldWriter);
        ovRelease(device->held);
    }
}

OvTypeInfo epsDeviceType = OV_TYPE_INFO(EpsDevice, destructDevice, 0);

// PostScript names of the export fonts, by ExportFont.
constexpr const char* kPostScriptFontNames[] = {"AndaleMono", "Courier", "CourierNewPSMT",
                                                "Menlo-Regular", "Monaco"};

EpsDevice* deviceOf(Painter* painter) {
    return static_cast<EpsDevice*>(painterGetDevice(painter));
}

// Until the page head is written, everything goes to the held lines: the document
// structuring comments must open the file, and PostScript readers that go by them stop
// looking once an operator appears.
OvBufferIterator* writerOf(EpsDevice* device) {
    return device->held ? &device->heldWriter : &device->writer;
}

OvBufferIterator* writerOf(Painter* painter) {
    return writerOf(deviceOf(painter));
}

// One colour as its PostScript operator line. A CMYK painter keeps the four components in
// the places of red, green, blue and alpha.
void writeColorLine(Painter* painter, const OvColor* color) {
    OvBufferIterator* out = writerOf(painter);
    if (painterUsesCMYK(painter)) {
        ovWriteBufferLineFormat(out, "%f %f %f %f setcmykcolor", double{color->red},
                                double{color->green}, double{color->blue}, double{color->alpha});
        return;
    }
    // Through bytes, so that the file shows what an 8-bit target would (mixed colours may
    // exceed 1 and are clamped here).
    uint8_t bytes[4];
    ovFillUInt8ArrayWithColors(bytes, color, OV_PIXEL_RGBA, 1);
    ovWriteBufferLineFormat(out, "%f %f %f setrgbcolor", bytes[0] / 255.0, bytes[1] / 255.0,
                            bytes[2] / 255.0);
}

/*
** Ends a closed path. With both fill and stroke the fill runs inside gsave/grestore, since
** fill consumes the current path that the stroke still needs.
*/
void closeShape(Painter* painter) {
    OvBufferIterator* out = writerOf(painter);
    bool fill = painterIsFillActive(painter);
    bool stroke = painterIsStrokeActive(painter);
    if (fill && stroke) ovWriteBufferFormat(out, "gsave ");
    if (fill) {
        writeColorLine(painter, &painter->fillColor);
        ovWriteBufferFormat(out, "fill ");
    }
    if (fill && stroke) ovWriteBufferFormat(out, "grestore ");
    if (stroke) {
        writeColorLine(painter, &painter->strokeColor);
        ovWriteBufferFormat(out, "stroke ");
    }
    ovWriteBufferNewLine(out);
}

// The bounding box takes whole points; the width and height are truncated, clamped to
// what the format can print.
int truncatedSize(double value) {
    if (!(value > 0)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    return static_cast<int>(value);
}

// ---------------------------------------------------------------------------------------
// Lifecycle.

/*
** The two leading comment lines go to the text; the colour lines that the painter's
** creation sends next are held until the page head has written the bounding box.
*/
void* epsDeviceCreate(void* /*createArgument*/) {
    auto* device = ovNewStructOf<EpsDevice>(&epsDeviceType);
    device->text = ovNewBuffer(false);
    device->text->newlineEncoding = OV_NEWLINE_NATIVE;
    ovInitBufferIterator(&device->writer, device->text);
    ovLocateBufferEnd(&device->writer);
    device->drawingRect = OvRect{{0, 0}, {0, 0}};
    device->held = ovNewBuffer(false);
    device->held->newlineEncoding = OV_NEWLINE_NATIVE;
    ovInitBufferIterator(&device->heldWriter, device->held);
    ovLocateBufferEnd(&device->heldWriter);
    ovWriteBufferLineFormat(&device->writer, "%%!PS-Adobe-3.0 EPSF-3.0");
    ovWriteBufferLineFormat(&device->writer, "%%%%Creator: Vexo Graph");
    return device;
}

void epsDeviceDestroy(void* device) {
    ovDelete(device);
}

// ---------------------------------------------------------------------------------------
// Drawing and pages.

void epsDeviceBeginDrawing(Painter* painter, OvRect rect) {
    deviceOf(painter)->drawingRect = rect;
}

/*
** The page head: the bounding box comment, then the held lines (the creation's colours),
** then the graphics state. The translation keeps the full precision of the drawing
** rectangle's origin, so that a fractional origin does not shift the drawing.
*/
void epsDeviceBeginPage(Painter* painter, const OvColor* /*clear*/, OvRect /*visible*/) {
    EpsDevice* device = deviceOf(painter);
    OvBufferIterator* out = &device->writer;
    const OvRect& rect = device->drawingRect;
    ovWriteBufferLineFormat(out, "%%%%BoundingBox: 0 0 %d %d", truncatedSize(rect.size.width),
                            truncatedSize(rect.size.height));
    if (device->held) {
        ovClearBufferIterator(&device->heldWriter);
        ovWriteBufferBuffer(out, device->held, device->held->range.origin,
                            device->held->range.length);
        ovRelease(device->held);
        device->held = nullptr;
    }
    ovWriteBufferLineFormat(out, "1 setlinecap");
    ovWriteBufferLineFormat(out, "1 setlinejoin");
    ovWriteBufferLineFormat(out, "1 1 scale");
    // Adding 0 turns a negated zero origin into 0, which reads better than -0.000000.
    ovWriteBufferLineFormat(out, "%f %f translate", -rect.pos.x + 0.0, -rect.pos.y + 0.0);
    int32_t font = painterGetFont(painter);
    if (font < 0 || font > 4) font = 1;
    ovWriteBufferLineFormat(out, "/%s findfont %f scalefont setfont", kPostScriptFontNames[font],
                            15.0 * painterGetUnit(painter));
}

void epsDeviceEndPage(Painter* painter) {
    ovWriteBufferLineFormat(writerOf(painter), "showpage");
}

// ---------------------------------------------------------------------------------------
// Output.

void epsDeviceWriteToFile(Painter* painter, OvFile* file) {
    EpsDevice* device = deviceOf(painter);
    device->text->flags |= OV_BUFFER_FIXED_RANGE;
    ovWriteBufferToFile(device->text, file);
}

/*
** The text is shared into the target, not copied. It goes after whatever the target
** holds already: writing at the target's start would leave bytes that are there unchanged
** and add only the rest of the text behind them.
*/
void epsDeviceAppendToBuffer(Painter* painter, OvBuffer* target) {
    EpsDevice* device = deviceOf(painter);
    device->text->flags |= OV_BUFFER_FIXED_RANGE;
    ovAppendBuffer(target, device->text);
}

// ---------------------------------------------------------------------------------------
// Transforms and state.

void epsDevicePushTransform(Painter* painter, double x, double y, double angle, double sx,
                            double sy) {
    OvBufferIterator* out = writerOf(painter);
    ovWriteBufferLineFormat(out, "gsave");
    ovWriteBufferLineFormat(out, "%f %f translate", x, y);
    ovWriteBufferLineFormat(out, "%f rotate", angle * 180.0 / std::numbers::pi);
    ovWriteBufferLineFormat(out, "%f %f scale", sx, sy);
}

void epsDevicePopTransform(Painter* painter) {
    ovWriteBufferLineFormat(writerOf(painter), "grestore");
}

void epsDeviceSetStrokeColor(Painter* painter) {
    writeColorLine(painter, &painter->strokeColor);
}

void epsDeviceSetFillColor(Painter* painter) {
    writeColorLine(painter, &painter->fillColor);
}

void epsDeviceSetLineWidth(Painter* painter) {
    ovWriteBufferLineFormat(writerOf(painter), "%f setlinewidth", painterGetLineWidth(painter));
}

// ---------------------------------------------------------------------------------------
// Shapes.

void epsDeviceDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    ovWriteBufferLineFormat(writerOf(painter), "newpath %f %f moveto %f %f lineto stroke", x1, y1,
                            x2, y2);
}

void epsDeviceDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                           double y3) {
    ovWriteBufferLineFormat(writerOf(painter),
                            "newpath %f %f moveto %f %f lineto %f %f lineto closepath", x1, y1, x2,
                            y2, x3, y3);
    closeShape(painter);
}

void epsDeviceDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    ovWriteBufferLineFormat(writerOf(painter),
                            "newpath %f %f moveto %f %f lineto %f %f lineto %f %f lineto closepath",
                            left, top, right, top, right, bottom, left, bottom);
    closeShape(painter);
}

void epsDeviceDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                          double end) {
    OvBufferIterator* out = writerOf(painter);
    PainterArc arc;
    if (!painterArcToBezier(&arc, cx, cy, radius, start, end)) return;
    ovWriteBufferFormat(out, "newpath %f %f moveto ", arc.start.x, arc.start.y);
    for (int32_t i = 0; i < arc.count; i++) {
        const PainterArcSegment& s = arc.segments[i];
        ovWriteBufferFormat(out, "%f %f %f %f %f %f curveto ", s.control1.x, s.control1.y,
                            s.control2.x, s.control2.y, s.end.x, s.end.y);
    }
    closeShape(painter);
}

/*
** Each byte is shown on its own at the lower left corner of the cell around the origin;
** the callers draw one character at a time.
*/
void epsDeviceDrawText(Painter* painter, const OvString* text) {
    OvBufferIterator* out = writerOf(painter);
    double corner = -4.5 * painterGetUnit(painter);
    uint64_t size = ovGetStringByteSize(text);
    for (uint64_t i = 0; i < size; i++) {
        uint8_t byte = ovGetStringByte(text, static_cast<int64_t>(i));
        ovWriteBufferFormat(out, "%f %f moveto (", corner, corner);
        if (byte == '(' || byte == ')' || byte == '\\')
            ovWriteBufferBytes(out, "\\", 1, true, true);
        ovWriteBufferBytes(out, &byte, 1, true, true);
        ovWriteBufferFormat(out, ") show ");
    }
    ovWriteBufferNewLine(out);
}

} // namespace

const PainterOps epsDeviceOps = {
    .create = epsDeviceCreate,
    .destroy = epsDeviceDestroy,
    .beginDrawing = epsDeviceBeginDrawing,
    .endDrawing = nullptr,
    .beginPage = epsDeviceBeginPage,
    .endPage = epsDeviceEndPage,
    .writeToFile = epsDeviceWriteToFile,
    .appendToBuffer = epsDeviceAppendToBuffer,
    .readPixels = nullptr,
    .pushTransform = epsDevicePushTransform,
    .popTransform = epsDevicePopTransform,
    .setStrokeColor = epsDeviceSetStrokeColor,
    .setFillColor = epsDeviceSetFillColor,
    .setLineWidth = epsDeviceSetLineWidth,
    .drawEllipse = epsDeviceDrawEllipse,
    .drawQuad = epsDeviceDrawQuad,
    .drawLine = epsDeviceDrawLine,
    .drawCubicCurve = nullptr,
    .drawTriangle = epsDeviceDrawTriangle,
    .drawText = epsDeviceDrawText,
};
