// Cost of showing one parse of a full main feed of 200 stations: the condition and forecast
// slots, the rebuild and sort of the stations table, the station selector and the live view,
// as the parser runs them. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "app/app.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

// 200 stations around 40 N 100 W, in no order of distance, and five forecast days.
std::string Feed_of_200_stations()
{
    std::string feed = "City:Testville\nState:KS\nCountry:US\nLon:-100.0\nLat:40.0\n"
                       "TZName:America/Chicago\nNEXRAD:DDC\nRADREGION:ks\n"
                       "METAR: KTST 011200Z\nIcon:partlycloudy\n";
    char block[600];
    for (int i = 0; i < 200; i++) {
        std::snprintf(block, sizeof block,
                      "StationID:KSTA%03d\nNeighborhood:Hood %d\nCity:Town %d\nTime:1262300000\n"
                      "Lat:%.4f\nLon:%.4f\nTempF:%.1f\nDewpointF:40\nHumidity:%d\nWindDir:NNE\n"
                      "WindMPH:%d\nWindGustMPH:%d\nPressureIn:29.%02d\nPrecipRate:0.0%d\n",
                      i, i, i, 40.0 + ((i * 37) % 200) * 0.003, -100.0 + ((i * 53) % 200) * 0.003,
                      40.0 + i % 60, 20 + i % 70, i % 25, i % 35, i % 100, i % 10);
        feed += block;
    }
    feed += "FORECAST:\n";
    const char *days[] = {"Friday", "Saturday", "Sunday", "Monday", "Tuesday"};
    for (const char *day : days)
        feed += std::string("DayFull:") + day + "\nHigh:70\nLow:50\nIcon:rain\n";
    return feed;
}

void Bench_display_after_parse(benchmark::State &state)
{
    GetProjectDir(Directory_name);
    std::filesystem::path data = Use_bench_data_folder("skyrell-bench-display");
    std::FILE *file = std::fopen((data / "metar.txt").c_str(), "w");
    std::string feed = Feed_of_200_stations();
    std::fwrite(feed.data(), 1, feed.size(), file);
    std::fclose(file);

    Install_callback_table();
    PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
    PanelLive = LoadPanel(0, "menu.uir", Uir_panel_live);
    PanelNet = LoadPanel(0, "menu.uir", Uir_panel_net);
    Process_metar_data();       // the parse, and a first display that loads the pictures
    if (No_rows != 200)
        state.SkipWithError("the feed did not give 200 stations");
    for (auto _ : state) {
        Update_icons(Forecast_days);
        Update_meso_table();
        Update_station_list();
        Update_live_display();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(Bench_display_after_parse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return Run_benchmarks_in_runtime(argc, argv);
}
