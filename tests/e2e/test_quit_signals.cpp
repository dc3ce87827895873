// The end of a desktop session as it reaches the built program: SIGTERM followed at once by
// SIGHUP, and SIGHUP alone while a dialog is open. Either way the program quits as its Exit
// command does: open popups closed as cancelled, the settings saved, status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "home_settings.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using e2e::Keep_view;
using e2e::Kept_view;
using e2e::Log_has;
using e2e::Program_run;
using e2e::Wait_until;

class Quit_signals : public e2e::Program_test {};

TEST_F(Quit_signals, the_session_ending_saves_the_settings_and_exits_0)
{
    const struct {
        const char *what;
        bool home_set;          // else the first-run question stays open
        std::vector<int> signals;
    } cases[] = {
        {"TERM and at once HUP", true, {SIGTERM, SIGHUP}},
        {"HUP alone, the first-run question open", false, {SIGHUP}},
        {"HUP and at once TERM, the first-run question open", false, {SIGHUP, SIGTERM}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Temp_dir run_home;
        std::string run_hosts = run_home.file("hosts.ini");
        service.write_hosts_file(run_hosts);
        fs::path run_setup = run_home.path() / "home" / "data" / "setup.bin";
        if (c.home_set) {
            ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(run_setup, "94107"));
        }

        Program_run program(Build_dir() / "skyrell", run_home, run_hosts, {},
                            {"SKYRELL_TEST_SHOW_POPUPS=1"});
        // Running and polling: its first fetch, or the first-run question on screen.
        auto ready = [&] {
            if (!c.home_set)
                return Log_has(run_home,
                               "popup\tStation Location\tEnter your location information");
            for (const Service_request &request : service.requests())
                if (request.path == "/auto/velidor/94107")
                    return true;
            return false;
        };
        ASSERT_TRUE(Wait_until(ready, 60s));
        ASSERT_EQ(program.wait_for_end(0s), -1000);
        Keep_view(run_setup, 99);               // the save at quit must write over this

        for (int number : c.signals)
            program.signal(number);
        EXPECT_EQ(program.wait_for_end(30s), 0) << "-1: SIGHUP ended the process unsaved";
        EXPECT_EQ(Kept_view(run_setup), View_live) << "the settings were saved at quit";
    }
}

// A quit while the main feed and the advisory page have not answered: the transfers are
// ended, the program exits 0 within seconds, and what the dropped completions owned is freed
// (the sanitizer build checks the program's leaks at its exit, which then fails the status).
TEST_F(Quit_signals, a_quit_with_downloads_under_way_ends_them_and_frees_them)
{
    ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup, "94107"));
    service.set_fault("/auto/velidor/94107", "stall_headers", "METAR=1");
    service.set_fault("/auto/velidor/94107", "stall_headers", "Warning=1");

    Program_run program(Build_dir() / "skyrell", home, hosts);
    auto asked = [&](const char *query) {
        for (const Service_request &request : service.requests())
            if (request.path == "/auto/velidor/94107" &&
                request.query.find(query) != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(Wait_until([&] { return asked("METAR=1") && asked("Warning=1"); }, 60s));
    ASSERT_EQ(program.wait_for_end(0s), -1000) << "both answers are still due";

    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0) << "the sanitizer build fails the status for a leak";
    EXPECT_FALSE(fs::exists(data / "metar.txt")) << "no answer came, so no file either";
}

}  // namespace
