// Case of single UTF-8 characters: lookups in both directions, characters without a
// partner, and the shape of the two tables (each entry one valid UTF-8 character, rows
// that agree in both directions).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/utf8_case.h"
#include "foundation/utf8_case_internal.h"

namespace {

TEST(Utf8Case, Lookups) {
    struct Case {
        const char* small;
        const char* capital;
    } cases[] = {
        {"a", "A"},
        {"\xC3\xA4", "\xC3\x84"},                 // ä Ä
        {"\xC3\xBF", "\xC5\xB8"},                 // ÿ Ÿ (Latin-1 with Extended-A)
        {"\xD0\xB6", "\xD0\x96"},                 // ж Ж
        {"\xC3\x9F", "\xE1\xBA\x9E"},             // ß ẞ
        {"\xCE\xAC", "\xCE\x86"},                 // ά Ά, a row that occurs twice
        {"\xCF\x82", "\xCF\x82"},                 // final sigma has no capital of its own
        {"\xF0\x9D\x90\x9A", "\xF0\x9D\x90\x80"}, // mathematical bold small a, capital A
        {"\xE2\x93\x90", "\xE2\x92\xB6"},         // circled a, circled A
        {"\xEF\xBD\x81", "\xEF\xBC\xA1"},         // fullwidth a, fullwidth A
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"}, // Deseret long i
        {"\xE1\xB5\x9B", "\xE2\xB1\xBD"},         // modifier small v, modifier capital V
        {"\xF0\x9F\x94\xA1", "\xF0\x9F\x94\xA0"}, // input symbols for small and capital Latin
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ovGetUTF8CharUppercase(c.small), c.capital) << c.small;
        if (std::strcmp(c.small, c.capital) != 0) {
            EXPECT_STREQ(ovGetUTF8CharLowercase(c.capital), c.small) << c.capital;
        }
    }
}

TEST(Utf8Case, TextsWithoutPartnerComeBackUnchanged) {
    // Digits, capitals asked for their capital, two characters, the empty text and an
    // invalid byte: the very pointer given is returned.
    for (const char* text : {"5", "A", "\xC3\x84", "ab", "", "\xFF", "\xE2\x82\xAC"}) {
        EXPECT_EQ(ovGetUTF8CharUppercase(text), text) << text;
    }
    for (const char* text : {"5", "a", "\xC3\xA4", "AB", ""}) {
        EXPECT_EQ(ovGetUTF8CharLowercase(text), text) << text;
    }
}

// Length of the one UTF-8 character at the start of `s`, or 0 when the bytes are not a
// well-formed character (overlong forms, surrogates and values beyond U+10FFFF included).
size_t utf8CharLength(const unsigned char* s) {
    uint32_t cp;
    size_t n;
    if (s[0] < 0x80) return s[0] ? 1 : 0;
    if ((s[0] & 0xE0) == 0xC0) {
        cp = s[0] & 0x1F;
        n = 2;
    } else if ((s[0] & 0xF0) == 0xE0) {
        cp = s[0] & 0x0F;
        n = 3;
    } else if ((s[0] & 0xF8) == 0xF0) {
        cp = s[0] & 0x07;
        n = 4;
    } else {
        return 0;
    }
    for (size_t i = 1; i < n; i++) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

TEST(Utf8Case, EveryEntryIsOneCharacterAndRowsAgree) {
    int repeated = 0;
    for (uint64_t i = 0; i < OV_UTF8_CASE_ROWS; i++) {
        for (const char* entry : {ovUTF8UppercaseTable[i], ovUTF8LowercaseTable[i]}) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(entry);
            size_t n = utf8CharLength(bytes);
            EXPECT_TRUE(n > 0 && bytes[n] == 0) << "row " << i;
        }
        EXPECT_STRNE(ovUTF8UppercaseTable[i], ovUTF8LowercaseTable[i]) << "row " << i;
        // A search from the start must lead back to this row's partner: a later row with
        // the same small letter but another capital would be unreachable.
        EXPECT_STREQ(ovGetUTF8CharUppercase(ovUTF8LowercaseTable[i]), ovUTF8UppercaseTable[i])
            << "row " << i;
        EXPECT_STREQ(ovGetUTF8CharLowercase(ovUTF8UppercaseTable[i]), ovUTF8LowercaseTable[i])
            << "row " << i;
        for (uint64_t j = 0; j < i; j++) {
            if (std::strcmp(ovUTF8LowercaseTable[j], ovUTF8LowercaseTable[i]) == 0) repeated++;
        }
    }
    EXPECT_EQ(repeated, 7); // the accented Greek rows
}

} // namespace
