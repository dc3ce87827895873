// The unit model: constant tables per unit class and the user's choice per class.
#include "feeds/feeds.h"

const Parameter_entry Param_list[Param_count] = {
    {"None", Unit_none},
    {"Wind Direction", Unit_wind_direction},
    {"Wind Speed", Unit_wind_speed},
    {"Wind Gust", Unit_wind_speed},
    {"Humidity", Unit_humidity},
    {"Temperature", Unit_temperature},
    {"Barometer", Unit_barometer},
    {"Rain Rate", Unit_rain_rate},
    {"Dewpoint", Unit_temperature},
    {"Wind Chill", Unit_temperature},
    {"Heat Index", Unit_temperature},
    {"Temp Rate", Unit_temp_rate},
    {"Distance", Unit_distance},
    {"Rainfall", Unit_rainfall},
};

// Classes 10..24 stay zero: no unit text, gain 0, offset 0, no decimals.
// The speed gains (1.609, 0.4469) and the barometer gain (33.865307) are the program's own
// constants, kept although they differ from the usual published ones.
const float Gain_list[Max_unit_classes][Max_units] = {
    {1, 1, 1, 1},                           // none
    {1, 1, 1, 1},                           // wind direction
    {1, 0.869f, 1.609f, 0.4469f},           // mph, kts, km/h, m/s
    {1, 1, 1, 1},                           // humidity
    {1, 5.0f / 9.0f, 1, 1},                 // °F, °C
    {1, 25.4f, 33.865307f, 33.865307f},     // in, mm, mb, hPa
    {1, 25.4f, 1, 1},                       // in/h, mm/h
    {1, 1.609344f, 1, 1},                   // miles, km
    {1, 25.4f, 1, 1},                       // in, mm
    {1, 5.0f / 9.0f, 1, 1},                 // °F/h, °C/h
};

const float Offset_list[Max_unit_classes][Max_units] = {
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, -160.0f / 9.0f, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, -160.0f / 9.0f, 0, 0},
};

const int Prec_list[Max_unit_classes][Max_units] = {
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {2, 0, 0, 0},
    {2, 0, 0, 0},
    {2, 2, 2, 2},
    {2, 0, 0, 0},
    {2, 2, 0, 0},
};

const char Unit_list[Max_unit_classes][Max_units][20] = {
    {"", "", "", ""},
    {"°", "°", "°", "°"},
    {"mph", "kts", "km/h", "m/s"},
    {"%", "%", "%", "%"},
    {"°F", "°C", "", ""},
    {"in", "mm", "mb", "hPa"},
    {"in/h", "mm/h", "", ""},
    {"miles", "km", "", ""},
    {"in", "mm", "", ""},
    {"°F/h", "°C/h", "", ""},
};

// The chosen unit of a parameter's class; a row or a choice out of range falls back to the
// feed's own unit, so a damaged settings record cannot index past the tables.
int Param_unit(int param)
{
    if (param < 0 || param >= Param_count)
        return 0;
    int unit = Conversions[Param_list[param].unit_class];
    return (unit >= 0 && unit < Max_units) ? unit : 0;
}

static int Param_class(int param)
{
    return (param >= 0 && param < Param_count) ? Param_list[param].unit_class : Unit_none;
}

float Convert_value(int param, double raw)
{
    int unit_class = Param_class(param);
    int unit = Param_unit(param);
    return To_float(raw * (double)Gain_list[unit_class][unit] +
                    (double)Offset_list[unit_class][unit]);
}

int Param_prec(int param)
{
    return Prec_list[Param_class(param)][Param_unit(param)];
}

const char *Param_unit_text(int param)
{
    return Unit_list[Param_class(param)][Param_unit(param)];
}
