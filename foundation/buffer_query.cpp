// Searching and comparing buffers.
#include <cstring>

#include "foundation/buffer.h"
#include "foundation/buffer_internal.h"
#include "foundation/buffer_iterator.h"
#include "foundation/checksum.h"
#include "foundation/cstring.h"

namespace {

// The bytes scanned backwards are made present in pieces of this many bytes at most, so
// that a backward search in a large file reads no more pages than it looks at.
constexpr int64_t backwardChunk = 4096;

const uint8_t* lastByteEqual(const uint8_t* bytes, int64_t n, uint8_t byte) {
    for (int64_t i = n - 1; i >= 0; i--)
        if (bytes[i] == byte) return bytes + i;
    return nullptr;
}

} // namespace

/*
 * Forward, the present runs are scanned with memchr. Backward, the stretch of the part up
 * to the position is made present first (a fill makes bytes present from the position
 * on only), then scanned from its end.
 */
int64_t ovSearchBufferByte(OvBuffer* buffer, uint8_t byte, int64_t startIndex, bool forward) {
    int64_t origin = buffer->range.origin;
    int64_t end = ovGetBufferEnd(buffer);
    if (buffer->range.length == 0) return OV_INVALID_INDEX;
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    int64_t found = OV_INVALID_INDEX;
    if (forward) {
        if (startIndex >= end) return OV_INVALID_INDEX;
        ovLocateBufferAbsoluteIndex(&it, startIndex < origin ? origin : startIndex);
        const uint8_t* bytes;
        for (int64_t n; (n = ovBufferSpan(&it, &bytes)) > 0;) {
            if (const void* at = std::memchr(bytes, byte, static_cast<size_t>(n))) {
                found =
                    ovGetBufferIteratorLocation(&it) + (static_cast<const uint8_t*>(at) - bytes);
                break;
            }
            ovAdvanceBufferSpan(&it, n);
        }
    } else {
        if (startIndex < origin) return OV_INVALID_INDEX;
        int64_t position = startIndex >= end ? end - 1 : startIndex;
        while (position >= origin) {
            ovLocateBufferAbsoluteIndex(&it, position);
            OvBufferPart* part = ovCurrentBufferPart(&it);
            if (!part->block) {
                int64_t partStart = position - it.offset;
                int64_t lo = position - backwardChunk + 1;
                if (lo < partStart) lo = partStart;
                ovCacheBufferRange(buffer, lo, position - lo + 1);
                ovLocateBufferAbsoluteIndex(&it, position);
                part = ovCurrentBufferPart(&it);
            }
            if (const uint8_t* at = lastByteEqual(ovBufferPartBytes(part), it.offset + 1, byte)) {
                found = position - it.offset + (at - ovBufferPartBytes(part));
                break;
            }
            position -= it.offset + 1;
        }
    }
    ovClearBufferIterator(&it);
    return found;
}

/*
 * Both buffers are made present, then compared in pieces bounded by the part boundaries
 * of both. Every piece has at least one byte: a length of 0 would make the comparison
 * measure the texts with strlen and read past the parts.
 */
bool ovEqualBuffers(OvBuffer* a, OvBuffer* b, bool caseSensitive) {
    if (a == b) return true;
    if (a->range.length != b->range.length) return false;
    if (a->range.length == 0) return true;
    ovCacheBufferRange(a, a->range.origin, a->range.length);
    ovCacheBufferRange(b, b->range.origin, b->range.length);
    OvBufferIterator ia, ib;
    ovInitBufferIterator(&ia, a);
    ovInitBufferIterator(&ib, b);
    ovLocateBufferStart(&ia);
    ovLocateBufferStart(&ib);
    bool equal = true;
    const uint8_t* pa;
    const uint8_t* pb;
    for (;;) {
        int64_t na = ovBufferSpan(&ia, &pa);
        int64_t nb = ovBufferSpan(&ib, &pb);
        if (na == 0 || nb == 0) break;
        int64_t n = na < nb ? na : nb;
        if (!ovEqualUTF8CStrings(reinterpret_cast<const char*>(pa),
                                 reinterpret_cast<const char*>(pb), static_cast<uint64_t>(n),
                                 caseSensitive)) {
            equal = false;
            break;
        }
        ovAdvanceBufferSpan(&ia, n);
        ovAdvanceBufferSpan(&ib, n);
    }
    ovClearBufferIterator(&ia);
    ovClearBufferIterator(&ib);
    return equal;
}

/*
 * Compared part by part against the data, without a copy of the buffer's bytes.
 */
bool ovEqualBufferToData(OvBuffer* buffer, const void* bytes, int64_t length, bool caseSensitive) {
    if (buffer->range.length != length) return false;
    if (length == 0) return true;
    ovCacheBufferRange(buffer, buffer->range.origin, length);
    const char* cursor = static_cast<const char*>(bytes);
    for (OvTreeItem* leaf = ovNextBufferLeaf(buffer, nullptr); leaf;
         leaf = ovNextBufferLeaf(buffer, leaf)) {
        OvBufferPart* part = ovBufferPartOfLeaf(buffer, leaf);
        if (!ovEqualUTF8CStrings(reinterpret_cast<const char*>(ovBufferPartBytes(part)), cursor,
                                 static_cast<uint64_t>(part->byteSize), caseSensitive))
            return false;
        cursor += part->byteSize;
    }
    return true;
}

void ovAccumulateBufferChecksum(OvChecksum* checksum, OvBuffer* buffer) {
    if (buffer->range.length == 0) return;
    ovCacheBufferRange(buffer, buffer->range.origin, buffer->range.length);
    for (OvTreeItem* leaf = ovNextBufferLeaf(buffer, nullptr); leaf;
         leaf = ovNextBufferLeaf(buffer, leaf)) {
        OvBufferPart* part = ovBufferPartOfLeaf(buffer, leaf);
        ovAccumulateChecksum(checksum, ovBufferPartBytes(part),
                             static_cast<uint64_t>(part->byteSize));
    }
}
