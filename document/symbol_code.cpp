// Reading and writing the one-line text form of primitives.
#include "document/symbol_code.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "document/palette.h"
#include "foundation/buffer_iterator.h"
#include "foundation/cstring.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

bool isDigit(uint8_t b) {
    return b >= '0' && b <= '9';
}

/*
 * The longest decimal prefix of the token: sign, digits with at most one point (at least one
 * digit), then an exponent only when digits follow its letter. Words such as "inf", "nan" or
 * hexadecimal forms are no decimal numbers and read as 0, so that no infinity or NaN gets
 * into a primitive from a file. A value beyond the double range saturates at the largest
 * finite double (and one below it at 0): an infinity would print as a word that reads back
 * as 0 and so change the picture on the next load.
 */
double parseNumberToken(std::string_view token) {
    auto length = static_cast<int64_t>(token.size());
    if (length == 0) return 0;
    const char* bytes = token.data();
    auto at = [&](int64_t i) { return i < length ? static_cast<uint8_t>(bytes[i]) : uint8_t{0}; };

    int64_t i = 0;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') negative = bytes[i++] == '-';
    int64_t mantissaStart = i;
    int64_t intDigits = 0;
    int64_t leadingZeros = 0; // zeros before the first non-zero digit
    bool seenNonZero = false;
    int64_t nonZeroPlace = 0; // decimal exponent of the first non-zero digit, plus one
    int64_t digits = 0;
    for (; isDigit(at(i)); i++, intDigits++, digits++) {
        if (!seenNonZero && at(i) != '0') seenNonZero = true;
        if (!seenNonZero) leadingZeros++;
    }
    if (seenNonZero) nonZeroPlace = intDigits - leadingZeros;
    if (at(i) == '.') {
        i++;
        int64_t fractionZeros = 0;
        for (; isDigit(at(i)); i++, digits++) {
            if (!seenNonZero) {
                if (at(i) != '0') {
                    seenNonZero = true;
                    nonZeroPlace = -fractionZeros;
                } else {
                    fractionZeros++;
                }
            }
        }
    }
    double value = 0;
    if (digits > 0) {
        int64_t end = i;
        int64_t exponent = 0;
        if (at(i) == 'e' || at(i) == 'E') {
            int64_t j = i + 1;
            bool negativeExponent = false;
            if (at(j) == '+' || at(j) == '-') negativeExponent = bytes[j++] == '-';
            if (isDigit(at(j))) {
                for (; isDigit(at(j)); j++)
                    if (exponent < 100000) exponent = exponent * 10 + (at(j) - '0');
                if (negativeExponent) exponent = -exponent;
                end = j;
            }
        }
        std::from_chars_result result =
            std::from_chars(bytes + mantissaStart, bytes + end, value, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range)
            value = seenNonZero && nonZeroPlace + exponent > 0 ? DBL_MAX : 0.0;
        else if (result.ec != std::errc{})
            value = 0;
        if (negative) value = -value;
    }
    return value;
}

bool isSpace(char b) {
    return static_cast<uint8_t>(b) <= 32;
}

// The reading state of one line: the tokens after the keyword, one at a time, each with
// the white space after it passed.
struct TokenReader {
    std::string_view rest;

    std::string_view token() {
        size_t end = 0;
        while (end < rest.size() && !isSpace(rest[end]))
            end++;
        std::string_view word = rest.substr(0, end);
        while (end < rest.size() && isSpace(rest[end]))
            end++;
        rest.remove_prefix(end);
        return word;
    }

    // The next number, or the default when the line has no more tokens.
    double number(double fallback) {
        std::string_view word = token();
        return word.empty() ? fallback : parseNumberToken(word);
    }

    // A missing colour token is empty text, which reads as the default colour.
    int32_t color() { return colorIdFromChars(token()); }
};

} // namespace

// ---------------------------------------------------------------------------------------
// Reading.

Primitive* linePrimitiveParse(std::string_view rest) {
    TokenReader in{rest};
    double x1 = in.number(0);
    double y1 = in.number(0);
    double x2 = in.number(0);
    double y2 = in.number(0);
    double width = in.number(1);
    int32_t color = in.color();
    return reinterpret_cast<Primitive*>(linePrimitiveCreate(color, x1, y1, x2, y2, width));
}

Primitive* circlePrimitiveParse(std::string_view rest) {
    TokenReader in{rest};
    double cx = in.number(0);
    double cy = in.number(0);
    double radius = in.number(10);
    double startDegrees = in.number(0);
    double endDegrees = in.number(0);
    double width = in.number(1);
    int32_t stroke = in.color();
    int32_t fill = in.color();
    return reinterpret_cast<Primitive*>(
        circlePrimitiveCreate(stroke, fill, cx, cy, radius, startDegrees, endDegrees, width));
}

/*
 * The text lists top, right, bottom, left; the record keeps left, right, bottom, top.
 */
Primitive* rectPrimitiveParse(std::string_view rest) {
    TokenReader in{rest};
    double top = in.number(10);
    double right = in.number(10);
    double bottom = in.number(10);
    double left = in.number(10);
    double width = in.number(1);
    int32_t stroke = in.color();
    int32_t fill = in.color();
    return reinterpret_cast<Primitive*>(
        rectPrimitiveCreate(stroke, fill, width, left, right, bottom, top));
}

