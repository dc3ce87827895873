// Cost of one temperature update of the tray icon, on every timer tick (every three seconds).
// When the temperature has changed: the digits set on the hidden tray-icon panel, the panel
// drawn and scaled onto the canvas, every pixel matched to the 16 colours, temp.ico written
// through its temporary file and loaded by the tray. When it has not: the written file put
// back in the tray. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench_support.h"
#include "feeds/feeds.h"
#include "platform/systray.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "trayicon/trayicon.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

// state.range(0): 1 when each tick brings a new temperature, 0 when the same one.
void Bench_tray_temperature_update(benchmark::State &state)
{
    const bool changing = state.range(0) == 1;
    std::filesystem::path data = Use_bench_data_folder("skyrell-bench-tray");
    GetProjectDir(Directory_name);
    Install_callback_table();
    PanelIconselect = LoadPanel(0, "menu.uir", Uir_panel_iconselect);
    PanelIcon = LoadPanel(PanelIconselect, "menu.uir", Uir_panel_icon);
    InstallSysTrayIcon("", "Click - Skyrell", nullptr, &TrayIconHandle2);
    std::snprintf(MesoData[1].id, sizeof MesoData[1].id, "%s", "KPHX");
    MesoData[1].temp = MesoData[1].temp_f = 72.6f;
    Tray_flag = 0;
    for (auto _ : state) {
        if (changing)
            MesoData[1].temp = MesoData[1].temp_f = MesoData[1].temp == 72.6f ? 73.6f : 72.6f;
        Update_tray();
    }
    RemoveSysTrayIcon(TrayIconHandle2);
    std::filesystem::remove_all(data);
}
BENCHMARK(Bench_tray_temperature_update)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    return Run_benchmarks_in_runtime(argc, argv);
}
