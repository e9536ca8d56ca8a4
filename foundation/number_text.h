// Numbers printed as the C library's "%f" and "%d" print them in the C locale, without
// going through a formatter: the file writers print millions of them.
#pragma once
#include <cstdint>

// Room for any double in "%f" (309 digits before the point), a sign, the point, up to 17
// places and the terminator.
inline constexpr int kFixedTextSize = 330;

// "%f" of value (six decimals, the exact binary value rounded as printf rounds it; "inf",
// "nan" with their signs) into out, which holds kFixedTextSize bytes; no terminator.
// Returns the number of bytes.
int ovPrintFixed(char* out, double value);
// The same with places decimals (0 to 17), as "%.<places>f".
int ovPrintFixedPlaces(char* out, double value, int places);
// "%d" of value into out (at least 21 bytes); no terminator. Returns the number of bytes.
int ovPrintInteger(char* out, int64_t value);
