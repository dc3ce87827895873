// The built program when things go wrong around it: a quit request while a popup is open, the
// updates going on under an unanswered popup, a service that answers badly, a second start on
// the same data folder, a data folder it cannot use, and the leftovers of a killed run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

using e2e::Keep_view;
using e2e::Kept_view;
using e2e::Log_has;
using e2e::Program_run;
using e2e::Wait_until;

const char Home_feed[] = "/auto/velidor/94107";

// The shipped defaults plus a home location, and the main window hidden at start when asked.
void Write_settings(const fs::path &setup, bool start_hidden = false)
{
    ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup, "94107"));
    if (start_hidden)
        e2e::Set_start_hidden(setup);
}

std::size_t Program_requests(Sample_service &service)
{
    std::size_t count = 0;
    for (const Service_request &request : service.requests())
        count += request.agent == "skyrell" ? 1 : 0;
    return count;
}

bool Requested(Sample_service &service, const std::string &path)
{
    for (const Service_request &request : service.requests())
        if (request.path == path && request.agent == "skyrell")
            return true;
    return false;
}

std::string Log_of(const Temp_dir &home)
{
    return fs::exists(home.file("test.log")) ? Read_file(home.file("test.log")) : "no log";
}

// Whether a top-level window of the process carries a title that contains text; on screen
// only when asked (X11, as Qt sets _NET_WM_PID on its windows).
bool Window_titled(pid_t pid, const std::string &text, bool on_screen)
{
    std::string tree = Command_output("xwininfo -root -tree 2>/dev/null");
    std::istringstream lines(tree);
    for (std::string line; std::getline(lines, line);) {
        std::size_t at = line.find("0x");
        if (at == std::string::npos || line.find(text, at) == std::string::npos)
            continue;
        std::string id = line.substr(at, line.find(' ', at) - at);
        std::string owner = Command_output("xprop -id " + id + " _NET_WM_PID 2>/dev/null");
        if (owner.find("= " + std::to_string(pid)) == std::string::npos)
            continue;
        if (!on_screen || Command_output("xwininfo -id " + id).find("IsViewable") != std::string::npos)
            return true;
    }
    return false;
}

// Top-level windows of the process whose title begins with "Skyrell" (the brand may add to
// it) that are on screen (X11, as Qt sets _NET_WM_PID on its windows).
int Main_windows_shown(pid_t pid)
{
    int shown = 0;
    std::string tree = Command_output("xwininfo -root -tree 2>/dev/null");
    std::size_t at = 0;
    while ((at = tree.find("0x", at)) != std::string::npos) {
        std::size_t end = tree.find_first_of(" \n", at);
        std::string id = tree.substr(at, end - at);
        std::size_t line_end = tree.find('\n', at);
        std::string line = tree.substr(at, line_end - at);
        at = end;
        // the main window is titled "Skyrell" (or a brand's title beginning so) until the
        // first update, then by the weather summary, which carries a degree sign ("63° 56% SW@3")
        bool main_window = line.find("\"Skyrell") != std::string::npos ||
                           line.find("\xC2\xB0 ") != std::string::npos;
        if (!main_window)
            continue;
        std::string owner = Command_output("xprop -id " + id + " _NET_WM_PID 2>/dev/null");
        if (owner.find("= " + std::to_string(pid)) == std::string::npos)
            continue;
        if (Command_output("xwininfo -id " + id).find("IsViewable") != std::string::npos)
            ++shown;
    }
    return shown;
}

class Faults : public e2e::Program_test {
protected:
    // A run of its own in a table of cases: its hosts file in run_home, the service's faults
    // and request log cleared. Returns the hosts file.
    std::string Fresh_run(const Temp_dir &run_home)
    {
        std::string run_hosts = run_home.file("hosts.ini");
        service.write_hosts_file(run_hosts);
        service.reset();
        return run_hosts;
    }
};

