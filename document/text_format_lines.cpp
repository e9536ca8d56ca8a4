// The line operations of the text readers and the state that one read shares.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/reader_message.h"
#include "document/text_format.h"
#include "document/text_format_internal.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/cstring.h"
#include "foundation/list.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

void docReportErased(OvList* messages, uint64_t line) {
    OvListIterator it;
    ovInitListIterator(&it, messages);
    while (ovIterateListForward(&it))
        if (readMessageGetCode(static_cast<const ReadMessage*>(ovGetListCurrent(&it))) ==
            READ_MESSAGE_INVALID_CONTENTS_ERASED)
            return;
    readMessageAdd(messages, line, READ_MESSAGE_INVALID_CONTENTS_ERASED, nullptr, false);
}

/*
 * Lines of white space only are skipped like empty ones. The iterator counts line ends, so
 * after a line with its end the count is that line's 1-based number; a last line without an
 * end is counted here, so that messages about it name it too.
 */
OvString* docReadNextLine(OvBufferIterator* iterator) {
    std::string text;
    return docNextLine(iterator, &text);
}

/*
 * Blank lines are skipped. A last line without a line end is counted too, so that
 * messages about it name its line.
 */
OvString* docNextLine(OvBufferIterator* iterator, std::string* text) {
    while (!ovIsBufferIteratorAtEnd(iterator)) {
        OvString* line = ovParseBufferLine(iterator, false);
        if (ovIsBufferIteratorAtEnd(iterator)) {
            int64_t end = ovGetBufferEnd(iterator->buffer);
            uint8_t last = ovGetBufferByteAtIndex(iterator->buffer, end - 1);
            if (last != '\n' && last != '\r') iterator->lineNumber++;
        }
        *text = ovCopyStringBytes(line);
        if (docSkipSpace(*text, 0) < text->size()) return line;
        ovDelete(line);
    }
    text->clear();
    return nullptr;
}

namespace {

void appendToText(void* context, const uint8_t* bytes, int64_t n) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes),
                                               static_cast<size_t>(n));
}

} // namespace

/*
 * docNextLine without the string: the line's bytes are copied straight from the buffer
 * into the text, whose storage is reused from line to line.
 */
bool docNextLineText(OvBufferIterator* iterator, std::string* text) {
    while (!ovIsBufferIteratorAtEnd(iterator)) {
        text->clear();
        ovParseBufferLineBytes(iterator, false, appendToText, text);
        if (ovIsBufferIteratorAtEnd(iterator)) {
            int64_t end = ovGetBufferEnd(iterator->buffer);
            uint8_t last = ovGetBufferByteAtIndex(iterator->buffer, end - 1);
            if (last != '\n' && last != '\r') iterator->lineNumber++;
        }
        if (docSkipSpace(*text, 0) < text->size()) return true;
    }
    text->clear();
    return false;
}

bool docReadBlockText(OvBufferIterator* iterator, const char* name, OvList* messages, bool quiet,
                      std::string* text) {
    if (!docNextLineText(iterator, text)) {
        readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_NO_MORE_DATA, nullptr, false);
        return false;
    }
    // Most lines are values: one whose first byte is no E cannot be an end.
    size_t first = docSkipSpace(*text, 0);
    if ((static_cast<uint8_t>((*text)[first]) | 0x20) != 'e') return true;
    std::string_view rest;
    if (!docTextHasKey(*text, "End", &rest)) return true;
    if (docEqualNoCase(rest, name)) return false;
    if (!quiet)
        readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_WRONG_END_TOKEN, nullptr,
                       false);
    return true;
}

/*
 * Two passes: the words are counted first, so that the array is allocated once; each word
 * is an extraction of the line and shares its bytes.
 */
DocWords docSplitWords(const OvString* line) {
    DocWords words{nullptr, 0};
    std::string text = ovCopyStringBytes(line);
    int64_t count = 0;
    for (size_t at = docSkipSpace(text, 0); at < text.size();
         at = docSkipSpace(text, docSkipWord(text, at)))
        count++;
    if (count == 0) return words;
    words.words =
        static_cast<OvString**>(ovMallocOrFail(sizeof(OvString*) * static_cast<uint64_t>(count)));
    for (size_t at = docSkipSpace(text, 0); words.count < count;) {
        size_t end = docSkipWord(text, at);
        words.words[words.count++] =
            ovNewStringExtraction(line, static_cast<int64_t>(at), static_cast<int64_t>(end - at));
        at = docSkipSpace(text, end);
    }
    return words;
}

void docFreeWords(DocWords* words) {
    for (int64_t i = 0; i < words->count; i++)
        ovDelete(words->words[i]);
    std::free(words->words);
    words->words = nullptr;
    words->count = 0;
}

size_t docSkipSpace(std::string_view text, size_t at) {
    while (at < text.size() && static_cast<uint8_t>(text[at]) <= 32)
        at++;
    return at;
}

