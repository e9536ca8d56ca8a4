// The SVG device: every shape becomes one element carrying the painter's current colours
// and line width, read when the shape is drawn.
#include "drawing/svg/svg_device.h"

#include <cstdint>
#include <initializer_list>
#include <numbers>

#include "drawing/painter_arc.h"
#include "foundation/buffer_iterator.h"
#include "foundation/colour_pixels.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

// The device record, owned by its painter.
struct SvgDevice {
    OvRect drawingRect;      // from beginDrawing
    OvBuffer* text;          // the document so far
    OvBufferIterator writer; // at the end of text
};

void destructDevice(void* record) {
    auto* device = static_cast<SvgDevice*>(record);
    ovClearBufferIterator(&device->writer);
    ovRelease(device->text);
}

OvTypeInfo svgDeviceType = OV_TYPE_INFO(SvgDevice, destructDevice, 0);

// Display names of the export fonts, by ExportFont.
constexpr const char* kFontFamilies[] = {"Andale Mono", "Courier", "Courier New", "Menlo",
                                         "Monaco"};

OvBufferIterator* writerOf(Painter* painter) {
    return &static_cast<SvgDevice*>(painterGetDevice(painter))->writer;
}

// The colour as bytes (clamped, scaled by 255, truncated) and its alpha limited to 0..1.
struct ColorBytes {
    int red, green, blue; //
    double alpha;         //
};

ColorBytes colorBytes(const OvColor* color) {
    uint8_t bytes[4];
    ovFillUInt8ArrayWithColors(bytes, color, OV_PIXEL_RGBA, 1);
    double alpha = color->alpha;
    if (!(alpha > 0)) alpha = 0;
    if (alpha > 1) alpha = 1;
    return ColorBytes{bytes[0], bytes[1], bytes[2], alpha};
}

// The painter starts with a width of -1 ("a stroke of the device's default"), which SVG
// does not accept; it is written as 0.
double strokeWidth(const Painter* painter) {
    double width = painterGetLineWidth(painter);
    return width < 0 ? 0.0 : width;
}

