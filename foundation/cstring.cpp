#include "foundation/cstring.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "foundation/assert.h"
#include "foundation/runtime.h"

namespace {

/*
 * The C locale object, made once. glibc hands out a static object for "C", so nothing
 * needs to be freed at exit.
 */
locale_t cLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

/*
 * Letter test and lowering of the C locale, spelled out so that bytes of 128 and above are
 * well defined (the <cctype> functions take an int that must fit unsigned char or be EOF,
 * and a plain char of such a byte is negative here).
 */
inline unsigned char lowerCByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

char* allocBytes(bool useTemporary, uint64_t size) {
    return static_cast<char*>(useTemporary ? ovMallocTmp(size) : ovMallocOrFail(size));
}

} // namespace

// uselocale only touches this thread, so a locale chosen for the user interface stays in
// force elsewhere.
OvCLocaleScope::OvCLocaleScope() : previous(static_cast<locale_t>(nullptr)) {
    if (locale_t c = cLocale()) previous = uselocale(c);
}

OvCLocaleScope::~OvCLocaleScope() {
    if (previous) uselocale(previous);
}

/*
 * Byte comparison, or comparison without case where only ASCII letters fold. The length
 * rule lets callers compare a counted piece of a text against part of another without
 * copying; length 0 means "whole texts".
 */
bool ovEqualUTF8CStrings(const char* a, const char* b, uint64_t length, bool caseSensitive) {
    OV_ASSERT(a && b && "ovEqualUTF8CStrings needs two texts");
    if (length == 0) {
        length = std::strlen(a);
        if (std::strlen(b) != length) return false;
        if (length == 0) return true;
    }
    if (caseSensitive) return std::memcmp(a, b, length) == 0;
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    for (uint64_t i = 0; i < length; i++) {
        if (lowerCByte(ua[i]) != lowerCByte(ub[i])) return false;
    }
    return true;
}

/*
 * Formats twice: once without a target to learn the length, then into a block of exactly
 * that size. Each pass walks its own copy of the argument list (a va_list may be walked only
 * once). An encoding error in the format gives an empty text rather than a null pointer, so
 * callers can always print or free the result.
 */
char* ovAllocVSprintf(bool useTemporary, const char* format, va_list args) {
    OvCLocaleScope locale;
    va_list measure;
    va_copy(measure, args);
    int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n < 0) {
        char* empty = allocBytes(useTemporary, 1);
        if (empty) empty[0] = 0;
        return empty;
    }
    char* text = allocBytes(useTemporary, static_cast<uint64_t>(n) + 1);
    if (!text) return nullptr;
    va_list print;
    va_copy(print, args);
    int written = std::vsnprintf(text, static_cast<size_t>(n) + 1, format, print);
    va_end(print);
    if (written < 0) text[0] = 0;
    return text;
}

/*
 * The lead byte gives the length; C0, C1 and F5 and above never start a sequence, and the
 * smallest value of each length rules out overlong forms.
 */
int32_t ovDecodeUTF8CodePoint(const char* text, uint64_t available, uint64_t* length) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    *length = 1;
    if (p[0] < 0x80) return p[0];
    uint64_t count = p[0] >= 0xF5 ? 0 : p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 ? 2 : 0;
    if (count == 0 || count > available) return -1;
    int32_t value = p[0] & (0x7F >> count);
    for (uint64_t i = 1; i < count; i++) {
        if ((p[i] & 0xC0) != 0x80) return -1;
        value = (value << 6) | (p[i] & 0x3F);
    }
    static constexpr int32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[count] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    *length = count;
    return value;
}

char* ovAllocSprintf(bool useTemporary, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = ovAllocVSprintf(useTemporary, format, args);
    va_end(args);
    return text;
}

double ovParseCDouble(const char* text) {
    if (!text) return 0.0;
    if (locale_t c = cLocale()) return strtod_l(text, nullptr, c);
    return std::strtod(text, nullptr);
}

const char* ovPrintHex8(int8_t value) {
    return ovAllocSprintf(true, "%02x", static_cast<uint32_t>(static_cast<int32_t>(value)));
}

const char* ovPrintHexU8(uint8_t value) {
    return ovAllocSprintf(true, "%02x", unsigned{value});
}

const char* ovPrintHex16(int16_t value) {
    return ovAllocSprintf(true, "%04x", static_cast<uint32_t>(static_cast<int32_t>(value)));
}

const char* ovPrintHexU16(uint16_t value) {
    return ovAllocSprintf(true, "%04x", unsigned{value});
}

const char* ovPrintHex32(uint32_t value) {
    return ovAllocSprintf(true, "%08x", value);
}

const char* ovPrintHex64(uint64_t value) {
    return ovAllocSprintf(true, "%08x%08x", static_cast<uint32_t>(value >> 32),
                          static_cast<uint32_t>(value));
}

const char* ovPrintHex128(uint64_t low, uint64_t high) {
    return ovAllocSprintf(true, "%08x%08x%08x%08x", static_cast<uint32_t>(high >> 32),
                          static_cast<uint32_t>(high), static_cast<uint32_t>(low >> 32),
                          static_cast<uint32_t>(low));
}

const char* ovPrintHex256(uint64_t w0, uint64_t w1, uint64_t w2, uint64_t w3) {
    return ovAllocSprintf(true, "%08x%08x%08x%08x%08x%08x%08x%08x", static_cast<uint32_t>(w3 >> 32),
                          static_cast<uint32_t>(w3), static_cast<uint32_t>(w2 >> 32),
                          static_cast<uint32_t>(w2), static_cast<uint32_t>(w1 >> 32),
                          static_cast<uint32_t>(w1), static_cast<uint32_t>(w0 >> 32),
                          static_cast<uint32_t>(w0));
}
