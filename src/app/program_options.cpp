// The program options dialog, the start-with-session switch and the desktop balloon.
#include <cstdio>

#include "app/app.h"
#include "platform/registry.h"
#include "platform/userint.h"
#include "ui/menu_numbers.h"

constexpr int Balloon_title_shift = 16;

// The switch shows what the autostart entry holds, so a write that failed reads back as
// off. A value that does not fit the buffer cannot be read: the switch stays as it was.
static void Read_run_startup()
{
    char value[80];
    unsigned int size = 0;
    if (RegReadString(HKEY_LOCAL_MACHINE, Run_key_path, Run_value_name, value, sizeof value,
                      &size) != REG_no_error)
        return;
    Run_startup = size > 1 ? 1 : 0;
    SetCtrlVal(PanelProgram, Program_startup_display, Run_startup);
}

static void Apply_balloon()
{
    if (Balloon_sw) {
        Recall_balloon_panel();
        DisplayPanel(PanelBalloon);
        SetPanelAttribute(PanelBalloon, ATTR_FLOATING, Balloon_top == 1 ? -50 : 0);
    } else if (PanelBalloon > 0) {
        Save_balloon_panel();
        PanelBalloon = Discard_loaded_panel(PanelBalloon);
    }
}

void Get_program()
{
    Read_run_startup();
    GetCtrlVal(PanelProgram, Program_timer_display, &Update_timer);
    GetCtrlVal(PanelProgram, Program_hidden_display, &Start_hidden);
    GetCtrlVal(PanelProgram, Program_balloon_display, &Balloon_sw);
    SetCtrlAttribute(PanelProgram, Program_balloon_top_display, ATTR_DIMMED, Balloon_sw ? 0 : 1);
    GetCtrlVal(PanelProgram, Program_balloon_top_display, &Balloon_top);
    Apply_balloon();
}

void Program_menu(int, int, void *, int)
{
    Recall_program_panel();
    DisplayPanel(PanelProgram);
}

int Close_program(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Get_program();
    Save_program_panel();
    PanelProgram = Discard_loaded_panel(PanelProgram);
    return 0;
}

int Lauch_startup(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    GetCtrlVal(PanelProgram, Program_startup_display, &Run_startup);
    if (Run_startup == 1) {
        char command[300];
        snprintf(command, sizeof command, "%s/skyrell", Directory_name);
        RegWriteString(HKEY_LOCAL_MACHINE, Run_key_path, Run_value_name, command);
    } else {
        RegWriteString(HKEY_LOCAL_MACHINE, Run_key_path, Run_value_name, "");
    }
    Read_run_startup();
    return 0;
}

int Balloon_dim(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Get_program();
    Refresh_all();
    return 0;
}

int Balloon_callback(int panel, int event, void *, int, int)
{
    int top = 0;
    int title_shown = 0;
    GetPanelAttribute(panel, ATTR_TOP, &top);
    GetPanelAttribute(panel, ATTR_TITLEBAR_VISIBLE, &title_shown);
    if (event == EVENT_LEFT_CLICK && !title_shown) {
        SetPanelAttribute(panel, ATTR_TITLEBAR_VISIBLE, 1);
        SetPanelAttribute(panel, ATTR_TOP, top + Balloon_title_shift);
    } else if (event == EVENT_LOST_FOCUS) {
        Save_balloon_panel();
        if (title_shown) {
            SetPanelAttribute(panel, ATTR_TITLEBAR_VISIBLE, 0);
            SetPanelAttribute(panel, ATTR_TOP, top - Balloon_title_shift);
        }
    } else if (event == EVENT_CLOSE) {
        Save_balloon_panel();
        PanelBalloon = Discard_loaded_panel(PanelBalloon);
    }
    return 0;
}
