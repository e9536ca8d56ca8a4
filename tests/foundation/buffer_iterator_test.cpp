// The buffer iterator: moving, reading, parsing across part boundaries (with the line
// count the document readers report) and writing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/buffer_internal.h"
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"
#include "tests/support/test_support.h"

namespace {

// Builds the buffer through the iterator's own write call, one call for one piece, so the pieces
// decide where the part boundaries lie. The iterator has to stand at the end first, so that the
// pieces follow one another. It is cleared before the return; the buffer goes to the caller, who
// releases it.
OvBuffer* bufferOfParts(const std::vector<std::string>& pieces) {
    OvBuffer* buffer = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferEnd(&it);
    for (const std::string& piece : pieces)
        ovWriteBufferBytes(&it, piece.data(), static_cast<int64_t>(piece.size()), true, true);
    ovClearBufferIterator(&it);
    return buffer;
}

// Needs no iterator, so a test can call it while its own iterator is still open on the buffer.
std::string contents(OvBuffer* buffer) {
    std::string bytes(static_cast<size_t>(buffer->range.length), '\0');
    ovCopyBufferBytes(buffer, bytes.data());
    return bytes;
}

// Takes over the string: the bytes are copied out, then it is deleted, so a parser's result can be
// passed in directly and must not be used again. The copy ends at the first zero byte.
std::string text(OvString* string) {
    std::string bytes = ovGetStringUTF8Pointer(string);
    ovDelete(string);
    return bytes;
}

// Every way to cut a text into up to three parts (each cut at any position).
std::vector<std::vector<std::string>> splits(const std::string& s) {
    // The uncut text comes first. "abc" gives [abc], [a][bc], [a][b][c] and [ab][c]; a text of 16
    // characters gives 1 + 15 + 105 = 121 ways. No part is empty unless s itself is.
    std::vector<std::vector<std::string>> out{{s}};
    for (size_t i = 1; i < s.size(); i++) {
        out.push_back({s.substr(0, i), s.substr(i)});
        for (size_t j = i + 1; j < s.size(); j++)
            out.push_back({s.substr(0, i), s.substr(i, j - i), s.substr(j)});
    }
    return out;
}

// Makes the cuts and line endings visible in a failure message: the parts "ab\r" and "\ncd" print
// as [ab\r][\ncd], which shows a cut inside a CR LF pair.
std::string describe(const std::vector<std::string>& parts) {
    std::string d;
    for (const std::string& p : parts) {
        d += '[';
        for (char c : p)
            d += c == '\r'   ? std::string("\\r")
                 : c == '\n' ? std::string("\\n")
                             : std::string(1, c);
        d += ']';
    }
    return d;
}

TEST(BufferIterator, MovesAroundTheSentinel) {
    OvBuffer* buffer = bufferOfParts({"abc", "de", "fgh"});
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    // The steps build on one another. Eight bytes and the sentinel, whose location is 8, form a
    // ring of nine places, and a new iterator stands on the sentinel: 1 leads to byte 0, and later
    // 3 leads from the sentinel to byte 2. A step too long for the bytes ahead, such as 100 or
    // INT64_MAX, stops on the sentinel and doesn't go round again. The result is false whenever
    // the step ends there, even for a step of 0.
    struct Step {
        int64_t n;
        bool ok;
        int64_t location; // after the step
    } steps[] = {
        {1, true, 0},  {4, true, 4},  {-2, true, 2},         {5, true, 7}, {1, false, 8},
        {-1, true, 7}, {-7, true, 0}, {-1, false, 8},        {3, true, 2}, {100, false, 8},
        {0, false, 8}, {-8, true, 0}, {INT64_MAX, false, 8},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(ovIterateBuffer(&it, s.n), s.ok) << s.n;
        EXPECT_EQ(ovGetBufferIteratorLocation(&it), s.location) << s.n;
        EXPECT_EQ(ovIsBufferIteratorAtEnd(&it), !s.ok);
    }
    ovLocateBufferStart(&it);
    std::string seen;
    do {
        const uint8_t* bytes;
        // The span may hold more bytes than one, but the loop takes the first and moves on by one,
        // so that part boundaries are crossed by ovIterateBuffer. Its false result after the last
        // byte ends the loop.
        ASSERT_GT(ovBufferSpan(&it, &bytes), 0);
        seen += static_cast<char>(*bytes);
    } while (ovIterateBuffer(&it, 1));
    EXPECT_EQ(seen, "abcdefgh");
    ovClearBufferIterator(&it);
    ovRelease(buffer);
}

// A plain reference for line splitting: endings CR, LF, CR LF.
std::vector<std::string> referenceLines(const std::string& s, bool skipEmpty) {
    // A text that ends with a line ending has no further empty line after it: "x\r" gives one
    // line, and an empty text gives none.
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = i;
        while (j < s.size() && s[j] != '\r' && s[j] != '\n')
            j++;
        std::string line = s.substr(i, j - i);
        // CR followed by LF is passed in one step of two; in "\n\r" or "\r\r" the two characters
        // are separate endings with an empty line between them.
        if (j < s.size()) j += (s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n') ? 2 : 1;
        i = j;
        if (!skipEmpty || !line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(BufferIterator, LinesAcrossPartsWithTheirLineNumbers) {
    const std::string sample = "ab\r\ncd\n\nef\rg\r\n\rh";
    // Line endings seen in front of each line and after it.
    // The line as a string, and handed over in pieces without one: the same lines.
    auto append = [](void* context, const uint8_t* bytes, int64_t n) {
        // Appends, because a line that crosses parts may arrive in more than one call. The lambda
        // captures nothing, so it can serve as a plain function pointer, and the target string
        // travels through context.
        static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes),
                                                   static_cast<size_t>(n));
    };
    for (bool pieces : {false, true})
    for (bool skipEmpty : {false, true}) {
        std::vector<std::string> expected = referenceLines(sample, skipEmpty);
        for (const auto& parts : splits(sample)) {
            OvBuffer* buffer = bufferOfParts(parts);
            OvBufferIterator it;
            ovInitBufferIterator(&it, buffer);
            ovLocateBufferStart(&it);
            std::vector<std::string> lines;
            std::vector<uint64_t> numbers;
            while (!ovIsBufferIteratorAtEnd(&it)) {
                if (pieces) {
                    std::string line;
                    ovParseBufferLineBytes(&it, skipEmpty, append, &line);
                    lines.push_back(line);
                } else {
                    lines.push_back(text(ovParseBufferLine(&it, skipEmpty)));
                }
                // Empty lines are skipped on the way to the next line and not after the last one:
                // with skipEmpty the count is still 2 after cd, and becomes 4 after ef. The h has
                // no ending, so the count stays at 6.
                numbers.push_back(it.lineNumber);
            }
            EXPECT_EQ(lines, expected) << describe(parts) << " skipEmpty " << skipEmpty
                                       << " pieces " << pieces;
            // ab(1) cd(2) (3) ef(4) g(5) (6) h: the count of endings passed so far.
            std::vector<uint64_t> want = skipEmpty ? std::vector<uint64_t>{1, 2, 4, 5, 6}
                                                   : std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 6};
            EXPECT_EQ(numbers, want) << describe(parts) << " skipEmpty " << skipEmpty;
            ovClearBufferIterator(&it);
            ovRelease(buffer);
        }
    }
}

// The endings that lie wholly in s[0, i), for every i (CR LF is one ending).
std::vector<uint64_t> endingsBefore(const std::string& s) {
    // Entry i belongs to the first i characters, hence one entry more than the text has. The CR of
    // a pair isn't counted until its LF is passed: "a\r\nb" gives 0, 0, 0, 1, 1.
    std::vector<uint64_t> counts(s.size() + 1, 0);
    uint64_t count = 0;
    for (size_t i = 0; i < s.size(); i++) {
        bool pair = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
        if (s[i] == '\n' || (s[i] == '\r' && !pair)) count++;
        counts[i + 1] = count;
    }
    return counts;
}

// Random lines, some longer than the scanner's search steps (a kilobyte), with every ending
// and runs of them; the last line has no ending.
std::string randomLines(std::mt19937& random, size_t size) {
    // The last three entries hold two endings and so produce an empty line. A CR may also meet the
    // LF of a following line of length zero and become a CR LF pair; the reference works on the
    // finished text, so it sees the pair too.
    const char* endings[] = {"\n", "\r", "\r\n", "\n\r", "\r\r", "\n\n"};
    std::string sample;
    while (sample.size() < size) {
        size_t length = random() % 4 == 0 ? random() % 8 : random() % 3000;
        for (size_t i = 0; i < length; i++)
            sample += static_cast<char>('a' + random() % 26);
        sample += endings[random() % 6];
    }
    // The z makes the last line non-empty. Otherwise the text could finish in empty lines, for
    // which the reference lists nothing when skipEmpty is set.
    return sample + "z";
}

// Parses every line of the buffer, as a string or in pieces, and checks the lines and the
// endings counted after each one against the reference.
void expectReferenceLines(OvBuffer* buffer, const std::string& sample, bool skipEmpty,
                          bool pieces, const std::string& what) {
    auto append = [](void* context, const uint8_t* bytes, int64_t n) {
        static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes),
                                                   static_cast<size_t>(n));
    };
    std::vector<uint64_t> endings = endingsBefore(sample);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    std::vector<std::string> lines;
    // Gathered in one flag, so a wrong count is reported once for the buffer and not again for
    // each later line.
    bool numbersRight = true;
    while (!ovIsBufferIteratorAtEnd(&it)) {
        std::string line;
        if (pieces)
            ovParseBufferLineBytes(&it, skipEmpty, append, &line);
        else
            line = text(ovParseBufferLine(&it, skipEmpty));
        lines.push_back(line);
        // The location just behind the parsed line is the index into endings. A parser that
        // stopped between CR and LF but had already counted the pair would be found here, as the
        // table counts it one character later.
        size_t consumed = static_cast<size_t>(ovGetBufferIteratorLocation(&it));
        if (ovIsBufferIteratorAtEnd(&it)) consumed = sample.size();
        numbersRight = numbersRight && it.lineNumber == endings[consumed];
    }
    EXPECT_EQ(lines, referenceLines(sample, skipEmpty))
        << what << " skipEmpty " << skipEmpty << " pieces " << pieces;
    EXPECT_TRUE(numbersRight) << what << " skipEmpty " << skipEmpty << " pieces " << pieces;
    ovClearBufferIterator(&it);
}

