// A favourite's feed "fav<n>.txt" into FavData[n], and its one-line display on the live panel.
//
// The feed holds station blocks like the main feed's:
//   Station:KSFO                 (or StationID:KCASANFR58 for a personal station)
//   TempF:61
//   DewpointF:52
//   Humidity:72
//   WindDir:WNW
//   WindMPH:17
//   WindGustMPH:24
//   PressureIn:29.98
//   PrecipRate:0.00
#include "feeds/feeds.h"

#include <cstdio>
#include <cstring>

#include "shared/shared_state.h"
#include "display/display.h"
#include "platform/toolbox.h"
#include "platform/userint.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Line_size = 200;          // a line is read in pieces of at most 199 characters
constexpr int No_data_colour = 0xA0A0A0;

// "N/A" and "NA" mark a value the station does not report, as in the main feed.
bool Is_missing(const char *value)
{
    return std::strstr(value, "N/A") || std::strstr(value, "NA");
}

// A quantity into its raw and converted fields.
void Take_value(const char *value, int param, float *converted, float *raw)
{
    if (Is_missing(value)) {
        *raw = Missing_value;
        *converted = Missing_value;
        return;
    }
    double number = Read_number(value);
    *raw = To_float(number);
    *converted = Convert_value(param, number);
}

// The line without its first count characters and without the white space around it, cut
// to the field (identifiers and compass texts are far shorter than any field).
void Rest_trimmed(const char *line, std::size_t count, char *field, std::size_t size)
{
    char text[Line_size];
    Copy_field(text, sizeof text, std::strlen(line) > count ? line + count : "");
    RemoveSurroundingWhiteSpace(text);
    Copy_field(field, size, text);
}

// The station's value of the address's "STATION=" key (empty when it has none).
void Station_key(const char *address, char *station, std::size_t size)
{
    station[0] = '\0';
    const char *key = std::strstr(address, "&STATION=");
    if (!key)
        return;
    key += std::strlen("&STATION=");
    std::size_t n = std::strcspn(key, "&#");
    if (n >= size)
        n = size - 1;
    std::memcpy(station, key, n);
    station[n] = '\0';
}

// A "Station:" or "StationID:" line: the block switch of the favourite. An airport
// favourite takes its own station's block; any other favourite takes every block.
bool Station_line(int n, const char *line, bool *on)
{
    StationData &fav = FavData[n];
    if (std::strstr(line, "StationID:"))
        Rest_trimmed(line, 10, fav.id, sizeof fav.id);
    else if (std::strstr(line, "Station:"))
        Rest_trimmed(line, 8, fav.id, sizeof fav.id);
    else
        return false;
    char station[sizeof fav.id + 1];
    Station_key(Fav_url[n], station, sizeof station);
    *on = !std::strstr(Fav_url[n], "&STATION=") ||
          (fav.id[0] != '\0' && std::strcmp(station, fav.id) == 0);
    return true;
}

void Value_line(int n, const char *line)
{
    StationData &fav = FavData[n];
    struct Key {
        const char *text;
        int param;
        float *converted;
        float *raw;
    };
    const Key keys[] = {
        {"TempF:", Param_temperature, &fav.temp, &fav.temp_f},
        {"DewpointF:", Param_temperature, &fav.dewpoint, &fav.dewpoint_f},
        {"Humidity:", Param_humidity, &fav.humidity, &fav.humidity_raw},
        {"WindDir:", 0, nullptr, nullptr},
        {"WindMPH:", Param_wind_speed, &fav.wind, &fav.wind_mph},
        {"Wind:", Param_wind_speed, &fav.wind, &fav.wind_mph},
        {"WindGustMPH:", Param_wind_speed, &fav.gust, &fav.gust_mph},
        {"PressureIn:", Param_barometer, &fav.pressure, &fav.pressure_in},
        {"PrecipRate:", Param_rain_rate, &fav.precip_rate, &fav.precip_rate_in},
    };
    for (const Key &key : keys) {
        if (!std::strstr(line, key.text))
            continue;
        if (!key.converted) {
            // the whole trimmed line less "WindDir:" keeps the blank after the colon
            char trimmed[Line_size];
            Copy_field(trimmed, sizeof trimmed, line);
            RemoveSurroundingWhiteSpace(trimmed);
            Copy_field(fav.wind_dir_text, sizeof fav.wind_dir_text,
                       std::strlen(trimmed) > 8 ? trimmed + 8 : "");
            return;
        }
        std::size_t key_length = std::strlen(key.text);
        const char *value = std::strlen(line) > key_length ? line + key_length : "";
        Take_value(value, key.param, key.converted, key.raw);
        if (key.converted == &fav.gust && fav.wind > fav.gust)
            fav.gust = fav.wind;
        return;
    }
}

// "---" for a value the station does not report.
void Format_value(char *text, std::size_t size, int decimals, float value)
{
    if (value == Missing_value)
        std::snprintf(text, size, "---");
    else
        std::snprintf(text, size, "%0.*f", decimals, static_cast<double>(value));
}

}  // namespace

void Show_fav_no_data(int n)
{
    SetCtrlVal(PanelLive, Live_data_display[n], "---");
    SetCtrlAttribute(PanelLive, Live_data_display[n], ATTR_TEXT_BGCOLOR, No_data_colour);
}

void Update_fav_display(int n)
{
    const StationData &fav = FavData[n];
    char temp[40], humidity[40], wind[40];
    Format_value(temp, sizeof temp, Param_prec(Param_temperature), fav.temp);
    Format_value(humidity, sizeof humidity, 0, fav.humidity);
    Format_value(wind, sizeof wind, Param_prec(Param_wind_speed), fav.wind);
    int length = std::snprintf(Fav_data[n], sizeof Fav_data[n], "%s\u00b0 %s%% %s@%s", temp,
                               humidity, fav.wind_dir_text, wind);
    if (fav.precip_rate > 0 && length >= 0 && length < static_cast<int>(sizeof Fav_data[n])) {
        std::snprintf(Fav_data[n] + length, sizeof Fav_data[n] - length, " %0.*f",
                      Param_prec(Param_rain_rate), static_cast<double>(fav.precip_rate));
    }
    SetCtrlVal(PanelLive, Live_data_display[n], Fav_data[n]);
    // -20 °F is the cold end of the colour scale, 110 °F the hot end
    float point = 100.0f * (fav.temp_f + 20.0f) / 130.0f;
    SetCtrlAttribute(PanelLive, Live_data_display[n], ATTR_TEXT_BGCOLOR,
                     Get_temp_color(point, 150, 0));
}

void Process_fav_data(int n)
{
    if (n < 1 || n > Max_favorites)
        return;
    StationData &fav = FavData[n];
    fav.precip_rate = 0;
    char path[300];
    Fav_file_path(n, path, sizeof path);
    if (FILE *file = std::fopen(path, "r")) {
        bool on = false;
        char line[Line_size];
        while (std::fgets(line, sizeof line, file)) {
            Station_line(n, line, &on);
            if (on)
                Value_line(n, line);
        }
        std::fclose(file);
    }
    if (fav.temp_f == 0.0f && fav.humidity == 0.0f)
        Show_fav_no_data(n);
    else
        Update_fav_display(n);
}
