// Numbers in the digits printf gives them, through std::to_chars.
#include "foundation/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

namespace {

constexpr uint64_t kPowersOfTen[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

/*
 * Below 2^43 a double is m * 2^-s with a 53-bit m and s >= 10, so value * 10^places is
 * m * 10^places / 2^s: an integer of at most 73 bits divided by a power of two, whose
 * quotient (below 2^63) and remainder are exact. The remainder against half the divisor
 * rounds the quotient as printf rounds the exact value, a tie to the even neighbour.
 * Returns -1 for a larger value.
 */
int printSmallFixed(char* out, double value, int places) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((uint64_t{1} << 52) - 1);
    int s;
    if (biased == 0) {
        s = 1074;
    } else {
        m |= uint64_t{1} << 52;
        s = 1075 - biased;
    }
    if (s < 10) return -1;
    unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kPowersOfTen[places];
    uint64_t q;
    if (s >= 75) {
        q = 0; // scaled < 2^73 is below half the divisor
    } else {
        q = static_cast<uint64_t>(scaled >> s);
        unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << s) - 1);
        unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
        if (rest > half || (rest == half && (q & 1))) q++;
    }
    int n = 0;
    if (bits >> 63) out[n++] = '-';
    uint64_t whole = q / kPowersOfTen[places];
    uint64_t fraction = q % kPowersOfTen[places];
    n += static_cast<int>(std::to_chars(out + n, out + n + 21, whole).ptr - (out + n));
    if (places > 0) {
        out[n++] = '.';
        for (int i = places - 1; i >= 0; i--) {
            out[n + i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        n += places;
    }
    return n;
}

} // namespace

int ovPrintFixedPlaces(char* out, double value, int places) {
    if (places >= 0 && places <= 6 && std::isfinite(value)) {
        int n = printSmallFixed(out, value, places);
        if (n >= 0) return n;
    }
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
