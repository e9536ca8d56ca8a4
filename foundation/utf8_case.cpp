#include "foundation/utf8_case.h"

#include <cstring>

#include "foundation/assert.h"
#include "foundation/utf8_case_internal.h"

namespace {

/*
 * Finds the text in one table, from its first row, and answers with the same row of the
 * other. A plain walk: the only caller looks up one key name for a tool tip, and the first
 * row must win for the rows that occur twice.
 */
const char* lookUp(const char* const* from, const char* const* to, const char* text) {
    OV_ASSERT(text && "a case lookup needs a text");
    for (uint64_t i = 0; i < OV_UTF8_CASE_ROWS; i++) {
        if (std::strcmp(from[i], text) == 0) return to[i];
    }
    return text;
}

} // namespace

const char* ovGetUTF8CharUppercase(const char* text) {
    return lookUp(ovUTF8LowercaseTable, ovUTF8UppercaseTable, text);
}

const char* ovGetUTF8CharLowercase(const char* text) {
    return lookUp(ovUTF8UppercaseTable, ovUTF8LowercaseTable, text);
}
