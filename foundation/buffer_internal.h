// Helpers shared by the buffer, buffer iterator and string files: part access through the
// parts tree and the present run of bytes at an iterator.
#pragma once
#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"

// The part held by a leaf of a buffer's parts tree.
inline OvBufferPart* ovBufferPartOfLeaf(const OvBuffer* buffer, const OvTreeItem* leaf) {
    return static_cast<OvBufferPart*>(
        ovGetTreeLeafData(buffer->parts.configuration, reinterpret_cast<const OvTreeLeaf*>(leaf)));
}

// The iterator's current part, or null.
inline OvBufferPart* ovCurrentBufferPart(const OvBufferIterator* it) {
    return it->parts.current ? ovBufferPartOfLeaf(it->buffer, it->parts.current) : nullptr;
}

// The part's first byte (the part must be present).
inline uint8_t* ovBufferPartBytes(const OvBufferPart* part) {
    return static_cast<uint8_t*>(part->block->data) + part->blockOffset;
}

// Inserts a part left or right of a leaf (into an empty tree when at is null) and returns
// the new leaf; the subtree lengths are brought up to date.
OvTreeItem* ovInsertBufferPart(OvBuffer* buffer, OvTreeItem* at, OvBufferPart* part,
                               int32_t position);

// The leaf after / before a leaf (from null: the first / the last), or null.
OvTreeItem* ovNextBufferLeaf(OvBuffer* buffer, OvTreeItem* leaf);
OvTreeItem* ovPreviousBufferLeaf(OvBuffer* buffer, OvTreeItem* leaf);

// Copies n bytes between memory and the buffer from the iterator on (the bytes must lie
// in the range; sparse parts are filled on the way); the iterator ends behind them.
void ovTransferBufferBytes(OvBufferIterator* it, void* memory, int64_t n, bool toBuffer);

// Re-sums the lengths above a leaf whose part changed its size.
void ovBufferPartResized(OvBuffer* buffer, OvTreeItem* leaf);

// Absolute position of the first byte of the part at a leaf.
int64_t ovGetBufferPartStart(const OvBuffer* buffer, const OvTreeItem* leaf);

// Makes the byte at the iterator present and points bytes at it; returns how many bytes
// follow contiguously in the current part (0 at the end of the buffer). Never extends.
int64_t ovBufferSpan(OvBufferIterator* it, const uint8_t** bytes);

// Moves forward by k bytes within the span that ovBufferSpan gave.
void ovAdvanceBufferSpan(OvBufferIterator* it, int64_t k);

// Counts the line endings in bytes; a CR LF pair counts once, also when the CR ended an
// earlier call (pendingCR carries that across calls).
uint64_t ovCountLineEnds(const uint8_t* bytes, int64_t n, bool* pendingCR);
