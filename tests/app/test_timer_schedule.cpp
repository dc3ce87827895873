// The timer schedule: what each tick starts, for a given update interval, sequence of
// minutes and days and on-line pattern; and the full refresh and the update of all feeds.
#include "app_fixture.h"

namespace {

// One call of the timer callback: the clock and connection it finds, and what it must record.
// Ticks of a case share the state the earlier ones left, so their order matters and a tick cannot
// be moved or dropped alone.
struct Tick {
    int day;
    int minute;
    bool online;
    const char *expected;          // the calls of this tick, in order
    // False leaves the downloads running into the next tick, which must not start them again. In
    // the real-time case the second tick starts "metar fav1 fav2" and the third, in the same
    // minute, starts only "tray".
    bool finish = true;            // the downloads it started end before the next tick
};

struct Schedule_case {
    const char *name;
    // Updates fall on the minutes this divides: with 3, minute 15 updates and minute 10 does not.
    // With 0 every new minute is due.
    int update_timer;
    // The maps and radar views add their own image to each scheduled update, as "map1" or
    // "nexrad1"; the live view adds nothing.
    int view;
    int favourites;
    std::vector<Tick> ticks;
    // results of every download: the main-feed parse fails, the advisories bring nothing,
    // the favourites bring nothing, a location search is pending, the brand file is not in
    int metar_err = 0;
    // The defaults stand for downloads that brought something, with no search pending and the
    // brand file in. Cases fill these fields by position after the ticks, so "0, 100, 100, 1"
    // changes only the pending search; a field inserted between them would shift the values of
    // those cases.
    int warning_bytes = 100;
    int fav_bytes = 100;
    int search_pending = 0;
    int sponsor_done = 1;
};

const char *Full = "metar warning sun";    // Update_all on line, no favourites

class Timer_schedule : public App_test {
protected:
    // Plays the ticks of one case in order and compares the calls of each with its expected text.
    // It does not reset the schedule, so the caller must do that first.
    void Run(const Schedule_case &c)
    {
        Update_timer = c.update_timer;
        Menu = c.view;
        // Laying out the maps or radar view loads an image too; that call is dropped by the clear
        // at the start of the first tick.
        Menu_callback();
        Set_favourites(c.favourites);
        Sponsor_update_flag = c.sponsor_done;
        Search_location_flag = c.search_pending;
        int n = 0;
        for (const Tick &tick : c.ticks) {
            Calls().clear();
            // The hour stays 9 throughout, so only day and minute can make work due. The seconds
            // advance by 3 a tick: the first case runs at 9:23:00 and 9:23:03, and the second of
            // these must not update again.
            Utility_Set_clock(Local_time(tick.day, 9, tick.minute, 3 * n));
            Inet_Test_set_connected_state(tick.online ? 1 : 0);
            Three_second_timer(PanelMenu, Menu_timer, EVENT_TIMER_TICK, nullptr, 0, 0);
            EXPECT_EQ(Calls_text(), tick.expected)
                << c.name << ", tick " << n << " (day " << tick.day << ", minute " << tick.minute
                << (tick.online ? ", on line)" : ", off line)");
            if (tick.finish) {
                Finish_downloads();
                // The results are set after the downloads have ended, so that the next tick finds
                // the values of the case. A tick with finish false leaves them alone.
                Metar_err = c.metar_err;
                Warning_bytes = c.warning_bytes;
                for (int i = 1; i <= Max_favorites; i++)
                    Fav_bytes[i] = c.fav_bytes;
            }
            n++;
        }
    }
};

// Joins two call lists with the single space that separates calls in the recorded text.
std::string With(const char *first, const char *rest) { return std::string(first) + " " + rest; }

TEST_F(Timer_schedule, starts_what_the_minutes_days_and_on_line_state_call_for)
{
    // The ticks keep bare pointers into these strings, so the strings must outlive the table.
    // Calling c_str() on a temporary inside the table would leave a dangling pointer.
    static const std::string full_tray = With(Full, "tray");
    static const std::string full_ten = With(Full, "banner logo sun tray");
    static const std::string full_ten_upgrade = With(Full, "banner logo sun upgrade tray");
    // A refresh has its own order, with banner and logo before the feeds. It has no "tray" at the
    // end, as the tick that comes back on line does nothing after it.
    static const std::string refresh = "banner logo metar warning sun brandicon";
    static const std::string sponsor_refresh = "sponsor " + refresh;
    const Schedule_case cases[] = {
        {"first pass at minute 23: Update_all only; one update per scheduled minute", 10,
         View_live, 0,
         {{15, 23, true, "metar warning sun upgrade tray"},
          {15, 23, true, "tray"},
          {15, 24, true, "tray"},
          {15, 30, true, full_ten.c_str()},
          {15, 30, true, "tray"},
          {15, 40, true, full_ten.c_str()}}},
        {"interval 3 in the maps view: 5-minute task on 0, 15, 30, 45; 10-minute on 0, 30", 3,
         View_maps, 0,
         {{15, 0, true, "metar warning sun map1 banner logo sun upgrade tray"},
          {15, 1, true, "tray"},
          {15, 3, true, full_tray.c_str()},
          {15, 5, true, "tray"},
          {15, 10, true, "tray"},
          {15, 15, true, "metar warning sun map1 tray"},
          {15, 30, true, "metar warning sun map1 banner logo sun tray"}}},
        {"interval 7: 56, then 0 of the next hour four minutes later", 7, View_radar, 0,
         {{15, 50, true, "metar warning sun nexrad1 banner logo sun upgrade tray"},
          {15, 56, true, full_tray.c_str()},
          {15, 0, true, "metar warning sun nexrad1 banner logo sun tray"},
          {15, 4, true, "tray"},
          {15, 7, true, full_tray.c_str()}}},
        {"real time: every minute, and the main feed and favourites again on every tick", 0,
         View_live, 2,
         {{15, 10, true, "metar warning fav1 fav2 sun banner logo sun upgrade tray"},
          {15, 10, true, "metar fav1 fav2 tray", false},
          {15, 10, true, "tray"},
          {15, 11, true, "metar warning fav1 fav2 sun tray"}}},
        {"off line only updates the tray; back on line a full refresh and nothing else", 10,
         View_live, 0,
         {{15, 20, true, full_ten_upgrade.c_str()},
          {15, 21, false, "tray"},
          {16, 22, false, "tray"},
          {16, 22, true, refresh.c_str()},
          {16, 23, true, "upgrade tray"},
          {16, 30, true, full_ten.c_str()}}},
        // the refresh on coming on line fetched everything: it is the run's first update, and
        // the pass after it only checks for a new version
        {"starting off line: the refresh on line is the first update", 10, View_live, 0,
         {{15, 7, false, "tray"},
          {15, 7, true, refresh.c_str()},
          {15, 7, true, "upgrade tray"},
          {15, 8, true, "tray"},
          {15, 10, true, full_ten.c_str()}}},
        {"the brand file is asked for on every on-line tick until it is in", 10, View_live, 0,
         {{15, 20, true, "sponsor metar warning sun banner logo sun upgrade tray"},
          {15, 21, false, "tray"},
          {15, 22, true, sponsor_refresh.c_str()},
          {15, 22, true, "sponsor tray"}},
         0, 100, 100, 0, 0},
        {"a failed parse and empty advisories and favourites are retried on every tick", 10,
         View_live, 1,
         {{15, 1, true, "metar warning fav1 sun upgrade tray"},
          {15, 1, true, "metar warning fav1 tray"},
          {15, 2, true, "metar warning fav1 tray", false},
          {15, 3, true, "tray"}},
         1, 0, 0},
        {"a pending search restarts the main feed and the advisories", 10, View_live, 1,
         {{15, 1, true, "metar warning fav1 sun upgrade tray"},
          {15, 2, true, "metar warning tray"}},
         0, 100, 100, 1},
        {"the upgrade check on the first full pass and on each change of day", 10, View_live,
         0,
         {{15, 5, true, "metar warning sun upgrade tray"},
          {15, 6, true, "tray"},
          {16, 7, true, "upgrade tray"},
          {16, 8, true, "tray"}}},
    };
    for (const Schedule_case &c : cases) {
        // The table expects each case to begin with a run's first pass: minute 23 starts a full
        // update at interval 10 although 10 does not divide it. State left by the case before
        // would change that first tick.
        Reset_timer_schedule();
        Finish_downloads();
        Run(c);
    }
}

TEST_F(Timer_schedule, while_the_city_list_is_open_a_tick_does_nothing_at_all)
{
    Utility_Set_clock(Local_time(20, 9, 41));
    PanelList = LoadPanel(0, "menu.uir", Uir_panel_list);
    ASSERT_GT(PanelList, 0);
    // A value unlike the clock's 41, so that a tick which read the clock would show.
    Minute = 7;
    Three_second_timer(PanelMenu, Menu_timer, EVENT_TIMER_TICK, nullptr, 0, 0);
    EXPECT_EQ(Calls_text(), "");
    EXPECT_EQ(Minute, 7) << "the clock is not read";

    // Closed twice (OK, then the close box): the handle must end at 0, not at an error code
    // that would read as a list still open and stop every later tick.
    PanelList = Discard_loaded_panel(PanelList);
    PanelList = Discard_loaded_panel(PanelList);
    EXPECT_EQ(PanelList, 0);
    // The same minute now counts as the first pass, which shows that the blocked tick used up
    // nothing.
    Three_second_timer(PanelMenu, Menu_timer, EVENT_TIMER_TICK, nullptr, 0, 0);
    EXPECT_EQ(Calls_text(), "metar warning sun upgrade tray");
    EXPECT_EQ(Minute, 41);
    EXPECT_EQ(Day, 20);
    // Month counts from 1 and the year is written in full, unlike the fields of struct tm, which
    // would hold 0 and 124.
    EXPECT_EQ(Month, 1);
    EXPECT_EQ(Yyyy, 2024);
}

TEST_F(Timer_schedule, acts_only_on_the_tick_event_and_is_bound_to_the_menu_timer)
{
    Utility_Set_clock(Local_time(20, 9, 41));
    Three_second_timer(PanelMenu, Menu_timer, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_EQ(Calls_text(), "");
    // Goes through the panel's timer instead of calling the function, so a missing binding in the
    // resource would fail here.
    Testseam_Fire_timer_ticks(PanelMenu);
    EXPECT_EQ(Calls_text(), "metar warning sun upgrade tray");
}

TEST_F(Timer_schedule, update_all_skips_busy_kinds_and_off_line_only_computes_sun_and_moon)
{
    Set_favourites(3);
    // A flag of 1 marks a download as running. Of three favourites only the second is busy, so 1
    // and 3 still start.
    Update_warning_flag = 1;
    Update_fav_flag[2] = 1;
    Update_all();
    EXPECT_EQ(Calls_text(), "metar fav1 fav3 sun");

    Calls().clear();
    // Ends the downloads first; otherwise their busy flags, and not the lost connection, could
    // explain why only "sun" is left.
    Finish_downloads();
    Inet_Test_set_connected_state(0);
    Update_all();
    EXPECT_EQ(Calls_text(), "sun");
}

TEST_F(Timer_schedule, refresh_all_lays_the_current_view_out_again)
{
    Menu = View_maps;
    Menu_callback();
    Calls().clear();
    // Cleared so that the 1 found afterwards must come from the refresh.
    Refresh_icon_flag = 0;
    Refresh_all();
    EXPECT_EQ(Calls_text(), "banner logo map0 metar warning sun brandicon");
    EXPECT_EQ(Refresh_icon_flag, 1);
    EXPECT_EQ(Menu, View_maps);
    EXPECT_TRUE(Menu_item_checked(View_maps));

    Calls().clear();
    Testseam_Fire_menu_item(MenuHandle, Menu_refresh_item);
    EXPECT_EQ(Calls_text(), "banner logo map0 sun brandicon")
        << "the downloads of the first refresh are still running";
}

}  // namespace