// Long lines with mixed endings, in random parts in memory and read lazily from a file
// (whose bytes come in as the lines reach them): the reference's lines and counts.
TEST(BufferIterator, LongLinesWithMixedEndingsAcrossRandomParts) {
    std::mt19937 random(21);
    for (int round = 0; round < 60; round++) {
        std::string sample = randomLines(random, 9000);
        std::vector<std::string> parts;
        for (size_t at = 0; at < sample.size();) {
            // A part has 1 to 5000 or 1 to 40 bytes, so long stretches lie next to runs of small
            // parts. substr shortens the last one when n reaches past the end of the sample.
            size_t n = 1 + random() % (random() % 2 ? 5000 : 40);
            parts.push_back(sample.substr(at, n));
            at += n;
        }
        for (bool skipEmpty : {false, true})
            for (bool pieces : {false, true}) {
                OvBuffer* buffer = bufferOfParts(parts);
                expectReferenceLines(buffer, sample, skipEmpty, pieces,
                                     "round " + std::to_string(round));
                ovRelease(buffer);
            }
    }
    std::string path = vexotest::scratchDir() + "/lines.txt";
    for (int round = 0; round < 3; round++) {
        std::string sample = randomLines(random, 300000);
        // Binary mode keeps CR and LF as they are; a translated ending would make the file differ
        // from the sample. Closing the file before the buffer is opened on it brings the last
        // written bytes out of the stdio cache.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        ASSERT_EQ(std::fwrite(sample.data(), 1, sample.size(), file), sample.size());
        std::fclose(file);
        for (bool skipEmpty : {false, true})
            for (bool pieces : {false, true}) {
                OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
                // The length has to be known from the start, before a line has been parsed.
                ASSERT_EQ(ovGetBufferLength(buffer), static_cast<int64_t>(sample.size()));
                expectReferenceLines(buffer, sample, skipEmpty, pieces,
                                     "file round " + std::to_string(round));
                ovRelease(buffer);
            }
    }
}

