// The parser's local calendar time against the C library's localtime and mktime, in zones
// with daylight saving, half-hour changes and odd offsets, across their changes of offset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "feeds/metar_parse.h"

namespace {

void Use_zone(const char *zone)
{
    setenv("TZ", zone, 1);
    tzset();
    Forget_local_zone();
}

bool Same_calendar(const std::tm &a, const std::tm &b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec &&
           a.tm_isdst == b.tm_isdst;
}

const char *Zones[] = {"UTC", "America/New_York", "Europe/Berlin", "Australia/Lord_Howe",
                       "Asia/Kathmandu", "America/St_Johns"};

TEST(Local_time, agrees_with_localtime_around_every_change_of_offset)
{
    for (const char *zone : Zones) {
        Use_zone(zone);
        // 2010 and 1940 (the intermediate year of the 1900-based form), every 7 minutes
        for (long long start : {1262304000LL, -946771200LL}) {
            for (long long t = start; t < start + 366LL * 86400; t += 7 * 60 + 13) {
                std::time_t library_time = static_cast<std::time_t>(t);
                std::tm expected = *std::localtime(&library_time);
                std::tm ours{};
                ASSERT_TRUE(Local_time(t, ours));
                ASSERT_TRUE(Same_calendar(ours, expected)) << zone << " at " << t;
            }
        }
    }
    Use_zone("UTC");
}

// The calendar itself, far from today: century years that are and are not leap years, dates
// before 1970, the day of the week and of the year.
TEST(Local_time, calendar_agrees_with_gmtime_over_centuries)
{
    Use_zone("UTC");
    const long long from = -11676096000LL;      // 1600-01-01
    const long long to = 16725225600LL;         // 2500-01-01
    for (long long t = from; t < to; t += 9LL * 86400 + 3 * 3600 + 61) {
        std::time_t library_time = static_cast<std::time_t>(t);
        std::tm expected = *std::gmtime(&library_time);
        std::tm ours{};
        ASSERT_TRUE(Local_time(t, ours));
        ASSERT_TRUE(Same_calendar(ours, expected)) << t;
        ASSERT_EQ(ours.tm_wday, expected.tm_wday) << t;
        ASSERT_EQ(ours.tm_yday, expected.tm_yday) << t;
    }
    for (long long t : {-1LL, 0LL, 951782400LL, 951868800LL, 4107456000LL, 4107542400LL}) {
        std::time_t library_time = static_cast<std::time_t>(t);   // around 2000-02-29, 2100-03-01
        std::tm expected = *std::gmtime(&library_time);
        std::tm ours{};
        ASSERT_TRUE(Local_time(t, ours));
        EXPECT_TRUE(Same_calendar(ours, expected)) << t;
    }
}

TEST(Local_time, local_instant_agrees_with_mktime_away_from_skipped_hours)
{
    for (const char *zone : Zones) {
        Use_zone(zone);
        for (long long t = 1262304000LL; t < 1262304000LL + 366LL * 86400; t += 3 * 3600 + 17) {
            std::time_t library_time = static_cast<std::time_t>(t);
            std::tm local = *std::localtime(&library_time);
            // a day out of range and a Feb 29 of a common year are normalised as a calendar does
            local.tm_mday += (t / 3600) % 3 == 0 ? 31 : 0;
            std::tm for_library = local;
            for_library.tm_isdst = -1;
            std::time_t expected = std::mktime(&for_library);
            std::tm ours = local;
            long long instant = 0;
            ASSERT_TRUE(Local_instant(ours, instant));
            // where the offset changes the two may pick different sides; elsewhere they agree
            std::time_t ours_time = static_cast<std::time_t>(instant);
            std::tm check = *std::localtime(&ours_time);
            if (check.tm_isdst == for_library.tm_isdst) {
                EXPECT_EQ(instant, static_cast<long long>(expected)) << zone << " at " << t;
                EXPECT_TRUE(Same_calendar(ours, for_library)) << zone << " at " << t;
            }
        }
    }
    Use_zone("UTC");
}

TEST(Local_time, day_zero_and_a_missing_leap_day)
{
    Use_zone("UTC");
    std::tm day_zero{};
    day_zero.tm_year = 110;
    day_zero.tm_mon = 2;
    day_zero.tm_mday = 0;
    long long instant = 0;
    ASSERT_TRUE(Local_instant(day_zero, instant));
    EXPECT_EQ(day_zero.tm_mon, 1);
    EXPECT_EQ(day_zero.tm_mday, 28);
    std::tm leap{};
    leap.tm_year = 110;
    leap.tm_mon = 1;
    leap.tm_mday = 29;
    ASSERT_TRUE(Local_instant(leap, instant));
    EXPECT_EQ(leap.tm_mon, 2);
    EXPECT_EQ(leap.tm_mday, 1);
}

}  // namespace
