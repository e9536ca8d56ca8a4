// The one drawing interface: a painter holds the drawing state (cell geometry, zoom, clip,
// line width, colours, text-export options) and a table of device operations chosen by its
// kind. Callers draw through the painter... wrappers only; the wrappers scale cell
// coordinates, clip lines and skip the operations a device does not have.
#pragma once
#include <cstdint>

#include "drawing/color_id.h"
#include "foundation/colour.h"
#include "foundation/rect.h"
#include "foundation/runtime.h"

struct OvBuffer;
struct OvFile;
struct OvString;
struct Painter;

// Output kinds; stored numbers, never renumbered.
enum PainterKind : int32_t {
    PAINTER_KIND_OPENGL = 0, // screen device (immediate mode)
    PAINTER_KIND_VULKAN = 1, // screen device (batched); takes the place of the Metal engine
    PAINTER_KIND_PDF = 2,    // file device, also printing
    PAINTER_KIND_EPS = 3,    // file device
    PAINTER_KIND_SVG = 4,    // file device
    PAINTER_KIND_TEXT = 5,   // file device: a grid of characters
    PAINTER_KIND_COUNT = 6,
};

// Bits of Painter::flags.
enum : uint32_t {
    PAINTER_FLAG_FILL = 1u << 0,   // the fill is active
    PAINTER_FLAG_CMYK = 1u << 1,   // mixed colours hold cyan, magenta, yellow, black
    PAINTER_FLAG_EDGE_A = 1u << 4, // edge flags of the next triangle
    PAINTER_FLAG_EDGE_B = 1u << 5,
    PAINTER_FLAG_EDGE_C = 1u << 6,
    PAINTER_FLAG_EDGE_D = 1u << 7, // a fourth edge flag (accessors only)
};

// What readPixels fills.
struct PixelReadback {
    uint8_t* pixels;        // RGBA bytes, rows from the bottom up; allocated by the device with
                            // malloc, the caller frees them
    uint64_t width;         // in pixels
    uint64_t height;        // in pixels
    uint64_t bytesPerPixel; // always 4
};

// The device operations, in slot order. Every operation but create and destroy receives the
// painter and finds its device record in painter->device. A null slot is an operation the
// device does not have; the wrappers then do nothing.
struct PainterOps {
    void* (*create)(void* createArgument); // -> device record, or null when it cannot be made
    void (*destroy)(void* device);         // frees everything the device holds, record included
    void (*beginDrawing)(Painter* painter, OvRect drawingRect);
    void (*endDrawing)(Painter* painter);
    // clearColor may be null (nothing is cleared).
    void (*beginPage)(Painter* painter, const OvColor* clearColor, OvRect visibleRect);
    void (*endPage)(Painter* painter);
    // True when every byte reached the file.
    bool (*writeToFile)(Painter* painter, OvFile* file);
    void (*appendToBuffer)(Painter* painter, OvBuffer* buffer);
    void (*readPixels)(Painter* painter, PixelReadback* readback);
    // The new transform is the old one times a translation, a rotation (radians) and a scaling.
    void (*pushTransform)(Painter* painter, double x, double y, double angle, double scaleX,
                          double scaleY);
    void (*popTransform)(Painter* painter);
    void (*setStrokeColor)(Painter* painter); // reads painter->strokeColor
    void (*setFillColor)(Painter* painter);   // reads painter->fillColor
    void (*setLineWidth)(Painter* painter);   // reads painter->lineWidth
    // Angles in radians; equal angles draw the full circle.
    void (*drawEllipse)(Painter* painter, double cx, double cy, double radius, double startAngle,
                        double endAngle);
    void (*drawQuad)(Painter* painter, double left, double right, double bottom, double top);
    void (*drawLine)(Painter* painter, double x1, double y1, double x2, double y2);
    void (*drawCubicCurve)(Painter* painter, const double coefficients[8]);
    // The first corner is the tip (text arrow heads).
    void (*drawTriangle)(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                         double y3);
    void (*drawText)(Painter* painter, const OvString* text); // at the transform's origin
};

extern OvTypeInfo painterType;

