// Feeds arbitrary bytes through a buffer of several parts and runs the parsing steps the
// readers use (lines, tokens, numbers), newline conversion and the unescaping decoders.
#include <cstdint>
#include <cstring>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "tests/fuzz/fuzz_buffer.h"

namespace {

// Walks the buffer line by line with one iterator and each line's own buffer with a second,
// trapping on a broken rule. Tokens and lines are deleted as soon as they are parsed, so only the
// positions, line numbers and parsed values are judged.
void parseAll(OvBuffer* buffer) {
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    uint64_t lastLine = 0;
    while (!ovIsBufferIteratorAtEnd(&it)) {
        int64_t before = ovGetBufferIteratorLocation(&it);
        OvString* line = ovParseBufferLine(&it, true);
        // Equal numbers pass; only a line number that goes backwards traps.
        if (it.lineNumber < lastLine) __builtin_trap();
        lastLine = it.lineNumber;
        OvBufferIterator in;
        ovInitBufferIterator(&in, line->buffer);
        ovLocateBufferStart(&in);
        while (!ovIsBufferIteratorAtEnd(&in)) {
            int64_t value;
            uint64_t unsignedValue;
            int64_t start = ovGetBufferIteratorLocation(&in);
            ovParseBufferInt(&in, &value, 0, INT32_MIN, INT32_MAX);
            // This must hold even where no number stands at the position, since the fallback 0
            // lies within the range, as 3 does within 0 to 255 below.
            if (value < INT32_MIN || value > INT32_MAX) __builtin_trap();
            ovParseBufferUInt(&in, &unsignedValue, 3, 255);
            if (unsignedValue > 255) __builtin_trap();
            ovDelete(ovParseBufferToken(&in));
            ovDelete(ovParseBufferTokenWithDelimiter(&in, '=', true));
            ovSkipBufferDelimiter(&in);
            // When none of the steps above consumed anything, one forced step keeps this loop from
            // spinning on the same position.
            if (ovGetBufferIteratorLocation(&in) == start && !ovIsBufferIteratorAtEnd(&in))
                ovIterateBuffer(&in, 1);
        }
        // The inner iterator works on the line's buffer, so it is cleared before the line is
        // deleted.
        ovClearBufferIterator(&in);
        ovDelete(line);
        if (ovGetBufferIteratorLocation(&it) == before && !ovIsBufferIteratorAtEnd(&it))
            __builtin_trap(); // a line step that does not move would loop for ever
    }
    ovClearBufferIterator(&it);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovStartRuntime();
    OvBuffer* buffer = fuzzBufferInParts(data, size, 7);
    parseAll(buffer);

    OvString* text = ovNewStringWithBufferExtraction(buffer, 0, -1);
    ovDelete(ovNewStringCUnescaped(text));
    ovDelete(ovNewStringXMLDecoded(text));
    ovDelete(ovNewStringEPSDecoded(text));
    OvString* escaped = ovNewStringCEscaped(text);
    OvString* back = ovNewStringCUnescaped(escaped);
    // Unescaping alone may meet malformed escapes, so its result above is just discarded; escaping
    // first and then unescaping must restore the text exactly.
    if (!ovEqualStrings(back, text, true)) __builtin_trap();
    ovDelete(back);
    ovDelete(escaped);
    for (int32_t encoding = 0; encoding < 4; encoding++)
        ovDelete(ovNewStringWithNewlineSanitization(text, encoding));
    // The numbers are ignored: arbitrary text has no expected value, so these calls only have to
    // return.
    ovParseStringInt64(text);
    ovParseStringUInt64(text);
    ovParseStringDouble(text);
    ovDelete(text);
    ovRelease(buffer);
    ovCollectGarbage();
    return 0;
}
