// Cost of one timer tick of a running program between scheduled minutes: the clock and the
// on-line state read, the retry rules over the download kinds and favourites, the tray
// update. Every kind has its data in and its download marked as running, so the tick
// starts nothing; the figure is what the program pays every three seconds.
//
// The tray icon is installed as at start-up, in a notification area: when the display has
// none, trayer is started for the run (and stopped after), as the tests do. So the tray
// update pays what it pays in a session: with the temperature unchanged it finds temp.ico
// already showing and draws nothing; with a new temperature it draws the icon, writes
// temp.ico and hands it to the tray host. The two are timed apart. Needs a display:
//   xvfb-run -a bench_timer_tick
//
// Measured on a 16-core shared machine under Xvfb and trayer (CPU time of the tick):
//   Bench_timer_tick_same_temperature      0.019 ms    (most ticks)
//   Bench_timer_tick_new_temperature       1.0 ms      (a new whole degree, a few an hour)
// Without an installed icon every tick drew and wrote temp.ico: 0.78 ms each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "../tests/tray_host.h"
#include "bench_support.h"
#include "alerts/alerts.h"
#include "app/app.h"
#include "branding/branding.h"
#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/systray.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "trayicon/trayicon.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

std::filesystem::path Load_running_program()
{
    // The tray update at the end of a tick writes temp.ico into the data folder.
    std::filesystem::path data = Use_bench_data_folder("skyrell-bench-tick");
    GetProjectDir(Directory_name);
    Install_callback_table();
    if (PanelMenu <= 0) {
        PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
        Load_child_panels();
        Install_tray_icon();
    }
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

    // one station, shown live, as after a parse
    StationData &live = MesoData[1];
    std::snprintf(live.id, sizeof live.id, "KTST");
    std::snprintf(live.time_text, sizeof live.time_text, "12:00:00 PM");
    live.temp = live.temp_f = 72.0f;
    No_rows = 1;
    Live_station_no = 1;
    return data;
}

void Tick()
{
    Three_second_timer(PanelMenu, Menu_timer, EVENT_TIMER_TICK, nullptr, 0, 0);
}

// The temperature as it stays for most ticks: temp.ico is drawn once before the timing, and
// every timed tick shows it again as it is. A tick that drew it again fails the run.
void Bench_timer_tick_same_temperature(benchmark::State &state)
{
    std::filesystem::path data = Load_running_program();
    Tick();     // first pass: draws temp.ico
    auto drawn = std::filesystem::last_write_time(data / "temp.ico");
    for (auto _ : state)
        Tick();
    if (std::filesystem::last_write_time(data / "temp.ico") != drawn)
        state.SkipWithError("temp.ico was drawn again with the temperature unchanged");
}
BENCHMARK(Bench_timer_tick_same_temperature);

// A new temperature at every tick: each tick draws the icon, writes temp.ico and shows it.
void Bench_timer_tick_new_temperature(benchmark::State &state)
{
    Load_running_program();
    Tick();
    StationData &live = MesoData[1];
    for (auto _ : state) {
        live.temp = live.temp_f = live.temp == 72.0f ? 73.0f : 72.0f;
        Tick();
    }
}
BENCHMARK(Bench_timer_tick_new_temperature);

}  // namespace

int main(int argc, char **argv)
{
    Runtime_Application();
    Tray_host tray;
    tray.Start();
    if (!Systray_Available())
        std::fprintf(stderr, "bench_timer_tick: no notification area, the tray is not shown\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Runtime_Run_shutdown_hooks();
    tray.Stop();
    return 0;
}
