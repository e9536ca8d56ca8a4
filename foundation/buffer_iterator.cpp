#include "foundation/buffer_iterator.h"

#include <cstring>

#include "foundation/assert.h"
#include "foundation/buffer_internal.h"

namespace {

// The target of a guided walk down the parts tree.
struct IndexWalk {
    int64_t index; // absolute position looked for
    int64_t start; // absolute start of the subtree being entered
    bool found;
};

int64_t chooseChild(void* data, void* nodeData) {
    auto* walk = static_cast<IndexWalk*>(data);
    auto* lengths = static_cast<int64_t*>(nodeData);
    if (walk->index < walk->start + lengths[0]) return 0;
    if (walk->index < walk->start + lengths[0] + lengths[1]) {
        walk->start += lengths[0];
        return 1;
    }
    return -1;
}

int64_t captureLeaf(void* data, void* leafData) {
    auto* walk = static_cast<IndexWalk*>(data);
    walk->found = walk->index < walk->start + static_cast<OvBufferPart*>(leafData)->byteSize;
    return -2;
}

void setAtEnd(OvBufferIterator* it) {
    it->parts.current = nullptr;
    it->offset = ovGetBufferEnd(it->buffer);
    it->bitPosition = 0;
}

/*
 * Makes leaf the current part at its first or last byte; without a leaf the iterator
 * stands at the end.
 */
bool enterBufferPart(OvBufferIterator* it, OvTreeItem* leaf, bool atLastByte) {
    it->parts.current = leaf;
    if (!leaf) {
        setAtEnd(it);
        return false;
    }
    it->offset = atLastByte ? ovCurrentBufferPart(it)->byteSize - 1 : 0;
    it->bitPosition = 0;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Setting up and locating.

void ovInitBufferIterator(OvBufferIterator* iterator, OvBuffer* buffer) {
    iterator->buffer = buffer;
    ovInitTreeIterator(&iterator->parts, &buffer->parts);
    iterator->offset = 0;
    iterator->bitPosition = 0;
    iterator->lineNumber = 0;
}

void ovClearBufferIterator(OvBufferIterator* iterator) {
    // The iterator holds no references; clearing only marks the end of its use.
    iterator->parts.current = nullptr;
}

/*
 * A part's start is the range origin plus the lengths of everything left of it: walking up
 * from its leaf, each node entered from its right child adds its left subtree's length.
 */
int64_t ovGetBufferIteratorLocation(const OvBufferIterator* iterator) {
    if (!iterator->parts.current) return iterator->offset;
    return ovGetBufferPartStart(iterator->buffer, iterator->parts.current) + iterator->offset;
}

bool ovLocateBufferStart(OvBufferIterator* iterator) {
    iterator->bitPosition = 0;
    iterator->offset = 0;
    iterator->parts.current = ovNextBufferLeaf(iterator->buffer, nullptr);
    if (!iterator->parts.current) {
        iterator->offset = iterator->buffer->range.origin;
        return false;
    }
    return true;
}

void ovLocateBufferEnd(OvBufferIterator* iterator) {
    setAtEnd(iterator);
}

/*
 * A guided walk down the parts tree by the subtree lengths. An index outside the range
 * fails before the walk: the walk itself only ever compares with the upper bounds of the
 * subtrees, so an index below the origin would land on the first part with a negative
 * offset and read before the buffer.
 */
bool ovLocateBufferAbsoluteIndex(OvBufferIterator* iterator, int64_t index) {
    OvBuffer* buffer = iterator->buffer;
    iterator->bitPosition = 0;
    iterator->parts.current = nullptr;
    iterator->offset = index;
    if (index < buffer->range.origin || index >= ovGetBufferEnd(buffer)) return false;
    IndexWalk walk{index, buffer->range.origin, false};
    bool stopped = ovBubbleTreeIterator(&iterator->parts, &walk, chooseChild, captureLeaf);
    if (!stopped || !walk.found || !iterator->parts.current) {
        iterator->parts.current = nullptr;
        return false;
    }
    iterator->offset = index - walk.start;
    return true;
}

bool ovLocateBufferAbsoluteIndexExtending(OvBufferIterator* iterator, int64_t index,
                                          int64_t count) {
    if (count < 1) count = 1;
    OvBuffer* buffer = iterator->buffer;
    if (buffer->range.length == 0 || index < buffer->range.origin ||
        index + count > ovGetBufferEnd(buffer))
        ovExtendBufferRange(buffer, index, index + count);
    return ovLocateBufferAbsoluteIndex(iterator, index);
}

/*
 * Within the current part only the offset changes; anything further is located through
 * the tree. Without a current part the iterator stands on the sentinel between the last
 * and the first byte.
 */
bool ovIterateBuffer(OvBufferIterator* iterator, int64_t n) {
    OvBuffer* buffer = iterator->buffer;
    int64_t target;
    if (OvBufferPart* part = ovCurrentBufferPart(iterator)) {
        int64_t offset;
        if (!__builtin_add_overflow(iterator->offset, n, &offset) && offset >= 0 &&
            offset < part->byteSize) {
            iterator->offset = offset;
            return true;
        }
        if (__builtin_add_overflow(ovGetBufferIteratorLocation(iterator), n, &target)) {
            setAtEnd(iterator);
            return false;
        }
    } else {
        if (buffer->range.length == 0) {
            setAtEnd(iterator);
            return false;
        }
        bool overflow = n > 0 ? __builtin_add_overflow(buffer->range.origin, n - 1, &target)
                              : __builtin_add_overflow(ovGetBufferEnd(buffer), n, &target);
        if (overflow) {
            setAtEnd(iterator);
            return false;
        }
    }
    if (ovLocateBufferAbsoluteIndex(iterator, target)) return true;
    setAtEnd(iterator);
    return false;
}

/*
 * Extends the range when the bytes lie (partly) outside it, then fills part after part
 * until n bytes from the position are present. Filling may split the current part, so the
 * position is taken after the first fill.
 */
void ovPrepareBuffer(OvBufferIterator* iterator, int64_t n) {
    if (n <= 0) return;
    OvBuffer* buffer = iterator->buffer;
    OvBufferPart* part = ovCurrentBufferPart(iterator);
    if (!part || iterator->offset < 0 || iterator->offset >= part->byteSize) {
        int64_t position = ovGetBufferIteratorLocation(iterator);
        int64_t end;
        if (__builtin_add_overflow(position, n, &end)) return;
        if (buffer->range.length == 0 || position < buffer->range.origin ||
            end > ovGetBufferEnd(buffer))
            ovExtendBufferRange(buffer, position, end);
        if (!ovLocateBufferAbsoluteIndex(iterator, position)) return;
    } else if (iterator->offset + n > part->byteSize) {
        int64_t position = ovGetBufferIteratorLocation(iterator);
        if (position + n > ovGetBufferEnd(buffer))
            ovExtendBufferRange(buffer, position, position + n);
    }
    int64_t available = ovFillBufferPart(iterator, n);
    OvTreeItem* leaf = iterator->parts.current;
    int64_t offset = iterator->offset;
    int64_t remaining = n;
    while (available < remaining) {
        remaining -= available;
        iterator->parts.current = ovNextBufferLeaf(buffer, iterator->parts.current);
        iterator->offset = 0;
        if (!iterator->parts.current) break;
        available = ovFillBufferPart(iterator, remaining);
    }
    iterator->parts.current = leaf;
    iterator->offset = offset;
}

// ---------------------------------------------------------------------------------------
// Part stepping. The bit position restarts; the line number is kept, since the lines of a
// text run across part boundaries.

bool ovNextBufferPart(OvBufferIterator* iterator) {
    return enterBufferPart(iterator, ovNextBufferLeaf(iterator->buffer, iterator->parts.current),
                           false);
}

bool ovPreviousBufferPart(OvBufferIterator* iterator) {
    return enterBufferPart(iterator,
                           ovPreviousBufferLeaf(iterator->buffer, iterator->parts.current), true);
}

bool ovLastBufferPart(OvBufferIterator* iterator) {
    return enterBufferPart(iterator, ovPreviousBufferLeaf(iterator->buffer, nullptr), false);
}

bool ovLastBufferPartLastByte(OvBufferIterator* iterator) {
    return enterBufferPart(iterator, ovPreviousBufferLeaf(iterator->buffer, nullptr), true);
}

bool ovIsBufferIteratorAtEnd(const OvBufferIterator* iterator) {
    if (iterator->parts.current) return false;
    return iterator->offset >= ovGetBufferEnd(iterator->buffer) ||
           iterator->offset < iterator->buffer->range.origin;
}

// ---------------------------------------------------------------------------------------
// Shared helpers.

/*
 * The bytes from the iterator to the end of its part, filled when they are not present; 0
 * at the end of the buffer. An iterator left outside its part is placed again by its location
 * first.
 */
int64_t ovBufferSpan(OvBufferIterator* it, const uint8_t** bytes) {
    OvBufferPart* part = ovCurrentBufferPart(it);
    if (!part || it->offset < 0 || it->offset >= part->byteSize) {
        if (!ovLocateBufferAbsoluteIndex(it, ovGetBufferIteratorLocation(it))) {
            setAtEnd(it);
            return 0;
        }
        part = ovCurrentBufferPart(it);
    }
    if (!part->block) {
        ovFillBufferPart(it, 1);
        part = ovCurrentBufferPart(it);
    }
    *bytes = ovBufferPartBytes(part) + it->offset;
    return part->byteSize - it->offset;
}

void ovAdvanceBufferSpan(OvBufferIterator* it, int64_t k) {
    it->offset += k;
    if (it->offset >= ovCurrentBufferPart(it)->byteSize) ovNextBufferPart(it);
}

/*
 * CR, LF and CR LF each end one line. A CR that ends the bytes is carried in pendingCR, so
 * that a pair split between two calls is counted once.
 */
uint64_t ovCountLineEnds(const uint8_t* bytes, int64_t n, bool* pendingCR) {
    uint64_t count = 0;
    bool cr = *pendingCR;
    for (int64_t i = 0; i < n; i++) {
        if (bytes[i] == '\n') {
            if (!cr) count++;
            cr = false;
        } else if (bytes[i] == '\r') {
            count++;
            cr = true;
        } else {
            cr = false;
        }
    }
    *pendingCR = cr;
    return count;
}

/*
 * Part by part: a part whose bytes are not present yet is filled from its source first,
 * and the iterator ends after the last byte moved.
 */
void ovTransferBufferBytes(OvBufferIterator* it, void* memory, int64_t n, bool toBuffer) {
    auto* cursor = static_cast<uint8_t*>(memory);
    while (n > 0) {
        OvBufferPart* part = ovCurrentBufferPart(it);
        if (!part) {
            OV_ASSERT(false && "bytes transferred outside the buffer's range");
            return;
        }
        if (!part->block) {
            ovFillBufferPart(it, n);
            part = ovCurrentBufferPart(it);
        }
        int64_t take = part->byteSize - it->offset;
        if (take > n) take = n;
        uint8_t* bytes = ovBufferPartBytes(part) + it->offset;
        if (toBuffer)
            std::memcpy(bytes, cursor, static_cast<size_t>(take));
        else
            std::memcpy(cursor, bytes, static_cast<size_t>(take));
        cursor += take;
        n -= take;
        it->offset += take;
        if (it->offset >= part->byteSize) ovNextBufferPart(it);
    }
}

// ---------------------------------------------------------------------------------------
// Reading.

/*
 * Bytes outside the buffer read as zeros; without advance the iterator stays where it
 * was.
 */
void ovReadBufferBytes(OvBufferIterator* iterator, void* destination, int64_t n, bool advance) {
    if (n <= 0) return;
    ovPrepareBuffer(iterator, n);
    if (!iterator->parts.current) {
        std::memset(destination, 0, static_cast<size_t>(n));
        return;
    }
    OvTreeItem* leaf = iterator->parts.current;
    int64_t offset = iterator->offset;
    ovTransferBufferBytes(iterator, destination, n, false);
    if (!advance) {
        iterator->parts.current = leaf;
        iterator->offset = offset;
    }
    iterator->bitPosition = 0;
}

uint8_t ovGetBufferByteAtIndex(OvBuffer* buffer, int64_t index) {
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    uint8_t byte = 0;
    const uint8_t* bytes;
    if (ovLocateBufferAbsoluteIndex(&it, index) && ovBufferSpan(&it, &bytes) > 0) byte = *bytes;
    ovClearBufferIterator(&it);
    return byte;
}

uint32_t ovReadBufferBit(OvBufferIterator* iterator) {
    if (iterator->bitPosition == 0) ovPrepareBuffer(iterator, 1);
    OvBufferPart* part = ovCurrentBufferPart(iterator);
    if (!part || !part->block) return 0;
    uint32_t bit = (ovBufferPartBytes(part)[iterator->offset] >> iterator->bitPosition) & 1u;
    if (++iterator->bitPosition == 8) {
        iterator->bitPosition = 0;
        ovIterateBuffer(iterator, 1);
    }
    return bit;
}

uint32_t ovReadBufferBits(OvBufferIterator* iterator, uint32_t count) {
    OV_ASSERT(count <= 32 && "at most 32 bits at once");
    uint32_t value = 0;
    for (uint32_t i = 0; i < count && i < 32; i++)
        value |= ovReadBufferBit(iterator) << i;
    return value;
}

void ovPadBufferBits(OvBufferIterator* iterator) {
    if (iterator->bitPosition == 0) return;
    iterator->bitPosition = 0;
    ovIterateBuffer(iterator, 1);
}
