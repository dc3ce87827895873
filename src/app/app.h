// Application shell: start-up and shut-down, the timer schedule, the views, the settings
// records, the tray menu and toolbar, the program options and the real-time marking.
#pragma once

// The state the subsystems share (folders, clock, panel handles, views) lives there.
#include "shared/shared_state.h"

// ---- main window limits
constexpr int Max_window_height = 620;
constexpr int Max_window_width = 795;
constexpr int Net_view_margin = 150;

// ---- program options (read from the options dialog by Get_program)
extern int Update_timer;            // minutes between scheduled updates; 0 = real time
extern int Balloon_top;             // balloon stays above other windows
extern int Balloon_sw;              // desktop balloon switched on
extern int Run_startup;             // start with the desktop session
extern int Start_hidden;            // start with the main window hidden

// ---- tray and toolbar
extern int ToolbarHandle;
constexpr int Tray_menu_item_event = 1012;

// ---- start-up and the main window
int Skyrell_main();                 // the whole run; main() returns its result
void Read_host_settings();          // hosts.ini of the program folder, or $SKYRELL_HOSTS
bool Check_data_folders();          // false (after saying why) when they cannot be written
bool Claim_data_folder();           // false when a copy already runs on it (it was told)
void Remove_stale_downloads();      // leftovers of a killed run in Directory_data
void Recover_damaged_settings();    // a damaged setup.bin set aside, its backup put back
void Read_sponsor_code();
void Load_child_panels();           // the main window's view panels and the tray-icon panels
void Load_web_pane_panels();        // the four web-pane panels, their panes set up
void Show_main_window_parts();      // status bar and the panes that stay on show
void Quit_program_callback();
void Resize_panel();
void Fit_window_to_view();          // widens the window to the view's need, then Resize_panel
void Hide_panels(int show);

// ---- what the timer schedule, the full refresh and the views start in other subsystems.
// Each entry points at the real function (Real_schedule_calls); a test points entries at its
// own recorders to see exactly what a tick starts, and puts them back afterwards.
struct Schedule_calls {
    void (*update_metar)();
    void (*update_warning)();
    void (*download_favorites)(int favourite);
    void (*get_latest_version)();
    void (*get_sponsor_code)();
    void (*update_tray)();
    void (*calc_sun_moon)(int year, int month, int day);
    void (*update_banner)();
    void (*update_logo)();
    void (*update_brandicon)();
    void (*update_map)(int reload);
    void (*update_nexrad)(int reload);
    void (*severe_map_update)();
};
extern const Schedule_calls Real_schedule_calls;
extern Schedule_calls Schedule;
extern const Shell_entries Real_shell_entries;    // what Shell points at

// What the shell does for the subsystems below it (shell_entries.cpp), through Shell.
void Show_stations(int days);       // icons, table, station selector and live view of a feed
void Evaluate_alarms_when_due();    // the first live display of a run, then each interval
void Show_weather_title();          // the live station's weather as the title, once it is shown

// Every global of the shell back to its start-up value, Schedule and Shell back to the real
// functions; the shared state has its own reset.
void Reset_app_state();

// ---- timer schedule and full refresh
int Connected_to_the_internet();
void Update_5minute_tasks();
void Refresh_all();
void Update_all();
void Reset_timer_schedule();        // back to the state of a new run (tests)

// ---- views
void Menu_callback();

// ---- settings records
void Recall_radar_panel();
void Recall_live_panel();
void Recall_alert_panel();
void Recall_warning_panel();
void Recall_menu_panel();
void Recall_alarm_panel();
void Recall_maps_panel();
void Recall_program_panel();
void Recall_balloon_panel();
void Recall_icon_panel();
void Get_balloon_settings();
void Save_balloon_panel();
void Save_program_panel();
void Save_live_panel();
void Save_maps_panel();
void Save_radar_panel();
void Save_alert_panel();
void Save_warning_panel();
void Save_alarm_panel();
void Save_active_panels();

// ---- tray and toolbar
int TaskbarIconCB(int iconHandle, int event, int eventData);
void ConstructToolbar();
void Install_tray_icon();

// ---- program options and balloon
void Get_program();

// ---- real-time marking
void Realtime_update();
void Reset_realtime_marking();      // forget the previous update (tests)
void Reset_main_window_layout();    // the right pane back in its place (tests)

// ---- callbacks bound by name in menu.uir
int Close_menu_callback(int panel, int event, void *callbackData, int eventData1, int eventData2);
int Three_second_timer(int panel, int control, int event, void *callbackData, int eventData1,
                       int eventData2);
void Quit_program(int menuBar, int menuItem, void *callbackData, int panel);
void Refresh_menu(int menuBar, int menuItem, void *callbackData, int panel);
void MenuCallback(int menuBar, int menuItem, void *callbackData, int panel);
void Program_menu(int menuBar, int menuItem, void *callbackData, int panel);
int Restore_defaults(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int Close_program(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Lauch_startup(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Balloon_dim(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);
int Balloon_callback(int panel, int event, void *callbackData, int eventData1, int eventData2);
