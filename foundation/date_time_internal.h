// Shared by the date and time files: the leap-second table and the day arithmetic of the
// two calendars.
#pragma once
#include <cstdint>

#include "foundation/date_time.h"

enum OvLeapSecondKind : int32_t {
    OV_LEAP_YEAR_START = 0,     // 1 January 00:00:00
    OV_LEAP_AFTER_JUNE = 1,     // 1 July 00:00:00, after a leap second
    OV_LEAP_JUNE_SECOND = 2,    // the leap second ending 30 June
    OV_LEAP_DECEMBER_SECOND = 3 // the leap second ending 31 December
};

struct OvLeapSecondRow {
    int64_t utcSeconds; // since 1958-01-01, counted without leap seconds
    int64_t taiSeconds; // the same instant on the TAI scale
    int32_t year;
    int32_t kind; // OvLeapSecondKind
};

// The built-in table, ordered by both counts.
const OvLeapSecondRow* ovGetLeapSecondTable(int64_t* count);

// The last row at or before a count; -1 before the table (a negative count).
int64_t ovFindLeapSecondRowByTAI(int64_t taiSeconds);
int64_t ovFindLeapSecondRowByUTC(int64_t utcSeconds);

// TAI to UTC without leap seconds. Inside a leap second *inLeap is set and the result is the
// UTC count of the second after it.
int64_t ovDateTimeTAIToUTC(int64_t taiSeconds, bool* inLeap);
// UTC to TAI. A leap second is asked for with its UTC count (that of the second after it)
// and leap = true; false when no leap second lies there.
bool ovDateTimeUTCToTAI(int64_t utcSeconds, bool leap, int64_t* taiSeconds);

inline constexpr int64_t OV_SECONDS_1958_TO_1970 = 378691200;
inline constexpr int64_t OV_SECONDS_PER_DAY = 86400;

// Day numbers count from 1958-01-01 (day 0). Month and day count from 0.
struct OvCivilDate {
    int64_t year;
    int32_t month;
    int32_t day;
};
bool ovIsJulianDate(int64_t year, int32_t month, int32_t day);
bool ovIsLeapYear(int64_t year, bool julian);
int32_t ovGetMonthLength(int64_t year, int32_t month, bool julian);
// The year must keep within OV_DATE_TIME_YEAR_LIMIT of 1958.
int64_t ovGetDayNumber(int64_t year, int32_t month, int32_t day);
OvCivilDate ovGetCivilDate(int64_t dayNumber);

// Beyond this many years from 1958 no second fits the count.
inline constexpr int64_t OV_DATE_TIME_YEAR_LIMIT = 300000000000LL;

inline int64_t ovFloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
inline int64_t ovFloorMod(int64_t a, int64_t b) {
    int64_t r = a % b;
    return (r != 0 && ((r < 0) != (b < 0))) ? r + b : r;
}
