// The tray icon's menu and clicks.
#include <cstdio>

#include "app/app.h"
#include "branding/branding.h"
#include "platform/systray.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "trayicon/trayicon.h"


constexpr int Tray_exit_item = 1;
constexpr int Tray_first_view_item = 2;     // items 2 to 8 select view 22 minus the item
constexpr int Tray_last_view_item = 8;
constexpr int Tray_hide_item = 9;
constexpr int Tray_show_item = 10;
constexpr int Tray_close_menu_item = 11;
constexpr int Tray_view_offset = 22;

void Install_tray_icon()
{
    char text[300];
    Form_tray_own_tooltip(text, sizeof text);
    InstallSysTrayIcon("", text, TaskbarIconCB, &TrayIconHandle2);
    Tray_available = Systray_Available();

    snprintf(Branding_icon, sizeof Branding_icon, "%s/default.ico", Directory_name);
    long size = 0;
    if (CVI_GetFileSize(Branding_icon, &size) < 0)
        snprintf(Branding_icon, sizeof Branding_icon, "%s/icons/skyrell.ico", Directory_name);
    SetTrayIconAttr(TrayIconHandle2, ATTR_TRAY_ICON_FILE, Branding_icon);

    AttachTrayIconMenu(TrayIconHandle2);
    const char *title = BrandData.application_title;
    const char *formats[] = {"Exit %s", "View Alarms", "View US Advisories",
                             "View Local Advisories", "View Local Radar", "View Maps",
                             "View Neighborhood Skyrell", "View Neighborhood Aurevo!",
                             "Hide %s", "View %s", "Hide Menu"};
    for (const char *format : formats) {
        snprintf(text, sizeof text, format, title);
        InsertTrayIconMenuItem(TrayIconHandle2, text, nullptr);
    }
}

// Exactly one of "Hide" and "View" is usable: the one that changes something.
static void Prepare_menu(int window_visible)
{
    SetTrayIconMenuAttr(TrayIconHandle2, ATTR_VISIBLE, 1);
    SetTrayIconMenuItemAttr(TrayIconHandle2, Tray_show_item, ATTR_DIMMED, window_visible ? 1 : 0);
    SetTrayIconMenuItemAttr(TrayIconHandle2, Tray_hide_item, ATTR_DIMMED, window_visible ? 0 : 1);
    for (int item = Tray_first_view_item; item <= Tray_last_view_item; item++)
        SetTrayIconMenuItemAttr(TrayIconHandle2, item, ATTR_CHECKED, 0);
    int item = Tray_view_offset - Menu;
    if (item >= Tray_first_view_item && item <= Tray_last_view_item)
        SetTrayIconMenuItemAttr(TrayIconHandle2, item, ATTR_CHECKED, 1);
}

// The window shown from the tray menu is restored: a window that is only a taskbar entry
// (and the desktop may have no taskbar) would not be what the user asked for. No full
// refresh runs; the brand pages kept while it was hidden load now.
static void Show_window_from_menu()
{
    SetPanelAttribute(PanelMenu, ATTR_WINDOW_ZOOM, 0);
    SetPanelAttribute(PanelMenu, ATTR_VISIBLE, 1);
    Load_kept_brand_pages();
}

static void Run_item(int item)
{
    if (item == Tray_exit_item) {
        Quit_program_callback();
    } else if (item >= Tray_first_view_item && item <= Tray_last_view_item) {
        // The window is shown first, so the view's web panes load at once.
        Show_window_from_menu();
        Menu = Tray_view_offset - item;
        Menu_callback();
    } else if (item == Tray_hide_item) {
        SetPanelAttribute(PanelMenu, ATTR_VISIBLE, 0);
        Tray_flag = 0;
    } else if (item == Tray_show_item) {
        Show_window_from_menu();
        Tray_flag = 0;
    } else if (item == Tray_close_menu_item) {
        SetTrayIconMenuAttr(TrayIconHandle2, ATTR_VISIBLE, 0);
    }
}

int TaskbarIconCB(int, int event, int eventData)
{
    // A minimised window reads as visible but is out of sight: the tray brings it back
    // rather than hiding it further.
    int visible = 0;
    int minimised = 0;
    GetPanelAttribute(PanelMenu, ATTR_VISIBLE, &visible);
    GetPanelAttribute(PanelMenu, ATTR_WINDOW_ZOOM, &minimised);
    int on_screen = visible && minimised != 1;
    if (event == EVENT_LEFT_CLICK) {
        Hide_panels(!on_screen);
        Tray_flag = 0;
    } else if (event == EVENT_RIGHT_CLICK) {
        Prepare_menu(visible);
    } else if (event == Tray_menu_item_event) {
        SetTrayIconMenuAttr(TrayIconHandle2, ATTR_VISIBLE, 0);
    }
    if (eventData >= Tray_exit_item && eventData <= Tray_close_menu_item)
        Run_item(eventData);
    return 0;
}
