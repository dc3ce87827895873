// The layers of the sources, read from their includes. The platform is at the bottom and
// includes only itself; the resource numbers (ui/menu_numbers.h, generated) include nothing;
// the shared state sits on both; then feeds, astro above it, display, alerts, trayicon and
// branding above both and beside each other, and the shell on top with the table that binds
// the resource's callback names (ui/callback_table), which names every subsystem's callbacks.
// A file includes headers of its own part or of one below it, never one above or beside: a
// subsystem that needs another to act asks the shell through its entries. Only the platform
// talks to Qt, curl and the system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// A part of the sources: the path prefix of its files and headers (below src/), its layer,
// and the group of parts that may include each other (parts of one group are one layer).
struct Part {
    const char *prefix;
    int layer;
    const char *group;
};

const Part Parts[] = {
    {"platform/", 0, "platform"},
    {"ui/menu_numbers", 1, "numbers"},
    {"shared/", 2, "shared"},
    {"feeds/", 3, "feeds"},
    {"astro/", 4, "astro"},
    {"display/", 5, "display"},
    {"alerts/", 5, "alerts"},
    {"trayicon/", 5, "trayicon"},
    {"branding/", 5, "branding"},
    {"app/", 6, "shell"},
    {"ui/callback_table", 6, "shell"},
};

const Part *Part_of(const std::string &path)
{
    for (const Part &part : Parts)
        if (path.rfind(part.prefix, 0) == 0)
            return &part;
    return nullptr;
}

// Every source file below src/, as a path relative to it.
std::vector<std::string> Sources()
{
    std::vector<std::string> paths;
    const std::filesystem::path root = Source_dir() / "src";
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
            paths.push_back(entry.path().lexically_relative(root).generic_string());
    }
    return paths;
}

// "file:line includes header" for every include of a project header that leaves the file's
// layer upwards or sideways, and for every file that belongs to no part.
std::vector<std::string> Includes_across_or_up()
{
    std::vector<std::string> found;
    const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+/[a-z_./]+)\")");
    for (const std::string &path : Sources()) {
        const Part *own = Part_of(path);
        if (!own) {
            found.push_back(path + " belongs to no layer");
            continue;
        }
        std::ifstream file(Source_dir() / "src" / path);
        std::string line;
        for (int number = 1; std::getline(file, line); number++) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const Part *other = Part_of(match[1].str());
            bool allowed = other && (std::string(other->group) == own->group ||
                                     other->layer < own->layer);
            if (!allowed)
                found.push_back(path + ":" + std::to_string(number) + " includes " +
                                match[1].str());
        }
    }
    return found;
}

// "file:line includes header" for every Qt, curl or system header included above the
// platform.
std::vector<std::string> System_headers_above_the_platform()
{
    std::vector<std::string> found;
    const std::regex system(
        R"(^\s*#\s*include\s+<(Q[A-Za-z]*|Qt[A-Za-z]*/.*|curl/.*|sys/.*|unistd\.h|fcntl\.h|signal\.h|pthread\.h|dirent\.h|pwd\.h|poll\.h)>)");
    for (const std::string &path : Sources()) {
        if (path.rfind("platform/", 0) == 0)
            continue;
        std::ifstream file(Source_dir() / "src" / path);
        std::string line;
        for (int number = 1; std::getline(file, line); number++) {
            std::smatch match;
            if (std::regex_search(line, match, system))
                found.push_back(path + ":" + std::to_string(number) + " includes " +
                                match[1].str());
        }
    }
    return found;
}

TEST(Subsystem_layers, no_file_includes_a_layer_above_or_beside_its_own)
{
    EXPECT_EQ(Includes_across_or_up(), std::vector<std::string>{});
}

TEST(Subsystem_layers, only_the_platform_includes_qt_curl_or_system_headers)
{
    EXPECT_EQ(System_headers_above_the_platform(), std::vector<std::string>{});
}

}  // namespace
