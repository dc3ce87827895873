// The web panes' progress table and the two meters it drives, and how the panes are set up.
#include "web_view_fixture.h"

#include <vector>

namespace {

using Progress_handler = int (*)(CAObjHandle, void *, int, int);

// A value put into Progress and Progress_max at one slot before the event is fired.
struct Slot_value {
    int slot;
    int progress;
    int progress_max;
};

struct Progress_case {
    const char *what;
    std::vector<Slot_value> before;     // the table before the event
    // The panes' handlers share one signature, so a single table can drive any of them.
    Progress_handler handler;
    int progress;
    int progress_max;
    double status;                      // the status bar's meter afterwards
    double page;                        // the map pane's meter afterwards; -1: not touched
    int browser;                        // map browser visible afterwards (it starts hidden)
};

// The status meter is the event's progress plus the progress of the slots, divided by the matching
// sum of maxima and held within 0 and 1. The event is stored in its slot first and so counts
// twice: 50 of 100 beside 10 of 40 gives 110 / 240 = 0.458. A progress of -1 is not stored, and
// slots with no progress are left out of both sums.
const Progress_case Progress_cases[] = {
    {"map alone at half", {}, ProgressChange, 50, 100, 0.5, 0.5, 0},
    {"map at half while the banner is at a quarter", {{6, 10, 40}}, ProgressChange, 50, 100,
     (50 + 50 + 10) / double(100 + 100 + 40), 0.5, 0},
    {"a slot with no progress keeps its maximum out of the sum", {{7, 0, 5000}}, ProgressChange,
     50, 100, 0.5, 0.5, 0},
    {"exactly 307200 keeps the map hidden", {}, ProgressChange, 307200, 1000000, 0.3072, 0.3072,
     0},
    {"one unit more shows it", {}, ProgressChange, 307201, 1000000, 0.307201, 0.307201, 1},
    {"0 of 0 empties the page meter and shows the map", {{1, 500, 1000}}, ProgressChange, 0, 0,
     0.0, 0.0, 1},
    {"-1 of 0 with every slot empty gives 0", {}, BannerChange, -1, 0, 0.0, -1, 0},
    {"a finished page's -1 never drives the meter below 0", {}, LogoChange, -1, 1000000, 0.0, -1,
     0},
    {"a finished page's stale values never drive it above full", {{6, 100, 100}}, RlogoChange,
     5, 0, 1.0, -1, 0},
    {"a completion leaves the table as it was", {{1, 1000000, 1000000}}, ProgressChange, -1,
     1000000, (1000000 - 1) / 2000000.0, -1, 0},
    {"the brand icon counts in its own slot", {{8, 30, 60}}, BrandiconChange, 20, 40,
     (20 + 20 + 30) / double(40 + 40 + 60), -1, 0},
    {"a page meter past its maximum stays full", {}, ProgressChange, 2000000, 1000000, 1.0, 1.0,
     1},
};

class Progress_meters : public Web_view_test {};

// The map's own meter follows the event alone, as progress over maximum, and stays as it was on
// -1. The map browser appears once progress passes 307200 or on 0 of 0.
TEST_F(Progress_meters, status_and_page_meters_follow_the_slot_table)
{
    for (const Progress_case &c : Progress_cases) {
        SCOPED_TRACE(c.what);
        // Clears the slots of the previous case, which would otherwise enter the sums of this one.
        Reset_display_state();
        for (const Slot_value &v : c.before) {
            Progress[v.slot] = v.progress;
            Progress_max[v.slot] = v.progress_max;
        }
        SetCtrlVal(PanelWebmap, Webmap_progress_display, -5.0);   // marks "not touched"
        // Hidden before the event, so an expected 0 means that the handler left it hidden.
        Set_map_browser_visible(0);
        // The handler is called directly, with no browser object and no callback data, and must
        // return 0.
        EXPECT_EQ(c.handler(0, nullptr, c.progress, c.progress_max), 0);
        EXPECT_NEAR(Meter(PanelStatus, Status_progress_display), c.status, 1e-9);
        if (c.page < 0)
            EXPECT_EQ(Meter(PanelWebmap, Webmap_progress_display), -5.0);
        else
            EXPECT_NEAR(Meter(PanelWebmap, Webmap_progress_display), c.page, 1e-9);
        EXPECT_EQ(Map_browser_visible(), c.browser == 1);
    }
}

// The slots are shared by the panes, so a handler that wrote to another's slot would distort the
// sums of the status meter.
TEST_F(Progress_meters, each_pane_writes_only_its_own_slot)
{
    struct Pane {
        Progress_handler handler;
        int slot;
    };
    const Pane panes[] = {{ProgressChange, 1}, {BrandiconChange, 2}, {BannerChange, 6},
                          {LogoChange, 7},     {RlogoChange, 8}};
    for (const Pane &pane : panes) {
        Reset_display_state();
        pane.handler(0, nullptr, 40, 80);
        // Goes through the whole table, not just the pane's slot, so that a stray write shows up
        // as well.
        for (int slot = 0; slot < Progress_slots; slot++) {
            EXPECT_EQ(Progress[slot], slot == pane.slot ? 40 : 0) << "slot " << slot;
            EXPECT_EQ(Progress_max[slot], slot == pane.slot ? 80 : 0) << "slot " << slot;
        }
        // 0 of 0 clears the progress and keeps the last maximum.
        pane.handler(0, nullptr, 0, 0);
        EXPECT_EQ(Progress[pane.slot], 0);
        EXPECT_EQ(Progress_max[pane.slot], 80);
    }
}

TEST_F(Progress_meters, the_five_panes_get_their_properties)
{
    // Both flags are checked on the live browser object, after the fixture has set the panes up.
    // The map and the banner have them off, while the two logos and the brand icon have them on.
    struct Expected {
        CAObjHandle *handle;
        int full_screen;
        int resizable;
    };
    const Expected panes[] = {{&WebmapHandle, VFALSE, VFALSE}, {&BannerHandle, VFALSE, VFALSE},
                              {&LogoHandle, VTRUE, VTRUE},     {&RlogoHandle, VTRUE, VTRUE},
                              {&BrandiconHandle, VTRUE, VTRUE}};
    for (const Expected &pane : panes) {
        // A positive handle shows that the pane's browser object was created; the property checks
        // below need one.
        EXPECT_GT(*pane.handle, 0);
        EXPECT_EQ(Browser_Full_screen(*pane.handle), pane.full_screen);
        EXPECT_EQ(Browser_Resizable(*pane.handle), pane.resizable);
        // Setting up a pane loads nothing: the web engine waits for a page.
        EXPECT_FALSE(Browser_Has_page(*pane.handle));
    }
}

}  // namespace
