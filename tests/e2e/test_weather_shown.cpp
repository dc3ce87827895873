// The built program against the sample service, as a user starts it with a home location and
// the CSV file switched on: after its first update the window title carries the weather
// summary and data.csv holds the nearest station's line. With SKYRELL_E2E_SHOTS naming a
// folder, a screenshot of the window goes there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/app.h"
#include "display/csv_reader.h"
#include "e2e/home_settings.h"
#include "e2e/program_run.h"
#include "platform/panelstate.h"
#include "platform/userint.h"
#include "sample_service.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The shipped defaults, a home ZIP code and the CSV file every minute into csv_folder.
void Write_settings(const fs::path &setup, const std::string &csv_folder)
{
    ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup, "94107"));
    int panel = LoadPanel(0, "menu.uir", Uir_panel_csv);
    ASSERT_GT(panel, 0);
    SetCtrlVal(panel, Csv_timer_display, 1);
    SetCtrlVal(panel, Csv_folder_display, csv_folder.c_str());
    ASSERT_EQ(SavePanelState(panel, setup.c_str(), Setup_csv), 0);
    DiscardPanel(panel);
}

// The names of the windows on the display, as the window manager would show them.
std::string Window_names() { return Command_output("xwininfo -root -tree 2>/dev/null"); }

void Screenshot(const char *name)
{
    const char *folder = std::getenv("SKYRELL_E2E_SHOTS");
    if (folder && *folder)
        std::system(("import -window root '" + std::string(folder) + "/" + name + "'").c_str());
}

struct Shown_run {
    Sample_service service;
    Temp_dir home;
    fs::path data = home.path() / "home" / "data";
    fs::path csv = home.path() / "csv-out";

    std::unique_ptr<e2e::Program_run> Start()
    {
        std::string hosts = home.file("hosts.ini");
        service.write_hosts_file(hosts);
        fs::create_directories(csv);
        Write_settings(data / "setup.bin", csv.string());
        return std::make_unique<e2e::Program_run>(Build_dir() / "skyrell", home, hosts);
    }
};

TEST(Weather_shown, title_and_csv_line_after_the_first_update)
{
    Shown_run run;
    ASSERT_TRUE(run.service.running());
    auto program = run.Start();
    ASSERT_TRUE(e2e::Wait_until([&] { return fs::exists(run.csv / "data.csv"); }, 60s));
    // the nearest station of the San Francisco feed, whatever the feed's order
    // The brand's title may stand in between two summaries, so wait for the summary itself.
    std::string names;
    EXPECT_TRUE(e2e::Wait_until(
        [&] {
            names = Window_names();
            return names.find("\"63\xC2\xB0 56% SW@3\"") != std::string::npos;
        },
        20s))
        << names;

    std::string line = Read_file(run.csv / "data.csv");
    std::vector<std::string> fields = Csv_fields(line);
    ASSERT_EQ(fields.size(), 41u) << line;
    EXPECT_EQ(fields[0], "1.01");
    // the observation's own date, this year (the feed carries it in its "Date:" form)
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(fields[1], std::to_string(local.tm_year + 1900)) << line;
    EXPECT_EQ(fields[13], "63") << "temperature of the nearest station";
    EXPECT_EQ(line.find('\n'), std::string::npos);
    Screenshot("live-view.png");

    program->signal(SIGTERM);
    EXPECT_EQ(program->wait_for_end(30s), 0);
}

}  // namespace
