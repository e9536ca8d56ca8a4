// The SVG device: every shape becomes one element carrying the painter's current colours
// and line width, read when the shape is drawn.
#include "drawing/svg/svg_device.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <string>

#include "drawing/device_text.h"
#include "drawing/painter_arc.h"
#include "foundation/buffer_iterator.h"
#include "foundation/colour_pixels.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

// The device record, owned by its painter.
struct SvgDevice {
    OvRect drawingRect; // from beginDrawing
    DeviceText text;    // the document so far
};

void destructDevice(void* record) {
    deviceTextFree(&static_cast<SvgDevice*>(record)->text);
}

OvTypeInfo svgDeviceType = OV_TYPE_INFO(SvgDevice, destructDevice, 0);

// Display names of the export fonts, by ExportFont.
constexpr const char* kFontFamilies[] = {"Andale Mono", "Courier", "Courier New", "Menlo",
                                         "Monaco"};

SvgDevice* deviceOf(Painter* painter) {
    return static_cast<SvgDevice*>(painterGetDevice(painter));
}

// The colour as bytes (clamped, scaled by 255, truncated) and its alpha limited to 0..1.
struct ColorBytes {
    int red, green, blue;
    double alpha;
};

ColorBytes colorBytes(const OvColor* color) {
    uint8_t bytes[4];
    ovFillUInt8ArrayWithColors(bytes, color, OV_PIXEL_RGBA, 1);
    double alpha = color->alpha;
    if (!(alpha > 0)) alpha = 0;
    if (alpha > 1) alpha = 1;
    return ColorBytes{bytes[0], bytes[1], bytes[2], alpha};
}

/*
 * The painter starts with a width of -1, and SVG takes a negative stroke-width as an error;
 * such a width is written as 0.
 */
double strokeWidth(const Painter* painter) {
    double width = painterGetLineWidth(painter);
    return width < 0 ? 0.0 : width;
}

/*
 * The group's six lines, written into the stage's room: every cell opens one or two groups,
 * a plain move and, for a character, a flip at its corner, whose rotation and scale are the
 * same texts each time.
 */
char* putGroupStart(char* at, double x, double y, double degrees, double sx, double sy) {
    at = deviceTextPutLiteral(at, "<g transform=\"\ntranslate(");
    char* xText = at;
    at = deviceTextPutFixed(at, x);
    auto xSize = static_cast<size_t>(at - xText);
    *at++ = ',';
    if (std::memcmp(&x, &y, sizeof x) == 0) {
        std::memcpy(at, xText, xSize);
        at += xSize;
    } else {
        at = deviceTextPutFixed(at, y);
    }
    at = deviceTextPutLiteral(at, "), \nrotate(");
    if (std::signbit(degrees) == 0 && degrees == 0 && sx == 1 && (sy == 1 || sy == -1)) {
        if (sy == 1)
            return deviceTextPutLiteral(at, "0.000000), \nscale(1.000000,1.000000)\n\" \n>\n");
        return deviceTextPutLiteral(at, "0.000000), \nscale(1.000000,-1.000000)\n\" \n>\n");
    }
    at = deviceTextPutFixed(at, degrees);
    at = deviceTextPutLiteral(at, "), \nscale(");
    at = deviceTextPutFixed(at, sx);
    *at++ = ',';
    at = deviceTextPutFixed(at, sy);
    return deviceTextPutLiteral(at, ")\n\" \n>\n");
}
constexpr int64_t kGroupStartRoom = 5 * kFixedTextSize + 64;

void writeGroupStart(SvgDevice* out, double x, double y, double degrees, double sx, double sy) {
    char* at = deviceTextRoom(&out->text, kGroupStartRoom);
    deviceTextCommit(&out->text, putGroupStart(at, x, y, degrees, sx, sy));
}

/*
 * "rgb(r,g,b)" of colour bytes.
 */
