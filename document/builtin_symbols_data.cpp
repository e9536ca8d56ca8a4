// The built-in symbols: names, characters and flags, and their primitives with the exact
// values the program stores. Values of the cell geometry: 5.196152422706632 is 9 tan 30
// degrees and 15.58845726811989 is 9 tan 60 degrees (cell heights of the Landscape and
// Portrait raster aspects for a width of 9), the small rectangles use their halves;
// 6.928203230275509 is 8 sin 60 degrees, of which the hexagon's fill triangles use the
// rounded 6.928203. Triangles that fill areas outlined by separate lines reach one unit past
// the centre, so that neighbouring fills overlap and leave no seam.
#include "document/builtin_symbols_internal.h"

#include "document/palette.h"

namespace {

// FG stands for the foreground colour's number, while a literal such as 0 or 14 names its colour
// directly. The two mix within a primitive: Big Box has stroke 0 and fill FG.
constexpr int32_t FG = COLOR_ID_FOREGROUND;
// NO in a colour place means that part has no colour. Big Dot has stroke NO, width 0 and fill FG,
// so it is a bare disc, while Big Circle has stroke 0 and width 1 around the same fill; the mouths
// of the faces are arcs with a stroke and fill NO.
constexpr int32_t NO = COLOR_ID_NONE;

/*
 * Values in Code text order; the last one or two arguments are the colours.
 */
constexpr SymbolTableEntry L(double x1, double y1, double x2, double y2, double width,
                             int32_t color) {
    // A line has a single colour, which goes into the first colour field, the one the other shapes
    // use for their stroke; the second is always NO. The width is the fifth value and the two
    // places after it stay 0.
    return SymbolTableEntry{PRIMITIVE_KIND_LINE, {x1, y1, x2, y2, width, 0, 0}, color, NO};
}
// Angles are in degrees and grow counter-clockwise with y up: the mouth of Smiling Face runs from
// -160 to -20 and so passes through -90, its lowest point. A start and an end of 0 stand for the
// whole circle, as in all the discs of the table.
constexpr SymbolTableEntry C(double cx, double cy, double radius, double startDegrees,
                             double endDegrees, double width, int32_t stroke, int32_t fill) {
    // The width is the sixth value here. Arcs that continue one another must agree on their shared
    // point, so centre, radius and angles change together. In Info, the arc around (0.375, 2.5)
    // with radius 1.625 starts at -67.38 degrees, which is (0.375 + 0.625, 2.5 - 1.5) = (1, 1);
    // the arc around (1.625, -0.5) starts at 112.62 degrees, which is (1.625 - 0.625, -0.5 + 1.5)
    // = (1, 1) too.
    return SymbolTableEntry{
        PRIMITIVE_KIND_CIRCLE, {cx, cy, radius, startDegrees, endDegrees, width, 0}, stroke, fill};
}
// The sides come clockwise from the top, not as x and y pairs. Big Landscape Rectangle has top
// 5.196 and right 9, so it is 18 wide and about 10.4 high; with the first two swapped it would
// stand upright.
constexpr SymbolTableEntry R(double top, double right, double bottom, double left, double width,
                             int32_t stroke, int32_t fill) {
    // The width sits in the fifth place, as for a line, but here both colours are given.
    return SymbolTableEntry{
        PRIMITIVE_KIND_RECT, {top, right, bottom, left, width, 0, 0}, stroke, fill};
}
// Three corners as x and y pairs, in either turning direction: the table holds both.
constexpr SymbolTableEntry T(double x1, double y1, double x2, double y2, double x3, double y3,
                             double width, int32_t stroke, int32_t fill) {
    // The only shape that fills all seven values, with the width last. The place of the width thus
    // depends on the kind (fifth for lines and rectangles, sixth for circles, seventh here), and
    // code that reads an entry has to look at the kind first. Diamond shows the overlap of fills:
    // the triangle on the side from (-8, 0) to (0, -8) has its third corner at (1, 1), beyond the
    // centre.
    return SymbolTableEntry{PRIMITIVE_KIND_TRIANGLE, {x1, y1, x2, y2, x3, y3, width}, stroke, fill};
}
// Closes the run of one symbol. Runs carry no number of their own, so a symbol is found by its
// place in the order; a forgotten END would join two symbols and shift all later ones down by one.
// The zeros are only filling.
constexpr SymbolTableEntry END{SYMBOL_TABLE_END, {0, 0, 0, 0, 0, 0, 0}, 0, 0};

} // namespace

