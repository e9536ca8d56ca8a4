// Writing steps of the buffer iterator and the whole-buffer operations built on them.
// Buffers and strings are written by sharing their memory blocks, never by copying.
#include <cstdlib>
#include <cstring>

#include "foundation/assert.h"
#include "foundation/buffer_internal.h"
#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

/*
 * Whether bytes written at the iterator can become a present part of their own at the end
 * of the buffer: it has no source, the iterator stands at its end, and its last part is
 * present (a sparse last part is left to the general path, which grows it).
 */
bool canAppendPart(const OvBufferIterator* iterator, int64_t n, OvTreeItem** last) {
    OvBuffer* buffer = iterator->buffer;
    int64_t end = ovGetBufferEnd(buffer);
    int64_t newEnd;
    if (buffer->source || iterator->parts.current || iterator->offset != end ||
        __builtin_add_overflow(end, n, &newEnd))
        return false;
    *last = buffer->range.length ? ovPreviousBufferLeaf(buffer, nullptr) : nullptr;
    return !*last || ovBufferPartOfLeaf(buffer, *last)->block;
}

/*
 * Puts the block's first n bytes behind the last part and leaves the iterator as the
 * general path does: at the end, or on the new part's first byte. When memory runs out on
 * the way, the buffer is as it was and the block still the caller's.
 */
void appendPart(OvBufferIterator* iterator, OvTreeItem* last, OvMemoryBlock* block, int64_t n,
                bool advance) {
    OvBuffer* buffer = iterator->buffer;
    int64_t end = ovGetBufferEnd(buffer);
    OvBufferPart* part = ovNewBufferPart(nullptr, 0, n);
    OvOnFailure dropPart{[&] {
        part->block = nullptr;
        ovDelete(part);
    }};
    part->block = block;
    OvTreeItem* leaf = ovInsertBufferPart(buffer, last, part, OV_TREE_RIGHT_OF);
    if (buffer->range.length == 0)
        buffer->range = OvRangei64{end, n};
    else
        buffer->range.length += n;
    iterator->bitPosition = 0;
    if (advance) {
        iterator->offset = end + n;
    } else {
        iterator->parts.current = leaf;
        iterator->offset = 0;
    }
}

} // namespace

/*
 * Bytes written at the end of a buffer without a source become a present part of their own
 * at once, as the general path leaves them: it would make a sparse part, find it again
 * through the tree and zero it before the copy. The writers of large outputs append blocks
 * of many kilobytes, each through here.
 */
void ovWriteBufferBytes(OvBufferIterator* iterator, const void* bytes, int64_t n, bool prepare,
                        bool advance) {
    if (n <= 0) return;
    OvTreeItem* last;
    if (prepare && canAppendPart(iterator, n, &last)) {
        OvMemoryBlock* block = ovNewMemoryBlock(n);
        OvOnFailure dropBlock{[&] { ovRelease(block); }};
        std::memcpy(block->data, bytes, static_cast<size_t>(n));
        appendPart(iterator, last, block, n, advance);
        return;
    }
    if (prepare) {
        ovPrepareBuffer(iterator, n);
    } else {
        OvBufferPart* part = ovCurrentBufferPart(iterator);
        if (!part || iterator->offset >= part->byteSize)
            ovLocateBufferAbsoluteIndex(iterator, ovGetBufferIteratorLocation(iterator));
    }
    if (!iterator->parts.current) {
        OV_ASSERT(false && "written positions must lie in the range (prepare them)");
        return;
    }
    OvTreeItem* leaf = iterator->parts.current;
    int64_t offset = iterator->offset;
    ovTransferBufferBytes(iterator, const_cast<void*>(bytes), n, true);
    if (!advance) {
        iterator->parts.current = leaf;
        iterator->offset = offset;
    }
    iterator->bitPosition = 0;
}

bool ovWriteBufferTakingBytes(OvBufferIterator* iterator, void* bytes, int64_t n,
                              OvDataDestructor destructor) {
    OvTreeItem* last;
    if (n <= 0 || !canAppendPart(iterator, n, &last)) return false;
    OvMemoryBlock* block = ovNewMemoryBlockWithData(bytes, destructor);
    OvOnFailure keepBytes{[&] {
        block->destructor = nullptr;
        ovRelease(block);
    }};
    appendPart(iterator, last, block, n, true);
    return true;
}