char* putRGB(char* at, const ColorBytes& color) {
    at = deviceTextPutLiteral(at, "rgb(");
    at = deviceTextPutInteger(at, color.red);
    *at++ = ',';
    at = deviceTextPutInteger(at, color.green);
    *at++ = ',';
    at = deviceTextPutInteger(at, color.blue);
    *at++ = ')';
    return at;
}

/*
 * stroke="rgb(r,g,b)" and its opacity, up to the closing quote of the opacity.
 */
char* putStrokeColor(char* at, const ColorBytes& stroke) {
    at = deviceTextPutLiteral(at, "stroke=\"");
    at = putRGB(at, stroke);
    at = deviceTextPutLiteral(at, "\" \nstroke-opacity=\"");
    return deviceTextPutFixed(at, stroke.alpha);
}

/*
 * The presentation attributes of a closed shape and the end of its element. An inactive
 * fill or stroke is written as "none", since SVG would otherwise fill black.
 */
void writeShapeStyle(Painter* painter) {
    SvgDevice* out = deviceOf(painter);
    char* at = deviceTextRoom(&out->text, 3 * kFixedTextSize + 6 * 21 + 128);
    if (painterIsFillActive(painter)) {
        ColorBytes fill = colorBytes(&painter->fillColor);
        at = deviceTextPutLiteral(at, "fill=\"");
        at = putRGB(at, fill);
        at = deviceTextPutLiteral(at, "\" \nfill-opacity=\"");
        at = deviceTextPutFixed(at, fill.alpha);
        at = deviceTextPutLiteral(at, "\" \n");
    } else {
        at = deviceTextPutLiteral(at, "fill=\"none\" \n");
    }
    if (painterIsStrokeActive(painter)) {
        ColorBytes stroke = colorBytes(&painter->strokeColor);
        at = putStrokeColor(at, stroke);
        at = deviceTextPutLiteral(at, "\" \nstroke-width=\"");
        at = deviceTextPutFixed(at, strokeWidth(painter));
        at = deviceTextPutLiteral(at, "\" \n");
    } else {
        at = deviceTextPutLiteral(at, "stroke=\"none\" \n");
    }
    deviceTextCommit(&out->text, deviceTextPutLiteral(at, "/>\n"));
}

/*
 * The text with the entities that ovNewStringXMLEncoded writes, straight into the document:
 * the texts are single characters, one for every cell, and a string for each would cost more
 * than the cell's other lines.
 */
void putXMLEncoded(DeviceText* out, const OvString* text) {
    auto size = static_cast<int64_t>(ovGetStringByteSize(text));
    if (size == 0) return;
    uint8_t small[64];
    std::string large;
    uint8_t* bytes = small;
    if (size > static_cast<int64_t>(sizeof small)) {
        large.resize(static_cast<size_t>(size));
        bytes = reinterpret_cast<uint8_t*>(large.data());
    }
    ovCopyBufferBytes(text->buffer, bytes);
    int64_t run = 0;
    for (int64_t i = 0; i < size; i++) {
        const char* entity = ovXMLEntity(bytes[i]);
        if (!entity) continue;
        deviceTextBytes(out, bytes + run, i - run);
        deviceTextBytes(out, entity, static_cast<int64_t>(std::strlen(entity)));
        run = i + 1;
    }
    deviceTextBytes(out, bytes + run, size - run);
}

// ---------------------------------------------------------------------------------------
// Lifecycle.

