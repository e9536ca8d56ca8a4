// The text device: a character grid with a marker area at the start of each line, a
// transform stack of 3 x 3 matrices, and the drawing of lines, arrow heads, rectangles and
// text into the grid.
#include "drawing/text/text_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drawing/line_clip.h"
#include "drawing/line_raster.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"
#include "foundation/stack.h"
#include "foundation/string.h"

namespace {

// A 3 x 3 matrix, column by column: (m0 m1 m2) is the first column.
struct TextMatrix {
    double m[9];
};

// Grid places worked out for one run of cells (the columns or rows of a chunk), kept so
// that the next chunk in the same columns or rows does not work them out again.
constexpr int64_t kPlaceRunLength = 16;
constexpr int64_t kPlaceRunSlots = 128;

struct PlaceRun {
    int64_t first;                   // the run's first cell column or row
    double side;                     // the cell's width or height
    int64_t places[kPlaceRunLength]; // grid column or row; -1 where nothing would be drawn
    bool held;
};

// The places are those of one grid size and one top transform; either changed, they are
// dropped.
struct PlaceRuns {
    bool held;
    int64_t columns, rows;
    double matrix[9];
    PlaceRun columnRuns[kPlaceRunSlots];
    PlaceRun rowRuns[kPlaceRunSlots];
};

// The device record (pooled, not counted; freed by the device's destroy).
struct TextDevice {
    OvRect drawingRect;   // from beginDrawing
    char* grid;           // the text with its line ends and closing line; null before beginPage
    int64_t columns;      // characters of a line, marker area and line end not counted
    int64_t rows;         // grid lines
    OvStack transforms;   // TextMatrix; the identity at the bottom
    int64_t lineLength;   // marker length + columns + 1
    int64_t markerLength; // bytes of the marker area
    int64_t size;         // bytes of the finished text
    int64_t pageDepth;    // transforms below the grid transform; -1 while no page is open
    PlaceRuns* placeRuns; // made at the first textDevicePlaceCells; null before
};

OvTypeInfo textDeviceType = OV_TYPE_INFO(TextDevice, nullptr, 0);

// Comment markers by CommentStyle: the first line's, every other line's, the area they take.
struct CommentMarker {
    const char* first; // before the first line
    const char* other; // before every other line
    int64_t length;    // marker area, so the marker is followed by at least one blank
    bool closingLine;  // " */" after the last line
};

constexpr CommentMarker kMarkers[] = {
    {"", "", 0, false},       {"//", "//", 3, false}, {"///", "///", 4, false},
    {"/*", " *", 3, true},    {"/**", " *", 4, true}, {"/*!", " *", 4, true},
    {"#", "#", 2, false},     {"%", "%", 2, false},   {"!", "!", 2, false},
    {"REM", "REM", 4, false}, {"`", "`", 2, false},
};
constexpr int32_t kMarkerCount = sizeof(kMarkers) / sizeof(kMarkers[0]);
constexpr char kClosingLine[] = " */\n";
constexpr int64_t kClosingLength = 4;

// Grid positions are held as int64 only within this bound; a line reaching further out is
// cut down to the neighbourhood of the grid first.
constexpr double kCoordinateLimit = 1073741824.0; // 2^30

constexpr double kPi = 3.141592653589793;

// Whether the device takes its shortcuts (textDevicePlaceCells answers, lines step from
// point to point); off, cells are drawn through the painter and each point of a line is
// computed on its own.
bool shortcuts = true;

TextDevice* deviceOf(Painter* painter) {
    return static_cast<TextDevice*>(painter->device);
}

TextMatrix* top(TextDevice* device) {
    return static_cast<TextMatrix*>(ovGetStackTop(&device->transforms));
}

void pushMatrix(TextDevice* device, const TextMatrix& matrix) {
    *static_cast<TextMatrix*>(ovPushStack(&device->transforms)) = matrix;
}

/*
 * The grid position of a point in device units, not yet rounded.
 */
OvPos mapPoint(TextDevice* device, double x, double y) {
    const double* m = top(device)->m;
    double w = m[2] * x + m[5] * y + m[8];
    return OvPos{(m[0] * x + m[3] * y + m[6]) / w, (m[1] * x + m[4] * y + m[7]) / w};
}

/*
 * Rounding halves away from zero; the value must lie within kCoordinateLimit.
 */
int64_t roundToCell(double v) {
    return static_cast<int64_t>(std::round(v));
}

bool insideGrid(const TextDevice* device, int64_t column, int64_t row) {
    return column >= 0 && column < device->columns && row >= 0 && row < device->rows;
}

char* cellAt(TextDevice* device, int64_t column, int64_t row) {
    return device->grid + row * device->lineLength + device->markerLength + column;
}

bool isLineChar(char c) {
    return c == '-' || c == '/' || c == '|' || c == '\\';
}
bool isArrowChar(char c) {
    return c == '<' || c == '>' || c == 'A' || c == 'V';
}

// ---------------------------------------------------------------------------------------
// Operations.

void* textCreate(void* createArgument) {
    auto* device = ovNewStructOf<TextDevice>(&textDeviceType);
    device->drawingRect = OvRect{{0, 0}, {0, 0}};
    device->grid = nullptr;
    device->columns = 0;
    device->rows = 0;
    device->lineLength = 0;
    device->markerLength = 0;
    device->size = 0;
    device->pageDepth = -1;
    device->placeRuns = nullptr;
    {
        OvOnFailure dropDevice{[&] { ovDelete(device); }};
        ovInitStack(&device->transforms, sizeof(TextMatrix), 0, 0);
    }
    pushMatrix(device, TextMatrix{{1, 0, 0, 0, 1, 0, 0, 0, 1}});
    return device;
}

void textDestroy(void* record) {
    auto* device = static_cast<TextDevice*>(record);
    std::free(device->grid);
    std::free(device->placeRuns);
    ovClearStack(&device->transforms);
    ovDelete(device);
}

void textBeginDrawing(Painter* painter, OvRect drawingRect) {
    deviceOf(painter)->drawingRect = drawingRect;
}

// The last column of m times a translation by (x, y): where the translation puts the origin.
struct TranslatedOrigin {
    double m6, m7, m8;
};

TranslatedOrigin translatedOrigin(const double* m, double x, double y) {
    return TranslatedOrigin{m[0] * x + m[3] * y + m[6], m[1] * x + m[4] * y + m[7],
                            m[2] * x + m[5] * y + m[8]};
}

void textPushTransform(Painter* painter, double x, double y, double angle, double scaleX,
                       double scaleY) {
    TextDevice* device = deviceOf(painter);
    const double* m = top(device)->m;
    // old top times translation (x, y) times scaling (sx, sy); the text grid has no rotation
    TranslatedOrigin origin = translatedOrigin(m, x, y);
    TextMatrix next{{m[0] * scaleX, m[1] * scaleX, m[2] * scaleX, m[3] * scaleY, m[4] * scaleY,
                     m[5] * scaleY, origin.m6, origin.m7, origin.m8}};
    pushMatrix(device, next);
}

/*
 * The identity at the bottom stays: an unpaired pop must not leave the device without one.
 */
void textPopTransform(Painter* painter) {
    TextDevice* device = deviceOf(painter);
    if (ovGetStackCount(&device->transforms) > 1) ovPopStack(&device->transforms);
}

void dropTransformsTo(TextDevice* device, int64_t depth) {
    while (static_cast<int64_t>(ovGetStackCount(&device->transforms)) > depth &&
           ovGetStackCount(&device->transforms) > 1)
        ovPopStack(&device->transforms);
}

/*
 * Columns or rows between two borders: both borders map to a line, hence the extra one.
 * Zero when the extent is no usable number.
 */
int64_t gridCount(double from, double to, double cell) {
    double lo = std::floor(from / cell);
    double hi = std::ceil(to / cell);
    double count = std::fabs(hi - lo) + 1;
    if (!std::isfinite(count) || count > kCoordinateLimit) return 0;
    return static_cast<int64_t>(count);
}

/*
 * Builds the blank grid with its markers and line ends, then pushes the transform that maps
 * device units to (column, row) with row 0 at the top border. A second beginPage replaces
 * the page: the old grid goes and the transforms fall back to where the old page began, so
 * that neither memory nor transforms pile up.
 */
void textBeginPage(Painter* painter, const OvColor* clearColor, OvRect visibleRect) {
    TextDevice* device = deviceOf(painter);
    if (device->pageDepth >= 0) dropTransformsTo(device, device->pageDepth);
    std::free(device->grid);
    device->grid = nullptr;
    device->columns = 0;
    device->rows = 0;
    device->size = 0;

    double cw = painter->cellWidth;
    double ch = painter->cellHeight;
    if (painter->compressHeight) ch *= static_cast<double>(painter->rowPeriod);
    OvRect r = device->drawingRect;
    int32_t style = painter->commentStyle;
    const CommentMarker& marker = kMarkers[style >= 0 && style < kMarkerCount ? style : 0];
    device->markerLength = marker.length;

    int64_t columns = 0;
    int64_t rows = 0;
    if (cw > 0 && ch > 0) {
        columns = gridCount(r.pos.x, r.pos.x + r.size.width, cw);
        rows = gridCount(r.pos.y, r.pos.y + r.size.height, ch);
    }
    int64_t lineLength = marker.length + columns + 1;
    int64_t closing = marker.closingLine ? kClosingLength : 0;
    // The counts are bounded by 2^30 each; a product beyond what can ever be allocated makes no
    // grid, one that cannot be had now fails as memory that runs out.
    __extension__ typedef __int128 Wide;
    Wide wideSize = static_cast<Wide>(rows) * lineLength + closing;
    char* grid = nullptr;
    if (columns > 0 && rows > 0 && wideSize < (static_cast<Wide>(1) << 40))
        grid = static_cast<char*>(ovMallocOrFail(static_cast<size_t>(wideSize)));
    if (grid) {
        device->grid = grid;
        device->columns = columns;
        device->rows = rows;
        device->lineLength = lineLength;
        device->size = static_cast<int64_t>(wideSize);
        std::memset(grid, ' ', static_cast<size_t>(rows * lineLength));
        for (int64_t row = 0; row < rows; row++) {
            char* line = grid + row * lineLength;
            const char* text = row == 0 ? marker.first : marker.other;
            std::memcpy(line, text, std::strlen(text));
            line[lineLength - 1] = '\n';
        }
        if (closing) std::memcpy(grid + rows * lineLength, kClosingLine, kClosingLength);
    }

    device->pageDepth = static_cast<int64_t>(ovGetStackCount(&device->transforms));
    textPushTransform(painter, -r.pos.x / cw, (r.pos.y + r.size.height) / ch, 0, 1 / cw, -1 / ch);
}

void textEndPage(Painter* painter) {
    TextDevice* device = deviceOf(painter);
    if (device->pageDepth < 0) return;
    dropTransformsTo(device, device->pageDepth);
    device->pageDepth = -1;
}

/*
 * The whole text, short writes retried; an empty grid writes nothing and succeeds.
 */
bool textWriteToFile(Painter* painter, OvFile* file) {
    TextDevice* device = deviceOf(painter);
    if (device->size == 0) return true;
    OvBuffer* text = ovNewBufferWithConstData(device->grid, device->size);
    bool written = ovWriteBufferToFile(text, file);
    ovRelease(text);
    return written;
}

void textAppendToBuffer(Painter* painter, OvBuffer* buffer) {
    TextDevice* device = deviceOf(painter);
    if (device->size == 0 || !buffer) return;
    OvBufferIterator iterator;
    ovInitBufferIterator(&iterator, buffer);
    ovLocateBufferAbsoluteIndex(&iterator, buffer->range.origin);
    ovWriteBufferBytes(&iterator, device->grid, device->size, true, true);
    ovClearBufferIterator(&iterator);
}

/*
 * The character of a line by its direction on the grid: (dc, dr) is the second end minus the
 * first in columns and rows (rows grow downwards).
 */
char directionChar(double dc, double dr) {
    double a = std::atan2(-dr, dc) + kPi / 8;
    while (a < 0)
        a += kPi;
    while (a > kPi)
        a -= kPi;
    if (a < kPi / 4) return '-';
    if (a < kPi / 2) return '/';
    if (a < 3 * kPi / 4) return '|';
    return '\\';
}

/*
 * The character of one step between neighbouring points of a line.
 */
char stepChar(CellLinePoint from, CellLinePoint to) {
    if (to.x == from.x) return '|';
    if (to.y == from.y) return '-';
    return (to.x > from.x) == (to.y > from.y) ? '\\' : '/';
}

void putLineChar(TextDevice* device, CellLinePoint p, char c) {
    char* cell = cellAt(device, p.x, p.y);
    if (isArrowChar(*cell)) return;
    *cell = isLineChar(*cell) ? '+' : c;
}

bool withinLimit(OvPos p) {
    return std::fabs(p.x) <= kCoordinateLimit && std::fabs(p.y) <= kCoordinateLimit;
}

/*
 * Bresenham's steps from a given step on, each point as cellLinePointAt gives it: after i
 * steps the minor axis has stepped k times and the error term is half the major extent minus
 * i times the minor extent plus k times the major extent, in [0, major). The ends lie within
 * a few cells of the grid, so the terms fit in 64 bits.
 */
struct LineSteps {
    CellLinePoint point;
    int64_t error, major, minor;
    int64_t stepX, stepY;   // the major axis's step every time
    int64_t minorX, minorY; // the minor axis's step when the error runs out
};

LineSteps lineStepsFrom(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t step) {
    LineSteps s{};
    s.point = cellLinePointAt(x0, y0, x1, y1, step);
    int64_t dx = std::llabs(x1 - x0), dy = std::llabs(y1 - y0);
    int64_t sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
    bool xMajor = dx > dy;
    s.major = xMajor ? dx : dy;
    s.minor = xMajor ? dy : dx;
    s.stepX = xMajor ? sx : 0;
    s.stepY = xMajor ? 0 : sy;
    s.minorX = xMajor ? 0 : sx;
    s.minorY = xMajor ? sy : 0;
    int64_t k = xMajor ? std::llabs(s.point.y - y0) : std::llabs(s.point.x - x0);
    s.error = s.major / 2 - step * s.minor + k * s.major;
    return s;
}

void lineStep(LineSteps* s) {
    s->point.x += s->stepX;
    s->point.y += s->stepY;
    s->error -= s->minor;
    if (s->error < 0) {
        s->error += s->major;
        s->point.x += s->minorX;
        s->point.y += s->minorY;
    }
}

/*
 * The cells of the line come from Bresenham between the rounded ends. Only the steps whose
 * major coordinate falls on the grid are visited, each computed directly, so that a line far
 * longer than the page costs no more than one across it. The ends of the line take the
 * character of the line's direction, the points between the character of their step from the
 * point before; a line that enters the grid from outside takes its step from its real
 * predecessor. Ends too far out to be held as cells are first moved along the line onto a box
 * a little larger than the grid; the points on that box lie outside the grid and are not drawn.
 */
void textDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    TextDevice* device = deviceOf(painter);
    if (!device->grid) return;
    OvPos a = mapPoint(device, x1, y1);
    OvPos b = mapPoint(device, x2, y2);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return;
    char direction =
        directionChar(std::round(b.x) - std::round(a.x), std::round(b.y) - std::round(a.y));
    if (!withinLimit(a) || !withinLimit(b)) {
        OvRect box{
            {-2, -2},
            {static_cast<double>(device->columns) + 3, static_cast<double>(device->rows) + 3}};
        if (!lineClipToRect(&a, &b, box, nullptr, nullptr)) return;
    }
    int64_t c1 = roundToCell(a.x), r1 = roundToCell(a.y);
    int64_t c2 = roundToCell(b.x), r2 = roundToCell(b.y);

