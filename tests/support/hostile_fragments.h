// Clipboard fragments (the chunk text of the document format) of a chosen size in the shapes
// that cost a reader the most memory per input byte, for the tests and benchmarks that bound
// what a read may cost: long edges, many chunks of one cell, cells on the corners of four
// chunks, chunks full of cells, one endless Data line, random bytes.
#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace vexotest {

enum HostileShape {
    HOSTILE_LONG_EDGES,       // edges of the longest length, each on chunk rows of its own
    HOSTILE_MANY_CHUNKS,      // blocks of one cell, each in a chunk of its own
    HOSTILE_STRADDLING_CELLS, // blocks of four cells on the corners of four chunks
    HOSTILE_FULL_CHUNKS,      // blocks whose 256 cells all have a code and a colour
    HOSTILE_ENDLESS_LINE,     // one Data line without end
    HOSTILE_RANDOM_BYTES,     // bytes of any value
};

inline const char* hostileShapeName(HostileShape shape) {
    switch (shape) {
    case HOSTILE_LONG_EDGES:
        return "long_edges";
    case HOSTILE_MANY_CHUNKS:
        return "many_chunks";
    case HOSTILE_STRADDLING_CELLS:
        return "straddling_cells";
    case HOSTILE_FULL_CHUNKS:
        return "full_chunks";
    case HOSTILE_ENDLESS_LINE:
        return "endless_line";
    case HOSTILE_RANDOM_BYTES:
        break;
    }
    return "random_bytes";
}

/*
 * About `bytes` bytes of fragment (a little more: the last block is whole). The coordinates
 * stay within the sheet, and every block is one that the reader takes whole.
 */
inline std::string hostileFragment(HostileShape shape, size_t bytes, uint32_t seed = 1) {
    std::string out;
    out.reserve(bytes + 1024);
    auto number = [](int64_t v) { return std::to_string(v); };
    int64_t i = 0;
    switch (shape) {
    case HOSTILE_LONG_EDGES:
        out += "Chunk 0 0\n";
        while (out.size() < bytes) {
            int64_t y = (i++ % 65536) * 16 - 524288;
            out += "Edge\nStartJoin -32768 " + number(y) + "\nEndJoin 32767 " + number(y) +
                   "\nEnd Edge\n";
        }
        out += "End Chunk\n";
        break;
    case HOSTILE_MANY_CHUNKS:
        // "QQ" is the one byte 'A'.
        while (out.size() < bytes) {
            int64_t x = (i % 65536) * 16 - 524288, y = (i / 65536) * 16 - 524288;
            i++;
            out += "Chunk " + number(x) + " " + number(y) + "\nData QQ\nEnd Chunk\n";
        }
        break;
    case HOSTILE_STRADDLING_CELLS: {
        // Eighteen bytes from an origin one cell short of a chunk corner: bytes 0 and 1 lie
        // left and right of a chunk border, bytes 16 and 17 a row up, over the next border.
        const std::string data = "Data QUEAAAAAAAAAAAAAAAAAAEFB\n";
        while (out.size() < bytes) {
            int64_t x = (i % 65536) * 32 - 1048561, y = (i / 65536) * 32 - 1048561;
            i++;
            out += "Chunk " + number(x) + " " + number(y) + "\n" + data + "End Chunk\n";
        }
        break;
    }
    case HOSTILE_FULL_CHUNKS: {
        // "QUFB" is the codes A, A, A and "AQID" the colours 1, 2, 3; "QQ" and "AQ" end the
        // 256 bytes with one more A in colour 1.
        std::string codes = "Data ", colours = "Color ";
        for (int k = 0; k < 85; k++) {
            codes += "QUFB";
            colours += "AQID";
        }
        codes += "QQ\n";
        colours += "AQ\n";
        while (out.size() < bytes) {
            int64_t x = (i % 4096) * 16 - 32768, y = (i / 4096) * 16 - 32768;
            i++;
            out += "Chunk " + number(x) + " " + number(y) + "\n" + codes + colours + "End Chunk\n";
        }
        break;
    }
    case HOSTILE_ENDLESS_LINE:
        // No line end: the Data line runs to the end of the input.
        out += "Chunk 0 0\nData ";
        out.append(bytes > out.size() ? bytes - out.size() : 0, 'Q');
        return out;
    case HOSTILE_RANDOM_BYTES: {
        std::mt19937 random(seed);
        while (out.size() < bytes)
            out.push_back(static_cast<char>(random() & 0xff));
        return out;
    }
    }
    out += "End Section\n";
    return out;
}

} // namespace vexotest
