// Numbers read from the start of a string, and newline sanitization of a string's lines.
#include <cstdlib>

#include "foundation/buffer_iterator.h"
#include "foundation/cstring.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

int64_t parseSigned(const OvString* string, int64_t min, int64_t max) {
    OvBufferIterator it;
    ovInitBufferIterator(&it, string->buffer);
    ovLocateBufferStart(&it);
    int64_t value = 0;
    ovParseBufferInt(&it, &value, 0, min, max);
    ovClearBufferIterator(&it);
    return value;
}

uint64_t parseUnsigned(const OvString* string, uint64_t max) {
    OvBufferIterator it;
    ovInitBufferIterator(&it, string->buffer);
    ovLocateBufferStart(&it);
    uint64_t value = 0;
    ovParseBufferUInt(&it, &value, 0, max);
    ovClearBufferIterator(&it);
    return value;
}

} // namespace

int8_t ovParseStringInt8(const OvString* s) {
    return static_cast<int8_t>(parseSigned(s, INT8_MIN, INT8_MAX));
}
int16_t ovParseStringInt16(const OvString* s) {
    return static_cast<int16_t>(parseSigned(s, INT16_MIN, INT16_MAX));
}
int32_t ovParseStringInt32(const OvString* s) {
    return static_cast<int32_t>(parseSigned(s, INT32_MIN, INT32_MAX));
}
int64_t ovParseStringInt64(const OvString* s) {
    return parseSigned(s, INT64_MIN, INT64_MAX);
}
uint8_t ovParseStringUInt8(const OvString* s) {
    return static_cast<uint8_t>(parseUnsigned(s, UINT8_MAX));
}
uint16_t ovParseStringUInt16(const OvString* s) {
    return static_cast<uint16_t>(parseUnsigned(s, UINT16_MAX));
}
uint32_t ovParseStringUInt32(const OvString* s) {
    return static_cast<uint32_t>(parseUnsigned(s, UINT32_MAX));
}
uint64_t ovParseStringUInt64(const OvString* s) {
    return parseUnsigned(s, UINT64_MAX);
}

/*
 * Only the first 20 bytes count: they go into a terminated copy that the C-locale atof
 * reads, whatever locale the process runs in.
 */
double ovParseStringDouble(const OvString* string) {
    int64_t length = string->buffer->range.length;
    if (length > 20) length = 20;
    auto* text = static_cast<char*>(ovMallocOrFail(static_cast<size_t>(length) + 1));
    if (length > 0) {
        OvBufferIterator it;
        ovInitBufferIterator(&it, string->buffer);
        ovLocateBufferStart(&it);
        ovReadBufferBytes(&it, text, length, false);
        ovClearBufferIterator(&it);
    }
    text[length] = 0;
    double value = ovParseCDouble(text);
    std::free(text);
    return value;
}

float ovParseStringFloat(const OvString* string) {
    return static_cast<float>(ovParseStringDouble(string));
}

/*
 * Every line end, of whatever kind, becomes the one the encoding names: the text is read
 * line by line and written again with that line end between the lines.
 */
OvString* ovNewStringWithNewlineSanitization(const OvString* string, int32_t encoding) {
    OvBuffer* output = ovNewBuffer(false);
    output->newlineEncoding = encoding;
    OvBufferIterator out;
    ovInitBufferIterator(&out, output);
    ovLocateBufferEnd(&out);
    OvBufferIterator in;
    ovInitBufferIterator(&in, string->buffer);
    bool first = true;
    for (bool more = ovLocateBufferStart(&in); more; more = !ovIsBufferIteratorAtEnd(&in)) {
        OvString* line = ovParseBufferLine(&in, false);
        if (!first) ovWriteBufferNewLine(&out);
        ovWriteBufferString(&out, line);
        ovDelete(line);
        first = false;
    }
    ovClearBufferIterator(&in);
    ovClearBufferIterator(&out);
    OvString* result = ovNewStringWithBufferExtraction(output, 0, -1);
    ovRelease(output);
    return result;
}
