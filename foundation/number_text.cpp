// Numbers in the digits printf gives them, through std::to_chars.
#include "foundation/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kPowersOfTen[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

/*
 * The two digits of 0..99.
 */
constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                          "25262728293031323334353637383940414243444546474849"
                          "50515253545556575859606162636465666768697071727374"
                          "75767778798081828384858687888990919293949596979899";

void putPair(char* out, uint32_t value) {
    std::memcpy(out, kPairs + 2 * value, 2);
}

/*
 * Below 2^43 a double is m * 2^-s with a 53-bit m and s >= 10, so value * 10^places is
 * m * 10^places / 2^s: an integer of at most 73 bits divided by a power of two, whose
 * quotient (below 2^63) and remainder are exact. The remainder against half the divisor
 * rounds the quotient as printf rounds the exact value, a tie to the even neighbour:
 * value * 10^places rounded, without its sign. False for a larger value.
 */
bool roundFixed(double value, int places, uint64_t* rounded) {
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
    if (s < 10) return false;
    unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kPowersOfTen[places];
    uint64_t q;
    if (s >= 75) {
        q = 0; // scaled < 2^73 is below half the divisor
    } else {
        q = static_cast<uint64_t>(scaled >> s);
        unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << s) - 1);
        unsigned __int128 half = static_cast<unsigned __int128>(1) << (s - 1);
        q += static_cast<uint64_t>((rest > half) | ((rest == half) & (q & 1)));
    }
    *rounded = q;
    return true;
}

/*
 * The value printed from its rounded digits (roundFixed); -1 for a value too large for
 * those.
 */
int printSmallFixed(char* out, double value, int places) {
    uint64_t q;
    if (!roundFixed(value, places, &q)) return -1;
    int n = 0;
    if (std::signbit(value)) out[n++] = '-';
    // Six places by a constant, which the compiler divides by multiplying.
    uint64_t whole = places == 6 ? q / 1000000 : q / kPowersOfTen[places];
    auto fraction = static_cast<uint32_t>(places == 6 ? q % 1000000 : q % kPowersOfTen[places]);
    if (whole < 10) {
        out[n++] = static_cast<char>('0' + whole);
    } else if (whole < 100) {
        putPair(out + n, static_cast<uint32_t>(whole));
        n += 2;
    } else if (whole < 1000) {
        out[n] = static_cast<char>('0' + whole / 100);
        putPair(out + n + 1, static_cast<uint32_t>(whole % 100));
        n += 3;
    } else if (whole < 10000) {
        putPair(out + n, static_cast<uint32_t>(whole / 100));
        putPair(out + n + 2, static_cast<uint32_t>(whole % 100));
        n += 4;
    } else {
        n += static_cast<int>(std::to_chars(out + n, out + n + 21, whole).ptr - (out + n));
    }
    if (places == 6) {
        out[n] = '.';
        putPair(out + n + 1, fraction / 10000);
        putPair(out + n + 3, fraction / 100 % 100);
        putPair(out + n + 5, fraction % 100);
        return n + 7;
    }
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

/*
 * Six places of a value below 10000 from its rounded digits, put together in a register
 * and stored whole into both places (16 bytes each; the text is at most 12): the memo's
 * copy of bytes just stored one or two at a time would wait for those stores to land.
 * Returns -1 for a larger value.
 */
int printShortSix(char* out, char* copy, uint64_t rounded, bool negative) {
    uint64_t whole = rounded / 1000000;
    if (whole >= 10000) return -1;
    auto fraction = static_cast<uint32_t>(rounded % 1000000);
    auto pair = [](uint32_t value) {
        uint16_t digits;
        std::memcpy(&digits, kPairs + 2 * value, 2);
        return uint64_t{digits};
    };
    // Little-endian: the first character in the lowest byte.
    uint64_t point = '.' | pair(fraction / 10000) << 8 | pair(fraction / 100 % 100) << 24 |
                     pair(fraction % 100) << 40;
    auto high = static_cast<uint32_t>(whole / 100), low = static_cast<uint32_t>(whole % 100);
    uint64_t head = high >= 10  ? pair(high) | pair(low) << 16
                    : high > 0  ? ('0' + high) | pair(low) << 8
                    : low >= 10 ? pair(low)
                                : '0' + low;
    int n = high >= 10 ? 4 : high > 0 ? 3 : low >= 10 ? 2 : 1;
    if (negative) {
        head = '-' | head << 8;
        n++;
    }
    unsigned __int128 text = head | static_cast<unsigned __int128>(point) << (8 * n);
    std::memcpy(out, &text, sizeof text);
    std::memcpy(copy, &text, sizeof text);
    return n + 7;
}

} // namespace

/*
 * The exports print the same few values again and again (colours, a cell's corner, a
 * scale of 1, the coordinates of a row), so the last text of each of a few hundred values
 * is kept by its bits, per thread.
 */
int ovPrintFixed(char* out, double value) {
    struct Memo {
        uint64_t bits;
        char text[23];
        uint8_t size; // 0 while empty
    };
    static thread_local Memo memos[512];
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Memo& memo = memos[(bits * 0x9E3779B97F4A7C15u) >> 55];
    if (memo.bits == bits && memo.size) {
        std::memcpy(out, memo.text, sizeof memo.text);
        return memo.size;
    }
    uint64_t rounded;
    if (roundFixed(value, 6, &rounded)) { // false for what is not finite, too
        int n = printShortSix(out, memo.text, rounded, std::signbit(value));
        if (n > 0) {
            memo.bits = bits;
            memo.size = static_cast<uint8_t>(n);
            return n;
        }
    }
    int n = ovPrintFixedPlaces(out, value, 6);
    if (n <= static_cast<int>(sizeof memo.text)) {
        memo.bits = bits;
        std::memcpy(memo.text, out, static_cast<size_t>(n));
        memo.size = static_cast<uint8_t>(n);
    }
    return n;
}

/*
 * std::to_chars in fixed form with a precision prints the exact decimal value of the
 * double rounded to that many places, as glibc's printf does; only the words for the
 * values that are not numbers differ in spelling between libraries, so those are written
 * here.
 */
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
