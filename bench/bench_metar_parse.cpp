// The main feed's parse of a 200-station location page (the rule table and the station table;
// the display that follows a parse is timed in bench_live_display), and the parse of the same
// page into a table that already holds it; beside them two floors. The floor is the same file
// read in blocks with each line end found by memchr, as the parser's own reader does, and
// nothing more; the older one reads it line by line with fgets, which costs about 6 times the
// instructions of the block read, so the parse looks cheaper beside it than it is.
//
// Measured on a 16-core shared machine (200 stations, 54 kB), the parse against each floor:
//                                   instructions      ratio   time (median)   ratio
//   Parse_feed_of_200_stations         2.15 M                   700 us
//   Baseline_block_read_and_split      0.095 M        22.6x      60 us         11.7x
//   Baseline_read_and_split_lines      0.57 M          3.8x     218 us          3.2x
//
// On a shared machine the load changes from one second to the next: compare the parse with
// its floors from repetitions taken in turns, as in
//   bench_metar_parse --benchmark_filter='Parse_feed|Baseline' --benchmark_repetitions=9
//                     --benchmark_enable_random_interleaving=true
// or count the instructions of the timed work alone, one benchmark at a time:
//   valgrind --tool=callgrind --toggle-collect='Timed_*' --callgrind-out-file=parse.out
//            bench_metar_parse --benchmark_filter=Parse_feed --benchmark_min_time=0.5
//   callgrind_annotate --tree=caller --inclusive=yes parse.out | grep -B1 '\*  .*:Timed_'
// and divide the timed function's instructions by the calls its caller made, the "(15x)" on
// the line above it (not by the iterations the run reports: the trial runs count too).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "app/app.h"
#include "shared/shared_state.h"
#include "feeds/feeds.h"

namespace {

std::string Station_block(int i)
{
    char block[1024];
    if (i % 3 == 0)
        std::snprintf(block, sizeof block,
                      "Station:K%03d\nTZOFFSET:-7\nTime:%d\nCity:Airport %d\nLat:35.%04d\n"
                      "Lon:-111.%04d\nTempF:%d.4\nDewpointF:21.2\nHumidity:36\nWindDir:SW\n"
                      "WindMPH:13.8\nWindGustMPH:25.3\nPressureIn:30.02\nPrecipRate:0.00\n",
                      i, 1262300000 + i, i, 1000 + i * 37, 2000 + i * 41, 30 + i % 40);
    else
        std::snprintf(block, sizeof block,
                      "StationID:KAZFLAGS%d\nNeighborhood:Quarter %d\nCity:Flagstaff\n"
                      "URL:http://stations.example.test/history?ID=KAZFLAGS%d\n"
                      "URLText:Quarter %d weather\nTZOFFSET:-7\nDate:%d\nLat:35.%04d\n"
                      "Lon:-111.%04d\nTempF:%d.1\nDewpointF:20.5\nHumidity:38\nWindDir:WSW\n"
                      "Wind:6.0\nWindGust:11.0\nPressure:30.05\nPrecipRate:0.02\n",
                      i, i, i, i, 1262300000 + i, 1000 + i * 37, 2000 + i * 41, 30 + i % 40);
    return block;
}

std::string Location_page(int stations)
{
    std::string page = "City:Flagstaff\nState:AZ\nCountry:US\nLon:-111.6513\nLat:35.1983\n"
                       "TZName:America/Phoenix\nWMO:72375\nNEXRAD:FSX\nRADREGION:sw\n"
                       "METAR: KFLG 011756Z 23012G22KT 10SM FEW080 08/M06 A3002\n"
                       "Icon:partlycloudy\nAverageHigh:43\nAverageLow:16\nRecordHigh:66\n"
                       "RecordHighYear:1997\nRecordLow:-22\nRecordLowYear:1937\n"
                       "MonthToDatePrecip:0.35\nYearToDatePrecip:4.10\n";
    for (int i = 1; i <= stations; i++)
        page += Station_block(i);
    page += "FORECAST:\n";
    const char *days[] = {"Friday", "Saturday", "Sunday", "Monday", "Tuesday"};
    for (const char *day : days)
        page += std::string("DayFull:") + day + "\nHigh:45\nLow:17\nIcon:mostlysunny\n";
    return page;
}

void Write_page(int stations)
{
    auto folder = Use_bench_data_folder("skyrell_bench_metar");
    std::ofstream(folder / "metar.txt", std::ios::binary) << Location_page(stations);
}

}  // namespace

// The timed work, each in its own function outside the unnamed namespace, so that an
// instruction count (valgrind --tool=callgrind --toggle-collect='Timed_*') finds it by its
// plain name and sees the timed work alone: timings on a shared machine spread too widely to
// compare small changes.
[[gnu::noinline]] static int Timed_parse()
{
    return Process_metar_data();
}

[[gnu::noinline]] static std::size_t Timed_read_and_split(const char *path)
{
    std::FILE *file = std::fopen(path, "rb");
    char line[200];
    std::size_t lines = 0;
    while (file && std::fgets(line, sizeof line, file))
        lines++;
    if (file)
        std::fclose(file);
    return lines;
}

// The file read in blocks of the parser's own size, each line end found with memchr.
[[gnu::noinline]] static std::size_t Timed_block_read_and_split(const char *path)
{
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return 0;
    static char block[16384];
    std::size_t lines = 0;
    std::size_t length = 0;
    while ((length = std::fread(block, 1, sizeof block, file)) > 0) {
        const char *at = block;
        const char *end = block + length;
        while (const void *lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
            at = static_cast<const char *>(lf) + 1;
            lines++;
        }
    }
    std::fclose(file);
    return lines;
}

namespace {

// The display that ends a parse with stations left out while the parse alone is timed.
class Display_left_out {
public:
    Display_left_out() : kept_(Shell.show_stations) { Shell.show_stations = [](int) {}; }
    ~Display_left_out() { Shell.show_stations = kept_; }
    Display_left_out(const Display_left_out &) = delete;
    Display_left_out &operator=(const Display_left_out &) = delete;

private:
    void (*kept_)(int);
};

void Parse_feed_of_200_stations(benchmark::State &state)
{
    Write_page(Max_station_rows);
    Process_metar_data();       // the program's first parse starts the user interface: not timed
    Display_left_out display;
    for (auto _ : state) {
        int result = Timed_parse();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = No_rows;
}
BENCHMARK(Parse_feed_of_200_stations)->Unit(benchmark::kMicrosecond);

// The fgets floor of the parse: the file opened, read line by line (at most 199 characters a
// piece) and closed.
void Baseline_read_and_split_lines(benchmark::State &state)
{
    Write_page(Max_station_rows);
    std::string path = std::string(Directory_data) + "/metar.txt";
    for (auto _ : state) {
        std::size_t lines = Timed_read_and_split(path.c_str());
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(Baseline_read_and_split_lines)->Unit(benchmark::kMicrosecond);

// The floor of the parse: the file opened, read in blocks with its lines found, and closed.
void Baseline_block_read_and_split(benchmark::State &state)
{
    Write_page(Max_station_rows);
    std::string path = std::string(Directory_data) + "/metar.txt";
    for (auto _ : state) {
        std::size_t lines = Timed_block_read_and_split(path.c_str());
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(Baseline_block_read_and_split)->Unit(benchmark::kMicrosecond);

// The table rebuilt from a page of n stations: how the parse grows with the table.
void Station_table_rebuild(benchmark::State &state)
{
    Write_page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int result = Process_metar_data();
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(MesoData[No_rows].temp);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Station_table_rebuild)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
