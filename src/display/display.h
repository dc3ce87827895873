// Weather presentation: the live view, the nearby-stations table, the condition and forecast
// icons, the map, radar and web panes, the window title and the CSV data file.
#pragma once

// ---- live view
void Update_live_display();         // shows row Live_station_no; finds it again by Station_id
void Update_live_station_no();      // after a rebuild with another row count: the row of Station_id
void Update_station_list();         // refills the live panel's station selector, item i-1 = row i
void Get_station_id();              // selector -> Live_station_no and Station_id
void Update_title();                // the main window's title: "72° 55% NNE@12"
int Station_id_callback(int panel, int control, int event, void *callbackData, int eventData1,
                        int eventData2);

// ---- nearby-stations table and colour scale
struct Color_scale_entry {
    float scale_value;              // a point of the scale, ascending
    int red, green, blue;           // 0..255, the colour at that point
};
extern const Color_scale_entry Temp_color_tbl[13];
float Interp_color(int channel, float x);           // channel 2 red, 3 green, 4 blue
int Get_temp_color(float x, int lift, int grey);    // colour 0xRRGGBB of scale point x (0..100)
void Update_meso_table();           // fills the table and re-sorts rows 1..No_rows by distance
int Mesonet_table_callback(int panel, int control, int event, void *callbackData,
                           int eventData1, int eventData2);

// ---- condition and forecast icons
void Update_icons(int days);        // current condition and forecast days 1..days; 0 shows "---"

// ---- maps, radar and web panes
void Update_map(int reload);
void Update_nexrad(int reload);
void Severe_map_update();
void Setup_web_panes();             // places the web panes and binds their progress meter
void Get_map();                     // maps panel -> the map shown
void Get_radar();                   // radar panel -> the radar image shown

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

// ---- state of the presentation (display_state.cpp); Reset_display_state() returns all of it
// to its start-up values
extern int No_rows_z1;              // No_rows at the last re-find of the live row
extern int Alarm_started;           // 1 once the live view has run the alarm check
extern int Last_alarm_minute;       // minute of the hour of that last check; -1 before
extern char Last_cicon[20];         // current-condition token whose picture was loaded last
extern char Last_ficon[6][20];      // the same per forecast slot 1..5
extern int Condition_picture_loads; // pictures loaded since start-up (tests, benchmarks)
extern int Csv_file_timer;          // minutes between writes of data.csv; 0 = never
extern char Create_csv_pathname[260];   // the folder joined with "data.csv"; empty: none
void Reset_display_state();