TEST(BufferIterator, LineEdgeCases) {
    struct Case {
        std::string input;
        std::vector<std::string> lines; // without skipping
    } cases[] = {
        {"", {""}},         {"\n", {""}}, {"\r\n", {""}}, {"\r\r", {"", ""}},
        {"\n\r", {"", ""}}, {"x", {"x"}}, {"x\r", {"x"}}, {"x\n\ny", {"x", "", "y"}},
    };
    for (const Case& c : cases) {
        OvBuffer* buffer = bufferOfParts({c.input});
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferStart(&it);
        std::vector<std::string> lines;
        // The body runs before the end is tested, so an empty buffer is parsed once too and gives
        // one empty line, unlike in referenceLines, which lists none for an empty text.
        do
            lines.push_back(text(ovParseBufferLine(&it, false)));
        while (!ovIsBufferIteratorAtEnd(&it));
        EXPECT_EQ(lines, c.lines) << describe({c.input});
        // At the end every parser gives an empty result.
        EXPECT_EQ(text(ovParseBufferLine(&it, true)), "");
        EXPECT_EQ(text(ovParseBufferToken(&it)), "");
        EXPECT_EQ(text(ovParseBufferRemainder(&it)), "");
        // Starts at 7 to show that the parser stores 0 itself even when it consumes nothing.
        int64_t value = 7;
        EXPECT_EQ(ovParseBufferInt(&it, &value, 0, INT64_MIN, INT64_MAX), 0);
        EXPECT_EQ(value, 0);
        ovClearBufferIterator(&it);
        ovRelease(buffer);
    }
}

