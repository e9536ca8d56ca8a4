// The Code text of symbols: one primitive a line, a keyword ("Line", "Circle", "Rect",
// "Triangle") and its numbers and colours separated by whitespace. Reading never fails:
// unknown lines are skipped, missing numbers take defaults, bad numbers read as 0.
#pragma once
#include <cstdint>
#include <string_view>

#include "document/symbol_primitive.h"

struct OvString;

// Reading. Each returns a new primitive (ovDelete it) or null for a line that names none.
Primitive* primitiveParseLine(const OvString* line);
Primitive* primitiveParseText(std::string_view line); // the same on plain bytes
// The parsers of one kind read the tokens of `rest`, the text after the keyword and the
// white space that follows it.
Primitive* linePrimitiveParse(std::string_view rest);
Primitive* circlePrimitiveParse(std::string_view rest);
Primitive* rectPrimitiveParse(std::string_view rest);
Primitive* trianglePrimitiveParse(std::string_view rest);

// Writing: one line without line end (a new string; ovDelete it). Edge flags are not written.
OvString* linePrimitiveToText(const LinePrimitive* line);
OvString* circlePrimitiveToText(const CirclePrimitive* circle);
OvString* rectPrimitiveToText(const RectPrimitive* rect);
OvString* trianglePrimitiveToText(const TrianglePrimitive* triangle);
// By kind; null for a kind that has no text form.
OvString* primitiveToText(const Primitive* primitive);

// The shortest of 0 to 5 fixed decimals that holds the value to 14 digits, else six
// decimals; temporary memory.
const char* formatShortestNumber(double x);
