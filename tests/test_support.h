// Helpers shared by the tests: temporary folders and the paths of the build tree.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/userint.h"

// A fresh folder under the system's temporary folder, removed with the object.
class Temp_dir {
public:
    Temp_dir();
    ~Temp_dir();
    Temp_dir(const Temp_dir &) = delete;
    Temp_dir &operator=(const Temp_dir &) = delete;
    const std::filesystem::path &path() const { return path_; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string Read_file(const std::filesystem::path &path);
// What a shell command writes to its standard output (empty when it cannot be run).
std::string Command_output(const std::string &command);
void Write_file(const std::filesystem::path &path, const std::string &text);

// The lines of one kind ("sound", "launch", "open" ...) of a SKYRELL_TEST_LOG file, each
// without its kind and tab, in order; none when the file does not exist.
std::vector<std::string> Test_log_lines(const std::filesystem::path &log, const std::string &kind);

// The build tree (the program folder) and the source tree.
std::filesystem::path Build_dir();
std::filesystem::path Source_dir();

// Runs the event loop until done() holds or the time is up; the final done().
template <class Done>
bool Run_events_until(Done done, int milliseconds = 8000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        ProcessSystemEvents();
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
