// The branding tests: a data folder of their own, the brand settings back to their built-in
// defaults over fixed hosts, the main window and the live panel loaded from the real
// menu.uir. The web-pane panels are loaded only by the tests that look at the panes, since
// a loaded pane brings up the web engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "branding/branding.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/testseam.h"
#include "platform/userint.h"
#include "platform/webbrowser.h"
#include "shared/shared_state.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

inline void Set_text(char *field, std::size_t size, const std::string &text)
{
    std::snprintf(field, size, "%s", text.c_str());
}
#define SET_TEXT(field, text) Set_text(field, sizeof field, text)

class Branding_test : public ::testing::Test {
protected:
    Temp_dir data_;

    void SetUp() override
    {
        Reset_all_state();
        Set_hosts("http://feed.test", "http://store.test", "http://home.test");
        SET_TEXT(Directory_data, data_.path().string());
        Initialize_brand_links();
        Install_callback_table();
        PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
        ASSERT_GT(PanelMenu, 0);
        PanelLive = LoadPanel(PanelMenu, "menu.uir", Uir_panel_live);
        ASSERT_GT(PanelLive, 0);
    }

    void TearDown() override
    {
        // no download of one test may complete inside the next
        EXPECT_TRUE(Run_events_until([] { return PoolSponsor == 0; }, 15000));
        int *panels[] = {&PanelLive, &PanelBanner, &PanelLogo, &PanelRlogo, &PanelBrandicon,
                         &PanelMenu};
        for (int *panel : panels)
            *panel = Discard_loaded_panel(*panel);
        ProcessSystemEvents();
    }

    void Set_hosts(const std::string &feed, const std::string &store, const std::string &home)
    {
        SET_TEXT(Feed_server, feed);
        SET_TEXT(Maker_store_server, store);
        SET_TEXT(Maker_home_server, home);
    }

    void Write_brand(const std::string &text) { Write_file(data_.path() / "brand.txt", text); }

    // Writes brand.txt and applies it.
    void Process(const std::string &text)
    {
        Write_brand(text);
        Process_branding_data();
    }

    std::string Window_title()
    {
        char title[300] = "";
        GetPanelAttribute(PanelMenu, ATTR_TITLE, title);
        return title;
    }

    std::string About_item()
    {
        char name[300] = "";
        GetMenuBarAttribute(GetPanelMenuBar(PanelMenu), Menu_about_item, ATTR_ITEM_NAME, name);
        return name;
    }

    int Buy_visible()
    {
        int visible = -1;
        GetCtrlAttribute(PanelLive, Live_buy_display, ATTR_VISIBLE, &visible);
        return visible;
    }

    std::string Buy_label()
    {
        char label[300] = "";
        GetCtrlAttribute(PanelLive, Live_buy_display, ATTR_LABEL_TEXT, label);
        return label;
    }
};

// ---- the brand panes
inline CAObjHandle Pane(int panel)
{
    CAObjHandle handle = 0;
    GetObjHandleFromActiveXCtrl(panel, Browser_display, &handle);
    return handle;
}

inline std::string Pane_url(int panel) { return Browser_Current_url(Pane(panel)); }

class Brand_pane_test : public Branding_test {
protected:
    void SetUp() override
    {
        Branding_test::SetUp();
        Load_web_pane_panels();
        ASSERT_GT(PanelBrandicon, 0);
        DisplayPanel(PanelMenu);
        Show_main_window_parts();
    }

    // Points every brand pane at a page of its own, to see which ones are loaded next.
    void Mark_panes()
    {
        for (int panel : {PanelBanner, PanelLogo, PanelRlogo, PanelBrandicon})
            INET_IWebBrowser2Navigate(Pane(panel), nullptr, "http://marked.test/",
                                      CA_DefaultValueVariant(), CA_DefaultValueVariant(),
                                      CA_DefaultValueVariant(), CA_DefaultValueVariant());
    }

    // The panes' pages in the order banner, logo, right, brand icon.
    std::string Panes()
    {
        std::string text;
        for (int panel : {PanelBanner, PanelLogo, PanelRlogo, PanelBrandicon})
            text += (text.empty() ? "" : " ") + Pane_url(panel);
        return text;
    }
};
