// The program worked through the accessibility interface (AT-SPI) as a screen reader or an
// automation tool does it: a ZIP code typed into the location dialog by the tool is the home
// location, the weather the window then shows reads as it is shown (the status bar's
// advisory, the temperature), and toggling Celsius in the units dialog takes Fahrenheit away
// as a click does.
// The driver is tests/e2e/atspi_drive.py, run by the system's Python with its pyatspi inside a
// D-Bus session of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "sample_service.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

bool Has_line(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Every value of name in the driver's "name=value" lines, in order.
std::vector<std::string> Values_of(const std::string &text, const std::string &name)
{
    std::vector<std::string> values;
    std::size_t at = 0;
    const std::string key = "\n" + name + "=";
    std::string lines = "\n" + text;
    while ((at = lines.find(key, at)) != std::string::npos) {
        at += key.size();
        values.push_back(lines.substr(at, lines.find('\n', at) - at));
    }
    return values;
}

bool Has_atspi_client()
{
    return fs::exists("/usr/bin/dbus-run-session") &&
           fs::exists("/usr/libexec/at-spi-bus-launcher") &&
           Command_output("/usr/bin/python3 -c 'import pyatspi' 2>&1 && echo yes") == "yes\n";
}

// One run of the program under the driver, shared by the test cases.
struct Driven_run {
    Sample_service service;
    Temp_dir home;
    std::string output;
};

Driven_run &Drive_once()
{
    static Driven_run run;
    static const bool driven = [] {
        std::string hosts = run.home.file("hosts.ini");
        run.service.write_hosts_file(hosts);
        run.output = Command_output("dbus-run-session -- /usr/bin/python3 " +
                               (Source_dir() / "tests" / "e2e" / "atspi_drive.py").string() +
                               " " + (Build_dir() / "skyrell").string() + " " +
                               run.home.path().string() + " " + hosts + " 2>/dev/null");
        return true;
    }();
    (void)driven;
    return run;
}

TEST(Accessibility, a_tool_sets_the_zip_code_and_toggles_the_units_as_a_user_does)
{
    if (!Has_atspi_client())
        GTEST_SKIP() << "no AT-SPI client here (dbus-run-session, at-spi2-core, python3-pyatspi)";
    Driven_run &run = Drive_once();
    ASSERT_TRUE(run.service.running());
    Sample_service &service = run.service;
    Temp_dir &home = run.home;
    const std::string &output = run.output;
    SCOPED_TRACE(output);
    EXPECT_TRUE(Has_line(output, "location_dialog=1")) << "the first run asks for a location";
    EXPECT_TRUE(Has_line(output, "location_closed=1"));
    EXPECT_TRUE(Has_line(output, "units_c=1"));
    EXPECT_TRUE(Has_line(output, "units_f=0")) << "Celsius and Fahrenheit are either/or";
    EXPECT_TRUE(Has_line(output, "exit=0"));

    std::string log = fs::exists(home.file("test.log")) ? Read_file(home.file("test.log")) : "";
    EXPECT_EQ(log.find("Home location not defined"), std::string::npos) << log;
    bool fetched = false;
    for (const Service_request &request : service.requests())
        fetched = fetched || request.path == "/auto/velidor/94107";
    EXPECT_TRUE(fetched) << "the feed of the ZIP code the tool typed was fetched";
}

// The station of ZIP 94107 is shown with the sample service's advisory for it (a yellow
// "Dense Fog Advisory"): the status bar reads that, by name and by text, never the "No
// Advisories" it showed before; the temperature reads as the window shows it, a reading
// in °F that agrees with the title's rounded one. (How a new text is announced was seen
// with an AT-SPI listener; the flood of events the window's many texts raise makes such a
// listener too slow for a test under load.)
TEST(Accessibility, a_screen_reader_reads_the_weather_the_window_shows)
{
    if (!Has_atspi_client())
        GTEST_SKIP() << "no AT-SPI client here (dbus-run-session, at-spi2-core, python3-pyatspi)";
    const std::string &output = Drive_once().output;
    SCOPED_TRACE(output);
    auto has = [](const std::vector<std::string> &values, const std::string &value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    std::vector<std::string> names = Values_of(output, "status_name");
    std::vector<std::string> texts = Values_of(output, "status_text");
    EXPECT_TRUE(has(names, "Dense Fog Advisory")) << "the advisory's description by name";
    EXPECT_TRUE(has(texts, "Dense Fog Advisory")) << "and by text";
    EXPECT_FALSE(has(names, "No Advisories")) << "not the text shown before the advisories came";

    std::vector<std::string> temperature = Values_of(output, "temperature");
    std::vector<std::string> title = Values_of(output, "title");
    ASSERT_EQ(temperature.size(), 1u);
    ASSERT_EQ(title.size(), 1u);
    std::smatch reading, rounded;
    ASSERT_TRUE(std::regex_match(temperature[0], reading, std::regex(R"((-?\d+\.\d) °F)")))
        << temperature[0];
    ASSERT_TRUE(std::regex_search(title[0], rounded, std::regex(R"(^(-?\d+)°)"))) << title[0];
    EXPECT_LE(std::fabs(std::stod(reading[1]) - std::stod(rounded[1])), 0.55)
        << temperature[0] << " against the title " << title[0];
}

}  // namespace
