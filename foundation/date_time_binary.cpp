// The binary form of a point in time: the UTC calendar fields, big-endian.
#include "foundation/buffer_iterator.h"
#include "foundation/date_time.h"
#include "foundation/date_time_internal.h"

namespace {

int64_t fieldCount(bool wide) {
    return wide ? 12 : 7;
}

} // namespace

/*
 * The year keeps to 16 bits (clamped); the other fields are counted from 0 as in the
 * fields record.
 */
void ovWriteBufferDateTime(OvBufferIterator* iterator, OvDateTime time, bool wide) {
    OvDateTimeStruct fields;
    ovFillDateTimeStruct(time, &fields, false);
    int64_t year = fields.year > INT16_MAX   ? INT16_MAX
                   : fields.year < INT16_MIN ? INT16_MIN
                                             : fields.year;
    uint16_t values[6] = {
        static_cast<uint16_t>(year),          static_cast<uint16_t>(fields.month),
        static_cast<uint16_t>(fields.day),    static_cast<uint16_t>(fields.hour),
        static_cast<uint16_t>(fields.minute), static_cast<uint16_t>(fields.second)};
    uint8_t bytes[12];
    bytes[0] = static_cast<uint8_t>(values[0] >> 8);
    bytes[1] = static_cast<uint8_t>(values[0]);
    for (int i = 1; i < 6; i++) {
        if (wide) {
            bytes[2 * i] = static_cast<uint8_t>(values[i] >> 8);
            bytes[2 * i + 1] = static_cast<uint8_t>(values[i]);
        } else {
            bytes[1 + i] = static_cast<uint8_t>(values[i]);
        }
    }
    ovWriteBufferBytes(iterator, bytes, fieldCount(wide), true, true);
}

/*
 * Reads only bytes that the buffer holds, so that a short record from a file is refused
 * instead of read past the buffer's end. Fields out of range give the time's error code.
 */
bool ovReadBufferDateTime(OvBufferIterator* iterator, bool wide, OvDateTime* time) {
    const OvBuffer* buffer = iterator->buffer;
    int64_t end = buffer->range.origin + buffer->range.length;
    int64_t n = fieldCount(wide);
    if (ovIsBufferIteratorAtEnd(iterator) || end - ovGetBufferIteratorLocation(iterator) < n) {
        return false;
    }
    uint8_t bytes[12];
    ovReadBufferBytes(iterator, bytes, n, true);
    int32_t values[6];
    values[0] = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
    for (int i = 1; i < 6; i++) {
        values[i] = wide ? (bytes[2 * i] << 8) | bytes[2 * i + 1] : bytes[1 + i];
    }
    OvDateTimeStruct fields = {};
    fields.year = values[0];
    fields.month = values[1];
    fields.day = values[2];
    fields.hour = values[3];
    fields.minute = values[4];
    fields.second = values[5];
    *time = ovMakeDateTimeWithDateTimeStruct(&fields);
    return true;
}
