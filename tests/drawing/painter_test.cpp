// The painter: creation by kind, state and colour resolution, colour mixing, the wrappers
// seen through a recording device, the segment clipper, Bresenham cells and arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "document/palette.h"
#include "drawing/line_clip.h"
#include "drawing/line_raster.h"
#include "drawing/painter.h"
#include "drawing/painter_arc.h"

namespace {

// Checks the painter and its geometry helpers without drawing a pixel. A painter made over
// recordingOps sends its device calls to the rec functions, which append text lines to the shared
// list calls; a test then compares that list with the lines it expects, so order and omissions
// count as much as values. PainterTest fills the palette and empties the list before a test runs,
// and make empties it again after creation. The later tests call the segment clipper, the cell
// walk and the arc splitter directly, with tables of worked cases, and need neither a painter nor
// the list.
constexpr double kPi = 3.141592653589793;

// A device that writes down every call it receives.
std::vector<std::string> calls;
int deviceRecord; // what create hands out; destroy checks it gets it back

// Joins the name and the values with single spaces, so fmt("quad", {-9, 9, 18, 27}) gives "quad -9
// 9 18 27". %g keeps six significant digits, which hides rounding noise but also any smaller
// difference between two calls.
std::string fmt(const char* name, std::initializer_list<double> values) {
    std::string s = name;
    for (double v : values) {
        char text[32];
        std::snprintf(text, sizeof text, " %g", v);
        s += text;
    }
    return s;
}

// Hands out the address of deviceRecord, a pointer that is certain not to be null and that the
// tests can recognise later. Its value is never read.
void* recCreate(void* argument) {
    calls.push_back("create");
    return &deviceRecord;
}
void recDestroy(void* device) {
    // A wrong pointer is recorded as "destroy?" instead of failing here, so it shows up when a
    // test compares the record with "destroy".
    calls.push_back(device == &deviceRecord ? "destroy" : "destroy?");
}
void recBeginDrawing(Painter*, OvRect r) {
    calls.push_back(fmt("beginDrawing", {r.pos.x, r.pos.y, r.size.width, r.size.height}));
}
void recEndDrawing(Painter*) {
    calls.push_back("endDrawing");
}
void recBeginPage(Painter*, const OvColor* clear, OvRect) {
    calls.push_back(clear ? "beginPage clear" : "beginPage");
}
void recEndPage(Painter*) {
    calls.push_back("endPage");
}
void recPush(Painter*, double x, double y, double angle, double sx, double sy) {
    calls.push_back(fmt("push", {x, y, angle, sx, sy}));
}
void recPop(Painter*) {
    calls.push_back("pop");
}
void recStroke(Painter* p) {
    // The colour id is read from the painter, not passed in, so the painter must have stored the
    // new id before it calls the device. The same holds for the fill colour and the line width
    // below.
    calls.push_back(fmt("stroke", {double(p->strokeColorId)}));
}
void recFill(Painter* p) {
    calls.push_back(fmt("fill", {double(p->fillColorId)}));
}
void recWidth(Painter* p) {
    calls.push_back(fmt("width", {p->lineWidth}));
}
void recEllipse(Painter*, double cx, double cy, double r, double s, double e) {
    calls.push_back(fmt("ellipse", {cx, cy, r, s, e}));
}
void recQuad(Painter*, double l, double r, double b, double t) {
    calls.push_back(fmt("quad", {l, r, b, t}));
}
void recLine(Painter*, double x1, double y1, double x2, double y2) {
    calls.push_back(fmt("line", {x1, y1, x2, y2}));
}
void recTriangle(Painter*, double x1, double y1, double x2, double y2, double x3, double y3) {
    calls.push_back(fmt("triangle", {x1, y1, x2, y2, x3, y3}));
}

// Like most file devices: no cubic curves, no pixels, no files.
const PainterOps recordingOps = {
    .create = recCreate,
    .destroy = recDestroy,
    .beginDrawing = recBeginDrawing,
    .endDrawing = recEndDrawing,
    .beginPage = recBeginPage,
    .endPage = recEndPage,
    .writeToFile = nullptr,
    .appendToBuffer = nullptr,
    .readPixels = nullptr,
    .pushTransform = recPush,
    .popTransform = recPop,
    .setStrokeColor = recStroke,
    .setFillColor = recFill,
    .setLineWidth = recWidth,
    .drawEllipse = recEllipse,
    .drawQuad = recQuad,
    .drawLine = recLine,
    .drawCubicCurve = nullptr,
    .drawTriangle = recTriangle,
    .drawText = nullptr,
};

// Stands for a device that cannot be made: the null result has to reach the caller of
// painterCreateWithOps as a null painter.
void* failingCreate(void*) {
    return nullptr;
}

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The palette has to be ready before a painter exists, because creation already sets a
        // fill and a stroke colour. The list is global and would otherwise still hold the calls of
        // the test before.
        paletteInit();
        calls.clear();
    }
    // Returns a painter whose record starts empty, so expected lists leave out "create", "fill 8"
    // and "stroke 0". The caller destroys the painter.
    Painter* make(bool cmyk = false) {
        Painter* p = painterCreateWithOps(PAINTER_KIND_SVG, &recordingOps, nullptr, cmyk);
        calls.clear();
        return p;
    }
};

