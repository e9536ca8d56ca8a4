// Calendar fields and points in time: the Julian calendar up to 4 October 1582, the
// Gregorian calendar from 15 October 1582, and the TAI offset of the leap-second table.
#include "foundation/date_time.h"

#include "foundation/assert.h"
#include "foundation/date_time_internal.h"

namespace {

const char* const errorTexts[] = {
    "No Error",
    "Date lies between Julian and Gregorian calendar.",
    "Invalid month number (0 is January).",
    "Invalid day number (0 is first day of month)",
    "Invalid hour number.",
    "Invalid minute number.",
    "Invalid second number.",
};

/*
 * Days of the months from March, so that the leap day comes last in a counting year.
 */
constexpr int32_t daysBeforeMonthFromMarch(int32_t monthFromMarch) {
    return (153 * monthFromMarch + 2) / 5;
}

/*
 * Day numbers relative to 1970-01-01 of both calendars, counted in whole cycles (400
 * Gregorian or 4 Julian years) from 1 March of year 0, so that the years may be large.
 */
int64_t gregorianDaysFrom1970(int64_t year, int32_t month, int32_t day) {
    int64_t y = month < 2 ? year - 1 : year;
    int64_t era = ovFloorDiv(y, 400);
    int64_t yearOfEra = y - era * 400;
    int64_t dayOfYear = daysBeforeMonthFromMarch((month + 10) % 12) + day;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int64_t julianDaysFrom1970(int64_t year, int32_t month, int32_t day) {
    int64_t y = month < 2 ? year - 1 : year;
    int64_t era = ovFloorDiv(y, 4);
    int64_t yearOfEra = y - era * 4;
    int64_t dayOfYear = daysBeforeMonthFromMarch((month + 10) % 12) + day;
    // Julian 1 March of year 0 lies two days after the Gregorian one.
    return era * 1461 + yearOfEra * 365 + dayOfYear - 719470;
}

OvCivilDate finishCivilDate(int64_t y, int64_t dayOfYear) {
    int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    OvCivilDate date;
    date.day = static_cast<int32_t>(dayOfYear -
                                    daysBeforeMonthFromMarch(static_cast<int32_t>(monthFromMarch)));
    date.month =
        static_cast<int32_t>(monthFromMarch < 10 ? monthFromMarch + 2 : monthFromMarch - 10);
    date.year = date.month < 2 ? y + 1 : y;
    return date;
}

OvCivilDate gregorianDateFrom1970(int64_t days) {
    int64_t z = days + 719468;
    int64_t era = ovFloorDiv(z, 146097);
    int64_t dayOfEra = z - era * 146097;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    return finishCivilDate(yearOfEra + era * 400, dayOfYear);
}

OvCivilDate julianDateFrom1970(int64_t days) {
    int64_t z = days + 719470;
    int64_t era = ovFloorDiv(z, 1461);
    int64_t dayOfEra = z - era * 1461;
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460) / 365;
    int64_t dayOfYear = dayOfEra - 365 * yearOfEra;
    return finishCivilDate(yearOfEra + era * 4, dayOfYear);
}

// 1958-01-01 lies this many days before 1970-01-01.
constexpr int64_t daysFrom1958To1970 = OV_SECONDS_1958_TO_1970 / OV_SECONDS_PER_DAY;
// 15 October 1582, the first Gregorian day.
constexpr int64_t firstGregorianDay = -141427 + daysFrom1958To1970;

OvDateTime withFields(const OvDateTimeStruct* fields, int8_t error) {
    OvDateTime time;
    time.seconds = 0;
    time.nanoseconds = 0;
    time.shift = fields->shift;
    time.error = error;
    time.daylightSaving = fields->daylightSaving;
    return time;
}

} // namespace

const char* ovGetDateTimeErrorString(int32_t error) {
    if (error < 0 || error > OV_DATE_TIME_INVALID_SECOND) return nullptr;
    return errorTexts[error];
}

bool ovIsJulianDate(int64_t year, int32_t month, int32_t day) {
    if (year != 1582) return year < 1582;
    return month < 9 || (month == 9 && day <= 3);
}

bool ovIsLeapYear(int64_t year, bool julian) {
    if (julian) return ovFloorMod(year, 4) == 0;
    return ovFloorMod(year, 4) == 0 && (ovFloorMod(year, 100) != 0 || ovFloorMod(year, 400) == 0);
}

int32_t ovGetMonthLength(int64_t year, int32_t month, bool julian) {
    static const int32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    OV_ASSERT(month >= 0 && month < 12 && "month out of range");
    return month == 1 && ovIsLeapYear(year, julian) ? 29 : lengths[month];
}

int64_t ovGetDayNumber(int64_t year, int32_t month, int32_t day) {
    int64_t days = ovIsJulianDate(year, month, day) ? julianDaysFrom1970(year, month, day)
                                                    : gregorianDaysFrom1970(year, month, day);
    return days + daysFrom1958To1970;
}

