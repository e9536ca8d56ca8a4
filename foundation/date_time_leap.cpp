// Lookups in the leap-second table: offsets between the two counts and the next leap second.
#include "foundation/assert.h"
#include "foundation/date_time_internal.h"

namespace {

/*
 * The last row whose key is at or before the value; -1 when the first row lies after it.
 * With equal keys (a leap second and the start after it share their UTC count) the later
 * row wins.
 */
template <typename Key> int64_t findLastRowAtOrBefore(int64_t value, Key key) {
    int64_t count = 0;
    const OvLeapSecondRow* rows = ovGetLeapSecondTable(&count);
    int64_t low = 0;
    int64_t high = count; // rows [low, high) are undecided
    while (low < high) {
        int64_t middle = low + (high - low) / 2;
        if (key(rows[middle]) <= value) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low - 1;
}

bool isLeapSecondRow(const OvLeapSecondRow& row) {
    return row.kind == OV_LEAP_JUNE_SECOND || row.kind == OV_LEAP_DECEMBER_SECOND;
}

} // namespace

int64_t ovFindLeapSecondRowByTAI(int64_t taiSeconds) {
    return findLastRowAtOrBefore(taiSeconds,
                                 [](const OvLeapSecondRow& row) { return row.taiSeconds; });
}

int64_t ovFindLeapSecondRowByUTC(int64_t utcSeconds) {
    return findLastRowAtOrBefore(utcSeconds,
                                 [](const OvLeapSecondRow& row) { return row.utcSeconds; });
}

/*
 * TAI to UTC. A leap-second row covers exactly one TAI second, because the row after it
 * starts one second later at the same UTC count; that second reads as UTC of the row (the
 * second after the leap second) with the flag set. Before the table no offset applies.
 */
int64_t ovDateTimeTAIToUTC(int64_t taiSeconds, bool* inLeap) {
    *inLeap = false;
    int64_t index = ovFindLeapSecondRowByTAI(taiSeconds);
    if (index < 0) return taiSeconds;
    int64_t count = 0;
    const OvLeapSecondRow& row = ovGetLeapSecondTable(&count)[index];
    if (isLeapSecondRow(row)) {
        *inLeap = true;
        return row.utcSeconds;
    }
    return taiSeconds - (row.taiSeconds - row.utcSeconds);
}

/*
 * UTC to TAI. An ordinary second takes the offset of the last row at or before it, which
 * at a leap second's UTC count is the row after the leap second. A leap second must be the
 * first of the rows sharing that UTC count.
 */
bool ovDateTimeUTCToTAI(int64_t utcSeconds, bool leap, int64_t* taiSeconds) {
    int64_t index = ovFindLeapSecondRowByUTC(utcSeconds);
    if (index < 0) {
        *taiSeconds = utcSeconds;
        return !leap;
    }
    int64_t count = 0;
    const OvLeapSecondRow* rows = ovGetLeapSecondTable(&count);
    if (!leap) {
        int64_t offset = rows[index].taiSeconds - rows[index].utcSeconds;
        // Only "always" itself lies this close to the top of the count.
        if (__builtin_add_overflow(utcSeconds, offset, taiSeconds)) *taiSeconds = INT64_MAX;
        return true;
    }
    while (index > 0 && rows[index - 1].utcSeconds == utcSeconds)
        index--;
    if (rows[index].utcSeconds != utcSeconds || !isLeapSecondRow(rows[index])) return false;
    *taiSeconds = rows[index].taiSeconds;
    return true;
}

/*
 * The first leap-second row that starts after the count. Counts beyond the table's last
 * row are not known to have no leap second, so they are told apart from "none".
 */
int64_t ovFindNextLeapSecond(int64_t seconds) {
    if (seconds < 0) return -2;
    int64_t count = 0;
    const OvLeapSecondRow* rows = ovGetLeapSecondTable(&count);
    if (seconds > rows[count - 1].taiSeconds) return -3;
    for (int64_t index = ovFindLeapSecondRowByTAI(seconds) + 1; index < count; index++) {
        if (isLeapSecondRow(rows[index])) return index;
    }
    return -1;
}

int64_t ovApplyLeapSecondCorrection(int64_t seconds, int64_t row) {
    int64_t count = 0;
    const OvLeapSecondRow* rows = ovGetLeapSecondTable(&count);
    OV_ASSERT(row >= 0 && row < count && "no such leap-second row");
    if (row < 0 || row >= count) return seconds;
    int64_t result = 0;
    if (__builtin_add_overflow(seconds, rows[row].taiSeconds - rows[row].utcSeconds, &result)) {
        return INT64_MAX;
    }
    return result;
}

int64_t ovGetLeapSecondTableEnd() {
    int64_t count = 0;
    const OvLeapSecondRow* rows = ovGetLeapSecondTable(&count);
    return rows[count - 1].taiSeconds;
}
