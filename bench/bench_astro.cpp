// Cost of one sun-and-moon update of the live view, and of its parts. The live panel is not
// loaded here, so the control writes return at once: the figure is the computation.
#include "astro/astro.h"

#include "feeds/feeds.h"

#include <benchmark/benchmark.h>

namespace {

void Put_new_york()
{
    Live_station_no = 1;
    MesoData[1].lat = 40.71f;
    MesoData[1].lon = -74.01f;
    MesoData[1].tz_hours = 5;
}

void Bench_calc_sun_moon(benchmark::State &state)
{
    Put_new_york();
    for (auto _ : state) {
        Calc_sun_moon(2010, 1, 13);
        benchmark::DoNotOptimize(Moonrise);
    }
}
BENCHMARK(Bench_calc_sun_moon);

void Bench_sun_search(benchmark::State &state)
{
    const Astro_place new_york{40.71f, -74.01f, 5};
    for (auto _ : state) benchmark::DoNotOptimize(Search_sun_events(new_york, 2010, 1, 13));
}
BENCHMARK(Bench_sun_search);

void Bench_moon_search(benchmark::State &state)
{
    const Astro_place new_york{40.71f, -74.01f, 5};
    for (auto _ : state) benchmark::DoNotOptimize(Search_moon_events(new_york, 2010, 1, 13));
}
BENCHMARK(Bench_moon_search);

void Bench_moon_phase(benchmark::State &state)
{
    double fraction = 0;
    double age = 0;
    for (auto _ : state) {
        phase(2455226.7625, &fraction, &age);
        benchmark::DoNotOptimize(fraction);
    }
}
BENCHMARK(Bench_moon_phase);

}  // namespace

BENCHMARK_MAIN();
