// Points in time: Gregorian dates against Python's datetime, Julian dates, the 1582 reform
// and the leap seconds against known values, the platform's structures and zones, and the
// text, binary and duration forms.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <cinttypes>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/date_time.h"
#include "foundation/date_time_internal.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "tests/support/test_support.h"

namespace {

// A point in time is a count of seconds since the start of 1958 that includes leap seconds, and
// the tests turn it into calendar fields, platform structures, text and bytes and back again. Most
// dates start in makeTime, which passes zero-based fields to the library; results are compared as
// counts or through describe. Python, Julian day numbers, the list of leap seconds and localtime_r
// serve as independent judges. Tests that change the process zone or locale put it back, since
// later tests in the same process would see it.
constexpr int64_t day = 86400;

// Month and day count from 0 here, as in the library's structure. Fields that are not passed, the
// nanosecond among them, start at 0.
OvDateTimeStruct fieldsOf(int64_t year, int32_t month, int32_t dayOfMonth, int32_t hour = 0,
                          int32_t minute = 0, int32_t second = 0, int16_t shift = 0) {
    OvDateTimeStruct fields = {};
    fields.year = year;
    fields.month = month;
    fields.day = dayOfMonth;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    fields.shift = shift;
    return fields;
}

// Calendar fields with month and day from 1, as people write them.
OvDateTime makeTime(int64_t year, int32_t month, int32_t dayOfMonth, int32_t hour = 0,
                    int32_t minute = 0, int32_t second = 0, int16_t shift = 0) {
    // Nothing is checked before the call, so wrong values reach the library and come back as an
    // error in the result. 4 October 1582 goes in as month 9, day 3.
    OvDateTimeStruct fields =
        fieldsOf(year, month - 1, dayOfMonth - 1, hour, minute, second, shift);
    return ovMakeDateTimeWithDateTimeStruct(&fields);
}

// Gives failures a readable text and lets tests compare several fields at once. Month and day are
// printed from 1. The nanosecond is left out, so equal texts say nothing about it.
std::string describe(const OvDateTimeStruct& f) {
    char text[128];
    std::snprintf(text, sizeof text, "%" PRId64 "-%02d-%02d %02d:%02d:%02d shift %d", f.year,
                  f.month + 1, f.day + 1, f.hour, f.minute, f.second, f.shift);
    return text;
}

// Month and day are zero-based in these cases, so day 30 of month 3 is 31 April. Second 60 passes
// the range check only where a leap second was inserted, and 61 is refused even at the end of a
// day. The reform removed 5 to 14 October 1582, which are days 4 to 13 here, while 3 and 14 on
// either side are valid.
TEST(DateTime, ErrorsOfFields) {
    struct Case {
        OvDateTimeStruct fields;
        int32_t error;
    } cases[] = {
        {fieldsOf(2024, 12, 0), OV_DATE_TIME_INVALID_MONTH},
        {fieldsOf(2024, -1, 0), OV_DATE_TIME_INVALID_MONTH},
        {fieldsOf(2024, 3, 30), OV_DATE_TIME_INVALID_DAY}, // 31 April
        {fieldsOf(2024, 3, -1), OV_DATE_TIME_INVALID_DAY},
        {fieldsOf(1900, 1, 28), OV_DATE_TIME_INVALID_DAY}, // Gregorian century year
        {fieldsOf(2000, 1, 28), OV_DATE_TIME_NO_ERROR},
        {fieldsOf(1500, 1, 28), OV_DATE_TIME_NO_ERROR}, // Julian century year
        {fieldsOf(2023, 1, 28), OV_DATE_TIME_INVALID_DAY},
        {fieldsOf(2024, 0, 0, 24), OV_DATE_TIME_INVALID_HOUR},
        {fieldsOf(2024, 0, 0, -1), OV_DATE_TIME_INVALID_HOUR},
        {fieldsOf(2024, 0, 0, 23, 60), OV_DATE_TIME_INVALID_MINUTE},
        {fieldsOf(2024, 0, 0, 23, -1), OV_DATE_TIME_INVALID_MINUTE},
        {fieldsOf(2024, 0, 0, 23, 59, 61), OV_DATE_TIME_INVALID_SECOND},
        {fieldsOf(2024, 0, 0, 23, 59, -1), OV_DATE_TIME_INVALID_SECOND},
        {fieldsOf(2024, 0, 0, 12, 0, 60), OV_DATE_TIME_INVALID_SECOND},
        {fieldsOf(1957, 11, 30, 23, 59, 60), OV_DATE_TIME_INVALID_SECOND},
        {fieldsOf(1582, 9, 4), OV_DATE_TIME_REFORM_GAP},
        {fieldsOf(1582, 9, 9), OV_DATE_TIME_REFORM_GAP},
        {fieldsOf(1582, 9, 13), OV_DATE_TIME_REFORM_GAP},
        {fieldsOf(1582, 9, 3), OV_DATE_TIME_NO_ERROR},
        {fieldsOf(1582, 9, 14), OV_DATE_TIME_NO_ERROR},
    };
    for (const Case& c : cases) {
        OvDateTime time = ovMakeDateTimeWithDateTimeStruct(&c.fields);
        EXPECT_EQ(time.error, c.error) << describe(c.fields);
    }
    // These are the first values outside 0 to 999999999; they share the error of a wrong second.
    for (int32_t nanosecond : {-1, 1000000000}) {
        OvDateTimeStruct fields = fieldsOf(2024, 0, 0);
        fields.nanosecond = nanosecond;
        EXPECT_EQ(ovMakeDateTimeWithDateTimeStruct(&fields).error, OV_DATE_TIME_INVALID_SECOND);
    }

    EXPECT_STREQ(ovGetDateTimeErrorString(0), "No Error");
    EXPECT_STREQ(ovGetDateTimeErrorString(1), "Date lies between Julian and Gregorian calendar.");
    EXPECT_STREQ(ovGetDateTimeErrorString(3), "Invalid day number (0 is first day of month)");
    EXPECT_STREQ(ovGetDateTimeErrorString(6), "Invalid second number.");
    // A code outside the known errors gives null, not an empty text, so a caller has to test the
    // pointer before printing it.
    EXPECT_EQ(ovGetDateTimeErrorString(7), nullptr);
    EXPECT_EQ(ovGetDateTimeErrorString(-1), nullptr);
}

// Instants of 1583 to 9999 with zone shifts: Python's datetime gives the local fields,
// weekday and day of year; both directions must agree with it.
TEST(DateTime, GregorianDatesMatchPython) {
    // The fixed seed gives the same dates in each run, so a failure can be repeated.
    std::mt19937_64 random(1958);
    // From 1583 on the Gregorian calendar applies all year, as it does in Python for every year.
    // Earlier dates would differ and have a test of their own.
    const int64_t firstDay = ovGetDayNumber(1583, 0, 0);
    const int64_t lastDay = ovGetDayNumber(9999, 11, 30);
    std::vector<int64_t> days;
    // Century years with a leap day (1600, 2000, 2400) and without one (1700, 1800, 1900, 2100)
    // are included, as are the years round the starts of the 1958 and 1970 counts.
    for (int64_t year : {1583, 1600, 1700, 1800, 1900, 1957, 1958, 1969, 1970, 1972, 2000, 2016,
                         2024, 2100, 2400, 9999}) {
        for (int32_t month : {0, 1, 2, 11}) {
            days.push_back(ovGetDayNumber(year, month, 0));
            // 28 February is followed by 29 February or 1 March, so it stands next to the leap day
            // decision. With it each year gives five days, 80 in all, before random ones fill the
            // list.
            if (month == 1) days.push_back(ovGetDayNumber(year, 1, 27));
        }
    }
    while (days.size() < 3000) {
        days.push_back(firstDay + static_cast<int64_t>(random() % (lastDay - firstDay + 1)));
    }

    struct Sample {
        int64_t utc;
        int16_t shift;
    };
    std::vector<Sample> samples;
    std::ostringstream input;
    // Besides whole hours there are shifts of 330 and 345 minutes, so that minutes change too, and
    // the wide ones often move the local date to another day.
    static const int16_t shifts[] = {0, 60, -300, 330, 840, -720, 345};
    for (size_t i = 0; i < days.size(); i++) {
        int64_t secondOfDay = static_cast<int64_t>(random() % day);
        // This count gives every day 86400 seconds and leaves leap seconds out, just as Python's
        // timedelta does.
        Sample sample = {days[i] * day + secondOfDay, shifts[i % std::size(shifts)]};
        // Keep the local date within Python's years.
        if (days[i] == lastDay && sample.shift > 0) sample.shift = 0;
        if (days[i] == firstDay && sample.shift < 0) sample.shift = 0;
        samples.push_back(sample);
        input << sample.utc << ' ' << sample.shift << '\n';
    }
    // Python starts its week on Monday with 0 and its days of the year at 1. The script turns both
    // into the form of struct tm, where Sunday is 0 and 1 January is day 0.
    std::string output = vexotest::runPython(
        "import sys, datetime\n"
        "base = datetime.datetime(1958, 1, 1)\n"
        "out = []\n"
        "for line in sys.stdin:\n"
        "    utc, shift = map(int, line.split())\n"
        "    t = base + datetime.timedelta(seconds=utc, minutes=shift)\n"
        "    out.append('%d %d %d %d %d %d %d %d' % (t.year, t.month, t.day, t.hour,\n"
        "        t.minute, t.second, (t.weekday() + 1) % 7, t.timetuple().tm_yday - 1))\n"
        "print('\\n'.join(out))\n",
        input.str());
    std::istringstream lines(output);
    for (const Sample& sample : samples) {
        int64_t year = 0;
        int32_t month = 0, dayOfMonth = 0, hour = 0, minute = 0, second = 0, wday = 0, yday = 0;
        ASSERT_TRUE(lines >> year >> month >> dayOfMonth >> hour >> minute >> second >> wday >>
                    yday);
        OvDateTime time = {0, 0, sample.shift, 0, 0};
        // Turns the plain count into the library's own by adding the leap seconds up to that
        // instant. The shift set above does not move the instant; it only changes the local
        // fields.
        ASSERT_TRUE(ovDateTimeUTCToTAI(sample.utc, false, &time.seconds));

        OvDateTimeStruct fields;
        // With true the fields are those of the local time, so the shift is already added to them.
        ovFillDateTimeStruct(time, &fields, true);
        OvDateTimeStruct expected =
            fieldsOf(year, month - 1, dayOfMonth - 1, hour, minute, second, sample.shift);
        ASSERT_EQ(describe(fields), describe(expected)) << "UTC count " << sample.utc;

        // The expected fields are local and carry their shift, so the way back must take it off
        // again to reach the same instant.
        OvDateTime back = ovMakeDateTimeWithDateTimeStruct(&expected);
        EXPECT_EQ(back.error, 0);
        EXPECT_EQ(back.seconds, time.seconds) << describe(expected);

        struct tm platform = {};
        ovFillTmWithDateTime(time, &platform);
        EXPECT_EQ(platform.tm_wday, wday) << describe(expected);
        EXPECT_EQ(platform.tm_yday, yday) << describe(expected);
        EXPECT_EQ(platform.tm_year, year - 1900);
        EXPECT_EQ(platform.tm_mday, dayOfMonth);
        // The platform keeps the zone in seconds east of UTC, the library in minutes.
        EXPECT_EQ(platform.tm_gmtoff, sample.shift * 60);
    }
}

// Julian day numbers of dates in the Julian calendar and round the reform (the day number
// here counts from 1958-01-01, Julian day number 2436205).
TEST(DateTime, JulianCalendarAndReform) {
    struct Case {
        int64_t year;
        int32_t month;
        int32_t dayOfMonth;
        int64_t julianDayNumber;
    } cases[] = {
        {-4712, 1, 1, 0},        // the origin of the Julian day count
        {0, 1, 1, 1721058},      // 1 BC, a Julian leap year
        {1, 1, 1, 1721424},      // 1 AD
        {1582, 10, 4, 2299160},  // the last Julian day
        {1582, 10, 15, 2299161}, // the first Gregorian day, the next day
        {1858, 11, 17, 2400001}, // origin of the modified Julian day
        {1958, 1, 1, 2436205},
    };
    // The years use astronomical numbering with a year 0, so -4712 is 4713 BC. All these dates lie
    // before 1972, where no leap seconds are counted, so the count is just whole days times 86400.
    // The two reform dates have neighbouring day numbers although ten dates lie between them.
    for (const Case& c : cases) {
        OvDateTime time = makeTime(c.year, c.month, c.dayOfMonth);
        EXPECT_EQ(time.error, 0);
        EXPECT_EQ(time.seconds, (c.julianDayNumber - 2436205) * day)
            << c.year << "-" << c.month << "-" << c.dayOfMonth;
        OvDateTimeStruct fields;
        ovFillDateTimeStruct(time, &fields, false);
        EXPECT_EQ(describe(fields), describe(fieldsOf(c.year, c.month - 1, c.dayOfMonth - 1)));
    }

    // 1582 had ten days fewer; 1500 was a leap year, 1700 not.
    struct tm platform = {};
    // The last day of a common year has index 364; without the ten removed days it is 354.
    ovFillTmWithDateTime(makeTime(1582, 12, 31), &platform);
    EXPECT_EQ(platform.tm_yday, 354);
    EXPECT_EQ(platform.tm_wday, 5); // a Friday
    // Only in a leap year does 29 February lie between these two dates, which makes the distance
    // two days instead of one.
    EXPECT_EQ(makeTime(1500, 3, 1).seconds - makeTime(1500, 2, 28).seconds, 2 * day);
    EXPECT_EQ(makeTime(1700, 3, 1).seconds - makeTime(1700, 2, 28).seconds, 1 * day);
    EXPECT_EQ(makeTime(1900, 3, 1).seconds, -1825200000);
    // After 2016 the count is 37 seconds ahead of whole days.
    EXPECT_EQ(makeTime(2100, 3, 1).seconds, 51924 * day + 37);

    // Day by day from 4800 BC into the Gregorian years, every date follows the previous one
    // by the month lengths of its calendar, and converts back to its count.
    OvDateTimeStruct previous;
    ovFillDateTimeStruct(makeTime(-4800, 1, 1), &previous, false);
    int64_t start = makeTime(-4800, 1, 2).seconds;
    // Each step of 86400 seconds lands on midnight because no leap second occurs before 1700. The
    // walk starts on the second day, as the first one serves as the date to count on from.
    for (int64_t seconds = start; seconds < makeTime(1700, 1, 1).seconds; seconds += day) {
        OvDateTime time = {seconds, 0, 0, 0, 0};
        OvDateTimeStruct fields;
        ovFillDateTimeStruct(time, &fields, false);
        OvDateTimeStruct expected = previous;
        // The calendar is chosen by the previous date, whose month may be ending. This decides
        // whether a century year such as 1500 has a 29 February.
        bool julian = ovIsJulianDate(previous.year, previous.month, previous.day);
        expected.day++;
        // 4 October 1582 is day 3, and the next day is the 15th, day 14, instead of the 4 that the
        // increment gave.
        if (previous.year == 1582 && previous.month == 9 && previous.day == 3) expected.day = 14;
        // With days from 0, a day equal to the month length is one past the end: after 31 January
        // the day is 31, which becomes day 0 of the next month.
        if (expected.day == ovGetMonthLength(previous.year, previous.month, julian)) {
            expected.day = 0;
            if (++expected.month == 12) {
                expected.month = 0;
                expected.year++;
            }
        }
        // The numbers are compared first because the walk covers more than two million days, and
        // building two texts for each would be slow. The texts are made only to report a
        // difference.
        if (fields.year != expected.year || fields.month != expected.month ||
            fields.day != expected.day) {
            ASSERT_EQ(describe(fields), describe(expected));
        }
        ASSERT_EQ(ovMakeDateTimeWithDateTimeStruct(&fields).seconds, seconds) << describe(fields);
        previous = fields;
    }
}

// The leap second comes at 23:59:60 UTC on the last day of this month, so June stands for the 30th
// and December for the 31st.
struct LeapSecond {
    int32_t year;
    int32_t month; // 6 or 12
};

// The published list: 27 leap seconds, the last at the end of 2016.
const LeapSecond leapSeconds[] = {
    {1972, 6},  {1972, 12}, {1973, 12}, {1974, 12}, {1975, 12}, {1976, 12}, {1977, 12},
    {1978, 12}, {1979, 12}, {1981, 6},  {1982, 6},  {1983, 6},  {1985, 6},  {1987, 12},
    {1989, 12}, {1990, 12}, {1992, 6},  {1993, 6},  {1994, 6},  {1995, 12}, {1997, 6},
    {1998, 12}, {2005, 12}, {2008, 12}, {2012, 6},  {2015, 6},  {2016, 12},
};

TEST(DateTime, LeapSecondsOfThePublishedList) {
    EXPECT_EQ(makeTime(1970, 1, 1).seconds, 378691200);
    EXPECT_EQ(makeTime(1971, 12, 31, 23, 59, 59).seconds, 441763199);
    // At the start of 1972 the count jumps by ten seconds, so these neighbouring seconds are 11
    // apart. No calendar time belongs to the skipped counts, and 23:59:60 is refused there.
    EXPECT_EQ(makeTime(1972, 1, 1).seconds, 441763210);
    EXPECT_EQ(makeTime(1971, 12, 31, 23, 59, 60).error, OV_DATE_TIME_INVALID_SECOND);

    // The offset between the count and plain UTC days is 10 from 1972 on. Each of the 27 entries
    // adds one, which leads to the 37 checked after the loop.
    int32_t offset = 10;
    for (const LeapSecond& leap : leapSeconds) {
        int32_t lastDay = leap.month == 6 ? 30 : 31;
        OvDateTime before = makeTime(leap.year, leap.month, lastDay, 23, 59, 59);
        OvDateTime inside = makeTime(leap.year, leap.month, lastDay, 23, 59, 60);
        // The first midnight after the leap second, in July or in January of the next year.
        OvDateTime after =
            leap.month == 6 ? makeTime(leap.year, 7, 1) : makeTime(leap.year + 1, 1, 1);
        EXPECT_EQ(inside.error, 0) << leap.year << "/" << leap.month;
        EXPECT_EQ(inside.seconds, before.seconds + 1);
        EXPECT_EQ(after.seconds, inside.seconds + 1);
        // The offset before the leap second, and one more after it.
        int64_t lastDayNumber = ovGetDayNumber(leap.year, leap.month - 1, lastDay - 1);
        // Taking whole days of 86400 seconds from the count at midnight leaves the leap seconds
        // inserted so far.
        EXPECT_EQ(makeTime(leap.year, leap.month, lastDay).seconds - lastDayNumber * day, offset);
        offset++;
        EXPECT_EQ(after.seconds - (lastDayNumber + 1) * day, offset);

        OvDateTimeStruct fields;
        ovFillDateTimeStruct(inside, &fields, false);
        EXPECT_EQ(describe(fields),
                  describe(fieldsOf(leap.year, leap.month - 1, lastDay - 1, 23, 59, 60)));
        // A zone one hour east has the same leap second at 00:59:60 of the next day.
        OvDateTime east = inside;
        east.shift = 60;
        // The shift must be applied without losing the second 60: adding an hour to the plain
        // seconds would show 01:00:00 or 00:59:59 instead.
        ovFillDateTimeStruct(east, &fields, true);
        EXPECT_EQ(fields.hour, 0);
        EXPECT_EQ(fields.minute, 59);
        EXPECT_EQ(fields.second, 60);
        EXPECT_EQ(ovMakeDateTimeWithDateTimeStruct(&fields).seconds, inside.seconds);
        // No other second of that day is a leap second.
        EXPECT_EQ(makeTime(leap.year, leap.month, lastDay, 23, 58, 60).error,
                  OV_DATE_TIME_INVALID_SECOND);
        // With a shift of 60 minutes this is 22:59:60 in UTC, an hour before the leap second.
        EXPECT_EQ(makeTime(leap.year, leap.month, lastDay, 23, 59, 60, 60).error,
                  OV_DATE_TIME_INVALID_SECOND);
    }
    EXPECT_EQ(offset, 37);
    EXPECT_EQ(makeTime(2016, 12, 31, 23, 59, 60).error, 0);
    EXPECT_EQ(makeTime(2017, 6, 30, 23, 59, 60).error, OV_DATE_TIME_INVALID_SECOND);
    // Without the 37 leap seconds this instant is 2147483648, one more than a signed 32-bit number
    // holds, so it also shows that the count is not cut to 32 bits.
    EXPECT_EQ(makeTime(2026, 1, 19, 3, 14, 8).seconds, 2147483685);
    EXPECT_EQ(makeTime(2027, 12, 31, 23, 59, 59).seconds,
              ovGetDayNumber(2028, 0, 0) * day - 1 + 37);
    // Dates past the end of the table keep the last offset.
    EXPECT_EQ(makeTime(2400, 1, 1).seconds, ovGetDayNumber(2400, 0, 0) * day + 37);
}

// Checks the table itself, its size, its order and the searches in it, apart from the conversions
// that rely on it.
TEST(DateTime, LeapSecondTable) {
    int64_t count = 0;
    const OvLeapSecondRow* rows = ovGetLeapSecondTable(&count);
    // A year start for each of 1958 to 2027, two rows for each June leap second and one for
    // each December leap second.
    EXPECT_EQ(count, 70 + 2 * 11 + 16);
    EXPECT_EQ(rows[0].year, 1958);
    EXPECT_EQ(rows[count - 1].year, 2027);
    EXPECT_EQ(ovGetLeapSecondTableEnd(), ovGetDayNumber(2027, 0, 0) * day + 37);
    for (int64_t i = 1; i < count; i++) {
        // The plain UTC count may stand still from one row to the next, since it has no place for
        // a leap second, but the library's own count must grow with each row.
        EXPECT_GE(rows[i].utcSeconds, rows[i - 1].utcSeconds);
        EXPECT_GT(rows[i].taiSeconds, rows[i - 1].taiSeconds);
    }

    // Next leap second from a count; corrections by row.
    int64_t first = ovFindNextLeapSecond(0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(rows[first].year, 1972);
    EXPECT_EQ(rows[first].kind, OV_LEAP_JUNE_SECOND);
    // The search looks strictly after the given count: one second before the last leap second
    // still finds it, while starting on the leap second itself gives -1. Counts before 1958 give
    // -2 and counts past the table's end -3, so the three causes can be told apart.
    int64_t last = ovFindNextLeapSecond(makeTime(2016, 12, 31, 23, 59, 59).seconds);
    ASSERT_GE(last, 0);
    EXPECT_EQ(rows[last].taiSeconds, makeTime(2016, 12, 31, 23, 59, 60).seconds);
    EXPECT_EQ(ovFindNextLeapSecond(rows[last].taiSeconds), -1);
    EXPECT_EQ(ovFindNextLeapSecond(-1), -2);
    EXPECT_EQ(ovFindNextLeapSecond(ovGetLeapSecondTableEnd() + 1), -3);
    // The correction goes by the row alone, whatever the count: the row after the last leap second
    // adds 37, the first row adds nothing.
    EXPECT_EQ(ovApplyLeapSecondCorrection(1000, last + 1), 1037);
    EXPECT_EQ(ovApplyLeapSecondCorrection(1000, 0), 1000);

    // The system's copy of the list, when installed, has the same leap seconds.
    std::string list = vexotest::readFile("/usr/share/zoneinfo/leap-seconds.list");
    // The checks above have run by now, so skipping leaves out only the comparison with the
    // system's list.
    if (list.empty()) GTEST_SKIP() << "no leap-seconds.list";
    std::istringstream lines(list);
    std::string line;
    size_t checked = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        long long ntpSeconds = 0;
        int systemOffset = 0;
        if (std::sscanf(line.c_str(), "%lld %d", &ntpSeconds, &systemOffset) != 2) continue;
        // The list counts from 1900 without leap seconds.
        int64_t utc = ntpSeconds - 2208988800LL + OV_SECONDS_1958_TO_1970;
        int64_t tai = 0;
        ASSERT_TRUE(ovDateTimeUTCToTAI(utc, false, &tai));
        EXPECT_EQ(tai - utc, systemOffset) << line;
        // The first entry is the ten-second start of 1972 and has no leap second before it, so
        // entry n belongs to leap second n - 1. One second before a new offset begins lies the
        // leap second itself.
        if (checked > 0) {
            const LeapSecond& leap = leapSeconds[checked - 1];
            OvDateTimeStruct fields;
            ovFillDateTimeStruct(OvDateTime{tai - 1, 0, 0, 0, 0}, &fields, false);
            EXPECT_EQ(describe(fields), describe(fieldsOf(leap.year, leap.month - 1,
                                                          leap.month == 6 ? 29 : 30, 23, 59, 60)));
        }
        checked++;
    }
    EXPECT_EQ(checked, std::size(leapSeconds) + 1); // plus the 10-second start of 1972
}

// Both ends of the 64-bit range must hold. A shift would carry the smallest count below the range
// or the largest above it, so the fields have to be worked out without overflow, and the way back
// must end at the same limit.
TEST(DateTime, ExtremesAndHugeYears) {
    OvDateTime never = ovMakeDateTimeMin();
    OvDateTime always = ovMakeDateTimeMax();
    EXPECT_EQ(never.seconds, INT64_MIN);
    EXPECT_EQ(always.seconds, INT64_MAX);
    EXPECT_EQ(always.nanoseconds + always.shift + always.error + always.daylightSaving, 0);
    // The loop changes a copy, so each shift starts from the untouched seconds.
    for (OvDateTime extreme : {never, always}) {
        for (int16_t shift : {-720, 0, 840}) {
            extreme.shift = shift;
            OvDateTimeStruct fields;
            ovFillDateTimeStruct(extreme, &fields, true);
            EXPECT_EQ(ovMakeDateTimeWithDateTimeStruct(&fields).seconds, extreme.seconds)
                << describe(fields);
        }
    }
    EXPECT_EQ(makeTime(INT64_MAX, 1, 1).seconds, INT64_MAX);
    EXPECT_EQ(makeTime(INT64_MIN, 1, 1).seconds, INT64_MIN);
    // 300000000000 years are about 9.47e18 seconds, just over the limit of about 9.22e18, so the
    // result must stop there instead of wrapping.
    EXPECT_EQ(makeTime(-300000000000LL, 1, 1).seconds, INT64_MIN);
    EXPECT_EQ(makeTime(300000000000LL, 1, 1).seconds, INT64_MAX);
}

// Sets the process zone for one test and puts the old one back.
class ProcessZone : public ::testing::Test {
protected:
    // The variable must be set before the zone is read again, or the library would still work with
    // the previous zone.
    void use(const char* zone) {
        setenv("TZ", zone, 1);
        ovReadPlatformTimeZone();
    }
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadZone = old != nullptr;
        // The text is copied because the pointer from getenv may no longer be valid once setenv
        // changes the variable.
        if (hadZone) oldZone = old;
    }
    // Runs after a failed assertion too. A variable that was not set is removed instead of being
    // set to an empty text, which the platform would take as a zone of its own. The zone is then
    // read again, as in use().
    void TearDown() override {
        if (hadZone) {
            setenv("TZ", oldZone.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        ovReadPlatformTimeZone();
    }
    bool hadZone = false;
    std::string oldZone;
};

TEST_F(ProcessZone, PlatformValuesAndLocalZone) {
    // In this notation the number counts hours west, so -1 is one hour east. Summer time runs from
    // the last Sunday in March to the last Sunday in October, which puts the January and July
    // instants on different sides.
    use("CET-1CEST,M3.5.0,M10.5.0/3");
    // Winter and summer instants take the zone of their own date.
    struct Case {
        time_t unixSeconds;
        int16_t shift;
        int8_t daylightSaving;
        const char* zoneName;
    } cases[] = {
        {1768792448, 60, 0, "CET"},   // 2026-01-19
        {1784000000, 120, 1, "CEST"}, // 2026-07-14
    };
    for (const Case& c : cases) {
        // The platform's value counts microseconds, so 250000 must become 250000000 nanoseconds.
        struct timeval value = {c.unixSeconds, 250000};
        OvDateTime time = ovMakeDateTimeWithTimeval(&value, nullptr);
        // The start moves from 1970 back to 1958, and both instants lie after the last leap
        // second, so 37 is added.
        EXPECT_EQ(time.seconds, c.unixSeconds + 378691200 + 37);
        EXPECT_EQ(time.nanoseconds, 250000000);
        EXPECT_EQ(time.shift, c.shift);
        EXPECT_EQ(time.daylightSaving, c.daylightSaving);

        struct tm expected = {};
        localtime_r(&c.unixSeconds, &expected);
        struct tm result = {};
        ovFillTmWithDateTime(time, &result);
        EXPECT_EQ(result.tm_year, expected.tm_year);
        EXPECT_EQ(result.tm_mon, expected.tm_mon);
        EXPECT_EQ(result.tm_mday, expected.tm_mday);
        EXPECT_EQ(result.tm_hour, expected.tm_hour);
        EXPECT_EQ(result.tm_min, expected.tm_min);
        EXPECT_EQ(result.tm_sec, expected.tm_sec);
        EXPECT_EQ(result.tm_wday, expected.tm_wday);
        EXPECT_EQ(result.tm_yday, expected.tm_yday);
        EXPECT_EQ(result.tm_isdst, expected.tm_isdst);
        EXPECT_EQ(result.tm_gmtoff, expected.tm_gmtoff);
        EXPECT_STREQ(result.tm_zone, c.zoneName);

        struct timeval unixValue = {};
        // The way back must take off the same 37 seconds and the same distance between the two
        // starts.
        ovFillTimevalWithDateTime(time, &unixValue);
        EXPECT_EQ(unixValue.tv_sec, c.unixSeconds);
        EXPECT_EQ(unixValue.tv_usec, 250000);
        struct timespec unixSpec = {};
        ovFillTimespecWithDateTime(time, &unixSpec);
        EXPECT_EQ(unixSpec.tv_sec, c.unixSeconds);
        EXPECT_EQ(unixSpec.tv_nsec, 250000000);
    }

    // A zone given with the value: minutes west, daylight saving adding an hour.
    struct timeval value = {1768792448, 0};
    // 300 minutes west is -300, and daylight saving adds 60, which makes -240.
    struct timezone newYork = {300, 1};
    OvDateTime time = ovMakeDateTimeWithTimeval(&value, &newYork);
    int16_t shift = 0;
    int8_t daylightSaving = 0;
    ovGetDateTimeZone(time, &shift, &daylightSaving);
    EXPECT_EQ(shift, -240);
    EXPECT_EQ(daylightSaving, 1);
    struct tm result = {};
    ovFillTmWithDateTime(time, &result);
    // This zone has no name from the platform, so its name is the shift written as hours and
    // minutes. 03:14 UTC less four hours is 23:14 on the day before.
    EXPECT_STREQ(result.tm_zone, "-0400");
    EXPECT_EQ(result.tm_hour, 23);
    EXPECT_EQ(result.tm_mday, 18);

    // Before 1958 the platform's value gives the start of the count.
    struct timeval early = {-400000000, 5};
    EXPECT_EQ(ovMakeDateTimeWithTimeval(&early, nullptr).seconds, 0);
    // A leap second reads as the UNIX second after it.
    struct timeval leap = {};
    ovFillTimevalWithDateTime(makeTime(2016, 12, 31, 23, 59, 60), &leap);
    // UNIX time has no number for 23:59:60, so it shares the value of 00:00:00 on 1 January 2017.
    EXPECT_EQ(leap.tv_sec, 1483228800);

    // The clock: the platform's time of day with this process's zone.
    use("UTC0");
    // The clock is read between two readings of the platform's clock, so the test needs no fixed
    // time.
    time_t before = std::time(nullptr);
    OvDateTime now = ovMakeDateTimeNow();
    time_t after = std::time(nullptr);
    // time() reads the coarse clock, which may still show the last second for a few
    // milliseconds after the precise clock has passed into the next one.
    EXPECT_GE(now.seconds, before + 378691200 + 37);
    EXPECT_LE(now.seconds, after + 1 + 378691200 + 37);
    EXPECT_EQ(now.shift, 0);
    EXPECT_EQ(now.error, 0);
}

// Takes over the string and deletes it, so a new string can be passed in directly. The text is
// copied first because the pointer belongs to the string.
std::string textOf(OvString* string) {
    std::string text = ovGetStringUTF8Pointer(string);
    ovDelete(string);
    return text;
}

OvDateTime readText(const char* text, int32_t format) {
    // Passing the text as an argument keeps a percent sign in it from being read as part of a
    // format.
    OvString* string = ovNewStringWithFormat("%s", text);
    OvDateTime time = ovMakeDateTimeFromString(string, format);
    ovDelete(string);
    return time;
}

// One row serves both directions, so it may hold only what its format can express: format 2 needs
// a time of day of 0, and formats 2 and 3 need a shift of 0, or reading back would give another
// instant.
struct TextCase {
    int64_t year;
    int32_t month; // from 1
    int32_t dayOfMonth;
    int32_t hour, minute, second;
    int16_t shift;
    int32_t format;
    const char* text;
};

// Written and read back; what a format leaves out (the shift, the time of day) reads as 0.
const TextCase textCases[] = {
    {2026, 1, 19, 3, 14, 8, 0, 0, "19/Jan/2026:03:14:08 +0000"},
    {2026, 1, 19, 3, 14, 8, 0, 1, "2026-01-19T03:14:08+00:00"},
    {2026, 1, 19, 0, 0, 0, 0, 2, "20260119"},
    {2026, 1, 19, 3, 14, 8, 0, 3, "2026-01-19 03:14:08"},
    {2024, 5, 1, 23, 5, 0, 90, 0, "01/May/2024:23:05:00 +0130"},
    {2024, 5, 1, 23, 5, 0, -300, 0, "01/May/2024:23:05:00 -0500"},
    {2024, 12, 31, 23, 59, 59, 330, 1, "2024-12-31T23:59:59+05:30"},
    {2024, 7, 4, 8, 0, 0, -30, 1, "2024-07-04T08:00:00-00:30"},
    {2024, 7, 4, 8, 0, 0, -570, 1, "2024-07-04T08:00:00-09:30"},
    {2016, 12, 31, 23, 59, 60, 0, 1, "2016-12-31T23:59:60+00:00"},
    {2017, 1, 1, 0, 59, 60, 60, 0, "01/Jan/2017:00:59:60 +0100"},
    {2016, 12, 31, 23, 59, 60, 0, 3, "2016-12-31 23:59:60"},
    {-44, 3, 15, 12, 0, 0, 0, 1, "-44-03-15T12:00:00+00:00"},
    {-44, 3, 15, 0, 0, 0, 0, 2, "-440315"},
    {-44, 3, 15, 12, 0, 0, 0, 3, "-44-03-15 12:00:00"},
    {1582, 10, 4, 0, 0, 0, 0, 2, "15821004"},
    {12345, 7, 4, 0, 0, 0, 0, 2, "123450704"},
    {987, 7, 4, 0, 0, 0, 0, 2, "9870704"},
};

TEST(DateTime, TextFormatsBothWays) {
    // The second pass repeats everything under a locale with other month names and a decimal
    // comma; the texts must stay the same.
    for (bool underGermanLocale : {false, true}) {
        // The name is copied because later calls of setlocale may overwrite the text behind the
        // pointer.
        std::string saved = std::setlocale(LC_ALL, nullptr);
        if (underGermanLocale) {
            ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locales-all missing";
        }
        for (const TextCase& c : textCases) {
            OvDateTime time =
                makeTime(c.year, c.month, c.dayOfMonth, c.hour, c.minute, c.second, c.shift);
            ASSERT_EQ(time.error, 0) << c.text;
            EXPECT_EQ(textOf(ovNewStringWithDateTime(time, c.format)), c.text);
            OvDateTime back = readText(c.text, c.format);
            EXPECT_EQ(back.error, 0) << c.text;
            EXPECT_EQ(back.seconds, time.seconds) << c.text;
            EXPECT_EQ(back.shift, c.shift) << c.text;
        }
        // 90061.25 is 86400 + 3600 + 60 + 1.25 seconds.
        EXPECT_EQ(textOf(ovNewStringWithDuration(2, 90061.25)), "1d 01:01:01.25");
        std::setlocale(LC_ALL, saved.c_str());
    }
    // The German name of May is accepted when reading, although the writer produces "May" under
    // both locales.
    OvDateTime legacyMay = readText("01/Mai/2024:23:05:00 +0130", 0);
    EXPECT_EQ(legacyMay.error, 0);
    EXPECT_EQ(legacyMay.seconds, makeTime(2024, 5, 1, 23, 5, 0, 90).seconds);
    // An unknown format gives an empty string object, not null, so textOf can still read and
    // delete it.
    EXPECT_EQ(textOf(ovNewStringWithDateTime(makeTime(2026, 1, 19), 4)), "");
    EXPECT_EQ(textOf(ovNewStringWithDateTime(makeTime(2026, 1, 19), -1)), "");
}

// Each text names the error of the first field that fails. A minute with fourteen digits must not
// wrap round into the valid range, and a second of 60 is refused on a day without a leap second,
// just as with fields passed directly.
TEST(DateTime, TextThatIsRefused) {
    struct Case {
        const char* text;
        int32_t format;
        int32_t error;
    } cases[] = {
        {"19/jan/2026:03:14:08 +0000", 0, OV_DATE_TIME_INVALID_MONTH}, // case-sensitive
        {"19/Mei/2026:03:14:08 +0000", 0, OV_DATE_TIME_INVALID_MONTH},
        {"32/Jan/2026:03:14:08 +0000", 0, OV_DATE_TIME_INVALID_DAY},
        {"00/Jan/2026:03:14:08 +0000", 0, OV_DATE_TIME_INVALID_DAY},
        {"-3/Jan/2026:03:14:08 +0000", 0, OV_DATE_TIME_INVALID_DAY},
        {"2026-13-01T00:00:00+00:00", 1, OV_DATE_TIME_INVALID_MONTH},
        {"2026-00-10T00:00:00+00:00", 1, OV_DATE_TIME_INVALID_MONTH},
        {"2026-01-10T24:00:00+00:00", 1, OV_DATE_TIME_INVALID_HOUR},
        {"2026-01-10T-1:00:00+00:00", 1, OV_DATE_TIME_INVALID_HOUR},
        {"2026-01-10T23:99999999999999:00+00:00", 1, OV_DATE_TIME_INVALID_MINUTE},
        {"2017-06-30T23:59:60+00:00", 1, OV_DATE_TIME_INVALID_SECOND},
        {"2026-02-29 00:00:00", 3, OV_DATE_TIME_INVALID_DAY},
        {"1582-10-10 00:00:00", 3, OV_DATE_TIME_REFORM_GAP},
        {"20261301", 2, OV_DATE_TIME_INVALID_MONTH},
        {"20260132", 2, OV_DATE_TIME_INVALID_DAY},
        {"119", 2, OV_DATE_TIME_INVALID_MONTH},
        {"", 0, OV_DATE_TIME_INVALID_MONTH},
        {"", 1, OV_DATE_TIME_INVALID_MONTH},
        {"", 2, OV_DATE_TIME_INVALID_MONTH},
        {"", 3, OV_DATE_TIME_INVALID_MONTH},
        {"garbage", 1, OV_DATE_TIME_INVALID_MONTH},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readText(c.text, c.format).error, c.error) << '"' << c.text << '"';
    }
    // A year past the count's range saturates; an unknown format reads as the zero time.
    EXPECT_EQ(readText("99999999999999999999-01-01 00:00:00", 3).seconds, INT64_MAX);
    OvDateTime unknown = readText("2026-01-19 03:14:08", 7);
    EXPECT_EQ(unknown.seconds, 0);
    EXPECT_EQ(unknown.error, 0);
    // Parts of the text that a format does not read leave their fields at 0.
    EXPECT_EQ(readText("2026-01-19", 3).seconds, makeTime(2026, 1, 19).seconds);
}

// Full names, three-letter forms and the numbers 1 to 12 give an index from 0, whatever the case
// of the letters. The whole text must match, so "3rd", "Janu" and "Sept" give -1. This is wider
// than reading a date in format 0, which refuses "jan".
TEST(DateTime, MonthNames) {
    struct Case {
        const char* text;
        int32_t index;
    } cases[] = {
        {"January", 0},   {"jan", 0},  {"FEBRUARY", 1}, {"Mai", 4}, {"mai", 4},   {"May", 4},
        {"December", 11}, {"dec", 11}, {"1", 0},        {"05", 4},  {"12", 11},   {"13", -1},
        {"0", -1},        {"3rd", -1}, {"-1", -1},      {"", -1},   {"Janu", -1}, {"Sept", -1},
    };
    for (const Case& c : cases) {
        OvString* text = ovNewStringWithFormat("%s", c.text);
        EXPECT_EQ(ovGetMonthIndex(text), c.index) << c.text;
        ovDelete(text);
    }
    EXPECT_STREQ(ovGetMonthName(4), "May");
    EXPECT_STREQ(ovGetMonthAbbreviation(8), "Sep");
    // An index past December gives null, so callers must check before using the name.
    EXPECT_EQ(ovGetMonthName(12), nullptr);
}

// The sign is written once in front and the rest is the absolute value: -3 * 86400 - 3600.5 gives
// "-3d 01:00:00.5". Days appear only from 86400 seconds on. Not-a-number counts as 0, a negative
// number of digits as none, and 1e300 stops at the largest 64-bit count of seconds.
TEST(DateTime, Durations) {
    struct Case {
        int32_t digits;
        double seconds;
        const char* text;
    } cases[] = {
        {2, 90061.25, "1d 01:01:01.25"},
        {0, -59, "-00:00:59"},
        {0, 0, "00:00:00"},
        {3, 0.5, "00:00:00.500"},
        {0, 86399.99, "23:59:59"}, // cut, not rounded
        {0, 86400, "1d 00:00:00"},
        {1, -3 * 86400 - 3600.5, "-3d 01:00:00.5"},
        {0, 1e300, "106751991167300d 15:30:07"}, // saturates
        {-4, 61, "00:01:01"},
        {0, NAN, "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(ovNewStringWithDuration(c.digits, c.seconds)), c.text)
            << c.digits << " " << c.seconds;
    }
    // Of the 40 digits asked for only 18 are written. 1.5 is exact in binary, so the remaining
    // digits are zeros.
    std::string many = textOf(ovNewStringWithDuration(40, 1.5));
    EXPECT_EQ(many, "00:00:01.500000000000000000");
}

TEST(DateTime, BinaryForm) {
    OvDateTime time = makeTime(2017, 1, 1, 0, 59, 60, 60); // 23:59:60 UTC
    // The wide form has six numbers of two bytes, 12 in all. The narrow form keeps two bytes for
    // the year and one for each other field, 7 in all. In both the high byte comes first.
    for (bool wide : {true, false}) {
        OvBuffer* buffer = ovNewBuffer(false);
        OvBufferIterator iterator;
        ovInitBufferIterator(&iterator, buffer);
        // Writing takes place at the iterator's position, so it is set to the end to append to the
        // buffer.
        ovLocateBufferEnd(&iterator);
        ovWriteBufferDateTime(&iterator, time, wide);
        ovClearBufferIterator(&iterator);

        std::string bytes(static_cast<size_t>(buffer->range.length), '\0');
        ovCopyBufferBytes(buffer, bytes.data());
        // The bytes are the UTC fields with month and day from 0: 0x07e0 is 2016, 0x0b December,
        // 0x1e the 31st, then 23, 59 and 60. The lengths are given because the wide text contains
        // zero bytes, at which a plain C string would end.
        EXPECT_EQ(bytes, wide ? std::string("\x07\xe0\0\x0b\0\x1e\0\x17\0\x3b\0\x3c", 12)
                              : std::string("\x07\xe0\x0b\x1e\x17\x3b\x3c", 7));

        // Read back as UTC, and refused when a byte is missing.
        ovInitBufferIterator(&iterator, buffer);
        ovLocateBufferStart(&iterator);
        OvDateTime back = {};
        ASSERT_TRUE(ovReadBufferDateTime(&iterator, wide, &back));
        // The shift is not stored, but the instant is the same, the leap second included.
        EXPECT_EQ(back.seconds, time.seconds);
        EXPECT_EQ(back.error, 0);
        // The first read has used up all bytes, so a second one finds nothing and must return
        // false.
        EXPECT_FALSE(ovReadBufferDateTime(&iterator, wide, &back));
        // Starting one byte late leaves 11 or 6 bytes, one too few for a complete time.
        ovLocateBufferAbsoluteIndex(&iterator, buffer->range.origin + 1);
        EXPECT_FALSE(ovReadBufferDateTime(&iterator, wide, &back));
        ovClearBufferIterator(&iterator);
        ovRelease(buffer);
    }
    // Fields out of range from outside give an error, not a crash.
    OvBuffer* bad = ovNewBufferWithConstData("\x07\xe0\xff\x00\x00\x00\x00", 7);
    OvBufferIterator iterator;
    ovInitBufferIterator(&iterator, bad);
    ovLocateBufferStart(&iterator);
    OvDateTime back = {};
    // Enough bytes are there, so the read itself succeeds. The month of 255 shows only in the
    // error field, and callers have to check both.
    ASSERT_TRUE(ovReadBufferDateTime(&iterator, false, &back));
    EXPECT_EQ(back.error, OV_DATE_TIME_INVALID_MONTH);
    ovClearBufferIterator(&iterator);
    ovRelease(bad);
}

} // namespace
