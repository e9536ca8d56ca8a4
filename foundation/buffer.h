// The byte container under every string, file and output: a sequence of parts kept in an
// AVL tree that sums their lengths. Parts share reference-counted memory blocks, or stay
// sparse until their bytes are needed and then come from a source (a filler or another
// buffer), so that sub-ranges, appends and lazily read files cost no copying.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"
#include "foundation/tree.h"

struct OvBuffer;
struct OvBufferIterator;
struct OvString;

// A stretch of absolute positions.
struct OvRangei64 {
    int64_t origin; // first position
    int64_t length; // number of positions
};

// Reads count bytes of a source, starting at sourceOffset, into destination.
typedef void (*OvBufferFiller)(void* destination, int64_t sourceOffset, int64_t count, void* data);
typedef void (*OvDataDestructor)(void* data);

// Where the bytes of sparse parts come from (reference-counted).
struct OvBufferSource {
    OvBufferFiller filler;           // or null
    OvBuffer* referencedBuffer;      // retained; when set, parts share its blocks instead
    void* data;                      // handed to the filler
    OvDataDestructor dataDestructor; // called on data when the source goes, or null
    uint32_t flags;                  // OV_BUFFER_SOURCE_LIMITED
    OvRangei64 limit;                // positions a limited source can deliver
};

enum : uint32_t {
    OV_BUFFER_SOURCE_LIMITED = 1, // the limit field is meaningful
};

// Memory shared by parts (reference-counted).
struct OvMemoryBlock {
    void* data;                  // the bytes
    OvDataDestructor destructor; // free, a caller's cleanup, or null for constant bytes
};

// One stretch of a buffer (pooled, not counted; owned by the parts tree).
struct OvBufferPart {
    OvBufferSource* source; // retained, or null; dropped once the part is present
    int64_t sourceOffset;   // position in the source of the part's first byte
    int64_t byteSize;       // bytes in the part (never 0)
    int64_t blockOffset;    // position of the first byte within the block
    OvMemoryBlock* block;   // retained, or null while the part is sparse
};

// The buffer (reference-counted).
struct OvBuffer {
    OvBufferSource* source;  // fills new positions, or null (plain memory to be written)
    int64_t sourceOffset;    // added to a position to give the position in the source
    uint32_t flags;          // OV_BUFFER_FIXED_RANGE
    OvRangei64 range;        // the positions the parts tile
    int32_t newlineEncoding; // OvNewlineEncoding, used when writing newlines
    uint32_t endianness;     // 1: machine order; otherwise multi-byte writers swap
    OvTree parts;            // leaves hold OvBufferPart* in position order
};

enum : uint32_t {
    OV_BUFFER_FIXED_RANGE = 1, // extractions, files, caller data
};

enum OvNewlineEncoding : int32_t {
    OV_NEWLINE_LF = 0,     // "\n"
    OV_NEWLINE_CR = 1,     // "\r"
    OV_NEWLINE_CRLF = 2,   // "\r\n"
    OV_NEWLINE_NATIVE = 3, // LF here
};

// An open file descriptor (reference-counted); the destructor closes descriptors above 2.
struct OvFile {
    int32_t descriptor; // -1 once closed
};

// Returned by searches that find nothing: the smallest int64.
inline constexpr int64_t OV_INVALID_INDEX = INT64_MIN;

extern OvTypeInfo ovBufferType;
extern OvTypeInfo ovBufferSourceType;
extern OvTypeInfo ovMemoryBlockType;
extern OvTypeInfo ovBufferPartType;
extern OvTypeInfo ovFileType;

// Creation: each returns a buffer with reference count 1 (release it).
OvBuffer* ovNewBuffer(bool zeroFill); // zeroFill: unwritten positions read as zero
// Shares a sub-range; negative offset counts from the end, negative length ends that many
// bytes minus one before the end (0, -1 is the whole buffer). Clamped to the buffer.
OvBuffer* ovNewBufferExtraction(OvBuffer* buffer, int64_t offset, int64_t length);
// A copy of [offset, offset + length) (absolute positions, clamped) that shares nothing.
OvBuffer* ovNewBufferCopy(OvBuffer* buffer, int64_t offset, int64_t length, bool zeroFill);
// A lazily read regular file; an empty buffer when it cannot be opened or is no regular file.
OvBuffer* ovNewBufferWithInputPath(const char* path);
OvBuffer* ovNewBufferWithConstData(const void* bytes, int64_t length);
// The destructor runs on the bytes when the last part that shares them goes, or at once
// when the buffer cannot be made.
OvBuffer* ovNewBufferWithMutableData(void* bytes, int64_t length, OvDataDestructor destructor);
// Takes over the caller's reference to the source.
OvBuffer* ovNewBufferWithCustomSource(OvBufferSource* source, int64_t sourceOffset);
// Sets up a buffer record in place: empty, with its parts tree, no source.
void ovInitBuffer(OvBuffer* buffer);
void ovDestructBuffer(void* buffer);

// Range and parts.
void ovExtendBufferRange(OvBuffer* buffer, int64_t start, int64_t end);
OvBufferPart* ovNewBufferPart(OvBufferSource* source, int64_t sourceOffset, int64_t size);
OvBufferPart* ovNewBufferPartWithConstData(const void* bytes, int64_t size);
OvBufferPart* ovNewBufferPartWithMutableData(void* bytes, int64_t size,
                                             OvDataDestructor destructor);
void ovMakeBufferPartOwnBytes(OvBufferPart* part);
// Cuts [start, end) (relative to the current sparse part) into a part of its own; the
// iterator ends on it.
OvBufferPart* ovSplitBufferPart(OvTreeIterator* parts, int64_t start, int64_t end);
// Makes the iterator's part present from its offset for at least count bytes (within the
// part); returns the bytes available in the current part from the iterator's position.
int64_t ovFillBufferPart(OvBufferIterator* iterator, int64_t count);
OvMemoryBlock* ovNewMemoryBlock(int64_t size); // malloc, freed with free
// When the block cannot be made, the bytes stay the caller's.
OvMemoryBlock* ovNewMemoryBlockWithData(void* bytes, OvDataDestructor destructor);
OvBufferSource* ovNewBufferSource(OvBufferFiller filler, OvBuffer* referencedBuffer);

// Queries.
inline int64_t ovGetBufferLength(const OvBuffer* buffer) {
    return buffer->range.length;
}
inline int64_t ovGetBufferEnd(const OvBuffer* buffer) {
    return buffer->range.origin + buffer->range.length;
}
// Absolute index of the first byte equal to `byte` from startIndex towards the end (or the
// start); OV_INVALID_INDEX when there is none.
int64_t ovSearchBufferByte(OvBuffer* buffer, uint8_t byte, int64_t startIndex, bool forward);
bool ovEqualBuffers(OvBuffer* a, OvBuffer* b, bool caseSensitive);
// The buffer's bytes must be present (a string's always are).
bool ovEqualBufferToData(OvBuffer* buffer, const void* bytes, int64_t length, bool caseSensitive);

// Files.
OvFile* ovNewFile(int32_t descriptor); // takes over the descriptor
void ovDestructFile(void* file);
OvString* ovGetWorkingDirectory(); // a new string (ovDelete it)
bool ovIsDirectory(const char* path);
bool ovIsHiddenName(const char* name);