TEST_F(PainterTest, NewPainterStateAndCreationCalls) {
    Painter* p = painterCreateWithOps(PAINTER_KIND_EPS, &recordingOps, nullptr, false);
    ASSERT_NE(p, nullptr);
    // Every device has its colours before its first beginDrawing: fill first, then stroke.
    EXPECT_EQ(calls, (std::vector<std::string>{"create", "fill 8", "stroke 0"}));
    EXPECT_EQ(painterGetKind(p), PAINTER_KIND_EPS);
    EXPECT_EQ(painterGetDevice(p), &deviceRecord);
    EXPECT_TRUE(painterIsFillActive(p));
    EXPECT_TRUE(painterIsStrokeActive(p));
    // The initial width is -1 while the stroke counts as active, so only a width of 0, not a
    // negative one, may be taken as a stroke switched off. No "width" call belongs to the creation
    // record above.
    EXPECT_EQ(painterGetLineWidth(p), -1);
    EXPECT_EQ(painterGetFillColorId(p), 8);
    EXPECT_EQ(painterGetStrokeColorId(p), 0);
    EXPECT_EQ(painterGetCellSize(p).width, 9);
    EXPECT_EQ(painterGetCellSize(p).height, 9);
    EXPECT_EQ(painterGetUnit(p), 1);
    EXPECT_EQ(painterGetRowPeriod(p), 2);
    EXPECT_EQ(painterGetScale(p), 1);
    EXPECT_EQ(painterGetPixelScale(p), 1);
    EXPECT_EQ(painterGetCommentStyle(p), 0);
    EXPECT_TRUE(painterGetCompressHeight(p));
    EXPECT_EQ(painterGetFont(p), 1);
    EXPECT_TRUE(painterIsClipOff(p));
    EXPECT_FALSE(painterUsesCMYK(p));
    OvColor white = paletteGetRGBA(8);
    EXPECT_EQ(painterGetFillRGBA(p).red, white.red);
    painterSetPixelScale(p, 0); // ignored
    EXPECT_EQ(painterGetPixelScale(p), 1);
    painterSetPixelScale(p, 2);
    EXPECT_EQ(painterGetPixelScale(p), 2);
    painterDestroy(p);
    // The list outlives the painter, so it can still be read here. "destroy" rather than
    // "destroy?" proves that the pointer from recCreate came back unchanged.
    EXPECT_EQ(calls.back(), "destroy");
}

