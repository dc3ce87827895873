// The five web panes of the main window and the progress meters they drive: every pane
// reports into one table of slots, from which the status bar's meter is computed; the map
// pane also drives its own page meter and decides when its browser shows again.
#include "display/display.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/shell.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Slot_webmap = 1;
constexpr int Slot_brandicon = 2;
constexpr int Slot_banner = 6;
constexpr int Slot_logo = 7;
constexpr int Slot_rlogo = 8;

struct Pane_setup {
    const int *panel;
    CAObjHandle *handle;
    Browser_progress_callback handler;
    int full_screen;
    int resizable;
    int top;
    int left;
    bool handler_first;             // the map pane takes its handler before its properties
};

// In the order they are set up; the negative Top and Left trim the pages' own margins.
const Pane_setup Panes[] = {
    {&PanelWebmap, &WebmapHandle, ProgressChange, VFALSE, VFALSE, -25, -15, true},
    {&PanelBanner, &BannerHandle, BannerChange, VFALSE, VFALSE, -15, -10, false},
    {&PanelLogo, &LogoHandle, LogoChange, VTRUE, VTRUE, -15, -10, false},
    {&PanelRlogo, &RlogoHandle, RlogoChange, VTRUE, VTRUE, -15, -10, false},
    {&PanelBrandicon, &BrandiconHandle, BrandiconChange, VTRUE, VTRUE, -17, -12, false},
};

void Register_handler(const Pane_setup &pane)
{
    INET_DWebBrwsrEvnts2RegOnProgressChange(*pane.handle, pane.handler, nullptr, 1, nullptr);
}

void Set_properties(const Pane_setup &pane)
{
    INET_IWebBrowser2SetFullScreen(*pane.handle, nullptr, pane.full_screen);
    INET_IWebBrowser2SetResizable(*pane.handle, nullptr, pane.resizable);
    INET_IWebBrowser2SetTop(*pane.handle, nullptr, pane.top);
    INET_IWebBrowser2SetLeft(*pane.handle, nullptr, pane.left);
}

// The meters run from 0 to 1. A pane reports -1 when its page is complete, and a finished
// page's values stay in the sums, so a raw ratio can leave that range: it is held inside it.
double Meter_value(double ratio)
{
    if (std::isnan(ratio) || ratio < 0.0)
        return 0.0;
    return ratio > 1.0 ? 1.0 : ratio;
}

// A negative progress (the page is complete) leaves the table as it is; a maximum of 0
// clears the slot's progress and keeps its last maximum.
void Store_progress(int slot, int progress, int progressMax)
{
    if (progress < 0)
        return;
    if (progressMax == 0) {
        Progress[slot] = 0;
    } else {
        Progress[slot] = progress;
        Progress_max[slot] = progressMax;
    }
}

// The overall meter counts the event's own values once more besides the slots, and a slot's
// maximum only while that slot has progress.
void Show_overall_progress(int progress, int progressMax)
{
    double sum = progress;
    double most = progressMax;
    for (int slot = 1; slot < Progress_slots; slot++) {
        sum += Progress[slot];
        if (Progress[slot] != 0)
            most += Progress_max[slot];
    }
    SetCtrlVal(PanelStatus, Status_progress_display, most == 0 ? 0.0 : Meter_value(sum / most));
}

int Pane_progress(int slot, int progress, int progressMax)
{
    Store_progress(slot, progress, progressMax);
    Show_overall_progress(progress, progressMax);
    return 0;
}

}  // namespace

void Setup_web_panes()
{
    for (const Pane_setup &pane : Panes) {
        GetObjHandleFromActiveXCtrl(*pane.panel, Browser_display, pane.handle);
        if (pane.handler_first)
            Register_handler(pane);
        Set_properties(pane);
        if (!pane.handler_first)
            Register_handler(pane);
    }
}

void Update_web_image(int refresh, const char *url)
{
    if (refresh) {
        INET_IWebBrowser2Refresh(WebmapHandle, nullptr);
        return;
    }
    // The map pane shows the service's images only: no file, no script, no other scheme.
    if (!url || !Shell_Is_web_address(url)) {
        std::fprintf(stderr, "skyrell: not a web address, not shown: %s\n", url ? url : "");
        return;
    }
    INET_IWebBrowser2Navigate(WebmapHandle, nullptr, url, CA_DefaultValueVariant(),
                              CA_DefaultValueVariant(), CA_DefaultValueVariant(),
                              CA_DefaultValueVariant());
}

void Set_map_browser_visible(int visible)
{
    SetCtrlAttribute(PanelWebmap, Browser_display, ATTR_VISIBLE, visible);
}

// The map pane: besides the common sums, its own page meter, and its browser shows again
// once enough of a new image has come, or when the pane reports 0 of 0 (nothing to load).
int ProgressChange(CAObjHandle, void *, int progress, int progressMax)
{
    if (progress >= 0) {
        if (progressMax == 0) {
            SetCtrlVal(PanelWebmap, Webmap_progress_display, 0.0);
        } else {
            SetCtrlVal(PanelWebmap, Webmap_progress_display,
                       Meter_value(static_cast<double>(progress) / progressMax));
            if (progress > Map_show_progress)
                Set_map_browser_visible(1);
        }
    }
    if (progress == 0 && progressMax == 0)
        Set_map_browser_visible(1);
    return Pane_progress(Slot_webmap, progress, progressMax);
}

int BannerChange(CAObjHandle, void *, int progress, int progressMax)
{
    return Pane_progress(Slot_banner, progress, progressMax);
}

int LogoChange(CAObjHandle, void *, int progress, int progressMax)
{
    return Pane_progress(Slot_logo, progress, progressMax);
}

int RlogoChange(CAObjHandle, void *, int progress, int progressMax)
{
    return Pane_progress(Slot_rlogo, progress, progressMax);
}

int BrandiconChange(CAObjHandle, void *, int progress, int progressMax)
{
    return Pane_progress(Slot_brandicon, progress, progressMax);
}

// ---- codes that go into image addresses

namespace {

// The names the reports give the kinds, in the order of Image_code_kind.
const char *const Image_code_kind_names[Image_code_kinds] = {"map", "country", "region",
                                                              "radar site", "radar region"};

bool Code_character(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
}

}  // namespace

bool Image_code_usable(Image_code_kind kind, const char *code)
{
    bool usable = code != nullptr;
    for (const char *c = code; usable && *c; c++)
        usable = Code_character(*c);
    Refused_code &entry = Refused_codes[kind];
    if (usable) {
        entry.reported = false;
        return true;
    }
    // Reported when it first appears, not on every reload that meets it again.
    char shown[64];
    std::snprintf(shown, sizeof shown, "%s", code ? code : "");
    if (entry.reported && std::strcmp(entry.code, shown) == 0)
        return false;
    std::fprintf(stderr, "skyrell: %s code \"%s\" is not usable; no image requested\n",
                 Image_code_kind_names[kind], shown);
    std::snprintf(entry.code, sizeof entry.code, "%s", shown);
    entry.reported = true;
    return false;
}
