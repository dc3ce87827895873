// Julian day count and sidereal angle at a zone's midnight, the Sun's position, and one day's
// sunrise and sunset.
#include "astro/astro.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "shared/angles.h"

namespace {

constexpr double Two_pi = 2 * Pi;

// x minus x truncated toward zero: keeps the sign of x.
double Frac(double x) { return x - std::trunc(x); }

bool Is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Days_in_month(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && Is_leap_year(year)) return 29;
    return days[month - 1];
}

}  // namespace

// Plain calendar arithmetic: going through the local clock's mktime would step two days in
// the first hour after a daylight-saving change.
void Previous_day(int *year, int *month, int *day)
{
    if (*day > 1) {
        --*day;
        return;
    }
    if (*month > 1) {
        --*month;
    } else {
        *month = 12;
        --*year;
    }
    *day = Days_in_month(*year, *month);
}

int Julian_day_number(int year, int month, int day)
{
    const int gregorian = year >= 1583 ? 1 : 0;
    int j = 367 * year - 7 * (year + (month + 9) / 12) / 4 + 275 * month / 9 + day + 1721027 +
            2 * gregorian;
    if (gregorian) {
        const int march_year = month < 3 ? year - 1 : year;
        j -= 3 * (march_year / 100 + 1) / 4;
    }
    return j;
}

Julian_time Get_julian_time(int year, int month, int day, const Astro_place &place)
{
    // A zone east of Greenwich is held as 24 minus its offset: its midnight lies on the
    // previous Universal date, tz_hours after that date's 0 h.
    if (place.tz_hours > 12) Previous_day(&year, &month, &day);

    const float d0 = static_cast<float>(Julian_day_number(year, month, day) - 2451545) - 0.5f;
    const float t0 = d0 / 36525.0f;
    double s = 24110.5 + 8640184.813 * t0 + 86636.6 * (place.tz_hours / 24.0) +
               86400.0 * place.lon / 360.0;
    s = Frac(s / 86400.0);

    Julian_time result;
    result.theta0 = static_cast<float>(Two_pi * s);
    result.d = d0 + place.tz_hours / 24.0f;
    return result;
}

// Leading terms of the low-precision solar series of Van Flandern and Pulkkinen (1979).
Sky_position Get_sun_position(float d, float T)
{
    const float l = static_cast<float>(Two_pi * Frac(0.779072 + 0.00273790931 * d));
    const float g = static_cast<float>(Two_pi * Frac(0.993126 + 0.0027377785 * d));

    const float v = static_cast<float>(0.39785 * std::sin(l) - 0.01 * std::sin(l - g) +
                                       0.00333 * std::sin(l + g) - 0.00021 * T * std::sin(l));
    const float u = static_cast<float>(1 - 0.03349 * std::cos(g) - 0.00014 * std::cos(2 * l) +
                                       0.00008 * std::cos(l));
    const float w = static_cast<float>(-0.0001 - 0.04129 * std::sin(2 * l) +
                                       0.03211 * std::sin(g) + 0.00104 * std::sin(2 * l - g) -
                                       0.00035 * std::sin(2 * l + g) -
                                       0.00008 * T * std::sin(g));

    Sky_position position;
    position.ra = static_cast<float>(l + std::asin(w / std::sqrt(u - v * v)));
    position.dec = static_cast<float>(std::asin(v / std::sqrt(u)));
    position.distance = 0;
    return position;
}

Horizon_events Search_sun_events(const Astro_place &place, int year, int month, int day)
{
    const Julian_time jt = Get_julian_time(year, month, day, place);
    const float t = jt.d / 36525.0f + 1.0f;   // centuries since 1900.0, once for both ends

    const Sky_position at[2] = {Get_sun_position(jt.d, t), Get_sun_position(jt.d + 1.0f, t)};
    Day_track track = Day_track_through(at, 2);
    if (track.ra[0] > track.ra[1]) track.ra[1] += static_cast<float>(Two_pi);

    // Zenith distance of the upper limb at rising: 90.833 degrees, refraction included.
    const float zenith = 1.5853349f;
    const float z = static_cast<float>(std::cos(zenith));
    return Search_horizon(track, jt.theta0, place.lat, z);
}

void Sun_event_texts(const Horizon_events &events, int time_format, char *rise_text,
                     char *set_text)
{
    if (!events.rise_found && !events.set_found) {
        const char *all_day = events.last_altitude > 0 ? "Up all day" : "Down all day";
        std::snprintf(rise_text, 20, "%s", all_day);
        std::snprintf(set_text, 20, "%s", all_day);
        return;
    }
    Moon_event_texts(events, time_format, rise_text, set_text);
}
