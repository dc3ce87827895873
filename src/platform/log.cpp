// log: failure lines on standard error (see log.h).
#include "platform/log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

struct Log_state {
    std::mutex lock;                    // one line at a time, the kept lines
    bool keep = false;
    std::vector<std::string> kept;
};

Log_state &State()
{
    static Log_state state;
    return state;
}

std::string Time_stamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

void Log_Failure(const char *subsystem, const char *where, const char *reason)
{
    std::string line = Time_stamp() + " skyrell " + (subsystem ? subsystem : "") + ": " +
                       (where ? where : "") + ": " + (reason ? reason : "") + "\n";
    Log_state &state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    // One call per line: stderr is unbuffered, so a line is never split by another's.
    std::fwrite(line.data(), 1, line.size(), stderr);
    if (state.keep)
        state.kept.push_back(line.substr(0, line.size() - 1));
}

void Log_Test_keep_lines(bool on)
{
    Log_state &state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    state.keep = on;
    if (!on)
        state.kept.clear();
}

std::vector<std::string> Log_Test_take_lines()
{
    Log_state &state = State();
    std::lock_guard<std::mutex> hold(state.lock);
    std::vector<std::string> lines;
    lines.swap(state.kept);
    return lines;
}
