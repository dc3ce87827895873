// The tray icon's clicks and menu, showing and hiding the main window, and the toolbar.
#include "app_fixture.h"
#include "platform/systray.h"
#include "platform/toolbar.h"

namespace {

// Whether the main window was visible when a view loaded its image.
std::vector<int> &Visible_at_load()
{
    // The recorder installed in SetUp captures nothing, so it reaches the list through this
    // function. The list outlives a single test and has to be cleared for each.
    static std::vector<int> visible;
    return visible;
}

class Tray_toolbar : public App_test {
protected:
    void SetUp() override
    {
        App_test::SetUp();
        Install_tray_icon();
        Tray_available = 1;      // as with a notification area; the tests without one say so
        // Stands in for the radar load and notes, at the moment of the call, whether the window is
        // up; looking after the event would not show the order.
        Schedule.update_nexrad = [](int reload) {
            Visible_at_load().push_back(Panel_visible(PanelMenu));
            Record("nexrad" + std::to_string(reload));
        };
        Visible_at_load().clear();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the menu, then its icon, then the base fixture.
        DetachTrayIconMenu(TrayIconHandle2);
        RemoveSysTrayIcon(TrayIconHandle2);
        App_test::TearDown();
    }

    // A right click, then a choice from the menu (0: dismissed), delivered as the desktop does.
    void Choose(int item)
    {
        Systray_Test_click(TrayIconHandle2, EVENT_RIGHT_CLICK);
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(Systray_Test_menu_open(TrayIconHandle2));
        Systray_Test_choose(TrayIconHandle2, item);
        for (int i = 0; i < 5; i++)
            ProcessSystemEvents();
        EXPECT_FALSE(Systray_Test_menu_open(TrayIconHandle2));
    }

    int Item_attr(int item, int attribute)
    {
        // If the query leaves the value untouched, -1 matches neither 0 nor 1 and the comparison
        // fails.
        int value = -1;
        GetTrayIconMenuItemAttr(TrayIconHandle2, item, attribute, &value);
        return value;
    }

    // Despite its name, Hide_panels shows the window when given 1 and hides it when given 0.
    // Showing also refreshes, so the calls are cleared to leave only what the test itself causes.
    void Show_window() { Hide_panels(1); Calls().clear(); }
    void Hide_window() { Hide_panels(0); Calls().clear(); }
};

TEST_F(Tray_toolbar, the_icon_has_its_tooltip_and_eleven_items)
{
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2), "Click - Skyrell");
    const char *texts[] = {"Exit Skyrell", "View Alarms", "View US Advisories",
                           "View Local Advisories", "View Local Radar", "View Maps",
                           "View Neighborhood Skyrell", "View Neighborhood Aurevo!",
                           "Hide Skyrell", "View Skyrell", "Hide Menu"};
    // Menu items count from 1 and the array from 0. The empty text of item 12 below shows that the
    // menu ends at 11.
    for (int item = 1; item <= 11; item++)
        EXPECT_EQ(Systray_Test_item_text(TrayIconHandle2, item), texts[item - 1]);
    EXPECT_EQ(Systray_Test_item_text(TrayIconHandle2, 12), "");
}

TEST_F(Tray_toolbar, right_click_leaves_usable_only_the_one_of_hide_and_view_that_changes_something)
{
    Show_window();
    Systray_Test_click(TrayIconHandle2, EVENT_RIGHT_CLICK);
    EXPECT_EQ(Item_attr(9, ATTR_DIMMED), 0);
    EXPECT_EQ(Item_attr(10, ATTR_DIMMED), 1);
    // The menu is dismissed before the next right click, which has to work out the dimming afresh
    // for the hidden window.
    Systray_Test_choose(TrayIconHandle2, 0);
    ProcessSystemEvents();

    Hide_window();
    Systray_Test_click(TrayIconHandle2, EVENT_RIGHT_CLICK);
    EXPECT_EQ(Item_attr(9, ATTR_DIMMED), 1);
    EXPECT_EQ(Item_attr(10, ATTR_DIMMED), 0);
    Systray_Test_choose(TrayIconHandle2, 0);
    ProcessSystemEvents();
}

