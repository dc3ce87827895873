// The main-feed parser: reads metar.txt line by line through the rule table and handles the
// location header, the error pages, the candidate list and the end of the file.
#include "feeds/feed_reader.h"
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

#include <cstdio>
#include <cstring>

namespace {

void Start_parse()
{
    Forget_local_zone();        // the zone may have changed since the last parse
    No_rows = 0;
    Cicon[0] = '\0';
    for (int day = 1; day <= Forecast_days; day++)
        Ficon[day][0] = '\0';
}

// A favourite was just picked: once its station is in the table, it becomes the live station.
void Hand_over_favourite()
{
    int fav = Fav_callback_flag;
    if (fav < 1 || fav > Max_favorites)
        return;
    char station[260];
    Station_of_address(Fav_url[fav], station, sizeof station);
    if (station[0] == '\0')
        return;
    for (int row = 1; row <= No_rows; row++) {
        if (MesoData[row].id[0] != '\0' && std::strcmp(MesoData[row].id, station) == 0) {
            SetCtrlIndex(PanelLive, Live_station_display, row - 1);
            Fav_callback_flag = 0;
            Shell.read_station_choice();
            return;
        }
    }
}

void Show_on_settings_panel(int control, const char *text)
{
    if (PanelSettings != 0)
        SetCtrlVal(PanelSettings, control, text);
}

void Show_on_settings_panel(int control, float value)
{
    if (PanelSettings != 0)
        SetCtrlVal(PanelSettings, control, static_cast<double>(value));
}

// The radar codes belong to the location a header describes: a code its header does not name
// is not the previous location's any more. A file that is no location page changes neither.
void Forget_radar_codes_not_named(const Metar_parse &state)
{
    if (!state.header_seen)
        return;
    if (!state.nexrad_seen) {
        Nexrad[0] = '\0';
        SetCtrlVal(PanelRadar, Radar_nexrad_display, Nexrad);
    }
    if (!state.header_done) {
        Radregion[0] = '\0';
        SetCtrlVal(PanelRadar, Radar_region_display, Radregion);
    }
}

// What an early end does once the file is closed. The result of the parse.
int Finish_early(Parse_end end)
{
    switch (end) {
    case Parse_end::city_error:
        Find_location_flag = 0;
        Search_location_flag = 0;
        MessagePopup("City Error", "Location not found. Select another city...");
        Go_home_function();
        return -1;
    case Parse_end::region_error:
        Find_location_flag = 0;
        Search_location_flag = 0;
        MessagePopup("Region Error",
                     "Location not specific enough for search. Select a specific city...");
        Go_home_function();
        return -1;
    case Parse_end::server_error:
        // once while the error stands: in real time it would come back on every tick, and the
        // updates go on while its popup is open
        if (!Server_error_shown) {
            Server_error_shown = 1;
            MessagePopup("Server Error", "Server Error. Please try again later...");
        }
        Find_location_flag = 0;
        Search_location_flag = 0;
        Go_home_function();
        return -1;
    case Parse_end::candidate_list:
        Generate_list_data();
        return 0;
    case Parse_end::lookup_resolved:
        // the header has set the new current location: from now on its own address is used
        Warning_flag = Level_none;
        Alarm_flag = 0;
        Find_location_flag = 0;
        Search_location_flag = 0;
        Get_metar_string();
        Shell.update_all();
        Shell.check_alarms();
        return 0;
    case Parse_end::none:
        break;
    }
    return 0;
}

int Finish_at_end_of_file(const Metar_parse &state)
{
    Forget_radar_codes_not_named(state);
    Show_almanac(state);
    if (state.metar_seen) {
        Shell.show_stations(state.day_count);
    } else {
        Search_location_flag = 0;       // a pending search that brought no stations ends
    }
    Hand_over_favourite();
    return state.metar_seen;
}

}  // namespace

int Process_metar_data()
{
    Start_parse();
    char path[sizeof Directory_data + 16];
    std::snprintf(path, sizeof path, "%s/metar.txt", Directory_data);
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return 0;

    Metar_parse state{};
    Parse_end end = Parse_end::none;
    {
        Feed_reader reader(file);
        std::size_t length = 0;
        while (end == Parse_end::none)
            if (const char *line = reader.read_line(length))
                end = Apply_metar_rules(state, line, length);
            else
                break;
    }
    std::fclose(file);

    if (end != Parse_end::none)
        return Finish_early(end);
    return Finish_at_end_of_file(state);
}