    int64_t count = cellLineStepCount(c1, r1, c2, r2);
    bool xMajor = std::llabs(c2 - c1) > std::llabs(r2 - r1);
    int64_t from = xMajor ? c1 : r1;
    int64_t to = xMajor ? c2 : r2;
    int64_t limit = xMajor ? device->columns : device->rows;
    // The major coordinate moves by one each step: keep the steps where it lies on the grid.
    int64_t first = 0;
    int64_t last = count - 1;
    if (to >= from) {
        if (from < 0) first = -from;
        if (from + last > limit - 1) last = limit - 1 - from;
    } else {
        if (from > limit - 1) first = from - (limit - 1);
        if (from - last < 0) last = from;
    }
    if (first > last) return;

    CellLinePoint previous = cellLinePointAt(c1, r1, c2, r2, first > 0 ? first - 1 : 0);
    LineSteps steps = lineStepsFrom(c1, r1, c2, r2, first);
    for (int64_t i = first; i <= last; i++) {
        CellLinePoint p = shortcuts ? steps.point : cellLinePointAt(c1, r1, c2, r2, i);
        if (insideGrid(device, p.x, p.y))
            putLineChar(device, p, i == 0 || i == count - 1 ? direction : stepChar(previous, p));
        previous = p;
        lineStep(&steps);
    }
}

