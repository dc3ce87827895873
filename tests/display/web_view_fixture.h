// The main window's panels loaded in-process the way main loads them, with the web panes set
// up, for the tests of the map pane, its views, the progress meters and the links.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "shared/shared_state.h"
#include "branding/branding.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/testseam.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

// Chromium reads these when the first page is made; a run as root needs the first.
inline const bool Web_engine_environment = [] {
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    return true;
}();

inline double Meter(int panel, int control)
{
    double value = -99;
    GetCtrlVal(panel, control, &value);
    return value;
}

inline bool Map_browser_visible()
{
    int visible = -1;
    GetCtrlAttribute(PanelWebmap, Browser_display, ATTR_VISIBLE, &visible);
    return visible == 1;
}

class Web_view_test : public ::testing::Test {
protected:
    Temp_dir home;

    void SetUp() override
    {
        Reset_all_state();
        snprintf(Data_dir, sizeof Data_dir, "%s", home.path().c_str());
        snprintf(Directory_data, sizeof Directory_data, "%.200s/data", Data_dir);
        MakeDir(Directory_data);
        GetProjectDir(Directory_name);
        Install_callback_table();
        PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
        ASSERT_GT(PanelMenu, 0);
        Load_child_panels();
        Load_web_pane_panels();
        Show_main_window_parts();
        DisplayPanel(PanelMenu);
        Testseam_Answer_popups(true);
        Testseam_Clear_popups();
    }

    void TearDown() override
    {
        Testseam_Answer_popups(false);
        const int loaded[] = {PanelIcon, PanelIconselect, PanelMenu};
        for (int panel : loaded)
            if (panel > 0)
                DiscardPanel(panel);
        ProcessSystemEvents();
        Reset_all_state();
    }
};
