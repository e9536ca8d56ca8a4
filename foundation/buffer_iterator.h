// The cursor for every read, parse and write of a buffer, kept on the caller's stack. It
// makes bytes present before they are used, parses lines, tokens and numbers (counting the
// line endings it passes) and writes bytes, buffers, strings and formatted text.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "foundation/buffer.h"

struct OvChecksum;

struct OvBufferIterator {
    OvBuffer* buffer;     // not retained
    OvTreeIterator parts; // the current part's leaf, or none
    int64_t offset;       // within the current part; without one an absolute position
    uint8_t bitPosition;  // next bit of the current byte, least significant first
    uint64_t lineNumber;  // line endings passed by the parsing steps (0 on the first line)
};

// Setting up and locating. Every use ends with ovClearBufferIterator.
void ovInitBufferIterator(OvBufferIterator* iterator, OvBuffer* buffer);
void ovClearBufferIterator(OvBufferIterator* iterator);
int64_t ovGetBufferIteratorLocation(const OvBufferIterator* iterator);
bool ovLocateBufferStart(OvBufferIterator* iterator); // false for an empty buffer
void ovLocateBufferEnd(OvBufferIterator* iterator);
// False (and no current part, offset = index) when the index lies outside the range.
bool ovLocateBufferAbsoluteIndex(OvBufferIterator* iterator, int64_t index);
// The same, extending the range to [index, index + count) first when needed.
bool ovLocateBufferAbsoluteIndexExtending(OvBufferIterator* iterator, int64_t index, int64_t count);
// Moves by n bytes; false (at the end) when it runs off either end.
bool ovIterateBuffer(OvBufferIterator* iterator, int64_t n);
// Makes n bytes from the position present, extending the range when they lie outside it.
void ovPrepareBuffer(OvBufferIterator* iterator, int64_t n);
// Part stepping: the part's first byte, its last byte, or the end.
bool ovNextBufferPart(OvBufferIterator* iterator);
bool ovPreviousBufferPart(OvBufferIterator* iterator);
bool ovLastBufferPart(OvBufferIterator* iterator);
bool ovLastBufferPartLastByte(OvBufferIterator* iterator);
bool ovIsBufferIteratorAtEnd(const OvBufferIterator* iterator);

// Reading.
void ovReadBufferBytes(OvBufferIterator* iterator, void* destination, int64_t n, bool advance);
uint8_t ovGetBufferByteAtIndex(OvBuffer* buffer, int64_t index); // 0 outside the range
uint32_t ovReadBufferBit(OvBufferIterator* iterator);
uint32_t ovReadBufferBits(OvBufferIterator* iterator, uint32_t count); // at most 32
void ovPadBufferBits(OvBufferIterator* iterator);

// Parsing. Whitespace is any byte up to 32. Strings are new (ovDelete them) and share the
// buffer's bytes; at the end of the buffer every parser gives an empty string or 0.
void ovSkipBufferWhitespace(OvBufferIterator* iterator);
void ovSkipBufferDelimiter(OvBufferIterator* iterator);
// Up to CR, LF or CR LF (consumed); skipEmpty passes over empty lines.
OvString* ovParseBufferLine(OvBufferIterator* iterator, bool skipEmpty);
// The same line handed to the sink in pieces (one per part it spans) instead of a string.
using OvByteSink = void (*)(void* context, const uint8_t* bytes, int64_t n);
void ovParseBufferLineBytes(OvBufferIterator* iterator, bool skipEmpty, OvByteSink sink,
                            void* context);
OvString* ovParseBufferRemainder(OvBufferIterator* iterator); // does not move
OvString* ovParseBufferToken(OvBufferIterator* iterator);
OvString* ovParseBufferTokenWithDelimiter(OvBufferIterator* iterator, uint8_t delimiter,
                                          bool skipWhitespace);
OvString* ovParseBufferPathComponent(OvBufferIterator* iterator); // stops on the separator
// Decimal digits (at most maxDigits, 0 unlimited), saturating at max; returns the digits
// consumed and writes the value (0 without digits).
int64_t ovParseBufferUInt(OvBufferIterator* iterator, uint64_t* out, uint64_t maxDigits,
                          uint64_t max);
// An optional sign, then digits saturating at min or max; returns digits plus one for a sign.
int64_t ovParseBufferInt(OvBufferIterator* iterator, int64_t* out, uint64_t maxDigits, int64_t min,
                         int64_t max);