int Process_metar_error_answer(const char *path, int lookup_answer_only)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return 0;
    Parse_end end = Parse_end::none;
    {
        Feed_reader reader(file);
        std::size_t length = 0;
        while (end == Parse_end::none) {
            const char *line = reader.read_line(length);
            if (!line)
                break;
            end = Apply_error_page_rules(line, lookup_answer_only != 0);
            if (end == Parse_end::candidate_list)
                end = Parse_end::none;   // a list is read from metar.txt, which this is not
        }
    }
    std::fclose(file);
    if (end == Parse_end::none)
        return 0;
    Finish_early(end);
    return -1;
}

void End_failed_search(int not_found)
{
    Finish_early(not_found ? Parse_end::city_error : Parse_end::server_error);
}

// ---- rule groups "error pages", "location header" and "sections"

Parse_end Rule_city_error(Metar_parse &, const Rule_match &) { return Parse_end::city_error; }
Parse_end Rule_region_error(Metar_parse &, const Rule_match &) { return Parse_end::region_error; }
Parse_end Rule_server_error(Metar_parse &, const Rule_match &) { return Parse_end::server_error; }
Parse_end Rule_candidate_list(Metar_parse &, const Rule_match &)
{
    return Parse_end::candidate_list;
}

// City:New_York -> "New York": the whole rest of the line, not only the scanned word
Parse_end Rule_header_city(Metar_parse &, const Rule_match &match)
{
    char city[Feed_line_size];
    Copy_trimmed(city, sizeof city, match.rest);
    Underscores_to_blanks(city);
    Copy_field(City, sizeof City, city);
    Show_on_settings_panel(Settings_city_display, City);
    return Parse_end::none;
}

Parse_end Rule_header_state(Metar_parse &, const Rule_match &match)
{
    Copy_field(State, sizeof State, match.word);
    Show_on_settings_panel(Settings_state_display, State);
    return Parse_end::none;
}

Parse_end Rule_header_country(Metar_parse &, const Rule_match &match)
{
    Copy_field(Ctry, sizeof Ctry, match.word);
    return Parse_end::none;
}

// The home position stays as the user set it, unless it was never set.
static void Take_header_position(float &position, const char *rest)
{
    double value = Read_number(rest);
    if (Home_flag == 0 || position == 0.0f)
        position = To_float(value);
}

// The settings panel shows the home position: another place's position never goes there,
// or closing the panel would save it as home.
Parse_end Rule_header_lon(Metar_parse &, const Rule_match &match)
{
    if (Lock_lon_lat)
        return Parse_end::none;
    Take_header_position(Lon, match.rest);
    if (Home_flag)
        Show_on_settings_panel(Settings_lon_display, Lon);
    return Parse_end::none;
}

Parse_end Rule_header_lat(Metar_parse &, const Rule_match &match)
{
    if (Lock_lon_lat)
        return Parse_end::none;
    Take_header_position(Lat, match.rest);
    if (Home_flag)
        Show_on_settings_panel(Settings_lat_display, Lat);
    return Parse_end::none;
}

Parse_end Rule_header_tzname(Metar_parse &, const Rule_match &match)
{
    Copy_field(TZName, sizeof TZName, match.word);
    return Parse_end::none;
}

Parse_end Rule_header_wmo(Metar_parse &, const Rule_match &match)
{
    Copy_field(International, sizeof International, match.word);
    return Parse_end::none;
}

Parse_end Rule_header_nexrad(Metar_parse &state, const Rule_match &match)
{
    state.nexrad_seen = 1;
    Copy_field(Nexrad, sizeof Nexrad, match.word);
    SetCtrlVal(PanelRadar, Radar_nexrad_display, Nexrad);
    return Parse_end::none;
}

// The header ends here. A lookup ends here too: the location is known, its stations come
// with the next download of its own address.
Parse_end Rule_header_radregion(Metar_parse &state, const Rule_match &match)
{
    state.header_done = 1;
    Copy_field(Radregion, sizeof Radregion, match.word);
    SetCtrlVal(PanelRadar, Radar_region_display, Radregion);
    Forget_radar_codes_not_named(state);
    return Find_location_flag ? Parse_end::lookup_resolved : Parse_end::none;
}

Parse_end Rule_metar_section(Metar_parse &state, const Rule_match &)
{
    state.metar_seen = 1;
    state.in_forecast = 0;
    return Parse_end::none;
}

Parse_end Rule_forecast_section(Metar_parse &state, const Rule_match &)
{
    state.in_forecast = 1;
    return Parse_end::none;
}
