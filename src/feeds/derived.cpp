// Quantities the feed does not deliver: great-circle distance, wind chill and heat index,
// all in the feed's units (degrees, °F, mph, percent, statute miles).
#include "feeds/feeds.h"

#include <cmath>

#include "shared/angles.h"

namespace {
constexpr double Nautical_miles_per_degree = 60.0;
constexpr double Statute_miles_per_nautical_mile = 1.1515;
}  // namespace

double deg2rad(float degrees) { return degrees * Pi / 180.0; }

// Spherical law of cosines, worked in double precision throughout: in single precision the
// cosine of a small arc rounds to 1 and a station under a mile away reads 0.00 mi.
float Distance(float lat1, float lon1, float lat2, float lon2)
{
    // at no separation the cosine rounds to just under 1 and would leave 0.0001 mi
    if (lat1 == lat2 && lon1 == lon2)
        return 0.0f;
    double theta = static_cast<double>(lon1) - static_cast<double>(lon2);
    double phi1 = deg2rad(lat1);
    double phi2 = deg2rad(lat2);
    double s = std::sin(phi1) * std::sin(phi2) +
               std::cos(phi1) * std::cos(phi2) * std::cos(theta * Pi / 180.0);
    s = std::fmax(-1.0, std::fmin(1.0, s));
    double arc_degrees = std::acos(s) * 180.0 / Pi;
    return static_cast<float>(arc_degrees * Nautical_miles_per_degree *
                              Statute_miles_per_nautical_mile);
}

// The 2001 wind-chill formula of the US National Weather Service; never above the air
// temperature. A negative speed (a missing wind) gives no number: the live view then shows
// the heat index instead.
float Calc_windchill(float T, float V)
{
    if (T <= Missing_value)
        return Missing_value;
    double t = T;
    double v16 = std::pow(static_cast<double>(V), 0.16);
    float w = static_cast<float>(35.74 + 0.6215 * t - 35.75 * v16 + 0.4275 * t * v16);
    if (w > T)
        w = T;
    return w;
}

namespace {

// The Rothfusz regression of the US National Weather Service.
double Rothfusz(double t, double rh)
{
    return -42.379 + 2.04901523 * t + 10.14333127 * rh - 0.22475541 * t * rh -
           0.00683783 * t * t - 0.05481717 * rh * rh + 0.00122874 * t * t * rh +
           0.00085282 * t * rh * rh - 0.00000199 * t * t * rh * rh;
}

}  // namespace

// Below 80 °F the regression at 80 °F is lowered by the distance of T from 80, so the index
// is continuous there; it is never below the air temperature.
float HeatStressCalc(float T, float RH)
{
    float hi;
    if (T < 80.0f)
        hi = static_cast<float>(Rothfusz(80.0, RH) - (80.0 - T));
    else
        hi = static_cast<float>(Rothfusz(T, RH));
    if (hi < T)
        hi = T;
    return hi;
}
