// Entry points and state of the advisories and alarms that other subsystems already use; the
// functions do nothing until advisories and alarms are built.
#include "alerts/alerts.h"

int Warning_flag;
int Alarm_flag;
std::atomic<int> Update_warning_flag;
std::atomic<int> Warning_bytes;

void Update_warning() {}
void Alarm_update() {}
void Initialize_alarm_panel() {}
void Get_alarm_settings() {}

void Reset_alerts_state()
{
    Warning_flag = 0;
    Alarm_flag = 0;
    Update_warning_flag = 0;
    Warning_bytes = 0;
}
