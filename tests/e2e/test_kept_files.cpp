// The built program and the files it keeps between runs when the network in between answers
// for the service (a hotel's sign-in page, a café's page, a proxy's error page), when the
// service fails, and when an answer trickles in without end: no good file is replaced, a
// restart shows what was kept, and a transfer that never ends is given up and asked again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "home_settings.h"
#include "platform/inet.h"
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

using e2e::Program_run;
using e2e::Wait_until;

// A home with a tornado warning (Springfield, IL) and two favourite stations there.
const char Home_zip[] = "62701";
const char Feed_path[] = "/auto/velidor/62701";
const char Feed_query[] = "?METAR=1&PWS=1&5DayFct=1";
const char Fav_airport[] = "/auto/velidor/62701?METAR=1&STATION=KSPI";
const char Fav_personal[] = "/auto/velidor/62701?PWS=1&PWSSTATION=KILSPRIN14";
const char Brand_path[] = "/autoasp/velidor/brandprefs.php";
const char Upgrade_path[] = "/autoasp/downloads/upgrade.html";

// What the service shows for that home: the advisory description on the status bar (its
// first advisory, and one more), and a station of the stations table.
const char Advisory_shown[] = "Severe Thunderstorm Watch,...";
const char Station_shown[] = "Abraham Lincoln Capital";

// How often the program asked for path with a query that holds query_part.
int Requests_for(Sample_service &service, const std::string &path, const std::string &query_part)
{
    int count = 0;
    for (const Service_request &request : service.requests())
        count += request.agent == "skyrell" && request.path == path &&
                         request.query.find(query_part) != std::string::npos
                     ? 1 : 0;
    return count;
}

class Kept_files : public e2e::Program_test {
protected:
    // The home, the stations table as the view, and the two favourites, in the settings.
    void Write_settings(const fs::path &setup_file)
    {
        ASSERT_NO_FATAL_FAILURE(e2e::Write_settings_with_home(setup_file, Home_zip));
        Install_callback_table();
        int live = LoadPanel(0, "menu.uir", Uir_panel_live);
        ASSERT_GT(live, 0);
        RecallPanelState(live, setup_file.c_str(), Setup_live);
        InsertListItem(live, Live_fav_list_display, -1, "Capital airport",
                       service.url(Fav_airport).c_str());
        InsertListItem(live, Live_fav_list_display, -1, "Enos Park",
                       service.url(Fav_personal).c_str());
        ASSERT_EQ(SavePanelState(live, setup_file.c_str(), Setup_live), 0);
        DiscardPanel(live);
        e2e::Keep_view(setup_file, View_net);
    }

    // Every file the program keeps, as the service answers it: name -> address.
    std::map<std::string, std::string> Kept_addresses()
    {
        return {
            {"metar.txt", std::string(Feed_path) + Feed_query},
            {"warning.txt", std::string(Feed_path) + "?Warning=1"},
            {"fav1.txt", Fav_airport},
            {"fav2.txt", Fav_personal},
            {"brand.txt", std::string(Brand_path) + "?brand=velidor"},
            {"upgrade.txt", Upgrade_path},
        };
    }

    // The good files of an earlier run, fetched from the service as it answers when all is well.
    void Write_good_files(const fs::path &data_folder)
    {
        service.reset();    // no fault of an earlier case
        fs::create_directories(data_folder);
        Inet_options options;
        options.replace_only_on_2xx = true;
        for (const auto &[name, address] : Kept_addresses()) {
            Inet_result result =
                Inet_Get_to_file(service.url(address), (data_folder / name).string(), options);
            ASSERT_TRUE(result.file_replaced) << name << ": " << result.error;
        }
        service.reset();    // these requests are not the program's
    }

    std::map<std::string, std::string> Read_kept(const fs::path &data_folder)
    {
        std::map<std::string, std::string> files;
        for (const auto &entry : Kept_addresses())
            files[entry.first] = fs::exists(data_folder / entry.first)
                                     ? Read_file(data_folder / entry.first) : "(missing)";
        return files;
    }
};

// A page of a network in between, answered with 200 for every address, is no answer of any
// kind: the main feed, the favourites, the advisories, the brand file and the upgrade notice
// all keep their good files byte for byte, whatever line of a feed the page holds.
TEST_F(Kept_files, a_page_of_the_network_in_between_never_replaces_a_good_file)
{
    for (const char *page : {"captive_portal", "sign_in_form", "region_links", "proxy_error"}) {
        SCOPED_TRACE(page);
        Temp_dir run_home;
        std::string run_hosts = run_home.file("hosts.ini");
        service.write_hosts_file(run_hosts);
        fs::path run_data = run_home.path() / "home" / "data";
        ASSERT_NO_FATAL_FAILURE(Write_settings(run_data / "setup.bin"));
        e2e::Set_start_hidden(run_data / "setup.bin");
        ASSERT_NO_FATAL_FAILURE(Write_good_files(run_data));
        const auto good = Read_kept(run_data);
        service.set_fault("*", page);

        Program_run program(Build_dir() / "skyrell", run_home, run_hosts);
        // Each kind asked, and its answer handled: the kinds retried on every tick have been
        // asked a second time, and the brand file and the upgrade notice are asked once a run.
        ASSERT_TRUE(Wait_until([&] {
            return Requests_for(service, Feed_path, "METAR=1&PWS=1") >= 2 &&
                   Requests_for(service, Feed_path, "Warning=1") >= 2 &&
                   Requests_for(service, Feed_path, "&STATION=KSPI") >= 2 &&
                   Requests_for(service, Feed_path, "PWSSTATION=KILSPRIN14") >= 2 &&
                   Requests_for(service, Brand_path, "") >= 1 &&
                   Requests_for(service, Upgrade_path, "") >= 1;
        }, 90s));
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_for_end(30s), 0);

        const auto kept = Read_kept(run_data);
        for (const auto &[name, content] : good)
            EXPECT_TRUE(kept.at(name) == content)
                << name << " now holds: " << kept.at(name).substr(0, 120);
    }
}

