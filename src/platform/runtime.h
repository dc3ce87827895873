// runtime: the one Qt application of the process, the UI-thread queue that download
// completions and cross-thread calls go through, and the popup depth.
//
// Provides:
//   - the QApplication, created on first use (the program's main never sees Qt);
//   - Runtime_Post_to_ui: run a function on the UI thread inside the next
//     ProcessSystemEvents that is not inside a popup;
//   - Runtime_Post_background: the same for background work (download completions), which
//     also runs inside an open popup once the program polls: a popup holds the user, never
//     the updates. Timer ticks go on likewise (userint). A message popup that a tick or a
//     completion raises is shown once that callback has returned, so no background callback
//     ever waits inside a popup and none is entered again while its own popup is open; the
//     same popup raised again while it waits or is open is not shown twice;
//   - Runtime_Popup_depth: > 0 while a popup is open;
//   - Runtime_Run_on_ui_thread: run now when on the UI thread, else post and wait;
//   - Runtime_Wait_for_work: the UI thread's idle wait, which ends with the next event or
//     posted work instead of polling;
//   - Runtime_Set_quit_request_handler: SIGTERM, SIGHUP and SIGINT (the session ending, Ctrl+C) run
//     the program's own quit command instead of killing the process; so does the Quit event
//     that Qt delivers when the session manager ends the session. Open popups are closed
//     as if cancelled first, later popups answer "cancelled" at once, and no new thread-pool
//     job or transfer starts (Runtime_Quit_requested).
//
// Differences from the original platform:
//   - completions from workers are queued here rather than posted as window messages; they
//     run inside ProcessSystemEvents, or inside a popup's own event loop once the program
//     polls (before that, start-up is never entered by them);
//   - a userint call from another thread runs on the UI thread while the caller waits (the
//     original's calls were usable from any thread); at quit a waiting worker is released;
//   - on X11 windows are drawn without the shared-memory extension unless the environment
//     says otherwise (see Runtime_Application).
#pragma once

#include <functional>
#include <string>

class QApplication;

QApplication *Runtime_Application();          // creates it on first call (UI thread)
// Deletes the application (UI thread), which runs the routines Qt modules registered for its
// end (the web engine's shutdown among them); a later call of Runtime_Application makes a
// new one. Widgets left are not deleted, only their windows closed.
void Runtime_End_application();
bool Runtime_On_ui_thread();
void Runtime_Post_to_ui(std::function<void()> work);
void Runtime_Post_background(std::function<void()> work);
void Runtime_Run_on_ui_thread(const std::function<void()> &work);   // blocks until done
// Runs what is posted and may run now: everything outside a popup; inside one, background
// work only, and that only once the program polls.
int Runtime_Drain_posted();
// Told by ProcessSystemEvents: the program polls, start-up is over.
void Runtime_Note_polling();
// Whether a tick or a completion may run now: outside a popup, or inside one once the
// program polls.
bool Runtime_Background_may_run();
// Runs a tick or a completion, then shows the message popups it raised (see below).
void Runtime_Run_background(const std::function<void()> &work);
// For MessagePopup: true when a tick or a completion is running, the popup is then kept to be
// shown after it (or dropped when the same popup, by key, already waits or is open).
bool Runtime_Defer_popup(const std::string &key, std::function<void()> show);
// On the UI thread: blocks until something arrives (a timer, input, a tray click, a signal,
// work posted from a worker) and handles the events that came, then returns; at once when
// posted work is already waiting or when the last pass of ProcessSystemEvents did anything
// (what it ran may have ended the polling loop, which must look before it sleeps). Posted
// work itself is left to Runtime_Drain_posted. Off the UI thread, or before the application
// exists, it returns false at once.
bool Runtime_Wait_for_work();
// Told by ProcessSystemEvents when its pass handled an event or ran posted work.
void Runtime_Note_work_done();
void Runtime_Popup_enter();
void Runtime_Popup_leave();
int Runtime_Popup_depth();

// Run at quit, before the QApplication goes: each hook aborts and joins what its module runs
// (download threads, sounds). Hooks run in reverse order of registration.
void Runtime_Add_shutdown_hook(std::function<void()> hook);
void Runtime_Run_shutdown_hooks();

// From the call on, SIGTERM, SIGHUP and SIGINT no longer end the process: the handler runs once per
// signal on the UI thread, as posted work inside ProcessSystemEvents (never inside a popup
// and never before the program polls), so it can save and quit as its own command does.
// Call on the UI thread; a second call replaces the handler.
void Runtime_Set_quit_request_handler(void (*handler)());
// True from the first quit request on (for the rest of the run).
bool Runtime_Quit_requested();
// What a quit signal (or the session manager's Quit event) does on the UI thread.
void Runtime_Request_quit();
void Runtime_Test_clear_quit_request();       // tests: as if no quit had been asked for