// Width and height attributes take whole pixels, truncated and clamped to what %d prints.
int truncatedSize(double value) {
    if (!(value > 0)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    return static_cast<int>(value);
}

void writeGroupStart(OvBufferIterator* out, double x, double y, double degrees, double sx,
                     double sy) {
    ovWriteBufferLineFormat(out, "<g transform=\"");
    ovWriteBufferLineFormat(out, "translate(%f,%f), ", x, y);
    ovWriteBufferLineFormat(out, "rotate(%f), ", degrees);
    ovWriteBufferLineFormat(out, "scale(%f,%f)", sx, sy);
    ovWriteBufferLineFormat(out, "\" ");
    ovWriteBufferLineFormat(out, ">");
}

/*
** The presentation attributes of a closed shape and the end of its element. An inactive
** fill or stroke is written as "none", since SVG would otherwise fill black.
*/
void writeShapeStyle(Painter* painter) {
    OvBufferIterator* out = writerOf(painter);
    if (painterIsFillActive(painter)) {
        ColorBytes fill = colorBytes(&painter->fillColor);
        ovWriteBufferLineFormat(out, "fill=\"rgb(%d,%d,%d)\" ", fill.red, fill.green, fill.blue);
        ovWriteBufferLineFormat(out, "fill-opacity=\"%f\" ", fill.alpha);
    } else {
        ovWriteBufferLineFormat(out, "fill=\"none\" ");
    }
    if (painterIsStrokeActive(painter)) {
        ColorBytes stroke = colorBytes(&painter->strokeColor);
        ovWriteBufferLineFormat(out, "stroke=\"rgb(%d,%d,%d)\" ", stroke.red, stroke.green,
                                stroke.blue);
        ovWriteBufferLineFormat(out, "stroke-opacity=\"%f\" ", stroke.alpha);
        ovWriteBufferLineFormat(out, "stroke-width=\"%f\" ", strokeWidth(painter));
    } else {
        ovWriteBufferLineFormat(out, "stroke=\"none\" ");
    }
    ovWriteBufferLineFormat(out, "/>");
}

// ---------------------------------------------------------------------------------------
// Lifecycle.

void* svgDeviceCreate(void* /*createArgument*/) {
    auto* device = ovNewStructOf<SvgDevice>(&svgDeviceType);
    device->drawingRect = OvRect{{0, 0}, {0, 0}};
    device->text = ovNewBuffer(false);
    device->text->newlineEncoding = OV_NEWLINE_NATIVE;
    ovInitBufferIterator(&device->writer, device->text);
    ovLocateBufferEnd(&device->writer);
    ovWriteBufferLineFormat(&device->writer, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    ovWriteBufferLineFormat(&device->writer,
                            "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                            "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
    return device;
}

void svgDeviceDestroy(void* device) {
    ovDelete(device);
}

// ---------------------------------------------------------------------------------------
// Drawing and pages.

void svgDeviceBeginDrawing(Painter* painter, OvRect rect) {
    static_cast<SvgDevice*>(painterGetDevice(painter))->drawingRect = rect;
}

/*
** The page head: the svg element over the drawing rectangle, the text style, and the
** opening group that turns the y axis up. A device point (X, Y) lands at
** (X, 2y + h - Y), so the drawing rectangle fills the view box upright.
*/
void svgDeviceBeginPage(Painter* painter, const OvColor* /*clear*/, OvRect /*visible*/) {
    auto* device = static_cast<SvgDevice*>(painterGetDevice(painter));
    OvBufferIterator* out = &device->writer;
    const OvRect& rect = device->drawingRect;
    ovWriteBufferLineFormat(
        out,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:ev=\"http://www.w3.org/2001/xml-events\" version=\"1.1\" baseProfile=\"full\" "
        "width=\"%dpx\" height=\"%dpx\" viewBox=\"%f %f %f %f\">",
        truncatedSize(rect.size.width), truncatedSize(rect.size.height), rect.pos.x, rect.pos.y,
        rect.size.width, rect.size.height);
    int32_t font = painterGetFont(painter);
    if (font < 0 || font > 4) font = 1;
    ovWriteBufferLineFormat(out, "<defs>");
    ovWriteBufferLineFormat(out, "<style type=\"text/css\"><![CDATA[");
    ovWriteBufferLineFormat(out, "text{font-family:%s,monospace;font-size:%fpx;stroke:none}",
                            kFontFamilies[font], 15.0 * painterGetUnit(painter));
    ovWriteBufferLineFormat(out, "]]></style>");
    ovWriteBufferLineFormat(out, "</defs>");
    writeGroupStart(out, 0, 2 * rect.pos.y + rect.size.height, 0, 1, -1);
}

void svgDeviceEndPage(Painter* painter) {
    OvBufferIterator* out = writerOf(painter);
    ovWriteBufferLineFormat(out, "</g>");
    ovWriteBufferLineFormat(out, "</svg>");
}

// ---------------------------------------------------------------------------------------
// Output.

void svgDeviceWriteToFile(Painter* painter, OvFile* file) {
    auto* device = static_cast<SvgDevice*>(painterGetDevice(painter));
    device->text->flags |= OV_BUFFER_FIXED_RANGE;
    ovWriteBufferToFile(device->text, file);
}

// Shared into the target after what it holds already (see the EPS device).
void svgDeviceAppendToBuffer(Painter* painter, OvBuffer* target) {
    auto* device = static_cast<SvgDevice*>(painterGetDevice(painter));
    device->text->flags |= OV_BUFFER_FIXED_RANGE;
    ovAppendBuffer(target, device->text);
}

// ---------------------------------------------------------------------------------------
// Transforms.

void svgDevicePushTransform(Painter* painter, double x, double y, double angle, double sx,
                            double sy) {
    writeGroupStart(writerOf(painter), x, y, angle * 180.0 / std::numbers::pi, sx, sy);
}

void svgDevicePopTransform(Painter* painter) {
    ovWriteBufferLineFormat(writerOf(painter), "</g>");
}

// ---------------------------------------------------------------------------------------
// Shapes.

// A line is written whether or not the stroke is active: lines only ever stroke.
void svgDeviceDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    OvBufferIterator* out = writerOf(painter);
    ColorBytes stroke = colorBytes(&painter->strokeColor);
    ovWriteBufferLineFormat(out, "<line ");
    ovWriteBufferLineFormat(out, "x1=\"%f\" ", x1);
    ovWriteBufferLineFormat(out, "y1=\"%f\" ", y1);
    ovWriteBufferLineFormat(out, "x2=\"%f\" ", x2);
    ovWriteBufferLineFormat(out, "y2=\"%f\" ", y2);
    ovWriteBufferLineFormat(out, "stroke=\"rgb(%d,%d,%d)\" ", stroke.red, stroke.green,
                            stroke.blue);
    ovWriteBufferLineFormat(out, "stroke-opacity=\"%f\" ", stroke.alpha);
    ovWriteBufferLineFormat(out, "stroke-linecap=\"round\" ");
    ovWriteBufferLineFormat(out, "stroke-width=\"%f\"/>", strokeWidth(painter));
}

void svgDeviceDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                           double y3) {
    OvBufferIterator* out = writerOf(painter);
    ovWriteBufferLineFormat(out, "<polygon points=\"");
    for (double value : {x1, y1, x2, y2, x3})
        ovWriteBufferLineFormat(out, "%f, ", value);
    ovWriteBufferLineFormat(out, "%f\" ", y3);
    ovWriteBufferLineFormat(out, "stroke-linejoin=\"round\" ");
    writeShapeStyle(painter);
}

void svgDeviceDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    OvBufferIterator* out = writerOf(painter);
    ovWriteBufferLineFormat(out, "<polygon points=\"");
    for (double value : {left, top, right, top, right, bottom, left})
        ovWriteBufferLineFormat(out, "%f, ", value);
    ovWriteBufferLineFormat(out, "%f\" ", bottom);
    writeShapeStyle(painter);
}

void svgDeviceDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                          double end) {
    PainterArc arc;
    if (!painterArcToBezier(&arc, cx, cy, radius, start, end)) return;
    OvBufferIterator* out = writerOf(painter);
    ovWriteBufferFormat(out, "<path d=\"M%f %f ", arc.start.x, arc.start.y);
    for (int32_t i = 0; i < arc.count; i++) {
        const PainterArcSegment& s = arc.segments[i];
        ovWriteBufferFormat(out, "C%f %f %f %f %f %f ", s.control1.x, s.control1.y, s.control2.x,
                            s.control2.y, s.end.x, s.end.y);
    }
    ovWriteBufferLineFormat(out, "\" ");
    writeShapeStyle(painter);
}

/*
** The text stands upright again inside the flipped page: a group moves the origin to the
** cell's lower left corner and turns y back down, so the baseline lies on the cell's
** bottom edge.
*/
void svgDeviceDrawText(Painter* painter, const OvString* text) {
    OvBufferIterator* out = writerOf(painter);
    double corner = -4.5 * painterGetUnit(painter);
    writeGroupStart(out, corner, corner, 0, 1, -1);
    ColorBytes fill = colorBytes(&painter->fillColor);
    ovWriteBufferFormat(out, "<text fill=\"rgb(%d,%d,%d)\" textLength=\"%d\">", fill.red,
                        fill.green, fill.blue, 1);
    OvString* encoded = ovNewStringXMLEncoded(text);
    ovWriteBufferString(out, encoded);
    ovDelete(encoded);
    ovWriteBufferFormat(out, "</text>");
    ovWriteBufferLineFormat(out, "</g>");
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
