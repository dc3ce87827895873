// The shell's own globals and Reset_app_state beside them. The timer schedule and the
// real-time marking keep their tick-to-tick memory in their own files; the reset here
// returns those too.
#include "app/app.h"

#include "alerts/alerts.h"
#include "astro/astro.h"
#include "display/display.h"

int Update_timer;
int Balloon_top;
int Balloon_sw;
int Run_startup;
int Start_hidden;
int ToolbarHandle;

Schedule_calls Schedule = Real_schedule_calls;

const Shell_entries Real_shell_entries = {
    Update_all,         Save_live_panel, Quit_program_callback, Menu_callback,
    Fit_window_to_view, Realtime_update, Show_stations,         Alarm_update,
    Evaluate_alarms_when_due, Calc_sun_moon, Get_station_id,  Show_weather_title,
};
Shell_entries Shell = Real_shell_entries;

void Reset_app_state()
{
    Update_timer = 0;
    Balloon_top = Balloon_sw = Run_startup = Start_hidden = 0;
    ToolbarHandle = 0;
    Schedule = Real_schedule_calls;
    Shell = Real_shell_entries;
    Reset_timer_schedule();
    Reset_realtime_marking();
    Reset_main_window_layout();
}
