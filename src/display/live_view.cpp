// The live view: the current values of the live station on the live panel and the desktop
// balloon, the station selector, the re-find of the live row after a rebuild of the table,
// and the closing steps of every display (alarms, real-time marking, title, CSV file).
#include "display/display.h"

#include <cstdio>
#include <cstring>

#include "astro/astro.h"
#include "feeds/feeds.h"
#include "platform/shell.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Text_size = 260;      // a selector label, the location line, a value text

// "%0.*f %s": the number in the parameter's unit, a blank, the unit's text
void Value_text(char *text, int param, int extra_decimals, float value)
{
    std::snprintf(text, Text_size, "%0.*f %s", Param_prec(param) + extra_decimals,
                  static_cast<double>(value), Param_unit_text(param));
}

void Show_text(int panel, int control, const char *text)
{
    if (panel != 0)
        SetCtrlVal(panel, control, text);
}

// City, state and country joined by ", ", an empty state or country left out with its comma.
// The three fields together are far shorter than the line.
void Show_location()
{
    char line[Text_size];
    int used = std::snprintf(line, sizeof line, "%s", City);
    if (State[0] != '\0')
        used += std::snprintf(line + used, sizeof line - used, ", %s", State);
    if (Ctry[0] != '\0')
        std::snprintf(line + used, sizeof line - used, ", %s", Ctry);
    SetCtrlVal(PanelLive, Live_location_display, line);
}

// The value's label; a text message shows no label of its own, so the caption beside it
// repeats the words.
void Show_chill_label(const char *label)
{
    SetCtrlAttribute(PanelLive, Live_chill_display, ATTR_LABEL_TEXT, label);
    SetCtrlVal(PanelLive, Live_chill_caption_display, label);
}

// Wind chill below 65 °F, else the heat index when the humidity is known; only the field of
// the branch shown is written.
void Show_chill_or_heat_index(StationData &live)
{
    char text[Text_size];
    std::snprintf(text, sizeof text, "---");
    if (live.temp_f > Missing_value) {
        float wc = Calc_windchill(live.temp_f, live.wind_mph);
        if (wc < 65.0f) {
            Show_chill_label("Wind Chill:");
            live.windchill = Convert_value(Param_temperature, wc);
            Value_text(text, Param_temperature, 0, live.windchill);
        } else if (live.humidity_raw > Missing_value) {
            Show_chill_label("Heat Index:");
            live.heat_index =
                Convert_value(Param_temperature, HeatStressCalc(live.temp_f, live.humidity));
            Value_text(text, Param_temperature, 0, live.heat_index);
        }
    }
    SetCtrlVal(PanelLive, Live_chill_display, text);
}

// One value text: "---" when missing, else the value in the parameter's unit; written to
// the live panel and, while it is loaded, to the balloon's control (0: none).
void Show_value(int control, int balloon_control, bool missing, int param, int extra_decimals,
                float value)
{
    char text[Text_size];
    if (missing)
        std::snprintf(text, sizeof text, "---");
    else
        Value_text(text, param, extra_decimals, value);
    SetCtrlVal(PanelLive, control, text);
    if (balloon_control != 0)
        Show_text(PanelBalloon, balloon_control, text);
}

void Show_values(StationData &live)
{
    Show_value(Live_temp_display, Balloon_temp_display, live.temp_f <= Missing_value,
               Param_temperature, 1, live.temp);
    Show_value(Live_humidity_display, Balloon_humidity_display, live.humidity <= 0.0f,
               Param_humidity, 0, live.humidity);
    SetCtrlAttribute(PanelLive, Live_humidity_gauge_display, ATTR_CTRL_VAL,
                     static_cast<double>(live.humidity));
    Show_value(Live_dewpoint_display, 0, live.dewpoint_f <= Missing_value, Param_temperature, 0,
               live.dewpoint);
    Show_value(Live_barom_display, Balloon_barom_display, live.pressure_in <= Missing_value,
               Param_barometer, 0, live.pressure);
    Show_value(Live_rain_display, Balloon_rain_display, live.precip_rate_in < 0.0f,
               Param_rain_rate, 0, live.precip_rate);
    if (live.wind == 0.0f)
        SetCtrlVal(PanelLive, Live_wind_display, "Calm");
    else
        Show_value(Live_wind_display, 0, live.wind <= Missing_value, Param_wind_speed, 0,
                   live.wind);
    Show_value(Live_gust_display, 0, live.gust_mph <= Missing_value || live.gust_mph == 0.0f,
               Param_wind_speed, 0, live.gust);
    Show_chill_or_heat_index(live);
}

}  // namespace

