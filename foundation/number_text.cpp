// Numbers in the digits printf gives them, through std::to_chars.
#include "foundation/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

/*
 * std::to_chars in fixed form with a precision prints the exact decimal value of the
 * double rounded to that many places, as glibc's printf does; only the words for the
 * values that are not numbers differ in spelling between libraries, so those are written
 * here.
 */
int ovPrintFixed(char* out, double value) {
    return ovPrintFixedPlaces(out, value, 6);
}

int ovPrintFixedPlaces(char* out, double value, int places) {
    if (!std::isfinite(value)) {
        int n = 0;
        if (std::signbit(value)) out[n++] = '-';
        std::memcpy(out + n, std::isnan(value) ? "nan" : "inf", 3);
        return n + 3;
    }
    std::to_chars_result r =
        std::to_chars(out, out + kFixedTextSize, value, std::chars_format::fixed, places);
    return static_cast<int>(r.ptr - out);
}

int ovPrintInteger(char* out, int64_t value) {
    std::to_chars_result r = std::to_chars(out, out + 21, value);
    return static_cast<int>(r.ptr - out);
}