// The painter record (pooled, not counted; ended with painterDestroy).
struct Painter {
    int32_t kind;     // PainterKind
    void* device;     // made by ops.create
    double cellWidth; // device units per cell
    double cellHeight;
    int64_t rowPeriod;        // cell rows of one text row when the height is compressed
    double scale;             // zoom as the caller sets it
    int32_t commentStyle;     // CommentStyle of the text device
    uint8_t compressHeight;   // text device: one text row stands for rowPeriod cell rows
    uint32_t flags;           // PAINTER_FLAG_...
    double pixelScale;        // device pixels per screen point of the target
    OvRect clip;              // clip rectangle for lines; zero width or height: no clipping
    double lineWidth;         // device units; 0 switches the stroke off, -1 at creation
    float alphaFactor;        // multiplies the alpha of RGB palette colours
    double extraWidth;        // added by symbol primitives (outline halo)
    uint8_t invertBlack;      // InvertBlack flag of the symbol being drawn
    int32_t strokeColorId;    // ColorId; 51 none
    int32_t highlightColorId; // ColorId whose RGB is added to mixed colours; 51 none
    int32_t fillColorId;      // ColorId; 51 none
    int32_t symbolColorId;    // what ColorId 52 stands for
    int32_t font;             // ExportFont
    OvColor strokeColor;      // mixed stroke colour (RGBA, or C, M, Y, K on a CMYK painter)
    OvColor fillColor;        // mixed fill colour, same rule
    PainterOps ops;           // filled by kind (or by a test's recording device)
};

// ColorIds with a meaning of their own in the painter.
inline constexpr int32_t PAINTER_COLOR_NONE = COLOR_ID_NONE;             // nothing is drawn
inline constexpr int32_t PAINTER_COLOR_FOREGROUND = COLOR_ID_FOREGROUND; // the symbol colour
inline constexpr int32_t PAINTER_COLOR_BLACK = 0;
inline constexpr int32_t PAINTER_COLOR_WHITE = 8;

// Creation. Null for a kind outside PainterKind, for a kind whose device is not built, and
// when the device cannot be made.
Painter* painterCreate(int32_t kind, void* createArgument, bool useCMYK);
// The same with a caller's table (a test's recording device); ops must outlive the painter.
Painter* painterCreateWithOps(int32_t kind, const PainterOps* ops, void* createArgument,
                              bool useCMYK);
// The device table of a kind, or null when there is none (yet).
const PainterOps* painterGetKindOps(int32_t kind);
void painterDestroy(Painter* painter); // destroys the device, then frees the painter
// (painterApplyDocumentSettings, which sets cell size, row period and font from a document's
// settings, is declared in document/painter_settings.h.)

// State.
int32_t painterGetKind(const Painter* painter);
void* painterGetDevice(const Painter* painter);
OvSize painterGetCellSize(const Painter* painter);
double painterGetUnit(const Painter* painter); // cellWidth / 9: one symbol unit
int64_t painterGetRowPeriod(const Painter* painter);
double painterGetScale(const Painter* painter);
void painterSetScale(Painter* painter, double scale);
double painterGetPixelScale(const Painter* painter);
void painterSetPixelScale(Painter* painter, double pixelScale); // 0 is ignored
int32_t painterGetCommentStyle(const Painter* painter);
void painterSetCommentStyle(Painter* painter, int32_t style);
bool painterGetCompressHeight(const Painter* painter);
void painterSetCompressHeight(Painter* painter, bool compress);
int32_t painterGetFont(const Painter* painter);
double painterGetExtraWidth(const Painter* painter);
void painterSetExtraWidth(Painter* painter, double width);
bool painterGetInvertBlack(const Painter* painter);
void painterSetInvertBlack(Painter* painter, bool invert);
float painterGetAlphaFactor(const Painter* painter);
void painterSetAlphaFactor(Painter* painter, float factor);
double painterGetLineWidth(const Painter* painter);
// Stores the width; a width of 0 switches the stroke off without telling the device.
void painterSetLineWidth(Painter* painter, double width);
OvColor painterGetStrokeRGBA(const Painter* painter); // the mixed colours
OvColor painterGetFillRGBA(const Painter* painter);
int32_t painterGetStrokeColorId(const Painter* painter);
int32_t painterGetFillColorId(const Painter* painter);
bool painterUsesCMYK(const Painter* painter);
bool painterIsStrokeActive(const Painter* painter); // stroke colour not 51 and width not 0
bool painterIsFillActive(const Painter* painter);
bool painterGetEdgeFlagA(const Painter* painter);
bool painterGetEdgeFlagB(const Painter* painter);
bool painterGetEdgeFlagC(const Painter* painter);
bool painterGetEdgeFlagD(const Painter* painter);
void painterSetEdgeFlagA(Painter* painter, bool on);
void painterSetEdgeFlagB(Painter* painter, bool on);
void painterSetEdgeFlagC(Painter* painter, bool on);
void painterSetEdgeFlagD(Painter* painter, bool on);
// Copies the rectangle; null switches clipping off (all four values zero).
void painterSetClipRect(Painter* painter, const OvRect* rect);
bool painterIsClipOff(const Painter* painter);

