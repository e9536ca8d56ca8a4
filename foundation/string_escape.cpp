// The escapes of the file and output formats: C backslash escapes (symbol names and
// definitions in documents), XML entities (SVG) and PostScript strings (EPS).
#include <cstdlib>
#include <cstring>

#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

// Collects the output pieces at the end of a fresh buffer. Runs of unchanged bytes are
// written as one piece each, so that the output does not get one part per byte.
struct Output {
    OvBuffer* buffer;
    OvBufferIterator it;
    const uint8_t* runStart;
    const uint8_t* runEnd;

    explicit Output(const uint8_t* input)
        : buffer(ovNewBuffer(false)), it(), runStart(input), runEnd(input) {
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferEnd(&it);
    }

    void keep(const uint8_t* at) {
        if (runEnd != at) flush(at);
        runEnd = at + 1;
    }

    void flush(const uint8_t* next) {
        if (runEnd > runStart) ovWriteBufferBytes(&it, runStart, runEnd - runStart, true, true);
        runStart = runEnd = next;
    }

    void emit(const uint8_t* at, const void* bytes, int64_t n) {
        flush(at);
        ovWriteBufferBytes(&it, bytes, n, true, true);
    }

    OvString* finish() {
        flush(runEnd);
        ovClearBufferIterator(&it);
        OvString* result = ovNewStringWithBufferExtraction(buffer, 0, -1);
        ovRelease(buffer);
        return result;
    }
};

/*
 * The input as one contiguous malloc copy (null for an empty string).
 */
uint8_t* copyInput(const OvString* string, int64_t* length) {
    *length = string->buffer->range.length;
    if (*length == 0) return nullptr;
    auto* bytes = static_cast<uint8_t*>(ovMallocOrFail(static_cast<size_t>(*length)));
    ovCopyBufferBytes(string->buffer, bytes);
    return bytes;
}

/*
 * Runs `step` on every input byte; step returns how many bytes it consumed (at least 1).
 */
template <typename Step> OvString* transform(const OvString* string, Step step) {
    int64_t length;
    uint8_t* input = copyInput(string, &length);
    if (!input) return ovNewString();
    Output out(input);
    for (int64_t i = 0; i < length;)
        i += step(out, input, i, length);
    OvString* result = out.finish();
    std::free(input);
    return result;
}

char cEscapeLetter(uint8_t byte) {
    switch (byte) {
    case 7:
        return 'a';
    case 8:
        return 'b';
    case 9:
        return 't';
    case 10:
        return 'n';
    case 11:
        return 'v';
    case 12:
        return 'f';
    case 13:
        return 'r';
    case '"':
    case '\'':
    case '?':
    case '\\':
        return static_cast<char>(byte);
    default:
        return 0;
    }
}

uint8_t cUnescapeByte(uint8_t letter) {
    switch (letter) {
    case 'a':
        return 7;
    case 'b':
        return 8;
    case 'f':
        return 12;
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 't':
        return 9;
    case 'v':
        return 11;
    default:
        return letter;
    }
}

/*
 * Drops a backslash and maps the byte after it; a backslash at the very end is dropped.
 */
template <typename Map> OvString* unescape(const OvString* string, Map map) {
    return transform(string, [&](Output& out, const uint8_t* in, int64_t i, int64_t n) {
        if (in[i] != '\\') {
            out.keep(in + i);
            return int64_t{1};
        }
        if (i + 1 >= n) {
            out.flush(in + n);
            return int64_t{1};
        }
        uint8_t byte = map(in[i + 1]);
        out.emit(in + i + 2, &byte, 1);
        return int64_t{2};
    });
}

} // namespace

OvString* ovNewStringCEscaped(const OvString* string) {
    return transform(string, [](Output& out, const uint8_t* in, int64_t i, int64_t) {
        char letter = cEscapeLetter(in[i]);
        if (letter) {
            char escape[2] = {'\\', letter};
            out.emit(in + i + 1, escape, 2);
        } else {
            out.keep(in + i);
        }
        return int64_t{1};
    });
}

OvString* ovNewStringCUnescaped(const OvString* string) {
    return unescape(string, cUnescapeByte);
}

const char* ovXMLEntity(uint8_t byte) {
    switch (byte) {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '\'':
        return "&apos;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    default:
        return nullptr;
    }
}

int64_t ovCEscapeBytes(const void* bytes, int64_t length, void* out) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    auto* to = static_cast<uint8_t*>(out);
    int64_t n = 0;
    for (int64_t i = 0; i < length; i++) {
        char letter = cEscapeLetter(in[i]);
        if (letter) {
            to[n++] = '\\';
            to[n++] = static_cast<uint8_t>(letter);
        } else {
            to[n++] = in[i];
        }
    }
    return n;
}

int64_t ovCUnescapeBytes(const void* bytes, int64_t length, void* out) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    auto* to = static_cast<uint8_t*>(out);
    int64_t n = 0;
    for (int64_t i = 0; i < length; i++) {
        if (in[i] != '\\')
            to[n++] = in[i];
        else if (i + 1 < length)
            to[n++] = cUnescapeByte(in[++i]);
    }
    return n;
}

/*
 * The five characters XML reserves become entities; every other byte is kept, so UTF-8
 * passes unchanged.
 */
OvString* ovNewStringXMLEncoded(const OvString* string) {
    return transform(string, [](Output& out, const uint8_t* in, int64_t i, int64_t) {
        if (const char* entity = ovXMLEntity(in[i]))
            out.emit(in + i + 1, entity, static_cast<int64_t>(std::strlen(entity)));
        else
            out.keep(in + i);
        return int64_t{1};
    });
}

/*
 * At an ampersand the name runs to the next semicolon (or the end), which is consumed.
 * Unknown names are written back with their ampersand and a semicolon.
 */
OvString* ovNewStringXMLDecoded(const OvString* string) {
    static const struct {
        const char* name;
        char byte;
    } entities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    return transform(string, [](Output& out, const uint8_t* in, int64_t i, int64_t n) {
        if (in[i] != '&') {
            out.keep(in + i);
            return int64_t{1};
        }
        int64_t end = i + 1;
        while (end < n && in[end] != ';')
            end++;
        int64_t nameLength = end - i - 1;
        int64_t consumed = (end < n ? end + 1 : end) - i;
        for (const auto& entity : entities) {
            if (static_cast<int64_t>(std::strlen(entity.name)) == nameLength &&
                std::memcmp(entity.name, in + i + 1, static_cast<size_t>(nameLength)) == 0) {
                out.emit(in + i + consumed, &entity.byte, 1);
                return consumed;
            }
        }
        out.emit(in + i + consumed, in + i, nameLength + 1);
        out.emit(in + i + consumed, ";", 1);
        return consumed;
    });
}

OvString* ovNewStringEPSEncoded(const OvString* string) {
    return transform(string, [](Output& out, const uint8_t* in, int64_t i, int64_t) {
        uint8_t byte = in[i];
        if (byte == '(' || byte == ')' || byte == '\\') {
            char escape[2] = {'\\', static_cast<char>(byte)};
            out.emit(in + i + 1, escape, 2);
        } else {
            out.keep(in + i);
        }
        return int64_t{1};
    });
}

OvString* ovNewStringEPSDecoded(const OvString* string) {
    return unescape(string, [](uint8_t byte) { return byte; });
}
