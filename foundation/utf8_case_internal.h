// The paired case tables behind foundation/utf8_case.h, shared by the lookups and the
// generated data file (scripts/gen_case_tables.py writes utf8_case_data.cpp).
#pragma once
#include <cstdint>

inline constexpr uint64_t OV_UTF8_CASE_ROWS = 1456;

// Entry i of one table pairs with entry i of the other; each is one NUL-terminated UTF-8
// character. Seven Greek rows occur twice; a search from the start finds the first.
extern const char* const ovUTF8UppercaseTable[OV_UTF8_CASE_ROWS];
extern const char* const ovUTF8LowercaseTable[OV_UTF8_CASE_ROWS];
