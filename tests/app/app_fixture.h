// The application shell in-process: the real menu.uir panels loaded the way main loads them,
// the data folder in a temporary home, and the calls the schedule makes into other
// subsystems recorded instead of run.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "alerts/alerts.h"
#include "app/app.h"
#include "branding/branding.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/panelstate.h"
#include "platform/testseam.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

// ---- what the schedule started, in order, one word per call ("metar", "fav2", "map1" ...)
inline std::vector<std::string> &Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

inline std::string Calls_text()
{
    std::string text;
    for (const std::string &call : Calls())
        text += (text.empty() ? "" : " ") + call;
    return text;
}

inline void Record(const std::string &call) { Calls().push_back(call); }

// The starters set their busy flag as the real ones do, so a second start in the same tick
// is skipped the way it is in the program.
inline const Schedule_calls Recording_schedule_calls = {
    [] { Update_metar_flag = 1; Record("metar"); },
    [] { Update_warning_flag = 1; Record("warning"); },
    [](int i) { Update_fav_flag[i] = 1; Record("fav" + std::to_string(i)); },
    [] { Record("upgrade"); },
    [] { Record("sponsor"); },
    [] { Record("tray"); },
    [](int, int, int) { Record("sun"); },
    [] { Record("banner"); },
    [] { Record("logo"); },
    [] { Record("brandicon"); },
    [](int reload) { Record("map" + std::to_string(reload)); },
    [](int reload) { Record("nexrad" + std::to_string(reload)); },
    [] { Record("severe"); },
};

// Every download that was started has ended with data.
inline void Finish_downloads()
{
    Update_metar_flag = 0;
    Update_warning_flag = 0;
    for (int i = 0; i <= Max_favorites; i++) {
        Update_fav_flag[i] = 0;
        Fav_bytes[i] = 100;
    }
    Metar_err = 0;
    Warning_bytes = 100;
}

// Local time of a day of January 2024 at hh:mm:ss.
inline std::time_t Local_time(int day, int hour, int minute, int second = 0)
{
    std::tm parts{};
    parts.tm_year = 2024 - 1900;
    parts.tm_mon = 0;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// The favourites list holds the home entry and then n favourites.
inline void Set_favourites(int n)
{
    ClearListCtrl(PanelLive, Live_fav_list_display);
    InsertListItem(PanelLive, Live_fav_list_display, -1, "Home", "home");
    for (int i = 1; i <= n; i++) {
        std::string label = "Favourite " + std::to_string(i);
        InsertListItem(PanelLive, Live_fav_list_display, -1, label.c_str(), label.c_str());
    }
}

inline bool Panel_visible(int panel)
{
    int visible = -1;
    GetPanelAttribute(panel, ATTR_VISIBLE, &visible);
    return visible == 1;
}

inline int Panel_int(int panel, int attribute)
{
    int value = -1;
    GetPanelAttribute(panel, attribute, &value);
    return value;
}

inline bool Menu_item_checked(int item)
{
    int checked = -1;
    GetMenuBarAttribute(MenuHandle, item, ATTR_CHECKED, &checked);
    return checked == 1;
}

inline int Record_recall(int resource_panel, int record)
{
    char path[300];
    Setup_path(path);
    int panel = LoadPanel(0, "menu.uir", resource_panel);
    int result = RecallPanelState(panel, path, record);
    DiscardPanel(panel);
    return result;
}

class App_test : public ::testing::Test {
protected:
    Temp_dir home;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
        Reset_all_state();
        snprintf(Data_dir, sizeof Data_dir, "%s", home.path().c_str());
        snprintf(Directory_data, sizeof Directory_data, "%.200s/data", Data_dir);
        snprintf(Directory_csv, sizeof Directory_csv, "%.200s/csv", Data_dir);
        MakeDir(Directory_data);
        GetProjectDir(Directory_name);
        Install_callback_table();
        Initialize_brand_links();

        PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
        ASSERT_GT(PanelMenu, 0);
        Load_child_panels();
        Load_web_pane_panels();

        Schedule = Recording_schedule_calls;
        Calls().clear();
        Finish_downloads();
        Sponsor_update_flag = 1;
        Update_timer = 10;
        Inet_Test_set_connected_state(1);
        Utility_Set_clock(Local_time(15, 12, 0));

        ConstructToolbar();
        Show_main_window_parts();
        Menu_callback();
        Set_favourites(0);
        Calls().clear();
        Testseam_Answer_popups(true);
        Testseam_Clear_popups();
    }

    void TearDown() override
    {
        Testseam_Answer_popups(false);
        Utility_Set_clock(std::nullopt);
        Inet_Test_set_connected_state(-1);
        const int loaded[] = {PanelBalloon, PanelProgram, PanelIcon, PanelIconselect, PanelMenu};
        for (int panel : loaded)
            if (panel > 0)
                DiscardPanel(panel);
        ProcessSystemEvents();
        Reset_all_state();
    }
};
