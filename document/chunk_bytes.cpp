// The byte rows that the file writer takes from a chunk.
#include "document/chunk.h"
#include "document/chunk_internal.h"
#include "foundation/base64.h"
#include "foundation/buffer.h"
#include "foundation/string.h"

/*
 * The codes or the colours of the first n * n cells in index order, as Base64.
 */
static OvString* chunkBytes(const Chunk* chunk, int64_t n, bool colours) {
    if (!chunkHasCells(chunk)) return ovNewString();
    if (n < 0) n = 0;
    if (n > CHUNK_SIZE) n = CHUNK_SIZE;
    uint8_t bytes[CHUNK_CELL_COUNT];
    int64_t count = n * n;
    for (int64_t i = 0; i < count; i++) {
        const Cell& cell = chunk->cells[i];
        bytes[i] = colours ? static_cast<uint8_t>(cell.colour & 0xFF) : cell.code;
    }
    OvBuffer* buffer = ovNewBufferWithConstData(bytes, count);
    OvString* text = ovEncodeBufferBase64(buffer, false);
    ovRelease(buffer);
    return text;
}

OvString* chunkSymbolBytes(const Chunk* chunk, int64_t n) {
    return chunkBytes(chunk, n, false);
}

OvString* chunkColorBytes(const Chunk* chunk, int64_t n) {
    return chunkBytes(chunk, n, true);
}