void ovWriteBufferNewLine(OvBufferIterator* iterator) {
    switch (iterator->buffer->newlineEncoding) {
    case OV_NEWLINE_LF:
    case OV_NEWLINE_NATIVE:
        ovWriteBufferBytes(iterator, "\n", 1, true, true);
        break;
    case OV_NEWLINE_CR:
        ovWriteBufferBytes(iterator, "\r", 1, true, true);
        break;
    case OV_NEWLINE_CRLF:
        ovWriteBufferBytes(iterator, "\r\n", 2, true, true);
        break;
    default:
        break;
    }
}

void ovWriteBufferTab(OvBufferIterator* iterator) {
    ovWriteBufferBytes(iterator, "\t", 1, true, true);
}

/*
 * For the duration of the write the target's source becomes one that refers to the source
 * buffer, shifted so that the iterator's position maps to offset; caching the range then
 * extends the target by sparse parts over it and fills them by sharing the source's
 * blocks. The range is clamped to the source buffer.
 */
void ovWriteBufferBuffer(OvBufferIterator* iterator, OvBuffer* source, int64_t offset,
                         int64_t length) {
    int64_t sourceStart = source->range.origin;
    int64_t sourceEnd = ovGetBufferEnd(source);
    int64_t start = offset > sourceStart ? offset : sourceStart;
    int64_t end;
    if (__builtin_add_overflow(offset, length, &end) || end > sourceEnd) end = sourceEnd;
    if (end <= start) return;

    OvBuffer* target = iterator->buffer;
    int64_t position = ovGetBufferIteratorLocation(iterator);
    OvBufferSource* ownSource = target->source;
    int64_t ownSourceOffset = target->sourceOffset;
    OvBufferSource* sharing = ovNewBufferSource(nullptr, source);
    target->source = sharing;
    target->sourceOffset = start - position;
    ovCacheBufferRange(target, position, end - start);
    target->source = ownSource;
    target->sourceOffset = ownSourceOffset;
    ovRelease(sharing);
    if (!ovLocateBufferAbsoluteIndex(iterator, position + (end - start)))
        iterator->offset = position + (end - start);
}

void ovWriteBufferString(OvBufferIterator* iterator, const OvString* string) {
    OvBuffer* buffer = string->buffer;
    if (buffer->range.length == 0) return;
    ovWriteBufferBuffer(iterator, buffer, buffer->range.origin, buffer->range.length);
}

void ovWriteBufferStringLine(OvBufferIterator* iterator, const OvString* string) {
    ovWriteBufferString(iterator, string);
    ovWriteBufferNewLine(iterator);
}

void ovWriteBufferArguments(OvBufferIterator* iterator, const char* format, va_list args) {
    OvString* text = ovNewStringWithArguments(format, args);
    OvOnFailure dropText{[&] { ovDelete(text); }};
    ovWriteBufferString(iterator, text);
    ovDelete(text);
}

void ovWriteBufferLineArguments(OvBufferIterator* iterator, const char* format, va_list args) {
    ovWriteBufferArguments(iterator, format, args);
    ovWriteBufferNewLine(iterator);
}

void ovWriteBufferFormat(OvBufferIterator* iterator, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ovWriteBufferArguments(iterator, format, args);
    va_end(args);
}

void ovWriteBufferLineFormat(OvBufferIterator* iterator, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ovWriteBufferLineArguments(iterator, format, args);
    va_end(args);
}

namespace {

/*
 * Writes count values of a multi-byte type, swapping bytes unless the buffer keeps the
 * machine's order; swapped values go through a bounded scratch array.
 */
template <typename T>
void writeSwappedArray(OvBufferIterator* iterator, const T* values, int64_t count) {
    if (count <= 0) return;
    if (iterator->buffer->endianness == 1) {
        ovWriteBufferBytes(iterator, values, count * static_cast<int64_t>(sizeof(T)), true, true);
        return;
    }
    uint8_t scratch[512];
    constexpr int64_t perRound = sizeof(scratch) / sizeof(T);
    for (int64_t done = 0; done < count; done += perRound) {
        int64_t n = count - done < perRound ? count - done : perRound;
        auto* in = reinterpret_cast<const uint8_t*>(values + done);
        for (int64_t i = 0; i < n; i++)
            for (size_t b = 0; b < sizeof(T); b++)
                scratch[i * sizeof(T) + b] = in[i * sizeof(T) + sizeof(T) - 1 - b];
        ovWriteBufferBytes(iterator, scratch, n * static_cast<int64_t>(sizeof(T)), true, true);
    }
}

} // namespace

