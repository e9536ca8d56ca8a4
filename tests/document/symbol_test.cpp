// Symbols and primitives: the Code text read into primitives and written back in its
// shortest form, the number format, the symbol record's texts and copies, and the painter
// calls a symbol makes (colours, widths, halo, edge flags, text instead of shapes).
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "document/palette.h"
#include "document/symbol.h"
#include "document/symbol_code.h"
#include "drawing/painter.h"
#include "foundation/string.h"
#include "tests/support/recording_painter.h"

namespace {

class SymbolCode : public ::testing::Test {
protected:
    static void SetUpTestSuite() { paletteInit(); }
};

// A string with its own copy of the bytes.
OvString* newText(const std::string& bytes) {
    return ovNewStringWithFormat("%.*s", static_cast<int>(bytes.size()), bytes.data());
}

std::string str(const OvString* string) {
    return ovGetStringUTF8Pointer(string);
}

// The numbers of a primitive in Code text order (circle angles in radians) and its colours.
struct Fields {
    int32_t kind;
    std::vector<double> numbers;
    std::vector<int32_t> colors;
};

Fields fieldsOf(const Primitive* p) {
    switch (p->kind) {
    case PRIMITIVE_KIND_LINE: {
        auto* l = reinterpret_cast<const LinePrimitive*>(p);
        return {p->kind, {l->x1, l->y1, l->x2, l->y2, l->width}, {l->color}};
    }
    case PRIMITIVE_KIND_CIRCLE: {
        auto* c = reinterpret_cast<const CirclePrimitive*>(p);
        return {p->kind,
                {c->cx, c->cy, c->radius, c->startAngle, c->endAngle, c->width},
                {c->strokeColor, c->fillColor}};
    }
    case PRIMITIVE_KIND_RECT: {
        auto* r = reinterpret_cast<const RectPrimitive*>(p);
        return {p->kind,
                {r->top, r->right, r->bottom, r->left, r->width},
                {r->strokeColor, r->fillColor}};
    }
    default: {
        auto* t = reinterpret_cast<const TrianglePrimitive*>(p);
        return {p->kind,
                {t->x1, t->y1, t->x2, t->y2, t->x3, t->y3, t->width},
                {t->strokeColor, t->fillColor}};
    }
    }
}

std::string written(const Primitive* p) {
    OvString* line = primitiveToText(p);
    std::string result = str(line);
    ovDelete(line);
    return result;
}

Primitive* parse(const std::string& line) {
    OvString* s = newText(line);
    Primitive* p = primitiveParseLine(s);
    ovDelete(s);
    return p;
}

constexpr double kDeg = 0.017453292519943295;
constexpr int32_t FG = COLOR_ID_FOREGROUND;
constexpr int32_t NO = COLOR_ID_NONE;

/*
 * One table: a line of Code, what it parses into, and its shortest written form. Writing
 * the written form's parse again gives the written form.
 */
TEST_F(SymbolCode, LinesParseAndWriteBack) {
    struct Case {
        const char* line;
        Fields fields;
        const char* text;
    };
    const Case cases[] = {
        // A missing colour token reads as empty text: the default colour 20.
        {"Line 1 2 3 4", {0, {1, 2, 3, 4, 1}, {20}}, "Line 1 2 3 4 1 20"},
        {"Line 1 2 3 4 2 fg", {0, {1, 2, 3, 4, 2}, {FG}}, "Line 1 2 3 4 2 fg"},
        {"Line", {0, {0, 0, 0, 0, 1}, {20}}, "Line 0 0 0 0 1 20"},
        // The text lists top, right, bottom, left.
        {"Rect 5 6 -5 -6 1 fg no", {2, {5, 6, -5, -6, 1}, {FG, NO}}, "Rect 5 6 -5 -6 1 fg no"},
        {"Rect", {2, {10, 10, 10, 10, 1}, {20, 20}}, "Rect 10 10 10 10 1 20 20"},
        {"Circle 0 0 9 0 90 1 fg no",
         {1, {0, 0, 9, 0, 90 * kDeg, 1}, {FG, NO}},
         "Circle 0 0 9 0 90 1 fg no"},
        {"Circle", {1, {0, 0, 10, 0, 0, 1}, {20, 20}}, "Circle 0 0 10 0 0 1 20 20"},
        {"Circle 1 2 3 33.3333333 400 0.5 no 0",
         {1, {1, 2, 3, 33.3333333 * kDeg, 400 * kDeg, 0.5}, {NO, 0}},
         "Circle 1 2 3 33.333333 400 0.5 no 0"},
        {"Triangle",
         {3, {-10, -10, 10, -10, 0, 10, 1}, {20, 20}},
         "Triangle -10 -10 10 -10 0 10 1 20 20"},
        {"Triangle 1 2 3 4 5 6 0 no 49",
         {3, {1, 2, 3, 4, 5, 6, 0}, {NO, 49}},
         "Triangle 1 2 3 4 5 6 0 no 49"},
        // Numbers: the longest decimal prefix, 0 without one; no words, no hexadecimal.
        {"Line 0.1234567 abc 1e2 -.5 3x 7",
         {0, {0.1234567, 0, 100, -0.5, 3}, {7}},
         "Line 0.123457 0 100 -0.5 3 7"},
        {"Line +2. 1e 1e+ inf nan 0", {0, {2, 1, 1, 0, 0}, {0}}, "Line 2 1 1 0 0 0"},
        {"Line 0x10 -0 1E-3 2.50000 .25",
         {0, {0, -0.0, 0.001, 2.5, 0.25}, {20}},
         "Line 0 -0 0.001 2.5 0.25 20"},
        // Colours: "fg", "no" and numbers below 50; anything else is 20.
        {"Line 0 0 0 0 1 50", {0, {0, 0, 0, 0, 1}, {20}}, "Line 0 0 0 0 1 20"},
        {"Line 0 0 0 0 1 FG", {0, {0, 0, 0, 0, 1}, {20}}, "Line 0 0 0 0 1 20"},
        {"Line 0 0 0 0 1 -1", {0, {0, 0, 0, 0, 1}, {20}}, "Line 0 0 0 0 1 20"},
        {"Line 0 0 0 0 1 07x", {0, {0, 0, 0, 0, 1}, {7}}, "Line 0 0 0 0 1 7"},
        // Whitespace of any kind separates; tokens past the last field are ignored.
        {"  \tLine\t1  2\x01"
         "3 4 5 no extra 99",
         {0, {1, 2, 3, 4, 5}, {NO}},
         "Line 1 2 3 4 5 no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Primitive* p = parse(c.line);
        ASSERT_NE(p, nullptr);
        Fields f = fieldsOf(p);
        EXPECT_EQ(f.kind, c.fields.kind);
        ASSERT_EQ(f.numbers.size(), c.fields.numbers.size());
        for (size_t i = 0; i < f.numbers.size(); i++)
            EXPECT_DOUBLE_EQ(f.numbers[i], c.fields.numbers[i]) << "field " << i;
        EXPECT_EQ(f.colors, c.fields.colors);
        EXPECT_EQ(written(p), c.text);
        Primitive* again = parse(written(p));
        EXPECT_EQ(written(again), c.text);
        ovDelete(again);
        ovDelete(p);
    }
}

TEST_F(SymbolCode, OtherFirstWordsGiveNoPrimitive) {
    for (const char* line : {"", "   ", "line 1 2 3 4", "LINE", "Lines 1 2", "Rectangle",
                             "# Line 1 2", "Circle\xc3\xa9 1"})
        EXPECT_EQ(parse(line), nullptr) << line;
}

/*
 * "%f" keeps a trailing zero that the shortest form drops once the value is read back: the
 * one case where a written text changes when it is read and written again (the angle of the
 * Info symbol, for one). The next round changes nothing.
 */
TEST_F(SymbolCode, SixDecimalsEndingInZeroShortenOnce) {
    Primitive* first = parse("Circle 0.375 2.5 1.625 -67.38018048206189 0 2 8 no");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(written(first), "Circle 0.375 2.5 1.625 -67.380180 0 2 8 no");
    Primitive* second = parse(written(first));
    EXPECT_EQ(written(second), "Circle 0.375 2.5 1.625 -67.38018 0 2 8 no");
    Primitive* third = parse(written(second));
    EXPECT_EQ(written(third), written(second));
    for (Primitive* p : {first, second, third})
        ovDelete(p);
}

// Values beyond the double range saturate, so that no infinity reaches a drawing or prints
// as a word that would read back as 0.
TEST_F(SymbolCode, HugeAndTinyNumbersStayFinite) {
    Primitive* p = parse("Line 1e400 -1e400 1e-400 " + std::string(400, '9') + " 0.5e-330 0");
    ASSERT_NE(p, nullptr);
    Fields f = fieldsOf(p);
    EXPECT_EQ(f.numbers[0], DBL_MAX);
    EXPECT_EQ(f.numbers[1], -DBL_MAX);
    EXPECT_EQ(f.numbers[2], 0.0);
    EXPECT_EQ(f.numbers[3], DBL_MAX);
    EXPECT_EQ(f.numbers[4], 0.0);
    Primitive* again = parse(written(p));
    EXPECT_EQ(fieldsOf(again).numbers, f.numbers);
    ovDelete(again);
    ovDelete(p);
}

/*
 * Numbers of at most five decimals and every colour text come back exactly: a sweep of
 * values built from integers and powers of ten, through text, parse and text again.
 */
TEST_F(SymbolCode, FiveDecimalsAndColoursComeBackExactly) {
    std::vector<std::string> colors = {"fg", "no"};
    for (int i = 0; i < 50; i++)
        colors.push_back(std::to_string(i));
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 400; round++) {
        std::string line = "Line";
        std::vector<double> values;
        for (int field = 0; field < 5; field++) {
            int decimals = static_cast<int>(next() % 6);
            long magnitude = static_cast<long>(next() % 20000000) - 10000000;
            char number[64];
            std::snprintf(number, sizeof number, "%.*f", decimals,
                          static_cast<double>(magnitude) / std::pow(10.0, decimals));
            // The shortest form: no trailing zeros, no lone point, no "-0".
            std::string shortest = number;
            if (shortest.find('.') != std::string::npos) {
                shortest.erase(shortest.find_last_not_of('0') + 1);
                if (shortest.back() == '.') shortest.pop_back();
            }
            if (shortest == "-0") shortest = "0";
            line += " " + shortest;
            values.push_back(std::strtod(shortest.c_str(), nullptr));
        }
        const std::string& color = colors[next() % colors.size()];
        line += " " + color;
        SCOPED_TRACE(line);
        Primitive* p = parse(line);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(fieldsOf(p).numbers, values);
        EXPECT_EQ(written(p), line);
        ovDelete(p);
    }
}

TEST_F(SymbolCode, ShortestNumberFormat) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2, "2"},
        {0.5, "0.5"},
        {0.25, "0.25"},
        {-10, "-10"},
        {1e-15, "0"},
        {1.5, "1.5"},
        {0.125, "0.125"},
        {0.1234567, "0.123457"},
        {-0.000001, "-0.000001"},
        {1.0 / 3, "0.333333"},
        {12345.6789, "12345.6789"},
        {90.00000000000001, "90"},
        {90 * kDeg * 57.29577951308232, "90"},
        {5.196152422706632, "5.196152"},
        {0.0000001, "0.000000"}, // six decimals are never exact, so "%f" prints them
    };
    for (const Case& c : cases)
        EXPECT_STREQ(formatShortestNumber(c.value), c.text) << c.value;
}