/*
 * Numbers and colours missing from the text take the values of the default triangle; edge
 * flags are no part of the text.
 */
Primitive* trianglePrimitiveParse(std::string_view rest) {
    TokenReader in{rest};
    double x1 = in.number(-10);
    double y1 = in.number(-10);
    double x2 = in.number(10);
    double y2 = in.number(-10);
    double x3 = in.number(0);
    double y3 = in.number(10);
    double width = in.number(1);
    int32_t stroke = in.color();
    int32_t fill = in.color();
    return reinterpret_cast<Primitive*>(
        trianglePrimitiveCreate(stroke, fill, 0, 0, 0, x1, y1, x2, y2, x3, y3, width));
}

/*
 * Whitespace before the keyword is passed over, so that an indented line in the symbol
 * editor still counts. The keyword compares case-sensitively.
 */
Primitive* primitiveParseText(std::string_view line) {
    size_t start = 0;
    while (start < line.size() && isSpace(line[start]))
        start++;
    TokenReader in{line.substr(start)};
    std::string_view keyword = in.token();
    if (keyword == "Line") return linePrimitiveParse(in.rest);
    if (keyword == "Circle") return circlePrimitiveParse(in.rest);
    if (keyword == "Rect") return rectPrimitiveParse(in.rest);
    if (keyword == "Triangle") return trianglePrimitiveParse(in.rest);
    return nullptr;
}

Primitive* primitiveParseLine(const OvString* line) {
    return primitiveParseText(ovCopyStringBytes(line));
}

// ---------------------------------------------------------------------------------------
// Writing.

/*
 * Halves round away from zero (std::round). The tolerance of 1e-14 lets values that come
 * from a conversion (degrees through radians and back) print as the number they were meant
 * to be: 90, not 90.000000. Six decimals are never tried as exact, so a value that needs
 * them goes through "%f".
 */
const char* formatShortestNumber(double x) {
    double scale = 1;
    for (int d = 0; d <= 5; d++, scale *= 10) {
        double v = x * scale;
        double r = std::round(v);
        bool exact = std::fabs(v) < 1e-14 ? (std::fabs(r) < 1e-14 || std::fabs(r - v) < 1e-14)
                                          : (r / v > 0.99999999999999 && r / v < 1.00000000000001);
        if (exact) return ovAllocSprintf(true, "%.*f", d, x);
    }
    return ovAllocSprintf(true, "%f", x);
}

OvString* linePrimitiveToText(const LinePrimitive* line) {
    return ovNewStringWithFormat("Line %s %s %s %s %s %s", formatShortestNumber(line->x1),
                                 formatShortestNumber(line->y1), formatShortestNumber(line->x2),
                                 formatShortestNumber(line->y2), formatShortestNumber(line->width),
                                 colorIdToText(line->color));
}

OvString* circlePrimitiveToText(const CirclePrimitive* circle) {
    return ovNewStringWithFormat(
        "Circle %s %s %s %s %s %s %s %s", formatShortestNumber(circle->cx),
        formatShortestNumber(circle->cy), formatShortestNumber(circle->radius),
        formatShortestNumber(circle->startAngle * kDegreesPerRadian),
        formatShortestNumber(circle->endAngle * kDegreesPerRadian),
        formatShortestNumber(circle->width), colorIdToText(circle->strokeColor),
        colorIdToText(circle->fillColor));
}

OvString* rectPrimitiveToText(const RectPrimitive* rect) {
    return ovNewStringWithFormat(
        "Rect %s %s %s %s %s %s %s", formatShortestNumber(rect->top),
        formatShortestNumber(rect->right), formatShortestNumber(rect->bottom),
        formatShortestNumber(rect->left), formatShortestNumber(rect->width),
        colorIdToText(rect->strokeColor), colorIdToText(rect->fillColor));
}

OvString* trianglePrimitiveToText(const TrianglePrimitive* triangle) {
    return ovNewStringWithFormat(
        "Triangle %s %s %s %s %s %s %s %s %s", formatShortestNumber(triangle->x1),
        formatShortestNumber(triangle->y1), formatShortestNumber(triangle->x2),
        formatShortestNumber(triangle->y2), formatShortestNumber(triangle->x3),
        formatShortestNumber(triangle->y3), formatShortestNumber(triangle->width),
        colorIdToText(triangle->strokeColor), colorIdToText(triangle->fillColor));
}

OvString* primitiveToText(const Primitive* primitive) {
    switch (primitive->kind) {
    case PRIMITIVE_KIND_LINE:
        return linePrimitiveToText(reinterpret_cast<const LinePrimitive*>(primitive));
    case PRIMITIVE_KIND_CIRCLE:
        return circlePrimitiveToText(reinterpret_cast<const CirclePrimitive*>(primitive));
    case PRIMITIVE_KIND_RECT:
        return rectPrimitiveToText(reinterpret_cast<const RectPrimitive*>(primitive));
    case PRIMITIVE_KIND_TRIANGLE:
        return trianglePrimitiveToText(reinterpret_cast<const TrianglePrimitive*>(primitive));
    default:
        return nullptr;
    }
}