TEST_F(Tray_toolbar, the_menu_checks_only_the_current_view_however_it_was_chosen)
{
    Testseam_Fire_menu_item(MenuHandle, View_warning);              // menu bar
    Systray_Test_click(TrayIconHandle2, EVENT_RIGHT_CLICK);
    // Items 2 to 8 are the views. The view is changed outside the tray menu, so the check mark
    // must follow the current view and not the last tray choice.
    for (int item = 2; item <= 8; item++)
        EXPECT_EQ(Item_attr(item, ATTR_CHECKED), item == 4 ? 1 : 0) << "item " << item;
    Systray_Test_choose(TrayIconHandle2, 0);
    ProcessSystemEvents();

    Toolbar_Test_press(ToolbarHandle, 14);                           // "Alarms"
    Systray_Test_click(TrayIconHandle2, EVENT_RIGHT_CLICK);
    for (int item = 2; item <= 8; item++)
        EXPECT_EQ(Item_attr(item, ATTR_CHECKED), item == 2 ? 1 : 0) << "item " << item;
    Systray_Test_choose(TrayIconHandle2, 0);
    ProcessSystemEvents();
}

TEST_F(Tray_toolbar, view_items_show_the_window_first_then_switch_the_view)
{
    for (int item = 2; item <= 8; item++) {
        Hide_window();
        Choose(item);
        // The items run opposite to the view numbers: item 2 gives view 20 (alarms) and item 4
        // gives 18 (advisories).
        EXPECT_EQ(Menu, 22 - item) << "item " << item;
        EXPECT_TRUE(Panel_visible(PanelMenu)) << "item " << item;
        EXPECT_TRUE(Menu_item_checked(22 - item));
    }
    // Exactly one load, from item 5. Item 6 then shows the window while radar is still the current
    // view; a refresh at that point would add a second load.
    ASSERT_EQ(Visible_at_load().size(), 1u);
    EXPECT_EQ(Visible_at_load()[0], 1) << "the radar image loads in a visible window";
}

// A window shown from the menu is restored (a minimised one may be nowhere to see: the
// desktop need not have a taskbar), without a full refresh.
TEST_F(Tray_toolbar, after_the_close_box_view_and_view_items_show_the_window_restored_unrefreshed)
{
    Show_window();
    // Set to 1 beforehand so that the 0 below proves the choice cleared it. Dismissing the menu
    // leaves it at 1.
    Tray_flag = 1;
    Testseam_Fire_panel(PanelMenu, EVENT_CLOSE);
    EXPECT_FALSE(Panel_visible(PanelMenu));
    Choose(10);
    EXPECT_TRUE(Panel_visible(PanelMenu));
    // Closing left the window zoom at 1, minimised, so making the panel visible is not enough: the
    // zoom must go back to 0.
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WINDOW_ZOOM), 0);
    EXPECT_EQ(Calls_text(), "") << "no full refresh";
    EXPECT_EQ(Tray_flag, 0);

    Tray_flag = 1;
    Choose(9);
    EXPECT_FALSE(Panel_visible(PanelMenu));
    EXPECT_EQ(Tray_flag, 0);

    Choose(6);
    EXPECT_TRUE(Panel_visible(PanelMenu));
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WINDOW_ZOOM), 0);
}

TEST_F(Tray_toolbar, dismissing_the_menu_or_hide_menu_changes_nothing)
{
    Show_window();
    // 0 is a dismissed menu and 11 is "Hide Menu"; both must leave the window, view and flags as
    // they were.
    for (int item : {0, 11}) {
        Tray_flag = 1;
        Choose(item);
        EXPECT_TRUE(Panel_visible(PanelMenu));
        EXPECT_EQ(Menu, View_live);
        EXPECT_EQ(Tray_flag, 1);
        EXPECT_EQ(Quit, 0);
        EXPECT_EQ(Calls_text(), "");
    }
}