// A comma-decimal process locale changes neither reading nor writing.
TEST_F(SymbolCode, NumbersIgnoreTheProcessLocale) {
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ASSERT_NE(set, nullptr) << "the de_DE.UTF-8 locale is needed";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");
    Primitive* p = parse("Line 0.5 1,5 2.25 3 0.125 fg");
    std::string line = p ? written(p) : "";
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(line, "Line 0.5 1 2.25 3 0.125 fg");
    ovDelete(p);
}

// ---------------------------------------------------------------------------------------
// The symbol record.

TEST_F(SymbolCode, NewSymbolDefaults) {
    Symbol* s = symbolCreate();
    EXPECT_TRUE(symbolIsEmpty(s));
    EXPECT_STREQ(symbolGetName(s), "");
    EXPECT_TRUE(ovIsStringEmpty(symbolGetDefinition(s)));
    EXPECT_EQ(symbolGetAscii(s), 'X');
    EXPECT_FALSE(symbolGetLarge(s));
    EXPECT_FALSE(symbolGetInvertBlack(s));
    ovDelete(s);
}

/*
 * The text is kept byte for byte; lines end at CR, LF or CR LF, empty and unknown lines are
 * skipped, and the lines around them still count. Setting a text again replaces the
 * primitives, also when it is the symbol's own text.
 */
