// Points in time as text: the four formats both ways, month names and durations. The
// fields are those of the local time of the stored shift.
#include <cmath>
#include <cstdlib>

#include "foundation/buffer_iterator.h"
#include "foundation/date_time.h"
#include "foundation/date_time_internal.h"
#include "foundation/string.h"

namespace {

const char* const monthNames[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};
const char* const monthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Some dated texts spell May "Mai" (the German spelling); they read as May too.
const char* const legacyMayName = "Mai";

int32_t clampToInt32(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int16_t clampToInt16(int64_t value) {
    if (value > INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(value);
}

/*
 * A signed decimal and the one delimiter after it. Too large values saturate at the limits
 * of the type, so that the range checks of the fields refuse them.
 */
int64_t readNumber(OvBufferIterator* iterator, int64_t min, int64_t max, bool delimited) {
    int64_t value = 0;
    ovParseBufferInt(iterator, &value, 0, min, max);
    if (delimited) ovSkipBufferDelimiter(iterator);
    return value;
}

int32_t readField(OvBufferIterator* iterator, bool delimited) {
    return clampToInt32(readNumber(iterator, INT32_MIN, INT32_MAX, delimited));
}

/*
 * Written 1-based, stored from 0.
 */
int32_t readCountedField(OvBufferIterator* iterator, bool delimited) {
    return clampToInt32(readNumber(iterator, INT32_MIN, INT32_MAX, delimited) - 1);
}

/*
 * The sign of a shift is read apart, so that "-00:30" keeps it.
 */
bool atMinusSign(OvBufferIterator* iterator) {
    uint8_t sign = 0;
    if (ovIsBufferIteratorAtEnd(iterator)) return false;
    ovReadBufferBytes(iterator, &sign, 1, false);
    return sign == '-';
}

int16_t signedShift(bool negative, int64_t hours, int64_t minutes) {
    int64_t total = std::llabs(hours) * 60 + minutes;
    return clampToInt16(negative ? -total : total);
}

/*
 * 19/Jan/2026:03:14:08 +0100: the month by its abbreviation, the shift as a number hhmm.
 */
void readLogFields(OvBufferIterator* iterator, OvDateTimeStruct* fields) {
    fields->day = readCountedField(iterator, true);
    OvString* month = ovParseBufferTokenWithDelimiter(iterator, '/', false);
    fields->month = -1;
    for (int32_t i = 0; i < 12; i++) {
        if (ovEqualStringToUTF8CString(month, monthAbbreviations[i], true)) fields->month = i;
    }
    if (ovEqualStringToUTF8CString(month, legacyMayName, true)) fields->month = 4;
    ovDelete(month);
    fields->year = readNumber(iterator, INT64_MIN, INT64_MAX, true);
    fields->hour = readField(iterator, true);
    fields->minute = readField(iterator, true);
    fields->second = readField(iterator, true);
    bool negative = atMinusSign(iterator);
    int64_t shift = std::llabs(readNumber(iterator, -999999, 999999, false));
    fields->shift = signedShift(negative, shift / 100, shift % 100);
}

/*
 * 2026-01-19 03:14:08, local time without a shift.
 */
void readReadableFields(OvBufferIterator* iterator, OvDateTimeStruct* fields) {
    fields->year = readNumber(iterator, INT64_MIN, INT64_MAX, true);
    fields->month = readCountedField(iterator, true);
    fields->day = readCountedField(iterator, true);
    fields->hour = readField(iterator, true);
    fields->minute = readField(iterator, true);
    fields->second = readField(iterator, false);
}

/*
 * 2026-01-19T03:14:08+01:00: the readable fields (the T is a delimiter like the space),
 * then the shift, into whose sign the seconds run straight.
 */
void readISOFields(OvBufferIterator* iterator, OvDateTimeStruct* fields) {
    readReadableFields(iterator, fields);
    bool negative = atMinusSign(iterator);
    int64_t hours = readNumber(iterator, -9999, 9999, true);
    int64_t minutes = std::llabs(readNumber(iterator, -9999, 9999, false));
    fields->shift = signedShift(negative, hours, minutes);
}

/*
 * 20260119: the day and the month are the last four characters, the year all before them.
 */
void readDateFields(OvBufferIterator* iterator, const OvString* text, OvDateTimeStruct* fields) {
    int64_t length = static_cast<int64_t>(ovGetStringByteSize(text));
    fields->month = -1;
    if (length < 4) return;
    int64_t origin = text->buffer->range.origin;
    int64_t value = 0;
    if (length > 4)
        ovParseBufferInt(iterator, &value, static_cast<uint64_t>(length - 4), INT64_MIN, INT64_MAX);
    fields->year = value;
    ovLocateBufferAbsoluteIndex(iterator, origin + length - 4);
    ovParseBufferInt(iterator, &value, 2, INT64_MIN, INT64_MAX);
    fields->month = static_cast<int32_t>(value - 1);
    ovLocateBufferAbsoluteIndex(iterator, origin + length - 2);
    ovParseBufferInt(iterator, &value, 2, INT64_MIN, INT64_MAX);
    fields->day = static_cast<int32_t>(value - 1);
}

} // namespace

const char* ovGetMonthName(int32_t month) {
    return month >= 0 && month < 12 ? monthNames[month] : nullptr;
}

const char* ovGetMonthAbbreviation(int32_t month) {
    return month >= 0 && month < 12 ? monthAbbreviations[month] : nullptr;
}

/*
 * Reads the fields in the order of the format and converts them; the time carries the
 * error code of the conversion.
 */
OvDateTime ovMakeDateTimeFromString(const OvString* text, int32_t format) {
    OvDateTimeStruct fields = {};
    OvBufferIterator iterator;
    ovInitBufferIterator(&iterator, text->buffer);
    ovLocateBufferStart(&iterator);
    switch (format) {
    case OV_DATE_TIME_FORMAT_LOG:
        readLogFields(&iterator, &fields);
        break;
    case OV_DATE_TIME_FORMAT_ISO:
        readISOFields(&iterator, &fields);
        break;
    case OV_DATE_TIME_FORMAT_DATE:
        readDateFields(&iterator, text, &fields);
        break;
    case OV_DATE_TIME_FORMAT_READABLE:
        readReadableFields(&iterator, &fields);
        break;
    default: {
        ovClearBufferIterator(&iterator);
        OvDateTime zero = {0, 0, 0, 0, 0};
        return zero;
    }
    }
    ovClearBufferIterator(&iterator);
    return ovMakeDateTimeWithDateTimeStruct(&fields);
}

/*
 * The text forms of a time in the zone of its stored shift; the struct counts months and
 * days from 0, the texts from 1. An unknown format gives an empty string.
 */
OvString* ovNewStringWithDateTime(OvDateTime time, int32_t format) {
    OvDateTimeStruct f;
    ovFillDateTimeStruct(time, &f, true);
    char sign = f.shift < 0 ? '-' : '+';
    int32_t shift = f.shift < 0 ? -f.shift : f.shift;
    long long year = static_cast<long long>(f.year);
    switch (format) {
    case OV_DATE_TIME_FORMAT_LOG:
        return ovNewStringWithFormat("%02d/%s/%lld:%02d:%02d:%02d %c%02d%02d", f.day + 1,
                                     monthAbbreviations[f.month], year, f.hour, f.minute, f.second,
                                     sign, shift / 60, shift % 60);
    case OV_DATE_TIME_FORMAT_ISO:
        return ovNewStringWithFormat("%lld-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", year, f.month + 1,
                                     f.day + 1, f.hour, f.minute, f.second, sign, shift / 60,
                                     shift % 60);
    case OV_DATE_TIME_FORMAT_DATE:
        return ovNewStringWithFormat("%lld%02d%02d", year, f.month + 1, f.day + 1);
    case OV_DATE_TIME_FORMAT_READABLE:
        return ovNewStringWithFormat("%lld-%02d-%02d %02d:%02d:%02d", year, f.month + 1, f.day + 1,
                                     f.hour, f.minute, f.second);
    default:
        return ovNewString();
    }
}

/*
 * A month from a name in any case, or from its number. A number must be the whole text,
 * so that "3rd" is not March.
 */
int32_t ovGetMonthIndex(const OvString* text) {
    for (int32_t i = 0; i < 12; i++) {
        if (ovEqualStringToUTF8CString(text, monthNames[i], false) ||
            ovEqualStringToUTF8CString(text, monthAbbreviations[i], false)) {
            return i;
        }
    }
    if (ovEqualStringToUTF8CString(text, legacyMayName, false)) return 4;
    int64_t length = static_cast<int64_t>(ovGetStringByteSize(text));
    if (length == 0) return -1;
    int64_t value = 0;
    for (int64_t i = 0; i < length; i++) {
        uint8_t byte = ovGetStringByte(text, i);
        if (byte < '0' || byte > '9') return -1;
        value = value * 10 + (byte - '0');
        if (value > 12) return -1;
    }
    return value >= 1 ? static_cast<int32_t>(value - 1) : -1;
}

/*
 * The seconds are cut to the digits asked for, not rounded, so that a duration never
 * shows more time than has passed. Values beyond the 64-bit count saturate.
 */
OvString* ovNewStringWithDuration(int32_t fractionDigits, double seconds) {
    int32_t digits = fractionDigits < 0 ? 0 : fractionDigits > 18 ? 18 : fractionDigits;
    int64_t scale = 1;
    for (int32_t i = 0; i < digits; i++)
        scale *= 10;
    double scaled = std::fabs(seconds) * static_cast<double>(scale);
    int64_t total = 0;
    if (scaled >= 9223372036854775807.0) {
        total = INT64_MAX;
    } else if (scaled > 0) { // also false for NaN
        total = static_cast<int64_t>(scaled);
    }
    int64_t whole = total / scale;
    int64_t fraction = total % scale;

    OvString* text = ovNewString();
    if (seconds < 0) ovAppendStringChar(text, '-');
    if (whole >= OV_SECONDS_PER_DAY) {
        ovAppendStringFormat(text, "%lldd ", static_cast<long long>(whole / OV_SECONDS_PER_DAY));
    }
    ovAppendStringFormat(text, "%02d:%02d:%02d", static_cast<int32_t>(whole / 3600 % 24),
                         static_cast<int32_t>(whole / 60 % 60), static_cast<int32_t>(whole % 60));
    if (digits > 0) {
        ovAppendStringFormat(text, ".%0*lld", digits, static_cast<long long>(fraction));
    }
    return text;
}
