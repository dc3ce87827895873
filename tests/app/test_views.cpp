// The seven views of the main window, their menu check marks, and the main window's size
// caps and scroll bars.
#include "app_fixture.h"

namespace {

class Views : public App_test {};

struct View_case {
    int view;
    int shown;                 // the view's own panel
    bool map_pane;             // the map pane is up under it, its browser hidden
    const char *calls;         // what laying it out loads
};

TEST_F(Views, each_view_shows_its_panel_and_moves_the_check_mark)
{
    const View_case cases[] = {
        {View_live, PanelLive, false, ""},
        {View_net, PanelNet, false, ""},
        {View_maps, PanelMaps, true, "map0"},
        {View_radar, PanelRadar, true, "nexrad0"},
        {View_warning, PanelWarning, false, ""},
        {View_alert, PanelAlert, true, "severe"},
        {View_alarm, PanelAlarm, false, ""},
    };
    const int view_panels[] = {PanelLive, PanelNet,   PanelMaps, PanelRadar,
                               PanelWarning, PanelAlert, PanelAlarm};
    // From every view to every other, so each one is also left behind by each.
    for (const View_case &from : cases) {
        for (const View_case &to : cases) {
            if (from.view == to.view)
                continue;
            Menu = from.view;
            Menu_callback();
            SetCtrlAttribute(PanelWebmap, Browser_display, ATTR_VISIBLE, 1);
            Calls().clear();
            Testseam_Fire_menu_item(MenuHandle, to.view);
            SCOPED_TRACE("from " + std::to_string(from.view) + " to " + std::to_string(to.view));

            EXPECT_EQ(Menu, to.view);
            EXPECT_EQ(Calls_text(), to.calls);
            for (int panel : view_panels)
                EXPECT_EQ(Panel_visible(panel), panel == to.shown) << "panel " << panel;
            EXPECT_EQ(Panel_visible(PanelWebmap), to.map_pane);
            if (to.map_pane) {
                int browser_visible = -1;
                GetCtrlAttribute(PanelWebmap, Browser_display, ATTR_VISIBLE, &browser_visible);
                EXPECT_EQ(browser_visible, 0) << "hidden until the new image has loaded";
            }
            for (const View_case &item : cases)
                EXPECT_EQ(Menu_item_checked(item.view), item.view == to.view)
                    << "item " << item.view;
            // The frame around the views never changes.
            EXPECT_TRUE(Panel_visible(PanelStatus));
            EXPECT_TRUE(Panel_visible(PanelBanner));
            EXPECT_TRUE(Panel_visible(PanelLogo));
            EXPECT_TRUE(Panel_visible(PanelRlogo));
            EXPECT_FALSE(Panel_visible(PanelBrandicon));
        }
    }
}

TEST_F(Views, choosing_the_current_view_again_lays_nothing_out)
{
    Menu = View_maps;
    Menu_callback();
    HidePanel(PanelMaps);
    SetPanelAttribute(PanelMenu, ATTR_HEIGHT, 700);
    Calls().clear();

    Testseam_Fire_menu_item(MenuHandle, View_maps);
    EXPECT_EQ(Calls_text(), "") << "no reload of the image";
    EXPECT_FALSE(Panel_visible(PanelMaps)) << "no layout";
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_HEIGHT), 700) << "no Resize_panel";
    EXPECT_TRUE(Menu_item_checked(View_maps));
}

TEST_F(Views, a_view_number_outside_the_seven_lays_nothing_out)
{
    Menu = 30;
    Menu_callback();
    EXPECT_TRUE(Panel_visible(PanelLive));
    EXPECT_FALSE(Menu_item_checked(View_live));
    Menu = View_net;
    Menu_callback();
    EXPECT_TRUE(Panel_visible(PanelNet));
    EXPECT_FALSE(Panel_visible(PanelLive));
}

struct Size_case {
    int view;
    int height, width;         // the window's client size before
    int table_height;          // the nearby-stations table, net view only
    int table_width;           // the same; 0: as the resource has it
    int capped_height, capped_width;
    int scroll_bars;
    int net_height;            // the stations panel's height after (net view only)
};

// The width the stations view asks for a table of 900 (5 + 900 + 5): with the right pane (153)
// beside it when the screen has room for both, else without it (the pane steps aside).
int Wide_table_window()
{
    int screen_height = 0, screen_width = 0;
    GetScreenSize(&screen_height, &screen_width);
    return screen_width >= 910 + 153 ? 910 + 153 : 910;
}