TEST_F(SymbolCode, DefinitionTextGivesPrimitives) {
    const std::string code = "Line 1 1 2 2 1 fg\r\n\r\nline 0 0\rRect 5 6 -5 -6 1 fg no\r"
                             "\n\nbogus\nCircle 0 0 9 0 90 1 fg no\n  \nTriangle";
    Symbol* s = symbolCreate();
    OvString* t = newText(code);
    symbolSetDefinition(s, t);
    ovDelete(t);
    EXPECT_EQ(str(symbolGetDefinition(s)), code);
    std::vector<int32_t> kinds;
    OvListIterator it;
    ovInitListIterator(&it, &s->primitives);
    while (ovIterateListForward(&it))
        kinds.push_back(static_cast<Primitive*>(ovGetListCurrent(&it))->kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 2, 1, 3}));

    symbolSetDefinition(s, symbolGetDefinition(s));
    EXPECT_EQ(ovGetListCount(&s->primitives), 4u);
    EXPECT_EQ(str(symbolGetDefinition(s)), code);

    symbolRegenerateDefinition(s);
    EXPECT_EQ(str(symbolGetDefinition(s)), "Line 1 1 2 2 1 fg\nRect 5 6 -5 -6 1 fg no\n"
                                           "Circle 0 0 9 0 90 1 fg no\n"
                                           "Triangle -10 -10 10 -10 0 10 1 20 20\n");
    OvString* empty = newText("");
    symbolSetDefinition(s, empty);
    ovDelete(empty);
    EXPECT_TRUE(symbolIsEmpty(s));
    ovDelete(s);
}