void ovWriteBufferInt8Array(OvBufferIterator* iterator, const int8_t* values, int64_t count) {
    ovWriteBufferBytes(iterator, values, count, true, true);
}

void ovWriteBufferInt16Array(OvBufferIterator* iterator, const int16_t* values, int64_t count) {
    writeSwappedArray(iterator, values, count);
}

void ovWriteBufferInt32Array(OvBufferIterator* iterator, const int32_t* values, int64_t count) {
    writeSwappedArray(iterator, values, count);
}

void ovWriteBufferInt64Array(OvBufferIterator* iterator, const int64_t* values, int64_t count) {
    writeSwappedArray(iterator, values, count);
}

void ovWriteBufferFloatArray(OvBufferIterator* iterator, const float* values, int64_t count) {
    writeSwappedArray(iterator, values, count);
}

void ovWriteBufferDoubleArray(OvBufferIterator* iterator, const double* values, int64_t count) {
    writeSwappedArray(iterator, values, count);
}

/*
 * The back-reference of a dictionary decompressor: an overlapping range repeats its
 * pattern. Copying in rounds of at most distance bytes keeps every round's source
 * completely written before it is read.
 */
void ovRepeatBufferBytes(OvBufferIterator* iterator, int64_t distance, int64_t count,
                         bool copyFirst) {
    if (distance <= 0 || count <= 0) return;
    OvBuffer* buffer = iterator->buffer;
    int64_t position = ovGetBufferIteratorLocation(iterator);
    if (position - distance < buffer->range.origin) {
        OV_ASSERT(false && "back-reference before the buffer's start");
        return;
    }
    OvBufferIterator from;
    ovInitBufferIterator(&from, buffer);
    if (copyFirst) {
        auto* bytes = static_cast<uint8_t*>(ovMallocOrFail(static_cast<size_t>(count)));
        int64_t first = distance < count ? distance : count;
        ovLocateBufferAbsoluteIndex(&from, position - distance);
        ovReadBufferBytes(&from, bytes, first, false);
        for (int64_t i = first; i < count; i++)
            bytes[i] = bytes[i - first];
        OvBuffer* pattern = ovNewBufferWithMutableData(bytes, count, std::free);
        ovWriteBufferBuffer(iterator, pattern, 0, count);
        ovRelease(pattern);
    } else {
        uint8_t round[4096];
        for (int64_t done = 0; done < count;) {
            int64_t n = count - done;
            if (n > distance) n = distance;
            if (n > static_cast<int64_t>(sizeof(round))) n = sizeof(round);
            int64_t at = ovGetBufferIteratorLocation(iterator) - distance;
            ovLocateBufferAbsoluteIndex(&from, at);
            ovReadBufferBytes(&from, round, n, false);
            ovWriteBufferBytes(iterator, round, n, true, true);
            done += n;
        }
    }
    ovClearBufferIterator(&from);
}

// ---------------------------------------------------------------------------------------
// Whole buffers.

void ovAppendBuffer(OvBuffer* target, OvBuffer* source) {
    OvBufferIterator it;
    ovInitBufferIterator(&it, target);
    ovLocateBufferEnd(&it);
    ovWriteBufferBuffer(&it, source, source->range.origin, source->range.length);
    ovClearBufferIterator(&it);
}

void ovCacheBufferRange(OvBuffer* buffer, int64_t start, int64_t length) {
    if (length <= 0) return;
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferAbsoluteIndex(&it, start);
    ovPrepareBuffer(&it, length);
    ovClearBufferIterator(&it);
}

void ovCopyBufferBytes(OvBuffer* buffer, void* destination) {
    if (buffer->range.length == 0) return;
    ovCacheBufferRange(buffer, buffer->range.origin, buffer->range.length);
    auto* cursor = static_cast<uint8_t*>(destination);
    for (OvTreeItem* leaf = ovNextBufferLeaf(buffer, nullptr); leaf;
         leaf = ovNextBufferLeaf(buffer, leaf)) {
        OvBufferPart* part = ovBufferPartOfLeaf(buffer, leaf);
        std::memcpy(cursor, ovBufferPartBytes(part), static_cast<size_t>(part->byteSize));
        cursor += part->byteSize;
    }
}
