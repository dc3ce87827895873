// Weather feeds and station data: units, the station table, locations, the main-feed parser,
// derived quantities. Everything here lives on the user-interface thread unless a comment
// says otherwise.
#pragma once

#include <cstddef>

#include "ui/menu_numbers.h"

// ---- sizes
constexpr float Missing_value = -999.0f;    // a quantity the feed reports as "N/A"/"NA", or out of range
constexpr int Max_station_rows = 200;       // MesoData has one more record: row 0 holds no station
constexpr int Forecast_days = 5;            // forecast arrays have one more entry: entry 0 holds no day
constexpr int Max_favorites = 8;            // FavData has one more record: record 0 holds no favourite
constexpr int Feed_address_size = 1024;     // a whole feed address, its values percent-encoded

// Every global of this header back to its start-up value; run no download job meanwhile.
void Reset_feeds_state();
void Reset_favourite_jobs();        // its part in favourites_job.cpp: no slot's job runs

// ======================================================================== units
// Every feed value arrives in one US unit (°F, %, mph, inHg, in/h, miles). A shown value is
// raw × Gain_list[c][u] + Offset_list[c][u], c the parameter's unit class, u = Conversions[c].

constexpr int Max_unit_classes = 25;        // classes 10..24 are empty and never selected
constexpr int Max_units = 4;                // units per class; unit 0 is the feed's own

// unit classes (first index of the unit tables)
constexpr int Unit_none = 0;
constexpr int Unit_wind_direction = 1;
constexpr int Unit_wind_speed = 2;
constexpr int Unit_humidity = 3;
constexpr int Unit_temperature = 4;
constexpr int Unit_barometer = 5;
constexpr int Unit_rain_rate = 6;
constexpr int Unit_distance = 7;
constexpr int Unit_rainfall = 8;
constexpr int Unit_temp_rate = 9;

// weather parameters (rows of Param_list); take a value's class from its row, never a literal
constexpr int Param_none = 0;
constexpr int Param_wind_direction = 1;
constexpr int Param_wind_speed = 2;         // wind; gust everywhere but the CSV file
constexpr int Param_wind_gust = 3;          // gust in the CSV file
constexpr int Param_humidity = 4;
constexpr int Param_temperature = 5;        // temperature, dew point, wind chill, heat index, almanac
constexpr int Param_barometer = 6;
constexpr int Param_rain_rate = 7;          // rain rate and precipitation to date
constexpr int Param_dewpoint = 8;           // alarm names only
constexpr int Param_windchill = 9;          // alarm names only
constexpr int Param_heat_index = 10;        // alarm names only
constexpr int Param_temp_rate = 11;
constexpr int Param_distance = 12;
constexpr int Param_rainfall = 13;
constexpr int Param_count = 14;

struct Parameter_entry {
    const char *long_name;      // display name, e.g. "Wind Speed"
    int unit_class;             // Unit_* above
};

extern const Parameter_entry Param_list[Param_count];
extern const float Gain_list[Max_unit_classes][Max_units];
extern const float Offset_list[Max_unit_classes][Max_units];
extern const int Prec_list[Max_unit_classes][Max_units];            // decimals shown
extern const char Unit_list[Max_unit_classes][Max_units][20];       // unit text, UTF-8

extern int Conversions[Max_unit_classes];   // chosen unit per class; 0 = feed's unit; units panel
extern int Date_format;                     // 0 month-first, else day-first; units panel
extern int Time_format;                     // 0 12-hour clock with AM/PM, else 24-hour; units panel

// The value of parameter row param in the user's unit (worked in double, stored as float).
float Convert_value(int param, double raw);
int Param_unit(int param);                  // Conversions[] of the parameter's class
int Param_prec(int param);                  // decimals of the user's unit for the parameter
const char *Param_unit_text(int param);     // unit text of the user's unit for the parameter

// control-number tables of the units panel, buttons in unit order 0, 1, ...
extern const int Conversions_temp_display[2];
extern const int Conversions_barom_display[4];
extern const int Conversions_rain_display[2];
extern const int Conversions_alt_display[2];
extern const int Conversions_dist_display[2];
extern const int Conversions_wind_display[4];

