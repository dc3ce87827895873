// The tests' windows are managed as a user's are: a test program run on a display without a
// window manager starts openbox on it for its run (test.sh starts one for the whole suite),
// and the tests read what the window manager reads from the X server, not Qt's own view of
// the windows: map state, WM_STATE, WM_TRANSIENT_FOR, the window type and state, the
// stacking order and the active window.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A window manager announces itself on the root window (_NET_SUPPORTING_WM_CHECK, pointing at
// a window of its own that still exists).
bool Window_manager_running();

// Starts openbox when the X display has no window manager and SKYRELL_TEST_NO_WM is not set;
// it is stopped at the end of the test program. Waits until it manages the display.
void Start_window_manager_for_tests();
void Stop_window_manager_for_tests();

// What the window manager reads of one top-level window (its client window, as Qt's winId).
struct X_window_view {
    bool viewable = false;                // mapped, and on screen
    std::string wm_state;                 // "Normal", "Iconic", or "" when withdrawn
    unsigned long transient_for = 0;      // WM_TRANSIENT_FOR, 0 when none
    std::vector<std::string> types;       // _NET_WM_WINDOW_TYPE, e.g. "_NET_WM_WINDOW_TYPE_DIALOG"
    std::vector<std::string> states;      // _NET_WM_STATE, e.g. "_NET_WM_STATE_HIDDEN"
    std::vector<std::string> actions;     // _NET_WM_ALLOWED_ACTIONS, set by the window manager
};
X_window_view X_view(unsigned long window);
// The window's type as the window manager takes it: the first one listed (the others are
// fallbacks for managers that do not know it); "" when none.
inline std::string X_window_type(const X_window_view &view)
{
    return view.types.empty() ? std::string() : view.types.front();
}

// The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
std::vector<unsigned long> X_stacking();
// Where a window is in that order (-1 when the window manager does not list it).
int X_stack_position(unsigned long window);
// The window with the keyboard focus as the window manager says (_NET_ACTIVE_WINDOW).
unsigned long X_active_window();
// A program's managed windows whose title starts with title (_NET_WM_PID and WM_NAME).
std::vector<unsigned long> X_windows_of(int pid, const std::string &title);

// As a user does through the window manager: minimise a window (its button), restore it
// (a taskbar's entry or the window list).
void X_minimise(unsigned long window);
void X_restore(unsigned long window);

// Runs the event loop of the test program until condition holds; false when the seconds
// pass first. The window manager answers asynchronously.
bool X_wait(const std::function<bool()> &condition, int seconds = 15);
// Runs the event loop for a while: what the program still had to tell the window manager
// about a window it just showed (its activation) is told, as a user's pause would allow.
void X_settle(int milliseconds = 300);
