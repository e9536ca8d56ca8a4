// The text type: UTF-8 bytes held in a buffer, so that a string made from part of a file or
// of another string shares the bytes. Every string's bytes are present once it exists.
// Also the escapes of the file and output formats, path splitting and number parsing.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>

#include "foundation/buffer.h"

// A pooled record, not counted: ended with ovDelete, which releases the buffer.
struct OvString {
    OvBuffer* buffer; // the bytes, without terminator; the length is the range's length
};

extern OvTypeInfo ovStringType;

// Creation: each returns a new string (ovDelete it).
OvString* ovNewString();
// Takes over bytes; cleanup(bytes) runs when the last part sharing them goes.
OvString* ovNewStringWithMutableUTF8Buffer(char* bytes, int64_t length, OvDataDestructor cleanup);
OvString* ovNewStringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
OvString* ovNewStringWithArguments(const char* format, va_list args);
// Shares a byte range. A negative offset counts from the end; a negative length ends the
// range that many bytes minus one before the end (0, -1 is the whole string).
OvString* ovNewStringExtraction(const OvString* string, int64_t offset, int64_t length);
// The same over any buffer (offsets relative to its range origin).
OvString* ovNewStringWithBufferExtraction(OvBuffer* buffer, int64_t offset, int64_t length);
void ovDestructString(void* string);

// Access.
inline bool ovIsStringEmpty(const OvString* string) {
    return string->buffer->range.length == 0;
}
// The string's bytes in a std::string of their own, for parsers that read plain text.
std::string ovCopyStringBytes(const OvString* string);

inline uint64_t ovGetStringByteSize(const OvString* string) {
    return static_cast<uint64_t>(string->buffer->range.length);
}
uint8_t ovGetStringByte(const OvString* string, int64_t index); // 0 outside the string
// A fresh NUL-terminated copy in temporary memory (a static "" for an empty string).
const char* ovGetStringUTF8Pointer(const OvString* string);

// Comparison.
bool ovEqualStrings(const OvString* a, const OvString* b, bool caseSensitive);
bool ovEqualStringToUTF8CString(const OvString* string, const char* text, bool caseSensitive);

// Appending in place; bytes from buffers are shared, not copied.
void ovAppendString(OvString* string, const OvString* other);
void ovAppendStringChar(OvString* string, char character);
void ovAppendStringFormat(OvString* string, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ovAppendStringArguments(OvString* string, const char* format, va_list args);

// Escaping: each returns a new string.
OvString* ovNewStringCEscaped(const OvString* string);
// The bytes ovNewStringCEscaped gives for these bytes, written to out (room for twice
// length); returns how many there are.
int64_t ovCEscapeBytes(const void* bytes, int64_t length, void* out);
OvString* ovNewStringCUnescaped(const OvString* string);
// The bytes ovNewStringCUnescaped gives for these bytes, written to out (room for length
// bytes; it may be the input itself); returns how many there are.
int64_t ovCUnescapeBytes(const void* bytes, int64_t length, void* out);
OvString* ovNewStringXMLEncoded(const OvString* string);
// The entity ovNewStringXMLEncoded writes for byte ("&lt;" and the like), or null for a
// byte that stands for itself.
const char* ovXMLEntity(uint8_t byte);
OvString* ovNewStringXMLDecoded(const OvString* string);
OvString* ovNewStringEPSEncoded(const OvString* string);
OvString* ovNewStringEPSDecoded(const OvString* string);

// Paths. The separator is the slash, or the backslash in a text without slash.
OvString* ovNewStringWithBasenameOfPath(const OvString* path); // file name without suffix
OvString* ovNewStringWithParentOfPath(const OvString* path);
OvString* ovNewStringWithSuffixOfPath(const OvString* path); // empty without a full stop
// Index of the last separator, OV_INVALID_INDEX without one.
int64_t ovGetStringLastPathSeparatorIndex(const OvString* path);

// Numbers, from the first byte, saturating at the type's limits (0 without a number).
int8_t ovParseStringInt8(const OvString* string);
int16_t ovParseStringInt16(const OvString* string);
int32_t ovParseStringInt32(const OvString* string);
int64_t ovParseStringInt64(const OvString* string);
uint8_t ovParseStringUInt8(const OvString* string);
uint16_t ovParseStringUInt16(const OvString* string);
uint32_t ovParseStringUInt32(const OvString* string);
uint64_t ovParseStringUInt64(const OvString* string);
// The first 20 bytes in the C locale.
float ovParseStringFloat(const OvString* string);
double ovParseStringDouble(const OvString* string);

// The lines joined by newlines of the encoding (OvNewlineEncoding).
OvString* ovNewStringWithNewlineSanitization(const OvString* string, int32_t encoding);
