// The built program and the sponsor's brand: the brand file is fetched once a run for the
// shipped sponsor code and retitles the main window; the next run starts with the brand it
// kept, also when the service then answers with an error.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "home_settings.h"
#include "program_run.h"
#include "sample_service.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using Brand = e2e::Program_test;

std::string Output_of(const std::string &command)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    pclose(pipe);
    return output;
}

// A window of the process with this title (other runs may share the display; Qt sets
// _NET_WM_PID on its windows).
bool Window_titled(const std::string &title, pid_t pid)
{
    std::string tree = Output_of("xwininfo -root -tree 2>/dev/null");
    std::size_t at = 0;
    while ((at = tree.find("\"" + title + "\"", at)) != std::string::npos) {
        std::size_t line = tree.rfind('\n', at);
        std::size_t start = tree.find("0x", line == std::string::npos ? 0 : line);
        at += title.size();
        if (start == std::string::npos || start > at)
            continue;
        std::string id = tree.substr(start, tree.find(' ', start) - start);
        if (Output_of("xprop -id " + id + " _NET_WM_PID 2>/dev/null")
                .find("= " + std::to_string(pid)) != std::string::npos)
            return true;
    }
    return false;
}

int Brand_requests(Sample_service &service)
{
    int count = 0;
    for (const Service_request &request : service.requests())
        if (request.path == "/autoasp/velidor/brandprefs.php" && request.query == "brand=velidor")
            count++;
    return count;
}

TEST_F(Brand, fetched_once_a_run_applied_and_kept_for_the_next_run)
{
    e2e::Write_settings_with_home(setup, "94107");
    {
        e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
        ASSERT_TRUE(e2e::Wait_until(
            [&] { return Window_titled("Skyrell Bay Edition", program.pid()); }, 60s));
        EXPECT_NE(Read_file(data / "brand.txt").find("File.version=2.31"), std::string::npos);
        // more ticks pass; the brand is not asked for again
        ASSERT_TRUE(e2e::Wait_until([&] { return fs::exists(data / "metar.txt"); }, 30s));
        std::this_thread::sleep_for(4s);
        EXPECT_EQ(Brand_requests(service), 1);
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait_for_end(30s), 0);
    }

    service.reset();
    service.set_fault("/autoasp/velidor/brandprefs.php", "status500");
    std::string kept = Read_file(data / "brand.txt");
    e2e::Program_run program(Build_dir() / "skyrell", home, hosts);
    ASSERT_TRUE(e2e::Wait_until([&] { return Brand_requests(service) == 1; }, 60s));
    ASSERT_TRUE(e2e::Wait_until(
        [&] { return Window_titled("Skyrell Bay Edition", program.pid()); }, 30s));
    EXPECT_EQ(Read_file(data / "brand.txt"), kept);
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_for_end(30s), 0);
}

}  // namespace
