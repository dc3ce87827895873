// The timer that drives every periodic task, the full refresh and the update of all feeds.
#include "alerts/alerts.h"
#include "app/app.h"
#include "astro/astro.h"
#include "branding/branding.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "trayicon/trayicon.h"
#include "ui/menu_numbers.h"

const Schedule_calls Real_schedule_calls = {
    Update_metar,   Update_warning, Download_favorites, Get_latest_version, Get_sponsor_code,
    Update_tray,    Calc_sun_moon,  Update_banner,      Update_logo,        Update_brandicon,
    Update_map,     Update_nexrad,  Severe_map_update,
};

// Kept from tick to tick.
static int Online_flag = 1;          // 0 after an off-line tick
static int First_update_done = 0;    // 1 once a full on-line pass ran the scheduled update
static int Last_minute = -1;         // Minute at the end of the previous full pass
static int Last_day = -1;            // Day at the end of the previous full pass

void Reset_timer_schedule()
{
    Online_flag = 1;
    First_update_done = 0;
    Last_minute = -1;
    Last_day = -1;
}

int Connected_to_the_internet()
{
    int connection_types = 0;
    return InternetGetConnectedState(&connection_types, 0) ? 1 : 0;
}

void Update_5minute_tasks()
{
    if (Menu == View_maps)
        Schedule.update_map(1);
    else if (Menu == View_radar)
        Schedule.update_nexrad(1);
}

static void Count_favourites()
{
    No_fav = 0;
    GetNumListItems(PanelLive, Live_fav_list_display, &No_fav);
}

void Update_all()
{
    if (Connected_to_the_internet()) {
        if (Update_metar_flag == 0)
            Schedule.update_metar();
        if (Update_warning_flag == 0)
            Schedule.update_warning();
        Count_favourites();
        for (int i = 1; i < No_fav && i <= Max_favorites; i++)
            if (Update_fav_flag[i] == 0)
                Schedule.download_favorites(i);
    }
    Schedule.calc_sun_moon(Yyyy, Month, Day);
}

void Refresh_all()
{
    Refresh_icon_flag = 1;
    Schedule.update_banner();
    Schedule.update_logo();
    Menu_last = -1;
    Menu_callback();
    Update_all();
    // A refresh before the timer's first pass (showing the window at start-up) has just run
    // the run's first update: the first pass, seconds later, would only fetch it all again.
    // It counts as that update, made in this minute; the first pass still checks for a new
    // version and starts what failed.
    if (First_update_done == 0 && Connected_to_the_internet()) {
        First_update_done = 1;
        Last_minute = Minute;
    }
    Schedule.update_brandicon();
}

void Refresh_menu(int, int, void *, int)
{
    Refresh_all();
}

static bool Scheduled_minute()
{
    if (First_update_done == 0)
        return true;
    if (Minute == Last_minute)
        return false;
    return Update_timer == 0 || Minute % Update_timer == 0;
}

static void Run_scheduled_update()
{
    First_update_done = 1;
    Update_all();
    if (Minute % 5 == 0)
        Update_5minute_tasks();
    if (Minute % 10 == 0) {
        Schedule.update_banner();
        Schedule.update_logo();
        Schedule.calc_sun_moon(Yyyy, Month, Day);
    }
}

static void Retry_downloads()
{
    bool new_place = New_location_flag == 1 || Search_location_flag == 1;
    if (Update_metar_flag == 0 && (Metar_err == 1 || Update_timer == 0 || new_place))
        Schedule.update_metar();
    if (Update_warning_flag == 0 && (Warning_bytes == 0 || new_place))
        Schedule.update_warning();
    Count_favourites();
    for (int i = 1; i < No_fav && i <= Max_favorites; i++)
        if (Update_fav_flag[i] == 0 && (Fav_bytes[i] == 0 || Update_timer == 0))
            Schedule.download_favorites(i);
}

int Three_second_timer(int, int, int event, void *, int, int)
{
    if (event != EVENT_TIMER_TICK || PanelList != 0)
        return 0;
    GetSystemDate(&Month, &Day, &Yyyy);
    CVI_GetSystemTime(&Hour, &Minute, &Second);
    if (!Connected_to_the_internet()) {
        Online_flag = 0;
        Schedule.update_tray();
        return 0;
    }
    if (Sponsor_update_flag == 0)
        Schedule.get_sponsor_code();
    if (Online_flag == 0) {
        Online_flag = 1;
        Refresh_all();
        return 0;
    }
    if (Scheduled_minute())
        Run_scheduled_update();
    Retry_downloads();
    if (Day != Last_day)
        Schedule.get_latest_version();
    Last_day = Day;
    Last_minute = Minute;
    Schedule.update_tray();
    return 0;
}
