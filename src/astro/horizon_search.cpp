// The hourly search for a body's rising and setting, shared by the Sun and the Moon: the
// altitude value is sampled at the start, middle and end of each hour of the day, and where it
// changes sign a parabola through the three samples gives the minute.
#include "astro/astro.h"

#include <cmath>

#include "shared/angles.h"

namespace {

constexpr float Two_pi = static_cast<float>(2 * Pi);
constexpr float Sidereal_hour = 0.26251617f;   // 15 degrees × 1.0027379, in radians

}  // namespace

// The roots are taken in the form that does not cancel, so a nearly straight hour (a close
// to 0) still gives the crossing of its line rather than a quotient of two rounding errors.
float Hour_crossing(float f0, float f1, float f2)
{
    const float a = 2 * f2 - 4 * f1 + 2 * f0;
    const float b = 4 * f1 - 3 * f0 - f2;
    float e;
    if (a == 0) {
        if (b == 0) return -1;
        e = -f0 / b;   // the line's crossing
    } else {
        const float discriminant = b * b - 4 * a * f0;
        if (!(discriminant > 0)) return -1;
        const float root = std::sqrt(discriminant);
        const float q = -(b + (b >= 0 ? root : -root)) / 2;
        // (-b + root) / 2a is tried first, the other root when it leaves the hour.
        const float plus_root = b >= 0 ? f0 / q : q / a;
        const float minus_root = b >= 0 ? q / a : f0 / q;
        e = plus_root;
        if (e > 1 || e < 0) e = minus_root;
    }
    if (e < 0) e = 0;
    if (e > 1) e = 1;
    return e;
}

Day_track Day_track_through(const Sky_position *at, int points)
{
    Day_track track{};
    track.points = points;
    for (int i = 0; i < points; i++) {
        track.ra[i] = at[i].ra;
        track.dec[i] = at[i].dec;
    }
    return track;
}

void Track_position(const Day_track &track, float p, float *ra, float *dec)
{
    if (track.points == 2) {
        *ra = track.ra[0] + p * (track.ra[1] - track.ra[0]);
        *dec = track.dec[0] + p * (track.dec[1] - track.dec[0]);
        return;
    }
    // Three-point interpolation through the day fractions 0, ½ and 1.
    const auto through = [p](const float y[3]) {
        const float q1 = y[1] - y[0];
        const float q2 = y[2] - y[1] - q1;
        return y[0] + p * (2 * q1 + q2 * (2 * p - 1));
    };
    *ra = through(track.ra);
    *dec = through(track.dec);
}

Horizon_events Search_horizon(const Day_track &track, float theta0, float lat, float z)
{
    const double lat_radians = lat * Pi / 180.0;
    const float s = static_cast<float>(std::sin(lat_radians));
    const float c = static_cast<float>(std::cos(lat_radians));
    const auto altitude = [s, c, z](float dec, float hour_angle) {
        return static_cast<float>(s * std::sin(dec) + c * std::cos(dec) * std::cos(hour_angle) -
                                  z);
    };

    Horizon_events events{};
    float ra_start = 0;
    float dec_start = 0;
    Track_position(track, 0, &ra_start, &dec_start);

    float f0 = 0;
    for (int k = 0; k < 24; k++) {
        float ra_end = 0;
        float dec_end = 0;
        Track_position(track, (k + 1) / 24.0f, &ra_end, &dec_end);
        // The Moon's right ascension may pass 2π within the hour.
        if (track.points == 3 && ra_start > ra_end) ra_end += Two_pi;

        const float theta_start = theta0 + k * Sidereal_hour;
        const float theta_end = theta_start + Sidereal_hour;
        const float h_start = theta_start - ra_start;
        const float h_end = theta_end - ra_end;
        const float h_mid = (h_start + h_end) / 2;
        const float dec_mid = (dec_start + dec_end) / 2;

        if (k == 0) f0 = altitude(dec_start, h_start);
        const float f2 = altitude(dec_end, h_end);

        // A value of exactly 0 at an hour mark gives no event in either hour.
        if (f0 * f2 < 0) {
            const float e = Hour_crossing(f0, altitude(dec_mid, h_mid), f2);
            if (e >= 0) {
                if (f0 < 0 && f2 > 0) {
                    events.rise_found = 1;
                    events.rise_hours = k + e;
                } else {
                    events.set_found = 1;
                    events.set_hours = k + e;
                }
            }
        }

        ra_start = ra_end;
        dec_start = dec_end;
        f0 = f2;
    }
    events.last_altitude = f0;
    return events;
}
