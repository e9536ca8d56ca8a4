// The SVG device: every shape becomes one element carrying the painter's current colours
// and line width, read when the shape is drawn.
#include "drawing/svg/svg_device.h"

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

// The painter starts with a width of -1, and SVG takes a negative stroke-width as an error;
// such a width is written as 0.
double strokeWidth(const Painter* painter) {
    double width = painterGetLineWidth(painter);
    return width < 0 ? 0.0 : width;
}

// One print for the group's six lines: every cell opens one or two groups.
void writeGroupStart(SvgDevice* out, double x, double y, double degrees, double sx, double sy) {
    deviceTextPutLine(&out->text,
                      "<g transform=\"\ntranslate(%f,%f), \nrotate(%f), \nscale(%f,%f)\n\" \n>", x,
                      y, degrees, sx, sy);
}

/*
 * The presentation attributes of a closed shape and the end of its element. An inactive
 * fill or stroke is written as "none", since SVG would otherwise fill black.
 */
void writeShapeStyle(Painter* painter) {
    SvgDevice* out = deviceOf(painter);
    if (painterIsFillActive(painter)) {
        ColorBytes fill = colorBytes(&painter->fillColor);
        deviceTextPutLine(&out->text, "fill=\"rgb(%d,%d,%d)\" ", fill.red, fill.green, fill.blue);
        deviceTextPutLine(&out->text, "fill-opacity=\"%f\" ", fill.alpha);
    } else {
        deviceTextPutLine(&out->text, "fill=\"none\" ");
    }
    if (painterIsStrokeActive(painter)) {
        ColorBytes stroke = colorBytes(&painter->strokeColor);
        deviceTextPutLine(&out->text, "stroke=\"rgb(%d,%d,%d)\" ", stroke.red, stroke.green,
                          stroke.blue);
        deviceTextPutLine(&out->text, "stroke-opacity=\"%f\" ", stroke.alpha);
        deviceTextPutLine(&out->text, "stroke-width=\"%f\" ", strokeWidth(painter));
    } else {
        deviceTextPutLine(&out->text, "stroke=\"none\" ");
    }
    deviceTextPutLine(&out->text, "/>");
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
        const char* entity;
        switch (bytes[i]) {
        case '"':
            entity = "&quot;";
            break;
        case '&':
            entity = "&amp;";
            break;
        case '\'':
            entity = "&apos;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        default:
            continue;
        }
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
    deviceTextPutLine(&deviceOf(painter)->text, "</g>");
}

// ---------------------------------------------------------------------------------------
// Shapes.

// A line is written whether or not the stroke is active: lines only ever stroke.
void svgDeviceDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    SvgDevice* out = deviceOf(painter);
    ColorBytes stroke = colorBytes(&painter->strokeColor);
    deviceTextPutLine(&out->text, "<line ");
    deviceTextPutLine(&out->text, "x1=\"%f\" ", x1);
    deviceTextPutLine(&out->text, "y1=\"%f\" ", y1);
    deviceTextPutLine(&out->text, "x2=\"%f\" ", x2);
    deviceTextPutLine(&out->text, "y2=\"%f\" ", y2);
    deviceTextPutLine(&out->text, "stroke=\"rgb(%d,%d,%d)\" ", stroke.red, stroke.green,
                      stroke.blue);
    deviceTextPutLine(&out->text, "stroke-opacity=\"%f\" ", stroke.alpha);
    deviceTextPutLine(&out->text, "stroke-linecap=\"round\" ");
    deviceTextPutLine(&out->text, "stroke-width=\"%f\"/>", strokeWidth(painter));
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
    deviceTextPut(&out->text, "<path d=\"M%f %f ", arc.start.x, arc.start.y);
    for (int32_t i = 0; i < arc.count; i++) {
        const PainterArcSegment& s = arc.segments[i];
        deviceTextPut(&out->text, "C%f %f %f %f %f %f ", s.control1.x, s.control1.y, s.control2.x,
                      s.control2.y, s.end.x, s.end.y);
    }
    deviceTextPutLine(&out->text, "\" ");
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
    writeGroupStart(out, corner, corner, 0, 1, -1);
    ColorBytes fill = colorBytes(&painter->fillColor);
    deviceTextPut(&out->text, "<text fill=\"rgb(%d,%d,%d)\" textLength=\"%d\">", fill.red,
                  fill.green, fill.blue, 1);
    putXMLEncoded(&out->text, text);
    deviceTextPut(&out->text, "</text>");
    deviceTextPutLine(&out->text, "</g>");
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
