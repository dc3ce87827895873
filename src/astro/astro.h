// Sun and moon: sunrise, sunset, moonrise and moonset at the live station's position, and the
// moon's age and lit fraction, shown on the live panel.
//
// The computation works on plain arguments (a place, a date, a clock format); Calc_sun_moon is
// the one entry that reads the live station row and the clock format and writes the panel.
// All times are the station's zone time as its tz_hours gives it; no daylight saving.
#pragma once

// ---- results (written by Calc_sun_moon and the searches it runs)
extern char Sunrise[20];     // clock text, "None", "Up all day" or "Down all day"
extern char Sunset[20];      // as Sunrise
extern char Moonrise[20];    // clock text or "None"
extern char Moonset[20];     // clock text or "None"
extern double Cphase;        // lit fraction of the moon's disc, 0 (new) to 1 (full)
extern double Moonphase;     // age of the moon in days, 0 up to 29.53058868
extern int M8;               // 1 when the last search (sun or moon) found a rise
extern int W8;               // 1 when the last search (sun or moon) found a set

// ---- the entry the live view and the scheduler call: computes everything for the live
// station on the given date (the computer's date) and writes the six sun-and-moon controls of
// the live panel
void Calc_sun_moon(int year, int month, int day);
void Calc_sunrise_sunset(int year, int month, int day);     // live station: Sunrise, Sunset
void Calc_moonrise_moonset(int year, int month, int day);   // live station: Moonrise, Moonset
void Calculate_moon_phase();                                // present moment: Cphase, Moonphase
void Reset_astro_state();                                   // the results back to empty

// ---- the computation on plain arguments

// Where the searches run: the live station's position and zone.
struct Astro_place {
    float lat;        // degrees, north positive
    float lon;        // degrees, east positive
    float tz_hours;   // hours west of Greenwich in 0..24; above 12 is a zone east of Greenwich
                      // held as 24 minus its eastward offset
};

// Day count and sidereal angle at the zone's midnight that starts a date.
struct Julian_time {
    float d;          // days since J2000.0 (JD 2451545.0)
    float theta0;     // local sidereal angle, radians (not reduced; may be negative)
};

struct Sky_position {
    float ra;         // right ascension, radians, not reduced to 0..2π
    float dec;        // declination, radians
    float distance;   // Earth radii (the Moon only; 0 for the Sun)
};

// What one day's search for horizon crossings found.
struct Horizon_events {
    int rise_found;       // becomes M8
    int set_found;        // becomes W8
    float rise_hours;     // zone time of the last rise of the date, hours, not yet rounded
    float set_hours;      // zone time of the last set of the date, hours, not yet rounded
    float last_altitude;  // altitude value at the end of the date; > 0: above the horizon
};

int Julian_day_number(int year, int month, int day);        // 1 January 2000 gives 2451545
void Previous_day(int *year, int *month, int *day);         // calendar step one day back
Julian_time Get_julian_time(int year, int month, int day, const Astro_place &place);
Sky_position Get_sun_position(float d, float T);            // T: Julian centuries since 1900.0
Sky_position Get_moon_position(float d);

// A body's path over one day, interpolated between its positions at given day fractions.
struct Day_track {
    int points;       // 2: straight between day fractions 0 and 1 (the Sun);
                      // 3: a parabola through 0, ½ and 1 (the Moon)
    float ra[3];      // right ascension, radians, made continuous over the day
    float dec[3];     // declination, radians
};
void Track_position(const Day_track &track, float p, float *ra, float *dec);
// The track through the positions at the day fractions the point count names (2 or 3).
Day_track Day_track_through(const Sky_position *at, int points);

// The hourly search for the crossings of the altitude value z (cosine of the zenith distance
// of the horizon) by a body on its day track, from the sidereal angle theta0 at the start of
// the day, at latitude lat (degrees).
Horizon_events Search_horizon(const Day_track &track, float theta0, float lat, float z);
// Where within an hour (0 to 1) the parabola through the altitude values at its start, middle
// and end crosses zero; -1 when it has no real crossing.
float Hour_crossing(float f0, float f1, float f2);

Horizon_events Search_sun_events(const Astro_place &place, int year, int month, int day);
Horizon_events Search_moon_events(const Astro_place &place, int year, int month, int day);

// Texts of one day's events: a missing Sun event reads "None", a day without either reads
// "Up all day" or "Down all day"; a missing Moon event reads "None".
void Sun_event_texts(const Horizon_events &events, int time_format, char *rise_text,
                     char *set_text);
void Moon_event_texts(const Horizon_events &events, int time_format, char *rise_text,
                      char *set_text);

// Clock text of an event time in hours (rounded to the nearest minute; the last half minute
// of the day reads 24:00, or 12:00 AM on the 12-hour clock). time_format 0 is the 12-hour
// clock, any other value the 24-hour clock. text holds at least 20 characters.
void Format_event_time(float hours, int time_format, char *text);
const char *Get_am_pm(int hour);
int Get_ampm_hour(int hour);

// The moon's phase for a Julian date (Universal Time).
int jdate(int year, int month, int day);                    // Julian Day Number
double jtime(int year, int month, int day, int hour, int minute, int second);
double kepler(double mean_anomaly_degrees, double eccentricity);   // eccentric anomaly, radians
void phase(double julian_date, double *illuminated_fraction, double *age_days);

// The panel's form of the moon's age: whole days, rounded up.
int Moon_age_display_days(double age_days);
