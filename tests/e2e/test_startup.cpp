// The built program as a process: a first start in a fresh home, a second start, a clean quit
// when the session ends it, and the support-file error.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/app.h"
#include "platform/panelstate.h"
#include "platform/userint.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using e2e::Keep_view;
using e2e::Kept_view;
using e2e::Log_has;
using e2e::Program_run;
using e2e::Wait_until;

const char Support_file_error_line[] =
    "popup\tSupport File Error\tThe support files can not be found. The executable must "
    "reside in the same directory as the support files. If running this executable from a "
    "different location (such as the start-up folder or desktop), use a shortcut instead. "
    "Refer to your Windows Help for more information on creating a shortcut.";

const char First_run_prompt_line[] = "popup\tStation Location\tEnter your location information";

class Startup : public e2e::Program_test {};

TEST_F(Startup, a_first_start_makes_its_folders_copies_the_defaults_and_asks_for_a_location)
{
    ASSERT_TRUE(fs::exists(Build_dir() / "data" / "setup.bin")) << "the build ships defaults";
    Program_run program(Build_dir() / "skyrell", home, hosts);
    ASSERT_TRUE(Wait_until([&] { return fs::exists(setup); }, 30s));
    EXPECT_TRUE(fs::is_directory(home.path() / "home" / "csv"));
    EXPECT_EQ(Kept_view(setup), View_live) << "the shipped defaults";

    // Asked for by the location settings when the settings file holds no location.
    EXPECT_TRUE(Wait_until([&] { return Log_has(home, First_run_prompt_line); }, 30s))
        << (fs::exists(home.file("test.log")) ? Read_file(home.file("test.log")) : "no log");

    // The end of the session quits as the Exit command does, saving the settings: the view
    // kept in the file is changed behind the program's back (it has recalled it by now),
    // and the save at quit writes the program's own value over it.
    Keep_view(setup, 99);
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
    EXPECT_EQ(Kept_view(setup), View_live) << "setup.bin was saved at quit";
}

// While the first run's question is open there is no location yet, so there is nothing to ask
// the feed server for: the timer's passes make no feed request and leave no failure line.
TEST_F(Startup, no_feed_is_asked_for_while_there_is_no_location)
{
    std::string errors = home.file("stderr.txt");
    Program_run program(Build_dir() / "skyrell", home, hosts, {}, {}, errors);
    ASSERT_TRUE(Wait_until([&] { return Log_has(home, First_run_prompt_line); }, 30s));
    // the timer runs meanwhile: the brand file is asked for on its first on-line pass
    auto brand_asked = [&] {
        for (const Service_request &request : service.requests())
            if (request.path == "/autoasp/velidor/brandprefs.php")
                return true;
        return false;
    };
    ASSERT_TRUE(Wait_until(brand_asked, 30s));
    std::this_thread::sleep_for(10s);       // three more passes at least

    std::string lines = Read_file(errors);
    EXPECT_EQ(lines.find("skyrell feeds:"), std::string::npos) << lines;
    for (const Service_request &request : service.requests()) {
        EXPECT_EQ(request.query.find("METAR=1"), std::string::npos) << request.target();
        EXPECT_NE(request.path, "/cgi-bin/locate/search");
    }
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

TEST_F(Startup, a_second_start_keeps_the_users_settings_file)
{
    // The user's file, told apart from the shipped one by the view it keeps.
    fs::create_directories(data);
    Keep_view(setup, 99);

    Program_run program(Build_dir() / "skyrell", home, hosts);
    ASSERT_TRUE(Wait_until([&] { return fs::exists(home.path() / "home" / "csv"); }, 30s));
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
    EXPECT_EQ(Kept_view(setup), 99);
}

TEST_F(Startup, a_missing_or_malformed_resource_file_is_a_support_file_error)
{
    const char *resources[] = {nullptr, "panel 15 PanelMenu\n    no such property\nend\n"};
    for (const char *resource : resources) {
        SCOPED_TRACE(resource ? "malformed menu.uir" : "no menu.uir");
        Temp_dir run_home;
        fs::path folder = run_home.path() / "program";
        fs::create_directories(folder);
        fs::copy_file(Build_dir() / "skyrell", folder / "skyrell");
        if (resource)
            Write_file(folder / "menu.uir", resource);
        Program_run program(folder / "skyrell", run_home, "");
        EXPECT_EQ(program.wait_for_end(60s), 255) << "main returns -1";
        EXPECT_TRUE(Log_has(run_home, Support_file_error_line))
            << (fs::exists(run_home.file("test.log")) ? Read_file(run_home.file("test.log"))
                                                       : "no log");
    }
}

// A data folder too long for the program's path buffers is refused with a message; cutting
// it would put the user's settings and downloads into another folder.
TEST_F(Startup, a_data_folder_too_long_is_refused_not_cut)
{
    std::string long_home = home.file(std::string(220, 'd'));
    Program_run program(Build_dir() / "skyrell", home, hosts, long_home);
    EXPECT_EQ(program.wait_for_end(60s), 255);
    EXPECT_TRUE(Log_has(home, "popup\tData Folder Error\tThe data folder must be at most 200 "
                              "characters long. Set SKYRELL_HOME to a shorter folder."));
    EXPECT_FALSE(fs::exists(long_home));
    EXPECT_FALSE(fs::exists(fs::path(long_home.substr(0, 200))));
}

}  // namespace
