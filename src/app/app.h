// Application shell: start-up and shut-down, the timer schedule, the views, the settings
// records, the tray menu and toolbar, the program options and the real-time marking.
#pragma once

// ---- folders (written once at start-up by main)
extern char Data_dir[260];          // the user's folder: $SKYRELL_HOME, else the XDG data folder
extern char Directory_data[260];    // Data_dir/data: setup.bin and every downloaded file
extern char Directory_csv[260];     // Data_dir/csv: default folder of the CSV file
extern char Directory_name[260];    // the program folder: menu.uir, data, icons, sounds

// ---- host settings (scheme and host, no trailing slash; read at start-up from hosts.ini)
extern char Feed_server[200];         // feeds, search, brand file, service pages
extern char Map_server[200];          // map images, national radar, severe and tropical maps
extern char Radar_server[200];        // station radar
extern char Icon_server[200];         // regional radar
extern char Maker_store_server[200];  // maker's store pages
extern char Maker_home_server[200];   // maker's home pages
extern char Street_map_server[200];   // outside street-map site for a station's position
extern char Csv_help_page[260];       // the CSV format help page

// ---- run state
extern int Quit;                    // 1 ends the polling loop
extern char Sponsor_code[80];       // last line of data/sponsor.dat as read, line end included
extern char Branding_icon[300];     // first tray-icon image
extern int First_time_err;          // what the location settings recall answered at start-up
extern double Version;              // running version, from the About panel
extern int Home_flag;               // set at start-up; the location code owns its meaning
extern int Tray_available;          // 1 when the desktop has a notification area

// ---- clock, read at start-up and on every timer tick that is acted on
extern int Month, Day, Yyyy;        // 1-12, 1-31, four digits
extern int Hour, Minute, Second;    // 24-hour clock

// ---- views: the current view is a menu-bar item number
constexpr int View_live = 14;
constexpr int View_net = 15;
constexpr int View_maps = 16;
constexpr int View_radar = 17;
constexpr int View_warning = 18;
constexpr int View_alert = 19;
constexpr int View_alarm = 20;
extern int Menu;                    // the current view
extern int Menu_last;               // the view laid out last; -1 forces the next layout
extern int MenuHandle;              // menu bar of PanelMenu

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
extern int TrayIconHandle2;
extern int ToolbarHandle;
extern int VisibleState;            // main window visibility, read before each use
extern int Tray_flag;               // 1: the tray icon alternates with the alert icon
constexpr int Tray_menu_item_event = 1012;

// ---- timer-driven state
extern int No_fav;                  // items of the favourites list (home entry included)
extern int Refresh_icon_flag;       // 1: redraw every condition icon on the next update

// ---- panel handles; 0 while the panel is not loaded
extern int PanelAbout, PanelAlarm, PanelAlert, PanelBalloon, PanelBanner, PanelBrandicon;
extern int PanelConversion, PanelCsv, PanelIcon, PanelIconselect, PanelList, PanelLive;
extern int PanelLogo, PanelMaps, PanelMenu, PanelNet, PanelProgram, PanelRadar, PanelRlogo;
extern int PanelSettings, PanelStatus, PanelWarning, PanelWebmap;

// ---- settings records of setup.bin
constexpr int Setup_settings = 1;
constexpr int Setup_conversion = 2;
constexpr int Setup_menu = 3;
constexpr int Setup_radar = 5;
constexpr int Setup_live = 6;
constexpr int Setup_alert = 8;
constexpr int Setup_warning = 9;
constexpr int Setup_alarm = 11;
constexpr int Setup_program = 13;
constexpr int Setup_csv = 14;
constexpr int Setup_balloon = 16;
constexpr int Setup_icon = 17;
constexpr int Setup_maps = 18;

// ---- panel handles
// Discards a panel if it is loaded and answers 0, the handle of a panel that is not loaded:
// `PanelX = Discard_loaded_panel(PanelX)` leaves 0 also when the panel never loaded, where
// DiscardPanel's error code would leave a negative handle that reads as "open" (PanelList).
int Discard_loaded_panel(int panel);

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
    void (*calc_sun_moon)(int month, int day, int year);
    void (*update_banner)();
    void (*update_logo)();
    void (*update_brandicon)();
    void (*update_map)(int reload);
    void (*update_nexrad)(int reload);
    void (*severe_map_update)();
};
extern const Schedule_calls Real_schedule_calls;
extern Schedule_calls Schedule;

// ---- timer schedule and full refresh
int Connected_to_the_internet();
void Update_5minute_tasks();
void Refresh_all();
void Update_all();
void Reset_timer_schedule();        // back to the state of a new run (tests)

// ---- views
void Menu_callback();

// ---- settings records
void Setup_path(char *path);        // Directory_data/setup.bin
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
void Save_menu_panel();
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
