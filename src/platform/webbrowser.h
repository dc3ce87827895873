// webbrowser: the web panes, embedded in the placeholder of a "browser" control.
//
// Provides:
//   GetObjHandleFromActiveXCtrl, INET_IWebBrowser2SetFullScreen, INET_IWebBrowser2SetResizable,
//   INET_IWebBrowser2SetTop, INET_IWebBrowser2SetLeft, INET_IWebBrowser2Navigate,
//   INET_IWebBrowser2Refresh, INET_DWebBrwsrEvnts2RegOnProgressChange, CA_DefaultValueVariant
//
// Differences from the original platform:
//   - backed by Qt WebEngine, which lives in a module of its own (libskyrell-webpane.so,
//     beside the executable) opened when a pane's window is first on screen with an address
//     to load: a program that stays hidden in the tray never loads the engine. Every pane
//     shares one in-memory web profile and one renderer process;
//   - a Navigate on a pane that has no page yet is kept while the pane's window is hidden or
//     minimised: the pane loads the address it was last given when the window is shown or
//     restored, whether its own panel is shown or not (a pane on a panel that is never
//     shown loads off screen; a Refresh meanwhile changes nothing), and until then it
//     reports no progress. Once a pane has its page, Navigate and Refresh load at once, shown
//     or not. Handles, properties and progress handlers work the same before and after;
//   - when the module cannot be opened the panes stay empty and report no progress;
//   - a page that fails to load (no answer, or an answer of status 400 or more) is replaced by
//     a plain "Not available" page of the pane's own, not the web engine's error page; its
//     load reports progress like any other. Refresh asks for the address last given: it
//     reloads the page when that is the page shown, and loads the address otherwise (after a
//     failure, or while that address is still loading), so it never brings back an older page;
//   - FullScreen and Resizable are stored and have no visible effect. Top and Left place the
//     page inside the control, which clips it: negative values shift the page up and left
//     (its first pixels are hidden) while its right and bottom edges stay at the control's.
//     Pages get the original control's default margins (15 pixels above, 10 beside; a page's
//     own styles win), so that the offsets take away what they were meant to. An image alone
//     (a map, a radar picture) is shown whole, its corner at the control's corner, on white
//     and without scroll bars, whatever the offsets;
//   - pages are drawn without OpenGL (Qt Quick's software adaptation, the engine composing
//     in software), so no OpenGL driver is loaded for them;
//   - Navigate takes a text address; blanks inside it are sent as %20 and blanks around it
//     are dropped. The flags, target frame, post data and headers must be the default
//     (CA_DefaultValueVariant()); anything else is refused;
//   - progress is reported in the original's units: load start (0, 1000000), each step
//     (percent x 10000, 1000000), completion (-1, 1000000) then (0, 0), the completion also
//     when the load failed. Every event is queued to the UI thread's event loop, so none is
//     ever delivered inside Navigate or Refresh;
//   - a handle ends with its control: once the control's panel is discarded, calls on the
//     handle answer BROWSER_invalid_handle and events still on their way are dropped;
//   - the error-information argument is accepted and never filled.
//   Processes running as root need QTWEBENGINE_DISABLE_SANDBOX=1 in their environment; this
//   module never sets it.
#pragma once

#include <string>

// ---- result codes
constexpr int BROWSER_no_error = 0;
constexpr int BROWSER_invalid_handle = -1;   // unknown handle, or its control is gone
constexpr int BROWSER_bad_argument = -2;     // null address, a non-default variant

// A handle of a web pane (an int > 0).
using CAObjHandle = int;
// Error details of the original calls; never filled here, pass nullptr.
struct ERRORINFO;
// The optional arguments of Navigate: only the default ("not given") exists here.
struct CA_variant {
    bool is_default = true;
};
inline CA_variant CA_DefaultValueVariant() { return CA_variant{}; }

// Truth values of the properties, as the original passes them.
constexpr int VTRUE = -1;
constexpr int VFALSE = 0;

// The progress handler: the pane's handle, the data given at registration, progress and
// progressMax as described above. Its result is ignored.
using Browser_progress_callback = int (*)(CAObjHandle handle, void *callbackData, int progress,
                                          int progressMax);

// The pane in control `control` of `panel` (a control of kind CTRL_WEB_BROWSER). Asking
// twice for the same control gives the same handle.
int GetObjHandleFromActiveXCtrl(int panel, int control, CAObjHandle *handle);

int INET_IWebBrowser2SetFullScreen(CAObjHandle handle, ERRORINFO *errorInfo, int fullScreen);
int INET_IWebBrowser2SetResizable(CAObjHandle handle, ERRORINFO *errorInfo, int resizable);
int INET_IWebBrowser2SetTop(CAObjHandle handle, ERRORINFO *errorInfo, int top);
int INET_IWebBrowser2SetLeft(CAObjHandle handle, ERRORINFO *errorInfo, int left);

// Starts loading url and returns at once.
int INET_IWebBrowser2Navigate(CAObjHandle handle, ERRORINFO *errorInfo, const char *url,
                              CA_variant flags, CA_variant targetFrameName, CA_variant postData,
                              CA_variant headers);
// Loads the address last given again; nothing happens before the first Navigate.
int INET_IWebBrowser2Refresh(CAObjHandle handle, ERRORINFO *errorInfo);

// Registers (enable != 0) or removes (enable == 0) the pane's progress handler; one per
// pane, a new registration replaces the old. *callbackId (may be null) receives the handle.
int INET_DWebBrwsrEvnts2RegOnProgressChange(CAObjHandle handle,
                                            Browser_progress_callback callback,
                                            void *callbackData, int enable, int *callbackId);

// ---- for the platform layer and tests
bool Browser_Has_page(CAObjHandle handle);          // a view exists (shown with an address)
std::string Browser_Current_url(CAObjHandle handle); // the address last asked for, encoded
// Loads and reloads handed to the engine so far: a call that loads nothing leaves it as it was.
int Browser_Loads(CAObjHandle handle);
bool Browser_Showing_fallback(CAObjHandle handle);   // "Not available" stands in for the page
const void *Browser_Profile(CAObjHandle handle);     // the view's web profile, or null
bool Browser_Engine_loaded();                        // the web-engine module is open
// At quit, before the application ends (QuitUserInterface): every pane's page, then the
// shared profile. The panes are empty afterwards; the engine stops with the application.
void Browser_Release_engine();
int Browser_Full_screen(CAObjHandle handle);         // the stored properties
int Browser_Resizable(CAObjHandle handle);
// Where the page lies in its control (left and top may be negative); an error while the
// pane has no view.
int Browser_Page_rect(CAObjHandle handle, int *left, int *top, int *width, int *height);