/*
 * An arrow head is one character at its tip, chosen by the direction from the middle of the
 * base to the tip (y up in device units): within 45 degrees of right ">", of up "A", of left
 * "<", of down "V".
 */
void textDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                      double y3) {
    TextDevice* device = deviceOf(painter);
    if (!device->grid) return;
    double mx = (x2 + x3) / 2;
    double my = (y2 + y3) / 2;
    double a = std::atan2(y1 - my, mx - x1) + kPi / 4;
    if (a > kPi) a -= 2 * kPi;
    if (a < -kPi) a += 2 * kPi;
    char c = a < -kPi / 2 ? '>' : a < 0 ? 'V' : a < kPi / 2 ? '<' : 'A';
    OvPos tip = mapPoint(device, x1, y1);
    if (!withinLimit(tip)) return; // also not a number
    int64_t column = roundToCell(tip.x);
    int64_t row = roundToCell(tip.y);
    if (insideGrid(device, column, row)) *cellAt(device, column, row) = c;
}

/*
 * The four sides in turn, so that every corner is drawn twice and becomes "+".
 */
void textDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    textDrawLine(painter, left, top, right, top);
    textDrawLine(painter, right, top, right, bottom);
    textDrawLine(painter, right, bottom, left, bottom);
    textDrawLine(painter, left, bottom, left, top);
}

