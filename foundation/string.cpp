/*
 * Gives strings their life cycle, read access, comparison and appending by delegating to the
 * buffer each one owns. Creation from bytes or from a range goes through presentString, which
 * loads the range before newStringOverBuffer wraps it, while an empty string skips the loading.
 * Formatted text is printed into malloc memory that the new string then takes over. Appending
 * changes the target's buffer in place and leaves the source string with its owner.
 */
#include "foundation/string.h"

#include <cstdlib>
#include <cstring>

#include "foundation/buffer_iterator.h"
#include "foundation/cstring.h"

OvTypeInfo ovStringType = OV_TYPE_INFO(OvString, ovDestructString, 0);

namespace {

/*
 * Takes the buffer, also when memory for the string runs out.
 */
OvString* newStringOverBuffer(OvBuffer* buffer) {
    // Callers hand over their reference, so a failed allocation below must release it here; on
    // success ovDestructString does that later.
    OvOnFailure dropBuffer{[&] { ovRelease(buffer); }};
    auto* string = ovNewStructOf<OvString>(&ovStringType);
    string->buffer = buffer;
    return string;
}

/*
 * Every string's bytes are present from the start, so that later reads never fill parts
 * and an extraction shares its source's blocks at once.
 */
OvString* presentString(OvBuffer* buffer) {
    {
        // The inner block ends this guard before newStringOverBuffer sets its own; with both
        // active, one failure would release the buffer twice.
        OvOnFailure dropBuffer{[&] { ovRelease(buffer); }};
        ovCacheBufferRange(buffer, buffer->range.origin, buffer->range.length);
    }
    return newStringOverBuffer(buffer);
}

} // namespace

void ovDestructString(void* record) {
    ovRelease(static_cast<OvString*>(record)->buffer);
}

// ---------------------------------------------------------------------------------------
// Creation.

OvString* ovNewString() {
    return newStringOverBuffer(ovNewBuffer(false));
}

OvString* ovNewStringWithMutableUTF8Buffer(char* bytes, int64_t length, OvDataDestructor cleanup) {
    return presentString(ovNewBufferWithMutableData(bytes, length, cleanup));
}

OvString* ovNewStringWithArguments(const char* format, va_list args) {
    char* text = ovAllocVSprintf(false, format, args);
    // The length stops at the first NUL, so a zero byte printed through %c cuts the text there.
    size_t length = std::strlen(text);
    if (length == 0) {
        // No buffer takes over an empty text, so it is freed here; otherwise std::free goes along
        // as the cleanup.
        std::free(text);
        return ovNewString();
    }
    return ovNewStringWithMutableUTF8Buffer(text, static_cast<int64_t>(length), std::free);
}

OvString* ovNewStringWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    OvString* string = ovNewStringWithArguments(format, args);
    va_end(args);
    return string;
}

OvString* ovNewStringExtraction(const OvString* string, int64_t offset, int64_t length) {
    return ovNewStringWithBufferExtraction(string->buffer, offset, length);
}

OvString* ovNewStringWithBufferExtraction(OvBuffer* buffer, int64_t offset, int64_t length) {
    return presentString(ovNewBufferExtraction(buffer, offset, length));
}

// ---------------------------------------------------------------------------------------
// Access.

uint8_t ovGetStringByte(const OvString* string, int64_t index) {
    const OvBuffer* buffer = string->buffer;
    // Length 5 accepts indexes 0 to 4. A 0 result can also be a real zero byte, so it doesn't
    // prove that the index was outside.
    if (index < 0 || index >= buffer->range.length) return 0;
    // Buffer positions count from the range's origin: with origin 100, index 3 reads position 103.
    return ovGetBufferByteAtIndex(string->buffer, buffer->range.origin + index);
}

const char* ovGetStringUTF8Pointer(const OvString* string) {
    static const char empty[] = "";
    int64_t length = string->buffer->range.length;
    if (length == 0) return empty;
    // One byte more than the length, for the terminator written below.
    auto* text = static_cast<char*>(ovMallocTmp(static_cast<uint64_t>(length) + 1));
    ovCopyBufferBytes(string->buffer, text);
    text[length] = 0;
    return text;
}

// ---------------------------------------------------------------------------------------
// Comparison.

bool ovEqualStrings(const OvString* a, const OvString* b, bool caseSensitive) {
    return ovEqualBuffers(a->buffer, b->buffer, caseSensitive);
}

bool ovEqualStringToUTF8CString(const OvString* string, const char* text, bool caseSensitive) {
    return ovEqualBufferToData(string->buffer, text, static_cast<int64_t>(std::strlen(text)),
                               caseSensitive);
}

// ---------------------------------------------------------------------------------------
// Appending.

void ovAppendString(OvString* string, const OvString* other) {
    ovAppendBuffer(string->buffer, other->buffer);
}

void ovAppendStringChar(OvString* string, char character) {
    OvBufferIterator it;
    ovInitBufferIterator(&it, string->buffer);
    // The iterator has to stand at the end before the write, so that the character lands after the
    // existing bytes.
    ovLocateBufferEnd(&it);
    ovWriteBufferBytes(&it, &character, 1, true, true);
    ovClearBufferIterator(&it);
}

void ovAppendStringArguments(OvString* string, const char* format, va_list args) {
    // The text is formatted completely before the target changes, so a failure while formatting
    // leaves the target as it was.
    OvString* text = ovNewStringWithArguments(format, args);
    OvOnFailure dropText{[&] { ovDelete(text); }};
    ovAppendString(string, text);
    // The guard covers only a failing append; the normal path has to delete the temporary string
    // itself.
    ovDelete(text);
}

void ovAppendStringFormat(OvString* string, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ovAppendStringArguments(string, format, args);
    va_end(args);
}

std::string ovCopyStringBytes(const OvString* string) {
    // Sized up front because the copy writes straight into the string's storage; zero bytes inside
    // the text are kept.
    std::string bytes(static_cast<size_t>(ovGetStringByteSize(string)), '\0');
    if (!bytes.empty()) ovCopyBufferBytes(string->buffer, bytes.data());
    return bytes;
}
