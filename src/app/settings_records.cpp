// The settings panels kept as numbered records of setup.bin, the save at quit and the
// restoring of the default settings.
#include <cstdio>
#include <cstring>

#include "alerts/alerts.h"
#include "app/app.h"
#include "branding/branding.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "ui/menu_numbers.h"

void Recall_radar_panel()
{
    Recall_setup_record(PanelRadar, Setup_radar);
    Get_radar();
}

// The thermometer's scale follows the temperature unit: Celsius or Fahrenheit.
static void Set_thermometer_scale()
{
    bool metric = Conversions[Param_list[Param_temperature].unit_class] != 0;
    SetCtrlAttribute(PanelLive, Live_thermometer_display, ATTR_MAX_VALUE, metric ? 50.0 : 120.0);
    SetCtrlAttribute(PanelLive, Live_thermometer_display, ATTR_MIN_VALUE, metric ? -45.0 : -50.0);
}

void Recall_live_panel()
{
    SetCtrlIndex(PanelLive, Live_fav_list_display, 0);
    Recall_setup_record(PanelLive, Setup_live);
    Get_station_id();
    Update_fav_list();
    for (int i = 1; i <= Max_favorites; i++)
        SetCtrlVal(PanelLive, Live_data_display[i], "");
    Set_thermometer_scale();
}

void Recall_alert_panel() { Recall_setup_record(PanelAlert, Setup_alert); }
void Recall_warning_panel() { Recall_setup_record(PanelWarning, Setup_warning); }
void Recall_menu_panel() { Recall_setup_record(PanelMenu, Setup_menu); }

void Recall_alarm_panel()
{
    Recall_setup_record(PanelAlarm, Setup_alarm);
    Initialize_alarm_panel();
    Get_alarm_settings();
}

void Recall_maps_panel()
{
    Recall_setup_record(PanelMaps, Setup_maps);
    Get_map();
}

// A panel already loaded keeps what it shows: its record is read only when it is loaded anew.
static bool Load_and_recall(int &panel, int resource_panel, int record)
{
    if (panel > 0)
        return false;
    panel = LoadPanel(0, "menu.uir", resource_panel);
    Recall_setup_record(panel, record);
    return true;
}

void Recall_program_panel()
{
    if (Load_and_recall(PanelProgram, Uir_panel_program, Setup_program))
        Get_program();
}

void Recall_balloon_panel()
{
    if (Load_and_recall(PanelBalloon, Uir_panel_balloon, Setup_balloon)) {
        Get_balloon_settings();
        Show_balloon_messages();
    }
}

void Recall_icon_panel()
{
    Load_and_recall(PanelIcon, Uir_panel_icon, Setup_icon);
}

// A kept position of exactly 0, 0 means "never saved": the balloon opens where it is made.
void Get_balloon_settings()
{
    int top = 0;
    int left = 0;
    GetCtrlVal(PanelBalloon, Balloon_pos_top_display, &top);
    GetCtrlVal(PanelBalloon, Balloon_pos_left_display, &left);
    if (top == 0 && left == 0)
        return;
    SetPanelAttribute(PanelBalloon, ATTR_TOP, top);
    SetPanelAttribute(PanelBalloon, ATTR_LEFT, left);
}

void Save_balloon_panel()
{
    int top = 0;
    int left = 0;
    GetPanelAttribute(PanelBalloon, ATTR_TOP, &top);
    GetPanelAttribute(PanelBalloon, ATTR_LEFT, &left);
    SetCtrlVal(PanelBalloon, Balloon_pos_top_display, top);
    SetCtrlVal(PanelBalloon, Balloon_pos_left_display, left);
    Save_setup_record(PanelBalloon, Setup_balloon);
}

void Save_program_panel() { Save_setup_record(PanelProgram, Setup_program); }
void Save_live_panel() { Save_setup_record(PanelLive, Setup_live); }
void Save_maps_panel() { Save_setup_record(PanelMaps, Setup_maps); }
void Save_radar_panel() { Save_setup_record(PanelRadar, Setup_radar); }
void Save_alert_panel() { Save_setup_record(PanelAlert, Setup_alert); }
void Save_warning_panel() { Save_setup_record(PanelWarning, Setup_warning); }
void Save_alarm_panel() { Save_setup_record(PanelAlarm, Setup_alarm); }

// The menu panel's record keeps the view it was recalled with: the view shown at quit is not
// carried into the next run.
static void Save_each_active_panel()
{
    Save_setup_record(PanelMenu, Setup_menu);
    Save_maps_panel();
    Save_radar_panel();
    Save_live_panel();
    Save_alert_panel();
    Save_warning_panel();
    Save_alarm_panel();
    if (PanelBalloon > 0)
        Save_setup_record(PanelBalloon, Setup_balloon);
    Save_setup_record(PanelIcon, Setup_icon);
}

// The save at quit: the session may be ending, and a record written apart, with its own flush
// to disk, costs a busy disk a good part of a second each.
void Save_active_panels()
{
    Save_setup_records_at_once(Save_each_active_panel);
}

// A settings file that is already gone counts as deleted. Any other failure keeps the
// program running: nothing was restored, and quitting without saving would lose this
// session's changes.
int Restore_defaults(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    if (!ConfirmPopup("Restore Default Settings",
                      "Are you sure you wish to restore your default settings\n"
                      "(you will lose all of your settings)?"))
        return 0;
    char path[300];
    Setup_path(path);
    int deleted = CVI_DeleteFile(path);
    if (deleted < 0 && deleted != UTIL_not_found) {
        char failure[400];
        snprintf(failure, sizeof failure, "The settings file could not be deleted:\n%s", path);
        MessagePopup("Restore Default Settings", failure);
        return 0;
    }
    char text[400];
    snprintf(text, sizeof text, "%s will now close.\nPlease restart for changes to take effect",
             BrandData.application_title);
    MessagePopup("Program Shutdown", text);
    Quit = 1;
    return 0;
}