// Names and texts are literal; the copy is made from the text, not from the primitives.
TEST_F(SymbolCode, CopiesComeFromTheText) {
    Symbol* s = symbolCreate();
    OvString* name = newText("100% %s\\n");
    symbolSetName(s, name);
    ovDelete(name);
    symbolSetAscii(s, '#');
    symbolSetLarge(s, true);
    symbolSetInvertBlack(s, true);
    symbolAppendPrimitive(s, reinterpret_cast<Primitive*>(
                                 trianglePrimitiveCreate(FG, NO, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1)));
    EXPECT_TRUE(ovIsStringEmpty(symbolGetDefinition(s)));

    Symbol* bare = symbolCopy(s);
    EXPECT_TRUE(symbolIsEmpty(bare));
    EXPECT_STREQ(symbolGetName(bare), "100% %s\\n");
    EXPECT_EQ(symbolGetAscii(bare), '#');
    EXPECT_TRUE(symbolGetLarge(bare));
    EXPECT_TRUE(symbolGetInvertBlack(bare));

    symbolRegenerateDefinition(s);
    Symbol* full = symbolCopy(s);
    ASSERT_EQ(ovGetListCount(&full->primitives), 1u);
    auto* t = static_cast<const TrianglePrimitive*>(ovGetListFirst(&full->primitives));
    EXPECT_EQ(t->edgeFlagA + t->edgeFlagB + t->edgeFlagC, 0); // edge flags are not written
    EXPECT_EQ(str(symbolGetDefinition(full)), "Triangle 0 0 1 0 0 1 1 fg no\n");
    ovDelete(full);
    ovDelete(bare);
    ovDelete(s);
}

// ---------------------------------------------------------------------------------------
// Drawing, through a device that records what reaches it.

struct Call {
    std::string op;
    std::vector<double> args;
    double lineWidth;
    int32_t stroke; // the painter's stroke ColorId
    int32_t fill;   // 51 while the fill is off
    uint32_t edges; // the three edge flags at the call
    bool invertBlack;
};
// The shared recording device's calls as these tests read them.
Call callOf(const vexotest::DrawCall& c) {
    std::string op = c.op == "text" ? "text " + c.text : c.op;
    return Call{
        op,          c.args,       c.lineWidth, c.strokeColorId, c.fillActive ? c.fillColorId : 51,
        c.edgeFlags, c.invertBlack};
}

class SymbolDrawing : public SymbolCode {
protected:
    void TearDown() override {
        if (painter) painterDestroy(painter);
    }