// Restarted while the service fails, the program shows what the last run kept: the advisory
// level's description on the status bar and the stations in their table, until an answer
// replaces them. Read through the accessibility interface, as a screen reader reads it.
TEST_F(Kept_files, a_restart_during_a_failure_shows_what_was_kept)
{
    if (!fs::exists("/usr/bin/dbus-run-session") ||
        !fs::exists("/usr/libexec/at-spi-bus-launcher") ||
        Command_output("/usr/bin/python3 -c 'import pyatspi' 2>&1 && echo yes") != "yes\n")
        GTEST_SKIP() << "no AT-SPI client here (dbus-run-session, at-spi2-core, python3-pyatspi)";
    const struct {
        const char *what;
        const char *fault;          // nullptr: the service is down
        const char *path;
        const char *query;          // the fault's query, "" for every address of path
    } cases[] = {
        {"the service down", nullptr, "", ""},
        {"every answer the service's 500 page", "status500", "*", ""},
        {"empty answers", "empty", "*", ""},
        {"the main feed the service's 500 page", "status500", Feed_path, "METAR=1&PWS=1"},
        {"the advisories the service's 500 page", "status500", Feed_path, "Warning=1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Temp_dir run_home;
        std::string run_hosts = run_home.file("hosts.ini");
        fs::path run_data = run_home.path() / "home" / "data";
        ASSERT_NO_FATAL_FAILURE(Write_settings(run_data / "setup.bin"));
        ASSERT_NO_FATAL_FAILURE(Write_good_files(run_data));
        if (c.fault) {
            service.write_hosts_file(run_hosts);
            service.set_fault(c.path, c.fault, c.query);
        } else {
            // every host on a port where nothing listens
            std::string hosts_text;
            for (const char *name : {"Feed_server", "Map_server", "Radar_server", "Icon_server",
                                     "Maker_store_server", "Maker_home_server",
                                     "Street_map_server"})
                hosts_text += std::string(name) + "=http://127.0.0.1:9\n";
            Write_file(run_hosts, hosts_text);
        }

        std::string output = Command_output(
            "dbus-run-session -- /usr/bin/python3 " +
            (Source_dir() / "tests" / "e2e" / "atspi_shown.py").string() + " " +
            (Build_dir() / "skyrell").string() + " " + run_home.path().string() + " " +
            run_hosts + " 30 '" + Advisory_shown + "' '" + Station_shown + "' 2>/dev/null");
        EXPECT_NE(output.find(std::string("shown:") + Advisory_shown + "=1\n"), std::string::npos)
            << output;
        EXPECT_NE(output.find(std::string("shown:") + Station_shown + "=1\n"), std::string::npos)
            << output;
        EXPECT_NE(output.find("exit=0\n"), std::string::npos) << output;
    }
}

// A main feed that trickles in a byte at a time, never silent for the idle limit, ends at the
// transfer deadline (shortened here) as a failed fetch: the kept feed stays, and the next
// timer pass asks again instead of waiting for a transfer that would take an hour.
TEST_F(Kept_files, a_trickling_feed_ends_at_the_deadline_and_is_asked_again)
{
    ASSERT_NO_FATAL_FAILURE(Write_settings(setup));
    e2e::Set_start_hidden(setup);
    ASSERT_NO_FATAL_FAILURE(Write_good_files(data));
    const std::string good = Read_file(data / "metar.txt");
    service.set_fault(Feed_path, "trickle", "METAR=1&PWS=1", 2000);

    Program_run program(Build_dir() / "skyrell", home, hosts, {},
                        {"SKYRELL_TRANSFER_DEADLINE_MS=4000"});
    auto asked = [&] { return Requests_for(service, Feed_path, "METAR=1&PWS=1"); };
    ASSERT_TRUE(Wait_until([&] { return asked() >= 1; }, 60s));
    auto first = std::chrono::steady_clock::now();
    EXPECT_TRUE(Wait_until([&] { return asked() >= 2; }, 20s))
        << "the trickling transfer still holds the main feed";
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
    EXPECT_GE(seconds, 3.5) << "asked again before the deadline";
    EXPECT_TRUE(Read_file(data / "metar.txt") == good);
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
    service.reset();    // ends the trickles still being sent
}

}  // namespace
