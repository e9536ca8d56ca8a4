// The EPS device: every painter operation becomes PostScript text at once.
#include "drawing/eps/eps_device.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <numbers>

#include "drawing/device_text.h"
#include "drawing/painter_arc.h"
#include "foundation/buffer_iterator.h"
#include "foundation/colour_pixels.h"
#include "foundation/number_text.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

// The device record, owned by its painter.
struct EpsDevice {
    DeviceText text;             // the document; prints to the held lines until the page head
    OvRect drawingRect;          // from beginDrawing
    OvBuffer* held;              // lines drawn before the page head; null once it is written
    OvBufferIterator heldWriter; // at the end of held
    OvColor lastColor;           // of the last RGB colour line written
    char lastLine[40];           // that line
    int32_t lastLineSize;        // its bytes; 0 before the first
};

void destructDevice(void* record) {
    auto* device = static_cast<EpsDevice*>(record);
    deviceTextFree(&device->text);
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

// "%f" of byte / 255 for every byte: "0.000000" to "1.000000", eight characters each.
struct ByteTexts {
    static constexpr int kSize = 8;
    char text[256][kSize];
    ByteTexts() {
        char printed[kFixedTextSize];
        for (int b = 0; b < 256; b++) {
            ovPrintFixed(printed, b / 255.0);
            std::memcpy(text[b], printed, kSize);
        }
    }
};

/*
 * PostScript paints opaquely, so a translucent colour (the faded grid) becomes the colour it
 * shows over the white page, as the other formats and the preview show it. Opaque colours
 * keep their exact components.
 */
OvColor overPageWhite(OvColor color) {
    if (!(color.alpha < 1.0f)) return color;
    float alpha = std::max(color.alpha, 0.0f);
    auto blend = [alpha](float c) { return std::clamp(c, 0.0f, 1.0f) * alpha + (1.0f - alpha); };
    return OvColor{blend(color.red), blend(color.green), blend(color.blue), 1.0f};
}

/*
 * One colour as its PostScript operator line. A CMYK painter keeps the four components in
 * the places of red, green, blue and alpha.
 */
void writeColorLine(Painter* painter, const OvColor* color) {
    EpsDevice* out = deviceOf(painter);
    if (painterUsesCMYK(painter)) {
        deviceTextPutLine(&out->text, "%f %f %f %f setcmykcolor", double{color->red},
                          double{color->green}, double{color->blue}, double{color->alpha});
        return;
    }
    // A glyph cell sets the same colour for stroke and fill: the second line is the first
    // again.
    if (out->lastLineSize > 0 && std::memcmp(&out->lastColor, color, sizeof *color) == 0) {
        deviceTextBytes(&out->text, out->lastLine, out->lastLineSize);
        return;
    }
    // Through bytes, so that the file shows what an 8-bit target would (mixed colours may
    // exceed 1 and are clamped here). Every cell sets its colours, so the line is put
    // together from the texts of the 256 byte values, each "%f" of byte / 255.
    uint8_t bytes[4];
    OvColor opaque = overPageWhite(*color);
    ovFillUInt8ArrayWithColors(bytes, &opaque, OV_PIXEL_RGBA, 1);
    static const ByteTexts texts;
    constexpr char kOperator[] = " setrgbcolor\n";
    char* line = out->lastLine;
    static_assert(sizeof out->lastLine >= 3 * ByteTexts::kSize + 2 + sizeof kOperator - 1);
    char* at = line;
    for (int i = 0; i < 3; i++) {
        if (i > 0) *at++ = ' ';
        std::memcpy(at, texts.text[bytes[i]], ByteTexts::kSize);
        at += ByteTexts::kSize;
    }
    std::memcpy(at, kOperator, sizeof kOperator - 1);
    at += sizeof kOperator - 1;
    out->lastColor = *color;
    out->lastLineSize = static_cast<int32_t>(at - line);
    deviceTextBytes(&out->text, line, at - line);
}

/*
 * Ends a closed path. With both fill and stroke the fill runs inside gsave/grestore, since
 * fill consumes the current path that the stroke still needs.
 */
void closeShape(Painter* painter) {
    EpsDevice* out = deviceOf(painter);
    bool fill = painterIsFillActive(painter);
    bool stroke = painterIsStrokeActive(painter);
    if (fill && stroke) deviceTextBytes(&out->text, "gsave ", 6);
    if (fill) {
        writeColorLine(painter, &painter->fillColor);
        deviceTextBytes(&out->text, "fill ", 5);
    }
    if (fill && stroke) deviceTextBytes(&out->text, "grestore ", 9);
    if (stroke) {
        writeColorLine(painter, &painter->strokeColor);
        deviceTextBytes(&out->text, "stroke ", 7);
    }
    deviceTextBytes(&out->text, "\n", 1);
}

// ---------------------------------------------------------------------------------------
// Lifecycle.

/*
 * The two leading comment lines go to the text; the colour lines that the painter's
 * creation sends next are held until the page head has written the bounding box.
 */
void* epsDeviceCreate(void* /*createArgument*/) {
    auto* device = ovNewStructOf<EpsDevice>(&epsDeviceType);
    // Empty first, so that the destructor can take back a device that memory ran out for.
    *device = EpsDevice{};
    OvOnFailure dropDevice{[&] { ovDelete(device); }};
    deviceTextInit(&device->text);
    device->drawingRect = OvRect{{0, 0}, {0, 0}};
    device->held = ovNewBuffer(false);
    device->held->newlineEncoding = OV_NEWLINE_NATIVE;
    ovInitBufferIterator(&device->heldWriter, device->held);
    ovLocateBufferEnd(&device->heldWriter);
    // Until the page head is written, everything goes to the held lines: the document
    // structuring comments must open the file, and PostScript readers that go by them stop
    // looking once an operator appears.
    device->text.target = &device->heldWriter;
    ovWriteBufferLineFormat(&device->text.writer, "%%!PS-Adobe-3.0 EPSF-3.0");
    ovWriteBufferLineFormat(&device->text.writer, "%%%%Creator: Vexo Graph");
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
 * The page head: the bounding box comment, then the held lines (the creation's colours),
 * then the graphics state. The translation keeps the full precision of the drawing
 * rectangle's origin, so that a fractional origin does not shift the drawing.
 */
void epsDeviceBeginPage(Painter* painter, const OvColor* /*clear*/, OvRect /*visible*/) {
    EpsDevice* out = deviceOf(painter);
    const OvRect& rect = out->drawingRect;
    OvBuffer* held = out->held;
    if (held) {
        deviceTextFlush(&out->text);
        ovClearBufferIterator(&out->heldWriter);
        out->text.target = &out->text.writer;
    }
    deviceTextPutLine(&out->text, "%%%%BoundingBox: 0 0 %d %d",
                      deviceTextWholeSize(rect.size.width), deviceTextWholeSize(rect.size.height));
    if (held) {
        deviceTextFlush(&out->text);
        ovWriteBufferBuffer(&out->text.writer, held, held->range.origin, held->range.length);
        // The device holds them until they are written, so that memory that runs out before
        // leaves them to its destructor.
        out->held = nullptr;
        ovRelease(held);
    }
    deviceTextPutLine(&out->text, "1 setlinecap");
    deviceTextPutLine(&out->text, "1 setlinejoin");
    deviceTextPutLine(&out->text, "1 1 scale");
    // Adding 0 turns a negated zero origin into 0, which reads better than -0.000000.
    deviceTextPutLine(&out->text, "%f %f translate", -rect.pos.x + 0.0, -rect.pos.y + 0.0);
    deviceTextPutLine(&out->text, "/%s findfont %f scalefont setfont",
                      kPostScriptFontNames[deviceTextFont(painter)],
                      15.0 * painterGetUnit(painter));
}

void epsDeviceEndPage(Painter* painter) {
    deviceTextPutLine(&deviceOf(painter)->text, "showpage");
}

// ---------------------------------------------------------------------------------------
// Output.

bool epsDeviceWriteToFile(Painter* painter, OvFile* file) {
    return deviceTextWriteToFile(&deviceOf(painter)->text, file);
}

void epsDeviceAppendToBuffer(Painter* painter, OvBuffer* target) {
    deviceTextAppendToBuffer(&deviceOf(painter)->text, target);
}

// ---------------------------------------------------------------------------------------
// Transforms and state.

void epsDevicePushTransform(Painter* painter, double x, double y, double angle, double sx,
                            double sy) {
    DeviceText* text = &deviceOf(painter)->text;
    char* at = deviceTextRoom(text, 5 * kFixedTextSize + 48);
    at = deviceTextPutLiteral(at, "gsave\n");
    at = deviceTextPutFixed(at, x);
    *at++ = ' ';
    at = deviceTextPutFixed(at, y);
    at = deviceTextPutLiteral(at, " translate\n");
    double degrees = angle * 180.0 / std::numbers::pi;
    // Every cell pushes a plain move: its rotation and scale as their texts.
    if (std::signbit(degrees) == 0 && degrees == 0 && sx == 1 && sy == 1) {
        at = deviceTextPutLiteral(at, "0.000000 rotate\n1.000000 1.000000 scale\n");
        deviceTextCommit(text, at);
        return;
    }
    at = deviceTextPutFixed(at, degrees);
    at = deviceTextPutLiteral(at, " rotate\n");
    at = deviceTextPutFixed(at, sx);
    *at++ = ' ';
    at = deviceTextPutFixed(at, sy);
    deviceTextCommit(text, deviceTextPutLiteral(at, " scale\n"));
}

void epsDevicePopTransform(Painter* painter) {
    deviceTextBytes(&deviceOf(painter)->text, "grestore\n", 9);
}

void epsDeviceSetStrokeColor(Painter* painter) {
    writeColorLine(painter, &painter->strokeColor);
}

void epsDeviceSetFillColor(Painter* painter) {
    writeColorLine(painter, &painter->fillColor);
}

void epsDeviceSetLineWidth(Painter* painter) {
    DeviceText* text = &deviceOf(painter)->text;
    char* at = deviceTextRoom(text, kFixedTextSize + 16);
    at = deviceTextPutFixed(at, painterGetLineWidth(painter));
    deviceTextCommit(text, deviceTextPutLiteral(at, " setlinewidth\n"));
}

// ---------------------------------------------------------------------------------------
// Shapes.

/*
 * "newpath", then the corners as "x y moveto", then "x y lineto" each; the caller ends
 * the path.
 */
char* putPath(char* at, std::initializer_list<double> corners) {
    at = deviceTextPutLiteral(at, "newpath");
    const double* value = corners.begin();
    for (size_t i = 0; i < corners.size() / 2; i++, value += 2) {
        *at++ = ' ';
        at = deviceTextPutFixed(at, value[0]);
        *at++ = ' ';
        at = deviceTextPutFixed(at, value[1]);
        at = i == 0 ? deviceTextPutLiteral(at, " moveto") : deviceTextPutLiteral(at, " lineto");
    }
    return at;
}

void epsDeviceDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    DeviceText* text = &deviceOf(painter)->text;
    char* at = putPath(deviceTextRoom(text, 4 * (kFixedTextSize + 1) + 48), {x1, y1, x2, y2});
    deviceTextCommit(text, deviceTextPutLiteral(at, " stroke\n"));
}

void epsDeviceDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                           double y3) {
    DeviceText* text = &deviceOf(painter)->text;
    char* at =
        putPath(deviceTextRoom(text, 6 * (kFixedTextSize + 1) + 64), {x1, y1, x2, y2, x3, y3});
    deviceTextCommit(text, deviceTextPutLiteral(at, " closepath\n"));
    closeShape(painter);
}

void epsDeviceDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    DeviceText* text = &deviceOf(painter)->text;
    char* at = putPath(deviceTextRoom(text, 8 * (kFixedTextSize + 1) + 80),
                       {left, top, right, top, right, bottom, left, bottom});
    deviceTextCommit(text, deviceTextPutLiteral(at, " closepath\n"));
    closeShape(painter);
}

void epsDeviceDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                          double end) {
    EpsDevice* out = deviceOf(painter);
    PainterArc arc;
    if (!painterArcToBezier(&arc, cx, cy, radius, start, end)) return;
    char* at = deviceTextRoom(&out->text, (2 + 6 * arc.count) * (kFixedTextSize + 1) + 64);
    at = deviceTextPutLiteral(at, "newpath ");
    at = deviceTextPutFixed(at, arc.start.x);
    *at++ = ' ';
    at = deviceTextPutFixed(at, arc.start.y);
    at = deviceTextPutLiteral(at, " moveto ");
    for (int32_t i = 0; i < arc.count; i++) {
        const PainterArcSegment& s = arc.segments[i];
        for (double value :
             {s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x, s.end.y}) {
            at = deviceTextPutFixed(at, value);
            *at++ = ' ';
        }
        at = deviceTextPutLiteral(at, "curveto ");
    }
    deviceTextCommit(&out->text, at);
    closeShape(painter);
}

/*
 * Each byte is shown on its own at the lower left corner of the cell around the origin;
 * the callers draw one character at a time.
 */
void epsDeviceDrawText(Painter* painter, const OvString* text) {
    EpsDevice* out = deviceOf(painter);
    double corner = -4.5 * painterGetUnit(painter);
    char place[2 * kFixedTextSize + 16]; // "x y moveto (", the same for every byte
    char* placeEnd = deviceTextPutFixed(place, corner);
    *placeEnd++ = ' ';
    int64_t cornerSize = placeEnd - 1 - place;
    std::memcpy(placeEnd, place, static_cast<size_t>(cornerSize));
    placeEnd = deviceTextPutLiteral(placeEnd + cornerSize, " moveto (");
    auto placeSize = static_cast<size_t>(placeEnd - place);
    uint64_t size = ovGetStringByteSize(text);
    for (uint64_t i = 0; i < size; i++) {
        uint8_t byte = ovGetStringByte(text, static_cast<int64_t>(i));
        char* at = deviceTextRoom(&out->text, 2 * kFixedTextSize + 32);
        std::memcpy(at, place, placeSize);
        at += placeSize;
        if (byte == '(' || byte == ')' || byte == '\\') *at++ = '\\';
        *at++ = static_cast<char>(byte);
        deviceTextCommit(&out->text, deviceTextPutLiteral(at, ") show "));
    }
    deviceTextBytes(&out->text, "\n", 1);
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
