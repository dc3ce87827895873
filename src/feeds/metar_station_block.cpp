// Station blocks of the main feed: each "Station:" (airport) or "StationID:" (personal
// station) line opens a row of MesoData, and the lines after it fill that row.
//
//   Station:KSPI                  StationID:KILSPRIN12
//   TZOFFSET:-6                   Neighborhood:Leland Grove
//   Time:1262304000               City:Springfield
//   City:Springfield              Date:1262304000
//   Lat:39.84                     Lat:39.78
//   Lon:-89.68                    Lon:-89.66
//   TempF:71.1                    TempF:70.5
//   DewpointF:52.0                Humidity:58
//   WindDir:NNE                   WindDir:West
//   WindMPH:8.0                   Wind:3.0
//   WindGustMPH:N/A               WindGust:5.0
//   PressureIn:29.92              Pressure:30.01
//                                 PrecipRate:0.00
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include "platform/utility.h"
#include "shared/shared_state.h"

#include <cstdio>
#include <cstring>
#include <ctime>

const Compass_entry Compass_table[16] = {
    {"North", 0.0f}, {"NNE", 0.5f}, {"NE", 1.0f}, {"ENE", 1.5f},
    {"East", 2.0f},  {"ESE", 2.5f}, {"SE", 3.0f}, {"SSE", 3.5f},
    {"South", 4.0f}, {"SSW", 4.5f}, {"SW", 5.0f}, {"WSW", 5.5f},
    {"West", 6.0f},  {"WNW", 6.5f}, {"NW", 7.0f}, {"NNW", 7.5f},
};

namespace {

// The row the block's lines fill: the table's current row, or the record the parse names.
StationData &Block_row(const Metar_parse &state)
{
    return state.row ? *state.row : MesoData[No_rows];
}

// A station line takes the next row, or the current one again when the block before it had
// no identifier. A station beyond the table is dropped with the lines of its block.
bool Open_row(Metar_parse &state)
{
    if (!state.reuse_row) {
        if (No_rows >= Max_station_rows) {
            state.block_dropped = 1;
            return false;
        }
        No_rows++;
    }
    state.block_dropped = 0;
    return true;
}

// A measured quantity: missing when marked so, else the number as received and converted.
void Take_pair(float &converted, float &received, int param, const char *rest)
{
    if (Has_missing_mark(rest)) {
        converted = Missing_value;
        received = Missing_value;
        return;
    }
    received = To_float(Read_number(rest));
    converted = Convert_value(param, received);
}

// "dd" of a number 0..99 at text; the caller ends the text.
char *Two_digits(char *text, int value)
{
    text[0] = static_cast<char>('0' + value / 10 % 10);
    text[1] = static_cast<char>('0' + value % 10);
    return text + 2;
}

// Date and time texts of an observation, in the clock form the user chose. They are built
// digit by digit: the same in any locale, and without the cost of a formatted print.
void Format_observation(const std::tm &local)
{
    int yy = ((local.tm_year % 100) + 100) % 100;
    int first = Date_format ? local.tm_mday : local.tm_mon + 1;
    int second = Date_format ? local.tm_mon + 1 : local.tm_mday;
    char *p = Two_digits(Datestr, first);
    *p++ = '/';
    p = Two_digits(p, second);
    *p++ = '/';
    p = Two_digits(p, yy);
    *p = '\0';

    int hour = local.tm_hour;
    if (!Time_format)
        hour = hour % 12 == 0 ? 12 : hour % 12;
    p = Two_digits(Timestr, hour);
    *p++ = ':';
    p = Two_digits(p, local.tm_min);
    *p++ = ':';
    p = Two_digits(p, local.tm_sec);
    if (!Time_format) {
        std::memcpy(p, local.tm_hour < 12 ? " AM" : " PM", 3);
        p += 3;
    }
    *p = '\0';
}

void Take_observation(const Metar_parse &state, long long observed, const std::tm &local)
{
    StationData &row = Block_row(state);
    row.age_hours = To_float(static_cast<double>(Utility_Now() - observed) / 3600.0);
    Format_observation(local);
    // Every row keeps its own observation clock, so it follows the row through the distance
    // sort; the CSV file forms its texts from the live row's when it writes them.
    row.obs_year = local.tm_year + 1900;
    row.obs_month = static_cast<signed char>(local.tm_mon + 1);
    row.obs_day = static_cast<signed char>(local.tm_mday);
    row.obs_hour = static_cast<signed char>(local.tm_hour);
    row.obs_minute = static_cast<signed char>(local.tm_min);
    row.obs_second = static_cast<signed char>(local.tm_sec);
    if (No_rows == Live_station_no) {
        char text[48];
        std::snprintf(text, sizeof text, "%lld,%02d,%02d", local.tm_year + 1900LL,
                      local.tm_mon + 1, local.tm_mday);
        Copy_field(Csv_datestr, sizeof Csv_datestr, text);
        std::snprintf(text, sizeof text, "%02d,%02d,%02d", local.tm_hour, local.tm_min,
                      local.tm_sec);
        Copy_field(Csv_timestr, sizeof Csv_timestr, text);
    }
    std::memcpy(row.date_text, Datestr, sizeof Datestr);
    std::memcpy(row.time_text, Timestr, sizeof Timestr);
}

}  // namespace

