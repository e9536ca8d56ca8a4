/*
 * Checks the base64 encoder and decoder against a fixed table, irregular texts and the output of
 * Python's base64 module. A test puts raw bytes into a buffer, encodes it with or without padding,
 * decodes a text back and compares the results as std::string values made by the helpers. The
 * input may be one block or many small parts, and the encoded text has to be the same for both.
 * Buffers are given back with ovRelease and strings with ovDelete.
 */
#include "foundation/base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"
#include "tests/support/test_support.h"

namespace {

// The length comes from the byte size and not from a terminator, so a zero byte inside the text
// would show up in a comparison. The caller still owns s.
std::string stringText(OvString* s) {
    return std::string(ovGetStringUTF8Pointer(s), ovGetStringByteSize(s));
}

std::string bufferBytes(OvBuffer* b) {
    std::string out(ovGetBufferLength(b), '\0');
    ovCopyBufferBytes(b, out.data());
    return out;
}

// A buffer whose bytes are spread over parts of the given sizes, so that groups of three
// input bytes straddle part boundaries.
OvBuffer* bufferInParts(const std::string& bytes, uint64_t partSize) {
    // partSize must be above zero, since it is what moves the loop on. Five bytes with partSize 3
    // give parts of 3 and 2; empty input appends nothing.
    OvBuffer* buffer = ovNewBuffer(false);
    for (uint64_t at = 0; at < bytes.size(); at += partSize) {
        uint64_t n = std::min<uint64_t>(partSize, bytes.size() - at);
        OvBuffer* piece = ovNewBufferWithConstData(bytes.data() + at, n);
        ovAppendBuffer(buffer, piece);
        ovRelease(piece);
    }
    return buffer;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The type must be unsigned: where char is signed, 0xff would be -1 and c >> 4 would index in
    // front of the table.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(Base64, KnownTexts) {
    // "M" is 01001101: its first six bits, 010011, are 19 or T, and the last two, filled up with
    // zeros to 010000, are 16 or Q.
    struct Case {
        const char* bytes;
        const char* padded;
        const char* unpadded;
    } cases[] = {{"", "", ""},
                 {"M", "TQ==", "TQ"},
                 {"Ma", "TWE=", "TWE"},
                 {"Man", "TWFu", "TWFu"},
                 {"Many", "TWFueQ==", "TWFueQ"}};
    for (const Case& c : cases) {
        OvBuffer* in = ovNewBufferWithConstData(c.bytes, strlen(c.bytes));
        OvString* padded = ovEncodeBufferBase64(in, true);
        OvString* unpadded = ovEncodeBufferBase64(in, false);
        EXPECT_EQ(stringText(padded), c.padded) << c.bytes;
        EXPECT_EQ(stringText(unpadded), c.unpadded) << c.bytes;
        for (OvString* s : {padded, unpadded}) {
            OvBuffer* back = ovDecodeBase64String(s);
            EXPECT_EQ(bufferBytes(back), c.bytes);
            ovRelease(back);
            ovDelete(s);
        }
        ovRelease(in);
    }
}

TEST(Base64, DecodingStopsAtPaddingAndDropsALoneLastCharacter) {
    // In TWFuT the last T carries six bits, too few for a byte, so it adds nothing to Man. In
    // TQ==TWFu the text after the padding isn't read as a second group.
    struct Case {
        const char* text;
        const char* bytes;
    } cases[] = {{"TWE=", "Ma"},    {"TWE", "Ma"},    {"TQ", "M"}, {"T", ""},
                 {"TQ==TWFu", "M"}, {"TWFuT", "Man"}, {"", ""}};
    for (const Case& c : cases) {
        OvString* s = ovNewStringWithFormat("%s", c.text);
        OvBuffer* b = ovDecodeBase64String(s);
        EXPECT_EQ(bufferBytes(b), c.bytes) << c.text;
        ovRelease(b);
        ovDelete(s);
    }
}

// Outside the alphabet every byte still gives a value; the count of bytes depends only on
// the count of characters before the first "=".
TEST(Base64, ForeignCharactersDecodeToTheRightByteCount) {
    std::string text = "\x01:[`{\xff\x80~ ";
    OvString* s = ovNewStringWithFormat("%s", text.c_str());
    OvBuffer* b = ovDecodeBase64String(s);
    EXPECT_EQ(ovGetBufferLength(b), 6u) << "two full groups; the ninth character is dropped";
    ovRelease(b);
    ovDelete(s);
}

// Python's base64 module judges our encoding of random data of many lengths, with the
// input split into parts of several sizes, and our decoding of its texts.
TEST(Base64, AgreesWithPython) {
    std::mt19937 rng(7);
    std::vector<uint64_t> lengths = {0,   1,   2,    3,    4,    5,    255,
                                     256, 257, 1000, 4095, 4096, 4097, 20000};
    // Sizes 1, 2 and 7 cut through groups of three, 3 cuts between them, and the last is larger
    // than the longest input, which stays in one part.
    const uint64_t partSizes[] = {1, 2, 3, 7, 4096, 1u << 20};
    std::string request, expected;
    std::vector<std::string> inputs;
    for (uint64_t n : lengths) {
        std::string bytes(n, '\0');
        for (char& c : bytes)
            c = static_cast<char>(rng());
        inputs.push_back(bytes);
        // The empty input sends an empty line, and the script's [:-1] drops just the empty piece
        // after the last newline, so answers and inputs keep the same order and count.
        request += hex(bytes) + "\n";
    }
    std::string answer = vexotest::runPython("import sys, base64\n"
                                             "for line in sys.stdin.read().split('\\n')[:-1]:\n"
                                             "    b = bytes.fromhex(line)\n"
                                             "    print(base64.b64encode(b).decode())\n",
                                             request);
    std::vector<std::string> texts;
    for (size_t at = 0, nl; (nl = answer.find('\n', at)) != std::string::npos; at = nl + 1) {
        texts.push_back(answer.substr(at, nl - at));
    }
    ASSERT_EQ(texts.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); i++) {
        for (uint64_t partSize : partSizes) {
            OvBuffer* in = bufferInParts(inputs[i], partSize);
            OvString* padded = ovEncodeBufferBase64(in, true);
            ASSERT_EQ(stringText(padded), texts[i]) << inputs[i].size() << " / " << partSize;
            OvString* unpadded = ovEncodeBufferBase64(in, false);
            // Without padding find gives npos and substr keeps the whole text; TQ== is cut to TQ.
            std::string bare = texts[i].substr(0, texts[i].find('='));
            ASSERT_EQ(stringText(unpadded), bare);
            OvBuffer* back = ovDecodeBase64String(unpadded);
            ASSERT_EQ(bufferBytes(back), inputs[i]);
            ovRelease(back);
            ovDelete(padded);
            ovDelete(unpadded);
            ovRelease(in);
        }
        ovCollectGarbage();
    }
}

// A chunk's 256 symbol codes: 85 full groups and one byte left give 342 characters.
TEST(Base64, ChunkCodesGive342Characters) {
    std::string codes(256, '\0');
    for (int i = 0; i < 256; i++)
        codes[i] = static_cast<char>(i);
    OvBuffer* in = ovNewBufferWithConstData(codes.data(), codes.size());
    // A full group gives four characters and the single byte left gives two: 85 * 4 + 2 = 342.
    OvString* text = ovEncodeBufferBase64(in, false);
    EXPECT_EQ(ovGetStringByteSize(text), 342u);
    ovDelete(text);
    ovRelease(in);
}

} // namespace
