// The fuzz targets' input as a buffer of several parts, so that every reader also meets
// part boundaries at places the input chooses.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"

// The first byte seeds where the input is cut: parts of 1 to maxPart bytes. The caller
// releases the buffer.
inline OvBuffer* fuzzBufferInParts(const uint8_t* data, size_t size, uint32_t maxPart) {
    OvBuffer* buffer = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferEnd(&it);
    uint32_t seed = size ? data[0] : 0;
    size_t at = 0;
    while (at < size) {
        seed = seed * 1103515245u + 12345u;
        size_t n = 1 + (seed >> 16) % maxPart;
        if (n > size - at) n = size - at;
        ovWriteBufferBytes(&it, data + at, static_cast<int64_t>(n), true, true);
        at += n;
    }
    ovClearBufferIterator(&it);
    return buffer;
}
