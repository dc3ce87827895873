// What the shell does for a subsystem that must not call across to another: the main-feed
// parser asks for its stations to be shown and the alarms checked, the live view for the
// alarm check when it falls due, the brand file for the weather title back. Each is reached
// through an entry of Shell.
#include "app/app.h"

#include "alerts/alerts.h"
#include "display/display.h"
#include "shared/shared_state.h"

void Show_stations(int days)
{
    Update_icons(days);
    Update_meso_table();
    Update_station_list();
    Update_live_display();
}

// The first display of a run checks the alarms; later ones when the interval falls due.
void Evaluate_alarms_when_due()
{
    bool due = Alarm_started == 0 ||
               (Alarm_timer > 0 && Minute != Last_alarm_minute && Minute % Alarm_timer == 0);
    if (!due)
        return;
    Alarm_started = 1;
    Last_alarm_minute = Minute;
    Alarm_update();
}

// The brand file names the window when it is applied; once stations are shown, the title is
// their weather, as every display of them leaves it.
void Show_weather_title()
{
    if (No_rows > 0)
        Update_title();
}
