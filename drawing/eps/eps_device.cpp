// The EPS device: every painter operation becomes PostScript text at once.
#include "drawing/eps/eps_device.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "drawing/painter_arc.h"
#include "drawing/text_stage.h"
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
    TextStage stage;             // what follows the text (or the held lines)
};

void destructDevice(void* record) {
    auto* device = static_cast<EpsDevice*>(record);
    ovClearBufferIterator(&device->writer);
    ovRelease(device->text);
    if (device->held) {
        ovClearBufferIterator(&device->heldWriter);
        ovRelease(device->held);
    }
    textStageFree(&device->stage);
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
OvBufferIterator* targetOf(EpsDevice* device) {
    return device->held ? &device->heldWriter : &device->writer;
}

void flush(EpsDevice* device) {
    textStageFlush(&device->stage, targetOf(device));
}

__attribute__((format(printf, 2, 3))) void put(EpsDevice* device, const char* format, ...) {
    va_list args;
    va_start(args, format);
    textStagePrint(&device->stage, targetOf(device), false, format, args);
    va_end(args);
}

__attribute__((format(printf, 2, 3))) void putLine(EpsDevice* device, const char* format, ...) {
    va_list args;
    va_start(args, format);
    textStagePrint(&device->stage, targetOf(device), true, format, args);
    va_end(args);
}

// One colour as its PostScript operator line. A CMYK painter keeps the four components in
// the places of red, green, blue and alpha.
void writeColorLine(Painter* painter, const OvColor* color) {
    EpsDevice* out = deviceOf(painter);
    if (painterUsesCMYK(painter)) {
        putLine(out, "%f %f %f %f setcmykcolor", double{color->red}, double{color->green},
                double{color->blue}, double{color->alpha});
        return;
    }
    // Through bytes, so that the file shows what an 8-bit target would (mixed colours may
    // exceed 1 and are clamped here).
    uint8_t bytes[4];
    ovFillUInt8ArrayWithColors(bytes, color, OV_PIXEL_RGBA, 1);
    putLine(out, "%f %f %f setrgbcolor", bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0);
}

/*
** Ends a closed path. With both fill and stroke the fill runs inside gsave/grestore, since
** fill consumes the current path that the stroke still needs.
*/
void closeShape(Painter* painter) {
    EpsDevice* out = deviceOf(painter);
    bool fill = painterIsFillActive(painter);
    bool stroke = painterIsStrokeActive(painter);
    if (fill && stroke) put(out, "gsave ");
    if (fill) {
        writeColorLine(painter, &painter->fillColor);
        put(out, "fill ");
    }
    if (fill && stroke) put(out, "grestore ");
    if (stroke) {
        writeColorLine(painter, &painter->strokeColor);
        put(out, "stroke ");
    }
    textStageBytes(&out->stage, targetOf(out), "\n", 1);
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
    textStageInit(&device->stage);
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
    EpsDevice* out = deviceOf(painter);
    const OvRect& rect = out->drawingRect;
    OvBuffer* held = out->held;
    if (held) {
        flush(out);
        ovClearBufferIterator(&out->heldWriter);
        out->held = nullptr;
    }
    putLine(out, "%%%%BoundingBox: 0 0 %d %d", truncatedSize(rect.size.width),
            truncatedSize(rect.size.height));
    if (held) {
        flush(out);
        ovWriteBufferBuffer(&out->writer, held, held->range.origin, held->range.length);
        ovRelease(held);
    }
    putLine(out, "1 setlinecap");
    putLine(out, "1 setlinejoin");
    putLine(out, "1 1 scale");
    // Adding 0 turns a negated zero origin into 0, which reads better than -0.000000.
    putLine(out, "%f %f translate", -rect.pos.x + 0.0, -rect.pos.y + 0.0);
    int32_t font = painterGetFont(painter);
    if (font < 0 || font > 4) font = 1; // a font the export does not know prints as Courier
    putLine(out, "/%s findfont %f scalefont setfont", kPostScriptFontNames[font],
            15.0 * painterGetUnit(painter));
}

void epsDeviceEndPage(Painter* painter) {
    putLine(deviceOf(painter), "showpage");
}

// ---------------------------------------------------------------------------------------
// Output.

bool epsDeviceWriteToFile(Painter* painter, OvFile* file) {
    EpsDevice* device = deviceOf(painter);
    flush(device);
    device->text->flags |= OV_BUFFER_FIXED_RANGE;
    return ovWriteBufferToFile(device->text, file);
}

/*
** The text is shared into the target, not copied. It goes after whatever the target
** holds already: writing at the target's start would leave bytes that are there unchanged
** and add only the rest of the text behind them.
*/
void epsDeviceAppendToBuffer(Painter* painter, OvBuffer* target) {
    EpsDevice* device = deviceOf(painter);
    flush(device);
    device->text->flags |= OV_BUFFER_FIXED_RANGE;
    ovAppendBuffer(target, device->text);
}

// ---------------------------------------------------------------------------------------
// Transforms and state.

void epsDevicePushTransform(Painter* painter, double x, double y, double angle, double sx,
                            double sy) {
    EpsDevice* out = deviceOf(painter);
    putLine(out, "gsave");
    putLine(out, "%f %f translate", x, y);
    putLine(out, "%f rotate", angle * 180.0 / std::numbers::pi);
    putLine(out, "%f %f scale", sx, sy);
}

void epsDevicePopTransform(Painter* painter) {
    putLine(deviceOf(painter), "grestore");
}

void epsDeviceSetStrokeColor(Painter* painter) {
    writeColorLine(painter, &painter->strokeColor);
}

void epsDeviceSetFillColor(Painter* painter) {
    writeColorLine(painter, &painter->fillColor);
}

void epsDeviceSetLineWidth(Painter* painter) {
    putLine(deviceOf(painter), "%f setlinewidth", painterGetLineWidth(painter));
}

// ---------------------------------------------------------------------------------------
// Shapes.

void epsDeviceDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    putLine(deviceOf(painter), "newpath %f %f moveto %f %f lineto stroke", x1, y1, x2, y2);
}

void epsDeviceDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                           double y3) {
    putLine(deviceOf(painter), "newpath %f %f moveto %f %f lineto %f %f lineto closepath", x1, y1,
            x2, y2, x3, y3);
    closeShape(painter);
}

void epsDeviceDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    putLine(deviceOf(painter),
            "newpath %f %f moveto %f %f lineto %f %f lineto %f %f lineto closepath", left, top,
            right, top, right, bottom, left, bottom);
    closeShape(painter);
}

void epsDeviceDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                          double end) {
    EpsDevice* out = deviceOf(painter);
    PainterArc arc;
    if (!painterArcToBezier(&arc, cx, cy, radius, start, end)) return;
    put(out, "newpath %f %f moveto ", arc.start.x, arc.start.y);
    for (int32_t i = 0; i < arc.count; i++) {
        const PainterArcSegment& s = arc.segments[i];
        put(out, "%f %f %f %f %f %f curveto ", s.control1.x, s.control1.y, s.control2.x,
            s.control2.y, s.end.x, s.end.y);
    }
    closeShape(painter);
}

/*
** Each byte is shown on its own at the lower left corner of the cell around the origin;
** the callers draw one character at a time.
*/
void epsDeviceDrawText(Painter* painter, const OvString* text) {
    EpsDevice* out = deviceOf(painter);
    double corner = -4.5 * painterGetUnit(painter);
    uint64_t size = ovGetStringByteSize(text);
    for (uint64_t i = 0; i < size; i++) {
        uint8_t byte = ovGetStringByte(text, static_cast<int64_t>(i));
        put(out, "%f %f moveto (", corner, corner);
        if (byte == '(' || byte == ')' || byte == '\\')
            textStageBytes(&out->stage, targetOf(out), "\\", 1);
        textStageBytes(&out->stage, targetOf(out), &byte, 1);
        put(out, ") show ");
    }
    textStageBytes(&out->stage, targetOf(out), "\n", 1);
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