// ---- rule group "station blocks": opening a row

Parse_end Rule_airport_station(Metar_parse &state, const Rule_match &match)
{
    char id[sizeof MesoData[0].id];
    Trimmed_rest(match.line, std::strlen("Station:"), id, sizeof id);
    if (!Open_row(state))
        return Parse_end::none;
    StationData &row = Block_row(state);
    row.precip_rate = 0.0f;
    row.precip_rate_in = 0.0f;
    Copy_field(row.id, sizeof row.id, id[0] ? id : "----");
    row.place[0] = '\0';
    row.neighborhood[0] = '\0';
    row.url[0] = '\0';
    row.url_text[0] = '\0';
    return Parse_end::none;
}

// A personal station clears nothing: what its block lacks stays from the row's last occupant.
Parse_end Rule_personal_station(Metar_parse &state, const Rule_match &match)
{
    char id[sizeof MesoData[0].id];
    Trimmed_rest(match.line, std::strlen("StationID:"), id, sizeof id);
    if (!Open_row(state))
        return Parse_end::none;
    Copy_field(Block_row(state).id, sizeof Block_row(state).id, id);
    return Parse_end::none;
}

// ---- rule group "station blocks": the lines that fill the row

// TZOFFSET:-5 -> 5, TZOFFSET:1 -> 23: hours west of Greenwich
Parse_end Rule_tz_offset(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    double hours = -match.number;
    if (hours < 0)
        hours = 24 - match.number;
    Block_row(state).tz_hours = To_float(hours);
    return Parse_end::none;
}

// Time: seconds since 1970-01-01 00:00 UTC
Parse_end Rule_obs_time(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    long long observed = Read_whole_number(match.rest);
    std::tm local{};
    if (Local_time(observed, local))
        Take_observation(state, observed, local);
    return Parse_end::none;
}

// Date: seconds since 1900-01-01 00:00 UTC, moved on by 70 years on the local calendar, with
// the service's corrections for the leap day it loses and for zones east of Greenwich.
Parse_end Rule_obs_date(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    constexpr long long seconds_1900_to_1970 = 2208988800LL;
    long long since_1970 = Read_whole_number(match.rest) - seconds_1900_to_1970;
    std::tm local{};
    if (!Local_time(since_1970, local))
        return Parse_end::none;
    local.tm_year += 70;
    if (Yyyy % 4 == 0 && local.tm_mon >= 2)
        local.tm_mday -= 1;
    if (Block_row(state).tz_hours > 12.0f)
        local.tm_mday += 1;
    // the offset of the resulting date applies; the date is normalised on the way
    long long observed = 0;
    if (Local_instant(local, observed))
        Take_observation(state, observed, local);
    return Parse_end::none;
}

static Parse_end Take_text(Metar_parse &state, const Rule_match &match, const char *key,
                           char *field, std::size_t size)
{
    if (state.block_dropped)
        return Parse_end::none;
    Trimmed_rest(match.line, std::strlen(key), field, size);
    return Parse_end::none;
}

Parse_end Rule_place(Metar_parse &state, const Rule_match &match)
{
    StationData &row = Block_row(state);
    Take_text(state, match, "City:", row.place, sizeof row.place);
    // a block without an identifier is overwritten by the next station line
    if (!state.block_dropped)
        state.reuse_row = row.id[0] == '\0' ? 1 : 0;
    return Parse_end::none;
}

Parse_end Rule_neighborhood(Metar_parse &state, const Rule_match &match)
{
    StationData &row = Block_row(state);
    return Take_text(state, match, "Neighborhood:", row.neighborhood, sizeof row.neighborhood);
}

