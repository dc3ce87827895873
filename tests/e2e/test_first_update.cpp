// The built program with a home location already set: its first timer pass fetches the home's
// feed from the service into the data folder, and the session's end saves and quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "home_settings.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool Requested(Sample_service &service, const std::string &path)
{
    for (const Service_request &request : service.requests())
        if (request.path == path && request.agent == "skyrell")
            return true;
    return false;
}

using First_update = e2e::Program_test;

TEST_F(First_update, the_home_feed_is_fetched_on_the_first_pass_and_quit_saves)
{
    e2e::Write_settings_with_home(setup, "94107");
    auto saved_before = fs::last_write_time(data / "setup.bin");

    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    ASSERT_TRUE(e2e::Wait_until(
        [&] {
            return fs::exists(data / "metar.txt") && Requested(service, "/auto/velidor/94107");
        },
        60s));
    std::string feed = Read_file(data / "metar.txt");
    EXPECT_NE(feed.find("METAR:"), std::string::npos) << "the service's feed, as sent";
    EXPECT_FALSE(e2e::Log_has(home, "popup\tStation Location\tEnter your location information"))
        << "a home location is set, so the program does not ask for one";

    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
    EXPECT_GT(fs::last_write_time(data / "setup.bin"), saved_before) << "quit saves the panels";
}

int Times_requested(Sample_service &service, const std::string &path, const std::string &query)
{
    int times = 0;
    for (const Service_request &request : service.requests())
        times += request.path == path && request.query.find(query) != std::string::npos;
    return times;
}

// A start with the window shown refreshes everything once (showing the window runs the full
// refresh); the timer's first pass and the brand file's arrival find the feeds and the banner
// just asked for and do not ask again.
TEST_F(First_update, a_start_with_the_window_shown_asks_for_each_page_once)
{
    e2e::Write_settings_with_home(setup, "94107");
    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    // the timer's first pass has run (it checks for a new version) and the brand file, which
    // the first tick fetches, has been applied; then two more ticks
    ASSERT_TRUE(e2e::Wait_until(
        [&] {
            return Times_requested(service, "/autoasp/downloads/upgrade.html", "") > 0 &&
                   fs::exists(data / "brand.txt");
        },
        60s));
    std::this_thread::sleep_for(7s);
    EXPECT_EQ(Times_requested(service, "/auto/velidor/94107", "METAR=1&PWS=1"), 1) << "the feed";
    EXPECT_EQ(Times_requested(service, "/auto/velidor/94107", "Warning=1"), 1) << "the advisories";
    EXPECT_EQ(Times_requested(service, "/Skyrell/banner.html", ""), 1) << "the banner";
    EXPECT_EQ(Times_requested(service, "/autoasp/velidor/brandprefs.php", ""), 1) << "the brand";
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

}  // namespace
