// The program worked through the accessibility interface (AT-SPI) as a screen reader or an
// automation tool does it: a ZIP code typed into the location dialog by the tool is the home
// location, and toggling Celsius in the units dialog takes Fahrenheit away as a click does.
// The driver is tests/e2e/atspi_drive.py, run by the system's Python with its pyatspi inside a
// D-Bus session of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "sample_service.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

std::string Output_of(const std::string &command)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    return output;
}

bool Has_line(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(Accessibility, a_tool_sets_the_zip_code_and_toggles_the_units_as_a_user_does)
{
    if (!fs::exists("/usr/bin/dbus-run-session") ||
        !fs::exists("/usr/libexec/at-spi-bus-launcher") ||
        Output_of("/usr/bin/python3 -c 'import pyatspi' 2>&1 && echo yes") != "yes\n")
        GTEST_SKIP() << "no AT-SPI client here (dbus-run-session, at-spi2-core, python3-pyatspi)";
    Sample_service service;
    ASSERT_TRUE(service.running());
    Temp_dir home;
    std::string hosts = home.file("hosts.ini");
    service.write_hosts_file(hosts);

    std::string output =
        Output_of("dbus-run-session -- /usr/bin/python3 " +
            (Source_dir() / "tests" / "e2e" / "atspi_drive.py").string() + " " +
            (Build_dir() / "skyrell").string() + " " + home.path().string() + " " + hosts +
            " 2>/dev/null");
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

}  // namespace
