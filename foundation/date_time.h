// Points in time as SI seconds on the TAI scale since 1958-01-01 00:00:00, with the local
// zone shift, and their calendar fields (Julian calendar before the 1582 reform, Gregorian
// after it), the platform's clock and time structures, four text formats, a binary form and
// duration texts. Leap seconds come from a built-in table.
#pragma once
#include <cstdint>

struct OvString;
struct OvBufferIterator;
struct timeval;
struct timezone;
struct timespec;
struct tm;

// A point in time, passed by value.
struct OvDateTime {
    int64_t seconds;       // TAI seconds since 1958-01-01; the extremes mean "never" and "always"
    int32_t nanoseconds;   // 0 to 999,999,999
    int16_t shift;         // minutes east of UTC, daylight saving included
    int8_t error;          // OvDateTimeError of the conversion that produced the value
    int8_t daylightSaving; // 1 while daylight saving is in effect
};

// Calendar fields; month and day count from 0.
struct OvDateTimeStruct {
    int64_t year;          // astronomical numbering (0 is 1 BC)
    int32_t month;         // 0 to 11, 0 is January
    int32_t day;           // 0 to 30, 0 is the first day of the month
    int32_t hour;          // 0 to 23
    int32_t minute;        // 0 to 59
    int32_t second;        // 0 to 59, 60 inside a leap second
    int32_t nanosecond;    // 0 to 999,999,999
    int16_t shift;         // minutes east of UTC, daylight saving included
    int8_t error;          // OvDateTimeError
    int8_t daylightSaving; // 1 while daylight saving is in effect
};

enum OvDateTimeError : int8_t {
    OV_DATE_TIME_NO_ERROR = 0,
    OV_DATE_TIME_REFORM_GAP = 1, // 5 to 14 October 1582 do not exist
    OV_DATE_TIME_INVALID_MONTH = 2,
    OV_DATE_TIME_INVALID_DAY = 3,
    OV_DATE_TIME_INVALID_HOUR = 4,
    OV_DATE_TIME_INVALID_MINUTE = 5,
    OV_DATE_TIME_INVALID_SECOND = 6, // also a nanosecond outside 0 to 999,999,999
};

// Text formats of ovNewStringWithDateTime and ovMakeDateTimeFromString.
enum OvDateTimeFormat : int32_t {
    OV_DATE_TIME_FORMAT_LOG = 0,      // 19/Jan/2026:03:14:08 +0000
    OV_DATE_TIME_FORMAT_ISO = 1,      // 2026-01-19T03:14:08+00:00
    OV_DATE_TIME_FORMAT_DATE = 2,     // 20260119
    OV_DATE_TIME_FORMAT_READABLE = 3, // 2026-01-19 03:14:08 (local time, no shift)
};

// Error texts; null for an unknown code.
const char* ovGetDateTimeErrorString(int32_t error);

// Making points in time.
OvDateTime ovMakeDateTimeNow(); // the platform's clock and local zone
OvDateTime ovMakeDateTimeMin(); // "never"
OvDateTime ovMakeDateTimeMax(); // "always"
// Local calendar fields of the given shift; on error only the error code, shift and flag
// are set. Years beyond the range of the count give "never" or "always".
OvDateTime ovMakeDateTimeWithDateTimeStruct(const OvDateTimeStruct* fields);
// The calendar fields of a time: with applyZone in local time of the stored shift (shift and
// flag copied), else in UTC.
void ovFillDateTimeStruct(OvDateTime time, OvDateTimeStruct* fields, bool applyZone);

// Platform time values. Without a zone the process's zone applies, as last read by
// ovReadPlatformTimeZone (the process reads it once by itself).
void ovReadPlatformTimeZone();
OvDateTime ovMakeDateTimeWithTimeval(const struct timeval* value, const struct timezone* zone);
// Local fields of the stored shift; tm_zone is the process zone's name when its offset
// matches, else a "+hhmm" text in temporary memory.
void ovFillTmWithDateTime(OvDateTime time, struct tm* result);
// UNIX time, leap seconds removed (a leap second reads as the second after it).
void ovFillTimevalWithDateTime(OvDateTime time, struct timeval* result);
void ovFillTimespecWithDateTime(OvDateTime time, struct timespec* result);
void ovGetDateTimeZone(OvDateTime time, int16_t* shift, int8_t* daylightSaving);

// Leap-second table. Rows are indices of ovGetLeapSecondTable (date_time_internal.h).
// The next row after a TAI count that starts a leap second: -2 for a negative count, -3 past
// the table's end, -1 when the table holds none.
int64_t ovFindNextLeapSecond(int64_t seconds);
// A count of seconds without leap seconds moved to TAI by the offset of a row.
int64_t ovApplyLeapSecondCorrection(int64_t seconds, int64_t row);
int64_t ovGetLeapSecondTableEnd(); // the TAI count of the last row

// Texts. The new strings are ended with ovDelete; an unknown format gives an empty string.
// Reading an unknown format gives a zero time.
OvDateTime ovMakeDateTimeFromString(const OvString* text, int32_t format);
OvString* ovNewStringWithDateTime(OvDateTime time, int32_t format);
// Month index 0 to 11 of a full name, an abbreviation (any case) or a number 1 to 12; else -1.
int32_t ovGetMonthIndex(const OvString* text);
const char* ovGetMonthName(int32_t month);         // null outside 0 to 11
const char* ovGetMonthAbbreviation(int32_t month); // null outside 0 to 11
// "[-][Nd ]hh:mm:ss[.f]" with fractionDigits (0 to 18) digits after the point.
OvString* ovNewStringWithDuration(int32_t fractionDigits, double seconds);

// Binary form of the UTC fields: a big-endian 16-bit year, then month, day, hour, minute
// and second (counted from 0 like the fields) as big-endian 16-bit values when wide, else as
// single bytes. Reading refuses too few bytes with false and the iterator unmoved.
void ovWriteBufferDateTime(OvBufferIterator* iterator, OvDateTime time, bool wide);
bool ovReadBufferDateTime(OvBufferIterator* iterator, bool wide, OvDateTime* time);