TEST(BufferIterator, TokensAndNumbersAcrossParts) {
    const std::string sample = "12 -345\r\n+6x 99999999999\n-0 key=value;  next";
    for (const auto& parts : splits(sample)) {
        OvBuffer* buffer = bufferOfParts(parts);
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferStart(&it);
        std::string where = describe(parts);
        int64_t v = 0;
        // The result is the number of characters consumed, sign included: 2 for "12", 4 for
        // "-345". It doesn't tell whether the value was cut to the limits.
        EXPECT_EQ(ovParseBufferInt(&it, &v, 0, INT32_MIN, INT32_MAX), 2) << where;
        EXPECT_EQ(v, 12) << where;
        ovSkipBufferDelimiter(&it);
        EXPECT_EQ(ovParseBufferInt(&it, &v, 0, INT32_MIN, INT32_MAX), 4) << where;
        EXPECT_EQ(v, -345) << where;
        ovSkipBufferWhitespace(&it);
        // The skipped CR LF raises the count by one, also where a cut separates the two
        // characters.
        EXPECT_EQ(it.lineNumber, 1u) << where;
        EXPECT_EQ(ovParseBufferInt(&it, &v, 0, INT32_MIN, INT32_MAX), 2) << where;
        EXPECT_EQ(v, 6) << where;
        EXPECT_EQ(text(ovParseBufferToken(&it)), "x") << where;
        uint64_t u = 0;
        // No skip is needed after the token, which has already moved past the space behind x. The
        // number is above UINT32_MAX, 4294967295: its 11 digits are consumed and the value stops
        // at the limit.
        EXPECT_EQ(ovParseBufferUInt(&it, &u, 0, UINT32_MAX), 11) << where;
        EXPECT_EQ(u, UINT32_MAX) << where;
        ovSkipBufferDelimiter(&it);
        EXPECT_EQ(it.lineNumber, 2u) << where;
        EXPECT_EQ(ovParseBufferInt(&it, &v, 0, INT32_MIN, INT32_MAX), 2) << where;
        EXPECT_EQ(v, 0) << where;
        ovSkipBufferWhitespace(&it);
        EXPECT_EQ(text(ovParseBufferTokenWithDelimiter(&it, '=', false)), "key") << where;
        EXPECT_EQ(text(ovParseBufferTokenWithDelimiter(&it, ';', true)), "value") << where;
        // Reading the remainder leaves the iterator where it is, so the next call gets "next"
        // again. That call finds no semicolon, takes the text up to the end and leaves the
        // iterator there.
        EXPECT_EQ(text(ovParseBufferRemainder(&it)), "next") << where;
        EXPECT_EQ(text(ovParseBufferTokenWithDelimiter(&it, ';', true)), "next") << where;
        EXPECT_TRUE(ovIsBufferIteratorAtEnd(&it)) << where;
        ovClearBufferIterator(&it);
        ovRelease(buffer);
    }
}

