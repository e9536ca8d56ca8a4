// Small operations on NUL-terminated UTF-8 texts: comparison, formatted printing into
// fresh memory, hexadecimal texts and number parsing. Formatting and parsing always use the
// C locale, whatever locale the process has set, so files and outputs read the same everywhere.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <locale.h>

// Comparison. Compares `length` bytes; length 0 measures both texts, and texts of different
// lengths differ. Without case sensitivity the ASCII letters compare without case; bytes of
// 128 and above are not letters (as in the C locale) and compare exactly.
bool ovEqualUTF8CStrings(const char* a, const char* b, uint64_t length, bool caseSensitive);

// One code point of UTF-8 from `text` (`available` bytes, at least 1), its byte count in
// *length. A sequence that is not well-formed UTF-8 (overlong, a surrogate, beyond U+10FFFF,
// cut short) gives -1 with a length of 1, so that a reader moves on by one byte.
int32_t ovDecodeUTF8CodePoint(const char* text, uint64_t available, uint64_t* length);

// Formatting by the printf rules into fresh memory, always NUL-terminated: temporary memory
// (valid until the next ovCollectGarbage) when useTemporary is true, else malloc (the caller
// frees). A format that cannot be printed gives an empty text.
char* ovAllocSprintf(bool useTemporary, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
char* ovAllocVSprintf(bool useTemporary, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// While it lives, the calling thread formats and parses in the C locale; the thread's own
// locale comes back when it goes. Other threads (and the user interface) are not touched.
struct OvCLocaleScope {
    OvCLocaleScope();
    ~OvCLocaleScope();
    OvCLocaleScope(const OvCLocaleScope&) = delete;
    OvCLocaleScope& operator=(const OvCLocaleScope&) = delete;
    locale_t previous; // the thread's locale before, null when nothing was switched
};

// Parsing. atof semantics (leading white space skipped, 0 when no number starts the text),
// always in the C locale; a null text gives 0.
double ovParseCDouble(const char* text);

// Hexadecimal texts with lower-case digits, in temporary memory. The signed 8- and 16-bit
// forms print the value widened to 32 bits, so a negative value gives eight digits.
const char* ovPrintHex8(int8_t value);
const char* ovPrintHexU8(uint8_t value);
const char* ovPrintHex16(int16_t value);
const char* ovPrintHexU16(uint16_t value);
const char* ovPrintHex32(uint32_t value);
const char* ovPrintHex64(uint64_t value); // high word first
// 128 bits as two 64-bit halves, low half first; printed most significant word first.
const char* ovPrintHex128(uint64_t low, uint64_t high);
// 256 bits as four 64-bit words, least significant first; printed most significant first.
const char* ovPrintHex256(uint64_t w0, uint64_t w1, uint64_t w2, uint64_t w3);