/*
 * Text goes byte by byte from the cell of the transform's origin to the right, whatever the
 * transform's scale. A byte that is no printable ASCII character still takes its column, so
 * that the bytes after it stay where they belong.
 */
/*
 * Whether a grid position of text, not yet rounded, can be held as a cell at all.
 */
bool textPlaceUsable(double value) {
    return std::isfinite(value) && std::fabs(value) <= kCoordinateLimit;
}

void textDrawText(Painter* painter, const OvString* text) {
    TextDevice* device = deviceOf(painter);
    if (!device->grid || !text) return;
    const double* m = top(device)->m;
    double rowValue = m[7] / m[8];
    double columnValue = m[6] / m[8];
    if (!textPlaceUsable(rowValue) || !textPlaceUsable(columnValue)) return;
    int64_t row = roundToCell(rowValue);
    if (row < 0 || row >= device->rows) return;
    int64_t length = static_cast<int64_t>(ovGetStringByteSize(text));
    for (int64_t i = 0; i < length; i++) {
        int64_t column = roundToCell(columnValue + static_cast<double>(i));
        if (column < 0) continue;
        if (column >= device->columns) break;
        uint8_t byte = ovGetStringByte(text, i);
        if (byte >= 32 && byte <= 126) *cellAt(device, column, row) = static_cast<char>(byte);
    }
}

