#include "toolkit/preferences_text.h"
#include "foundation/runtime.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/*
 * Narrows [text, text + length) to the part between leading and trailing blanks.
 */
void trimBlanks(const char*& first, const char*& last) {
    while (first < last && isBlank(*first))
        first++;
    while (last > first && isBlank(last[-1]))
        last--;
}

} // namespace

/*
 * std::from_chars never looks at the process locale, which keeps a comma-decimal
 * locale from changing what a stored number means. A number must fill the whole trimmed
 * text: "12abc" written by hand is not 12 but no number at all.
 */
bool ovParsePreferencesIntText(const char* text, size_t length, int64_t* value) {
    if (!text) return false;
    const char* first = text;
    const char* last = text + length;
    trimBlanks(first, last);
    if (first == last) return false;
    int64_t parsed = 0;
    auto [end, error] = std::from_chars(first, last, parsed, 10);
    if (error != std::errc() || end != last) return false;
    *value = parsed;
    return true;
}

/*
 * The general format takes decimal and exponent forms as well as "nan" and "inf" in any
 * letter case; hexadecimal forms and values beyond the double range fail.
 */
bool ovParsePreferencesDoubleText(const char* text, size_t length, double* value) {
    if (!text) return false;
    const char* first = text;
    const char* last = text + length;
    trimBlanks(first, last);
    if (first == last) return false;
    double parsed = 0.0;
    auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error != std::errc() || end != last) return false;
    *value = parsed;
    return true;
}

size_t ovFormatPreferencesInt(int64_t value, char* out) {
    auto result = std::to_chars(out, out + OV_PREFERENCES_NUMBER_TEXT_SIZE - 1, value);
    *result.ptr = 0;
    return static_cast<size_t>(result.ptr - out);
}

/*
 * The shortest text that reads back as the same double. NaN is written without sign or
 * payload: the stored 0.0 is the only NaN the typed layer writes, and any NaN means it.
 */
size_t ovFormatPreferencesDouble(double value, char* out) {
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 4);
        return 3;
    }
    auto result = std::to_chars(out, out + OV_PREFERENCES_NUMBER_TEXT_SIZE - 1, value);
    *result.ptr = 0;
    return static_cast<size_t>(result.ptr - out);
}

/*
 * '%' is encoded as well, so that a key that already holds "%2F" stays apart from one
 * holding '/'. Every other byte, UTF-8 included, passes unchanged; the store escapes what
 * its file format needs on its own.
 */
char* ovNewPreferencesStoreKey(const char* key) {
    static const char hex[] = "0123456789ABCDEF";
    size_t length = std::strlen(key);
    size_t size = 1;
    for (size_t i = 0; i < length; i++)
        size += (key[i] == '%' || key[i] == '/' || key[i] == '\\') ? 3 : 1;
    char* out = static_cast<char*>(ovMallocOrFail(size));
    char* p = out;
    for (size_t i = 0; i < length; i++) {
        char c = key[i];
        if (c == '%' || c == '/' || c == '\\') {
            *p++ = '%';
            *p++ = hex[static_cast<unsigned char>(c) >> 4];
            *p++ = hex[static_cast<unsigned char>(c) & 15];
        } else {
            *p++ = c;
        }
    }
    *p = 0;
    return out;
}
