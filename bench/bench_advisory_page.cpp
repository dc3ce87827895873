// The advisory completion with the largest page the download accepts (the whole bound in
// short lines), shown in the advisory panel on screen: the parse, the text built and set in
// one call, and the first paint of the box. Beside it the floor: the same file read whole and
// set into the same box, with no parse at all. Runs on the offscreen platform unless a
// display is named.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench_support.h"
#include "alerts/alerts.h"
#include "app/app.h"
#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

std::string Largest_accepted_page()
{
    std::string page = "WarningType:TOR\nWarningDesc: Tornado Warning\nWarningMsg:\n<pre>\n";
    const std::string line = "...TAKE COVER NOW...\n";
    while (page.size() + line.size() + 7 <= static_cast<std::size_t>(Inet_max_advisory_bytes))
        page += line;
    return page + "</pre>\n";
}

// The advisory panel loaded and on screen, warning.txt holding the largest page.
std::filesystem::path Prepare()
{
    GetProjectDir(Directory_name);
    std::filesystem::path folder = Use_bench_data_folder("skyrell-bench-advisory-page");
    std::ofstream(folder / "warning.txt", std::ios::binary) << Largest_accepted_page();
    Install_callback_table();
    if (PanelWarning <= 0)
        PanelWarning = LoadPanel(0, "menu.uir", Uir_panel_warning);
    DisplayPanel(PanelWarning);
    ProcessSystemEvents();
    Reset_alerts_state();
    Warning_sound_started = 1;
    return folder;
}

void Advisory_completion_with_the_largest_page(benchmark::State &state)
{
    Prepare();
    for (auto _ : state) {
        Process_warning_flag = 1;
        Update_warning_data();
        ProcessSystemEvents();      // the paint that follows
        benchmark::DoNotOptimize(Warning_flag);
    }
    state.SetBytesProcessed(state.iterations() * Inet_max_advisory_bytes);
}
BENCHMARK(Advisory_completion_with_the_largest_page)->Unit(benchmark::kMillisecond);

// The floor: the file as it is, set into the box in one call.
void Floor_file_set_into_the_box(benchmark::State &state)
{
    std::filesystem::path folder = Prepare();
    for (auto _ : state) {
        std::ifstream file(folder / "warning.txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ResetTextBox(PanelWarning, Warning_text_display, text.c_str());
        ProcessSystemEvents();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * Inet_max_advisory_bytes);
}
BENCHMARK(Floor_file_set_into_the_box)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return Run_benchmarks_in_runtime(argc, argv);
}
