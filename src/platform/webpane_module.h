// The interface between webbrowser and the module that holds the web engine.
//
// The web engine is the heaviest part of the program: linked in, it costs tens of megabytes
// at start-up, before any pane is shown. So webbrowser keeps
// the panes' records and the module (libskyrell-webpane.so, beside the executable) is opened
// only when a pane is first shown with a page to load. Only this plain table of functions
// crosses the boundary; no web-engine type does.
#pragma once

class QWidget;

namespace webpane {

constexpr int Module_version = 4;
constexpr char Module_file[] = "libskyrell-webpane.so";
constexpr char Module_entry[] = "Skyrell_webpane_module";

// Called on the UI thread, from the page's own signals, in percent units turned into the
// original control's: (0, max) at the start, (percent x 10000, max) per step, then at the
// end, also of a failed load, (-1, max) and (0, 0).
using Progress_sink = void (*)(int handle, int progress, int progressMax);
// Called on the UI thread when a load fails (no answer, or an answer of status 400 or more),
// with the encoded address that failed.
using Failure_sink = void (*)(int handle, const char *encoded_url);

struct Module_api {
    int version;   // Module_version of the module's build
    // A page view, child of frame, in the one profile every pane shares; not yet shown.
    QWidget *(*create_view)(QWidget *frame, int handle, Progress_sink progress,
                            Failure_sink failure);
    void (*load)(QWidget *view, const char *encoded_url);
    void (*show_html)(QWidget *view, const char *html);   // a page of the program's own
    // The address once more: a reload when the page shown is that address, else a load of it.
    // A reload would bring back the page shown, and drop a load of the address still under
    // way or the program's own page standing in for a failed one.
    void (*refresh)(QWidget *view, const char *encoded_url);
    const void *(*profile_of)(QWidget *view);   // identifies the profile (tests)
    // Ends the shared profile at quit; every view must be deleted before.
    void (*release)();
};

using Module_entry_function = const Module_api *(*)();

}  // namespace webpane
