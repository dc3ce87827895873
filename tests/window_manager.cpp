/*
 * Looks at and drives X windows for the tests by running xprop, xwininfo and xdotool as commands
 * and picking their text apart. Property turns one xprop line into a list of strings, and most of
 * the queries are built on it: the window manager check, the stacking order, the active window and
 * most of X_view. Each query runs its commands afresh, so two calls can see different states. The
 * process id of an openbox started here is the state kept between calls, shared by the start and
 * stop functions.
 */
#include "window_manager.h"
#include "test_support.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

pid_t Own_window_manager = 0;

// The standard output of a command of the X utilities (xprop, xwininfo, xdotool).
std::string Output_of(const std::string &command)
{
    return Command_output(command + " 2>/dev/null");
}

std::string Hex(unsigned long window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// The values of one property as xprop prints them ("NAME = A, B" or "NAME: window id # 0x1,
// 0x2"); none when the property is not set.
std::vector<std::string> Property(const std::string &where, const char *name)
{
    std::string line = Output_of("xprop -notype " + where + " " + name);
    std::vector<std::string> values;
    if (line.find("not found") != std::string::npos || line.find("no such") != std::string::npos)
        return values;
    // A failed xprop leaves no line on the standard output, so there is no delimiter and the
    // result is empty, the same as for an unset property.
    std::size_t start = line.find_first_of("=:");
    if (start == std::string::npos)
        return values;
    std::string rest = line.substr(start + 1);
    // Window properties carry a label before the ids: "window id # 0x1, 0x2" is cut to " 0x1,
    // 0x2", which gives "0x1" and "0x2".
    if (std::size_t hash = rest.find('#'); hash != std::string::npos)
        rest = rest.substr(hash + 1);
    std::istringstream words(rest);
    std::string word;
    // Commas split the values even inside quotes, so a title containing one would come back in
    // pieces.
    while (std::getline(words, word, ',')) {
        std::size_t first = word.find_first_not_of(" \t\n\"");
        std::size_t last = word.find_last_not_of(" \t\n\"");
        if (first != std::string::npos)
            values.push_back(word.substr(first, last - first + 1));
    }
    return values;
}

unsigned long Window_value(const std::string &text)
{
    // Base 0 lets the "0x" prefix select hexadecimal; text that is not a number gives 0, which
    // callers use for no window.
    return std::strtoul(text.c_str(), nullptr, 0);
}

}  // namespace

bool Window_manager_running()
{
    std::vector<std::string> check = Property("-root", "_NET_SUPPORTING_WM_CHECK");
    if (check.empty())
        return false;
    // A manager that was killed leaves the root's property behind; its window is gone then.
    return !Property("-id " + check[0], "_NET_SUPPORTING_WM_CHECK").empty();
}

void Start_window_manager_for_tests()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!std::getenv("DISPLAY") || std::getenv("SKYRELL_TEST_NO_WM") ||
        (platform && std::strcmp(platform, "xcb") != 0) || Window_manager_running())
        return;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        // execlp returns only on failure; _exit then ends the child without running the exit
        // handlers or flushing the stdio buffers it copied from the test program.
        execlp("openbox", "openbox", "--sm-disable", static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid < 0)
        return;
    // Recorded before the wait, so that the process is still stopped and reaped if the ten seconds
    // run out.
    Own_window_manager = pid;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Window_manager_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void Stop_window_manager_for_tests()
{
    // Zero means that no manager was started here, and one that was already running is left alone.
    // The check also matters because kill with pid 0 would signal the whole process group.
    if (Own_window_manager <= 0)
        return;
    kill(Own_window_manager, SIGTERM);
    waitpid(Own_window_manager, nullptr, 0);
    Own_window_manager = 0;
}

X_window_view X_view(unsigned long window)
{
    X_window_view view;
    std::string where = "-id " + Hex(window);
    view.viewable = Output_of("xwininfo " + where).find("IsViewable") != std::string::npos;
    std::string state = Output_of("xprop " + where + " WM_STATE");
    if (state.find("Normal") != std::string::npos)
        view.wm_state = "Normal";
    else if (state.find("Iconic") != std::string::npos)
        view.wm_state = "Iconic";
    std::vector<std::string> transient = Property(where, "WM_TRANSIENT_FOR");
    view.transient_for = transient.empty() ? 0 : Window_value(transient[0]);
    view.types = Property(where, "_NET_WM_WINDOW_TYPE");
    view.states = Property(where, "_NET_WM_STATE");
    view.actions = Property(where, "_NET_WM_ALLOWED_ACTIONS");
    return view;
}

std::vector<unsigned long> X_stacking()
{
    std::vector<unsigned long> windows;
    for (const std::string &value : Property("-root", "_NET_CLIENT_LIST_STACKING"))
        windows.push_back(Window_value(value));
    return windows;
}

int X_stack_position(unsigned long window)
{
    std::vector<unsigned long> stacking = X_stacking();
    // Index 0 is the bottom window, so a larger result means nearer the top.
    for (std::size_t i = 0; i < stacking.size(); ++i)
        if (stacking[i] == window)
            return static_cast<int>(i);
    return -1;
}

unsigned long X_active_window()
{
    std::vector<std::string> active = Property("-root", "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : Window_value(active[0]);
}

std::vector<unsigned long> X_windows_of(int pid, const std::string &title)
{
    std::vector<unsigned long> found;
    for (unsigned long window : X_stacking()) {
        std::vector<std::string> owner = Property("-id " + Hex(window), "_NET_WM_PID");
        std::string name = Output_of("xprop -notype -id " + Hex(window) + " WM_NAME");
        // The opening quote anchors the match at the start of the title: "Set" finds "Setup" but
        // not "Reset". WM_NAME is searched as raw output, which keeps commas in titles intact.
        if (!owner.empty() && owner[0] == std::to_string(pid) &&
            name.find("= \"" + title) != std::string::npos)
            found.push_back(window);
    }
    return found;
}

void X_minimise(unsigned long window)
{
    Output_of("xdotool windowminimize " + Hex(window));
}

void X_restore(unsigned long window)
{
    Output_of("xdotool windowactivate " + Hex(window));
}

// The program's own answers to the window manager (an activation asked for before the
// window was mapped goes out when Qt reads the map) are sent before each look, as the
// program's event loop would have sent them by then.
bool X_wait(const std::function<bool()> &condition, int seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (QCoreApplication::instance()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            QCoreApplication::processEvents();
        }
        // Tested before the deadline, so the condition is evaluated at least once even with zero
        // seconds.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        // Without a Qt application the pause at the top is skipped, and this one keeps the loop
        // from spinning.
        if (!QCoreApplication::instance())
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void X_settle(int milliseconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
