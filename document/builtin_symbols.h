// The 39 symbols the program carries, numbered 0 to 38, made by code: boxes, circles and
// dots, faces, marks, the signs of the interface, filled rectangles of the raster aspects
// and a few shapes. New documents fill their slots from them; interface pictures use some.
#pragma once
#include <cstdint>

struct Symbol;

inline constexpr int32_t BUILTIN_SYMBOL_COUNT = 39;

// A new symbol (the caller owns it) with its primitives; the definition text stays empty
// until the owner regenerates it. Any other n gives an empty symbol.
Symbol* builtinSymbolCreate(int32_t n);
