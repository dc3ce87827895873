// The seven views of the main window and the menu that selects them.
#include "app/app.h"
#include "platform/userint.h"
#include "ui/menu_numbers.h"

// Hides every view panel and the map pane except the one named.
static void Hide_views_except(int shown)
{
    const int view_panels[] = {PanelMaps, PanelWarning, PanelRadar, PanelAlert,
                               PanelAlarm, PanelNet,     PanelLive,  PanelWebmap};
    for (int panel : view_panels)
        if (panel != shown)
            HidePanel(panel);
}

// The views over the map pane keep its browser hidden until the new image has loaded; the
// pane's progress handler shows it again.
static void Hide_map_browser()
{
    SetCtrlAttribute(PanelWebmap, Browser_display, ATTR_VISIBLE, 0);
}

// The maps, radar and severe-weather views hide the other views but keep the map pane up:
// their choices sit over it.
static void Hide_other_views_keep_map_pane(int choices_panel)
{
    const int others[] = {PanelMaps, PanelWarning, PanelRadar, PanelAlert,
                          PanelAlarm, PanelNet,     PanelLive};
    for (int panel : others)
        if (panel != choices_panel)
            HidePanel(panel);
}

static void Show_view(int panel)
{
    Hide_views_except(panel);
    DisplayPanel(panel);
}

static void Lay_out_view()
{
    switch (Menu) {
    case View_live:
        Show_view(PanelLive);
        break;
    case View_net:
        Show_view(PanelNet);
        break;
    case View_maps:
        Schedule.update_map(0);
        Hide_other_views_keep_map_pane(PanelMaps);
        Hide_map_browser();
        DisplayPanel(PanelWebmap);
        DisplayPanel(PanelMaps);
        break;
    case View_radar:
        Schedule.update_nexrad(0);
        Hide_other_views_keep_map_pane(PanelRadar);
        Hide_map_browser();
        DisplayPanel(PanelWebmap);
        DisplayPanel(PanelRadar);
        break;
    case View_warning:
        Show_view(PanelWarning);
        break;
    case View_alert:
        Hide_map_browser();
        Schedule.severe_map_update();
        Hide_other_views_keep_map_pane(PanelAlert);
        DisplayPanel(PanelWebmap);
        DisplayPanel(PanelAlert);
        break;
    case View_alarm:
        Show_view(PanelAlarm);
        break;
    default:
        break;
    }
}

void Menu_callback()
{
    if (Menu != Menu_last) {
        Fit_window_to_view();
        Lay_out_view();
    }
    SetMenuBarAttribute(MenuHandle, Menu, ATTR_CHECKED, 1);
    if (Menu_last >= View_live && Menu_last <= View_alarm && Menu_last != Menu)
        SetMenuBarAttribute(MenuHandle, Menu_last, ATTR_CHECKED, 0);
    Menu_last = Menu;
}

void MenuCallback(int, int menuItem, void *, int)
{
    Menu = menuItem;
    Menu_callback();
}