/*
 * The runs held for the device's grid and the top transform m, made or emptied as needed;
 * null when there is no memory for them (the places are then worked out every time).
 */
PlaceRuns* heldRuns(TextDevice* device, const double* m) {
    PlaceRuns* runs = device->placeRuns;
    if (!runs) {
        runs = static_cast<PlaceRuns*>(ovMallocOrNull(sizeof(PlaceRuns)));
        if (!runs) return nullptr;
        runs->held = false;
        device->placeRuns = runs;
    }
    if (!runs->held || runs->columns != device->columns || runs->rows != device->rows ||
        std::memcmp(runs->matrix, m, sizeof runs->matrix) != 0) {
        runs->held = true;
        runs->columns = device->columns;
        runs->rows = device->rows;
        std::memcpy(runs->matrix, m, sizeof runs->matrix);
        for (int64_t i = 0; i < kPlaceRunSlots; i++)
            runs->columnRuns[i].held = runs->rowRuns[i].held = false;
    }
    return runs;
}

/*
 * The places of the cells first .. first + count - 1 of a side by placeOf (given the
 * coordinate in device units), from the run held for the same cells when there is one; runs
 * of the full length are kept in slots by their first cell, so that runs side by side, as a
 * layer's chunks are, take slots of their own.
 */
template <typename PlaceOf>
void placeRun(PlaceRun* slots, int64_t first, double side, int64_t count, int64_t* places,
              PlaceOf placeOf) {
    PlaceRun* run = nullptr;
    if (slots && count == kPlaceRunLength) {
        run = &slots[static_cast<uint64_t>(first / kPlaceRunLength) % kPlaceRunSlots];
        if (run->held && run->first == first && run->side == side) {
            std::memcpy(places, run->places, sizeof run->places);
            return;
        }
    }
    for (int64_t i = 0; i < count; i++)
        places[i] = placeOf(static_cast<double>(first + i) * side);
    if (!run) return;
    run->first = first;
    run->side = side;
    std::memcpy(run->places, places, sizeof run->places);
    run->held = true;
}

} // namespace

