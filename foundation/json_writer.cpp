#include "foundation/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/buffer_iterator.h"
#include "foundation/json_internal.h"

namespace {

// Every write at the end of a buffer adds a part, so the many small pieces of a JSON text
// are gathered here and handed over a page at a time.
struct Writer {
    OvBufferIterator it;
    bool multiline;
    uint64_t used;
    char pending[4096];
};

void flush(Writer* writer) {
    if (writer->used)
        ovWriteBufferBytes(&writer->it, writer->pending, static_cast<int64_t>(writer->used), true,
                           true);
    writer->used = 0;
}

void writeBytes(Writer* writer, const char* bytes, uint64_t length) {
    if (writer->used + length > sizeof writer->pending) {
        flush(writer);
        if (length > sizeof writer->pending) {
            ovWriteBufferBytes(&writer->it, bytes, static_cast<int64_t>(length), true, true);
            return;
        }
    }
    std::memcpy(writer->pending + writer->used, bytes, length);
    writer->used += length;
}

void writeText(Writer* writer, const char* text) {
    writeBytes(writer, text, std::strlen(text));
}

void writeSeparator(Writer* writer) {
    writeText(writer, writer->multiline ? "\n" : " ");
}

void writeIndent(Writer* writer, uint64_t level) {
    if (!writer->multiline) return;
    static const char spaces[] = "                                ";
    for (uint64_t n = 2 * level; n > 0;) {
        uint64_t chunk = n < sizeof spaces - 1 ? n : sizeof spaces - 1;
        writeBytes(writer, spaces, chunk);
        n -= chunk;
    }
}

template <typename T> T load(const char* field) {
    T value;
    std::memcpy(&value, field, sizeof value);
    return value;
}

/*
 * std::to_chars does not look at the locale; for floating point it gives the shortest text
 * that reads back to the same value.
 */
template <typename T> void writeNumber(Writer* writer, T value) {
    char text[64];
    std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    writeBytes(writer, text, static_cast<uint64_t>(result.ptr - text));
}

template <typename T> void writeFloating(Writer* writer, T value) {
    if (std::isfinite(value))
        writeNumber(writer, value);
    else
        writeText(writer, "null"); // JSON has no infinities and no NaN
}

void writeMembers(Writer* writer, OvJSONRuleSet* ruleSet, const char* structure, uint64_t level);
void writeMember(Writer* writer, OvJSONRule* rule, const char* structure, uint64_t level);

/*
 * The elements of an array, each on its own indented line in multiline mode. Pointer
 * elements that are null are written as null; an allocated array whose pointer is null has
 * no elements whatever its count says.
 */
void writeArray(Writer* writer, OvJSONArrayRule* rule, const char* structure, uint64_t level) {
    const char* elements = structure + rule->head.offset;
    uint64_t count = rule->count;
    if (rule->head.kind == OV_JSON_DYNAMIC_ARRAY) {
        count = load<uint64_t>(structure + rule->count);
        elements = load<const char*>(elements);
        if (!elements) count = 0;
    }
    uint64_t stride = ovGetJSONArrayStride(rule);
    writeText(writer, "[");
    writeSeparator(writer);
    for (uint64_t i = 0; i < count; i++) {
        const char* element = elements + i * stride;
        if (rule->pointers) element = load<const char*>(element);
        if (element) {
            writeMember(writer, rule->elementRule, element, level + 1);
        } else {
            writeIndent(writer, level + 1);
            writeText(writer, "null");
        }
        if (i + 1 < count) writeText(writer, ",");
        writeSeparator(writer);
    }
    writeIndent(writer, level);
    writeText(writer, "]");
}

void writeObject(Writer* writer, OvJSONRuleSet* ruleSet, const char* structure, uint64_t level) {
    writeText(writer, "{");
    writeSeparator(writer);
    writeMembers(writer, ruleSet, structure, level + 1);
    writeIndent(writer, level);
    writeText(writer, "}");
}

/*
 * One member at its indent: its key when the rule has a name, then the field's value.
 */
void writeMember(Writer* writer, OvJSONRule* rule, const char* structure, uint64_t level) {
    writeIndent(writer, level);
    if (rule->nameLength) {
        writeText(writer, "\"");
        writeBytes(writer, rule->name, rule->nameLength);
        writeText(writer, "\" : ");
    }
    const char* field = structure + rule->offset;
    switch (rule->kind) {
    case OV_JSON_BOOL:
        writeText(writer, load<uint8_t>(field) ? "true" : "false");
        break;
    case OV_JSON_INT8:
        writeNumber(writer, static_cast<unsigned>(load<uint8_t>(field)));
        break;
    case OV_JSON_INT32:
        writeNumber(writer, load<int32_t>(field));
        break;
    case OV_JSON_INT64:
        writeNumber(writer, load<int64_t>(field));
        break;
    case OV_JSON_DOUBLE:
        writeFloating(writer, load<double>(field));
        break;
    case OV_JSON_FLOAT:
        writeFloating(writer, load<float>(field));
        break;
    case OV_JSON_STRING: {
        const char* text = load<const char*>(field);
        if (!text) {
            writeText(writer, "null");
            break;
        }
        writeText(writer, "\"");
        writeText(writer, text);
        writeText(writer, "\"");
        break;
    }
    case OV_JSON_DYNAMIC_ARRAY:
    case OV_JSON_FIXED_ARRAY:
        writeArray(writer, ovJSONArrayRule(rule), structure, level);
        break;
    case OV_JSON_OBJECT:
        writeObject(writer, ovGetJSONRuleRuleSet(rule), field, level);
        break;
    case OV_JSON_POINTER_OBJECT: {
        const char* pointed = load<const char*>(field);
        if (pointed)
            writeObject(writer, ovGetJSONRuleRuleSet(rule), pointed, level);
        else
            writeText(writer, "null");
        break;
    }
    default:
        break;
    }
}

/*
 * Every member followed by "," and the separator, the last by the separator alone.
 */
void writeMembers(Writer* writer, OvJSONRuleSet* ruleSet, const char* structure, uint64_t level) {
    for (uint64_t i = 0; i < ruleSet->flatCount; i++) {
        writeMember(writer, ruleSet->flat[i], structure, level);
        if (i + 1 < ruleSet->flatCount) writeText(writer, ",");
        writeSeparator(writer);
    }
}

} // namespace

/*
 * The rule set on top of the worker's stack describes the structure; the rule sets are
 * flattened once, by the first read or write.
 */
OvBuffer* ovWriteJSONFromStruct(OvJSONWorker* worker, const void* structure, bool multiline) {
    ovPrepareJSONRuleSets(worker);
    OvBuffer* buffer = ovNewBuffer(false);
    OvOnFailure dropBuffer{[&] { ovRelease(buffer); }};
    Writer writer;
    writer.multiline = multiline;
    writer.used = 0;
    ovInitBufferIterator(&writer.it, buffer);
    ovLocateBufferEnd(&writer.it);
    auto** top = static_cast<OvJSONRuleSet**>(ovGetStackTop(&worker->ruleSets));
    if (top) writeMembers(&writer, *top, static_cast<const char*>(structure), 0);
    flush(&writer);
    ovClearBufferIterator(&writer.it);
    return buffer;
}
