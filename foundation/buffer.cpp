#include "foundation/buffer.h"
#include "foundation/runtime.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "foundation/assert.h"
#include "foundation/buffer_internal.h"

namespace {

void destructBufferSource(void* record) {
    auto* source = static_cast<OvBufferSource*>(record);
    if (source->dataDestructor) source->dataDestructor(source->data);
    if (source->referencedBuffer) ovRelease(source->referencedBuffer);
}

void destructMemoryBlock(void* record) {
    auto* block = static_cast<OvMemoryBlock*>(record);
    if (block->destructor) block->destructor(block->data);
}

void destructBufferPart(void* record) {
    auto* part = static_cast<OvBufferPart*>(record);
    if (part->source) ovRelease(part->source);
    if (part->block) ovRelease(part->block);
}

} // namespace

OvTypeInfo ovBufferType = OV_TYPE_INFO(OvBuffer, ovDestructBuffer, 1);
OvTypeInfo ovBufferSourceType = OV_TYPE_INFO(OvBufferSource, destructBufferSource, 1);
OvTypeInfo ovMemoryBlockType = OV_TYPE_INFO(OvMemoryBlock, destructMemoryBlock, 1);
OvTypeInfo ovBufferPartType = OV_TYPE_INFO(OvBufferPart, destructBufferPart, 0);