// Colours.
// The palette's values that ColorIds name, screen (RGBA) and print (cyan, magenta, yellow,
// black), count of each; the palette hands them over when it is filled. The tables must
// outlive every painter. An id outside them, or any id before they are handed over, mixes
// as all zeros.
void painterSetPaletteColors(const OvColor* screen, const OvColor* print, int32_t count);
void painterSetStrokeColor(Painter* painter, int32_t colorId);    // 51 keeps the mixed colour
void painterSetFillColor(Painter* painter, int32_t colorId);      // 51 switches the fill off
void painterSetHighlightColor(Painter* painter, int32_t colorId); // colours mixed afterwards
void painterSetSymbolColor(Painter* painter, int32_t colorId);
// 52 gives the symbol colour (Black becomes White under InvertBlack); others pass unchanged.
int32_t painterResolveColorId(const Painter* painter, int32_t colorId);
// The palette colour of colorId with highlight and alpha factor (RGB) or as printed (CMYK).
void painterMixColor(const Painter* painter, OvColor* out, int32_t colorId);
// Calls the device's colour setters again without changing the state.
void painterRefreshStrokeColor(Painter* painter);
void painterRefreshFillColor(Painter* painter);

// Drawing: each forwards to the slot of the same name.
void painterBeginDrawing(Painter* painter, OvRect drawingRect);
void painterEndDrawing(Painter* painter);
void painterBeginPage(Painter* painter, const OvColor* clearColor, OvRect visibleRect);
void painterEndPage(Painter* painter);
void painterPushTransform(Painter* painter, double x, double y, double angle, double scaleX,
                          double scaleY);
void painterPopTransform(Painter* painter);
// True when the device wrote its whole output to the file (short writes are retried);
// false when a write failed or the device has no file output.
bool painterWriteToFile(Painter* painter, OvFile* file);
void painterAppendToBuffer(Painter* painter, OvBuffer* buffer);
// Leaves the record empty (null pixels, zero sizes) on a device without pixels.
void painterReadPixels(Painter* painter, PixelReadback* readback);
void painterDrawEllipse(Painter* painter, double cx, double cy, double radius, double startAngle,
                        double endAngle);
void painterDrawQuad(Painter* painter, double left, double right, double bottom, double top);
void painterDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                         double y3);
void painterDrawText(Painter* painter, const OvString* text);
void painterDrawCubicCurve(Painter* painter, const double coefficients[8]);
// A line in device units, clipped to the clip rectangle when that is on. Lines with an end
// that is not a finite number draw nothing.
void painterDrawLineClipped(Painter* painter, double x1, double y1, double x2, double y2);

// Drawing in cells: coordinates times the cell size.
void painterDrawLine(Painter* painter, double x1, double y1, double x2, double y2);
void painterDrawQuadInCells(Painter* painter, double left, double right, double bottom, double top);
void painterDrawTriangleInCells(Painter* painter, double x1, double y1, double x2, double y2,
                                double x3, double y3);
// Only the centre is scaled; radius and angles pass unchanged.
void painterDrawEllipseInCells(Painter* painter, double cx, double cy, double radius,
                               double startAngle, double endAngle);
