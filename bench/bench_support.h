// What the benchmark programs share: a scratch data folder for the files the measured code
// reads and writes, and the main of the benchmarks that drive panels through the run-time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "platform/runtime.h"
#include "shared/shared_state.h"

// A folder of this name under the temporary directory, made if missing and used as the
// program's data folder.
inline std::filesystem::path Use_bench_data_folder(const char *name)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    std::snprintf(Directory_data, sizeof Directory_data, "%s", folder.c_str());
    return folder;
}

// Runs the registered benchmarks inside the run-time (panels, timers, the tray) and lets it
// shut down cleanly afterwards.
inline int Run_benchmarks_in_runtime(int argc, char **argv)
{
    Runtime_Application();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Runtime_Run_shutdown_hooks();
    return 0;
}
