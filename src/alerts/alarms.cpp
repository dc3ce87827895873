// The eight threshold alarms: reading the alarm panel, filling its parameter lists, and the
// evaluation over the station table with its LEDs, message, icon and sounds.
#include "alerts/alerts.h"

#include <cstdio>
#include <cstring>

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

constexpr int First_alarm_parameter = Param_wind_speed;
constexpr int Last_alarm_parameter = Param_heat_index;

// A sound-file control read into its setting; an empty one gets the default chirp, shown
// back in the control.
static void Read_sound_control(int control, char *path)
{
    GetCtrlValSize(PanelAlarm, control, path, Sound_path_size);
    if (path[0] == '\0') {
        Default_sound_path(path, Sound_path_size);
        SetCtrlVal(PanelAlarm, control, path);
    }
}

void Get_alarm_settings()
{
    for (int i = 1; i <= Max_alarms; i++) {
        GetCtrlVal(PanelAlarm, Alarm_parameter_display[i], &Alarm_parameter[i]);
        GetCtrlVal(PanelAlarm, Alarm_station_display[i], &Alarm_station[i]);
        Read_sound_control(Alarm_soundfile_display[i], Alarm_soundfile[i]);
        GetCtrlVal(PanelAlarm, Alarm_min_display[i], &Alarm_min_value[i]);
        GetCtrlVal(PanelAlarm, Alarm_max_display[i], &Alarm_max_value[i]);
    }
    for (int j = 1; j <= Max_warning_level; j++) {
        GetCtrlVal(PanelAlarm, Alarm_on_display[j], &Alarm_on[j]);
        Read_sound_control(Alarm_wsoundfile_display[j], Alarm_wsoundfile[j]);
    }
    GetCtrlVal(PanelAlarm, Alarm_timer_display, &Alarm_timer);
}

void Initialize_alarm_panel()
{
    for (int i = 1; i <= Max_alarms; i++) {
        int control = Alarm_parameter_display[i];
        int chosen = 0;
        GetCtrlVal(PanelAlarm, control, &chosen);
        ClearListCtrl(PanelAlarm, control);
        InsertListItem(PanelAlarm, control, -1, "Off", 0);
        for (int param = First_alarm_parameter; param <= Last_alarm_parameter; param++)
            InsertListItem(PanelAlarm, control, -1, Param_list[param].long_name, param);
        SetCtrlVal(PanelAlarm, control, chosen);
    }
}

// The watched fields of each station row, by Param_list row.
static void Fill_alarm_data()
{
    for (int r = 1; r <= No_rows && r <= Max_station_rows; r++) {
        const StationData &row = MesoData[r];
        AlarmData[Param_wind_speed][r] = row.wind;
        AlarmData[Param_wind_gust][r] = row.gust;
        AlarmData[Param_humidity][r] = row.humidity;
        AlarmData[Param_temperature][r] = row.temp;
        AlarmData[Param_barometer][r] = row.pressure;
        AlarmData[Param_rain_rate][r] = row.precip_rate;
        AlarmData[Param_dewpoint][r] = row.dewpoint;
        AlarmData[Param_windchill][r] = row.windchill;
        AlarmData[Param_heat_index][r] = row.heat_index;
    }
}

// Names alarm i in the message the first time it trips in this evaluation.
static void Name_rule(int i, bool named[], bool &any_named)
{
    if (named[i])
        return;
    const char *name = Param_list[Alarm_parameter[i]].long_name;
    std::size_t used = std::strlen(Alarm_message);
    if (!any_named)
        std::snprintf(Alarm_message, sizeof Alarm_message, "Alarms: %s", name);
    else
        std::snprintf(Alarm_message + used, sizeof Alarm_message - used, ", %s", name);
    named[i] = true;
    any_named = true;
}

// A sound plays at each tripping row (a sound already playing is not cut off); a program is
// started once per rule and evaluation, however many rows trip: a feed of two hundred rows
// would otherwise start two hundred copies at once.
static void Sound_rule(int i, bool &program_started)
{
    if (Alarm_soundfile[i][0] == '\0')
        return;
    if (!Sound_setting_is_wav(Alarm_soundfile[i])) {
        if (program_started)
            return;
        program_started = true;
    }
    Play_sound_setting(Alarm_soundfile[i]);
}

static void Check_rule(int i, bool named[], bool &any_named)
{
    SetCtrlVal(PanelAlarm, Alarm_alarm_display[i], 0);
    int param = Alarm_parameter[i];
    if (param < First_alarm_parameter || param > Last_alarm_parameter)
        return;
    bool program_started = false;
    for (int r = 1; r <= No_rows && r <= Max_station_rows; r++) {
        if (Alarm_station[i] == Alarm_scope_live && r != Live_station_no)
            continue;
        float value = AlarmData[param][r];
        if (!(value < Alarm_min_value[i] || value > Alarm_max_value[i]))
            continue;
        SetCtrlVal(PanelAlarm, Alarm_alarm_display[i], 1);
        Name_rule(i, named, any_named);
        Alarm_flag = 1;
        Sound_rule(i, program_started);
    }
}

void Alarm_update()
{
    Fill_alarm_data();
    Alarm_flag = 0;
    Alarm_message[0] = '\0';
    bool named[Max_alarms + 1] = {};
    bool any_named = false;
    for (int i = 1; i <= Max_alarms; i++)
        Check_rule(i, named, any_named);
    if (Alarm_flag == 0)
        std::snprintf(Alarm_message, sizeof Alarm_message, "No Alarms");

    SetCtrlVal(PanelStatus, Status_alarm_display, Alarm_message);
    if (PanelBalloon != 0)
        SetCtrlVal(PanelBalloon, Balloon_alarm_display, Alarm_message);
    char icon[400];
    std::snprintf(icon, sizeof icon, "%s/icons/%s", Directory_name,
                  Level_icon_file(Alarm_flag ? Level_red : Level_none));
    DisplayImageFile(PanelStatus, Status_alarm_icon_display, icon);
    if (Alarm_flag != Last_alarm_flag) {
        Tray_flag = 1;
        Last_alarm_flag = Alarm_flag;
    }
}

int Alarm_callback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        Get_alarm_settings();
        Alarm_update();
    }
    return 0;
}

int Alarm_timer_callback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        GetCtrlVal(PanelAlarm, Alarm_timer_display, &Alarm_timer);
    return 0;
}

int Alarm_panel(int panel, int control, int event, void *, int, int)
{
    return Icon_click_opens_view(panel, control, event, View_alarm);
}

// A balloon just loaded shows the messages of the last evaluation and the last advisory
// parse at once, not the resource's defaults until the next ones fall due.
void Show_balloon_messages()
{
    if (PanelBalloon == 0)
        return;
    if (Alarm_message[0] != '\0')
        SetCtrlVal(PanelBalloon, Balloon_alarm_display, Alarm_message);
    if (Warning_description[0] != '\0')
        SetCtrlVal(PanelBalloon, Balloon_warning_display, Warning_description);
}
