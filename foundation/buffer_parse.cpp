// Parsing steps of the buffer iterator: lines, tokens, delimiters and decimal numbers.
// They scan the present bytes part by part, count the line endings they pass and return
// strings that share the buffer's bytes.
#include <cstring>

#include "foundation/buffer_internal.h"
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"

namespace {

/*
 * A string over the absolute range [start, end). Making it present may split the sparse
 * part the iterator stands on (bytes beyond those scanned), which would leave the
 * iterator's offset outside its shrunken part; the iterator is then located again.
 */
OvString* newStringOver(OvBufferIterator* it, int64_t start, int64_t end) {
    int64_t position = ovGetBufferIteratorLocation(it);
    OvBuffer* buffer = it->buffer;
    int64_t origin = buffer->range.origin;
    int64_t bufferEnd = ovGetBufferEnd(buffer);
    if (start < origin) start = origin;
    if (end > bufferEnd) end = bufferEnd;
    if (end < start) end = start;
    OvString* string =
        ovNewStringWithBufferExtraction(buffer, start - buffer->range.origin, end - start);
    OvBufferPart* part = ovCurrentBufferPart(it);
    if (part && it->offset >= part->byteSize) ovLocateBufferAbsoluteIndex(it, position);
    return string;
}

bool isDigit(uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

/*
 * Advances over bytes for which `stop` is false; counts the line endings passed.
 */
template <typename Stop> void scanUntil(OvBufferIterator* it, Stop stop) {
    bool cr = false;
    const uint8_t* bytes;
    for (int64_t n; (n = ovBufferSpan(it, &bytes)) > 0;) {
        int64_t k = 0;
        while (k < n && !stop(bytes[k]))
            k++;
        it->lineNumber += ovCountLineEnds(bytes, k, &cr);
        ovAdvanceBufferSpan(it, k);
        if (k < n) return;
    }
}

} // namespace

void ovSkipBufferWhitespace(OvBufferIterator* iterator) {
    scanUntil(iterator, [](uint8_t b) { return b > 32; });
}

void ovSkipBufferDelimiter(OvBufferIterator* iterator) {
    const uint8_t* bytes;
    if (ovBufferSpan(iterator, &bytes) == 0) return;
    if (*bytes <= 32)
        ovSkipBufferWhitespace(iterator);
    else
        ovAdvanceBufferSpan(iterator, 1);
}

namespace {

/*
 * The first CR or LF in bytes [k, n), or n. The bytes are searched a window at a time, LF
 * first and then CR before it, so that both searches are memchr's and a text of CR endings
 * is not searched to the end of the part for an LF at every line.
 */
int64_t findLineEnd(const uint8_t* bytes, int64_t k, int64_t n) {
    constexpr int64_t WINDOW = 1024;
    while (k < n) {
        int64_t w = n - k < WINDOW ? n - k : WINDOW;
        const void* lf = std::memchr(bytes + k, '\n', static_cast<size_t>(w));
        int64_t stop = lf ? static_cast<const uint8_t*>(lf) - bytes : k + w;
        const void* cr = std::memchr(bytes + k, '\r', static_cast<size_t>(stop - k));
        if (cr) return static_cast<const uint8_t*>(cr) - bytes;
        if (lf) return stop;
        k += w;
    }
    return n;
}

/*
 * The span a line scan reads on. A line reader goes on to the next lines, so a part that is
 * not present yet is filled a read-ahead at a time rather than one page at a time (a page
 * per read and per part split was most of the time of reading a large file's lines).
 */
int64_t lineSpan(OvBufferIterator* it, const uint8_t** bytes) {
    constexpr int64_t READ_AHEAD = 64 * 1024;
    OvBufferPart* part = ovCurrentBufferPart(it);
    if (part && !part->block && it->offset >= 0 && it->offset < part->byteSize)
        ovFillBufferPart(it, READ_AHEAD);
    return ovBufferSpan(it, bytes);
}

/*
 * Scans one line part by part, with positions counted from where the scan began (finding the
 * absolute one walks the buffer's tree, and only a caller that makes a string needs it). A
 * CR leaves a pending flag so that an LF right after it, also at the start of the next part,
 * belongs to the same ending; the line count grows once per ending. With a sink, each span's
 * share of the line goes to it as it is passed; a line start that moves (past an empty line
 * skipped) moves only while nothing has been handed over. Gives the line's start and end.
 */
void scanLine(OvBufferIterator* iterator, bool skipEmpty, OvByteSink sink, void* context,
              int64_t* start, int64_t* end) {
    int64_t lineStart = 0, passed = 0;
    int64_t lineEnd = 0;
    bool found = false;
    bool pendingCR = false;
    const uint8_t* bytes;
    for (int64_t n; (n = lineSpan(iterator, &bytes)) > 0;) {
        int64_t position = passed;
        bool wasFound = found;
        int64_t k = 0;
        while (k < n) {
            if (pendingCR) {
                pendingCR = false;
                if (bytes[k] == '\n') {
                    k++;
                    if (!found) lineStart = position + k;
                    if (found) break;
                    continue;
                }
                if (found) break;
            }
            k = findLineEnd(bytes, k, n);
            if (k == n) break;
            uint8_t b = bytes[k];
            iterator->lineNumber++;
            if (!skipEmpty || position + k > lineStart) {
                lineEnd = position + k;
                found = true;
            }
            k++;
            if (!found) lineStart = position + k;
            if (b == '\r') {
                pendingCR = true;
                continue;
            }
            if (found) break;
        }
        if (sink && !wasFound) {
            int64_t from = lineStart > position ? lineStart : position;
            int64_t to = found ? lineEnd : position + k;
            if (to > from) sink(context, bytes + (from - position), to - from);
        }
        ovAdvanceBufferSpan(iterator, k);
        passed += k;
        if (found && k < n) break;
        if (found && !pendingCR) break;
    }
    if (!found) lineEnd = passed;
    if (lineEnd < lineStart) lineEnd = lineStart;
    *start = lineStart;
    *end = lineEnd;
}

} // namespace

OvString* ovParseBufferLine(OvBufferIterator* iterator, bool skipEmpty) {
    int64_t base = ovGetBufferIteratorLocation(iterator);
    int64_t start = 0, end = 0;
    scanLine(iterator, skipEmpty, nullptr, nullptr, &start, &end);
    return newStringOver(iterator, base + start, base + end);
}

void ovParseBufferLineBytes(OvBufferIterator* iterator, bool skipEmpty, OvByteSink sink,
                            void* context) {
    int64_t start = 0, end = 0;
    scanLine(iterator, skipEmpty, sink, context, &start, &end);
}

OvString* ovParseBufferRemainder(OvBufferIterator* iterator) {
    return newStringOver(iterator, ovGetBufferIteratorLocation(iterator),
                         ovGetBufferEnd(iterator->buffer));
}

OvString* ovParseBufferToken(OvBufferIterator* iterator) {
    int64_t start = ovGetBufferIteratorLocation(iterator);
    scanUntil(iterator, [](uint8_t b) { return b <= 32; });
    OvString* token = newStringOver(iterator, start, ovGetBufferIteratorLocation(iterator));
    ovSkipBufferWhitespace(iterator);
    return token;
}

OvString* ovParseBufferTokenWithDelimiter(OvBufferIterator* iterator, uint8_t delimiter,
                                          bool skipWhitespace) {
    int64_t start = ovGetBufferIteratorLocation(iterator);
    bool cr = false;
    bool hit = false;
    const uint8_t* bytes;
    for (int64_t n; (n = ovBufferSpan(iterator, &bytes)) > 0;) {
        const void* at = std::memchr(bytes, delimiter, static_cast<size_t>(n));
        int64_t k = at ? static_cast<const uint8_t*>(at) - bytes : n;
        iterator->lineNumber += ovCountLineEnds(bytes, at ? k + 1 : k, &cr);
        ovAdvanceBufferSpan(iterator, k);
        if (at) {
            hit = true;
            break;
        }
    }
    OvString* token = newStringOver(iterator, start, ovGetBufferIteratorLocation(iterator));
    if (hit) {
        ovIterateBuffer(iterator, 1);
        if (skipWhitespace) ovSkipBufferWhitespace(iterator);
    }
    return token;
}

OvString* ovParseBufferPathComponent(OvBufferIterator* iterator) {
    int64_t start = ovGetBufferIteratorLocation(iterator);
    scanUntil(iterator, [](uint8_t b) { return b == '/' || b == '\\'; });
    return newStringOver(iterator, start, ovGetBufferIteratorLocation(iterator));
}

/*
 * value x 10 + digit, saturating at max. The test is done on the exact result: comparing
 * with the previous value misses wrap-arounds that land above it (twenty digits can wrap
 * past 2^64 and still come out larger).
 */
int64_t ovParseBufferUInt(OvBufferIterator* iterator, uint64_t* out, uint64_t maxDigits,
                          uint64_t max) {
    uint64_t value = 0;
    int64_t digits = 0;
    const uint8_t* bytes;
    bool more = true;
    for (int64_t n; more && (n = ovBufferSpan(iterator, &bytes)) > 0;) {
        int64_t k = 0;
        while (k < n) {
            if (maxDigits != 0 && static_cast<uint64_t>(digits) >= maxDigits) break;
            if (!isDigit(bytes[k])) break;
            uint64_t next;
            if (__builtin_mul_overflow(value, 10u, &next) ||
                __builtin_add_overflow(next, static_cast<uint64_t>(bytes[k] - '0'), &next) ||
                next > max)
                next = max;
            value = next;
            digits++;
            k++;
        }
        ovAdvanceBufferSpan(iterator, k);
        more = k == n;
    }
    *out = value;
    return digits;
}

/*
 * A minus sign makes the digits saturate at the magnitude of min, computed without
 * negating min itself (the negation of the smallest int64 does not exist).
 */
int64_t ovParseBufferInt(OvBufferIterator* iterator, int64_t* out, uint64_t maxDigits, int64_t min,
                         int64_t max) {
    const uint8_t* bytes;
    *out = 0;
    if (ovBufferSpan(iterator, &bytes) == 0) return 0;
    bool negative = false;
    int64_t signs = 0;
    if (*bytes == '+' || *bytes == '-') {
        negative = *bytes == '-';
        signs = 1;
        ovAdvanceBufferSpan(iterator, 1);
        if (maxDigits == 1) return 1; // the sign took the only digit allowed
        if (maxDigits > 1) maxDigits--;
    }
    uint64_t limit;
    if (negative)
        limit = min < 0 ? static_cast<uint64_t>(-(min + 1)) + 1u : 0u;
    else
        limit = max > 0 ? static_cast<uint64_t>(max) : 0u;
    uint64_t magnitude = 0;
    int64_t digits = ovParseBufferUInt(iterator, &magnitude, maxDigits, limit);
    if (!negative)
        *out = static_cast<int64_t>(magnitude);
    else if (magnitude == static_cast<uint64_t>(INT64_MAX) + 1u)
        *out = INT64_MIN;
    else
        *out = -static_cast<int64_t>(magnitude);
    return digits + signs;
}
