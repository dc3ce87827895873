// The Moon's position and one day's moonrise and moonset.
#include "astro/astro.h"

#include <cmath>
#include <cstdio>

#include "shared/angles.h"

namespace {

constexpr double Two_pi = 2 * Pi;
constexpr double Degree = Pi / 180.0;

double Frac(double x) { return x - std::trunc(x); }

// A fundamental argument: its fraction of a revolution, in radians.
float Revolution(double turns) { return static_cast<float>(Two_pi * Frac(turns)); }

}  // namespace

// Leading terms of the low-precision lunar series of Van Flandern and Pulkkinen (1979).
Sky_position Get_moon_position(float d)
{
    const float lm = Revolution(0.606434 + 0.03660110129 * d);   // mean longitude
    const float mm = Revolution(0.374897 + 0.03629164709 * d);   // mean anomaly
    const float f = Revolution(0.259091 + 0.0367481952 * d);     // argument of latitude
    const float dd = Revolution(0.827362 + 0.03386319198 * d);   // elongation from the Sun
    const float n = Revolution(0.347343 - 0.00014709391 * d);    // ascending node
    const float ms = Revolution(0.993126 + 0.0027377785 * d);    // the Sun's mean anomaly

    const double v = 0.39558 * std::sin(f + n) + 0.082 * std::sin(f) +
                     0.03257 * std::sin(mm - f - n) + 0.01092 * std::sin(mm + f + n) +
                     0.00666 * std::sin(mm - f) - 0.00644 * std::sin(mm + f - 2 * dd + n) -
                     0.00331 * std::sin(f - 2 * dd + n) - 0.00304 * std::sin(f - 2 * dd) -
                     0.0024 * std::sin(mm - f - 2 * dd - n) + 0.00226 * std::sin(mm + f) -
                     0.00108 * std::sin(mm + f - 2 * dd) - 0.00079 * std::sin(f - n) +
                     0.00078 * std::sin(f + 2 * dd + n);
    const double u = 1 - 0.10828 * std::cos(mm) - 0.0188 * std::cos(mm - 2 * dd) -
                     0.01479 * std::cos(2 * dd) + 0.00181 * std::cos(2 * mm - 2 * dd) -
                     0.00147 * std::cos(2 * mm) - 0.00105 * std::cos(2 * dd - ms) -
                     0.00075 * std::cos(mm - 2 * dd + ms);
    const double w = 0.10478 * std::sin(mm) - 0.04105 * std::sin(2 * f + 2 * n) -
                     0.0213 * std::sin(mm - 2 * dd) - 0.01779 * std::sin(2 * f + n) +
                     0.01774 * std::sin(n) + 0.00987 * std::sin(2 * dd) -
                     0.00338 * std::sin(mm - 2 * f - 2 * n) - 0.00309 * std::sin(ms) -
                     0.0019 * std::sin(2 * f) - 0.00144 * std::sin(mm + n) -
                     0.00144 * std::sin(mm - 2 * f - n) - 0.00113 * std::sin(mm + 2 * f + 2 * n) -
                     0.00094 * std::sin(mm - 2 * dd + ms) - 0.00092 * std::sin(2 * mm - 2 * dd);

    // The sums are single-precision values, as the positions are.
    const float vf = static_cast<float>(v);
    const float uf = static_cast<float>(u);
    const float wf = static_cast<float>(w);

    Sky_position position;
    position.ra = static_cast<float>(lm + std::asin(wf / std::sqrt(uf - vf * vf)));
    position.dec = static_cast<float>(std::asin(vf / std::sqrt(uf)));
    position.distance = static_cast<float>(60.40974 * std::sqrt(uf));
    return position;
}

Horizon_events Search_moon_events(const Astro_place &place, int year, int month, int day)
{
    const Julian_time jt = Get_julian_time(year, month, day, place);
    const Sky_position at[3] = {Get_moon_position(jt.d), Get_moon_position(jt.d + 0.5f),
                                Get_moon_position(jt.d + 1.0f)};
    const Sky_position &at_noon = at[1];
    Day_track track = Day_track_through(at, 3);
    // The right ascension is made continuous where the mean longitude passes 2π.
    if (track.ra[0] >= track.ra[1]) track.ra[1] += static_cast<float>(Two_pi);
    if (track.ra[1] >= track.ra[2]) track.ra[2] += static_cast<float>(Two_pi);

    // Upper limb with refraction (90.567 degrees), less the parallax of the Moon's distance.
    const float z =
        static_cast<float>(std::cos((90.567 - 41.685 / at_noon.distance) * Degree));
    return Search_horizon(track, jt.theta0, place.lat, z);
}

// The moon's texts, and the sun's on a day with at least one event: each missing event
// reads "None".
void Moon_event_texts(const Horizon_events &events, int time_format, char *rise_text,
                      char *set_text)
{
    if (events.rise_found)
        Format_event_time(events.rise_hours, time_format, rise_text);
    else
        std::snprintf(rise_text, 20, "None");
    if (events.set_found)
        Format_event_time(events.set_hours, time_format, set_text);
    else
        std::snprintf(set_text, 20, "None");
}
