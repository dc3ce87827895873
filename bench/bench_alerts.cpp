// The advisory parse of a page of five advisories, and the evaluation of eight alarm rules
// over a full station table (every rule watching every row), without drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "alerts/alerts.h"
#include "app/app.h"
#include "feeds/feeds.h"

namespace {

// Builds the page in memory: a two-line head, then one block per code, each with its own twelve
// text lines between <pre> and </pre>, so sixty text lines in all.
std::string Advisory_page()
{
    const char *codes[] = {"TOR", "SEW", "FOG", "HEA", "SPE"};
    std::string page = "<!-- advisories -->\nWarning=1\n";
    for (const char *code : codes) {
        page += std::string("WarningType:") + code + "\n";
        page += "WarningDesc: An advisory of the day\nWarningDate: 12:48 PM CDT on June 14\n"
                "WarningSum: Until the evening\nWarningMsg:\n<pre>\n";
        for (int line = 0; line < 12; line++)
            page += "...A LINE OF THE ADVISORY TEXT AS THE WEATHER SERVICE WRITES IT...\n";
        page += "</pre>\n<p></p>\n";
    }
    return page;
}

void Parse_advisory_page_of_five(benchmark::State &state)
{
    auto folder = Use_bench_data_folder("skyrell_bench_alerts");
    std::ofstream(folder / "warning.txt", std::ios::binary) << Advisory_page();
    Reset_alerts_state();
    Warning_sound_started = 1;
    // The page is written and the state reset once, outside the timing, so each pass after the
    // first parses the same file over what the pass before left.
    for (auto _ : state) {
        Process_warning_data();
        benchmark::DoNotOptimize(Warning_flag);
    }
}
BENCHMARK(Parse_advisory_page_of_five)->Unit(benchmark::kMicrosecond);

void Eight_alarms_over_200_stations(benchmark::State &state)
{
    Reset_alerts_state();
    No_rows = Max_station_rows;
    // Rows count from 1. The temperatures cycle through 40 to 69: row 29 gets 69, row 30 gets 40
    // again.
    for (int r = 1; r <= No_rows; r++) {
        MesoData[r].temp = 40.0f + r % 30;
        MesoData[r].humidity = 50.0f;
        MesoData[r].wind = 5.0f;
    }
    for (int i = 1; i <= Max_alarms; i++) {
        // Consecutive parameter numbers, so each rule watches a different one: rule 1 takes
        // Param_wind_speed itself, rule 8 that number plus 7.
        Alarm_parameter[i] = Param_wind_speed + (i - 1);
        Alarm_station[i] = Alarm_scope_all;
        // These limits enclose all the readings set above.
        Alarm_min_value[i] = -100.0f;
        Alarm_max_value[i] = 1000.0f;
    }
    for (auto _ : state) {
        Alarm_update();
        benchmark::DoNotOptimize(Alarm_flag);
    }
    // An item is one rule against one row: 8 x 200 = 1,600 a pass.
    state.SetItemsProcessed(state.iterations() * Max_alarms * Max_station_rows);
}
BENCHMARK(Eight_alarms_over_200_stations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