// Row n belongs to run n of the primitives below, and builtinSymbolCreate joins the two by that
// number alone, so a row and its run have to be moved, added or removed together. After the name
// and the character come large and invertBlack. In this table invertBlack is 1 exactly for the
// symbols that use both colour 0 and FG (0 to 9 and 34 to 38); the faces use 0 with numbered fills
// and have 0. A list shorter than the count would still compile, with null names in the rows left
// over.
const BuiltinSymbolInfo kBuiltinSymbols[BUILTIN_SYMBOL_COUNT] = {
    {"Big Box", 'O', 1, 1},
    {"Small Box", 'o', 0, 1},
    {"Small Box with Check", 'v', 0, 1},
    {"Small Box with Cross", 'x', 0, 1},
    {"Small Box with Dot", 'o', 0, 1},
    {"Big Circle", 'O', 1, 1},
    {"Small Circle", 'o', 0, 1},
    {"Small Circle with Dot", 'o', 0, 1},
    {"Inverted Small Circle with Dot", 'o', 0, 1},
    {"Tiny Circle", '.', 0, 1},
    {"Big Dot", 'O', 1, 0},
    {"Small Dot", 'o', 0, 0},
    {"Tiny Dot", '.', 0, 0},
    {"Smiling Face", '5', 1, 0},
    {"Happy face", '4', 1, 0},
    {"Neutral Face", '3', 1, 0},
    {"Unhappy face", '2', 1, 0},
    {"Frowning face", '1', 1, 0},
    {"Check", 'V', 0, 0},
    {"Chevron", 'V', 0, 0},
    {"Cross", 'X', 0, 0},
    {"Menu", 'M', 0, 0},
    {"Reset", 'R', 0, 0},
    {"Accept", 'V', 1, 0},
    {"Critical", 'C', 1, 0},
    {"Error", 'X', 1, 0},
    {"Info", '?', 1, 0},
    {"Warning", '!', 1, 0},
    {"Big Landscape Rectangle", 'X', 1, 0},
    {"Big Portrait Rectangle", 'X', 1, 0},
    {"Big Square", 'X', 1, 0},
    {"Small Landscape Rectangle", 'x', 0, 0},
    {"Small Portrait Rectangle", 'x', 0, 0},
    {"Small Square", 'x', 0, 0},
    {"Arrow", 'A', 1, 1},
    {"Diamond", 'D', 1, 1},
    {"Heart", 'H', 1, 1},
    {"Hexagon", 'X', 1, 1},
    {"Star", '*', 1, 1},
};

