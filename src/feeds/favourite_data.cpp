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
#include "feeds/metar_parse.h"

#include <cstdio>
#include <cstring>

#include "platform/userint.h"
#include "shared/color_scale.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int No_data_colour = 0xA0A0A0;

// The block keys a favourite reads, read as the main feed's station blocks read them.
// clang-format off
const Metar_rule Favourite_rules[] = {
    {"TempF:",       Contains, Always, Rule_temp},
    {"DewpointF:",   Contains, Always, Rule_dewpoint},
    {"Humidity:",    Contains, Always, Rule_humidity},
    {"WindDir:",     Contains, Always, Rule_wind_dir},
    {"WindMPH:",     Contains, Always, Rule_wind},
    {"Wind:",        Contains, Always, Rule_wind},
    {"WindGustMPH:", Contains, Always, Rule_gust},
    {"PressureIn:",  Contains, Always, Rule_pressure_in},
    {"PrecipRate:",  Contains, Always, Rule_precip_rate},
};
// clang-format on

// The identifier of a "Station:" or "StationID:" line into id; false for any other line.
bool Block_start(const char *line, char *id, std::size_t size)
{
    if (std::strstr(line, "StationID:"))
        Trimmed_rest(line, std::strlen("StationID:"), id, size);
    else if (std::strstr(line, "Station:"))
        Trimmed_rest(line, std::strlen("Station:"), id, size);
    else
        return false;
    return true;
}

// A favourite saved before its address named its station (an international airport's) is
// titled with its station's place or neighbourhood: the block that carries that name is its
// station's. "" when no block does.
void Station_of_title(std::FILE *file, const char *title, char *station, std::size_t size)
{
    station[0] = '\0';
    char id[Feed_line_size] = "", name[Feed_line_size];
    char line[Feed_line_size];
    while (std::fgets(line, sizeof line, file)) {
        if (Block_start(line, id, sizeof id))
            continue;
        const char *key = std::strstr(line, "Neighborhood:") ? "Neighborhood:"
                          : std::strstr(line, "City:")       ? "City:"
                                                             : nullptr;
        if (!key || id[0] == '\0')
            continue;
        Trimmed_rest(line, std::strlen(key), name, sizeof name);
        if (title[0] != '\0' && std::strcmp(name, title) == 0) {
            std::snprintf(station, size, "%s", id);
            break;
        }
    }
    std::rewind(file);
}

// A "Station:" or "StationID:" line: the block switch of the favourite. A favourite that names
// a station takes that station's block; any other favourite takes every block.
bool Station_line(int n, const char *station, const char *line, bool *on)
{
    StationData &fav = FavData[n];
    if (!Block_start(line, fav.id, sizeof fav.id))
        return false;
    *on = station[0] == '\0' || (fav.id[0] != '\0' && std::strcmp(station, fav.id) == 0);
    return true;
}

// The first rule whose key the line holds handles it.
void Value_line(Metar_parse &state, const char *line)
{
    for (const Metar_rule &rule : Favourite_rules) {
        if (!std::strstr(line, rule.key))
            continue;
        std::size_t key_length = std::strlen(rule.key);
        const char *rest = std::strlen(line) > key_length ? line + key_length : "";
        rule.handler(state, Rule_match{line, rest, "", 0.0, 0});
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
    bool block_found = true;
    if (FILE *file = std::fopen(path, "r")) {
        char station[Feed_line_size];
        Station_of_address(Fav_url[n], station, sizeof station);
        if (station[0] == '\0')
            Station_of_title(file, Fav_title[n], station, sizeof station);
        Metar_parse state{};
        state.row = &fav;
        bool on = false;
        block_found = false;
        char line[Feed_line_size];
        while (std::fgets(line, sizeof line, file)) {
            Station_line(n, station, line, &on);
            block_found = block_found || on;
            if (on)
                Value_line(state, line);
        }
        std::fclose(file);
    }
    // A feed without the favourite's block: the values left from before are no reading of
    // that station's.
    if (!block_found)
        Show_fav_no_data(n);
    else if (fav.temp_f == 0.0f && fav.humidity == 0.0f)
        Show_fav_no_data(n);
    else
        Update_fav_display(n);
}
