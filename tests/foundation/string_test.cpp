// Strings: extraction rules, access and comparison, appending, escaping round trips (and the
// byte escapes against the string ones), paths, number parsing limits and newline
// sanitization, also under a comma locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "foundation/buffer_internal.h"
#include "foundation/string.h"

namespace {

// The length goes in as the precision, so the format reads at most s.size() bytes and does not
// depend on a terminator. Use unterminated() for text with a NUL in it, since %s ends at the first
// one.
OvString* str(const std::string& s) {
    return ovNewStringWithFormat("%.*s", static_cast<int>(s.size()), s.data());
}

// A string over caller bytes that are not terminated (exactly sized heap copy).
OvString* unterminated(const std::string& s) {
    // An empty text still asks for one byte, because malloc(0) may return null. For other sizes
    // the block ends right at the last byte, so a read of one byte too many leaves the allocation.
    auto* bytes = static_cast<char*>(std::malloc(s.size() ? s.size() : 1));
    std::memcpy(bytes, s.data(), s.size());
    // The string takes the block over and gives it back through std::free, which is why it must
    // come from malloc. Callers only delete the string.
    return ovNewStringWithMutableUTF8Buffer(bytes, static_cast<int64_t>(s.size()), std::free);
}

// Works by size and not by terminator, so NUL bytes inside the text survive and are compared too.
// The string stays with the caller.
std::string bytesOf(const OvString* s) {
    std::string out(ovGetStringByteSize(s), '\0');
    ovCopyBufferBytes(s->buffer, out.data());
    return out;
}

// Consumes its argument: the bytes are copied out first, then the string is deleted. This lets a
// test check a newly made string within one expression; don't pass one that is used again.
std::string take(OvString* s) {
    std::string out = bytesOf(s);
    ovDelete(s);
    return out;
}

struct ProcessLocale {
    std::string saved;
    bool set;
    explicit ProcessLocale(const char* name) {
        // A null name only queries. The result points to storage that a later setlocale call may
        // overwrite, so it is copied before the locale is changed on the next line.
        saved = std::setlocale(LC_ALL, nullptr);
        // setlocale returns null and changes nothing when the locale is not installed; the test
        // reads this flag before relying on the locale.
        set = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Restoring in the destructor also covers an ASSERT that returns early, so the comma locale
    // does not leak into later tests of the process.
    ~ProcessLocale() { std::setlocale(LC_ALL, saved.c_str()); }
};

TEST(String, ExtractionRules) {
    struct Case {
        // A negative offset counts from the end: -4 on 13 bytes starts at index 9. A negative
        // length names the last byte to include, also from the end: -1 is the final byte, while -6
        // is index 7 and leaves the 8 bytes of "document". Values beyond either end are clamped,
        // and an end before the start, as in 5 with -14, gives an empty string.
        int64_t offset, length;
        const char* expected;
    } cases[] = {
        {0, -1, "document.vexo"},
        {-4, -1, "vexo"},
        {0, -6, "document"},
        {-3, -1, "exo"},
        {9, 2, "ve"},
        {-13, 3, "doc"},
        {20, -1, ""},
        {0, 50, "document.vexo"},
        {-50, -1, "document.vexo"},
        {5, -14, ""},
    };
    OvString* source = str("document.vexo");
    for (const Case& c : cases) {
        OvString* part = ovNewStringExtraction(source, c.offset, c.length);
        EXPECT_EQ(bytesOf(part), c.expected) << c.offset << ", " << c.length;
        // Present at once, sharing the source's block.
        for (OvTreeItem* leaf = ovNextBufferLeaf(part->buffer, nullptr); leaf;
             leaf = ovNextBufferLeaf(part->buffer, leaf))
            EXPECT_NE(ovBufferPartOfLeaf(part->buffer, leaf)->block, nullptr);
        // Extraction of an extraction counts from the inner string.
        OvString* inner = ovNewStringExtraction(part, 1, -2);
        std::string whole = c.expected;
        // Offset 1 drops the first byte and length -2 the last, so "vexo" becomes "ex". The size
        // test is needed because substr(1) throws on an empty std::string.
        EXPECT_EQ(bytesOf(inner), whole.size() > 1 ? whole.substr(1, whole.size() - 2) : "");
        ovDelete(inner);
        ovDelete(part);
    }
    // The extractions share the source's blocks, so the source must come out of the loop with its
    // 13 bytes unchanged.
    EXPECT_EQ(ovGetStringByteSize(source), 13u);
    ovDelete(source);
}

TEST(String, AccessAndPointers) {
    OvString* empty = ovNewString();
    EXPECT_TRUE(ovIsStringEmpty(empty));
    // For an empty string, repeated calls give the same address, in contrast to the string with
    // bytes below.
    EXPECT_EQ(ovGetStringUTF8Pointer(empty), ovGetStringUTF8Pointer(empty));
    EXPECT_STREQ(ovGetStringUTF8Pointer(empty), "");
    ovDelete(empty);

    OvString* s = unterminated("abc");
    const char* p1 = ovGetStringUTF8Pointer(s);
    const char* p2 = ovGetStringUTF8Pointer(s);
    // The three heap bytes have no terminator behind them, so a terminated result has to live
    // elsewhere. Two calls give two addresses, and the first is still readable after the second
    // call.
    EXPECT_NE(p1, p2);
    EXPECT_STREQ(p1, "abc");
    EXPECT_EQ(ovGetStringByte(s, 0), 'a');
    EXPECT_EQ(ovGetStringByte(s, 2), 'c');
    // An index outside the string reads as 0, both one past the end and below zero. A 0 alone
    // therefore does not tell a NUL byte from the end of the string.
    EXPECT_EQ(ovGetStringByte(s, 3), 0);
    EXPECT_EQ(ovGetStringByte(s, -1), 0);
    ovDelete(s);

    OvString* none = ovNewStringWithFormat("%s", "");
    EXPECT_TRUE(ovIsStringEmpty(none));
    ovDelete(none);

    char cwd[1100];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    OvString* working = ovGetWorkingDirectory();
    EXPECT_EQ(bytesOf(working), cwd);
    ovDelete(working);
}

TEST(String, Comparison) {
    struct Case {
        std::string a, b;
        bool caseSensitive, equal;
    } cases[] = {
        {"Version", "VERSION", false, true},
        {"Version", "VERSION", true, false},
        {"Version", "Versions", false, false},
        {"", "", true, true},
        {"", "a", true, false},
        {"abc", "abc", true, true},
    };
    for (const Case& c : cases) {
        // Unterminated bytes: a comparison that read past them is caught by ASan.
        OvString* a = unterminated(c.a);
        OvString* b = unterminated(c.b);
        EXPECT_EQ(ovEqualStrings(a, b, c.caseSensitive), c.equal) << c.a << " / " << c.b;
        // The same row also runs against a C string, so both comparison functions have to agree on
        // case and on a differing length such as "Version" against "Versions".
        EXPECT_EQ(ovEqualStringToUTF8CString(a, c.b.c_str(), c.caseSensitive), c.equal);
        EXPECT_TRUE(ovEqualStrings(a, a, true));
        ovDelete(a);
        ovDelete(b);
    }
    // Same text over different part boundaries.
    OvString* built = str("Hel");
    ovAppendStringFormat(built, "%s", "lo");
    OvString* whole = unterminated("hello");
    // The texts differ only in the case of the first letter, so this one pair gives both answers:
    // equal without case, unequal with it.
    EXPECT_TRUE(ovEqualStrings(built, whole, false));
    EXPECT_FALSE(ovEqualStrings(built, whole, true));
    ovDelete(built);
    ovDelete(whole);
}

TEST(String, AppendingSharesAndKeepsEarlierExtractions) {
    OvString* s = str("ab");
    OvString* tail = str("cd");
    // Taken before the appends. It must still read "ab" at the end, although it shares bytes with
    // a string that has grown since.
    OvString* before = ovNewStringExtraction(s, 0, -1);
    ovAppendString(s, tail);
    ovAppendStringChar(s, 'e');
    ovAppendStringFormat(s, "%d%s", 42, "!");
    // Source and destination are the same string here. The append has to take the 8 bytes present
    // at the call and end at 16, not follow its own growing end.
    ovAppendString(s, s);
    EXPECT_EQ(bytesOf(s), "abcde42!abcde42!");
    EXPECT_EQ(bytesOf(before), "ab");
    // The appended "cd" must outlive the string it came from, so the check is repeated after this
    // deletion.
    ovDelete(tail);
    EXPECT_EQ(bytesOf(s), "abcde42!abcde42!");
    ovDelete(before);
    ovDelete(s);
}

TEST(String, EscapingRoundTrips) {
    // Each row names its own encoder and decoder, so one loop covers the C, XML and EPS pairs in
    // both directions.
    struct Case {
        OvString* (*encode)(const OvString*);
        OvString* (*decode)(const OvString*);
        // These are std::string and not char pointers because one row holds a NUL. It is built
        // with an explicit length of 4, and shows that NUL, 0x7f and bytes above ASCII pass
        // through C escaping unchanged.
        std::string plain, encoded;
    } cases[] = {
        {ovNewStringCEscaped, ovNewStringCUnescaped, "a\tb\"c", "a\\tb\\\"c"},
        {ovNewStringCEscaped, ovNewStringCUnescaped, "\a\b\t\n\v\f\r'?\\x",
         "\\a\\b\\t\\n\\v\\f\\r\\'\\?\\\\x"},
        {ovNewStringCEscaped, ovNewStringCUnescaped, "", ""},
        {ovNewStringCEscaped, ovNewStringCUnescaped, std::string("\0\x7f\xc3\xa4", 4),
         std::string("\0\x7f\xc3\xa4", 4)},
        {ovNewStringXMLEncoded, ovNewStringXMLDecoded, "<a href=\"x\">&'</a>",
         "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;"},
        {ovNewStringXMLEncoded, ovNewStringXMLDecoded, "plain", "plain"},
        {ovNewStringEPSEncoded, ovNewStringEPSDecoded, "(a\\b)", "\\(a\\\\b\\)"},
    };
    for (const Case& c : cases) {
        OvString* plain = unterminated(c.plain);
        OvString* encoded = c.encode(plain);
        EXPECT_EQ(bytesOf(encoded), c.encoded);
        EXPECT_EQ(take(c.decode(encoded)), c.plain);
        ovDelete(encoded);
        ovDelete(plain);
    }
}

TEST(String, DecodingOddInput) {
    // Decoders have no error result, so each row fixes the bytes that malformed input turns into.
    // In C and EPS text a backslash before a letter without an escape is dropped and the letter
    // kept, and a lone backslash at the end disappears. EPS knows no newline escape, so \n gives a
    // plain n. XML names are case-sensitive, and an unknown name is passed through whole.
    struct Case {
        OvString* (*decode)(const OvString*);
        const char* input;
        const char* expected;
    } cases[] = {
        {ovNewStringCUnescaped, "\\q\\\\\\", "q\\"}, // unknown letter, lone trailing backslash
        {ovNewStringCUnescaped, "x\\", "x"},
        {ovNewStringXMLDecoded, "&AMP;&unknown;&amp", "&AMP;&unknown;&"},
        {ovNewStringXMLDecoded, "&lt;&#65;&", "<&#65;&;"},
        {ovNewStringEPSDecoded, "\\n\\", "n"},
    };
    for (const Case& c : cases) {
        OvString* in = unterminated(c.input);
        EXPECT_EQ(take(c.decode(in)), c.expected) << c.input;
        ovDelete(in);
    }
}

/*
 * The readers and writers escape plain bytes without making strings: those functions must
 * give the bytes of the string ones, on texts thick with backslashes (a trailing one
 * too), escape letters, the bytes that have escapes and NULs; the unescaping also in place.
 */
TEST(String, ByteEscapesGiveTheBytesOfTheStringEscapes) {
    // Listing the backslash three times among 23 entries makes runs of them and trailing ones
    // common. The braces add no terminator, so sizeof counts exactly the entries.
    const char alphabet[] = {'\\', '\\', '\\', 'n', 'r', 't', 'a', 'q', '"', '\'', '?', 'x',
                             '\n', '\r', '\t', '\a', '\b', '\v', '\f', '\0', '\x7f', '\xc3', ' '};
    // A fixed seed gives the same 3000 texts in each run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition, and the upper 16 bits are used because the low bits
    // of such a generator repeat quickly.
    uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; round++) {
        std::string text(next() % 24, '\0');
        for (char& c : text)
            c = alphabet[next() % sizeof alphabet];
        OvString* plain = unterminated(text);
        // Escaping turns a byte into at most two, so twice the size is enough for a text made only
        // of backslashes. The returned count then cuts the buffer to what was written.
        std::string escaped(2 * text.size(), '\0');
        escaped.resize(static_cast<size_t>(
            ovCEscapeBytes(text.data(), static_cast<int64_t>(text.size()), escaped.data())));
        EXPECT_EQ(escaped, take(ovNewStringCEscaped(plain))) << text;
        // Unescaping cannot make a text longer, so the input size is enough room.
        std::string unescaped(text.size(), '\0');
        unescaped.resize(static_cast<size_t>(
            ovCUnescapeBytes(text.data(), static_cast<int64_t>(text.size()), unescaped.data())));
        EXPECT_EQ(unescaped, take(ovNewStringCUnescaped(plain))) << text;
        // Source and destination are the same memory here, which works only while the write
        // position does not overtake the read position.
        std::string inPlace = text;
        inPlace.resize(static_cast<size_t>(
            ovCUnescapeBytes(inPlace.data(), static_cast<int64_t>(inPlace.size()), inPlace.data())));
        EXPECT_EQ(inPlace, unescaped) << text;
        ovDelete(plain);
    }
}

TEST(String, Paths) {
    // Slash and backslash both separate, and the last of either kind counts. Base and suffix are
    // split at the last dot behind that separator: "/archive.tar.gz" gives "archive.tar" and "gz",
    // while the dot in "/my.folder/notes" belongs to the directory and leaves the suffix empty.
    struct Case {
        const char* path;
        const char* base;
        // A path without a separator is its own parent. One whose only separator is at index 0 has
        // an empty parent.
        const char* parent;
        const char* suffix;
        // The byte index of the last separator: in "a\b/c.d" it is 3, the slash, and not 1.
        int64_t separator;
    } cases[] = {
        {"/a/b/picture.vexo", "picture", "/a/b", "vexo", 4},
        {"picture", "picture", "picture", "", OV_INVALID_INDEX},
        {"a\\b\\c.txt", "c", "a\\b", "txt", 3},
        {"/my.folder/notes", "notes", "/my.folder", "", 10},
        {"c:\\v1.2\\draft", "draft", "c:\\v1.2", "", 7},
        {"a\\b/c.d", "c", "a\\b", "d", 3},
        {"/archive.tar.gz", "archive.tar", "", "gz", 0},
        {"dir/", "", "dir", "", 3},
        {".hidden", "", ".hidden", "hidden", OV_INVALID_INDEX},
        {"", "", "", "", OV_INVALID_INDEX},
    };
    for (const Case& c : cases) {
        OvString* path = unterminated(c.path);
        EXPECT_EQ(take(ovNewStringWithBasenameOfPath(path)), c.base) << c.path;
        EXPECT_EQ(take(ovNewStringWithParentOfPath(path)), c.parent) << c.path;
        EXPECT_EQ(take(ovNewStringWithSuffixOfPath(path)), c.suffix) << c.path;
        EXPECT_EQ(ovGetStringLastPathSeparatorIndex(path), c.separator) << c.path;
        ovDelete(path);
    }
}

TEST(String, SignedNumbersSaturateAtEveryWidth) {
    struct Case {
        const char* text;
        // All widths are held as int64_t so that one row can state them together; 40000 is 127,
        // 32767 and then itself. In the wrapping rows 42000000000000000000 modulo 2^64 is
        // 5106511852580896768, which is above the 4200000000000000000 read one digit earlier, so a
        // test for a shrinking value would miss the overflow.
        int64_t i8, i16, i32, i64;
    } cases[] = {
        {"300", 127, 300, 300, 300},
        {"-300", -128, -300, -300, -300},
        {"+12x", 12, 12, 12, 12},
        {" 5", 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"-", 0, 0, 0, 0},
        {"x", 0, 0, 0, 0},
        {"-128", -128, -128, -128, -128},
        {"40000", 127, 32767, 40000, 40000},
        {"-2147483648", -128, -32768, INT32_MIN, INT32_MIN},
        {"2147483648", 127, 32767, INT32_MAX, 2147483648},
        {"9223372036854775807", 127, 32767, INT32_MAX, INT64_MAX},
        {"9223372036854775808", 127, 32767, INT32_MAX, INT64_MAX},
        {"-9223372036854775808", -128, -32768, INT32_MIN, INT64_MIN},
        {"-9223372036854775809", -128, -32768, INT32_MIN, INT64_MIN},
        // Wraps past 2^64 and lands above the previous value: must still saturate.
        {"42000000000000000000", 127, 32767, INT32_MAX, INT64_MAX},
        {"-42000000000000000000", -128, -32768, INT32_MIN, INT64_MIN},
        {"000000000000000000000000012", 12, 12, 12, 12},
    };
    for (const Case& c : cases) {
        // No terminator follows the last digit, so the parsers must stop by the string's size.
        OvString* s = unterminated(c.text);
        EXPECT_EQ(ovParseStringInt8(s), c.i8) << c.text;
        EXPECT_EQ(ovParseStringInt16(s), c.i16) << c.text;
        EXPECT_EQ(ovParseStringInt32(s), c.i32) << c.text;
        EXPECT_EQ(ovParseStringInt64(s), c.i64) << c.text;
        ovDelete(s);
    }
}

TEST(String, UnsignedNumbersSaturateAtEveryWidth) {
    struct Case {
        const char* text;
        // Unlike the signed parsers, these accept no sign at all: "+5" gives 0, where the signed
        // "+12x" gives 12. Digits end at the first other byte, so "7 8" is 7.
        uint64_t u8, u16, u32, u64;
    } cases[] = {
        {"255", 255, 255, 255, 255},
        {"256", 255, 256, 256, 256},
        {"65536", 255, 65535, 65536, 65536},
        {"4294967296", 255, 65535, UINT32_MAX, 4294967296u},
        {"18446744073709551615", 255, 65535, UINT32_MAX, UINT64_MAX},
        {"99999999999999999999", 255, 65535, UINT32_MAX, UINT64_MAX},
        {"18446744073709551616", 255, 65535, UINT32_MAX, UINT64_MAX},
        {"42000000000000000000", 255, 65535, UINT32_MAX, UINT64_MAX},
        {"+5", 0, 0, 0, 0},
        {"-5", 0, 0, 0, 0},
        {"7 8", 7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        OvString* s = unterminated(c.text);
        EXPECT_EQ(ovParseStringUInt8(s), c.u8) << c.text;
        EXPECT_EQ(ovParseStringUInt16(s), c.u16) << c.text;
        EXPECT_EQ(ovParseStringUInt32(s), c.u32) << c.text;
        EXPECT_EQ(ovParseStringUInt64(s), c.u64) << c.text;
        ovDelete(s);
    }
}

TEST(String, DoublesReadTheFirstTwentyBytesInTheCLocale) {
    ProcessLocale comma("de_DE.UTF-8");
    ASSERT_TRUE(comma.set) << "the de_DE.UTF-8 locale is not installed";
    // Without a comma as decimal point the rows below would prove nothing. With it, a parser that
    // followed the process locale would read "1.25" as 1 and "1,5" as 1.5.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.25", 1.25},
        {"-0.5e2", -50.0},
        {"1,5", 1.0},
        {"1234567890123456789012", 12345678901234567890.0}, // bytes 21 and 22 are dropped
        {"0.0000000000000000001", 0.0},                     // twenty bytes: 0.000...0 without the 1
        {"x", 0.0},
        {"", 0.0},
    };
    for (const Case& c : cases) {
        OvString* s = unterminated(c.text);
        EXPECT_DOUBLE_EQ(ovParseStringDouble(s), c.value) << c.text;
        EXPECT_FLOAT_EQ(ovParseStringFloat(s), static_cast<float>(c.value)) << c.text;
        ovDelete(s);
    }
    // Formatting into strings keeps the full stop as well.
    EXPECT_EQ(take(ovNewStringWithFormat("%.2f|%g", 1.5, 0.25)), "1.50|0.25");
    // Appending is checked separately from creating a formatted string, as both must ignore the
    // locale.
    OvString* s = ovNewString();
    ovAppendStringFormat(s, "%.1f", 2.5);
    EXPECT_EQ(take(s), "2.5");
}

TEST(String, NewlineSanitization) {
    struct Case {
        const char* text;
        // CR LF counts as one newline, so the mixed first row keeps four lines. Empty lines in the
        // middle are kept, but a newline at the very end is dropped, which turns a lone CR LF into
        // an empty string. The native row has no newline, so it holds on any platform.
        int32_t encoding;
        const char* expected;
    } cases[] = {
        {"a\r\nb\rc\nd", OV_NEWLINE_LF, "a\nb\nc\nd"},
        {"a\nb", OV_NEWLINE_CRLF, "a\r\nb"},
        {"a\n\n\nb", OV_NEWLINE_CR, "a\r\r\rb"},
        {"a\nb\n", OV_NEWLINE_CRLF, "a\r\nb"},
        {"", OV_NEWLINE_LF, ""},
        {"\r\n", OV_NEWLINE_LF, ""},
        {"x", OV_NEWLINE_NATIVE, "x"},
    };
    for (const Case& c : cases) {
        OvString* s = unterminated(c.text);
        EXPECT_EQ(take(ovNewStringWithNewlineSanitization(s, c.encoding)), c.expected) << c.text;
        ovDelete(s);
    }
}

} // namespace
