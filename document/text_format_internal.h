// What the text format's reader files share: the once-per-list report of erased contents
// and the value ranges that settings are clamped to.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct OvBufferIterator;
struct OvList;
struct OvString;

// Adds message 18 unless the list holds it already.
void docReportErased(OvList* messages, uint64_t line);

size_t docSkipSpace(std::string_view text, size_t at);  // to the next byte above 32
size_t docSkipWord(std::string_view text, size_t at);   // to the next byte up to 32
bool docEqualNoCase(std::string_view a, const char* b); // ASCII letters without case
// True when the first word of the text is word (regardless of case); rest gets what follows
// with the white space after the word skipped.
bool docTextHasKey(std::string_view text, const char* word, std::string_view* rest);
// The same on a line; rest gets a new string (untouched when false).
bool docLineHasKey(const OvString* line, const char* word, OvString** rest);

// docReadNextLine that also hands back the line's text (empty at the end).
OvString* docNextLine(OvBufferIterator* iterator, std::string* text);
// docReadLineUntilEnd that also hands back the line's text.
OvString* docReadBlockLine(OvBufferIterator* iterator, const char* name, OvList* messages,
                           bool quiet, std::string* text);

// The two without a string per line: the text alone, true while there is a line.
bool docNextLineText(OvBufferIterator* iterator, std::string* text);
bool docReadBlockText(OvBufferIterator* iterator, const char* name, OvList* messages, bool quiet,
                      std::string* text);

// Numbers of a word: an optional sign and decimal digits, saturating at the int64 limits (0
// without digits); a double from the first 20 bytes in the C locale.
int64_t docParseInt(std::string_view word);
double docParseDouble(std::string_view word);
