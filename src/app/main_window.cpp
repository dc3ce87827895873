// The main window's own behaviour: its close box hides it, its size is capped and its
// scroll bars follow from the size, and showing or hiding it goes through Hide_panels.
#include "app/app.h"
#include "platform/userint.h"
#include "ui/menu_numbers.h"

void Quit_program_callback()
{
    HidePanel(PanelMenu);
    Save_active_panels();
    Quit = 1;
}

void Quit_program(int, int, void *, int)
{
    Quit_program_callback();
}

int Close_menu_callback(int panel, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        Hide_panels(0);
    else if (event == EVENT_PANEL_SIZE)
        Resize_panel();
    return 0;
}

// The window is made visible before the refresh, so the web panes it reloads are shown
// and load at once. Without a notification area a hidden window could never be reached
// again, so it is only minimised then.
void Hide_panels(int show)
{
    SetPanelAttribute(PanelMenu, ATTR_WINDOW_ZOOM, 1);
    if (show == 1) {
        SetPanelAttribute(PanelMenu, ATTR_WINDOW_ZOOM, 0);
        SetPanelAttribute(PanelMenu, ATTR_VISIBLE, 1);
        Refresh_all();
        return;
    }
    SetPanelAttribute(PanelMenu, ATTR_VISIBLE, Tray_available ? 0 : 1);
}

static int Needed_height()
{
    if (Menu != View_net)
        return Max_window_height;
    int table_height = 0;
    GetCtrlAttribute(PanelNet, Net_table_display, ATTR_HEIGHT, &table_height);
    SetPanelAttribute(PanelNet, ATTR_HEIGHT, table_height);
    return table_height + Net_view_margin;
}

static void Set_scroll_bars(int height, int width, int needed)
{
    bool too_low = height < needed;
    bool too_narrow = width < Max_window_width;
    if (!too_low && too_narrow) {
        SetPanelAttribute(PanelMenu, ATTR_SCROLL_BARS, 1);
        SetPanelAttribute(PanelMenu, ATTR_VSCROLL_OFFSET, 0);
    } else if (too_low && !too_narrow) {
        SetPanelAttribute(PanelMenu, ATTR_SCROLL_BARS, 2);
        SetPanelAttribute(PanelMenu, ATTR_HSCROLL_OFFSET, 0);
    } else if (too_low && too_narrow) {
        SetPanelAttribute(PanelMenu, ATTR_SCROLL_BARS, 3);
    } else {
        SetPanelAttribute(PanelMenu, ATTR_SCROLL_BARS, 0);
        SetPanelAttribute(PanelMenu, ATTR_HSCROLL_OFFSET, 0);
        SetPanelAttribute(PanelMenu, ATTR_VSCROLL_OFFSET, 0);
    }
}

void Resize_panel()
{
    int height = 0;
    int width = 0;
    GetPanelAttribute(PanelMenu, ATTR_HEIGHT, &height);
    GetPanelAttribute(PanelMenu, ATTR_WIDTH, &width);
    if (height > Max_window_height) {
        SetPanelAttribute(PanelMenu, ATTR_HEIGHT, Max_window_height);
        height = Max_window_height;
    }
    if (width > Max_window_width) {
        SetPanelAttribute(PanelMenu, ATTR_WIDTH, Max_window_width);
        width = Max_window_width;
    }
    Set_scroll_bars(height, width, Needed_height());
    SetPanelAttribute(PanelMenu, ATTR_PANEL_ACCEPTED_820, 4);
    SetPanelAttribute(PanelMenu, ATTR_PANEL_ACCEPTED_624, 1);
}
