// Weather presentation: the live view, the nearby-stations table, the condition and forecast
// icons, the map, radar and web panes, the window title and the CSV data file.
#pragma once

#include "platform/webbrowser.h"   // CAObjHandle of the web panes
#include "shared/color_scale.h"

// ---- live view
void Update_live_display();         // shows row Live_station_no; finds it again by Station_id
void Update_live_station_no();      // after a rebuild with another row count: the row of Station_id
void Update_station_list();         // refills the live panel's station selector, item i-1 = row i
void Get_station_id();              // selector -> Live_station_no and Station_id
void Update_title();                // the main window's title: "72° 55% NNE@12"
int Station_id_callback(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);

// ---- nearby-stations table and colour scale
// The colour scale (Temp_color_tbl, Interp_color, Get_temp_color) is in shared/color_scale.h:
// the favourites use it too.
void Update_meso_table();           // fills the table and re-sorts rows 1..No_rows by distance
int Mesonet_table_callback(int panel, int control, int event, void *callbackData,
                           int eventData1, int eventData2);

// ---- condition and forecast icons
void Update_icons(int days);        // current condition and forecast days 1..days; 0 shows "---"

// ---- web panes and the progress meters (web_panes.cpp)
constexpr int Progress_slots = 12;          // slot 1 map pane, 2 brand icon, 6 banner, 7 logo,
                                            // 8 right pane; the others stay 0
extern int Progress[Progress_slots];        // last progress each pane reported
extern int Progress_max[Progress_slots];    // last maximum each pane reported
constexpr int Map_show_progress = 307200;   // the map browser shows above this much progress
extern CAObjHandle WebmapHandle;            // the map pane of the maps, radar and severe views
// The brand panes' handles are declared in shared/shared_state.h: branding loads them.

void Setup_web_panes();             // takes the five panes, sets their properties and handlers
void Update_web_image(int refresh, const char *url);   // refresh != 0 reloads, url unused
void Set_map_browser_visible(int visible);
int ProgressChange(CAObjHandle handle, void *callbackData, int progress, int progressMax);
int BannerChange(CAObjHandle handle, void *callbackData, int progress, int progressMax);
int LogoChange(CAObjHandle handle, void *callbackData, int progress, int progressMax);
int RlogoChange(CAObjHandle handle, void *callbackData, int progress, int progressMax);
int BrandiconChange(CAObjHandle handle, void *callbackData, int progress, int progressMax);

// A map, radar or region code goes into an address only when it is letters, digits, '_' or
// '-'; an empty code is requested as it is (the service answers what it has for it). A
// refused code is reported on stderr once per kind until it changes; true when the code may
// be used.
enum Image_code_kind {
    Code_map,
    Code_country,
    Code_region,
    Code_radar_site,
    Code_radar_region,
    Image_code_kinds                // how many kinds there are
};
bool Image_code_usable(Image_code_kind kind, const char *code);
struct Refused_code {
    char code[64];                  // the code refused last
    bool reported;                  // it was reported and has not been usable since
};
extern Refused_code Refused_codes[Image_code_kinds];   // one per kind of code

// ---- maps view (maps_view.cpp)
struct Map_type_entry {
    const char *label;              // the list item's text
    const char *map_code;           // its value: the map's code in the address
};
extern const Map_type_entry Map_types_us[16];       // the first country
extern const Map_type_entry Map_types_world[8];     // every other country
extern const Map_type_entry Map_types_alaska[11];   // region "ak"
extern const Map_type_entry Map_types_us_regions[15];   // on leaving "ak"
extern char Maptype[12];            // the chosen map code
extern char Region[4];              // the chosen region code ("us" whole country, "ak" Alaska)
extern int Animate_maps;            // the animate box
extern int Country_ix;              // index of the chosen country, 0 = the first ("us")
extern int Alaska_list_flag;        // 1 while the map-type list holds the Alaska list
// Country (the chosen country code) is the location's, in feeds/feeds.h.

void Get_map();                     // maps panel -> Maptype, Region, Country, Animate_maps
void Update_map(int reload);        // the map of the choices, or a reload of the one shown
int Country_callback(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int Region_callback(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);
int Map_callback(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);

// ---- radar and severe-weather views (radar_view.cpp)
extern int Radar;                   // 0 station radar, 1 regional radar, 2 national radar
extern int Animate_radar;           // the animate box
// Nexrad and Radregion (the feed header's codes, copied from the radar panel) are in feeds.h.

void Get_radar();                   // radar panel -> Radar, Animate_radar, Radregion, Nexrad
void Update_nexrad(int reload);     // the radar image of the choices, or a reload
void Severe_map_update();           // the severe-weather image the ring names
int Radar_callback(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int Severe_callback(int panel, int control, int event, void *callbackData, int eventData1,
                    int eventData2);

// ---- links to the service's and the maker's pages (web_links.cpp)
// Opens a page the feeds' address module formed (its length, or -1 when there is none).
void Open_formed_page(int length, const char *address);
void Open_velidor_link();
void Velidor_menu(int menuBar, int menuItem, void *callbackData, int panel);
void Zirorurivade_menu(int menuBar, int menuItem, void *callbackData, int panel);
int Velidor_link(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
int Zirorurivade_link(int panel, int control, int event, void *callbackData, int eventData1,
                      int eventData2);
int Zirorurivade_warning_link(int panel, int control, int event, void *callbackData,
                              int eventData1, int eventData2);
int Zirorurivade_maps_link(int panel, int control, int event, void *callbackData,
                           int eventData1, int eventData2);
int Zirorurivade_radar_link(int panel, int control, int event, void *callbackData,
                            int eventData1, int eventData2);
int Zirorurivade_station_link(int panel, int control, int event, void *callbackData,
                              int eventData1, int eventData2);
int Zirorurivade_forecast_link(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);
int Zirorurivade_star_link(int panel, int control, int event, void *callbackData,
                           int eventData1, int eventData2);
int Radar_faq(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);
int Faq_callback(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
int Sponsor_callback(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);

// ---- CSV data file
void Create_csv_file();             // rewrites data.csv when the minute falls on the interval
void Get_csv_settings();            // CSV panel -> Csv_file_timer and Create_csv_pathname
void Csv_menu_callback();           // loads the CSV panel and recalls its record
void Close_csv_callback();          // reads, saves and discards the CSV panel
void Csv_menu(int menuBar, int menuItem, void *callbackData, int panel);
int Close_csv(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);
int Browse_createcsv(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int Open_file(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);
int Csv_help(int panel, int control, int event, void *callbackData, int eventData1,
             int eventData2);

// ---- state of the live view, the pictures and the CSV file (display_state.cpp, beside the
// globals above); Reset_display_state() returns every global of this header to its start-up
// value
extern int No_rows_z1;              // No_rows at the last re-find of the live row
extern int Alarm_started;           // 1 once the live view has run the alarm check
extern int Last_alarm_minute;       // minute of the hour of that last check; -1 before
extern char Last_cicon[20];         // current-condition token whose picture was loaded last
extern char Last_ficon[6][20];      // the same per forecast slot 1..5
extern int Condition_picture_loads; // pictures loaded since start-up (tests, benchmarks)
extern int Csv_file_timer;          // minutes between writes of data.csv; 0 = never
extern char Create_csv_pathname[260];   // the folder joined with "data.csv"; empty: none
extern char Csv_long_folder[260];   // the chosen folder while it and "data.csv" pass 259
                                    // characters (Create_csv_pathname is then empty)
extern int Csv_failure_told;        // 1 once a failed write was told, until one works or the
                                    // folder changes
void Reset_display_state();