// units panel (PanelConversion, record Setup_conversion of setup.bin)
void Conversion_menu(int menuBar, int menuItem, void *callbackData, int panel);
void Conversion_menu_callback();            // loads the panel and recalls its record once
void Get_conversion_settings();             // panel -> Conversions, Date_format, Time_format
void Close_conversion_settings();           // saves the record and discards the panel
int Close_conversion(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int Temp_convert(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
int Barometer_convert(int panel, int control, int event, void *callbackData, int eventData1,
                      int eventData2);
int Rain_convert(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
int Altitude_convert(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int Dist_convert(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
int Wind_convert(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);

// ======================================================================== station table

// one station's observation: each quantity in the user's unit, then as received
struct StationData {
    char id[20];                // "Station:"/"StationID:"; four characters mark an airport station
    char date_text[20];         // observation date, "%m/%d/%y" or "%d/%m/%y" by Date_format
    char time_text[20];         // observation time, "%I:%M:%S %p" or "%H:%M:%S" by Time_format
    int obs_year;               // the observation's local date and time, kept as numbers: the
    signed char obs_month;      // CSV file forms its texts when it writes them; month 1..12,
    signed char obs_day;        // 0 while the row has had no observation time
    signed char obs_hour;
    signed char obs_minute;
    signed char obs_second;
    char place[250];            // "City:" of the block
    char neighborhood[250];     // "Neighborhood:"
    char url[260];              // the station's own page
    char url_text[80];          // link text of that page
    float lon;                  // degrees as received
    float lat;                  // degrees as received
    float distance;             // from the current location, user's distance unit
    float distance_mi;          // the same in statute miles
    float temp, temp_f;                 // temperature: user's unit, °F
    float dewpoint, dewpoint_f;         // dew point: user's unit, °F
    float humidity, humidity_raw;       // relative humidity, percent both
    char wind_dir_text[20];             // "NNE" as received
    float wind_dir;                     // eighths of the compass, 0.0 to 7.5
    float wind, wind_mph;               // wind speed: user's unit, mph
    float gust, gust_mph;               // gust speed: user's unit, mph
    float pressure, pressure_in;        // barometer: user's unit, inHg
    float precip_rate, precip_rate_in;  // rain rate: user's unit, in/h
    float windchill;            // user's temperature unit; written by Update_live_display
    float heat_index;           // user's temperature unit; written by Update_live_display
    float tz_hours;             // hours west of Greenwich, 0 to 24
    float age_hours;            // hours from the observation to the parse; < 0 for the future
};

extern StationData MesoData[Max_station_rows + 1];  // rows 1..No_rows; row 0 catches stray lines
extern int No_rows;                                 // 0..Max_station_rows; parser
extern int Live_station_no;                         // row shown in the live view; starts at 1
// row when it is a station row (1..No_rows; 1..Max_station_rows while the table is empty),
// else 1. Whatever sets or reads Live_station_no goes through it.
int Checked_live_station_no(int row);
// The live station's row, or nullptr while that row holds no station yet (before the first
// parse). Whatever shows or opens something of the live station reads it here.
const StationData *Live_row();
// The same row also while it is empty, for the views that show its empty values as they are
// (the live view writes the wind chill or heat index it shows into it).
StationData &Live_station();
extern char Station_id[20];                         // identifier of the live station
extern StationData FavData[Max_favorites + 1];      // favourites 1..8; record 0 unused

// observation date and time texts the station parser formed last
extern char Datestr[20];        // date of the last observation parsed
extern char Timestr[20];        // time of the last observation parsed
extern char Csv_datestr[20];    // "%Y,%m,%d" of the observation parsed into row Live_station_no
extern char Csv_timestr[20];    // "%H,%M,%S" of the same

// ---- almanac of the day, written and shown by the parser
struct ClimateRecord {
    float record_high;              // user's temperature unit
    float record_low;
    float average_high;
    float average_low;
    int record_high_year;
    int record_low_year;
    char month_to_date_precip[20];  // number text in the user's rain-rate unit, or "---"
    char year_to_date_precip[20];
};
extern ClimateRecord ClimateData;

// ---- forecast (days 1..Forecast_days; entry 0 is no day) and current condition
extern char Fday[Forecast_days + 1][20];        // day name
extern char Fhi[Forecast_days + 1][20];         // high, number text in the user's unit
extern char Flo[Forecast_days + 1][20];         // low, the same
extern char Fconds[Forecast_days + 1][100];     // condition text
extern char Ficon[Forecast_days + 1][20];       // condition token; names the picture
extern char Cicon[20];                          // current condition token; emptied per parse
extern char Cconds[20];                         // its display text
extern int Ciconno;                             // its number, 1..19 (CSV file)

struct Condition_entry {
    const char *token;          // feed token, e.g. "partlycloudy"
    const char *text;           // display text
    int number;                 // Ciconno; 0 in the forecast table
};
extern const Condition_entry Current_condition_table[];
extern const int Current_condition_count;
extern const Condition_entry Forecast_condition_table[];
extern const int Forecast_condition_count;

struct Compass_entry {
    const char *text;           // "WindDir:" value, exact
    float eighths;              // 0.0 .. 7.5
};
extern const Compass_entry Compass_table[16];

// ======================================================================== locations

// current location: what every feed address and display uses
extern char City[80];           // blanks as '_' when typed; header city with blanks
extern char State[20];
extern char Zip[20];
extern char International[20];  // WMO station number
extern char Country[4];         // two-letter code
extern float Lat, Lon;          // degrees, north and east positive
extern char Ctry[20];           // country name from the feed header
extern char TZName[80];         // time-zone name from the feed header
extern char Nexrad[20];         // radar site from the feed header
extern char Radregion[20];      // radar region from the feed header

// home location: the user's entries on the location settings panel
extern char Local_city[80];     // trimmed, blanks as '_'
extern char Local_state[20];
extern char Local_zip[20];
extern char Local_international[20];
extern float Local_lon, Local_lat;  // degrees
extern int Lock_lon_lat;            // 1: the feed header's position is ignored

// lookup state (Home_flag, 1 while the home location is current, is shared: shared/shared_state.h)
extern int Find_location_flag;      // 1 while a typed or chosen location is being looked up
extern int Search_location_flag;    // 1 while a typed search is pending
extern int New_location_flag;       // 1 while the main feed fetches a search address
extern char Search_location[80];    // search text, blanks and commas as '+'
extern char Metar_str[Feed_address_size];   // main-feed address

// text into a field of size bytes, cut to fit; false when it had to be cut
bool Copy_field(char *field, std::size_t size, const char *text);

// ======================================================================== download jobs
// Busy flags and byte counts are written by the starters and completions and read by the
// timer, all on the UI thread; a worker touches only its request.
extern int Update_metar_flag;                   // 1 from start to completion
extern int Update_fav_flag[Max_favorites + 1];  // per favourite, the same
extern int Fav_bytes[Max_favorites + 1];        // bytes of favourite n's last download
void Update_metar();                        // starts the main-feed download unless one runs
void Download_favorites(int n);             // starts favourite n's download unless one runs
void Get_latest_version();                  // starts the upgrade check

// One run of a download job. The starter fills the address and the file on the UI thread;
// the worker fetches and fills the outcome; the completion reads it and deletes the request.
// The worker touches nothing else, so no global is shared with it.
struct Download_request {
    char url[Feed_address_size];    // built by the starter
    char path[300];                 // target file in Directory_data
    int replace_only_on_2xx;        // 1: an error answer keeps the previous file
    long long max_bytes;            // body bound; 0: the text-feed bound
    // 0 for a whole body that is not what was asked for: a failed fetch. Runs on the worker's
    // thread, so it reads nothing but the file. Null: every body is taken.
    int (*accept_body)(const char *path);
    const char *subsystem;          // named in the failure trace ("feeds", "alerts", ...)
    char refused_path[300];         // where an error answer not taken goes; "" drops it
    int switch_led;                 // 1: the main-feed light is on while the fetch runs
    int lookup;                     // main feed: the run looks up a new location
    int search;                     // main feed: the run fetches a typed search's address
    int slot;                       // favourites: the slot the job serves; 0 once dropped
    // the job's own completion, run after the shared one has noted the outcome
    void (*completion)(int, int, unsigned int, int, void *);
    Download_request *next_unfinished;  // the jobs whose completion has not run (UI thread)
    // outcome, written by the worker before it ends
    int response_arrived;           // an HTTP answer came
    int complete;                   // the body came whole
    int file_replaced;              // the target now holds this answer
    int refused_kept;               // the error answer is in refused_path
    int body_refused;               // a whole 2xx answer was not the kind's (a web page)
    int write_failed;               // the answer could not be written (a full disk)
    char failure[300];              // why the fetch failed; "" when the file was replaced
    long http_status;
    long long bytes;                // body bytes received
};

// 1 while the function last scheduled in the pool still exists (waiting, running, or ended
// with its completion not yet run).
int Download_job_exists(int pool, int function_id);
// Creates a one-thread pool and schedules worker(request) with completion on the UI thread;
// before the completion, a file that could not be written is told in the tray's tool tip
// until a download is written again (the trace was left by the fetch). 0 when scheduled; below 0 when the pool or its thread could not be made: then no job
// exists, the pool handle is 0 again and the request has been deleted.
int Schedule_download_job(int *pool, int *function_id, int (*worker)(void *),
                          void (*completion)(int, int, unsigned int, int, void *),
                          Download_request *request);
void Fetch_to_file(Download_request *request);  // the worker's fetch, on the worker's thread
// Frees the requests of the jobs whose completion never ran. Only once the quit has ended
// the workers: the thread pool drops the completions still due at quit, and a request is
// otherwise freed by its completion.
void Discard_unfinished_downloads();
// Whether a whole 2xx answer is what its kind asked for, judged by its structure; 0 for any
// other page (a sign-in page, a proxy's notice), which is then a failed fetch. Each reads the
// file and nothing else, so it is safe on a worker's thread.
// The main feed: a location header ending in its "RADREGION:" line, or a search's candidate
// list ("RESULTS=list" at a line start).
int Feed_answer_recognised(const char *path);
// Only the first form: a feed of a place, which the stations can be shown from.
int Location_feed_recognised(const char *path);
// At start: the feed an earlier run kept, shown until an answer of this run replaces it. No
// alarm is checked and no CSV line written from it.
void Show_kept_feed();
// A favourite: the main feed's form, or station blocks ("Station:" or "StationID:" with a
// name, then at least one value line of the block).
int Favourite_answer_recognised(const char *path);
// The upgrade notice: a first line of the form "name,version,address" with a number as version.
int Upgrade_answer_recognised(const char *path);
// Every worker pauses this long after its fetch before it returns, so a completion comes a
// tenth of a second after its transfer ends, as it always has in this program. Nothing
// depends on the pause for correctness: the worker has written its whole outcome into the
// request before it, and the completion reads only the request.
constexpr double Worker_pause_seconds = 0.1;

// main feed: pool and function of the last run; the worker and the completion
extern int PoolMetar;
extern int Pool_metar_id;
int Metar_thread_function(void *request);
void Metar_thread_function_callback(int pool, int functionID, unsigned int event, int value,
                                    void *request);
int Download_metar(Download_request *request);

// favourites: pool and function of each slot's last run (they move with the favourite)
extern int PoolFav[Max_favorites + 1];
extern int Pool_fav_id[Max_favorites + 1];
int Fav_thread_function(void *request);
void Fav_thread_function_callback(int pool, int functionID, unsigned int event, int value,
                                  void *request);
int Download_fav(Download_request *request);
void Fav_file_path(int n, char *path, int size);   // Directory_data/fav<n>.txt

// upgrade check
extern int PoolUpgrade;
extern int Pool_upgrade_id;
int Upgrade_thread_function(void *request);
void Upgrade_thread_function_callback(int pool, int functionID, unsigned int event, int value,
                                      void *request);
int Download_upgrade(Download_request *request);

// ======================================================================== main feed

extern int Metar_err;               // 1 when the last parse of metar.txt returned 0
// The "Server Error" popup is shown once while the same error stands: Server_error_shown is
// 1 from the popup until a fetch brings stations, a lookup starts or the feed address
// changes; Server_error_address is the address whose answer was the error page.
extern int Server_error_shown;
extern char Server_error_address[Feed_address_size];

// Parses Directory_data/metar.txt into the location, the station table, the almanac, the
// forecast and the current condition. 1: a station section was seen (the displays are
// updated); 0: nothing usable, a candidate list, or a lookup that ended at the header;
// -1: an error page of the service.
int Process_metar_data();
// An error answer of the main feed that did not replace metar.txt: only its error texts are
// looked for. -1 when it held one (reported as the parse reports it), else 0. With
// lookup_answer_only (a page that came with a success status but is no feed) only the texts
// of a lookup's answer count ("city not found", a region page), and only during a lookup: a
// proxy's "Internal Server Error" page sent as a success is no word of the service.
int Process_metar_error_answer(const char *path, int lookup_answer_only);
// A typed search whose answer never came or was an error status without the service's error
// texts: it ends as the service's own error pages end it, with their "City Error" (not_found
// 1) or "Server Error" message, and the home location current again.
void End_failed_search(int not_found);

// lenient number reader: blanks, optional sign, digits and one decimal point; 0 without a number
double Read_number(const char *text);
long long Read_whole_number(const char *text);
float To_float(double value);       // held at the float range, never infinite

// ======================================================================== favourites
// live-panel controls of favourite n (1..8): its title text and its data text
inline constexpr const int (&Live_fav_display)[Max_favorites + 1] = Live_fav_title_display;
inline constexpr const int (&Live_data_display)[Max_favorites + 1] = Live_fav_data_display;
void Update_fav_list();                         // trims the list and shows its favourites
extern int Fav_callback_flag;                   // favourite just picked (1..8), 0 when none
extern char Fav_title[Max_favorites + 1][260];  // list labels
extern char Fav_url[Max_favorites + 1][Feed_address_size];  // feed addresses
extern char Fav_data[Max_favorites + 1][260];   // display lines
void Update_fav();                              // downloads every favourite of the list
void Process_fav_data(int n);                   // fav<n>.txt -> FavData[n], then its line
void Update_fav_display(int n);                 // FavData[n] -> its line, coloured
void Show_fav_no_data(int n);                   // "---" on grey
// The feed address of a favourite station of the current location; its length, or -1 when
// the location gives no address (no ZIP, no city with state, no international station).
int Form_favourite_address(const char *station_id, char *address, int size);
// The advisory page's address of the current location, in the same way.
int Form_warning_address(char *address, int size);
// The station a favourite's address names ("STATION=" or "PWSSTATION="), decoded; empty when
// it names none.
void Station_of_address(const char *address, char *station, std::size_t size);
// The location a favourite's address names, decoded; which form it has.
constexpr int Location_none = 0;
constexpr int Location_zip = 1;
constexpr int Location_city = 2;            // state, then the city (blanks as '_')
constexpr int Location_international = 3;
struct Favourite_location {
    char zip[20];
    char state[20];
    char city[80];
    char international[20];
};
int Read_favourite_location(const char *address, Favourite_location &location);
// Slot bookkeeping when the list shifts: a slot's data, byte count, file and job go together.
void Drop_favourite_slot(int n);                // forgets slot n; its running job is dropped
void Move_favourite_slot(int from, int to);     // to must be free
int Add_favorites(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Remove_favorites(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);
int Fav_callback(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);

// ======================================================================== addresses of pages
// and images (page_addresses.cpp). Each answers the address's length, or -1 when there is none
// to form or it does not fit; nothing is then to be opened or shown.
constexpr int Station_radar = 0;    // the radar kinds, as the radar type ring gives them
constexpr int Regional_radar = 1;
constexpr int National_radar = 2;
// Four characters name an airport station; anything else is a personal station.
bool Is_airport_station(const char *station_id);
void Blanks_to_underscores(char *text);     // the form a city takes in an address
void Underscores_to_blanks(char *text);     // and back, as the feeds send it, for the screen
int Form_station_history_address(const char *station_id, char *address, int size);
int Form_star_address(const StationData &station, char *address, int size);
int Form_street_map_address(const StationData &station, char *address, int size);
int Form_forecast_page_address(char *address, int size);   // of the current location
int Form_map_address(const char *country, const char *region, const char *map_type,
                     int animate, char *address, int size);
int Form_radar_address(int kind, int animate, char *address, int size);  // current location
int Form_severe_address(int image, char *address, int size);   // by the severe-weather ring

// ======================================================================== upgrade notice
extern float Latest;                    // newest version upgrade.txt announced
extern char Latest_url[80];             // its download page
void Process_upgrade();                 // upgrade.txt -> Latest, Latest_url, the indicator
void About_menu_callback();             // loads and shows the About panel
void About_menu(int menuBar, int menuItem, void *callbackData, int panel);
int Upgrade_panel(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Close_about(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);
int Upgrade_callback(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2);

// ======================================================================== derived quantities
double deg2rad(float degrees);
float Distance(float lat1, float lon1, float lat2, float lon2);    // statute miles
float Calc_windchill(float T, float V);         // °F from °F and mph; -999 when T is missing
float HeatStressCalc(float T, float RH);        // °F from °F and percent

// ======================================================================== location settings
// and city search
int Settings_menu_callback();               // loads the settings panel; the recall's result
void Get_metar_string();                    // Metar_str from the current location
// The city-search address of a typed search text; its length, or -1 when it does not fit.
int Form_search_address(const char *search, char *address, int size);
// The address of the sponsor code's brand file; its length, 0 when there is no sponsor code,
// -1 when it does not fit.
int Form_brand_address(char *address, int size);
void Go_home_function();                    // the home location becomes current again
void Generate_list_data();                  // shows the candidate cities of metar.txt
void Get_location_settings();               // settings panel -> home and current location
void Location_update_callback();            // Get_location_settings, then Update_all
void Update_location_callback();            // starts the search for Search_location
void Settings_menu(int menuBar, int menuItem, void *callbackData, int panel);
int Close_settings(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int Location_callback(int panel, int control, int event, void *callbackData, int eventData1,
                      int eventData2);
int Zone_callback(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Lock_callback(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Lock_help(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2);
int International_stations(int panel, int control, int event, void *callbackData,
                           int eventData1, int eventData2);
int Get_weather(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);
int Find_location(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Go_home(int panel, int control, int event, void *callbackData, int eventData1,
            int eventData2);
int Close_list(int panel, int control, int event, void *callbackData, int eventData1,
               int eventData2);
int Cancel_list(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);
