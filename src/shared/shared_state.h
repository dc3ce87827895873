// State that every subsystem reads: the folders, the host settings, the run flags, the clock,
// the current view, the panel handles and the records of setup.bin. The application shell
// writes it unless a comment says otherwise. This header includes no subsystem, so every
// subsystem can include it without depending on the shell.
//
// A subsystem calls up into the shell only through the entries of `Shell`.
#pragma once

#include "platform/webbrowser.h"   // CAObjHandle of the brand panes
#include "ui/menu_numbers.h"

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
extern int No_fav;                  // items of the favourites list (home entry included); favourites
extern int Refresh_icon_flag;       // 1: redraw every condition icon on the next update
extern int Showing_kept_files;      // 1 while start-up shows what the last run kept: its live
                                    // values were checked and logged in that run

// ---- clock, read at start-up and on every timer tick that is acted on
extern int Month, Day, Yyyy;        // 1-12, 1-31, four digits
extern int Hour, Minute, Second;    // 24-hour clock

// ---- views: the current view is the number of its menu-bar item
constexpr int View_live = Menu_view_live_item;
constexpr int View_net = Menu_view_net_item;
constexpr int View_maps = Menu_view_maps_item;
constexpr int View_radar = Menu_view_radar_item;
constexpr int View_warning = Menu_view_warning_item;
constexpr int View_alert = Menu_view_alert_item;
constexpr int View_alarm = Menu_view_alarm_item;
extern int Menu;                    // the current view
extern int Menu_last;               // the view laid out last; -1 forces the next layout
extern int MenuHandle;              // menu bar of PanelMenu

// ---- tray
extern int TrayIconHandle2;         // the tray icon; 0 before it is installed
extern int Tray_flag;               // 1: the tray icon alternates with the alert icon;
                                    // advisories and alarms set it, the tray's click clears it

// ---- advisory level and alarm (alerts writes and resets them; a new location
// clears them)
constexpr int Level_none = 0;
constexpr int Level_green = 1;
constexpr int Level_yellow = 2;
constexpr int Level_amber = 3;
constexpr int Level_red = 4;
constexpr int Max_warning_level = Level_red;

extern int Warning_flag;            // advisory level, Level_none..Level_red
extern int Alarm_flag;              // 1 while an alarm is raised

// The icon of an advisory level, a file of the program's "icons" folder; a level outside
// Level_none..Level_red has the icon of none.
const char *Level_icon_file(int level);

// ---- brand settings (UI thread only; branding writes them: built-in defaults, then the
// brand file)
struct BrandSettings {
    char url_base[200];              // base address of the service's pages
    char url_faq[200];
    int url_base_includeus;          // non-zero: forecast and regional links add "US/"
    char topleftlogo_page[200];      // top-left logo pane
    char topleftlogo_url[200];
    char banner_page[200];           // banner pane
    char toprightpane_page[200];     // right pane
    char linkicon_page[200];         // brand-icon pane; empty: the pane is not loaded
    int bground_color;               // colours are 0xRRGGBB
    int fground_color;
    char bground_live_image[200];
    char bground_fore_image[200];
    int dial_color;
    int dial_background;
    int dropdown_color;
    int dropdown_text_color;
    int text_color;                  // also unchanged live values in real-time mode
    int dial_needle_color;
    int thermometer_color;
    int credits_text_color;
    char text_font[80];
    int title_color;
    char title_font[80];
    char condition_icon_base[200];
    char buy_button_text[200];
    char buy_button_url[200];        // opened by the buy button
    char file_version[200];
    char upgrade_url[500];
    char application_title[200];     // window title, tray texts, About item
};

extern BrandSettings BrandData;      // reset by branding

// The brand panes: display takes them with the other web panes, branding loads them.
extern CAObjHandle BannerHandle;
extern CAObjHandle LogoHandle;
extern CAObjHandle RlogoHandle;
extern CAObjHandle BrandiconHandle;

// ---- panel handles; 0 while the panel is not loaded
extern int PanelAbout, PanelAlarm, PanelAlert, PanelBalloon, PanelBanner, PanelBrandicon;
extern int PanelConversion, PanelCsv, PanelIcon, PanelIconselect, PanelList, PanelLive;
extern int PanelLogo, PanelMaps, PanelMenu, PanelNet, PanelProgram, PanelRadar, PanelRlogo;
extern int PanelSettings, PanelStatus, PanelWarning, PanelWebmap;

// Discards a panel if it is loaded and answers 0, the handle of a panel that is not loaded:
// `PanelX = Discard_loaded_panel(PanelX)` leaves 0 also when the panel never loaded, where
// DiscardPanel's error code would leave a negative handle that reads as "open" (PanelList).
int Discard_loaded_panel(int panel);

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
void Setup_path(char *path);        // Directory_data/setup.bin; path holds 300 characters
// A panel's record in setup.bin read into the panel, or written from it; the panel-state
// result (0 when done).
int Recall_setup_record(int panel, int record);
int Save_setup_record(int panel, int record);
// The records that saves() saves through Save_setup_record, written to the file in one write
// (one flush to disk instead of one per record); the result of that write.
int Save_setup_records_at_once(void (*saves)());

// ---- files the program could not write, told once until the write works again
constexpr int Trouble_feed = 0;         // a downloaded file: the feeds, advisories, brand
constexpr int Trouble_icon = 1;         // the tray's temp.ico
constexpr int Trouble_settings = 2;     // setup.bin
constexpr int Trouble_kinds = 3;
extern char Write_trouble[Trouble_kinds][200];  // "Cannot write setup.bin: No space left ..."
// A failed write: a trace line each time (subsystem, file, reason), and the kind's text for
// the tray's tool tip. 1 when the text is new (not told yet).
int Report_write_trouble(int kind, const char *subsystem, const char *file, const char *reason);
// The same without the trace line, for a failure already traced where it happened.
int Note_write_trouble(int kind, const char *file, const char *reason);
void Clear_write_trouble(int kind);     // the kind's write worked again
// Every standing trouble, one a line, into text; 1 when there is any.
int Write_trouble_note(char *text, int size);

// ---- the shell's entries for the subsystems. The shell points them at its own functions;
// a test may point one at a recorder and put it back afterwards.
struct Shell_entries {
    void (*update_all)();           // a full update of every feed of the current location
    void (*save_live_panel)();      // writes the live panel's record (favourites list)
    void (*quit_program)();         // ends the run as the menu's Exit does
    void (*show_view)();            // lays out the view in Menu, as the View menu does
    void (*resize_panel)();         // fits the main window to the view, its table included
    void (*realtime_update)();      // marks the live values that changed since the last update
    void (*show_stations)(int days);    // after a main feed with stations: icons of the
                                        // current condition and days 1..days, the table, the
                                        // station selector and the live view
    void (*check_alarms)();         // the alarms over the station table, now
    void (*check_alarms_when_due)();    // the live view's: its first display, then each interval
    void (*show_sun_moon)(int year, int month, int day);    // the live panel's sun and moon
    void (*read_station_choice)();  // the live panel's station selector -> the live row
    void (*show_weather_title)();   // the live station's weather as the window title again,
                                    // once stations are shown
};
extern Shell_entries Shell;

// Every global of this header back to its value at start-up (before main fills it in);
// panel handles become 0, so discard loaded panels first.
void Reset_shared_state();
// Every subsystem's globals and this header's back to their start-up values, through each
// subsystem's own reset; run no download job meanwhile and discard loaded panels first. The
// shell defines it (app/reset_all_state.cpp), as the one layer that sees every subsystem.
void Reset_all_state();
