// The built program at a home with a tornado warning: its first pass fetches the advisories
// and the level's own sound is heard once, not on every later tick.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "home_settings.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

int Count_lines(const Temp_dir &home, const std::string &wanted)
{
    std::string log = fs::exists(home.file("test.log")) ? Read_file(home.file("test.log")) : "";
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line == wanted ? 1 : 0;
    return count;
}

using Advisory_sound = e2e::Program_test;

TEST_F(Advisory_sound, the_level_sound_of_a_home_with_a_warning_is_heard_once)
{
    ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup, "62701"));
    ASSERT_NO_FATAL_FAILURE(e2e::Set_update_every_pass(setup));

    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    const std::string red = "sound\t" + (Build_dir() / "sounds" / "chirp.wav").string();
    ASSERT_TRUE(e2e::Wait_until([&] { return Count_lines(home, red) > 0; }, 60s))
        << (fs::exists(home.file("test.log")) ? Read_file(home.file("test.log")) : "no log");
    EXPECT_NE(Read_file(data / "warning.txt").find("WarningType:TOR"), std::string::npos);

    // a few timer passes later
    ASSERT_TRUE(e2e::Wait_for_passes(service, "/auto/velidor/62701", 3, 60s));
    EXPECT_EQ(Count_lines(home, red), 1);
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

}  // namespace
