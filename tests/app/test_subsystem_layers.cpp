// The subsystems' layers, read from the sources: feeds at the bottom, astro above it, display,
// alerts, trayicon and branding above both and beside each other, the shell on top. A file
// includes the header of its own subsystem or of one below it, never one above or beside:
// a subsystem that needs another to act asks the shell through its entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const std::map<std::string, int> Layer = {
    {"feeds", 0},   {"astro", 1},    {"display", 2}, {"alerts", 2},
    {"trayicon", 2}, {"branding", 2}, {"app", 3},
};

std::vector<std::string> Includes_across_or_up()
{
    std::vector<std::string> found;
    const std::regex include(R"(^\s*#\s*include\s+"([a-z]+)/)");
    for (const auto &[subsystem, layer] : Layer) {
        const std::filesystem::path folder = Source_dir() / "src" / subsystem;
        for (const auto &entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream file(entry.path());
            std::string line;
            for (int number = 1; std::getline(file, line); number++) {
                std::smatch match;
                if (!std::regex_search(line, match, include))
                    continue;
                auto other = Layer.find(match[1].str());
                if (other == Layer.end() || other->first == subsystem)
                    continue;   // the platform, the shared state, the resource numbers
                if (other->second >= layer)
                    found.push_back(subsystem + "/" + entry.path().filename().string() + ":" +
                                    std::to_string(number) + " includes " + other->first);
            }
        }
    }
    return found;
}

TEST(Subsystem_layers, no_subsystem_includes_one_above_or_beside_it)
{
    EXPECT_EQ(Includes_across_or_up(), std::vector<std::string>{});
}

}  // namespace