TEST_F(Views, resize_caps_the_window_and_sets_scroll_bars_from_what_the_view_needs)
{
    const int wide = Wide_table_window();
    const Size_case cases[] = {
        // every view but the net view needs 620 x 795
        {View_live, 900, 1000, 0, 0, 620, 795, 0, 0},
        {View_live, 620, 795, 0, 0, 620, 795, 0, 0},
        {View_live, 620, 600, 0, 0, 620, 600, 1, 0},
        {View_live, 500, 795, 0, 0, 500, 795, 2, 0},
        {View_live, 500, 600, 0, 0, 500, 600, 3, 0},
        {View_maps, 619, 794, 0, 0, 619, 794, 3, 0},
        // the net view needs the table's height and 150
        {View_net, 620, 795, 400, 0, 620, 795, 0, 400},
        {View_net, 550, 795, 400, 0, 550, 795, 0, 400},
        {View_net, 549, 795, 400, 0, 549, 795, 2, 400},
        {View_net, 620, 700, 470, 0, 620, 700, 1, 470},
        // a table taller than 470 is cut to 470 and scrolls its own rows: the window needs no
        // scroll bar and the status bar stays in sight
        {View_net, 620, 795, 471, 0, 620, 795, 0, 470},
        {View_net, 620, 795, 2000, 0, 620, 795, 0, 470},
        // a table wider than the room left of the right pane (642): the pane moves to the
        // right of the table's panel and the window may be as wide as both
        {View_net, 620, 1200, 400, 900, 620, wide, 0, 400},
        {View_net, 620, 850, 400, 900, 620, 850, 1, 400},
        {View_live, 620, 1067, 0, 900, 620, 795, 0, 0},
    };
    for (const Size_case &c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view) + ", " + std::to_string(c.height) + " x " +
                     std::to_string(c.width) + ", table " + std::to_string(c.table_height) +
                     " x " + std::to_string(c.table_width));
        if (c.table_height > 0)
            SetCtrlAttribute(PanelNet, Net_table_display, ATTR_HEIGHT, c.table_height);
        SetCtrlAttribute(PanelNet, Net_table_display, ATTR_WIDTH, c.table_width ? c.table_width : 620);
        SetPanelAttribute(PanelMenu, ATTR_HEIGHT, c.height);
        SetPanelAttribute(PanelMenu, ATTR_WIDTH, c.width);
        Menu = c.view;
        Resize_panel();
        EXPECT_EQ(Panel_int(PanelMenu, ATTR_HEIGHT), c.capped_height);
        EXPECT_EQ(Panel_int(PanelMenu, ATTR_WIDTH), c.capped_width);
        EXPECT_EQ(Panel_int(PanelMenu, ATTR_SCROLL_BARS), c.scroll_bars);
        if (c.view == View_net) {
            EXPECT_EQ(Panel_int(PanelNet, ATTR_HEIGHT), c.net_height);
        }
    }
}

// Entering the stations view, or a rebuild of its table, widens a narrower window to hold
// the table; leaving it brings the window back to the usual width.
TEST_F(Views, the_stations_view_widens_the_window_to_its_table_and_leaving_narrows_it)
{
    SetCtrlAttribute(PanelNet, Net_table_display, ATTR_WIDTH, 900);
    SetPanelAttribute(PanelMenu, ATTR_WIDTH, 795);
    const int wide = Wide_table_window();
    Menu = View_net;
    Menu_callback();
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WIDTH), wide);
    EXPECT_EQ(Panel_int(PanelRlogo, ATTR_LEFT), 910) << "the right pane beside the table";
    EXPECT_EQ(Panel_visible(PanelRlogo), wide == 910 + 153) << "or aside on a narrow screen";
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_SCROLL_BARS), 0);
    // a user's narrower size holds until the next change of view or table
    SetPanelAttribute(PanelMenu, ATTR_WIDTH, 850);
    Testseam_Fire_panel(PanelMenu, EVENT_PANEL_SIZE);
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WIDTH), 850);
    Shell.resize_panel();
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WIDTH), wide);
    Menu = View_live;
    Menu_callback();
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WIDTH), 795);
    EXPECT_EQ(Panel_int(PanelRlogo, ATTR_LEFT), 642) << "the right pane back in its place";
    EXPECT_TRUE(Panel_visible(PanelRlogo));
}

TEST_F(Views, the_close_box_hides_and_a_size_change_resizes_but_neither_quits)
{
    SetPanelAttribute(PanelMenu, ATTR_HEIGHT, 900);
    Testseam_Fire_panel(PanelMenu, EVENT_PANEL_SIZE);
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_HEIGHT), 620);

    DisplayPanel(PanelMenu);
    Testseam_Fire_panel(PanelMenu, EVENT_CLOSE);
    EXPECT_FALSE(Panel_visible(PanelMenu));
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WINDOW_ZOOM), 1);
    EXPECT_EQ(Quit, 0);
}

}  // namespace
