// The built program and the sponsor's brand: the brand file is fetched once a run for the
// shipped sponsor code and kept; the next run keeps it when the service answers with an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "home_settings.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Brand = e2e::Program_test;

int Brand_requests(Sample_service &service)
{
    int count = 0;
    for (const Service_request &request : service.requests())
        if (request.path == "/autoasp/velidor/brandprefs.php" && request.query == "brand=velidor")
            count++;
    return count;
}

TEST_F(Brand, fetched_once_a_run_applied_and_kept_for_the_next_run)
{
    const std::string home_feed = "/auto/velidor/94107";
    ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup, "94107"));
    ASSERT_NO_FATAL_FAILURE(e2e::Set_update_every_pass(setup));
    {
        e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
        ASSERT_TRUE(e2e::Wait_until(
            [&] {
                return fs::exists(data / "brand.txt") &&
                       Read_file(data / "brand.txt").find("File.version=2.31") != std::string::npos;
            },
            60s));
        // more timer passes; the brand is not asked for again
        ASSERT_TRUE(e2e::Wait_until([&] { return fs::exists(data / "metar.txt"); }, 30s));
        ASSERT_TRUE(e2e::Wait_for_passes(service, home_feed, 2, 60s));
        EXPECT_EQ(Brand_requests(service), 1);
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_for_end(30s), 0);
    }

    service.reset();
    service.set_fault("/autoasp/velidor/brandprefs.php", "status500");
    std::string kept = Read_file(data / "brand.txt");
    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    ASSERT_TRUE(e2e::Wait_until([&] { return Brand_requests(service) == 1; }, 60s));
    // The error answer's completion comes 0.1 s after the answer, on the user-interface thread;
    // two passes later it has run.
    ASSERT_TRUE(e2e::Wait_for_passes(service, home_feed, 2, 60s));
    EXPECT_EQ(Read_file(data / "brand.txt"), kept);
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

// The names of the program's windows, as the window system holds them.
std::string Window_titles(pid_t pid)
{
    return Command_output("xdotool search --pid " + std::to_string(pid) +
                          " --name '.' getwindowname %@ 2>/dev/null");
}

// The brand file names the window when it is applied, and it comes after the first weather:
// the title is the live station's weather again at once, not the brand's until the next feed.
TEST_F(Brand, the_title_is_the_weather_once_the_brand_is_applied)
{
    if (!fs::exists("/usr/bin/xdotool"))
        GTEST_SKIP() << "no xdotool to read window titles with";
    ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup, "94107"));
    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    ASSERT_TRUE(e2e::Wait_until(
        [&] {
            return Brand_requests(service) == 1 && fs::exists(data / "brand.txt") &&
                   fs::exists(data / "metar.txt");
        },
        60s));
    std::this_thread::sleep_for(2s);        // both completions have run by now
    // "61° 72% WNW@17"; the degree sign may come out in another form
    const std::regex weather(R"(\d+\S* \d+% \S*@\d+)");
    EXPECT_TRUE(e2e::Wait_until(
        [&] { return std::regex_search(Window_titles(program.pid()), weather); }, 3s))
        << Window_titles(program.pid());
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

// The brand-icon pane is never on screen; once the main window has been shown its page is
// loaded all the same, off screen.
TEST_F(Brand, the_brand_icon_page_is_loaded_once_the_window_is_shown)
{
    e2e::Write_settings_with_home(setup, "94107");
    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    auto asked = [&] {
        for (const Service_request &request : service.requests())
            if (request.path == "/Skyrell/linkicon.html")
                return true;
        return false;
    };
    EXPECT_TRUE(e2e::Wait_until(asked, 90s));
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

}  // namespace
