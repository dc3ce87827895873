/*
 * Creates and removes scratch folders, moves whole files and command output through strings, and
 * filters a tab-separated log by kind. A file that cannot be opened or a command that cannot be
 * started gives an empty string, not an error.
 */
#include "test_support.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

Temp_dir::Temp_dir()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("skyrell-test-" + std::to_string(random()));
        std::error_code error;
        // True only when this call made the folder, so a name already taken leads to another draw
        // and two objects never share one.
        if (std::filesystem::create_directory(candidate, error)) {
            path_ = candidate;
            return;
        }
    }
}

Temp_dir::~Temp_dir()
{
    // remove_all() without an error_code could throw, which in a destructor ends the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string Command_output(const std::string &command)
{
    std::string output;
    if (std::FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

std::string Read_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write_file(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::filesystem::path Build_dir() { return SKYRELL_BUILD_DIR; }
std::filesystem::path Source_dir() { return SKYRELL_SOURCE_DIR; }

std::vector<std::string> Test_log_lines(const std::filesystem::path &log, const std::string &kind)
{
    std::vector<std::string> lines;
    std::istringstream text(std::filesystem::exists(log) ? Read_file(log) : "");
    // The tab is part of the prefix, so "open" does not match "opened\t..."; for kind "sound",
    // "sound\tbell" gives "bell".
    for (std::string line; std::getline(text, line);)
        if (line.rfind(kind + "\t", 0) == 0)
            lines.push_back(line.substr(kind.size() + 1));
    return lines;
}