TEST(BufferIterator, DigitLimitsAndSigns) {
    // maxDigits counts the sign as well, and 0 means no limit: "-12345" with 3 reads "-12", and
    // "+9" with 1 reads the sign alone, which gives 0. Blanks in front aren't skipped.
    // 42000000000000000000 would wrap in 64 bits to 5106511852580896768, a positive number that
    // looks valid, so the overflow must be noticed while the digits are read.
    struct Case {
        const char* input;
        uint64_t maxDigits;
        int64_t consumed, value;
    } cases[] = {
        {"12345", 3, 3, 123},
        {"-12345", 3, 3, -12},
        {"+9", 1, 1, 0},
        {"-", 0, 1, 0},
        {"x1", 0, 0, 0},
        {" 1", 0, 0, 0},
        {"-9223372036854775808", 0, 20, INT64_MIN},
        {"-99999999999999999999", 0, 21, INT64_MIN},
        {"9223372036854775807", 0, 19, INT64_MAX},
        {"42000000000000000000", 0, 20, INT64_MAX},
    };
    for (const Case& c : cases) {
        OvBuffer* buffer = bufferOfParts({c.input});
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferStart(&it);
        int64_t value = 1;
        EXPECT_EQ(ovParseBufferInt(&it, &value, c.maxDigits, INT64_MIN, INT64_MAX), c.consumed)
            << c.input;
        EXPECT_EQ(value, c.value) << c.input;
        // The iterator stops on the first character it didn't consume. When the whole input is
        // consumed, this is the sentinel, whose location equals the length.
        EXPECT_EQ(ovGetBufferIteratorLocation(&it), c.consumed) << c.input;
        ovClearBufferIterator(&it);
        ovRelease(buffer);
    }
}

TEST(BufferIterator, PathComponentsStopOnTheSeparator) {
    // The cut lies inside "local", and both kinds of slash act as separators.
    OvBuffer* buffer = bufferOfParts({"usr/lo", "cal\\bin"});
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    std::vector<std::string> parts;
    for (;;) {
        parts.push_back(text(ovParseBufferPathComponent(&it)));
        // The end must be tested before the step: from the sentinel a step of 1 leads back to the
        // first byte, and the loop would start over.
        if (ovIsBufferIteratorAtEnd(&it)) break;
        ovIterateBuffer(&it, 1); // over the separator
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"usr", "local", "bin"}));
    ovClearBufferIterator(&it);
    ovRelease(buffer);
}

