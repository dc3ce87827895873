// The built program started minimised on a desktop without a notification area: restored by
// the window manager, as from a taskbar, it loads at once the brand pages it kept while it
// was out of sight, without waiting for the next scheduled update.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "home_settings.h"
#include "platform/systray.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"
#include "window_manager.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Window_restore = e2e::Program_test;

bool Asked_for(Sample_service &service, const std::string &path, const std::string &query = {})
{
    for (const Service_request &request : service.requests())
        if (request.path.rfind(path, 0) == 0 && request.query.find(query) != std::string::npos)
            return true;
    return false;
}

TEST_F(Window_restore, restored_by_the_window_manager_the_window_loads_its_brand_pages)
{
    if (!Window_manager_running())
        GTEST_SKIP() << "no window manager on this display";
    if (Systray_Available())
        GTEST_SKIP() << "a notification area is there: the program would hide in it";
    ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup, "94107"));
    e2e::Set_start_hidden(setup);
    ASSERT_NO_FATAL_FAILURE(e2e::Set_update_every_pass(setup));

    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    unsigned long window = 0;
    ASSERT_TRUE(X_wait(
        [&] {
            std::vector<unsigned long> windows = X_windows_of(program.pid(), "");
            window = windows.empty() ? 0 : windows.front();
            return window != 0 && X_view(window).wm_state == "Iconic";
        },
        60))
        << "the program starts minimised";
    // The brand file has come and been read (it names the pages) a few passes before.
    ASSERT_TRUE(e2e::Wait_until(
        [&] { return fs::exists(data / "metar.txt") && fs::exists(data / "brand.txt"); }, 60s));
    ASSERT_TRUE(e2e::Wait_for_passes(service, "/auto/velidor/94107", 2, 60s));
    EXPECT_FALSE(Asked_for(service, "/Skyrell/banner.html")) << "nothing loads out of sight";

    X_restore(window);
    // A busy machine can take its time over the restore: the wait is long, the pass quick.
    ASSERT_TRUE(X_wait([&] { return X_view(window).wm_state == "Normal"; }, 20));
    EXPECT_TRUE(e2e::Wait_until([&] { return Asked_for(service, "/Skyrell/banner.html"); }, 10s));
    EXPECT_TRUE(e2e::Wait_until([&] { return Asked_for(service, "/Skyrell/logo.html"); }, 10s));
    EXPECT_TRUE(e2e::Wait_until([&] { return Asked_for(service, "/auto/", "PROMO=RIGHT"); }, 10s))
        << "the right pane";
    EXPECT_TRUE(e2e::Wait_until([&] { return Asked_for(service, "/Skyrell/linkicon.html"); }, 10s));

    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

}  // namespace