OvCivilDate ovGetCivilDate(int64_t dayNumber) {
    if (dayNumber >= firstGregorianDay) {
        return gregorianDateFrom1970(dayNumber - daysFrom1958To1970);
    }
    return julianDateFrom1970(dayNumber - daysFrom1958To1970);
}

OvDateTime ovMakeDateTimeMin() {
    OvDateTime time = {INT64_MIN, 0, 0, 0, 0};
    return time;
}

OvDateTime ovMakeDateTimeMax() {
    OvDateTime time = {INT64_MAX, 0, 0, 0, 0};
    return time;
}

/*
 * Local calendar fields to the TAI count. Every field is checked against its range before
 * it is used (the month indexes a table). The leap second is looked up by its UTC count, so
 * that a zone east of UTC has it at its own local hour (00:59:60 at +01:00). Years beyond the
 * count's range and counts that overflow give "never" or "always".
 */
OvDateTime ovMakeDateTimeWithDateTimeStruct(const OvDateTimeStruct* fields) {
    if (fields->month < 0 || fields->month > 11)
        return withFields(fields, OV_DATE_TIME_INVALID_MONTH);
    bool julian = ovIsJulianDate(fields->year, fields->month, fields->day);
    if (fields->day < 0 || fields->day >= ovGetMonthLength(fields->year, fields->month, julian)) {
        return withFields(fields, OV_DATE_TIME_INVALID_DAY);
    }
    if (fields->year == 1582 && fields->month == 9 && fields->day >= 4 && fields->day <= 13) {
        return withFields(fields, OV_DATE_TIME_REFORM_GAP);
    }
    if (fields->hour < 0 || fields->hour > 23) return withFields(fields, OV_DATE_TIME_INVALID_HOUR);
    if (fields->minute < 0 || fields->minute > 59) {
        return withFields(fields, OV_DATE_TIME_INVALID_MINUTE);
    }
    if (fields->second < 0 || fields->second > 60 || fields->nanosecond < 0 ||
        fields->nanosecond > 999999999) {
        return withFields(fields, OV_DATE_TIME_INVALID_SECOND);
    }

    OvDateTime time = withFields(fields, OV_DATE_TIME_NO_ERROR);
    time.nanoseconds = fields->nanosecond;
    if (fields->year > 1958 + OV_DATE_TIME_YEAR_LIMIT) {
        time.seconds = INT64_MAX;
        return time;
    }
    if (fields->year < 1958 - OV_DATE_TIME_YEAR_LIMIT) {
        time.seconds = INT64_MIN;
        return time;
    }
    int64_t days = ovGetDayNumber(fields->year, fields->month, fields->day);
    int64_t secondOfDay = fields->hour * 3600 + fields->minute * 60 + fields->second -
                          static_cast<int64_t>(fields->shift) * 60;
    int64_t utc = 0;
    if (__builtin_mul_overflow(days, OV_SECONDS_PER_DAY, &utc) ||
        __builtin_add_overflow(utc, secondOfDay, &utc)) {
        time.seconds = days < 0 ? INT64_MIN : INT64_MAX;
        return time;
    }
    // The TAI offset applies from 1958 on; before, a second of 60 is never valid.
    if (!ovDateTimeUTCToTAI(utc, fields->second == 60, &time.seconds)) {
        return withFields(fields, OV_DATE_TIME_INVALID_SECOND);
    }
    return time;
}

/*
 * The TAI count to calendar fields. The day and the second of the day are split before
 * the shift is added, so that "never" and "always" convert without overflow. A leap second
 * is shown as second 60 of the minute before the UTC count it shares with the next second.
 */
void ovFillDateTimeStruct(OvDateTime time, OvDateTimeStruct* fields, bool applyZone) {
    bool inLeap = false;
    int64_t utc = ovDateTimeTAIToUTC(time.seconds, &inLeap);
    if (inLeap) utc -= 1;
    int64_t days = ovFloorDiv(utc, OV_SECONDS_PER_DAY);
    int64_t secondOfDay = ovFloorMod(utc, OV_SECONDS_PER_DAY);
    if (applyZone) {
        secondOfDay += static_cast<int64_t>(time.shift) * 60;
        days += ovFloorDiv(secondOfDay, OV_SECONDS_PER_DAY);
        secondOfDay = ovFloorMod(secondOfDay, OV_SECONDS_PER_DAY);
    }
    OvCivilDate date = ovGetCivilDate(days);
    fields->year = date.year;
    fields->month = date.month;
    fields->day = date.day;
    fields->hour = static_cast<int32_t>(secondOfDay / 3600);
    fields->minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    fields->second = static_cast<int32_t>(secondOfDay % 60) + (inLeap ? 1 : 0);
    fields->nanosecond = time.nanoseconds;
    fields->shift = applyZone ? time.shift : 0;
    fields->error = time.error;
    fields->daylightSaving = applyZone ? time.daylightSaving : 0;
}
