// The built program with a home location already set: its first timer pass fetches the home's
// feed from the service into the data folder, and the session's end saves and quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