Parse_end Rule_url(Metar_parse &state, const Rule_match &match)
{
    StationData &row = Block_row(state);
    return Take_text(state, match, "URL:", row.url, sizeof row.url);
}

Parse_end Rule_url_text(Metar_parse &state, const Rule_match &match)
{
    StationData &row = Block_row(state);
    return Take_text(state, match, "URLText:", row.url_text, sizeof row.url_text);
}

// The distance is worked out here, from the latitude the row holds at this moment.
Parse_end Rule_station_lon(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    StationData &row = Block_row(state);
    row.lon = To_float(Read_number(match.rest));
    row.distance_mi = Distance(row.lat, row.lon, Lat, Lon);
    row.distance = Convert_value(Param_distance, row.distance_mi);
    return Parse_end::none;
}

Parse_end Rule_station_lat(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    Block_row(state).lat = To_float(Read_number(match.rest));
    return Parse_end::none;
}

Parse_end Rule_temp(Metar_parse &state, const Rule_match &match)
{
    if (!state.block_dropped)
        Take_pair(Block_row(state).temp, Block_row(state).temp_f, Param_temperature, match.rest);
    return Parse_end::none;
}

Parse_end Rule_dewpoint(Metar_parse &state, const Rule_match &match)
{
    if (!state.block_dropped)
        Take_pair(Block_row(state).dewpoint, Block_row(state).dewpoint_f, Param_temperature,
                  match.rest);
    return Parse_end::none;
}

Parse_end Rule_humidity(Metar_parse &state, const Rule_match &match)
{
    if (!state.block_dropped)
        Take_pair(Block_row(state).humidity, Block_row(state).humidity_raw, Param_humidity,
                  match.rest);
    return Parse_end::none;
}

// The text is kept as received; an unknown text leaves the direction as it was.
Parse_end Rule_wind_dir(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    StationData &row = Block_row(state);
    Trimmed_rest(match.line, std::strlen("WindDir:"), row.wind_dir_text,
                      sizeof row.wind_dir_text);
    for (const Compass_entry &point : Compass_table) {
        if (point.text[0] != row.wind_dir_text[0])
            continue;       // most points differ in their first letter: no call for those
        if (std::strcmp(point.text, row.wind_dir_text) == 0) {
            row.wind_dir = point.eighths;
            break;
        }
    }
    return Parse_end::none;
}

Parse_end Rule_wind(Metar_parse &state, const Rule_match &match)
{
    if (!state.block_dropped)
        Take_pair(Block_row(state).wind, Block_row(state).wind_mph, Param_wind_speed, match.rest);
    return Parse_end::none;
}

// A gust below the wind shows as the wind; the received gust stays as it came.
Parse_end Rule_gust(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    StationData &row = Block_row(state);
    Take_pair(row.gust, row.gust_mph, Param_wind_speed, match.rest);
    if (!Has_missing_mark(match.rest) && row.wind > row.gust)
        row.gust = row.wind;
    return Parse_end::none;
}

static bool Plausible_pressure(float inches) { return inches > 26.0f && inches < 34.0f; }

Parse_end Rule_pressure_in(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    StationData &row = Block_row(state);
    // the range holds for the value as stored: 33.9999999 is kept as 34.0, which is out
    float inches = To_float(Read_number(match.rest));
    if (Has_missing_mark(match.rest) || !Plausible_pressure(inches)) {
        row.pressure = Missing_value;
        row.pressure_in = Missing_value;
        return Parse_end::none;
    }
    row.pressure_in = inches;
    row.pressure = Convert_value(Param_barometer, inches);
    return Parse_end::none;
}

// The second form keeps an implausible value unconverted in the shown member.
Parse_end Rule_pressure(Metar_parse &state, const Rule_match &match)
{
    if (state.block_dropped)
        return Parse_end::none;
    StationData &row = Block_row(state);
    if (Has_missing_mark(match.rest)) {
        row.pressure = Missing_value;
        row.pressure_in = Missing_value;
        return Parse_end::none;
    }
    float value = To_float(Read_number(match.rest));
    row.pressure = value;
    row.pressure_in = value;
    if (Plausible_pressure(value))
        row.pressure = Convert_value(Param_barometer, value);
    else
        row.pressure_in = Missing_value;
    return Parse_end::none;
}

Parse_end Rule_precip_rate(Metar_parse &state, const Rule_match &match)
{
    if (!state.block_dropped)
        Take_pair(Block_row(state).precip_rate, Block_row(state).precip_rate_in, Param_rain_rate,
                  match.rest);
    return Parse_end::none;
}