    // A recording painter of the kind that notes every setter but no transforms, with two
    // device units to a symbol unit.
    Painter* makePainter(int32_t kind) {
        painter = vexotest::newRecordingPainter(kind);
        vexotest::Recording& recording = vexotest::recordingOf(painter);
        recording.colourCalls = true;
        recording.widthCalls = true;
        recording.transformCalls = false;
        recording.onCall = [this](Painter*, const vexotest::DrawCall& c) {
            recorded.push_back(callOf(c));
        };
        painter->cellWidth = 18;
        painter->cellHeight = 18;
        recorded.clear();
        return painter;
    }

    Symbol* symbolWith(const std::string& code, bool invertBlack = false) {
        Symbol* s = symbolCreate();
        OvString* t = newText(code);
        symbolSetDefinition(s, t);
        ovDelete(t);
        symbolSetInvertBlack(s, invertBlack);
        symbolSetAscii(s, 'q');
        return s;
    }

    std::vector<std::string> ops() const {
        std::vector<std::string> names;
        for (const Call& c : recorded)
            names.push_back(c.op);
        return names;
    }

    Painter* painter = nullptr;
    std::vector<Call> recorded;
};

// Width, then stroke, then the edge flags, then the fill, each colour resolved; every
// coordinate and the radius in units of the painter, the angles as they are.
TEST_F(SymbolDrawing, PrimitivesSetStyleThenDraw) {
    makePainter(PAINTER_KIND_OPENGL);
    painterSetSymbolColor(painter, 26);
    Symbol* s = symbolWith("Rect 5 6 -5 -6 1 fg no\nCircle 1 2 3 0 90 0 no fg\n"
                           "Line 1 2 3 4 2 7\nTriangle 1 2 3 4 5 6 1 fg 30");
    auto* triangle = static_cast<TrianglePrimitive*>(ovGetListLast(&s->primitives));
    triangle->edgeFlagA = 1;
    triangle->edgeFlagC = 1;
    symbolDraw(s, painter, false);
    EXPECT_EQ(ops(), (std::vector<std::string>{"width", "stroke", "fill", "quad",        // rect
                                               "stroke", "fill", "ellipse",              // circle
                                               "width", "stroke", "line",                // line
                                               "width", "stroke", "fill", "triangle"})); // triangle
    const Call& quad = recorded[3];
    EXPECT_EQ(quad.args, (std::vector<double>{-12, 12, -10, 10}));
    EXPECT_EQ(quad.lineWidth, 2);
    EXPECT_EQ(quad.stroke, 26);
    EXPECT_EQ(quad.fill, 51);
    const Call& ellipse = recorded[6];
    EXPECT_EQ(ellipse.args, (std::vector<double>{2, 4, 6, 0, 90 * kDeg}));
    EXPECT_EQ(ellipse.lineWidth, 0); // width 0 switches the stroke off without the device
    EXPECT_EQ(ellipse.fill, 26);
    const Call& line = recorded[9];
    EXPECT_EQ(line.args, (std::vector<double>{2, 4, 6, 8}));
    EXPECT_EQ(line.lineWidth, 4);
    EXPECT_EQ(line.stroke, 7);
    EXPECT_EQ(recorded[12].edges, 5u); // the flags are in place when the fill is set
    EXPECT_EQ(recorded[13].fill, 30);
    EXPECT_EQ(recorded[13].args, (std::vector<double>{2, 4, 6, 8, 10, 12}));
    ovDelete(s);
}

// In halo mode only the width changes: the caller's colours and edge flags stay.
TEST_F(SymbolDrawing, HaloKeepsCallerColours) {
    makePainter(PAINTER_KIND_OPENGL);
    painterSetSymbolColor(painter, 26);
    painterSetStrokeColor(painter, 8);
    painterSetFillColor(painter, 8);
    painterSetEdgeFlagB(painter, true);
    painterSetExtraWidth(painter, 2);
    Symbol* s =
        symbolWith("Line 0 0 1 1 2 fg\nTriangle 0 0 1 0 0 1 0 fg fg\nCircle 0 0 1 0 0 0 no fg");
    recorded.clear();
    symbolDraw(s, painter, false);
    EXPECT_EQ(ops(),
              (std::vector<std::string>{"width", "line", "width", "triangle", "width", "ellipse"}));
    for (const Call& c : recorded) {
        EXPECT_EQ(c.stroke, 8);
        EXPECT_EQ(c.fill, 8);
        EXPECT_EQ(c.edges, 2u);
    }
    EXPECT_EQ(recorded[1].lineWidth, 8); // (2 + 2) units of 2
    EXPECT_EQ(recorded[3].lineWidth, 4);
    ovDelete(s);
}