namespace {

// ---------------------------------------------------------------------------------------
// The parts tree: leaves hold parts, every node the byte lengths under its two children.

void deletePartLeafData(void* data) {
    ovDelete(data);
}

void* newLengthPair(const void*) {
    return ovCallocOrFail(2, sizeof(int64_t));
}

void freeLengthPair(void* data) {
    std::free(data);
}

int64_t childLength(void* data, bool isLeaf) {
    if (!data) return 0;
    if (isLeaf) return static_cast<OvBufferPart*>(data)->byteSize;
    auto* pair = static_cast<int64_t*>(data);
    return pair[0] + pair[1];
}

bool sumPartLengths(void* nodeData, void** childData, int64_t, uint16_t childIsLeafMask) {
    auto* pair = static_cast<int64_t*>(nodeData);
    int64_t left = childLength(childData[0], childIsLeafMask & 1);
    int64_t right = childLength(childData[1], childIsLeafMask & 2);
    bool changed = pair[0] != left || pair[1] != right;
    pair[0] = left;
    pair[1] = right;
    return changed;
}

OvBuffer* bufferOfTree(OvTree* tree) {
    return reinterpret_cast<OvBuffer*>(reinterpret_cast<char*>(tree) - offsetof(OvBuffer, parts));
}

OvBufferPart* newSparsePart(OvBufferSource* source, int64_t sourceOffset, int64_t size) {
    auto* part = ovNewStructOf<OvBufferPart>(&ovBufferPartType);
    part->source = source ? static_cast<OvBufferSource*>(ovRetain(source)) : nullptr;
    part->sourceOffset = sourceOffset;
    part->byteSize = size;
    part->blockOffset = 0;
    part->block = nullptr;
    return part;
}

/*
 * A new sparse part into the tree; without memory for its leaf, the part goes again.
 */
OvTreeItem* insertSparsePart(OvBuffer* buffer, OvTreeItem* at, OvBufferSource* source,
                             int64_t sourceOffset, int64_t size, int32_t position) {
    OvBufferPart* part = newSparsePart(source, sourceOffset, size);
    OvOnFailure dropPart{[&] { ovDelete(part); }};
    return ovInsertBufferPart(buffer, at, part, position);
}

OvTreeItem* firstLeaf(OvBuffer* buffer) {
    return ovNextBufferLeaf(buffer, nullptr);
}

OvTreeItem* lastLeaf(OvBuffer* buffer) {
    return ovPreviousBufferLeaf(buffer, nullptr);
}

OvTreeItem* nextLeaf(OvBuffer* buffer, OvTreeItem* leaf) {
    return ovNextBufferLeaf(buffer, leaf);
}

// A stretch of new positions and where its bytes will come from.
struct Piece {
    OvBufferSource* source;
    int64_t sourceOffset;
    int64_t size;
};

/*
 * Cuts the new positions [start, end) into pieces by source. A source that refers to a
 * buffer serves only what lies inside that buffer's range: reaching beyond it would grow
 * (and then write into) a buffer that the caller only meant to read, so the positions
 * outside become plain memory.
 */
int makePieces(const OvBuffer* buffer, int64_t start, int64_t end, Piece out[3]) {
    OvBufferSource* source = buffer->source;
    int64_t size = end - start;
    if (!source) {
        out[0] = Piece{nullptr, 0, size};
        return 1;
    }
    int64_t s = start + buffer->sourceOffset;
    int64_t e = end + buffer->sourceOffset;
    if (!source->referencedBuffer) {
        out[0] = Piece{source, s, size};
        return 1;
    }
    int64_t lo = source->referencedBuffer->range.origin;
    int64_t hi = lo + source->referencedBuffer->range.length;
    int n = 0;
    if (s < lo) {
        int64_t cut = e < lo ? e : lo;
        out[n++] = Piece{nullptr, 0, cut - s};
        s = cut;
    }
    if (s < e && s < hi) {
        int64_t cut = e < hi ? e : hi;
        out[n++] = Piece{source, s, cut - s};
        s = cut;
    }
    if (s < e) out[n++] = Piece{nullptr, 0, e - s};
    return n;
}

bool continuesAfter(const OvBufferPart* part, const Piece& piece) {
    return !part->block && part->source == piece.source &&
           (!piece.source || part->sourceOffset + part->byteSize == piece.sourceOffset);
}

bool continuesBefore(const OvBufferPart* part, const Piece& piece) {
    return !part->block && part->source == piece.source &&
           (!piece.source || piece.sourceOffset + piece.size == part->sourceOffset);
}

void fillFromFiller(OvBufferPart* part) {
    OvMemoryBlock* block = ovNewMemoryBlock(part->byteSize);
    OvBufferSource* source = part->source;
    if (source && source->filler)
        source->filler(block->data, part->sourceOffset, part->byteSize, source->data);
    else
        std::memset(block->data, 0, static_cast<size_t>(part->byteSize));
    part->block = block;
    part->blockOffset = 0;
}

/*
 * Drops the source of a part that has become present: its bytes never come from there
 * again, and keeping it would keep the whole source buffer alive (or, for a buffer
 * appended to itself, form a cycle).
 */
void dropPartSource(OvBufferPart* part) {
    if (part->source) ovRelease(part->source);
    part->source = nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Internal helpers shared with the iterator.

OvTreeItem* ovInsertBufferPart(OvBuffer* buffer, OvTreeItem* at, OvBufferPart* part,
                               int32_t position) {
    return &ovAddTreeLeaf(&buffer->parts, at, nullptr, part, position)->head;
}

void ovBufferPartResized(OvBuffer* buffer, OvTreeItem* leaf) {
    if (!leaf->parent) return;
    ovUpdateTreeLeaf(&buffer->parts, leaf->parent,
                     ovGetTreeChildIndex(buffer->parts.configuration, leaf));
}

OvTreeItem* ovNextBufferLeaf(OvBuffer* buffer, OvTreeItem* leaf) {
    OvTreeIterator it{&buffer->parts, leaf};
    OvTreeIterationInfo info = ovTreeIterationForward(&buffer->parts);
    return ovNextTreeIterator(&it, &info) ? it.current : nullptr;
}

OvTreeItem* ovPreviousBufferLeaf(OvBuffer* buffer, OvTreeItem* leaf) {
    OvTreeIterator it{&buffer->parts, leaf};
    OvTreeIterationInfo info = ovTreeIterationBackward(&buffer->parts);
    return ovNextTreeIterator(&it, &info) ? it.current : nullptr;
}

int64_t ovGetBufferPartStart(const OvBuffer* buffer, const OvTreeItem* leaf) {
    int64_t start = buffer->range.origin;
    const OvTreeConfiguration* c = buffer->parts.configuration;
    for (const OvTreeItem* item = leaf; item->parent; item = &item->parent->head) {
        if (ovGetTreeChildIndex(c, item) == 1)
            start += static_cast<int64_t*>(ovGetTreeNodeData(c, item->parent))[0];
    }
    return start;
}

// ---------------------------------------------------------------------------------------
// Creation.

void ovInitBuffer(OvBuffer* buffer) {
    buffer->source = nullptr;
    buffer->sourceOffset = 0;
    buffer->flags = 0;
    buffer->range = OvRangei64{0, 0};
    buffer->newlineEncoding = OV_NEWLINE_NATIVE;
    buffer->endianness = 1;
    OvTreeConfiguration* c = ovNewTreeConfiguration(OV_TREE_AVL | OV_TREE_KEY_NONE);
    c->leafDataDestructor = deletePartLeafData;
    c->nodeDataConstructor = newLengthPair;
    c->nodeDataDestructor = freeLengthPair;
    c->nodeUpdater = sumPartLengths;
    ovInitTree(&buffer->parts, c);
    ovRelease(c);
}

void ovDestructBuffer(void* record) {
    auto* buffer = static_cast<OvBuffer*>(record);
    ovEmptyTree(&buffer->parts);
    if (buffer->source) ovRelease(buffer->source);
}

namespace {

void zeroFiller(void* destination, int64_t, int64_t count, void*) {
    std::memset(destination, 0, static_cast<size_t>(count));
}

OvBuffer* newBufferRecord() {
    auto* buffer = ovNewStructOf<OvBuffer>(&ovBufferType);
    // Releasable as it is, should memory run out for its tree.
    buffer->source = nullptr;
    buffer->parts.configuration = nullptr;
    OvOnFailure dropBuffer{[&] { ovRelease(buffer); }};
    ovInitBuffer(buffer);
    return buffer;
}

/*
 * A buffer of one present part over a block; it takes the block, also when it fails.
 */
OvBuffer* newBufferWithBlock(OvMemoryBlock* block, int64_t length) {
    OvBuffer* buffer = nullptr;
    OvBufferPart* part = nullptr;
    OvOnFailure dropAll{[&] {
        // Once the part is made, it holds the block.
        if (part)
            ovDelete(part);
        else
            ovRelease(block);
        ovRelease(buffer);
    }};
    buffer = newBufferRecord();
    buffer->flags = OV_BUFFER_FIXED_RANGE;
    part = newSparsePart(nullptr, 0, length);
    part->block = block;
    ovInsertBufferPart(buffer, nullptr, part, OV_TREE_BY_KEY);
    buffer->range = OvRangei64{0, length};
    return buffer;
}

} // namespace

OvBuffer* ovNewBuffer(bool zeroFill) {
    OvBuffer* buffer = newBufferRecord();
    OvOnFailure dropBuffer{[&] { ovRelease(buffer); }};
    if (zeroFill) buffer->source = ovNewBufferSource(zeroFiller, nullptr);
    return buffer;
}

/*
 * The extraction gets a source that refers to the given buffer and one sparse part over it,
 * so that its bytes are shared on first use. The range is clamped to the given buffer: an
 * extraction must never grow the buffer it reads from.
 */
OvBuffer* ovNewBufferExtraction(OvBuffer* buffer, int64_t offset, int64_t length) {
    int64_t total = buffer->range.length;
    int64_t start = offset >= 0 ? offset : total + offset;
    if (start < 0) start = 0;
    if (start > total) start = total;
    int64_t end;
    if (length >= 0)
        end = length > total - start ? total : start + length;
    else
        end = length < -total ? 0 : total + length + 1;
    if (end < start) end = start;
    if (end > total) end = total;

    OvBuffer* extraction = newBufferRecord();
    OvOnFailure dropExtraction{[&] { ovRelease(extraction); }};
    extraction->source = ovNewBufferSource(nullptr, buffer);
    extraction->sourceOffset = buffer->range.origin + start;
    extraction->flags = OV_BUFFER_FIXED_RANGE;
    extraction->newlineEncoding = buffer->newlineEncoding;
    extraction->endianness = buffer->endianness;
    if (end > start) ovExtendBufferRange(extraction, 0, end - start);
    return extraction;
}

/*
 * Writes the range into a fresh buffer by sharing and then gives every part a block of
 * its own, so that the copy keeps nothing of the original alive.
 */
OvBuffer* ovNewBufferCopy(OvBuffer* buffer, int64_t offset, int64_t length, bool zeroFill) {
    OvBuffer* copy = ovNewBuffer(zeroFill);
    if (length <= 0) return copy;
    OvOnFailure dropCopy{[&] { ovRelease(copy); }};
    OvBufferIterator it;
    ovInitBufferIterator(&it, copy);
    ovLocateBufferEnd(&it);
    ovWriteBufferBuffer(&it, buffer, offset, length);
    ovClearBufferIterator(&it);
    for (OvTreeItem* leaf = firstLeaf(copy); leaf; leaf = nextLeaf(copy, leaf))
        ovMakeBufferPartOwnBytes(ovBufferPartOfLeaf(copy, leaf));
    return copy;
}

OvBuffer* ovNewBufferWithConstData(const void* bytes, int64_t length) {
    if (length <= 0) {
        OvBuffer* buffer = newBufferRecord();
        buffer->flags = OV_BUFFER_FIXED_RANGE;
        return buffer;
    }
    return newBufferWithBlock(ovNewMemoryBlockWithData(const_cast<void*>(bytes), nullptr), length);
}

OvBuffer* ovNewBufferWithMutableData(void* bytes, int64_t length, OvDataDestructor destructor) {
    if (length <= 0) {
        // No part will ever refer to the bytes, so they go now.
        if (destructor) destructor(bytes);
        OvBuffer* buffer = newBufferRecord();
        buffer->flags = OV_BUFFER_FIXED_RANGE;
        return buffer;
    }
    OvMemoryBlock* block;
    {
        OvOnFailure dropBytes{[&] {
            if (destructor) destructor(bytes);
        }};
        block = ovNewMemoryBlockWithData(bytes, destructor);
    }
    return newBufferWithBlock(block, length);
}

OvBuffer* ovNewBufferWithCustomSource(OvBufferSource* source, int64_t sourceOffset) {
    OvBuffer* buffer = newBufferRecord();
    buffer->source = source;
    buffer->sourceOffset = sourceOffset;
    return buffer;
}

// ---------------------------------------------------------------------------------------
// Range and parts.

/*
 * Covers [start, end): an empty buffer gets sparse parts for exactly that range; otherwise
 * the gap before the origin and the one after the end are covered, growing the edge part
 * when it is sparse and continues the same source, else with new sparse parts.
 */
void ovExtendBufferRange(OvBuffer* buffer, int64_t start, int64_t end) {
    if (start >= end) return;
    Piece pieces[3];
    if (buffer->range.length == 0) {
        int n = makePieces(buffer, start, end, pieces);
        OvTreeItem* at = nullptr;
        for (int i = 0; i < n; i++)
            at = insertSparsePart(buffer, at, pieces[i].source, pieces[i].sourceOffset,
                                  pieces[i].size, OV_TREE_RIGHT_OF);
        buffer->range = OvRangei64{start, end - start};
        return;
    }
    int64_t origin = buffer->range.origin;
    int64_t oldEnd = origin + buffer->range.length;
    if (start < origin) {
        int n = makePieces(buffer, start, origin, pieces);
        OvTreeItem* leaf = firstLeaf(buffer);
        for (int i = n - 1; i >= 0; i--) {
            OvBufferPart* first = ovBufferPartOfLeaf(buffer, leaf);
            if (continuesBefore(first, pieces[i])) {
                first->sourceOffset = pieces[i].sourceOffset;
                first->byteSize += pieces[i].size;
                ovBufferPartResized(buffer, leaf);
            } else {
                leaf = insertSparsePart(buffer, leaf, pieces[i].source, pieces[i].sourceOffset,
                                        pieces[i].size, OV_TREE_LEFT_OF);
            }
        }
        buffer->range.origin = start;
        buffer->range.length = oldEnd - start;
    }
    if (end > oldEnd) {
        int n = makePieces(buffer, oldEnd, end, pieces);
        OvTreeItem* leaf = lastLeaf(buffer);
        for (int i = 0; i < n; i++) {
            OvBufferPart* last = ovBufferPartOfLeaf(buffer, leaf);
            if (continuesAfter(last, pieces[i])) {
                last->byteSize += pieces[i].size;
                ovBufferPartResized(buffer, leaf);
            } else {
                leaf = insertSparsePart(buffer, leaf, pieces[i].source, pieces[i].sourceOffset,
                                        pieces[i].size, OV_TREE_RIGHT_OF);
            }
        }
        buffer->range.length = end - buffer->range.origin;
    }
}

OvBufferPart* ovNewBufferPart(OvBufferSource* source, int64_t sourceOffset, int64_t size) {
    if (source && source->referencedBuffer)
        ovExtendBufferRange(source->referencedBuffer, sourceOffset, sourceOffset + size);
    return newSparsePart(source, sourceOffset, size);
}

OvBufferPart* ovNewBufferPartWithConstData(const void* bytes, int64_t size) {
    OvBufferPart* part = newSparsePart(nullptr, 0, size);
    part->block = ovNewMemoryBlockWithData(const_cast<void*>(bytes), nullptr);
    return part;
}

OvBufferPart* ovNewBufferPartWithMutableData(void* bytes, int64_t size,
                                             OvDataDestructor destructor) {
    OvBufferPart* part = newSparsePart(nullptr, 0, size);
    part->block = ovNewMemoryBlockWithData(bytes, destructor);
    return part;
}

/*
 * The part gets a block of its own with a copy of its bytes and forgets its source, so that
 * writing into it touches nothing shared.
 */
void ovMakeBufferPartOwnBytes(OvBufferPart* part) {
    OV_ASSERT(part->block && "only present parts have bytes to copy");
    OvMemoryBlock* own = ovNewMemoryBlock(part->byteSize);
    if (part->block) {
        std::memcpy(own->data, ovBufferPartBytes(part), static_cast<size_t>(part->byteSize));
        ovRelease(part->block);
    } else {
        std::memset(own->data, 0, static_cast<size_t>(part->byteSize));
    }
    part->block = own;
    part->blockOffset = 0;
    dropPartSource(part);
    part->sourceOffset = 0;
}

/*
 * The piece after end and the piece [start, end) go right of the part as new sparse parts
 * at shifted source offsets, and the part shrinks to start. A split at 0 keeps the part
 * itself as the middle piece, so that no part is ever empty. Each piece is in the tree
 * before the part shrinks: running out of memory leaves the buffer's bytes as they were.
 */
OvBufferPart* ovSplitBufferPart(OvTreeIterator* parts, int64_t start, int64_t end) {
    OvBuffer* buffer = bufferOfTree(parts->tree);
    OvTreeItem* leaf = parts->current;
    OvBufferPart* part = ovBufferPartOfLeaf(buffer, leaf);
    int64_t size = part->byteSize;
    OV_ASSERT(!part->block && "only sparse parts are split");
    OV_ASSERT(0 <= start && start < end && end <= size && "split range inside the part");
    if (end < size) {
        insertSparsePart(buffer, leaf, part->source, part->sourceOffset + end, size - end,
                         OV_TREE_RIGHT_OF);
        part->byteSize = end;
        ovBufferPartResized(buffer, leaf);
    }
    if (start == 0) return part;
    OvTreeItem* middle = insertSparsePart(buffer, leaf, part->source, part->sourceOffset + start,
                                          end - start, OV_TREE_RIGHT_OF);
    part->byteSize = start;
    ovBufferPartResized(buffer, leaf);
    parts->current = middle;
    return ovBufferPartOfLeaf(buffer, middle);
}

/*
 * A part over a buffer shares that buffer's blocks, split at its part boundaries; any other
 * sparse part gets a page-aligned piece of its own, filled by the source's filler.
 */
int64_t ovFillBufferPart(OvBufferIterator* iterator, int64_t count) {
    OvBufferPart* part = ovCurrentBufferPart(iterator);
    if (!part) return 0;
    if (part->block) return part->byteSize - iterator->offset;
    if (count < 1) count = 1;

    OvBufferSource* source = part->source;
    if (source && source->referencedBuffer) {
        OvBuffer* referenced = source->referencedBuffer;
        if (iterator->offset > 0) {
            part = ovSplitBufferPart(&iterator->parts, iterator->offset, part->byteSize);
            iterator->offset = 0;
        }
        int64_t want = count < part->byteSize ? count : part->byteSize;
        int64_t at = part->sourceOffset;
        ovCacheBufferRange(referenced, at, want);

        OvBufferIterator from;
        ovInitBufferIterator(&from, referenced);
        ovLocateBufferAbsoluteIndex(&from, at);
        OvTreeItem* first = iterator->parts.current;
        int64_t filled = 0;
        while (filled < want) {
            OvBufferPart* shared = ovCurrentBufferPart(&from);
            OV_ASSERT(shared && shared->block && "cached range is present");
            int64_t take = shared->byteSize - from.offset;
            if (take < part->byteSize)
                ovSplitBufferPart(&iterator->parts, 0, take);
            else
                take = part->byteSize;
            part->block = static_cast<OvMemoryBlock*>(ovRetain(shared->block));
            part->blockOffset = shared->blockOffset + from.offset;
            dropPartSource(part);
            filled += take;
            if (filled >= want) break;
            iterator->parts.current = nextLeaf(iterator->buffer, iterator->parts.current);
            part = ovCurrentBufferPart(iterator);
            ovNextBufferPart(&from);
        }
        ovClearBufferIterator(&from);
        iterator->parts.current = first;
        return ovCurrentBufferPart(iterator)->byteSize;
    }

    int64_t page = static_cast<int64_t>(ovGetMemoryPageSize());
    int64_t lo = iterator->offset / page * page;
    int64_t rest = part->byteSize - iterator->offset;
    int64_t hi = iterator->offset + (count < rest ? count : rest);
    hi = (hi + page - 1) / page * page;
    if (hi > part->byteSize) hi = part->byteSize;
    if (lo > 0 || hi < part->byteSize) part = ovSplitBufferPart(&iterator->parts, lo, hi);
    iterator->offset -= lo;
    fillFromFiller(part);
    dropPartSource(part);
    return part->byteSize - iterator->offset;
}

OvMemoryBlock* ovNewMemoryBlock(int64_t size) {
    void* data = ovMallocOrFail(size > 0 ? static_cast<size_t>(size) : 1);
    OvOnFailure freeData{[&] { std::free(data); }};
    return ovNewMemoryBlockWithData(data, std::free);
}

OvMemoryBlock* ovNewMemoryBlockWithData(void* bytes, OvDataDestructor destructor) {
    auto* block = ovNewStructOf<OvMemoryBlock>(&ovMemoryBlockType);
    block->data = bytes;
    block->destructor = destructor;
    return block;
}

OvBufferSource* ovNewBufferSource(OvBufferFiller filler, OvBuffer* referencedBuffer) {
    auto* source = ovNewStructOf<OvBufferSource>(&ovBufferSourceType);
    source->filler = filler;
    source->referencedBuffer =
        referencedBuffer ? static_cast<OvBuffer*>(ovRetain(referencedBuffer)) : nullptr;
    source->data = nullptr;
    source->dataDestructor = nullptr;
    source->flags = 0;
    source->limit = OvRangei64{0, 0};
    return source;
}
