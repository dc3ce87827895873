// Advisories and alarms: the advisory feed and its level, the threshold alarms, the sounds.
#pragma once

#include <atomic>

// ---- advisory level (Warning_flag) and alarm state
constexpr int Level_none = 0;
constexpr int Level_green = 1;
constexpr int Level_yellow = 2;
constexpr int Level_amber = 3;
constexpr int Level_red = 4;
extern int Warning_flag;            // advisory level, Level_none..Level_red; cleared on a new location
extern int Alarm_flag;              // 1 while an alarm is raised; cleared on a new location

// ---- advisory download job
extern std::atomic<int> Update_warning_flag;    // 1 from start to completion
extern std::atomic<int> Warning_bytes;          // bytes of the last advisory download
void Update_warning();                          // starts the advisory download unless one runs

// ---- threshold alarms
void Initialize_alarm_panel();      // fills the alarm panel's parameter lists
void Get_alarm_settings();          // alarm panel -> thresholds and sounds
void Alarm_update();                // checks the alarms over the station table; sets Alarm_flag

void Reset_alerts_state();          // every global of this header back to its start-up value