TEST_F(Tray_toolbar, exit_saves_the_settings_and_quits)
{
    Show_window();
    Choose(1);
    EXPECT_EQ(Quit, 1);
    EXPECT_FALSE(Panel_visible(PanelMenu));
    EXPECT_EQ(Record_recall(Uir_panel_menu, Setup_menu), 0);
}

TEST_F(Tray_toolbar, left_click_shows_a_hidden_window_refreshed_and_hides_a_visible_one)
{
    Hide_window();
    Tray_flag = 1;
    Systray_Test_click(TrayIconHandle2, EVENT_LEFT_CLICK);
    EXPECT_TRUE(Panel_visible(PanelMenu));
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WINDOW_ZOOM), 0);
    // A left click brings a full refresh with the window, whereas the menu's "View Skyrell" shows
    // it without one.
    EXPECT_EQ(Calls_text(), "banner logo metar warning sun brandicon");
    EXPECT_EQ(Tray_flag, 0);

    Tray_flag = 1;
    Systray_Test_click(TrayIconHandle2, EVENT_LEFT_CLICK);
    EXPECT_FALSE(Panel_visible(PanelMenu));
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WINDOW_ZOOM), 1);
    EXPECT_EQ(Tray_flag, 0);
}

TEST_F(Tray_toolbar, showing_the_window_makes_it_visible_before_the_refresh_loads_the_view)
{
    Menu = View_radar;
    Menu_callback();
    Hide_window();
    // Drops the load made by laying out the radar view, so the single entry expected below belongs
    // to the refresh.
    Visible_at_load().clear();
    Hide_panels(1);
    ASSERT_EQ(Visible_at_load().size(), 1u);
    EXPECT_EQ(Visible_at_load()[0], 1);
}

TEST_F(Tray_toolbar, without_a_notification_area_the_window_is_minimised_instead_of_hidden)
{
    // With no tray icon to click, a hidden window could not be brought back, so it has to stay
    // visible in minimised form.
    Tray_available = 0;
    Show_window();
    Testseam_Fire_panel(PanelMenu, EVENT_CLOSE);
    EXPECT_TRUE(Panel_visible(PanelMenu));
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WINDOW_ZOOM), 1);

    // Hides the panel directly, as it is before start-up shows it; Hide_panels(0) must then
    // display it, minimised.
    HidePanel(PanelMenu);
    Hide_panels(0);                               // what start-up does with Start_hidden set
    EXPECT_TRUE(Panel_visible(PanelMenu));
    EXPECT_EQ(Panel_int(PanelMenu, ATTR_WINDOW_ZOOM), 1);
}

TEST_F(Tray_toolbar, the_toolbar_buttons_run_their_menu_items)
{
    EXPECT_EQ(Toolbar_Test_count(ToolbarHandle), 19);
    const struct {
        int position;
        int view;
    } view_buttons[] = {{5, View_live},     {6, View_net},    {8, View_maps},
                        {9, View_radar},    {11, View_warning}, {13, View_alert},
                        {14, View_alarm}};
    for (const auto &button : view_buttons) {
        // Starts from a different view, because choosing the current one lays nothing out and the
        // press would prove nothing.
        Menu = button.view == View_live ? View_net : View_live;
        Menu_callback();
        Toolbar_Test_press(ToolbarHandle, button.position);
        EXPECT_EQ(Menu, button.view) << "button " << button.position;
        EXPECT_TRUE(Menu_item_checked(button.view)) << "button " << button.position;
    }
    // The last button pressed left the alarms view current. It loads no image, so the refresh
    // below records no map or radar call.
    Calls().clear();
    Toolbar_Test_press(ToolbarHandle, 3);                 // "Refresh"
    EXPECT_EQ(Calls_text(), "banner logo metar warning sun brandicon");
}

}  // namespace
