// The Moon's lit fraction and age for a moment in Universal Time, from the Sun's and the
// Moon's mean motions with the largest corrections, epoch 1980 January 0.0.
#include "astro/astro.h"

#include "platform/utility.h"
#include "shared/angles.h"

#include <cmath>
#include <ctime>

namespace {


constexpr double Epoch = 2444238.5;                   // 1980 January 0.0, Julian date
constexpr double Sun_longitude_at_epoch = 278.833540;
constexpr double Sun_longitude_at_perigee = 282.596403;
constexpr double Earth_eccentricity = 0.016718;
constexpr double Moon_mean_longitude_at_epoch = 64.975464;
constexpr double Moon_perigee_at_epoch = 349.383063;
constexpr double Synodic_month = 29.53058868;         // days
constexpr double Kepler_tolerance = 1e-6;             // radians

// An angle in degrees reduced to 0 up to 360; the floor keeps negative angles right.
double Norm(double degrees) { return degrees - 360.0 * std::floor(degrees / 360.0); }
double Sin_degrees(double degrees) { return std::sin(degrees * Pi / 180.0); }

}  // namespace

int jdate(int year, int month, int day)
{
    // The year is counted from March, so the leap day ends it.
    int y = year;
    int m = month;
    if (m > 2) {
        m -= 3;
    } else {
        m += 9;
        y -= 1;
    }
    const int c = y / 100;
    const int ya = y - 100 * c;
    return (146097 * c) / 4 + (1461 * ya) / 4 + (153 * m + 2) / 5 + day + 1721119;
}

double jtime(int year, int month, int day, int hour, int minute, int second)
{
    return jdate(year, month, day) - 0.5 + (second + 60.0 * (minute + 60.0 * hour)) / 86400.0;
}

double kepler(double mean_anomaly_degrees, double eccentricity)
{
    const double m = mean_anomaly_degrees * Pi / 180.0;
    double e = m;
    double delta;
    do {
        delta = e - eccentricity * std::sin(e) - m;
        e -= delta / (1 - eccentricity * std::cos(e));
    } while (std::fabs(delta) > Kepler_tolerance);
    return e;
}

void phase(double julian_date, double *illuminated_fraction, double *age_days)
{
    const double t = julian_date - Epoch;

    // The Sun.
    const double n = Norm((360.0 / 365.2422) * t);
    const double ms = Norm(n + Sun_longitude_at_epoch - Sun_longitude_at_perigee);
    const double ecc = kepler(ms, Earth_eccentricity);
    const double true_anomaly =
        2 * std::atan(std::sqrt((1 + Earth_eccentricity) / (1 - Earth_eccentricity)) *
                      std::tan(ecc / 2)) *
        180.0 / Pi;
    const double sun_longitude = Norm(true_anomaly + Sun_longitude_at_perigee);

    // The Moon: mean longitude and anomaly, then the corrections in this order, the later
    // ones using what the earlier ones gave.
    const double ml = Norm(13.1763966 * t + Moon_mean_longitude_at_epoch);
    const double mm = Norm(ml - 0.1114041 * t - Moon_perigee_at_epoch);
    const double evection = 1.2739 * Sin_degrees(2 * (ml - sun_longitude) - mm);
    const double annual_equation = 0.1858 * Sin_degrees(ms);
    const double third_correction = 0.37 * Sin_degrees(ms);
    const double corrected_anomaly = mm + evection - annual_equation - third_correction;
    const double centre = 6.2886 * Sin_degrees(corrected_anomaly);
    const double fourth_correction = 0.214 * Sin_degrees(2 * corrected_anomaly);
    const double corrected_longitude =
        ml + evection + centre - annual_equation + fourth_correction;
    const double variation = 0.6583 * Sin_degrees(2 * (corrected_longitude - sun_longitude));
    const double true_longitude = corrected_longitude + variation;

    const double phase_angle = true_longitude - sun_longitude;
    *illuminated_fraction = (1 - std::cos(phase_angle * Pi / 180.0)) / 2;
    *age_days = Synodic_month * Norm(phase_angle) / 360.0;
}

void Calculate_moon_phase()
{
    // The platform clock, so that a fixed test clock fixes the phase too.
    const std::time_t now = Utility_Now();
    std::tm utc{};
    utc = *std::gmtime(&now);
    const double julian_date = jtime(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                                     utc.tm_hour, utc.tm_min, utc.tm_sec);
    phase(julian_date, &Cphase, &Moonphase);
}

int Moon_age_display_days(double age_days)
{
    return static_cast<int>(std::ceil(age_days));
}