// A kind is created exactly when its device exists; nothing stands in for a missing one.
TEST_F(PainterTest, KindsWithoutDeviceAreRefused) {
    // The loop takes in -1 and PAINTER_KIND_COUNT itself, so both functions have to answer for
    // these values too, and agree with each other.
    for (int32_t kind = -1; kind <= PAINTER_KIND_COUNT; kind++) {
        SCOPED_TRACE(kind);
        Painter* p = painterCreate(kind, nullptr, false);
        EXPECT_EQ(p != nullptr, painterGetKindOps(kind) != nullptr);
        if (p) {
            EXPECT_EQ(painterGetKind(p), kind);
            painterDestroy(p);
        }
    }
    EXPECT_NE(painterGetKindOps(PAINTER_KIND_OPENGL), nullptr);
    EXPECT_NE(painterGetKindOps(PAINTER_KIND_VULKAN), nullptr);
    EXPECT_NE(painterGetKindOps(PAINTER_KIND_PDF), nullptr);
    EXPECT_NE(painterGetKindOps(PAINTER_KIND_TEXT), nullptr);

    // A copy is changed, since the other tests share recordingOps. The operations are passed in
    // directly, so the kind given below does not choose the device.
    PainterOps failing = recordingOps;
    failing.create = failingCreate;
    EXPECT_EQ(painterCreateWithOps(PAINTER_KIND_TEXT, &failing, nullptr, false), nullptr);
}

// Id 52 resolves to the symbol colour, and the inversion acts on that path alone: symbol colour 0
// with the flag turns 52 into 8, while id 0 asked for directly stays 0 under the same flag.
TEST_F(PainterTest, ColourResolution) {
    Painter* p = make();
    const struct {
        int32_t symbolColor;
        bool invertBlack;
        int32_t id;
        int32_t expected;
    } cases[] = {
        {0, true, 52, 8},    // Black symbol on an inverted cell becomes White
        {0, false, 52, 0},   // not inverted: stays Black
        {20, true, 52, 20},  // only Black is inverted
        {20, false, 52, 20}, // nor without the flag
        {0, true, 0, 0},     // other ids pass unchanged, 51 included
        {0, true, 51, 51},   // 51 as well
        {5, false, 53, 53},  // an interface colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.symbolColor << " " << c.invertBlack << " " << c.id);
        // Both settings are made anew in each round, so no row depends on the one before it.
        painterSetSymbolColor(p, c.symbolColor);
        painterSetInvertBlack(p, c.invertBlack);
        EXPECT_EQ(painterResolveColorId(p, c.id), c.expected);
    }
    painterDestroy(p);
}

TEST_F(PainterTest, NoneColourAndZeroWidthSwitchOffWithoutLosingTheColour) {
    Painter* p = make();
    painterSetStrokeColor(p, 20);
    OvColor red = painterGetStrokeRGBA(p);
    painterSetStrokeColor(p, 51);
    EXPECT_FALSE(painterIsStrokeActive(p));
    EXPECT_EQ(painterGetStrokeRGBA(p).red, red.red); // the last mixed colour stays
    EXPECT_EQ(painterGetStrokeRGBA(p).green, red.green);
    painterSetStrokeColor(p, 20);
    EXPECT_TRUE(painterIsStrokeActive(p));

    painterSetFillColor(p, 51);
    EXPECT_FALSE(painterIsFillActive(p));
    painterSetFillColor(p, 12);
    EXPECT_TRUE(painterIsFillActive(p));

    // The stroke needs both a colour and a width other than 0. The colour 20 set above survives
    // the zero width, so a new width alone brings the stroke back.
    painterSetLineWidth(p, 0);
    EXPECT_FALSE(painterIsStrokeActive(p));
    painterSetLineWidth(p, 1.5);
    EXPECT_TRUE(painterIsStrokeActive(p));
    // 51 still reaches the device (it must switch its fill off); width 0 does not.
    EXPECT_EQ(calls, (std::vector<std::string>{"stroke 20", "stroke 51", "stroke 20", "fill 51",
                                               "fill 12", "width 1.5"}));
    painterDestroy(p);
}

