// The readers of the binary document versions 1 to 3 (declared with the file head). They
// follow the absolute offsets of the file's tables into a temporary grid and hand it to the
// tracer, which makes the cells and edges of the document.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/file_head.h"
#include "document/legacy_grid.h"
#include "document/legacy_trace.h"
#include "document/read_budget.h"
#include "document/reader_message.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"

namespace {

// Block table ids.
constexpr uint32_t kPageTableId = 1; // versions 1 and 2
constexpr uint32_t kContentsId = 2;  // version 3

constexpr int64_t kLargestPageSide = 127;
// A chunk of the legacy grid: its 256 bytes, the tree leaf and its share of the nodes.
constexpr int64_t LEGACY_READ_COST_CHUNK = 576;

/*
 * The position is kept here rather than in the iterator: table offsets and chunk sizes come
 * from the file and may point far past its end, and the buffer would grow to meet a read
 * there. Only bytes inside the file are read; everything past its end reads as zero and
 * leaves the position at the end, which also ends every loop over the file's tables.
 */
struct Input {
    OvBufferIterator* it;
    int64_t position; // absolute, at most end
    int64_t end;      // the end of the file's bytes
    bool swap;        // multi-byte numbers are in the other byte order
    OvList* messages;
};

Input makeInput(OvBufferIterator* it, OvList* messages) {
    Input in;
    in.it = it;
    in.end = ovGetBufferEnd(it->buffer);
    int64_t position = ovGetBufferIteratorLocation(it);
    in.position = position < in.end ? position : in.end;
    in.swap = it->buffer->endianness != 1;
    in.messages = messages;
    return in;
}

bool atEnd(const Input& in) {
    return in.position >= in.end;
}

/*
 * Moves to an absolute offset of the file; one outside its bytes stands at the end.
 */
void seek(Input& in, uint64_t offset) {
    bool inside = offset < static_cast<uint64_t>(in.end) &&
                  static_cast<int64_t>(offset) >= in.it->buffer->range.origin;
    in.position = inside ? static_cast<int64_t>(offset) : in.end;
    if (!atEnd(in)) ovLocateBufferAbsoluteIndex(in.it, in.position);
}

void skip(Input& in, uint64_t n) {
    uint64_t left = static_cast<uint64_t>(in.end - in.position);
    seek(in, n < left ? static_cast<uint64_t>(in.position) + n : static_cast<uint64_t>(in.end));
}

void readBytes(Input& in, void* destination, int64_t n) {
    int64_t available = in.end - in.position;
    if (available > n) available = n;
    if (available > 0) {
        ovReadBufferBytes(in.it, destination, available, true);
        in.position += available;
    } else {
        available = 0;
    }
    if (available < n)
        std::memset(static_cast<uint8_t*>(destination) + available, 0,
                    static_cast<size_t>(n - available));
}

uint64_t readNumber(Input& in, int64_t size) {
    uint8_t bytes[8];
    readBytes(in, bytes, size);
    uint64_t value = 0;
    // Unswapped files are little-endian, the order of the machines the program runs on.
    for (int64_t i = 0; i < size; i++) {
        int64_t k = in.swap ? i : size - 1 - i;
        value = value << 8 | bytes[k];
    }
    return value;
}

uint8_t readUInt8(Input& in) {
    return static_cast<uint8_t>(readNumber(in, 1));
}
uint16_t readUInt16(Input& in) {
    return static_cast<uint16_t>(readNumber(in, 2));
}
uint32_t readUInt32(Input& in) {
    return static_cast<uint32_t>(readNumber(in, 4));
}
uint64_t readUInt64(Input& in) {
    return readNumber(in, 8);
}
int32_t readInt32(Input& in) {
    return static_cast<int32_t>(readUInt32(in));
}

void report(Input& in, int32_t code, bool fatal) {
    readMessageAdd(in.messages, in.it->lineNumber, code, nullptr, fatal);
}

/*
 * The body's reserved bytes and block table: the offset of the last entry with the id, 0
 * when there is none; otherIds tells whether an entry with another id was met.
 */
uint64_t readBlockTable(Input& in, uint32_t id, bool* otherIds) {
    skip(in, 2);
    uint32_t count = readUInt32(in);
    uint64_t offset = 0;
    *otherIds = false;
    for (uint32_t i = 0; i < count && !atEnd(in); i++) {
        uint32_t entryId = readUInt32(in);
        skip(in, 4);
        uint64_t entryOffset = readUInt64(in);
        if (entryId == id)
            offset = entryOffset;
        else
            *otherIds = true;
    }
    return offset;
}

// What a byte of a version 2 block puts into the two grids.
struct Version2Byte {
    uint8_t lines; // line-grid bits
    uint8_t cell;  // cell-grid byte
    bool valid;
};

// Line patterns of the bytes 192 to 223; 207 is no pattern.
constexpr uint8_t kVersion2Patterns[32] = {
    0x55, 0x54, 0x51, 0x50, 0x45, 0x44, 0x41, 0x40, 0x15, 0x14, 0x11, 0x10, 0x05, 0x04, 0x01, 0x00,
    0x42, 0x52, 0x49, 0x4A, 0x25, 0x24, 0x29, 0x48, 0x94, 0x92, 0x09, 0x12, 0xA4, 0x84, 0x21, 0x90,
};

// Line ends of the bytes 129 to 142 and 145 to 158, by the byte less 129 and 145.
constexpr uint8_t kVersion2LineEndsA[14] = {17, 19, 17, 21, 17, 19, 19, 23, 17, 19, 17, 21, 23, 21};
constexpr uint8_t kVersion2LineEndsB[14] = {29, 31, 19, 25, 21, 21, 31, 27, 23, 23, 29, 23, 27, 25};

/*
 * A version-2 cell byte holds line bits (1-15), a cell code (32-126, and six bytes from 16
 * to 31 that stand for other codes), line bits with a line-end cell (129-142, 145-158,
 * 160-191) or a whole line pattern (192-223 but 207); any other byte is no valid cell.
 */
Version2Byte translateVersion2Byte(uint8_t b) {
    Version2Byte t = {0, 0, true};
    if (b == 0) return t;
    if (b <= 15) {
        t.lines = legacySpreadBits(b);
    } else if (b <= 31) {
        switch (b) {
        case 16:
            t.cell = 7;
            break;
        case 19:
            t.cell = 9;
            break;
        case 22:
            t.cell = 11;
            break;
        case 25:
            t.cell = 15;
            break;
        case 28:
            t.cell = 13;
            break;
        case 31:
            t.cell = 6;
            break;
        default:
            t.valid = false;
            break;
        }
    } else if (b <= 126) {
        t.cell = b;
    } else if (b >= 129 && b <= 142) {
        t.lines = legacySpreadBits(b & 15u);
        t.cell = kVersion2LineEndsA[b - 129];
    } else if (b >= 145 && b <= 158) {
        t.lines = legacySpreadBits(b & 15u);
        t.cell = kVersion2LineEndsB[b - 145];
    } else if (b >= 160 && b <= 191) {
        t.lines = legacySpreadBits(b & 15u);
        t.cell = b < 176 ? 2 : 3;
    } else if (b >= 192 && b <= 223 && b != 207) {
        t.lines = kVersion2Patterns[b - 192];
    } else {
        t.valid = false;
    }
    return t;
}

/*
 * The page of a version 1 or 2 file into the grid.
 */
void readVersion2Page(Input& in, LegacyGrid* grid) {
    uint32_t width = readUInt32(in);
    uint32_t height = readUInt32(in);
    if (width == 0 || height == 0) report(in, READ_MESSAGE_INVALID_PAGE_SIZE, true);
    if (width > kLargestPageSide || height > kLargestPageSide)
        report(in, READ_MESSAGE_PAGE_TOO_LARGE, true);
    uint32_t blockCount = readUInt32(in);
    if (blockCount == 0) report(in, READ_MESSAGE_INVALID_BLOCK_COUNT, true);
    if (blockCount > 1) report(in, READ_MESSAGE_SINGLE_BLOCKS_ONLY, false);
    uint32_t blockX = readUInt32(in);
    uint32_t blockY = readUInt32(in);
    if (blockX != 0 || blockY != 0) report(in, READ_MESSAGE_INVALID_BLOCK_OFFSET, true);
    uint8_t blockWidth = readUInt8(in);
    uint8_t blockHeight = readUInt8(in);
    if (blockWidth == 0 || blockHeight == 0) report(in, READ_MESSAGE_INVALID_BLOCK_SIZE, true);
    uint64_t dataOffset = readUInt64(in);

    // At most 255 x 255 bytes, and never more than the file holds.
    seek(in, dataOffset);
    int64_t size = int64_t{blockWidth} * blockHeight;
    if (size > in.end - in.position) size = in.end - in.position;
    if (size <= 0) return;
    auto* bytes = static_cast<uint8_t*>(ovMallocOrFail(static_cast<uint64_t>(size)));
    readBytes(in, bytes, size);
    for (int64_t i = 0; i < size; i++) {
        Version2Byte t = translateVersion2Byte(bytes[i]);
        int64_t column = i % blockWidth;
        int64_t row = i / blockWidth + int64_t{blockY};
        if (!t.valid) grid->erased = 1;
        if (t.lines) legacyGridOrByte(&grid->lines, column, row, t.lines);
        if (t.cell) legacyGridSetByte(&grid->cells, t.cell, column, row);
    }
    std::free(bytes);
}

/*
 * One chunk record of version 3: its position, then width x height bytes of which the
 * first 256 fill the 16 x 16 chunk that holds the position, row by row.
 */
void readVersion3Chunk(Input& in, OvTree* tree, uint64_t byteCount, bool cells) {
    int32_t x = readInt32(in);
    int32_t y = readInt32(in);
    uint64_t kept = byteCount < LEGACY_CHUNK_BYTE_COUNT ? byteCount : LEGACY_CHUNK_BYTE_COUNT;
    uint8_t bytes[LEGACY_CHUNK_BYTE_COUNT] = {};
    readBytes(in, bytes, static_cast<int64_t>(kept));
    skip(in, byteCount - kept);
    bool any = false;
    for (uint64_t i = 0; i < kept; i++) {
        // 127 marked an empty cell.
        if (cells && bytes[i] == 127) bytes[i] = 0;
        any = any || bytes[i];
    }
    // A chunk of zeros changes nothing; leaving it out keeps hostile counts cheap.
    if (!any) return;
    if (!docReadBudgetAllows(LEGACY_READ_COST_CHUNK)) return;
    docChargeRead(LEGACY_READ_COST_CHUNK);
    int64_t origin[2];
    uint8_t* chunk = legacyGridChunkAt(tree, x, y, origin);
    if (chunk) std::memcpy(chunk, bytes, kept);
}

void readVersion3Contents(Input& in, LegacyGrid* grid) {
    uint16_t chunkWidth = readUInt16(in);
    uint16_t chunkHeight = readUInt16(in);
    uint32_t cellChunkCount = readUInt32(in);
    uint32_t lineChunkCount = readUInt32(in);
    grid->style = static_cast<uint8_t>(readUInt32(in) & 0xFFu);
    uint64_t byteCount = uint64_t{chunkWidth} * chunkHeight;
    for (uint32_t i = 0; i < cellChunkCount && !atEnd(in) && !docReadBudgetSpent(); i++)
        readVersion3Chunk(in, &grid->cells, byteCount, true);
    for (uint32_t i = 0; i < lineChunkCount && !atEnd(in) && !docReadBudgetSpent(); i++)
        readVersion3Chunk(in, &grid->lines, byteCount, false);
}

/*
 * The grid into the document, then the one report of what was dropped on the way.
 */
void finish(Input& in, Document* document, LegacyGrid* grid) {
    if (!docReadBudgetSpent()) legacyTraceLines(document, grid);
    if (grid->erased) report(in, READ_MESSAGE_INVALID_CONTENTS_ERASED, false);
    if (docReadBudgetSpent()) docReportTooLarge(in.messages, in.it->lineNumber);
    legacyGridDestroy(grid);
}

} // namespace