// The labels are formed only for a selector that is there to show them; the places are
// filled in any case, since the record itself changes.
void Update_station_list()
{
    for (int r = 1; r <= No_rows; r++)
        if (MesoData[r].place[0] == '\0')
            Copy_field(MesoData[r].place, sizeof MesoData[r].place, MesoData[r].neighborhood);
    if (PanelLive == 0)
        return;
    ClearListCtrl(PanelLive, Live_station_display);
    for (int r = 1; r <= No_rows; r++) {
        const StationData &row = MesoData[r];
        char label[Text_size];
        std::snprintf(label, sizeof label, "%s: %s %0.*f %s (%s)", row.place, row.neighborhood,
                      Param_prec(Param_distance), static_cast<double>(row.distance),
                      Param_unit_text(Param_distance), row.id);
        InsertListItem(PanelLive, Live_station_display, -1, label, r);
    }
}

void Get_station_id()
{
    int row = Live_station_no;
    GetCtrlVal(PanelLive, Live_station_display, &row);     // an empty selector keeps the row
    Live_station_no = Checked_live_station_no(row);
    Copy_field(Station_id, sizeof Station_id, Live_station().id);
}

void Update_live_station_no()
{
    if (No_rows == 0 || No_rows == No_rows_z1)
        return;
    No_rows_z1 = No_rows;
    // An empty identifier names no station: until one is chosen the row number holds.
    for (int r = 1; r <= No_rows && Station_id[0] != '\0'; r++) {
        if (std::strcmp(MesoData[r].id, Station_id) == 0) {
            Live_station_no = r;
            SetCtrlVal(PanelLive, Live_station_display, r);
            break;
        }
    }
    Live_station_no = Checked_live_station_no(Live_station_no);
    Update_station_list();
}

void Update_live_display()
{
    Update_live_station_no();
    Live_station_no = Checked_live_station_no(Live_station_no);
    StationData &live = Live_station();
    Calc_sun_moon(Yyyy, Month, Day);
    SetCtrlVal(PanelLive, Live_station_display, Live_station_no);
    // The id follows the live row whatever changed it: the selector, a favourite's
    // hand-over or a re-find.
    SetCtrlVal(PanelLive, Live_station_id_display, live.id);
    Show_location();
    SetCtrlAttribute(PanelLive, Live_url_frame_display, ATTR_VISIBLE, live.url_text[0] != '\0');
    SetCtrlVal(PanelLive, Live_url_display, live.url_text);
    // The station's own page opens only as a web address: without one the button says so by
    // being dimmed (an airport station names none).
    SetCtrlAttribute(PanelLive, Live_station_page_button, ATTR_DIMMED,
                     Shell_Is_web_address(live.url) ? 0 : 1);
    SetCtrlVal(PanelLive, Live_thermometer_display, static_cast<double>(live.temp));
    Show_values(live);

    char text[Text_size];
    std::snprintf(text, sizeof text, "Updated at: %s %s", live.time_text, live.date_text);
    SetCtrlVal(PanelLive, Live_updated_display, text);
    if (PanelBalloon != 0) {
        std::snprintf(text, sizeof text, "%s, %s...%s", City, State, Cconds);
        SetCtrlVal(PanelBalloon, Balloon_place_display, text);
        SetCtrlVal(PanelBalloon, Balloon_time_display, live.time_text);
    }
    SetCtrlAttribute(PanelLive, Live_wind_dial_display, ATTR_CTRL_VAL,
                     static_cast<double>(live.wind_dir));
    SetCtrlVal(PanelLive, Live_wdir_display, live.wind_dir_text);
    if (PanelBalloon != 0) {
        std::snprintf(text, sizeof text, "Winds from the %s @ %0.*f%s", live.wind_dir_text,
                      Param_prec(Param_wind_speed), static_cast<double>(live.wind),
                      Param_unit_text(Param_wind_speed));
        SetCtrlVal(PanelBalloon, Balloon_wind_display, text);
    }

    // Values the last run kept were checked and logged by that run: shown again at start,
    // they sound no alarm and add no line to the CSV file.
    if (!Showing_kept_files)
        Shell.check_alarms_when_due();
    Shell.realtime_update();
    Update_title();
    if (!Showing_kept_files)
        Create_csv_file();
}

int Station_id_callback(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2)
{
    if (event == EVENT_COMMIT) {
        Get_station_id();
        Update_live_display();
    }
    return 0;
}