TEST_F(PainterTest, MixingOnRGBAndCMYKPainters) {
    Painter* rgb = make(false);
    Painter* cmyk = make(true);
    EXPECT_TRUE(painterUsesCMYK(cmyk));
    for (Painter* p : {rgb, cmyk}) {
        // Highlight and alpha factor come before the colours, so the expected mix does not depend
        // on whether these two setters would mix again a colour that is already set.
        painterSetHighlightColor(p, 64); // FFAAAA44
        painterSetAlphaFactor(p, 0.5f);
        painterSetFillColor(p, 9);   // 000022FF, print 100 0 0 100
        painterSetStrokeColor(p, 4); // 999999FF, print 0 0 0 50
    }
    OvColor h = paletteGetRGBA(64);
    OvColor c9 = paletteGetRGBA(9);
    OvColor fill = painterGetFillRGBA(rgb);
    // With the palette values noted above, red is 0 + 1 = 1, green 0 + 0.667, blue 0.133 + 0.667 =
    // 0.8, and alpha 1 * 0.267 * 0.5 = 0.133.
    EXPECT_FLOAT_EQ(fill.red, c9.red + h.red); // sums, not limited
    EXPECT_FLOAT_EQ(fill.green, c9.green + h.green);
    EXPECT_FLOAT_EQ(fill.blue, c9.blue + h.blue);
    // The sums above compare the palette with itself and would also hold if it returned only
    // zeros; this line ties the result to a real value.
    EXPECT_GT(fill.red, 0.99f);
    EXPECT_FLOAT_EQ(fill.alpha, c9.alpha * h.alpha * 0.5f);

    // Print colours ignore highlight and alpha factor.
    OvColor printFill = painterGetFillRGBA(cmyk);
    // On a CMYK painter the four fields of OvColor carry cyan, magenta, yellow and black as
    // fractions, so print values 100 0 0 100 arrive as 1, 0, 0, 1. Code that reads alpha as
    // opacity must not be given such a colour.
    EXPECT_FLOAT_EQ(printFill.red, 1);   // cyan
    EXPECT_FLOAT_EQ(printFill.green, 0); // magenta
    EXPECT_FLOAT_EQ(printFill.blue, 0);  // yellow
    EXPECT_FLOAT_EQ(printFill.alpha, 1); // black
    OvColor printStroke = painterGetStrokeRGBA(cmyk);
    // This 0.5 is the print black of 50, not the alpha factor; had the factor of 0.5 been applied
    // as well, the result would be 0.25.
    EXPECT_FLOAT_EQ(printStroke.alpha, 0.5f);
    EXPECT_FLOAT_EQ(printStroke.red, 0);

    // Without a highlight only the alpha factor applies.
    painterSetHighlightColor(rgb, 51);
    painterSetAlphaFactor(rgb, 0.25f);
    painterSetStrokeColor(rgb, 4);
    OvColor grey = paletteGetRGBA(4);
    EXPECT_FLOAT_EQ(painterGetStrokeRGBA(rgb).red, grey.red);
    EXPECT_FLOAT_EQ(painterGetStrokeRGBA(rgb).alpha, 0.25f);
    painterDestroy(rgb);
    painterDestroy(cmyk);
}

// Cells are scaled for lines, quads and triangles; an ellipse scales its centre only; lines
// alone are clipped; empty slots do nothing.
TEST_F(PainterTest, WrappersScaleCellsClipLinesAndSkipEmptySlots) {
    Painter* p = make();
    // A new painter has cells of 9 by 9, so 1, 2, 3, 4 becomes 9, 18, 27, 36.
    // painterDrawLineClipped below takes its coordinates unscaled.
    painterDrawLine(p, 1, 2, 3, 4);
    painterDrawQuadInCells(p, -1, 1, 2, 3);
    painterDrawTriangleInCells(p, 0, 1, 1, 0, 1, 1);
    // The centre (1, 1) moves to (9, 9), but the radius stays 4 and is not multiplied by the cell
    // size.
    painterDrawEllipseInCells(p, 1, 1, 4, 0, kPi);
    OvRect clip{{0, 0}, {18, 18}};
    painterSetClipRect(p, &clip);
    EXPECT_FALSE(painterIsClipOff(p));
    painterDrawLineClipped(p, -9, 9, 27, 9);  // cut at both borders
    painterDrawLineClipped(p, 20, 0, 30, 30); // wholly outside: nothing
    painterDrawLineClipped(p, 0, 0, 18, 0);   // on the border: whole
    painterDrawQuad(p, -100, 100, -100, 100); // quads are never clipped
    painterDrawLineClipped(p, NAN, 0, 1, 1);  // not a number: nothing
    painterDrawLineClipped(p, 0, 0, INFINITY, 1);
    // A null rectangle turns clipping off: the segment that vanished above is now recorded whole.
    painterSetClipRect(p, nullptr);
    painterDrawLineClipped(p, 20, 0, 30, 30);
    OvRect flat{{0, 0}, {18, 0}}; // zero height: no clipping
    painterSetClipRect(p, &flat);
    painterDrawLineClipped(p, -5, -5, 40, 40);
    // Ends that are not finite are dropped even while no clipping takes place, so this call leaves
    // no line after "line -5 -5 40 40".
    painterDrawLineClipped(p, NAN, 0, 1, 1);

    double curve[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    painterDrawCubicCurve(p, curve);
    painterDrawText(p, nullptr);
    EXPECT_FALSE(painterWriteToFile(p, nullptr)); // nothing to write with: not a success
    // The fields start with a pointer that is not null and with sizes of 7, so the checks below
    // can tell a result that was reset from one left untouched. Without a readPixels slot the
    // wrapper itself has to write the empty result, with 4 bytes per pixel.
    PixelReadback readback{reinterpret_cast<uint8_t*>(&deviceRecord), 7, 7, 0};
    painterReadPixels(p, &readback);
    EXPECT_EQ(readback.pixels, nullptr);
    EXPECT_EQ(readback.width, 0u);
    EXPECT_EQ(readback.bytesPerPixel, 4u);
    // Comparing the whole list also proves that the rejected lines, the curve and the text
    // recorded nothing. The ellipse goes through fmt because pi is rounded to six digits in the
    // record.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "line 9 18 27 36",
                         "quad -9 9 18 27",
                         "triangle 0 9 9 0 9 9",
                         fmt("ellipse", {9, 9, 4, 0, kPi}),
                         "line 0 9 18 9",
                         "line 0 0 18 0",
                         "quad -100 100 -100 100",
                         "line 20 0 30 30",
                         "line -5 -5 40 40",
                     }));
    painterDestroy(p);
}

