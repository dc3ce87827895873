// Cost of one timer tick of a running program between scheduled minutes: the clock and the
// on-line state read, the retry rules over the download kinds and favourites, the tray
// update. Every kind has its data in and its download marked as running, so the tick
// starts nothing; the figure is what the program pays every three seconds. Needs a display
// (xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench_support.h"
#include "alerts/alerts.h"
#include "app/app.h"
#include "branding/branding.h"
#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

void Load_running_program()
{
    // The tray update at the end of a tick writes temp.ico into the data folder.
    Use_bench_data_folder("skyrell-bench-tick");
    GetProjectDir(Directory_name);
    Install_callback_table();
    PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
    Load_child_panels();
    ClearListCtrl(PanelLive, Live_fav_list_display);
    InsertListItem(PanelLive, Live_fav_list_display, -1, "Home", "home");
    for (int i = 1; i <= Max_favorites; i++)
        InsertListItem(PanelLive, Live_fav_list_display, -1, "Favourite", "favourite");
    for (int i = 0; i <= Max_favorites; i++) {
        Fav_bytes[i] = 100;
        Update_fav_flag[i] = 1;
    }
    Update_metar_flag = 1;
    Update_warning_flag = 1;
    Warning_bytes = 100;
    Sponsor_update_flag = 1;
    Update_timer = 10;
    Inet_Test_set_connected_state(1);
}

void Bench_timer_tick(benchmark::State &state)
{
    Load_running_program();
    Three_second_timer(PanelMenu, Menu_timer, EVENT_TIMER_TICK, nullptr, 0, 0);  // first pass
    for (auto _ : state)
        Three_second_timer(PanelMenu, Menu_timer, EVENT_TIMER_TICK, nullptr, 0, 0);
}
BENCHMARK(Bench_timer_tick);

}  // namespace

int main(int argc, char **argv)
{
    return Run_benchmarks_in_runtime(argc, argv);
}
