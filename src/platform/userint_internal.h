// userint_internal: what the other modules of the platform layer need from userint.
// Not for the system's own code (src/app and the other subsystems never include it).
#pragma once

#include <string>
#include <vector>

class QWidget;
class QMainWindow;

// The window of a top-level panel (nullptr for a child panel or a bad handle).
QMainWindow *Userint_Panel_window(int panel);
// The main window: the first top-level panel that is not a dialog (nullptr while none is
// loaded). Dialogs and popups are transient for it, so they open in front of it.
QMainWindow *Userint_Main_window();
// The window a popup opens from: the dialog shown last that is still open, else the main
// window. The popup is transient for it and gives the focus back to it when it closes.
QMainWindow *Userint_Popup_owner();
// Makes a dialog panel's window a dialog to the window manager (before it is first shown).
void Userint_Make_dialog(int panel);
// Whether a window is minimised, as the program set it or the window manager did (the window
// manager is asked a moment later than the program sets it).
bool Userint_Window_minimised(const QWidget *window);
// The widget that holds a panel's controls (a child panel's own widget).
QWidget *Userint_Panel_widget(int panel);
// The widget of one control (nullptr when unknown).
QWidget *Userint_Ctrl_widget(int panel, int control);
// The panel that owns a menu bar handle (0 when unknown).
int Userint_Menu_bar_panel(int menuBar);
// Runs the callback bound to a menu-bar item, as choosing it would (toolbar, tray, tests).
void Userint_Run_menu_item(int menuBar, int item);
// Where LoadPanel looks for a resource file named by a relative path: the given folder, or
// the program folder again for nullptr or "". An absolute file name is always used as is.
// For tests, which keep their resource files in a temporary folder.
void Userint_Set_resource_folder(const char *folder);
// Resource number a panel was loaded from (0 for NewPanel panels and bad handles).
int Userint_Panel_resource(int panel);

// ---- panel state: a snapshot of every control's value and every list's items
struct Userint_item_state {
    std::string label;
    std::string value;
    bool value_is_text = false;
};
struct Userint_ctrl_state {
    int control = 0;             // control number
    int kind = 0;                // CTRL_* kind
    std::string value;           // numbers written with full precision ("%.17g")
    bool value_is_text = false;
    bool has_items = false;      // list box or ring
    std::vector<Userint_item_state> items;
    int selected = -1;           // list box or ring: selected index, -1 none
};
std::vector<Userint_ctrl_state> Userint_Snapshot(int panel);
// Applies a snapshot: controls not in it and controls of another kind are left as they are.
int Userint_Apply_snapshot(int panel, const std::vector<Userint_ctrl_state> &state);