void legacyReadVersion1(Document* document, OvBufferIterator* iterator, OvList* messages) {
    legacyReadVersion2(document, iterator, messages);
}

/*
 * Only the first page of a version-2 file is read; the messages say when there were more,
 * or none.
 */
void legacyReadVersion2(Document* document, OvBufferIterator* iterator, OvList* messages) {
    Input in = makeInput(iterator, messages);
    LegacyGrid* grid = legacyGridCreate();
    bool otherIds;
    uint64_t pageTable = readBlockTable(in, kPageTableId, &otherIds);
    if (otherIds) report(in, READ_MESSAGE_UNRECOGNIZED_CONTENTS, true);
    if (pageTable == 0) report(in, READ_MESSAGE_NO_PAGE_TABLE, true);
    seek(in, pageTable);
    uint32_t pageCount = readUInt32(in);
    if (pageCount == 0) report(in, READ_MESSAGE_NO_PAGES, true);
    if (pageCount > 1) report(in, READ_MESSAGE_FIRST_PAGE_ONLY, false);
    grid->style = static_cast<uint8_t>(readUInt32(in) & 0xFFu);
    uint64_t pageOffset = readUInt64(in);
    seek(in, pageOffset);
    readVersion2Page(in, grid);
    finish(in, document, grid);
}

/*
 * Version 3 keeps its cells in one contents block that the block table points to.
 */
void legacyReadVersion3(Document* document, OvBufferIterator* iterator, OvList* messages) {
    Input in = makeInput(iterator, messages);
    LegacyGrid* grid = legacyGridCreate();
    bool otherIds;
    uint64_t contents = readBlockTable(in, kContentsId, &otherIds);
    if (otherIds) report(in, READ_MESSAGE_UNRECOGNIZED_CONTENTS, false);
    if (contents == 0) {
        // Without contents there is nothing to read: offset 0 would read the head as cells.
        report(in, READ_MESSAGE_NO_CONTENTS, true);
    } else {
        seek(in, contents);
        readVersion3Contents(in, grid);
    }
    finish(in, document, grid);
}