TEST(BufferIterator, LinesOfAFileOverManyPages) {
    std::string content;
    // The endings take turns as CR LF, LF and CR. A CR is followed by the l of the next line, so
    // it can't join with an LF. The text comes to 29890 bytes.
    for (int i = 0; i < 3000; i++)
        content += "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
    std::string path = vexotest::scratchDir() + "/lines.txt";
    ASSERT_TRUE(vexotest::writeFile(path, content));
    OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    for (int i = 0; i < 3000; i++) {
        std::string line = text(ovParseBufferLine(&it, false));
        ASSERT_EQ(line, "line " + std::to_string(i));
        // No line lacks an ending, so after line i the count is i + 1.
        ASSERT_EQ(it.lineNumber, static_cast<uint64_t>(i + 1));
    }
    EXPECT_TRUE(ovIsBufferIteratorAtEnd(&it));
    ovClearBufferIterator(&it);
    ovRelease(buffer);
}

TEST(BufferIterator, ReadingBytesAndBits) {
    OvBuffer* buffer = bufferOfParts({"\x01\x80", "\xff"});
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    // Bits come from the low end of a byte first: 0x01 gives a 1 and then seven zeros, and the low
    // three bits of 0x80 are zeros.
    EXPECT_EQ(ovReadBufferBit(&it), 1u);
    EXPECT_EQ(ovReadBufferBits(&it, 7), 0u);
    EXPECT_EQ(ovReadBufferBits(&it, 3), 0u);
    // Drops the five bits left of the second byte; the next read starts at the byte 0xff in the
    // other part.
    ovPadBufferBits(&it);
    EXPECT_EQ(ovGetBufferIteratorLocation(&it), 2);
    EXPECT_EQ(ovReadBufferBits(&it, 8), 0xffu);
    ovLocateBufferStart(&it);
    // The first byte fills the low half: 0x01 + (0x80 << 8) = 0x8001.
    EXPECT_EQ(ovReadBufferBits(&it, 16), 0x8001u);

    char bytes[3];
    ovLocateBufferStart(&it);
    // The last argument decides whether the iterator moves: with false the location stays 0, with
    // true it goes on by the two bytes read.
    ovReadBufferBytes(&it, bytes, 3, false);
    EXPECT_EQ(std::memcmp(bytes, "\x01\x80\xff", 3), 0);
    EXPECT_EQ(ovGetBufferIteratorLocation(&it), 0);
    ovReadBufferBytes(&it, bytes, 2, true);
    EXPECT_EQ(ovGetBufferIteratorLocation(&it), 2);
    ovClearBufferIterator(&it);
    ovRelease(buffer);
}

TEST(BufferIterator, NewlinesFollowTheBuffersEncoding) {
    struct Case {
        int32_t encoding;
        const char* expected;
    } cases[] = {{OV_NEWLINE_LF, "a\nb\n"},
                 {OV_NEWLINE_CR, "a\rb\r"},
                 {OV_NEWLINE_CRLF, "a\r\nb\r\n"},
                 {OV_NEWLINE_NATIVE, "a\nb\n"},
                 {7, "ab"}};
    for (const Case& c : cases) {
        OvBuffer* buffer = ovNewBuffer(false);
        // Has to be set before the lines are written, since the ending goes into the buffer with
        // the line. A value that isn't known, such as 7, writes no ending.
        buffer->newlineEncoding = c.encoding;
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferEnd(&it);
        ovWriteBufferLineFormat(&it, "%s", "a");
        ovWriteBufferLineFormat(&it, "%c", 'b');
        EXPECT_EQ(contents(buffer), c.expected) << c.encoding;
        ovClearBufferIterator(&it);
        ovRelease(buffer);
    }
}

