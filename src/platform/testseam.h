// testseam: what tests use to act as the user and to read what the program showed.
//
// In-process tests call these directly. For a program run as a process, the environment
// variable SKYRELL_TEST_LOG names a file: popups, opened addresses, launched programs and
// played sounds are then appended to it as one line each and not shown or executed
//   popup<TAB>title<TAB>text   open<TAB>address   launch<TAB>command   sound<TAB>path
//   beep<TAB>path (a sound file that could not be played)
// and popups take their default answer (OK, Yes, Cancel for file and folder choosers). With
// SKYRELL_TEST_SHOW_POPUPS also set, popups are logged and then shown for real.
// Inside a field a line end, a tab and a backslash are written as \n, \t and \\.
//
// The original platform has nothing like it: it exists so that tests can drive the program.
#pragma once

#include <string>
#include <vector>

// ---- the log file of SKYRELL_TEST_LOG
bool Testseam_Logging();                                       // SKYRELL_TEST_LOG is set
void Testseam_Log(const char *kind, const std::string &first, const std::string &second = {});

// ---- in-process answers to popups. While answering is on, popups are not shown: each takes
// the next queued answer, or its default when the queue is empty, and is recorded.
struct Popup_record {
    std::string kind;      // "message", "confirm", "prompt", "file", "dir"
    std::string title;
    std::string text;
};
struct Popup_answer {
    int result = 0;        // ConfirmPopup 1/0; FileSelect/DirSelect > 0 chosen, 0 none
    std::string text;      // prompt response, chosen path
};
void Testseam_Answer_popups(bool on);
void Testseam_Queue_popup_answer(const Popup_answer &answer);
std::vector<Popup_record> Testseam_Popups_shown();             // since the last clear
void Testseam_Clear_popups();
// Optional hook run while a popup "is open" (after it is recorded, before it answers), so a
// test can check what happens to ticks and completions in that state.
void Testseam_Set_popup_hook(void (*hook)());
// For userint's popups: true when the seam answers this popup instead of a dialog. It then
// counts as an open popup while it is recorded, logged and the hook runs; *answer holds the
// queued answer, or stays as the caller preset it (the default) when the queue is empty.
bool Testseam_Take_popup(const Popup_record &shown, Popup_answer *answer);

// ---- acting as the user: the callbacks run as if the user had done it
int Testseam_Fire_control(int panel, int control, int event, int eventData1 = 0,
                          int eventData2 = 0);
int Testseam_Fire_panel(int panel, int event, int eventData1 = 0, int eventData2 = 0);
void Testseam_Fire_menu_item(int menuBar, int item);
void Testseam_Fire_timer_ticks(int panel);     // ticks every timer control of the panel once
// A user edit: sets the value and fires EVENT_COMMIT, as typing then leaving the field does.
int Testseam_User_sets_value(int panel, int control, const char *value);

// ---- reading what was shown
std::string Testseam_Ctrl_text(int panel, int control);        // what the control displays
