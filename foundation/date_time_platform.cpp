// The platform's clock and time structures. Local zone details come from localtime_r for
// the instant in question, so daylight saving follows the date rather than today.
#include <sys/time.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "foundation/cstring.h"
#include "foundation/date_time.h"
#include "foundation/date_time_internal.h"

namespace {

/*
 * UNIX seconds to the TAI count: the 64-bit seconds moved to 1958, 0 for anything not
 * after 1958-01-01 (the platform's clock is never set that far back), then the offset of
 * the table row that holds the instant.
 */
OvDateTime fromUnixTime(int64_t unixSeconds, int64_t microseconds) {
    OvDateTime time = {0, 0, 0, 0, 0};
    int64_t utc = 0;
    if (__builtin_add_overflow(unixSeconds, ovFloorDiv(microseconds, 1000000), &utc) ||
        __builtin_add_overflow(utc, OV_SECONDS_1958_TO_1970, &utc)) {
        utc = unixSeconds < 0 ? 0 : INT64_MAX;
    }
    microseconds = ovFloorMod(microseconds, 1000000);
    if (utc > 0) {
        ovDateTimeUTCToTAI(utc, false, &time.seconds);
        time.nanoseconds = static_cast<int32_t>(microseconds * 1000);
    }
    return time;
}

/*
 * The process zone's offset and daylight-saving flag at a UNIX instant.
 */
void localZoneAt(time_t unixSeconds, int16_t* shift, int8_t* daylightSaving, const char** name) {
    struct tm local = {};
    if (localtime_r(&unixSeconds, &local) == nullptr) {
        *shift = 0;
        *daylightSaving = 0;
        if (name != nullptr) *name = "UTC";
        return;
    }
    *shift = static_cast<int16_t>(local.tm_gmtoff / 60);
    *daylightSaving = local.tm_isdst > 0 ? 1 : 0;
    if (name != nullptr) *name = local.tm_zone;
}

int64_t unixSecondsOf(OvDateTime time) {
    bool inLeap = false;
    int64_t utc = ovDateTimeTAIToUTC(time.seconds, &inLeap);
    int64_t unixSeconds = 0;
    if (__builtin_sub_overflow(utc, OV_SECONDS_1958_TO_1970, &unixSeconds)) {
        unixSeconds = INT64_MIN;
    }
    return unixSeconds;
}

} // namespace

void ovReadPlatformTimeZone() {
    tzset();
}

OvDateTime ovMakeDateTimeNow() {
    struct timeval now = {};
    gettimeofday(&now, nullptr);
    return ovMakeDateTimeWithTimeval(&now, nullptr);
}

/*
 * A time-of-day value with a zone in the old gettimeofday form (minutes west, daylight
 * saving adding an hour), or the process zone at that instant.
 */
OvDateTime ovMakeDateTimeWithTimeval(const struct timeval* value, const struct timezone* zone) {
    OvDateTime time = fromUnixTime(value->tv_sec, value->tv_usec);
    if (zone != nullptr) {
        time.shift = static_cast<int16_t>((zone->tz_dsttime != 0 ? 60 : 0) - zone->tz_minuteswest);
        time.daylightSaving = zone->tz_dsttime != 0 ? 1 : 0;
    } else {
        localZoneAt(value->tv_sec, &time.shift, &time.daylightSaving, nullptr);
    }
    return time;
}

/*
 * Local fields of the stored shift in the C library's structure. The weekday comes from
 * the day number: 1958-01-01 was a Wednesday.
 */
void ovFillTmWithDateTime(OvDateTime time, struct tm* result) {
    OvDateTimeStruct fields;
    ovFillDateTimeStruct(time, &fields, true);
    int64_t year = fields.year - 1900;
    result->tm_year = static_cast<int>(year > INT_MAX ? INT_MAX : year < INT_MIN ? INT_MIN : year);
    result->tm_mon = fields.month;
    result->tm_mday = fields.day + 1;
    result->tm_hour = fields.hour;
    result->tm_min = fields.minute;
    result->tm_sec = fields.second;
    int64_t days = ovGetDayNumber(fields.year, fields.month, fields.day);
    result->tm_wday = static_cast<int>(ovFloorMod(days + 3, 7));
    result->tm_yday = static_cast<int>(days - ovGetDayNumber(fields.year, 0, 0));
    result->tm_isdst = time.daylightSaving;
    result->tm_gmtoff = static_cast<long>(time.shift) * 60;

    int16_t zoneShift = 0;
    int8_t zoneDaylightSaving = 0;
    const char* zoneName = nullptr;
    localZoneAt(static_cast<time_t>(unixSecondsOf(time)), &zoneShift, &zoneDaylightSaving,
                &zoneName);
    if (zoneShift == time.shift && zoneName != nullptr) {
        result->tm_zone = zoneName;
    } else {
        int32_t minutes = time.shift < 0 ? -time.shift : time.shift;
        result->tm_zone = ovAllocSprintf(true, "%c%02d%02d", time.shift < 0 ? '-' : '+',
                                         minutes / 60, minutes % 60);
    }
}

void ovFillTimevalWithDateTime(OvDateTime time, struct timeval* result) {
    result->tv_sec = static_cast<time_t>(unixSecondsOf(time));
    result->tv_usec = static_cast<suseconds_t>(time.nanoseconds / 1000);
}

void ovFillTimespecWithDateTime(OvDateTime time, struct timespec* result) {
    result->tv_sec = static_cast<time_t>(unixSecondsOf(time));
    result->tv_nsec = time.nanoseconds;
}

void ovGetDateTimeZone(OvDateTime time, int16_t* shift, int8_t* daylightSaving) {
    *shift = time.shift;
    *daylightSaving = time.daylightSaving;
}
