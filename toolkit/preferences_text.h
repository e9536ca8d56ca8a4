// The text form of raw preference values and keys in the store file. The store hands back
// text for whatever it read from disk, so numbers are parsed here, strictly and in the C
// locale; doubles are written so that they read back bit for bit (NaN as "nan").
#pragma once
#include <cstddef>
#include <cstdint>

// Longest text a formatter writes, terminator included.
inline constexpr size_t OV_PREFERENCES_NUMBER_TEXT_SIZE = 32;

// Whole-text parsing: ASCII blanks round the number are allowed, anything else that is not
// part of it fails. Integers outside int64 fail. False leaves *value untouched.
bool ovParsePreferencesIntText(const char* text, size_t length, int64_t* value);
bool ovParsePreferencesDoubleText(const char* text, size_t length, double* value);

// NUL-terminated into `out` (OV_PREFERENCES_NUMBER_TEXT_SIZE bytes); returns the length.
size_t ovFormatPreferencesInt(int64_t value, char* out);
size_t ovFormatPreferencesDouble(double value, char* out); // every NaN as "nan"

// The key as the store sees it: '%', '/' and '\' become %25, %2F and %5C, since the store
// takes slashes and backslashes for group separators. Malloc'd; the caller frees.
char* ovNewPreferencesStoreKey(const char* key);
