// The main window's own behaviour: its close box hides it, its size is capped and its
// scroll bars follow from the size, and showing or hiding it goes through Hide_panels.
#include <algorithm>

#include "app/app.h"
#include "branding/branding.h"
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
// again, so it is only minimised then; the pages its panes kept while it was hidden are
// sent to them, to load when the user restores it.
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
    Load_kept_brand_pages();
}

// Where the status bar sits under the views (its place in the resource).
constexpr int Status_bar_top = 592;

// The status bar stays under the view: below the stations table when the table reaches past
// its place, so that it never covers the table's last rows (the window scrolls instead).
static void Place_status_bar(int view_bottom)
{
    SetPanelAttribute(PanelStatus, ATTR_TOP, std::max(Status_bar_top, view_bottom));
}

// Where the right pane sits beside the views (its place in the resource).
constexpr int Right_pane_left = 642;

// The stations view: the table is never taller than the room the window has for it (its rows
// scroll inside it), so the status bar stays in sight; the panel is as wide as the table, the
// right pane moves to the right of it, and the window may be wider than in the other views to
// hold both.
static bool Right_pane_set_aside = false;   // hidden for the stations table, shown again after

static int Net_needed_width()
{
    int table_left = 0, table_width = 0, panel_left = 0, pane_width = 0;
    GetCtrlAttribute(PanelNet, Net_table_display, ATTR_LEFT, &table_left);
    GetCtrlAttribute(PanelNet, Net_table_display, ATTR_WIDTH, &table_width);
    GetPanelAttribute(PanelNet, ATTR_LEFT, &panel_left);
    int panel_width = table_left + table_width + table_left;
    SetPanelAttribute(PanelNet, ATTR_WIDTH, panel_width);
    int pane_left = std::max(Right_pane_left, panel_left + panel_width);
    SetPanelAttribute(PanelRlogo, ATTR_LEFT, pane_left);
    if (PanelRlogo != 0)
        GetPanelAttribute(PanelRlogo, ATTR_WIDTH, &pane_width);
    // A screen too narrow for both (a large font) keeps the table whole: the pane steps aside.
    int screen_height = 0, screen_width = 0;
    bool room = GetScreenSize(&screen_height, &screen_width) != 0 ||
                pane_left + pane_width <= screen_width || pane_left == Right_pane_left;
    if (!room && PanelRlogo != 0 && !Right_pane_set_aside) {
        HidePanel(PanelRlogo);
        Right_pane_set_aside = true;
    }
    return std::max(Max_window_width, room ? pane_left + pane_width : pane_left);
}

static int Needed_width()
{
    if (Menu == View_net)
        return Net_needed_width();
    SetPanelAttribute(PanelRlogo, ATTR_LEFT, Right_pane_left);
    if (Right_pane_set_aside) {
        DisplayPanel(PanelRlogo);
        Right_pane_set_aside = false;
    }
    return Max_window_width;
}

void Reset_main_window_layout()
{
    Right_pane_set_aside = false;
}

static int Needed_height()
{
    if (Menu != View_net) {
        Place_status_bar(0);
        return Max_window_height;
    }
    int table_height = 0;
    int panel_top = 0;
    GetCtrlAttribute(PanelNet, Net_table_display, ATTR_HEIGHT, &table_height);
    constexpr int room = Max_window_height - Net_view_margin;
    if (table_height > room) {
        SetCtrlAttribute(PanelNet, Net_table_display, ATTR_HEIGHT, room);
        table_height = room;
    }
    SetPanelAttribute(PanelNet, ATTR_HEIGHT, table_height);
    GetPanelAttribute(PanelNet, ATTR_TOP, &panel_top);
    Place_status_bar(panel_top + table_height);
    return table_height + Net_view_margin;
}

static void Set_scroll_bars(int height, int width, int needed_height, int needed_width)
{
    bool too_low = height < needed_height;
    bool too_narrow = width < needed_width;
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

// Caps the window at what the view needs and sets its scroll bars; with widen, a window
// narrower than the view needs grows to it first.
static void Size_window(bool widen)
{
    int height = 0;
    int width = 0;
    GetPanelAttribute(PanelMenu, ATTR_HEIGHT, &height);
    GetPanelAttribute(PanelMenu, ATTR_WIDTH, &width);
    int needed_height = Needed_height();    // the table's height first: a cut table scrolls
    int needed_width = Needed_width();
    if (height > Max_window_height) {
        SetPanelAttribute(PanelMenu, ATTR_HEIGHT, Max_window_height);
        height = Max_window_height;
    }
    if (width > needed_width || (widen && width < needed_width)) {
        SetPanelAttribute(PanelMenu, ATTR_WIDTH, needed_width);
        width = needed_width;
    }
    Set_scroll_bars(height, width, needed_height, needed_width);
    SetPanelAttribute(PanelMenu, ATTR_PANEL_ACCEPTED_820, 4);
    SetPanelAttribute(PanelMenu, ATTR_PANEL_ACCEPTED_624, 1);
}

void Resize_panel()
{
    Size_window(false);
}

// On a change of view or of the stations table the window widens to hold the stations view (a
// user's own narrower size counts only until then); then it is capped as for any size.
void Fit_window_to_view()
{
    Size_window(Menu == View_net);
}