TEST(BufferIterator, WritingBuffersAndStringsSharesTheirBlocks) {
    OvBuffer* output = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, output);
    ovLocateBufferEnd(&it);
    OvString* word = ovNewStringWithFormat("%s-%d", "part", 7);
    ovWriteBufferBytes(&it, "<", 1, true, true);
    ovWriteBufferString(&it, word);
    // 2.25 lies exactly between 2.2 and 2.3 and is rounded to the even digit; zeros fill it up to
    // five characters, 002.2.
    ovWriteBufferFormat(&it, "%05.1f", 2.25);
    OvBuffer* other = bufferOfParts({"xy", "zw"});
    ovWriteBufferBuffer(&it, other, 1, 2);   // "yz"
    ovWriteBufferBuffer(&it, other, 3, 100); // clamped: "w"
    // The range is clipped and not moved: from -5, six bytes reach up to index 0, so one byte is
    // left. Moving the start to 0 would have written "xyzw".
    ovWriteBufferBuffer(&it, other, -5, 6);  // clamped: "x"
    ovWriteBufferTab(&it);
    EXPECT_EQ(contents(output), "<part-7002.2yzwx\t");
    EXPECT_EQ(ovGetBufferIteratorLocation(&it), output->range.length);

    // The string's bytes were shared, not copied.
    OvBufferIterator at;
    ovInitBufferIterator(&at, output);
    // Index 1 is the first byte of the word, right behind "<".
    ASSERT_TRUE(ovLocateBufferAbsoluteIndex(&at, 1));
    OvBufferIterator inWord;
    ovInitBufferIterator(&inWord, word->buffer);
    ovLocateBufferStart(&inWord);
    EXPECT_EQ(ovCurrentBufferPart(&at)->block, ovCurrentBufferPart(&inWord)->block);
    ovClearBufferIterator(&inWord);
    ovClearBufferIterator(&at);
    ovDelete(word);
    ovRelease(other);
    // The word and the other buffer are gone by now, so the output has to keep the shared blocks
    // alive itself.
    EXPECT_EQ(contents(output), "<part-7002.2yzwx\t");
    ovClearBufferIterator(&it);
    ovRelease(output);
}

TEST(BufferIterator, TypedArraysSwapForTheOtherByteOrder) {
    for (uint32_t endianness : {1u, 0u}) {
        OvBuffer* buffer = ovNewBuffer(false);
        buffer->endianness = endianness;
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferEnd(&it);
        // The bytes differ from one another, so a wrong order shows. An element is turned within
        // its own width: with endianness 1, 0x0102 becomes 02 01 and 0x03040506 becomes 06 05 04
        // 03.
        int16_t shorts[] = {0x0102};
        int32_t ints[] = {0x03040506};
        ovWriteBufferInt16Array(&it, shorts, 1);
        ovWriteBufferInt32Array(&it, ints, 1);
        std::string bytes = contents(buffer);
        std::string expected = endianness == 1 ? std::string("\x02\x01\x06\x05\x04\x03", 6)
                                               : std::string("\x01\x02\x03\x04\x05\x06", 6);
        EXPECT_EQ(bytes, expected) << endianness;
        ovClearBufferIterator(&it);
        ovRelease(buffer);
    }
}

TEST(BufferIterator, RepeatedBytesRepeatTheirPattern) {
    // distance counts back from the end, and count may be larger, in which case the copy goes on
    // with bytes it has just written: 3 and 7 add "abcabca" to "abc". With 2 and 1 just the b is
    // added.
    struct Case {
        int64_t distance, count;
        const char* expected;
    } cases[] = {{1, 4, "abccccc"}, {3, 7, "abcabcabca"}, {2, 1, "abcb"}, {3, 2, "abcab"}};
    for (const Case& c : cases) {
        // Both values of copyFirst must give the same bytes. With distance 3 the pattern also
        // begins in one part and ends in the other.
        for (bool copyFirst : {false, true}) {
            OvBuffer* buffer = bufferOfParts({"a", "bc"});
            OvBufferIterator it;
            ovInitBufferIterator(&it, buffer);
            ovLocateBufferEnd(&it);
            ovRepeatBufferBytes(&it, c.distance, c.count, copyFirst);
            EXPECT_EQ(contents(buffer), c.expected) << c.distance << " " << c.count;
            ovClearBufferIterator(&it);
            ovRelease(buffer);
        }
    }
}

} // namespace
