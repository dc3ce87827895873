// The built program started hidden in the tray with a home location: it fetches its feed,
// idles without the web engine (loaded only for a pane shown on screen), and the end of the
// session still wakes it and ends it at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app.h"
#include "platform/panelstate.h"
#include "platform/userint.h"
#include "home_settings.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"
#include "tray_host.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Child processes of the web engine under pid.
int Engine_children(pid_t pid)
{
    int count = 0;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string own, name, state, parent;
        if (stat >> own >> name >> state >> parent)
            count += parent == std::to_string(pid) && name.rfind("(QtWebEngine", 0) == 0;
    }
    return count;
}

bool Engine_library_mapped(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libQt6WebEngine") != std::string::npos)
            return true;
    return false;
}

using Tray_idle = e2e::Program_test;

TEST_F(Tray_idle, hidden_in_the_tray_the_program_runs_without_the_web_engine)
{
    // without a notification area the program never hides its main window
    Tray_host tray;
    tray.Start();
    if (!Systray_Available())
        GTEST_SKIP() << "no notification area: trayer did not start under this display";
    ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup, "94107"));
    e2e::Set_start_hidden(setup);
    ASSERT_NO_FATAL_FAILURE(e2e::Set_update_every_pass(setup));

    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    ASSERT_TRUE(e2e::Wait_until([&] { return fs::exists(data / "metar.txt"); }, 60s));
    // A few timer passes after the first update.
    ASSERT_TRUE(e2e::Wait_for_passes(service, "/auto/velidor/94107", 2, 60s));
    EXPECT_EQ(Engine_children(program.pid()), 0);
    EXPECT_FALSE(Engine_library_mapped(program.pid()));

    // The end of the session wakes the sleeping loop: saved and gone at once.
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(2s), 0);
}

}  // namespace
