// Base64 encoding and decoding over whole buffers.
#include "foundation/base64.h"

#include <cstdlib>
#include <cstring>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/*
 * The 6-bit value of a text byte. The mapping is deliberately unvalidated: stored
 * documents were written by this code only, and a damaged text must still decode to
 * bytes of the right count rather than stop. Only the low six bits take part later.
 */
constexpr uint8_t valueOfChar(uint8_t c) {
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c <= '9' || c >= 128) return static_cast<uint8_t>(c + 4);
    if (c <= 'Z') return static_cast<uint8_t>(c - 65);
    if (c <= 'z') return static_cast<uint8_t>(c - 71);
    return 0;
}

// valueOfChar's low six bits for every byte, looked up instead of branched on per character.
struct SixBitValues {
    uint8_t of[256];
    constexpr SixBitValues() : of() {
        for (int c = 0; c < 256; c++)
            of[c] = static_cast<uint8_t>(valueOfChar(static_cast<uint8_t>(c)) & 63);
    }
};
constexpr SixBitValues kSixBits;

uint32_t sixBits(uint8_t c) {
    return kSixBits.of[c];
}

} // namespace

int64_t ovBase64Length(int64_t n, bool padding) {
    if (n <= 0) return 0;
    int64_t full = n / 3, rest = n % 3;
    return full * 4 + (rest ? rest + 1 + (padding ? 3 - rest : 0) : 0);
}

int64_t ovEncodeBytesBase64(const uint8_t* bytes, int64_t n, char* out, bool padding) {
    if (n <= 0) return 0;
    char* start = out;
    int64_t full = n / 3, rest = n % 3;
    const uint8_t* in = bytes;
    for (int64_t g = 0; g < full; g++, in += 3) {
        uint32_t v = (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    if (rest) {
        uint32_t v = uint32_t(in[0]) << 16 | (rest == 2 ? uint32_t(in[1]) << 8 : 0);
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        if (rest == 2) *out++ = kAlphabet[(v >> 6) & 63];
        if (padding) {
            *out++ = '=';
            if (rest == 1) *out++ = '=';
        }
    }
    return out - start;
}

/*
 * Every three input bytes give four characters; a last single byte two, a last pair three,
 * each followed by its padding when asked for. The text is built in one malloc block that
 * the string takes over.
 */
OvString* ovEncodeBufferBase64(OvBuffer* buffer, bool padding) {
    int64_t n = ovGetBufferLength(buffer);
    if (n <= 0) return ovNewString();
    auto* bytes = static_cast<uint8_t*>(ovMallocOrFail(static_cast<uint64_t>(n)));
    ovCopyBufferBytes(buffer, bytes);
    int64_t length = ovBase64Length(n, padding);
    auto* text = static_cast<char*>(ovMallocOrFail(static_cast<uint64_t>(length) + 1));
    ovEncodeBytesBase64(bytes, n, text, padding);
    text[length] = 0;
    std::free(bytes);
    return ovNewStringWithMutableUTF8Buffer(text, length, std::free);
}

OvBuffer* ovDecodeBase64String(OvString* string) {
    // The text is copied into a block of its own rather than into temporary memory: a
    // document reader decodes thousands of chunks within one pass.
    uint64_t n = ovGetStringByteSize(string);
    auto* text = static_cast<char*>(ovMallocOrFail(n));
    if (n) ovCopyBufferBytes(string->buffer, text);
    int64_t length = ovBase64DecodedLength(text, static_cast<int64_t>(n));
    if (length == 0) {
        std::free(text);
        return ovNewBuffer(false);
    }
    auto* bytes = static_cast<uint8_t*>(ovMallocOrFail(static_cast<uint64_t>(length)));
    ovDecodeBytesBase64(text, static_cast<int64_t>(n), bytes);
    std::free(text);
    return ovNewBufferWithMutableData(bytes, length, std::free);
}

int64_t ovBase64DecodedLength(const char* text, int64_t n) {
    const char* end =
        n > 0 ? static_cast<const char*>(std::memchr(text, '=', static_cast<size_t>(n))) : nullptr;
    if (end) n = end - text;
    int64_t full = n / 4, rest = n % 4;
    return full * 3 + (rest >= 2 ? rest - 1 : 0);
}

/*
 * Characters up to the first "=" are mapped to 6-bit values; each four values give three
 * bytes, a last three two bytes and a last two one byte.
 */
int64_t ovDecodeBytesBase64(const char* text, int64_t n, uint8_t* bytes) {
    const char* end =
        n > 0 ? static_cast<const char*>(std::memchr(text, '=', static_cast<size_t>(n))) : nullptr;
    if (end) n = end - text;
    int64_t full = n / 4, rest = n % 4;
    uint8_t* out = bytes;
    auto in = reinterpret_cast<const uint8_t*>(text);
    for (int64_t g = 0; g < full; g++, in += 4) {
        uint32_t v = (sixBits(in[0]) << 18) | (sixBits(in[1]) << 12) | (sixBits(in[2]) << 6) |
                     sixBits(in[3]);
        out[0] = static_cast<uint8_t>(v >> 16);
        out[1] = static_cast<uint8_t>(v >> 8);
        out[2] = static_cast<uint8_t>(v);
        out += 3;
    }
    if (rest >= 2) {
        uint32_t v =
            (sixBits(in[0]) << 18) | (sixBits(in[1]) << 12) | (rest == 3 ? sixBits(in[2]) << 6 : 0);
        *out++ = static_cast<uint8_t>(v >> 16);
        if (rest == 3) *out++ = static_cast<uint8_t>(v >> 8);
    }
    return out - bytes;
}
