// Texts without a string record: comparison, formatting into fresh memory, hexadecimal
// texts and parsing, also while the process runs under a locale with a decimal comma.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/cstring.h"
#include "tests/support/process_locale.h"

namespace {

TEST(CString, Equality) {
    struct Case {
        const char* a;
        const char* b;
        uint64_t length;
        bool caseSensitive;
        bool equal;
    } cases[] = {
        {"Version", "VERSION", 0, false, true},
        {"Version", "VERSION", 0, true, false},
        {"Version", "Versions", 0, false, false},
        {"Version", "Versions", 7, true, true}, // a counted prefix
        {"abcX", "ABCy", 3, false, true},
        {"", "", 0, true, true},
        {"", "a", 0, false, false},
        {"[", "{", 0, false, false}, // neighbours of the letters do not fold
        {"@", "`", 0, false, false},
        // Bytes of 128 and above are not letters: UTF-8 ä and Ä differ, equal bytes match.
        {"\xC3\xA4", "\xC3\x84", 0, false, false},
        {"\xC3\xA4x", "\xC3\xA4X", 0, false, true},
        {"\xC4", "\xE4", 0, false, false},
        {"\xFF", "\xFF", 0, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ovEqualUTF8CStrings(c.a, c.b, c.length, c.caseSensitive), c.equal)
            << '"' << c.a << "\" vs \"" << c.b << "\" length " << c.length;
    }
}

// Builds the same text through ovAllocVSprintf with more arguments than registers, so the
// second formatting pass reads arguments from the stack area too.
char* formatMany(bool useTemporary, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = ovAllocVSprintf(useTemporary, format, args);
    va_end(args);
    return text;
}

TEST(CString, FormattingWalksTheArgumentsForEachPass) {
    const char* expected = "1 2 3 4 5 6 7 8 9 10 0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 end";
    char* text =
        formatMany(true, "%d %d %d %d %d %d %d %d %d %d %g %g %g %g %g %g %g %g %g %g %s", 1, 2, 3,
                   4, 5, 6, 7, 8, 9, 10, 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, "end");
    EXPECT_STREQ(text, expected);

    char* owned = formatMany(false, "%s-%05d", "x", 42);
    EXPECT_STREQ(owned, "x-00042");
    std::free(owned);

    char* empty = ovAllocSprintf(true, "%s", "");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");

    std::string big(10000, 'q');
    char* longText = ovAllocSprintf(false, "<%s>", big.c_str());
    EXPECT_EQ(std::strlen(longText), big.size() + 2);
    EXPECT_EQ(longText[10001], '>');
    std::free(longText);
}

TEST(CString, HexTexts) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {ovPrintHex8(0x0a), "0a"},
        {ovPrintHex8(-1), "ffffffff"},
        {ovPrintHexU8(0xfe), "fe"},
        {ovPrintHex16(0x1b), "001b"},
        {ovPrintHex16(-2), "fffffffe"},
        {ovPrintHexU16(0xabcd), "abcd"},
        {ovPrintHex32(0xdeadbeef), "deadbeef"},
        {ovPrintHex32(1), "00000001"},
        {ovPrintHex64(0x0123456789abcdefull), "0123456789abcdef"},
        {ovPrintHex64(5), "0000000000000005"},
        {ovPrintHex128(0x1111111122222222ull, 0x3333333344444444ull),
         "33333333444444441111111122222222"},
        {ovPrintHex256(0x7, 0x6ull << 32, 0x5, 0x4ull << 32),
         "0000000400000000000000000000000500000006000000000000000000000007"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, c.expected);
}

TEST(CString, ParseDouble) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1.25", 1.25}, {"  -3.5e2xyz", -350.0}, {"+.5", 0.5}, {"abc", 0.0}, {"", 0.0}, {"7", 7.0},
        {"1,5", 1.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ovParseCDouble(c.text), c.value) << c.text;
    EXPECT_EQ(ovParseCDouble(nullptr), 0.0);
}

using vexotest::ProcessLocale;

TEST(CString, NumbersIgnoreTheProcessLocale) {
    ProcessLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.isSet()) << "the de_DE.UTF-8 locale is not installed";
    // Make sure the locale really changes the standard functions, or the test shows nothing.
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    ASSERT_STREQ(probe, "1,50");
    ASSERT_EQ(std::atof("1.25"), 1.0);

    EXPECT_STREQ(ovAllocSprintf(true, "%.2f|%g", 1.5, 0.25), "1.50|0.25");
    char* owned = ovAllocSprintf(false, "%.3e", 12345.0);
    EXPECT_STREQ(owned, "1.234e+04");
    std::free(owned);
    EXPECT_EQ(ovParseCDouble("1.25"), 1.25);
    EXPECT_EQ(ovParseCDouble("1,25"), 1.0);

    // The process locale is left as it was.
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    EXPECT_STREQ(probe, "2,5");
}

TEST(CString, CaseFoldingIgnoresTheProcessLocale) {
    // In ISO-8859-1 the standard library calls 0xC4 a letter with 0xE4 as its small form.
    ProcessLocale latin1("de_DE.ISO-8859-1");
    ASSERT_TRUE(latin1.isSet()) << "the de_DE.ISO-8859-1 locale is not installed";
    EXPECT_FALSE(ovEqualUTF8CStrings("\xC4", "\xE4", 0, false));
    EXPECT_TRUE(ovEqualUTF8CStrings("Ab\xC4", "aB\xC4", 0, false));
}

} // namespace
