// Local calendar time of observation instants, for the station parser.
//
// The C library's localtime and mktime look at the zone file again on every call when no TZ
// variable is set (a file-system call each), which made the time conversions most of the cost
// of a 200-station parse. Within one parse the zone's offset is asked once per hour of
// observations: an hour whose two ends have the same offset holds no change of offset, and
// every instant in it is shifted by that offset on the UTC calendar.
#include "feeds/metar_parse.h"

#include <ctime>

namespace {

struct Zone_hour {
    bool known;
    long long start;        // first second of the hour, UTC
    long long offset;       // seconds east of Greenwich
    int isdst;
};

Zone_hour Zone_hours[8];
int Next_zone_hour;

long long Floor_div(long long a, long long b)
{
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (month 1..12; the day
// may lie outside the month, which counts on from its first day).
long long Days_from_civil(long long year, long long month, long long day)
{
    year -= month <= 2;
    long long era = Floor_div(year, 400);
    long long year_of_era = year - era * 400;
    long long day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468 + (day - 1);
}

// The broken-down time read as if it were UTC; months out of 0..11 carry into the year.
long long Seconds_as_utc(const std::tm &time)
{
    long long year = time.tm_year + 1900LL + Floor_div(time.tm_mon, 12);
    long long month = time.tm_mon - Floor_div(time.tm_mon, 12) * 12;
    long long days = Days_from_civil(year, month + 1, time.tm_mday);
    return days * 86400 + time.tm_hour * 3600LL + time.tm_min * 60LL + time.tm_sec;
}

// The UTC calendar date and time of an instant, as gmtime gives it, worked out here: gmtime
// takes the library's time-zone lock on every call.
void Utc_calendar(long long instant, std::tm &utc)
{
    long long days = Floor_div(instant, 86400);
    long long seconds = instant - days * 86400;
    // days from 1970-01-01 to a civil date (the inverse of Days_from_civil)
    long long z = days + 719468;
    long long era = Floor_div(z, 146097);
    long long day_of_era = z - era * 146097;
    long long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    long long mp = (5 * day_of_year + 2) / 153;
    long long day = day_of_year - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    // day_of_year counts from 1 March; 1 January is its day 306
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    long long yday = month <= 2 ? day_of_year - 306 : day_of_year + 59 + (leap ? 1 : 0);
    utc = std::tm{};
    utc.tm_year = static_cast<int>(year - 1900);
    utc.tm_mon = static_cast<int>(month - 1);
    utc.tm_mday = static_cast<int>(day);
    utc.tm_hour = static_cast<int>(seconds / 3600);
    utc.tm_min = static_cast<int>(seconds / 60 % 60);
    utc.tm_sec = static_cast<int>(seconds % 60);
    utc.tm_wday = static_cast<int>(((days % 7) + 11) % 7);     // 1970-01-01 was a Thursday
    utc.tm_yday = static_cast<int>(yday);
}

bool Library_local_time(long long instant, std::tm &local)
{
    std::time_t t = static_cast<std::time_t>(instant);
    const std::tm *broken = std::localtime(&t);
    if (!broken)
        return false;
    local = *broken;
    return true;
}

bool Zone_at(long long instant, long long &offset, int &isdst)
{
    long long start = Floor_div(instant, 3600) * 3600;
    for (const Zone_hour &hour : Zone_hours) {
        if (hour.known && hour.start == start) {
            offset = hour.offset;
            isdst = hour.isdst;
            return true;
        }
    }
    std::tm first{}, last{};
    if (!Library_local_time(start, first) || !Library_local_time(start + 3599, last))
        return false;
    long long first_offset = Seconds_as_utc(first) - start;
    long long last_offset = Seconds_as_utc(last) - (start + 3599);
    if (first_offset != last_offset || first.tm_isdst != last.tm_isdst) {
        // the offset changes within this hour: ask for the instant itself
        std::tm exact{};
        if (!Library_local_time(instant, exact))
            return false;
        offset = Seconds_as_utc(exact) - instant;
        isdst = exact.tm_isdst;
        return true;
    }
    Zone_hours[Next_zone_hour] = Zone_hour{true, start, first_offset, first.tm_isdst};
    Next_zone_hour = (Next_zone_hour + 1) % static_cast<int>(sizeof Zone_hours / sizeof Zone_hours[0]);
    offset = first_offset;
    isdst = first.tm_isdst;
    return true;
}

}  // namespace

void Forget_local_zone()
{
    for (Zone_hour &hour : Zone_hours)
        hour.known = false;
    Next_zone_hour = 0;
}

bool Local_time(long long instant, std::tm &local)
{
    long long offset = 0;
    int isdst = 0;
    if (!Zone_at(instant, offset, isdst))
        return false;
    // gmtime fails where the year leaves an int; so does this
    constexpr long long Latest = 67767976233316800LL, Earliest = -67768040609740800LL;
    long long shifted = instant + offset;
    if (shifted > Latest || shifted < Earliest)
        return false;
    Utc_calendar(shifted, local);
    local.tm_isdst = isdst;
    return true;
}

// As mktime with the daylight-saving flag left to the date; a local time that a change of
// offset skips or repeats is read with one of the two offsets around it.
bool Local_instant(std::tm &local, long long &instant)
{
    long long as_utc = Seconds_as_utc(local);
    long long offset = 0;
    int isdst = 0;
    if (!Zone_at(as_utc, offset, isdst))
        return false;
    long long guess = as_utc - offset;
    if (!Zone_at(guess, offset, isdst))
        return false;
    instant = as_utc - offset;
    return Local_time(instant, local);
}