// ---------------------------------------------------------------------------------------
// Clipping.

TEST(LineClip, TableOfSegments) {
    const OvRect rect{{0, 0}, {10, 10}};
    // cut1 and cut2 are the lengths removed at the first and the second end. From (13, 14) to (7,
    // 6) the segment enters at the corner (10, 10), having lost a piece of 3 by 4, hence 5. The
    // one from (9, 12) to (12, 9) lies on x + y = 21, past the corner's 20, so it must be rejected
    // although its ends are outside different sides.
    const struct {
        const char* what;
        OvPos a, b;
        bool remains;
        OvPos clippedA, clippedB;
        double cut1, cut2;
    } cases[] = {
        {"inside", {1, 1}, {9, 9}, true, {1, 1}, {9, 9}, 0, 0},
        {"on the border", {0, 0}, {10, 0}, true, {0, 0}, {10, 0}, 0, 0},
        {"inside to right", {5, 5}, {15, 5}, true, {5, 5}, {10, 5}, 0, 5},
        {"below to inside", {5, -4}, {5, 5}, true, {5, 0}, {5, 5}, 4, 0},
        {"across", {-5, 5}, {15, 5}, true, {0, 5}, {10, 5}, 5, 5},
        {"diagonal across corners",
         {-2, -2},
         {12, 12},
         true,
         {0, 0},
         {10, 10},
         2 * std::sqrt(2.0),
         2 * std::sqrt(2.0)},
        {"top right to inside", {13, 14}, {7, 6}, true, {10, 10}, {7, 6}, 5, 0},
        {"wholly right", {11, 0}, {12, 10}, false, {}, {}, 0, 0},
        {"vertical outside in x", {-1, -5}, {-1, 15}, false, {}, {}, 0, 0},
        {"horizontal outside below", {-5, -1}, {15, -1}, false, {}, {}, 0, 0},
        {"misses the corner", {9, 12}, {12, 9}, false, {}, {}, 0, 0},
        {"not a number", {NAN, 1}, {2, 2}, false, {}, {}, 0, 0},
        {"infinite", {1, 1}, {INFINITY, 2}, false, {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clipper moves the points it is given, so it works on copies and leaves the table as
        // it is.
        OvPos a = c.a, b = c.b;
        // -1 can never be a length, so a row that expects a cut of 0 fails if the clipper forgets
        // to write it.
        double cut1 = -1, cut2 = -1;
        EXPECT_EQ(lineClipToRect(&a, &b, rect, &cut1, &cut2), c.remains);
        // For a rejected segment, what the points and lengths hold afterwards is left open, and
        // callers should not rely on them.
        if (!c.remains) continue;
        EXPECT_NEAR(a.x, c.clippedA.x, 1e-12);
        EXPECT_NEAR(a.y, c.clippedA.y, 1e-12);
        EXPECT_NEAR(b.x, c.clippedB.x, 1e-12);
        EXPECT_NEAR(b.y, c.clippedB.y, 1e-12);
        EXPECT_NEAR(cut1, c.cut1, 1e-12);
        EXPECT_NEAR(cut2, c.cut2, 1e-12);
    }
}

// Segments that pass within rounding of a corner make an end move more than twice; whatever
// rounding does, the clipper ends with both ends on the rectangle.
TEST(LineClip, SegmentsThroughCornersEndInsideTheRectangle) {
    const struct {
        OvRect rect;
        OvPos a, b;
    } found[] = {
        {{{-13681.782531697381, 53718.550600372655}, {31047.407974627953, 4721.6911150733522}},
         {-86592.539867680069, 31950.687893585997},
         {330812665081.51154, 120189185247.31213}},
        {{{74.427267204893553, -15.34862895961904}, {0.65933393583247879, 84.87810897342392}},
         {75.824451093311851, 71.686974325167725},
         {-203719757.41139764, -314578692.75590724}},
        {{{1.5135942183299564, -46.987970798005883}, {79.739592604240272, 72.135933277855017}},
         {-211.09042550513263, -153.07560120036717},
         {11758.536772326268, 9880.9285436691935}},
    };
    // The borders belong to the rectangle and there is no tolerance. The far edges are computed as
    // position plus size; an edge rounded in another way could miss by one unit in the last place.
    auto inside = [](OvPos p, OvRect r) {
        return p.x >= r.pos.x && p.x <= r.pos.x + r.size.width && p.y >= r.pos.y &&
               p.y <= r.pos.y + r.size.height;
    };
    for (const auto& c : found) {
        OvPos a = c.a, b = c.b;
        // Rounding decides whether such a segment touches the corner at all, so both answers are
        // accepted; only a segment reported as remaining must lie inside. Null is allowed for the
        // two lengths.
        if (lineClipToRect(&a, &b, c.rect, nullptr, nullptr)) {
            EXPECT_TRUE(inside(a, c.rect));
            EXPECT_TRUE(inside(b, c.rect));
        }
    }
    // Many segments through the four corners of an awkward rectangle.
    OvRect r{{0.1, 0.3}, {0.7, 0.9}};
    for (int i = 0; i < 20000; i++) {
        // The direction turns by about 0.00116 radians a step, some 3.7 full turns over the whole
        // loop.
        double angle = i * 0.000314159 * 3.7;
        // The two low bits of i walk through the four corners. In doubles 0.1 + 0.7 falls just
        // below 0.8, so the corners on the right lie a hair outside the edge that inside computes.
        OvPos corner{(i & 1) ? 0.8 : 0.1, (i & 2) ? 1.2 : 0.3};
        double dx = std::cos(angle), dy = std::sin(angle);
        // The ends lie at very unequal distances, up to 96001 on one side and about 8.8e8 on the
        // other, which makes the rounding at the corner coarse. The periods 97 and 89 share no
        // factor, so a pair of lengths returns only after 8633 steps.
        double s1 = 1 + (i % 97) * 1e3, s2 = 0.5 + (i % 89) * 1e7;
        OvPos a{corner.x - dx * s1, corner.y - dy * s1};
        OvPos b{corner.x + dx * s2, corner.y + dy * s2};
        if (lineClipToRect(&a, &b, r, nullptr, nullptr)) {
            ASSERT_TRUE(inside(a, r)) << i;
            ASSERT_TRUE(inside(b, r)) << i;
        }
    }
}

TEST(LineClip, SingleStepHelpers) {
    OvRect rect{{0, 0}, {10, 10}};
    OvPos p{-3, 1};
    // The arguments after the point are the direction (3, 4) and the target x of 0. One whole
    // direction step takes (-3, 1) to (0, 5), and the distance moved, 5, is returned.
    EXPECT_DOUBLE_EQ(segmentClipAtX(&p, 3, 4, 0), 5);
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 5);
    EXPECT_EQ(segmentClipAtY(&p, 1, 0, 3), -1); // parallel: unchanged
    EXPECT_DOUBLE_EQ(p.y, 5);
    // Each function looks at its own axis only: y = 20 is far outside too, yet outcodeX reports
    // just the left side. The two codes are combined with a bitwise or, as in the last check.
    EXPECT_EQ(outcodeX(OvPos{-1, 20}, rect), LINE_CLIP_LEFT);
    EXPECT_EQ(outcodeX(OvPos{11, 5}, rect), LINE_CLIP_RIGHT);
    EXPECT_EQ(outcodeY(OvPos{11, -1}, rect), LINE_CLIP_BOTTOM);
    EXPECT_EQ(outcodeY(OvPos{5, 11}, rect), LINE_CLIP_TOP);
    EXPECT_EQ(outcodeX(OvPos{10, 10}, rect) | outcodeY(OvPos{10, 10}, rect), 0u);
}

// ---------------------------------------------------------------------------------------
// Cells of a line.

TEST(CellLine, BresenhamTable) {
    // The longer axis advances by one cell a step and the other is rounded to the nearest cell:
    // for (0, 0) to (5, 2), y runs through 0, 0.4, 0.8, 1.2, 1.6, 2 and gives 0, 0, 1, 1, 2, 2.
    // Both ends are included, so the count is the longer distance plus one, and a single cell
    // counts 1.
    const struct {
        int64_t x0, y0, x1, y1;
        std::vector<std::pair<int64_t, int64_t>> points;
    } cases[] = {
        {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {2, 2, 2, 2, {{2, 2}}},
        {5, 2, 0, 0, {{5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 2, -5, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
        {0, 0, -3, 0, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
        {1, 4, 1, 1, {{1, 4}, {1, 3}, {1, 2}, {1, 1}}},
        {0, 0, -2, 2, {{0, 0}, {-1, 1}, {-2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
        CellLinePoints out;
        cellLineRasterize(&out, c.x0, c.y0, c.x1, c.y1);
        // A point is two 64-bit integers, thus 16 bytes.
        EXPECT_EQ(out.elementSize, 16);
        std::vector<std::pair<int64_t, int64_t>> got;
        for (int64_t i = 0; i < out.count; i++)
            got.push_back({out.points[i].x, out.points[i].y});
        EXPECT_EQ(got, c.points);
        EXPECT_EQ(cellLineStepCount(c.x0, c.y0, c.x1, c.y1), out.count);
        // The list brings its own release function and belongs to the caller, so it is freed here,
        // after the last use of its points.
        out.release(out.points);
    }
}

// The direct computation of a step gives what the walk gives, at every step.
TEST(CellLine, StepsComputedDirectlyMatchTheWalk) {
    // The ends cover steep, flat, vertical and backward lines. From (10, 0) to (-10, 1), step 10
    // lies exactly at y = 0.5, so the walk and the direct formula must also break ties the same
    // way.
    const int64_t ends[][4] = {{0, 0, 1000, 377}, {-50, 20, 31, -999}, {7, 7, -300, 7},
                               {3, -2, 3, 400},   {0, 0, 999, 998},    {10, 0, -10, 1}};
    for (const auto& e : ends) {
        CellLinePoints out;
        cellLineRasterize(&out, e[0], e[1], e[2], e[3]);
        for (int64_t i = 0; i < out.count; i++) {
            CellLinePoint p = cellLinePointAt(e[0], e[1], e[2], e[3], i);
            ASSERT_EQ(p.x, out.points[i].x) << i;
            ASSERT_EQ(p.y, out.points[i].y) << i;
        }
        out.release(out.points);
    }
    // Far ends: no list can be made, but steps can still be computed.
    CellLinePoints far;
    // This line would have INT64_MAX + 1 points, one more than the count can hold, so the list
    // comes back empty with a null pointer.
    cellLineRasterize(&far, 0, 0, INT64_MAX, 1);
    EXPECT_EQ(far.count, 0);
    EXPECT_EQ(far.points, nullptr);
    CellLinePoint last = cellLinePointAt(0, 0, INT64_MAX, 1, INT64_MAX);
    EXPECT_EQ(last.x, INT64_MAX);
    EXPECT_EQ(last.y, 1);
}

// ---------------------------------------------------------------------------------------
// Arcs.

TEST(PainterArc, QuartersFullCirclesAndBadAngles) {
    // An arc is cut at the multiples of pi / 2. Equal angles mean a full circle, so 0.3 to 0.3
    // gives a short piece up to pi / 2, three quarters and a rest of 0.3: five segments. In the
    // last row the added 1 is lost, because doubles near 1e18 are 128 apart, and the angles are
    // equal again.
    const struct {
        double start, end;
        int32_t segments;
    } cases[] = {
        {0, 0, 4},
        {0, 2 * kPi, 4},
        {0.3, 0.3, 5},
        {0, kPi / 2, 1},
        {0.1, kPi, 2},
        {kPi, 0, 2}, // the end comes round to start + pi
        {-kPi / 2, 0, 1},
        // Full circles at 720, 900 and 1080 degrees: once a walk that never ended.
        {4 * kPi, 4 * kPi, 4},
        {5 * kPi, 5 * kPi, 4},
        {6 * kPi, 6 * kPi, 4},
        {1e300, 1e300, 5},
        {-1e18, -1e18 + 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        PainterArc arc;
        ASSERT_TRUE(painterArcToBezier(&arc, 1, 2, 3, c.start, c.end));
        EXPECT_GE(arc.count, c.segments - 1); // a boundary may fall on the start by rounding
        EXPECT_LE(arc.count, c.segments);
        // Every segment ends on the circle; a full turn ends where it began.
        for (int32_t i = 0; i < arc.count; i++)
            EXPECT_NEAR(std::hypot(arc.segments[i].end.x - 1, arc.segments[i].end.y - 2), 3, 1e-9);
        if (std::fmod(c.end - c.start, 2 * kPi) == 0) {
            EXPECT_NEAR(arc.segments[arc.count - 1].end.x, arc.start.x, 1e-9);
            EXPECT_NEAR(arc.segments[arc.count - 1].end.y, arc.start.y, 1e-9);
        }
    }
    PainterArc quarter;
    painterArcToBezier(&quarter, 0, 0, 1, 0, kPi / 2);
    EXPECT_NEAR(quarter.start.x, 1, 1e-15);
    EXPECT_NEAR(quarter.segments[0].control1.x, 1, 1e-15);
    // The handle length for a quarter of the unit circle is 4/3 * (sqrt(2) - 1), the usual value
    // for a cubic curve.
    EXPECT_NEAR(quarter.segments[0].control1.y, 0.5522847498307935, 1e-15);
    EXPECT_NEAR(quarter.segments[0].control2.x, 0.5522847498307935, 1e-15);
    EXPECT_NEAR(quarter.segments[0].control2.y, 1, 1e-15);
    EXPECT_NEAR(quarter.segments[0].end.x, 0, 1e-15);
    // A partial quarter scales the handles by its share of a quarter.
    PainterArc part;
    painterArcToBezier(&part, 0, 0, 1, 0, kPi / 4);
    EXPECT_EQ(part.count, 1);
    // The scaling is linear in the angle, giving 0.27614. The tangent formula 4/3 * tan(pi / 16)
    // would give 0.26522 and fail here.
    EXPECT_NEAR(part.segments[0].control1.y, 0.5522847498307935 / 2, 1e-15);

    PainterArc bad;
    // A row holds the centre, the radius and the two angles. In the last one both angles are
    // finite, but their difference of 2e308 overflows to infinity, so checking the arguments one
    // by one is not enough.
    const double values[][5] = {{NAN, 0, 1, 0, 1},
                                {0, 0, INFINITY, 0, 1},
                                {0, 0, 1, NAN, 1},
                                {0, 0, 1, 0, INFINITY},
                                {0, 0, 1, -1e308, 1e308}};
    for (const auto& v : values) {
        EXPECT_FALSE(painterArcToBezier(&bad, v[0], v[1], v[2], v[3], v[4]));
        // A refused arc must have a count of 0, so that a caller looping over its segments draws
        // nothing.
        EXPECT_EQ(bad.count, 0);
    }
}

} // namespace
