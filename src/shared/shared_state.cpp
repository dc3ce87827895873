// The state every subsystem reads, its start-up values and the helpers that go with it.
#include "shared/shared_state.h"

#include <cstdio>
#include <initializer_list>

#include "platform/panelstate.h"
#include "platform/userint.h"

// Holds the storage for the globals that the subsystems share, puts them back to start-up values,
// and moves panel settings to and from setup.bin. Loading and saving build the file's path from
// Directory_data on each call, so that folder must be filled in first. The result of a save also
// passes through one static helper, which keeps the standing settings trouble in step with the
// last write.
char Data_dir[260];
char Directory_data[260];
char Directory_csv[260];
char Directory_name[260];

char Feed_server[200];
char Map_server[200];
char Radar_server[200];
char Icon_server[200];
char Maker_store_server[200];
char Maker_home_server[200];
char Street_map_server[200];
char Csv_help_page[260];

int Quit = 0;
char Sponsor_code[80];
char Branding_icon[300];
int First_time_err;
double Version;
int Home_flag;
int Showing_kept_files;
int Tray_available = 1;
int No_fav;
int Refresh_icon_flag;

int Month, Day, Yyyy, Hour, Minute, Second;

int Menu = View_live;
int Menu_last = -1;
int MenuHandle;

int TrayIconHandle2;
int Tray_flag;

int Warning_flag;
int Alarm_flag;

BrandSettings BrandData;

CAObjHandle BannerHandle;
CAObjHandle LogoHandle;
CAObjHandle RlogoHandle;
CAObjHandle BrandiconHandle;

int PanelAbout, PanelAlarm, PanelAlert, PanelBalloon, PanelBanner, PanelBrandicon;
int PanelConversion, PanelCsv, PanelIcon, PanelIconselect, PanelList, PanelLive;
int PanelLogo, PanelMaps, PanelMenu, PanelNet, PanelProgram, PanelRadar, PanelRlogo;
int PanelSettings, PanelStatus, PanelWarning, PanelWebmap;

void Reset_shared_state()
{
    // Ending each text at its first character makes it read as empty; the bytes behind it stay.
    for (char *text : {Data_dir, Directory_data, Directory_csv, Directory_name, Csv_help_page})
        text[0] = '\0';
    for (char *host : {Feed_server, Map_server, Radar_server, Icon_server, Maker_store_server,
                       Maker_home_server, Street_map_server})
        host[0] = '\0';
    Quit = 0;
    Sponsor_code[0] = '\0';
    Branding_icon[0] = '\0';
    First_time_err = 0;
    Version = 0;
    Home_flag = 0;
    // Like Menu and Menu_last below, this repeats the initialiser of the definition above; change
    // both together.
    Tray_available = 1;
    No_fav = 0;
    Refresh_icon_flag = 0;
    Month = Day = Yyyy = Hour = Minute = Second = 0;
    Menu = View_live;
    Menu_last = -1;
    MenuHandle = 0;
    TrayIconHandle2 = 0;
    Tray_flag = 0;
    // An emptied text also makes the next failure count as new, so it is told again.
    for (int kind = 0; kind < Trouble_kinds; kind++)
        Clear_write_trouble(kind);
    // Only the numbers are zeroed here: a panel still loaded would lose its handle and could no
    // longer be discarded through it.
    for (int *panel : {&PanelAbout, &PanelAlarm, &PanelAlert, &PanelBalloon, &PanelBanner,
                       &PanelBrandicon, &PanelConversion, &PanelCsv, &PanelIcon,
                       &PanelIconselect, &PanelList, &PanelLive, &PanelLogo, &PanelMaps,
                       &PanelMenu, &PanelNet, &PanelProgram, &PanelRadar, &PanelRlogo,
                       &PanelSettings, &PanelStatus, &PanelWarning, &PanelWebmap})
        *panel = 0;
}

const char *Level_icon_file(int level)
{
    static const char *const icons[Max_warning_level + 1] = {
        "alert_gray.ico", "alert_green.ico", "alert_yellow.ico", "alert_amber.ico",
        "alert_red.ico"};
    // The table follows the order of the Level_ constants: level 3 gives the amber icon, while -1
    // or 5 falls back to entry 0, the gray one.
    return icons[level >= Level_none && level <= Max_warning_level ? level : Level_none];
}

int Discard_loaded_panel(int panel)
{
    if (panel > 0)
        DiscardPanel(panel);
    return 0;
}

void Setup_path(char *path)
{
    // The longest folder, 259 characters, plus the slash, the name and the end mark takes 270 of
    // the 300.
    snprintf(path, 300, "%s/%s", Directory_data, "setup.bin");
}

int Recall_setup_record(int panel, int record)
{
    char path[300];
    Setup_path(path);
    return RecallPanelState(panel, path, record);
}

// A write of setup.bin that failed is told until one works again.
static int Note_settings_write(int result, const char *path)
{
    // Any other non-zero result leaves a standing trouble as it was, since it proves neither a
    // failed nor a working write.
    if (result == Panelstate_io_error)
        Report_write_trouble(Trouble_settings, "settings", path, Panelstate_Last_error());
    else if (result == 0)
        Clear_write_trouble(Trouble_settings);
    return result;
}

int Save_setup_record(int panel, int record)
{
    char path[300];
    Setup_path(path);
    return Note_settings_write(SavePanelState(panel, path, record), path);
}

int Save_setup_records_at_once(void (*saves)())
{
    char path[300];
    Setup_path(path);
    // The hold must come before saves() and name the same path that Save_setup_record builds; the
    // release below then yields the result that counts.
    Panelstate_Hold(path);
    saves();
    return Note_settings_write(Panelstate_Release(), path);
}
