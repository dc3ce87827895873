// Advisories and alarms: the advisory feed and its level, the threshold alarms, the level
// sounds and the small sound player. Everything here runs on the user-interface thread; the
// advisory worker touches only its own request (see warning_job.cpp).
#pragma once

#include "feeds/feeds.h"       // Max_station_rows
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

// ======================================================================== advisory level
// The levels, Warning_flag and Alarm_flag are declared in shared/shared_state.h: the tray and
// the main-feed parser read or clear them too. They are defined and reset here.

// one row of the advisory code table
struct Warning_type_entry {
    const char *code;               // three capital letters, searched anywhere in a type line
    const char *description;        // display name
    int level;                      // Level_green..Level_red
};
constexpr int Warning_type_count = 27;      // rows of Warning_data
constexpr int Warning_types_searched = 25;  // the last two rows ("PUB", "OTH") never match
extern const Warning_type_entry Warning_data[Warning_type_count];

constexpr int Warning_description_size = 80;
extern char Warning_description[Warning_description_size];  // "No Advisories", or the first
                                    // type's description and ",..." per further type line
extern int Process_warning_flag;    // 1: the last advisory file that came holds "WarningType:"
extern int Last_warning_flag;       // level seen by the previous Update_warning_led
extern int Warning_sound_started;   // 1 once the first advisory parse of the run has run

// ---- advisory download job
// Written by the starter and the completion and read by the timer, all on the UI thread; the
// worker touches only its request.
extern int Update_warning_flag;                 // 1 from start to completion
extern int Warning_bytes;                       // bytes of the last advisory download; 0: none
extern int PoolWarning;                         // pool of the running job; 0 when none
extern int Pool_warning_id;
void Update_warning();                          // starts the advisory download unless one runs
struct Download_request;
int Download_warning(Download_request *request);   // fetches into the request's file (pool thread)
int Warning_thread_function(void *request);
void Warning_thread_function_callback(int pool, int functionID, unsigned int event, int value,
                                      void *request);
void Warning_file_path(char *path, int size);   // Directory_data/warning.txt
// 1 when the file is the service's advisory page (with or without advisories); 0 for any
// other page, which is then a failed download. Safe on a worker's thread.
int Advisory_answer_recognised(const char *path);
// At start: the advisory file an earlier run kept, shown until an answer replaces it.
void Show_kept_advisories();

// ---- advisory file and level
void Update_warning_data();         // completion of a download: parse, or "No Advisories"
void Process_warning_data();        // warning.txt -> description, level, text box, sound
void Show_warning_file();           // the same, or "No Advisories" by Process_warning_flag; no sound
void Update_warning_led();          // level icon on the status bar; Tray_flag on a change
int Warning_panel(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
// The status-bar icons: a left click opens the view (Warning_panel and Alarm_panel).
int Icon_click_opens_view(int panel, int control, int event, int view);

// ======================================================================== threshold alarms
constexpr int Max_alarms = 8;                   // alarms 1..8; element 0 is unused
constexpr int Alarm_scope_live = 0;             // Alarm_station: the live station only
constexpr int Alarm_scope_all = 1;              // Alarm_station: any other value, every row
constexpr int Sound_path_size = 260;
constexpr int Alarm_message_size = 200;
constexpr int Alarm_data_columns = 12;          // Param_list rows; 2..10 are used

extern int Alarm_parameter[Max_alarms + 1];     // 0 off, else Param_list row 2..10
extern int Alarm_station[Max_alarms + 1];       // Alarm_scope_live, or every station
extern float Alarm_min_value[Max_alarms + 1];   // user's unit of the parameter; below trips
extern float Alarm_max_value[Max_alarms + 1];   // above trips
extern char Alarm_soundfile[Max_alarms + 1][Sound_path_size];
extern int Alarm_on[Max_warning_level + 1];     // levels 1..4: the level's sound is on
extern char Alarm_wsoundfile[Max_warning_level + 1][Sound_path_size];
extern int Alarm_timer;             // minutes between alarm checks and advisory sounds; 0: once
extern char Alarm_message[Alarm_message_size];  // "No Alarms", or "Alarms: " and the names
extern int Last_alarm_flag;         // Alarm_flag at the end of the previous evaluation
extern float AlarmData[Alarm_data_columns][Max_station_rows + 1];  // [parameter][station row],
                                    // per evaluation

// The alarm panel's controls come as arrays from ui/menu_numbers.h, indexed by alarm (1..8):
// Alarm_station_display, Alarm_parameter_display, Alarm_min_display, Alarm_max_display,
// Alarm_soundfile_display, Alarm_browse_display, Alarm_alarm_display (the LEDs); and by level
// (1..4): Alarm_on_display, Alarm_wsoundfile_display, Alarm_test_display, Alarm_wbrowse_display.

void Initialize_alarm_panel();      // fills the alarm panel's parameter lists
void Get_alarm_settings();          // alarm panel -> alarm settings, level sounds and Alarm_timer
void Alarm_update();                // checks the alarms over the station table; sets Alarm_flag
void Play_warning(int level);       // the sound of an advisory level, when it is on

int Alarm_callback(int panel, int control, int event, void *callbackData, int eventData1,
                   int eventData2);
int Alarm_timer_callback(int panel, int control, int event, void *callbackData,
                         int eventData1, int eventData2);
int Test_alarm(int panel, int control, int event, void *callbackData, int eventData1,
               int eventData2);
int Wbrowse_alarm(int panel, int control, int event, void *callbackData, int eventData1,
                  int eventData2);
int Browse_sound(int panel, int control, int event, void *callbackData, int eventData1,
                 int eventData2);
int Alarm_panel(int panel, int control, int event, void *callbackData, int eventData1,
                int eventData2);

// ---- sounds
// A sound setting: a path holding ".wav" (in any case) is played, anything else is started
// as a program, directly and never through a shell.
void Play_sound_setting(const char *path);
bool Sound_setting_is_wav(const char *path);
void Show_balloon_messages();       // the alarm and advisory messages, on a balloon just loaded
void Default_sound_path(char *path, int size);              // the program's sounds/chirp.wav
int CVI_PlaySound(const char *file);        // plays a .wav without cutting a playing sound; 0
int CVI_StopCurrentSound();                 // stops the sound being played

// ======================================================================== state
void Reset_alerts_state();          // every global above back to its start-up value
