// The built program with a home location already set: its first timer pass fetches the home's
// feed from the service into the data folder, and the session's end saves and quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "home_settings.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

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

// A favourite whose address the service refuses: the timer asks for it again on every pass,
// so its requests count the passes.
const char Tick_favourite[] = "/favourite/refused";

void Add_favourite(const fs::path &setup, const std::string &title, const std::string &address)
{
    Install_callback_table();
    int panel = LoadPanel(0, "menu.uir", Uir_panel_live);
    ASSERT_GT(panel, 0);
    RecallPanelState(panel, setup.c_str(), Setup_live);     // none yet: the resource's list
    InsertListItem(panel, Live_fav_list_display, -1, title.c_str(), address.c_str());
    ASSERT_EQ(SavePanelState(panel, setup.c_str(), Setup_live), 0);
    DiscardPanel(panel);
}

// The program's clock starts at 12:01 of a fixed day and runs on from there: the scheduled
// update (every 10 minutes, at the minutes divisible by 10) cannot fall inside the run,
// whatever the time the test runs at.
std::vector<std::string> Clock_at_12_01()
{
    const char *library = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
    EXPECT_TRUE(fs::exists(library)) << "Debian's faketime is not installed";
    std::vector<std::string> settings = {
        std::string("LD_PRELOAD=") + library,
        "FAKETIME=@2026-12-18 12:01:00",
        "FAKETIME_DONT_FAKE_MONOTONIC=1",   // the event loop's timers keep real time
    };
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's run-time is then preloaded after another library, which works here.
    const char *options = std::getenv("ASAN_OPTIONS");
    settings.push_back(std::string("ASAN_OPTIONS=") + (options ? options : "") +
                       ":verify_asan_link_order=0");
#endif
    return settings;
}

// A start with the window shown refreshes everything once (showing the window runs the full
// refresh); the timer's first pass and the brand file's arrival find the feeds and the banner
// just asked for and do not ask again, nor do the passes after them.
TEST_F(First_update, a_start_with_the_window_shown_asks_for_each_page_once)
{
    e2e::Write_settings_with_home(setup, "94107");
    ASSERT_NO_FATAL_FAILURE(Add_favourite(setup, "Refused", service.url(Tick_favourite)));
    service.set_fault(Tick_favourite, "status404");
    e2e::Program_run program(Build_dir() / "skyrell", home, hosts, {}, Clock_at_12_01());
    // the timer's first pass has run (it checks for a new version) and the brand file, which
    // the first tick fetches, has been applied
    ASSERT_TRUE(e2e::Wait_until(
        [&] {
            return Times_requested(service, "/autoasp/downloads/upgrade.html", "") > 0 &&
                   fs::exists(data / "brand.txt");
        },
        60s));
    // then two more passes, each of which would retry whatever it found missing
    EXPECT_TRUE(e2e::Wait_for_passes(service, Tick_favourite, 2, 60s));
    EXPECT_EQ(Times_requested(service, "/auto/velidor/94107", "METAR=1&PWS=1"), 1) << "the feed";
    EXPECT_EQ(Times_requested(service, "/auto/velidor/94107", "Warning=1"), 1) << "the advisories";
    EXPECT_EQ(Times_requested(service, "/Skyrell/banner.html", ""), 1) << "the banner";
    EXPECT_EQ(Times_requested(service, "/autoasp/velidor/brandprefs.php", ""), 1) << "the brand";
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

}  // namespace