namespace {

// Within a run the order matters, because the primitives are appended to the symbol as listed:
// areas come first, then the lines and marks that belong on top of them. Outlines made of several
// pieces meet at computed points. In Heart the left arc ends at 225 degrees, (-3.6716 - 2.8284,
// 1.8284 - 2.8284) = (-6.5, -1), where the straight side from (0, -7.5) arrives; its start at
// 23.38 degrees has x = 0, where the right arc ends. Changing a centre or radius therefore means
// working out the angles again.
constexpr SymbolTableEntry kPrimitives[] = {
    // 0 Big Box
    R(9, 9, -9, -9, 1, 0, FG),
    END,
    // 1 Small Box
    R(4.5, 4.5, -4.5, -4.5, 1, 0, FG),
    END,
    // 2 Small Box with Check
    R(4.5, 4.5, -4.5, -4.5, 1, 0, FG),
    L(-2, 0, -0.5, -2, 2, 0),
    L(-0.5, -2, 2, 2, 2, 0),
    END,
    // 3 Small Box with Cross
    R(4.5, 4.5, -4.5, -4.5, 1, 0, FG),
    L(-2, -2, 2, 2, 2, 0),
    L(2, -2, -2, 2, 2, 0),
    END,
    // 4 Small Box with Dot
    R(4.5, 4.5, -4.5, -4.5, 1, 0, FG),
    C(0, 0, 2.5, 0, 0, 0, NO, 0),
    END,
    // 5 Big Circle
    C(0, 0, 9, 0, 0, 1, 0, FG),
    END,
    // 6 Small Circle
    C(0, 0, 4.5, 0, 0, 1, 0, FG),
    END,
    // 7 Small Circle with Dot
    C(0, 0, 4.5, 0, 0, 1, 0, FG),
    C(0, 0, 2, 0, 0, 1, 0, 0),
    END,
    // 8 Inverted Small Circle with Dot
    C(0, 0, 5, 0, 0, 0, NO, 0),
    C(0, 0, 2.5, 0, 0, 0, 0, FG),
    END,
    // 9 Tiny Circle
    C(0, 0, 2, 0, 0, 1, 0, FG),
    END,
    // 10 Big Dot
    C(0, 0, 9, 0, 0, 0, NO, FG),
    END,
    // 11 Small Dot
    C(0, 0, 4.5, 0, 0, 0, NO, FG),
    END,
    // 12 Tiny Dot
    C(0, 0, 2, 0, 0, 0, NO, FG),
    END,
    // 13 Smiling Face
    C(0, 0, 9, 0, 0, 1, 0, 14),
    C(-4, 3, 2, 0, 0, 0, NO, 0),
    C(4, 3, 2, 0, 0, 0, NO, 0),
    C(0, 0, 5, -160, -20, 2, 0, NO),
    END,
    // 14 Happy face
    C(0, 0, 9, 0, 0, 1, 0, 13),
    C(-4, 3, 2, 0, 0, 0, NO, 0),
    C(4, 3, 2, 0, 0, 0, NO, 0),
    C(0, 6, 10, -120, -60, 2, 0, NO),
    END,
    // 15 Neutral Face
    C(0, 0, 9, 0, 0, 1, 0, 12),
    C(-4, 3, 2, 0, 0, 0, NO, 0),
    C(4, 3, 2, 0, 0, 0, NO, 0),
    L(-5, -2, 5, -2, 2, 0),
    END,
    // 16 Unhappy face
    C(0, 0, 9, 0, 0, 1, 0, 11),
    C(-4, 3, 2, 0, 0, 0, NO, 0),
    C(4, 3, 2, 0, 0, 0, NO, 0),
    C(0, -12, 10, 60, 120, 2, 0, NO),
    END,
    // 17 Frowning face
    C(0, 0, 9, 0, 0, 1, 0, 10),
    C(-4, 3, 2, 0, 0, 0, NO, 0),
    C(4, 3, 2, 0, 0, 0, NO, 0),
    C(0, -6, 5, 20, 160, 2, 0, NO),
    END,
    // 18 Check
    L(-4.5, 0, -1, -4.5, 2, FG),
    L(-1, -4.5, 4.5, 4.5, 2, FG),
    END,
    // 19 Chevron
    L(-4.5, 2, 0, -2, 2, FG),
    L(0, -2, 4.5, 2, 2, FG),
    END,
    // 20 Cross
    L(-4.5, -4.5, 4.5, 4.5, 2, FG),
    L(4.5, -4.5, -4.5, 4.5, 2, FG),
    END,
    // 21 Menu
    L(-4.5, 4.5, 4.5, 4.5, 2, FG),
    L(-4.5, 0, 4.5, 0, 2, FG),
    L(-4.5, -4.5, 4.5, -4.5, 2, FG),
    END,
    // 22 Reset
    C(0, 0, 5, -180, 90, 2, FG, NO),
    T(-3, 5, 0, 3, 0, 7, 2, FG, FG),
    END,
    // 23 Accept
    C(0, 0, 8, 0, 0, 0, NO, 24),
    L(-4.5, 0, -1.5, -4, 2, 8),
    L(-1.5, -4, 3.5, 3.5, 2, 8),
    END,
    // 24 Critical
    R(6.5, 6.5, -6.5, -6.5, 2, 28, 28),
    L(4, 5, 0, 2.5, 2, 8),
    L(0, 2.5, 3, 0.5, 2, 8),
    L(3, 0.5, -4.5, -4.5, 2, 8),
    T(-4.5, -4.5, -3.113249509436927, -1.171798822648626, -0.894448724536011, -4.5, 2, 8, 8),
    END,
    // 25 Error
    R(6.5, 2.5, -6.5, -2.5, 2, 20, 20),
    R(2.5, 6.5, -2.5, -6.5, 2, 20, 20),
    T(-6.5, -2.5, -2.5, -6.5, 0, 0, 2, 20, 20),
    T(-6.5, 2.5, -2.5, 6.5, 0, 0, 2, 20, 20),
    T(6.5, -2.5, 2.5, -6.5, 0, 0, 2, 20, 20),
    T(6.5, 2.5, 2.5, 6.5, 0, 0, 2, 20, 20),
    L(-3, -3, 3, 3, 2, 8),
    END,
    // 26 Info
    C(0, 0, 8, 0, 0, 0, NO, 25),
    C(0, 2, 2.5, 90, 150, 2, 8, NO),
    C(0, 2.5, 2, 0, 90, 2, 8, NO),
    C(0.375, 2.5, 1.625, -67.38018048206189, 0, 2, 8, NO),
    C(1.625, -0.5, 1.625, 112.61981951793811, 180, 2, 8, NO),
    C(0, -4.5, 1, 0, 0, 0, NO, 8),
    END,
    // 27 Warning
    T(-7, -6, 7, -6, 0, 7, 2, 21, 21),
    L(0, 4, 0, -0.5, 2, 8),
    C(0, -4.5, 1, 0, 0, 0, NO, 8),
    END,
    // 28 Big Landscape Rectangle
    R(5.196152422706632, 9, -5.196152422706632, -9, 0, NO, FG),
    END,
    // 29 Big Portrait Rectangle
    R(15.58845726811989, 9, -15.58845726811989, -9, 0, NO, FG),
    END,
    // 30 Big Square
    R(9, 9, -9, -9, 0, NO, FG),
    END,
    // 31 Small Landscape Rectangle
    R(2.598076211353316, 4.5, -2.598076211353316, -4.5, 0, NO, FG),
    END,
    // 32 Small Portrait Rectangle
    R(7.794228634059945, 4.5, -7.794228634059945, -4.5, 0, NO, FG),
    END,
    // 33 Small Square
    R(4.5, 4.5, -4.5, -4.5, 0, NO, FG),
    END,
    // 34 Arrow
    T(-7, 7, -2, -6, 1, 0, 0, NO, FG),
    T(-7, 7, 6, 2, 0, -1, 0, NO, FG),
    T(-2, 0, 5, -7, 2, 0, 0, NO, FG),
    T(0, 2, 7, -5, 0, -2, 0, NO, FG),
    T(5, -7, 7, -5, 0, 0, 0, NO, FG),
    L(-7, 7, -2, -6, 1, 0),
    L(-7, 7, 6, 2, 1, 0),
    L(-2, -6, 0, -2, 1, 0),
    L(6, 2, 2, 0, 1, 0),
    L(0, -2, 5, -7, 1, 0),
    L(2, 0, 7, -5, 1, 0),
    L(5, -7, 7, -5, 1, 0),
    END,
    // 35 Diamond
    T(-8, 0, 0, -8, 1, 1, 0, NO, FG),
    T(0, -8, 8, 0, -1, 1, 0, NO, FG),
    T(-8, 0, 0, 8, 1, -1, 0, NO, FG),
    T(0, 8, 8, 0, -1, -1, 0, NO, FG),
    L(-8, 0, 0, -8, 1, 0),
    L(0, -8, 8, 0, 1, 0),
    L(8, 0, 0, 8, 1, 0),
    L(0, 8, -8, 0, 1, 0),
    END,
    // 36 Heart
    C(-3.67157287525381, 1.82842712474619, 4, 0, 0, 0, NO, FG),
    C(3.67157287525381, 1.82842712474619, 4, 0, 0, 0, NO, FG),
    T(0, -7.5, -6.5, -1, 6.5, -1, 0, NO, FG),
    T(-3, -2.5, 3, -2.5, 0, 1.5, 0, NO, FG),
    C(-3.67157287525381, 1.82842712474619, 4, 23.379997360805856, 225, 1, 0, NO),
    C(3.67157287525381, 1.82842712474619, 4, -45, 156.62000263919415, 1, 0, NO),
    L(0, -7.5, -6.5, -1, 1, 0),
    L(0, -7.5, 6.5, -1, 1, 0),
    END,
    // 37 Hexagon
    R(6.928203230275509, 4, -6.928203230275509, -4, 0, 0, FG),
    T(-8, 0, -4, 6.928203, 1, -1, 0, NO, FG),
    T(-4, 6.928203, 4, 6.928203, 0, -1, 0, NO, FG),
    T(4, 6.928203, 8, 0, -1, -1, 0, NO, FG),
    T(-8, 0, -4, -6.928203, 1, 1, 0, NO, FG),
    T(-4, -6.928203, 4, -6.928203, 0, 1, 0, NO, FG),
    T(4, -6.928203, 8, 0, -1, 1, 0, NO, FG),
    L(-8, 0, -4, 6.928203230275509, 1, 0),
    L(-4, 6.928203230275509, 4, 6.928203230275509, 1, 0),
    L(4, 6.928203230275509, 8, 0, 1, 0),
    L(8, 0, 4, -6.928203230275509, 1, 0),
    L(4, -6.928203230275509, -4, -6.928203230275509, 1, 0),
    L(-4, -6.928203230275509, -8, 0, 1, 0),
    END,
    // 38 Star
    T(0, 8, -3.82792863758418, 0.243769410125094, 3.82792863758418, 0.243769410125094, 0, NO, FG),
    T(8.559508646656383, 1.781152949374527, 0, 3.024922359499622, 2.365790004536102,
      -4.256230589874906, 0, NO, FG),
    T(5.290067270632258, -8.281152949374526, 3.82792863758418, 0.243769410125094,
      -2.365790004536102, -4.256230589874906, 0, NO, FG),
    T(-5.290067270632258, -8.281152949374526, 2.365790004536102, -4.256230589874906,
      -3.82792863758418, 0.243769410125094, 0, NO, FG),
    T(-8.559508646656383, 1.781152949374527, -2.365790004536102, -4.256230589874906, 0,
      3.0249223594, 0, NO, FG),
    T(-3, -4, 3, -4, 0, 4, 0, NO, FG),
    L(0, 8, 2.645033635316129, 2.640576474687263, 1, 0),
    L(2.645033635316129, 2.640576474687263, 8.559508646656383, 1.781152949374527, 1, 0),
    L(8.559508646656383, 1.781152949374527, 4.279754323328191, -2.390576474687263, 1, 0),
    L(4.279754323328191, -2.390576474687263, 5.290067270632258, -8.281152949374526, 1, 0),
    L(5.290067270632258, -8.281152949374526, 0, -5.5, 1, 0),
    L(0, -5.5, -5.290067270632258, -8.281152949374526, 1, 0),
    L(-5.290067270632258, -8.281152949374526, -4.279754323328191, -2.390576474687263, 1, 0),
    L(-4.279754323328191, -2.390576474687263, -8.559508646656383, 1.781152949374527, 1, 0),
    L(-8.559508646656383, 1.781152949374527, -2.645033635316129, 2.640576474687263, 1, 0),
    L(-2.645033635316129, 2.640576474687263, 0, 8, 1, 0),
    END,
};

// One past the last entry, taken from the size of the array, so it follows when primitives are
// added.
constexpr const SymbolTableEntry* kPrimitivesEnd =
    kPrimitives + sizeof(kPrimitives) / sizeof(kPrimitives[0]);
// Stops the build when the number of runs and the count differ, for instance after adding a symbol
// without raising the count. It compares numbers only: two runs in the wrong order, or a run that
// does not match its row above, still pass.
static_assert(symbolTableCount(kPrimitives, kPrimitivesEnd) == BUILTIN_SYMBOL_COUNT);

} // namespace

// The array stays private to this file and others reach it through this pointer. A const at
// namespace scope would be private too, were it not declared extern in the included header.
const SymbolTableEntry* const kBuiltinSymbolPrimitives = kPrimitives;
// Goes with the start pointer as the bound of a search and must not be read through, since it lies
// behind the last END.
const SymbolTableEntry* const kBuiltinSymbolPrimitivesEnd = kPrimitivesEnd;
