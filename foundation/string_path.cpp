// Splitting paths into parent, base name and suffix. The separator is the slash, or the
// backslash in a text that holds no slash; searches run backwards from the last byte.
#include "foundation/buffer_iterator.h"
#include "foundation/string.h"

namespace {

/*
 * Index of the last `byte`, relative to the string's start; -1 when there is none.
 */
int64_t lastIndexOf(const OvString* string, uint8_t byte) {
    OvBuffer* buffer = string->buffer;
    int64_t index = ovSearchBufferByte(buffer, byte, ovGetBufferEnd(buffer) - 1, false);
    return index == OV_INVALID_INDEX ? -1 : index - buffer->range.origin;
}

int64_t lastSeparator(const OvString* path) {
    int64_t slash = lastIndexOf(path, '/');
    return slash >= 0 ? slash : lastIndexOf(path, '\\');
}

/*
 * The last full stop of the file name; -1 when the name has none (a full stop before the
 * last separator belongs to a folder name).
 */
int64_t suffixStop(const OvString* path, int64_t separator) {
    int64_t stop = lastIndexOf(path, '.');
    return stop > separator ? stop : -1;
}

} // namespace

int64_t ovGetStringLastPathSeparatorIndex(const OvString* path) {
    int64_t index = lastSeparator(path);
    return index >= 0 ? index : OV_INVALID_INDEX;
}

/*
 * From after the last separator up to the last full stop of the file name. Taking the last
 * full stop of the whole path would give a negative length for "/a.b/c", which the
 * extraction rules read as counted from the end.
 */
OvString* ovNewStringWithBasenameOfPath(const OvString* path) {
    int64_t separator = lastSeparator(path);
    int64_t stop = suffixStop(path, separator);
    int64_t start = separator + 1;
    int64_t end = stop >= 0 ? stop : static_cast<int64_t>(ovGetStringByteSize(path));
    return ovNewStringExtraction(path, start, end - start);
}

OvString* ovNewStringWithParentOfPath(const OvString* path) {
    int64_t separator = lastSeparator(path);
    if (separator < 0) return ovNewStringExtraction(path, 0, -1);
    return ovNewStringExtraction(path, 0, separator);
}

OvString* ovNewStringWithSuffixOfPath(const OvString* path) {
    int64_t stop = suffixStop(path, lastSeparator(path));
    if (stop < 0) return ovNewString();
    return ovNewStringExtraction(path, stop + 1, -1);
}