// Lines are clipped to the painter's clip rectangle; a line wholly outside draws nothing.
TEST_F(SymbolDrawing, LinesAreClipped) {
    makePainter(PAINTER_KIND_OPENGL);
    OvRect clip{{0, 0}, {10, 10}};
    painterSetClipRect(painter, &clip);
    Symbol* s = symbolWith("Line -5 1 2 1 1 0\nLine 6 6 9 9 1 0");
    symbolDraw(s, painter, false);
    std::vector<std::vector<double>> lines;
    for (const Call& c : recorded)
        if (c.op == "line") lines.push_back(c.args);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (std::vector<double>{0, 2, 4, 2}));
    ovDelete(s);
}

// Every primitive sees its own symbol's InvertBlack flag, set before it is drawn.
TEST_F(SymbolDrawing, InvertBlackIsSetForEachSymbol) {
    makePainter(PAINTER_KIND_OPENGL);
    painterSetSymbolColor(painter, 0);
    Symbol* inverted = symbolWith("Rect 1 1 -1 -1 1 0 fg", true);
    Symbol* plain = symbolWith("Rect 1 1 -1 -1 1 0 fg", false);
    symbolDraw(inverted, painter, false);
    symbolDraw(plain, painter, false);
    std::vector<const Call*> quads;
    for (const Call& c : recorded)
        if (c.op == "quad") quads.push_back(&c);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_TRUE(quads[0]->invertBlack);
    EXPECT_EQ(quads[0]->fill, 8);
    EXPECT_EQ(quads[0]->stroke, 0);
    EXPECT_FALSE(quads[1]->invertBlack);
    EXPECT_EQ(quads[1]->fill, 0);
    ovDelete(plain);
    ovDelete(inverted);
}

// The text painter always writes the character; with preferCharacter the file painters do
// too; the screen painters always draw the shapes.
TEST_F(SymbolDrawing, CharacterInsteadOfShapes) {
    struct Case {
        int32_t kind;
        bool prefer;
        bool text;
    };
    const Case cases[] = {
        {PAINTER_KIND_TEXT, false, true},   {PAINTER_KIND_TEXT, true, true},
        {PAINTER_KIND_SVG, true, true},     {PAINTER_KIND_SVG, false, false},
        {PAINTER_KIND_EPS, true, true},     {PAINTER_KIND_PDF, true, true},
        {PAINTER_KIND_OPENGL, true, false}, {PAINTER_KIND_VULKAN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " prefer " << c.prefer);
        makePainter(c.kind);
        Symbol* s = symbolWith("Line 0 0 1 1 1 fg");
        symbolDraw(s, painter, c.prefer);
        const std::vector<std::string> shapes = {"width", "stroke", "line"};
        const std::vector<std::string> character = {"text q"};
        EXPECT_EQ(ops(), c.text ? character : shapes);
        ovDelete(s);
        painterDestroy(painter);
        painter = nullptr;
    }
}

// The character drawn is the symbol's character at the time, also when it changes after
// the symbol was drawn, and a copy draws the character it was copied with.
TEST_F(SymbolDrawing, CharacterFollowsItsChanges) {
    makePainter(PAINTER_KIND_EPS);
    Symbol* s = symbolWith("Line 0 0 1 1 1 fg");
    symbolDrawAscii(s, painter);
    symbolSetAscii(s, '(');
    symbolDrawAscii(s, painter);
    Symbol* copy = symbolCopy(s);
    symbolSetAscii(s, 'q');
    symbolDrawAscii(s, painter);
    symbolDrawAscii(copy, painter);
    symbolSetAscii(copy, '(');
    symbolDrawAscii(copy, painter);
    EXPECT_EQ(ops(), (std::vector<std::string>{"text q", "text (", "text q", "text (", "text ("}));
    ovDelete(copy);
    ovDelete(s);
}

} // namespace