/*
 * Eight bytes at a time: a byte below 33 borrows when 33 is taken from it and has its top
 * bit clear, so its lane's top bit survives the masks. Borrows only run upwards from such a
 * byte, so the lowest lane marked is the first one (a Base64 word is hundreds of bytes).
 */
size_t docSkipWord(std::string_view text, size_t at) {
    const char* bytes = text.data();
    size_t n = text.size();
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t ONES = 0x0101010101010101u, TOPS = 0x8080808080808080u;
        for (; at + 8 <= n; at += 8) {
            uint64_t lanes;
            std::memcpy(&lanes, bytes + at, 8);
            uint64_t low = (lanes - ONES * 33) & ~lanes & TOPS;
            if (low) return at + static_cast<size_t>(std::countr_zero(low) / 8);
        }
    }
    while (at<n&& static_cast<uint8_t>(bytes[at])> 32)
        at++;
    return at;
}

bool docEqualNoCase(std::string_view a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; i++) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool docTextHasKey(std::string_view text, const char* word, std::string_view* rest) {
    size_t start = docSkipSpace(text, 0);
    size_t end = docSkipWord(text, start);
    if (!docEqualNoCase(text.substr(start, end - start), word)) return false;
    if (rest) *rest = text.substr(docSkipSpace(text, end));
    return true;
}

bool docLineHasKey(const OvString* line, const char* word, OvString** rest) {
    std::string text = ovCopyStringBytes(line);
    std::string_view value;
    if (!docTextHasKey(text, word, &value)) return false;
    if (rest)
        *rest = ovNewStringExtraction(line, static_cast<int64_t>(value.data() - text.data()),
                                      static_cast<int64_t>(value.size()));
    return true;
}

OvString* docReadExpectKey(const OvString* line, const char* key, OvList* messages, bool quiet,
                           uint64_t lineNumber) {
    OvString* rest = nullptr;
    if (line && docLineHasKey(line, key, &rest)) return rest;
    if (!quiet) readMessageAdd(messages, lineNumber, READ_MESSAGE_TOKEN_EXPECTED, key, false);
    return nullptr;
}

/*
 * An "End" of another block is reported and handed back as content, so that the block's
 * reader sees it (and usually reports its key as unexpected) instead of ending early.
 */
OvString* docReadLineUntilEnd(OvBufferIterator* iterator, const char* name, OvList* messages,
                              bool quiet) {
    std::string text;
    return docReadBlockLine(iterator, name, messages, quiet, &text);
}

OvString* docReadBlockLine(OvBufferIterator* iterator, const char* name, OvList* messages,
                           bool quiet, std::string* text) {
    OvString* line = docNextLine(iterator, text);
    if (!line) {
        readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_NO_MORE_DATA, nullptr, false);
        return nullptr;
    }
    std::string_view rest;
    if (!docTextHasKey(*text, "End", &rest)) return line;
    if (docEqualNoCase(rest, name)) {
        ovDelete(line);
        return nullptr;
    }
    if (!quiet)
        readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_WRONG_END_TOKEN, nullptr,
                       false);
    return line;
}

/*
 * A section's end line, "End <name>" in any case; a missing or wrong one is reported and
 * reading goes on.
 */
void docReadExpectEnd(OvBufferIterator* iterator, const char* name, OvList* messages) {
    std::string text;
    if (!docNextLineText(iterator, &text)) {
        readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_NO_MORE_DATA, nullptr, false);
        return;
    }
    std::string_view rest;
    bool ends = docTextHasKey(text, "End", &rest) && docEqualNoCase(rest, name);
    if (!ends)
        readMessageAdd(messages, iterator->lineNumber, READ_MESSAGE_WRONG_END_TOKEN, nullptr,
                       false);
}

void docReadSkipBlock(OvBufferIterator* iterator, const char* name, OvList* messages) {
    while (OvString* line = docReadLineUntilEnd(iterator, name, messages, true))
        ovDelete(line);
}

int32_t docFindName(const OvString* text, const char* const* names, int32_t count,
                    int32_t fallback) {
    for (int32_t i = 0; i < count; i++)
        if (ovEqualStringToUTF8CString(text, names[i], true)) return i;
    return fallback;
}

/*
 * Digits after an optional sign, up to the first other character; a value beyond int64
 * saturates at the limit instead of wrapping.
 */
int64_t docParseInt(std::string_view word) {
    size_t at = 0;
    bool negative = false;
    if (at < word.size() && (word[at] == '-' || word[at] == '+')) negative = word[at++] == '-';
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    for (; at < word.size() && word[at] >= '0' && word[at] <= '9'; at++) {
        uint64_t digit = static_cast<uint64_t>(word[at] - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (!negative) return static_cast<int64_t>(magnitude);
    return magnitude == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude);
}

double docParseDouble(std::string_view word) {
    char text[21];
    size_t n = word.size() < 20 ? word.size() : 20;
    std::memcpy(text, word.data(), n);
    text[n] = 0;
    return ovParseCDouble(text);
}