// A quit request (the session ending) while a popup is open closes it as if cancelled and
// quits as the Exit command does, within 2 s, saving the settings; the callback that opened
// the popup starts no download on its way out.
TEST_F(Faults, a_quit_request_with_a_popup_open_quits_within_two_seconds_and_saves)
{
    struct Case {
        const char *what;
        bool home_set;          // else the first-run question opens
        const char *popup_line;
    } cases[] = {
        {"the first-run question", false,
         "popup\tStation Location\tEnter your location information"},
        {"a server error", true, "popup\tServer Error\tServer Error. Please try again later..."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Temp_dir run_home;
        std::string run_hosts = Fresh_run(run_home);
        // only the main feed fails: the updates go on under the popup, and an advisory
        // retried on every tick would start downloads while the test counts them
        service.set_fault(Home_feed, "status500", "METAR=1");
        fs::path run_setup = run_home.path() / "home" / "data" / "setup.bin";
        if (c.home_set)
            Write_settings(run_setup);

        Program_run program(Build_dir() / "skyrell", run_home, run_hosts, {},
                            {"SKYRELL_TEST_SHOW_POPUPS=1"});
        ASSERT_TRUE(Wait_until([&] { return Log_has(run_home, c.popup_line); }, 60s))
            << Log_of(run_home);
        // the popup is on screen, waiting
        std::string popup_title = c.popup_line + std::strlen("popup\t");
        popup_title.resize(popup_title.find('\t'));
        ASSERT_TRUE(Wait_until(
            [&] { return Window_titled(program.pid(), "\"" + popup_title + "\"", true); }, 20s));
        ASSERT_EQ(program.wait_for_end(0s), -1000) << "the popup holds the program";
        Keep_view(run_setup, 99);               // the save at quit must write over this
        std::size_t asked_before = Program_requests(service);

        auto start = std::chrono::steady_clock::now();
        program.signal(SIGTERM);
        int status = program.wait_for_end(10s);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        EXPECT_EQ(status, 0);
        EXPECT_LT(seconds, 2.0);
        EXPECT_EQ(Kept_view(run_setup), View_live) << "the settings were saved at quit";
        EXPECT_EQ(Program_requests(service), asked_before) << "nothing new started";
    }
}

int Times_requested(Sample_service &service, const std::string &path, const std::string &query)
{
    int times = 0;
    for (const Service_request &request : service.requests())
        times += request.path == path && request.query.find(query) != std::string::npos &&
                 request.agent == "skyrell";
    return times;
}

// A "Server Error" popup left unanswered holds the user, not the updates: for 30 s under it
// the main feed and the advisories are still asked for, each new failure adds no second
// popup, and once the service works again its weather is shown with the popup still open.
TEST_F(Faults, a_server_error_popup_left_open_stops_no_update)
{
    Write_settings(setup);
    e2e::Set_update_every_pass(setup);
    service.set_fault(Home_feed, "status500");      // the feed and the advisories fail
    Program_run program(Build_dir() / "skyrell", home, hosts, {}, {"SKYRELL_TEST_SHOW_POPUPS=1"});
    const std::string popup_line = "popup\tServer Error\tServer Error. Please try again later...";
    ASSERT_TRUE(Wait_until([&] { return Log_has(home, popup_line); }, 60s)) << Log_of(home);
    ASSERT_TRUE(Wait_until(
        [&] { return Window_titled(program.pid(), "\"Server Error\"", true); }, 20s));

    int feed_before = Times_requested(service, Home_feed, "METAR=1");
    int advisories_before = Times_requested(service, Home_feed, "Warning=1");
    std::this_thread::sleep_for(30s);
    // Read as a wait: a window of another test program that goes while xwininfo walks the
    // shared display's tree cuts its listing short, so one reading can miss the popup.
    auto popup_on_screen = [&] { return Window_titled(program.pid(), "\"Server Error\"", true); };
    EXPECT_TRUE(Wait_until(popup_on_screen, 5s)) << "still unanswered";
    EXPECT_GE(Times_requested(service, Home_feed, "METAR=1") - feed_before, 3);
    EXPECT_GE(Times_requested(service, Home_feed, "Warning=1") - advisories_before, 3);
    std::string log = Log_of(home);
    EXPECT_EQ(log.find(popup_line), log.rfind(popup_line)) << "one popup for one error";

    service.reset();                                // the service works again
    EXPECT_TRUE(Wait_until([&] { return Window_titled(program.pid(), "\xC2\xB0 ", false); }, 30s))
        << "the weather came under the popup";
    EXPECT_TRUE(Wait_until(popup_on_screen, 5s));
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

// An answer that is no usable feed (an error status, an empty or an oversized answer) never
// replaces the last good metar.txt; an error status is still read for the service's error
// text, and nothing of an oversized answer is kept.
TEST_F(Faults, a_bad_answer_never_replaces_the_last_good_feed)
{
    struct Case {
        const char *what;
        const char *fault;
        long long bytes;
        bool chunked;
        bool server_error;
    } cases[] = {
        {"503 with a page", "status503", 0, false, false},
        {"500 with the service's error text", "status500", 0, false, true},
        {"empty 200", "empty", 0, false, false},
        {"50 MB", nullptr, 50LL << 20, false, false},
        {"400 MB without a length", nullptr, 400LL << 20, true, false},
    };
    const std::string good =
        Read_file(Source_dir() / "tools/sample-service/data/feeds/phoenix.txt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Temp_dir run_home;
        std::string run_hosts = Fresh_run(run_home);
        if (c.fault)
            service.set_fault(Home_feed, c.fault);
        else
            service.serve_large(Home_feed, c.bytes, c.chunked);
        fs::path run_data = run_home.path() / "home" / "data";
        Write_settings(run_data / "setup.bin");
        Write_file(run_data / "metar.txt", good);

        Program_run program(Build_dir() / "skyrell", run_home, run_hosts);
        ASSERT_TRUE(Wait_until([&] { return Requested(service, Home_feed); }, 60s));
        // The completion has run: it reports the service's error text, or it parses the feed
        // it kept and the window title shows that feed's weather ("63° 56% SW@3").
        if (c.server_error)
            EXPECT_TRUE(Wait_until(
                [&] { return Log_has(run_home, "popup\tServer Error\tServer Error. Please try "
                                               "again later..."); },
                10s))
                << Log_of(run_home);
        else
            EXPECT_TRUE(Wait_until(
                [&] { return Window_titled(program.pid(), "\xC2\xB0 ", false); }, 60s))
                << "the kept feed was not shown";

        std::string kept = Read_file(run_data / "metar.txt");
        EXPECT_TRUE(kept == good) << "metar.txt now holds " << kept.size() << " bytes: "
                                  << kept.substr(0, 80);
        // Every transfer ends and takes its partial file with it; on a loaded machine the
        // advisory and upgrade transfers of the same pass may still be under way here.
        auto partial_files = [&] {
            std::string names;
            for (const auto &entry : fs::directory_iterator(run_data)) {
                std::string name = entry.path().filename().string();
                if (name.find(".part-") != std::string::npos)
                    names += name + " ";
            }
            return names;
        };
        EXPECT_TRUE(Wait_until([&] { return partial_files().empty(); }, 20s)) << partial_files();
        // The completion that reads the error answer removes it; it may still be queued.
        EXPECT_TRUE(Wait_until([&] { return !fs::exists(run_data / "metar_error.txt"); }, 20s));
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_for_end(30s), 0);
    }
}

// A second start on the same data folder hands over to the running copy, which shows its
// window, and ends with 0; a start on another data folder runs on its own. The first start
// also clears what a killed run's downloads left.
TEST_F(Faults, a_second_start_on_the_same_data_folder_hands_over)
{
    Tray_host tray;
    tray.Start();
    if (!Systray_Available())
        GTEST_SKIP() << "no notification area: trayer did not start under this display";
    Write_settings(setup, true);
    const char *stale[] = {".metar.txt.part-Ab12Cd", "fav_download7.txt"};
    for (const char *name : stale)
        Write_file(data / name, "left by a killed run");

    Program_run first(Build_dir() / "skyrell", home, hosts);
    ASSERT_TRUE(Wait_until([&] { return Requested(service, Home_feed); }, 60s));
    for (const char *name : stale)
        EXPECT_FALSE(fs::exists(data / name)) << name;
    EXPECT_EQ(Main_windows_shown(first.pid()), 0) << "started hidden";

    Program_run second(Build_dir() / "skyrell", home, hosts);
    EXPECT_EQ(second.wait_for_end(20s), 0);
    EXPECT_TRUE(Wait_until([&] { return Main_windows_shown(first.pid()) == 1; }, 10s))
        << "the running copy shows its window";
    EXPECT_EQ(first.wait_for_end(0s), -1000) << "the first copy runs on";

    Temp_dir other;
    Program_run elsewhere(Build_dir() / "skyrell", other, hosts);
    EXPECT_TRUE(Wait_until([&] { return fs::exists(other.path() / "home" / "csv"); }, 60s));
    EXPECT_EQ(elsewhere.wait_for_end(3s), -1000) << "another data folder: its own copy";

    for (Program_run *program : {&first, &elsewhere}) {
        program->signal(SIGTERM);
        EXPECT_EQ(program->wait_for_end(30s), 0);
    }
}

// A data folder that cannot be used says which and why, and the program ends.
TEST_F(Faults, an_unusable_data_folder_is_reported_and_the_program_ends)
{
    std::string plain_file = home.file("not-a-folder");
    Write_file(plain_file, "a file where the data folder should be");
    Program_run program(Build_dir() / "skyrell", home, hosts, plain_file);
    EXPECT_EQ(program.wait_for_end(60s), 255);
    EXPECT_TRUE(Log_has(home, "popup\tData Folder Error\tThe data folder " + plain_file +
                                  " cannot be used: it is a file, not a folder.\\nSet "
                                  "SKYRELL_HOME to a folder you can write to."))
        << Log_of(home);
    EXPECT_TRUE(Program_requests(service) == 0);
}

}  // namespace