/*
 * Drawing a one-byte text under a pushed translation by (x, y) puts the byte at column
 * round(m6' / m8') and row round(m7' / m8') of the translated origin. With no mixing terms
 * in the top transform (m1, m2, m3 and m5 zero) those terms add only zeros when the other
 * coordinate is finite, which change no sum but the sign of a zero result, and that sign
 * rounds to the same cell and is as usable: the column depends on x alone and the row on y
 * alone. A coordinate that is not finite makes its own place unusable either way. Each is
 * worked out with the same arithmetic as the push and the text, at 0 for the other one.
 */
bool textDevicePlaceCells(Painter* painter, int64_t firstColumn, int64_t firstRow, int64_t count,
                          int64_t* columns, char** rows) {
    if (!shortcuts || painter->ops.pushTransform != textPushTransform ||
        painter->ops.drawText != textDrawText)
        return false;
    TextDevice* device = deviceOf(painter);
    if (!device->grid) return false;
    const double* m = top(device)->m;
    if (m[1] != 0 || m[2] != 0 || m[3] != 0 || m[5] != 0) return false;
    auto columnOf = [device, m](double x) {
        TranslatedOrigin origin = translatedOrigin(m, x, 0);
        double value = origin.m6 / origin.m8;
        if (!textPlaceUsable(value)) return int64_t{-1};
        int64_t column = roundToCell(value);
        return column >= 0 && column < device->columns ? column : -1;
    };
    auto rowOf = [device, m](double y) {
        TranslatedOrigin origin = translatedOrigin(m, 0, y);
        double value = origin.m7 / origin.m8;
        if (!textPlaceUsable(value)) return int64_t{-1};
        int64_t row = roundToCell(value);
        return row >= 0 && row < device->rows ? row : -1;
    };
    PlaceRuns* runs = heldRuns(device, m);
    int64_t rowPlaces[kPlaceRunLength];
    for (int64_t at = 0; at < count; at += kPlaceRunLength) {
        int64_t n = std::min(count - at, kPlaceRunLength);
        placeRun(runs ? runs->columnRuns : nullptr, firstColumn + at, painter->cellWidth, n,
                 columns + at, columnOf);
        placeRun(runs ? runs->rowRuns : nullptr, firstRow + at, painter->cellHeight, n, rowPlaces,
                 rowOf);
        for (int64_t i = 0; i < n; i++)
            rows[at + i] = rowPlaces[i] < 0 ? nullptr : cellAt(device, 0, rowPlaces[i]);
    }
    return true;
}

void textDeviceSetShortcuts(bool on) {
    shortcuts = on;
}

const PainterOps textDeviceOps = {
    .create = textCreate,
    .destroy = textDestroy,
    .beginDrawing = textBeginDrawing,
    .endDrawing = nullptr,
    .beginPage = textBeginPage,
    .endPage = textEndPage,
    .writeToFile = textWriteToFile,
    .appendToBuffer = textAppendToBuffer,
    .readPixels = nullptr,
    .pushTransform = textPushTransform,
    .popTransform = textPopTransform,
    .setStrokeColor = nullptr,
    .setFillColor = nullptr,
    .setLineWidth = nullptr,
    .drawEllipse = nullptr,
    .drawQuad = textDrawQuad,
    .drawLine = textDrawLine,
    .drawCubicCurve = nullptr,
    .drawTriangle = textDrawTriangle,
    .drawText = textDrawText,
};