// Writing. With prepare the positions are made present (extending the buffer at its end).
void ovWriteBufferBytes(OvBufferIterator* iterator, const void* bytes, int64_t n, bool prepare,
                        bool advance);
// Takes over n bytes (ended by destructor once no part shares them) as the next part at
// the end of a buffer without a source, where the iterator stands, which advances; false
// (nothing taken) anywhere else. When memory runs out, nothing is taken either.
bool ovWriteBufferTakingBytes(OvBufferIterator* iterator, void* bytes, int64_t n,
                              OvDataDestructor destructor);
void ovWriteBufferNewLine(OvBufferIterator* iterator); // in the buffer's newline encoding
void ovWriteBufferTab(OvBufferIterator* iterator);
// Shares [offset, offset + length) of source (absolute, clamped) at the iterator.
void ovWriteBufferBuffer(OvBufferIterator* iterator, OvBuffer* source, int64_t offset,
                         int64_t length);
void ovWriteBufferString(OvBufferIterator* iterator, const OvString* string);
void ovWriteBufferStringLine(OvBufferIterator* iterator, const OvString* string);
void ovWriteBufferFormat(OvBufferIterator* iterator, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ovWriteBufferLineFormat(OvBufferIterator* iterator, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void ovWriteBufferArguments(OvBufferIterator* iterator, const char* format, va_list args);
void ovWriteBufferLineArguments(OvBufferIterator* iterator, const char* format, va_list args);
// Typed arrays; multi-byte values are swapped when the buffer's endianness is not 1.
void ovWriteBufferInt8Array(OvBufferIterator* iterator, const int8_t* values, int64_t count);
void ovWriteBufferInt16Array(OvBufferIterator* iterator, const int16_t* values, int64_t count);
void ovWriteBufferInt32Array(OvBufferIterator* iterator, const int32_t* values, int64_t count);
void ovWriteBufferInt64Array(OvBufferIterator* iterator, const int64_t* values, int64_t count);
void ovWriteBufferFloatArray(OvBufferIterator* iterator, const float* values, int64_t count);
void ovWriteBufferDoubleArray(OvBufferIterator* iterator, const double* values, int64_t count);
// Appends count bytes that begin distance bytes behind the iterator (overlap repeats).
void ovRepeatBufferBytes(OvBufferIterator* iterator, int64_t distance, int64_t count,
                         bool copyFirst);

// Whole buffers.
void ovAppendBuffer(OvBuffer* target, OvBuffer* source);
void ovCacheBufferRange(OvBuffer* buffer, int64_t start, int64_t length);
// Copies all bytes into destination (the buffer's length).
void ovCopyBufferBytes(OvBuffer* buffer, void* destination);
// Writes all bytes, retrying short writes; false when the file did not take them all.
bool ovWriteBufferToFile(OvBuffer* buffer, OvFile* file);

// The steps of ovReplaceFileWithBuffer, as its failure names them.
enum OvFileReplaceStep : int32_t {
    OV_FILE_REPLACE_DONE = 0,   // nothing failed
    OV_FILE_REPLACE_CREATE = 1, // making the new file beside the path
    OV_FILE_REPLACE_MODE = 2,   // setting its mode
    OV_FILE_REPLACE_WRITE = 3,  // writing the bytes into it
    OV_FILE_REPLACE_SYNC = 4,   // syncing it to the disk
    OV_FILE_REPLACE_CLOSE = 5,  // closing it
    OV_FILE_REPLACE_RENAME = 6, // renaming it over the path
};

// How a replacement ended.
struct OvFileReplaceResult {
    int32_t step;     // the OvFileReplaceStep that failed; OV_FILE_REPLACE_DONE on success
    int32_t error;    // errno of that step; 0 when it gave none
    char reason[200]; // the step and the errno text ("renaming ...: Is a directory"); ""
};

// Replaces the file at path with the buffer's bytes without ever leaving it half written:
// a new file is made beside it (beside the file a link names, so the link stays), given the
// old file's owner, group and mode (`mode` when there was none), written and synced, then
// renamed over the path, and the folder is synced; the temporary files that earlier,
// interrupted replacements of the path left are removed. False when a step failed: the old
// file is as it was and nothing is left beside it; result (may be null) says which step
// failed and why. Where the folder refuses a new file, a writable old file is written in
// place (truncated, synced); only a failure in that write can leave it incomplete.
bool ovReplaceFileWithBuffer(const char* path, OvBuffer* buffer, uint32_t mode,
                             OvFileReplaceResult* result);
void ovAccumulateBufferChecksum(OvChecksum* checksum, OvBuffer* buffer);
