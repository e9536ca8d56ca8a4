// The drawn pictures: the export formats' letters and the printer, the grid types, and the
// palette's tool and command pictures.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/picture_shapes.h"
#include "app/picture_shapes_internal.h"
#include "document/symbol.h"

using namespace pictures;

namespace {

// ---------------------------------------------------------------------------------------
// Export pictures: three letters of 5 x 9 units, 2 apart, drawn with width 2.

constexpr double LETTER_W = 5;
// Used by letters() to centre the text vertically. The strokes in letter() are written as plain
// numbers for a 5 by 9 box, so changing this or LETTER_W moves the letters without resizing them.
constexpr double LETTER_H = 9;
constexpr double LETTER_STROKE = 2;

/*
 * One letter with its lower left corner at (x, y).
 */
void letter(Symbol* s, char c, double x, double y) {
    // Both helpers shift by (x, y), so the cases below work in the letter's own box, from 0 to 5
    // across and 0 to 9 up.
    auto l = [&](double x1, double y1, double x2, double y2) {
        line(s, x + x1, y + y1, x + x2, y + y2, LETTER_STROKE);
    };
    auto arc = [&](double cx, double cy, double r, double a0, double a1) {
        circle(s, x + cx, y + cy, r, LETTER_STROKE, FG, NO, a0, a1);
    };
    switch (c) {
    case 'T':
        l(0, 9, 5, 9);
        l(2.5, 9, 2.5, 0);
        break;
    case 'X':
        l(0, 9, 5, 0);
        l(0, 0, 5, 9);
        break;
    case 'E':
        l(0, 0, 0, 9);
        l(0, 9, 5, 9);
        l(0, 4.5, 4, 4.5);
        l(0, 0, 5, 0);
        break;
    case 'P':
        l(0, 0, 0, 9);
        l(0, 9, 2.75, 9);
        // The bowl's radius is half the distance from the middle bar to the top: 6.75 + 2.25 = 9
        // and 6.75 - 2.25 = 4.5, so its ends land on the two bars. It reaches x = 5, the full
        // letter width.
        arc(2.75, 6.75, 2.25, -90, 90);
        l(0, 4.5, 2.75, 4.5);
        break;
    case 'S':
        // Angles run counter-clockwise. The upper arc goes over the top and down the left side to
        // 270 degrees, the lower one starts at the left and passes under to 90 degrees, and both
        // end at (2.5, 4.5), so the curve has no gap.
        arc(2.5, 6.75, 2.25, 20, 270);
        arc(2.5, 2.25, 2.25, -160, 90);
        break;
    case 'V':
        l(0, 9, 2.5, 0);
        l(2.5, 0, 5, 9);
        break;
    case 'G':
        arc(2.5, 6.5, 2.5, 20, 180);
        l(0, 6.5, 0, 2.5);
        arc(2.5, 2.5, 2.5, 180, 360);
        l(5, 2.5, 5, 4);
        l(2.5, 4, 5, 4);
        break;
    case 'D':
        l(0, 0, 0, 9);
        l(0, 9, 2, 9);
        l(0, 0, 2, 0);
        arc(2, 6, 3, 0, 90);
        l(5, 6, 5, 3);
        arc(2, 3, 3, -90, 0);
        break;
    case 'F':
        l(0, 0, 0, 9);
        l(0, 9, 5, 9);
        l(0, 4.5, 4, 4.5);
        break;
    default:
        break;
    }
}

// Centres the text on the origin for exactly three letters: 3 * 5 + 2 * 2 = 19 units, so they
// start at x = -9.5, -2.5 and 4.5. Text of another length would sit off centre. A character
// letter() doesn't know leaves a blank of the same width.
void letters(Symbol* s, const char* text) {
    double x = -(3 * LETTER_W + 2 * 2) / 2;
    for (const char* c = text; *c; c++, x += LETTER_W + 2)
        letter(s, *c, x, -LETTER_H / 2);
}

/*
 * The printer: body, paper slot, a sheet with four lines of text, a tray with five ribs.
 */
void printer(Symbol* s) {
    // The arguments are left, right, bottom, top. The sheet below stands on the body's top edge at
    // y = 5.
    rect(s, -10, 10, -3, 5);
    line(s, -7, 1, 7, 1);
    rect(s, -6, 6, 5, 13);
    for (double y : {11.0, 9.5, 8.0, 6.5})
        line(s, -4, y, 4, y);
    // Left open at the top because the body's lower edge at y = -3 already closes the tray.
    polyline(s, {{-8, -3}, {-8, -11}, {8, -11}, {8, -3}}, false);
    for (double x : {-5.0, -2.5, 0.0, 2.5, 5.0})
        line(s, x, -10, x, -4);
}

// ---------------------------------------------------------------------------------------
// Grid-type pictures over the square -12 to 12, with the cell size of the raster aspect.

constexpr double GRID_EDGE = 12;

enum GridPicture { RECTANGLES, COMBS, TRIANGLES, DOTS, CHECKERS, DIAMONDS };

/*
 * Multiples of the step within the picture, centred on 0.
 */
std::vector<double> steps(double step) {
    std::vector<double> out;
    // The small addend keeps the outermost line when the division comes out a hair under a whole
    // number. The step must be above 0. Step 6 gives -12 to 12 in five values; step 10 gives only
    // -10, 0 and 10, so a picture may end short of the edge.
    auto n = static_cast<int32_t>(std::floor(GRID_EDGE / step + 1e-9));
    for (int32_t i = -n; i <= n; i++)
        out.push_back(i * step);
    return out;
}

/*
 * The part inside the picture of the rising line y = x - k or the falling line y = k - x.
 */
void diagonal(Symbol* s, double k, bool rising) {
    const double e = GRID_EDGE;
    // Both lines stay inside for x from k - e to k + e.
    double x0 = std::max(-e, k - e);
    // With k = 8, x runs from -4 to 12; the rising line then goes from y = -12 to 4 and the
    // falling one from 12 to -4.
    double x1 = std::min(e, k + e);
    auto yAt = [&](double x) { return rising ? x - k : k - x; };
    // At k = -24 or 24 the line only touches a corner of the square, so nothing is appended for
    // it.
    if (x1 - x0 > 1e-9) line(s, x0, yAt(x0), x1, yAt(x1));
}

// Draws one raster pattern with cells cw wide and ch high. All kinds but DIAMONDS stay within the
// outermost whole steps, so 6 by 10 cells fill x from -12 to 12 but y only from -10 to 10.
void gridPicture(Symbol* s, GridPicture kind, double cw, double ch) {
    std::vector<double> xs = steps(cw);
    std::vector<double> ys = steps(ch);
    double left = xs.front();
    double right = xs.back();
    double bottom = ys.front();
    double top = ys.back();
    switch (kind) {
    case RECTANGLES:
        for (double x : xs)
            line(s, x, bottom, x, top);
        for (double y : ys)
            line(s, left, y, right, y);
        break;
    case DOTS:
        for (double x : xs)
            for (double y : ys)
                dot(s, x, y);
        break;
    case CHECKERS:
        for (size_t i = 0; i + 1 < xs.size(); i++)
            for (size_t j = 0; j + 1 < ys.size(); j++)
                if ((i + j) % 2 == 0) rect(s, xs[i], xs[i + 1], ys[j], ys[j + 1], 1, NO, FG);
        break;
    case TRIANGLES:
        // Rows of triangles: every other row shifted by half a cell.
        for (double y : ys)
            line(s, left, y, right, y);
        for (size_t j = 0; j + 1 < ys.size(); j++) {
            double shift = j % 2 == 0 ? 0 : cw / 2;
            // Starts one cell left of the edge so that a shifted row gets its half triangle there.
            // With cw = 6 a shifted row begins at x = -15: its rising side is outside and skipped,
            // while the falling side from -12 to -9 is drawn.
            for (double x = left - cw + shift; x < right; x += cw) {
                double apex = x + cw / 2;
                // The two sides are tested separately, so a triangle cut by the left or right edge
                // keeps the side that lies inside.
                if (x >= left && apex <= right) line(s, x, ys[j], apex, ys[j + 1]);
                if (apex >= left && x + cw <= right) line(s, apex, ys[j + 1], x + cw, ys[j]);
            }
        }
        break;
    case COMBS:
        // A honeycomb: a zigzag above each row line and walls up to the next one, every
        // other row shifted by half a cell so that the walls meet the next zigzag's corners.
        for (size_t j = 0; j + 1 < ys.size(); j++) {
            double y = ys[j];
            // The zigzag takes the lowest quarter of the row and the walls the rest. For 6 by 10
            // cells the first row's zigzag runs between y = -10 and -7.5 and its walls go on up to
            // 0.
            double rise = ch / 4;
            double shift = j % 2 == 0 ? 0 : cw / 2;
            for (double x = left - cw + shift; x < right; x += cw) {
                double mid = x + cw / 2;
                bool midInside = mid >= left - 1e-9 && mid <= right + 1e-9;
                if (x >= left - 1e-9 && midInside) line(s, x, y, mid, y + rise);
                if (midInside && x + cw <= right + 1e-9) line(s, mid, y + rise, x + cw, y);
                // Walls stand on the zigzag's peaks. In the first row of 6 by 10 cells they are at
                // x = -9, -3, 3 and 9, where the next row, shifted by 3, has its low corners.
                if (midInside) line(s, mid, y + rise, mid, ys[j + 1]);
            }
        }
        break;
    case DIAMONDS:
        // k is where a line crosses the x axis, so cw alone sets the spacing and ch plays no part.
        // The range is twice the edge because lines crossing the axis outside the square still cut
        // its corners: k = 16 runs from x = 4 to 12.
        for (double k = -2 * GRID_EDGE; k <= 2 * GRID_EDGE + 1e-9; k += cw) {
            diagonal(s, k, true);
            diagonal(s, k, false);
        }
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Tool pictures.

/*
 * A polygon's corners by angle, radius r, the first corner at `first` degrees.
 */
std::vector<OvPos> regular(int32_t corners, double r, double first) {
    std::vector<OvPos> out;
    for (int32_t i = 0; i < corners; i++) {
        // Corners go counter-clockwise. Six corners with radius 11 and first = 0 start at (11, 0),
        // giving a hexagon with points to the right and left.
        double a = (first + 360.0 * i / corners) * M_PI / 180;
        out.push_back(OvPos{r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

// The style must be 0 to 4, since styledOutline() picks its line width from a table by style.
void outline(Symbol* s, const std::vector<OvPos>& points, bool closed, int32_t style) {
    styledOutline(s, points.data(), static_cast<int32_t>(points.size()), closed, style);
}

/*
 * The outlined chevron pointing left, turned by `turn` degrees counter-clockwise.
 */
void chevron(Symbol* s, double turn) {
    const OvPos shape[] = {{1, -7}, {-6, 0}, {1, 7}, {4, 7}, {-3, 0}, {4, -7}};
    // A turn of 90 takes the tip from (-6, 0) to (0, -6), pointing down; -90 takes it to (0, 6),
    // pointing up.
    double a = turn * M_PI / 180;
    std::vector<OvPos> points;
    for (OvPos p : shape)
        points.push_back(
            OvPos{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)});
    outline(s, points, true, 2);
}

/*
 * A pencil along the rising diagonal with its tip at the lower left, scaled by k.
 */
void pencil(Symbol* s, double k, double dx, double dy) {
    // Only the coordinates are scaled; the lines keep width 1 at any k.
    auto p = [&](double x, double y) { return OvPos{dx + k * x, dy + k * y}; };
    polyline(s, {p(-9, -9), p(-4, -6), p(9, 7), p(7, 9), p(-6, -4)}, true);
    // The first line separates the point from the shaft, the second marks a band near the blunt
    // end.
    line(s, p(-6, -4).x, p(-6, -4).y, p(-4, -6).x, p(-4, -6).y);
    line(s, p(4.5, 6.5).x, p(4.5, 6.5).y, p(6.5, 4.5).x, p(6.5, 4.5).y);
}

/*
 * A half-circle arrow: the left half (Redo) or the right half (Undo), its head at the
 * lower end.
 */
void turnArrow(Symbol* s, bool leftSide) {
    if (leftSide) {
        // The arc ends at (0, -7), which is also the tip of the head below, so the radius and the
        // head's points have to change together. The same holds for the other half.
        circle(s, 0, 0, 7, 1, FG, NO, 90, 270);
        polyline(s, {{-3, -4}, {0, -7}, {-3, -10}}, false);
    } else {
        circle(s, 0, 0, 7, 1, FG, NO, -90, 90);
        polyline(s, {{3, -4}, {0, -7}, {3, -10}}, false);
    }
}

void magnifier(Symbol* s, bool plus) {
    circle(s, -2, 2, 6);
    // The lens edge lies near (2.24, -2.24) on this diagonal, so the thick handle begins just
    // outside the ring. The signs below are centred on the lens at (-2, 2), not on the origin.
    line(s, 2.5, -2.5, 9, -9, 3);
    line(s, -5, 2, 1, 2);
    if (plus) line(s, -2, -1, -2, 5);
}

void gear(Symbol* s) {
    std::vector<OvPos> points;
    for (int32_t k = 0; k < 8; k++) {
        double a = k * 45.0;
        // Each of the eight teeth has a foot at radius 6.5, two tip corners at radius 9 and a
        // second foot. The offsets must rise, because the points are joined in order: tooth 0 ends
        // at 15 degrees and tooth 1 starts at 30, and the straight line between them is the gap.
        for (auto [offset, r] : {std::pair{-15.0, 6.5}, {-9.0, 9.0}, {9.0, 9.0}, {15.0, 6.5}}) {
            double t = (a + offset) * M_PI / 180;
            points.push_back(OvPos{r * std::cos(t), r * std::sin(t)});
        }
    }
    outline(s, points, true, 2);
    circle(s, 0, 0, 3);
}

// Draws picture n into s. In the runs of five (11-15, 23-27, 29-33, 36-40) the number less the
// run's first is the stroke style, so picture 37 is a square with style 1: each side of 20 units
// gets three dashes of 4.
void toolPicture(Symbol* s, int32_t n) {
    const std::vector<OvPos> diamond = {{-12, 0}, {0, -12}, {12, 0}, {0, 12}};
    const std::vector<OvPos> square = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    const std::vector<OvPos> straight = {{-10, 0}, {10, 0}};
    switch (n) {
    case 0:
        line(s, -6, 0, 0, 0);
        triangle(s, 0, 3, 0, -3, 6, 0);
        break;
    case 1:
        line(s, -7, 0, 2, 0);
        triangle(s, 2, -5, 2, 5, 7, 0);
        break;
    case 2:
        line(s, -7, 0, -2, 0);
        triangle(s, -2, -3.5, -2, 3.5, 7, 0);
        break;
    case 3:
    case 4: {
        // The head is two triangles that share the edge from the notch at join to the tip at (7,
        // 0). The shaft stops at the notch; with join at 4.5 the head is two slim barbs, with -0.5
        // a nearly full one.
        double back = n == 3 ? -3 : -2;
        double join = n == 3 ? -0.5 : 4.5;
        line(s, -7, 0, join, 0);
        triangle(s, back, -4, join, 0, 7, 0);
        triangle(s, back, 4, join, 0, 7, 0);
        break;
    }
    case 5:
        line(s, -7, 0, 7, 0);
        line(s, 2, -5, 7, 0);
        line(s, 2, 5, 7, 0);
        break;
    case 6:
        chevron(s, 0);
        break;
    case 7:
        polyline(s, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, true);
        triangle(s, 0, 11, -3, 7, 3, 7);
        triangle(s, 0, -11, 3, -7, -3, -7);
        triangle(s, 11, 0, 7, 3, 7, -3);
        triangle(s, -11, 0, -7, -3, -7, 3);
        break;
    case 8:
        for (double r : {3.0, 6.0, 9.0})
            circle(s, 0, 0, r);
        break;
    case 9:
        chevron(s, 90);
        break;
    case 10:
        line(s, -9, 0, 9, 0);
        line(s, 0, -9, 0, 9);
        circle(s, 0, 0, 5);
        break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        outline(s, diamond, true, n - 11);
        break;
    case 16:
        pencil(s, 1, 0, 0);
        break;
    case 17:
        polyline(s, {{-8, -2}, {-2, -8}, {8, 2}, {2, 8}}, true);
        // Joins the midpoints of the two long sides, cutting the tilted block in half.
        line(s, -3, 3, 3, -3);
        line(s, -9, -9, 1, -9);
        break;
    case 18:
        chevron(s, -90);
        break;
    case 19:
        polyline(s, {{-9, 2}, {-9, -8}, {9, -8}, {9, 2}}, false);
        line(s, 0, -4, 0, 9);
        polyline(s, {{-4, 5}, {0, 9}, {4, 5}}, false);
        break;
    case 20:
        polyline(s, {{-7, -10}, {7, -10}, {7, 5}, {2, 10}, {-7, 10}}, true);
        polyline(s, {{2, 10}, {2, 5}, {7, 5}}, false);
        for (double x : {-3.0, 0.0, 3.0})
            dot(s, x, -2);
        break;
    case 21:
        for (double v : {-9.0, -3.0, 3.0, 9.0}) {
            line(s, v, -9, v, 9);
            line(s, -9, v, 9, v);
        }
        break;
    case 22:
        hand(s);
        break;
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
        outline(s, regular(6, 11, 0), true, n - 23);
        break;
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
        // The one open outline among the styles: its dotted form also gets a dot at the far end,
        // five over 20 units.
        outline(s, straight, false, n - 29);
        break;
    case 34:
        polyline(s, {{9, 7}, {7, 9}, {1, 3}, {3, 1}}, true);
        polyline(s, {{3, 1}, {1, 3}, {-2, 0}, {0, -2}}, true);
        // Left open because the side from (0, -2) back to (-2, 0) is already drawn by the piece
        // before it.
        polyline(s, {{-2, 0}, {-7, -3}, {-9, -9}, {-3, -7}, {0, -2}}, false);
        break;
    case 35:
        gear(s);
        break;
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
        outline(s, square, true, n - 36);
        break;
    case 41:
        turnArrow(s, true);
        break;
    case 42:
        rect(s, -11, 11, -4, 4);
        // The middle tick is longest (5 units), the other four here are 3 and those of the next
        // loop 1.5.
        for (double x : {-8.0, -4.0, 0.0, 4.0, 8.0})
            line(s, x, -4, x, x == 0 ? 1 : -1);
        for (double x : {-6.0, -2.0, 2.0, 6.0})
            line(s, x, -4, x, -2.5);
        break;
    case 43:
        outline(s, {{-10, -4}, {4, -4}, {4, 10}, {-10, 10}}, true, 1);
        // The filled arrow's long edge runs through the dashed square's lower right corner at (4,
        // -4); the line after it is the arrow's tail.
        triangle(s, 1, -1, 1, -10, 7.5, -7.5);
        line(s, 4, -8, 7, -12);
        break;
    case 44:
        circle(s, 0, 0, 9);
        pencil(s, 0.6, 0, 0);
        break;
    case 45:
        line(s, -7, 8, 7, 8);
        line(s, -7, 8, -7, 5);
        line(s, 7, 8, 7, 5);
        line(s, 0, 8, 0, -8);
        line(s, -3, -8, 3, -8);
        break;
    case 46:
        turnArrow(s, false);
        break;
    case 47:
        magnifier(s, true);
        break;
    case 48:
        magnifier(s, false);
        break;
    default: // 28 and anything else: no picture
        break;
    }
}

} // namespace

// A number outside 0 to 4 gives an empty symbol rather than null, so the caller has one to delete
// in every case.
Symbol* exportIconPrimitives(int32_t picture) {
    static const char* const names[] = {"TXT", "EPS", "SVG", "PDF"};
    Symbol* s = symbolCreate();
    if (picture >= 0 && picture < 4)
        letters(s, names[picture]);
    else if (picture == 4)
        printer(s);
    return s;
}

/*
 * Cell sizes stand for the raster aspects: Portrait cells taller than wide, Square ones
 * even, Landscape ones wider than tall, in the canvas panel's order of grid types.
 */
Symbol* gridTypeIconPrimitives(int32_t picture) {
    struct Entry {
        GridPicture kind;
        double cw;
        double ch;
    };
    // The index is the picture number, so the order matters and the size must match the range
    // check below. The square group has DIAMONDS but no COMBS or TRIANGLES, hence four entries
    // against five in the others.
    static const Entry table[14] = {
        {RECTANGLES, 6, 10}, {COMBS, 6, 10},      {TRIANGLES, 6, 10}, {DOTS, 6, 10},
        {CHECKERS, 6, 10},   {RECTANGLES, 8, 8},  {DIAMONDS, 8, 8},   {DOTS, 8, 8},
        {CHECKERS, 8, 8},    {RECTANGLES, 10, 6}, {COMBS, 10, 6},     {TRIANGLES, 10, 6},
        {DOTS, 10, 6},       {CHECKERS, 10, 6},
    };
    Symbol* s = symbolCreate();
    if (picture >= 0 && picture < 14)
        gridPicture(s, table[picture].kind, table[picture].cw, table[picture].ch);
    return s;
}

Symbol* toolIconPrimitives(int32_t picture) {
    Symbol* s = symbolCreate();
    toolPicture(s, picture);
    return s;
}
