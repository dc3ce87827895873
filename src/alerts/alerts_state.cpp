// The globals of the advisories and alarms, and the one function that returns them all to
// their start-up values.
#include "alerts/alerts.h"

#include <cstring>

char Warning_description[Warning_description_size];
int Process_warning_flag;
int Last_warning_flag;
int Warning_sound_started;
int Update_warning_flag;
int Warning_bytes;
int PoolWarning;
int Pool_warning_id;

int Alarm_parameter[Max_alarms + 1];
int Alarm_station[Max_alarms + 1];
float Alarm_min_value[Max_alarms + 1];
float Alarm_max_value[Max_alarms + 1];
char Alarm_soundfile[Max_alarms + 1][Sound_path_size];
int Alarm_on[Max_warning_level + 1];
char Alarm_wsoundfile[Max_warning_level + 1][Sound_path_size];
int Alarm_timer;
char Alarm_message[Alarm_message_size];
int Last_alarm_flag;
float AlarmData[Alarm_data_columns][Max_station_rows + 1];

// A job still running keeps its pool: only the test fixtures call this, between jobs.
void Reset_alerts_state()
{
    Warning_flag = Level_none;
    Alarm_flag = 0;
    Warning_description[0] = '\0';
    Process_warning_flag = 0;
    Last_warning_flag = 0;
    Warning_sound_started = 0;
    Update_warning_flag = 0;
    Warning_bytes = 0;
    PoolWarning = 0;
    Pool_warning_id = 0;

    std::memset(Alarm_parameter, 0, sizeof Alarm_parameter);
    std::memset(Alarm_station, 0, sizeof Alarm_station);
    std::memset(Alarm_min_value, 0, sizeof Alarm_min_value);
    std::memset(Alarm_max_value, 0, sizeof Alarm_max_value);
    std::memset(Alarm_soundfile, 0, sizeof Alarm_soundfile);
    std::memset(Alarm_on, 0, sizeof Alarm_on);
    std::memset(Alarm_wsoundfile, 0, sizeof Alarm_wsoundfile);
    Alarm_timer = 0;
    Alarm_message[0] = '\0';
    Last_alarm_flag = 0;
    std::memset(AlarmData, 0, sizeof AlarmData);
}