void* svgDeviceCreate(void* /*createArgument*/) {
    auto* device = ovNewStructOf<SvgDevice>(&svgDeviceType);
    // Empty first, so that the destructor can take back a device that memory ran out for.
    *device = SvgDevice{};
    OvOnFailure dropDevice{[&] { ovDelete(device); }};
    device->drawingRect = OvRect{{0, 0}, {0, 0}};
    deviceTextInit(&device->text);
    deviceTextPutLine(&device->text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    deviceTextPutLine(&device->text, "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                                     "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
    return device;
}

void svgDeviceDestroy(void* device) {
    ovDelete(device);
}

// ---------------------------------------------------------------------------------------
// Drawing and pages.

void svgDeviceBeginDrawing(Painter* painter, OvRect rect) {
    deviceOf(painter)->drawingRect = rect;
}

/*
 * The page head: the svg element over the drawing rectangle, the text style, and the
 * opening group that turns the y axis up. A device point (X, Y) lands at
 * (X, 2y + h - Y), so the drawing rectangle fills the view box upright.
 */
void svgDeviceBeginPage(Painter* painter, const OvColor* /*clear*/, OvRect /*visible*/) {
    SvgDevice* out = deviceOf(painter);
    const OvRect& rect = out->drawingRect;
    deviceTextPutLine(
        &out->text,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:ev=\"http://www.w3.org/2001/xml-events\" version=\"1.1\" baseProfile=\"full\" "
        "width=\"%dpx\" height=\"%dpx\" viewBox=\"%f %f %f %f\">",
        deviceTextWholeSize(rect.size.width), deviceTextWholeSize(rect.size.height), rect.pos.x,
        rect.pos.y, rect.size.width, rect.size.height);
    deviceTextPutLine(&out->text, "<defs>");
    deviceTextPutLine(&out->text, "<style type=\"text/css\"><![CDATA[");
    deviceTextPutLine(&out->text, "text{font-family:%s,monospace;font-size:%fpx;stroke:none}",
                      kFontFamilies[deviceTextFont(painter)], 15.0 * painterGetUnit(painter));
    deviceTextPutLine(&out->text, "]]></style>");
    deviceTextPutLine(&out->text, "</defs>");
    writeGroupStart(out, 0, 2 * rect.pos.y + rect.size.height, 0, 1, -1);
}

void svgDeviceEndPage(Painter* painter) {
    SvgDevice* out = deviceOf(painter);
    deviceTextPutLine(&out->text, "</g>");
    deviceTextPutLine(&out->text, "</svg>");
}

// ---------------------------------------------------------------------------------------
// Output.

bool svgDeviceWriteToFile(Painter* painter, OvFile* file) {
    return deviceTextWriteToFile(&deviceOf(painter)->text, file);
}

void svgDeviceAppendToBuffer(Painter* painter, OvBuffer* target) {
    deviceTextAppendToBuffer(&deviceOf(painter)->text, target);
}

// ---------------------------------------------------------------------------------------
// Transforms.

void svgDevicePushTransform(Painter* painter, double x, double y, double angle, double sx,
                            double sy) {
    writeGroupStart(deviceOf(painter), x, y, angle * 180.0 / std::numbers::pi, sx, sy);
}

void svgDevicePopTransform(Painter* painter) {
    deviceTextBytes(&deviceOf(painter)->text, "</g>\n", 5);
}

// ---------------------------------------------------------------------------------------
// Shapes.

/*
 * A line is written whether or not the stroke is active: lines only ever stroke.
 */
void svgDeviceDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    SvgDevice* out = deviceOf(painter);
    ColorBytes stroke = colorBytes(&painter->strokeColor);
    char* at = deviceTextRoom(&out->text, 6 * kFixedTextSize + 3 * 21 + 160);
    at = deviceTextPutLiteral(at, "<line \nx1=\"");
    at = deviceTextPutFixed(at, x1);
    at = deviceTextPutLiteral(at, "\" \ny1=\"");
    at = deviceTextPutFixed(at, y1);
    at = deviceTextPutLiteral(at, "\" \nx2=\"");
    at = deviceTextPutFixed(at, x2);
    at = deviceTextPutLiteral(at, "\" \ny2=\"");
    at = deviceTextPutFixed(at, y2);
    at = deviceTextPutLiteral(at, "\" \n");
    at = putStrokeColor(at, stroke);
    at = deviceTextPutLiteral(at, "\" \nstroke-linecap=\"round\" \nstroke-width=\"");
    at = deviceTextPutFixed(at, strokeWidth(painter));
    deviceTextCommit(&out->text, deviceTextPutLiteral(at, "\"/>\n"));
}

void svgDeviceDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                           double y3) {
    SvgDevice* out = deviceOf(painter);
    deviceTextPutLine(&out->text, "<polygon points=\"");
    for (double value : {x1, y1, x2, y2, x3})
        deviceTextPutLine(&out->text, "%f, ", value);
    deviceTextPutLine(&out->text, "%f\" ", y3);
    deviceTextPutLine(&out->text, "stroke-linejoin=\"round\" ");
    writeShapeStyle(painter);
}

void svgDeviceDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    SvgDevice* out = deviceOf(painter);
    deviceTextPutLine(&out->text, "<polygon points=\"");
    for (double value : {left, top, right, top, right, bottom, left})
        deviceTextPutLine(&out->text, "%f, ", value);
    deviceTextPutLine(&out->text, "%f\" ", bottom);
    writeShapeStyle(painter);
}

void svgDeviceDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                          double end) {
    PainterArc arc;
    if (!painterArcToBezier(&arc, cx, cy, radius, start, end)) return;
    SvgDevice* out = deviceOf(painter);
    char* at = deviceTextRoom(&out->text, (2 + 6 * arc.count) * (kFixedTextSize + 1) + 16);
    at = deviceTextPutLiteral(at, "<path d=\"M");
    at = deviceTextPutFixed(at, arc.start.x);
    *at++ = ' ';
    at = deviceTextPutFixed(at, arc.start.y);
    *at++ = ' ';
    for (int32_t i = 0; i < arc.count; i++) {
        const PainterArcSegment& s = arc.segments[i];
        *at++ = 'C';
        for (double value :
             {s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x, s.end.y}) {
            at = deviceTextPutFixed(at, value);
            *at++ = ' ';
        }
    }
    deviceTextCommit(&out->text, deviceTextPutLiteral(at, "\" \n"));
    writeShapeStyle(painter);
}

/*
 * The text stands upright again inside the flipped page: a group moves the origin to the
 * cell's lower left corner and turns y back down, so the baseline lies on the cell's
 * bottom edge.
 */
void svgDeviceDrawText(Painter* painter, const OvString* text) {
    SvgDevice* out = deviceOf(painter);
    double corner = -4.5 * painterGetUnit(painter);
    char* at = deviceTextRoom(&out->text, kGroupStartRoom + 3 * 21 + 64);
    at = putGroupStart(at, corner, corner, 0, 1, -1);
    at = deviceTextPutLiteral(at, "<text fill=\"");
    at = putRGB(at, colorBytes(&painter->fillColor));
    deviceTextCommit(&out->text, deviceTextPutLiteral(at, "\" textLength=\"1\">"));
    putXMLEncoded(&out->text, text);
    deviceTextBytes(&out->text, "</text></g>\n", 12);
}

} // namespace

const PainterOps svgDeviceOps = {
    .create = svgDeviceCreate,
    .destroy = svgDeviceDestroy,
    .beginDrawing = svgDeviceBeginDrawing,
    .endDrawing = nullptr,
    .beginPage = svgDeviceBeginPage,
    .endPage = svgDeviceEndPage,
    .writeToFile = svgDeviceWriteToFile,
    .appendToBuffer = svgDeviceAppendToBuffer,
    .readPixels = nullptr,
    .pushTransform = svgDevicePushTransform,
    .popTransform = svgDevicePopTransform,
    .setStrokeColor = nullptr,
    .setFillColor = nullptr,
    .setLineWidth = nullptr,
    .drawEllipse = svgDeviceDrawEllipse,
    .drawQuad = svgDeviceDrawQuad,
    .drawLine = svgDeviceDrawLine,
    .drawCubicCurve = nullptr,
    .drawTriangle = svgDeviceDrawTriangle,
    .drawText = svgDeviceDrawText,
};
