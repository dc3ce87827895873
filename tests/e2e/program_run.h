// The built program run as a process for end-to-end tests: its home, hosts file and test
// log in a temporary folder, and small waits on what it writes.
#pragma once

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/panelstate.h"
#include "platform/userint.h"
#include "sample_service.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

extern char **environ;

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The program started with its home, hosts file and test log in a temporary folder.
class Program_run {
public:
    // extra: more NAME=value settings for the program's environment; errors: a file that
    // takes the program's standard error instead of the test's.
    Program_run(const fs::path &program, const Temp_dir &home, const std::string &hosts,
                const std::string &data_home = {}, const std::vector<std::string> &extra = {},
                const std::string &errors = {})
    {
        std::vector<std::string> settings = extra;
        std::vector<std::string> own = {
            "SKYRELL_HOME=" + (data_home.empty() ? home.file("home") : data_home),
            "SKYRELL_TEST_LOG=" + home.file("test.log"),
            "XDG_CONFIG_HOME=" + home.file("config"),
            "QTWEBENGINE_DISABLE_SANDBOX=1",
            "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu",
        };
        settings.insert(settings.end(), own.begin(), own.end());
        if (!hosts.empty())
            settings.push_back("SKYRELL_HOSTS=" + hosts);
        for (char **entry = environ; *entry; ++entry) {
            std::string name(*entry, strcspn(*entry, "="));
            bool replaced = false;
            for (const std::string &setting : settings)
                replaced = replaced || setting.compare(0, name.size() + 1, name + "=") == 0;
            if (!replaced)
                settings.push_back(*entry);
        }
        std::vector<char *> envp;
        for (std::string &setting : settings)
            envp.push_back(setting.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        std::string folder = home.path().string();
        pid_ = fork();
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            if (!errors.empty()) {
                int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (file < 0 || dup2(file, STDERR_FILENO) < 0)
                    _exit(126);
                close(file);
            }
            char *argv[] = {path.data(), nullptr};
            execve(path.c_str(), argv, envp.data());
            _exit(127);
        }
    }
    ~Program_run()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void signal(int number) { kill(pid_, number); }
    pid_t pid() const { return pid_; }

    // The exit status, or -1000 when it did not end in time, -signal when a signal ended it.
    int wait_for_end(std::chrono::seconds limit)
    {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1000;
    }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

template <typename Condition>
bool Wait_until(Condition condition, std::chrono::seconds limit)
{
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// How often the program asked the service for path.
inline int Program_requests_for(Sample_service &service, const std::string &path)
{
    int count = 0;
    for (const Service_request &request : service.requests())
        count += request.path == path && request.agent == "skyrell" ? 1 : 0;
    return count;
}

// Waits until the program has made this many more timer passes, counted by its requests for
// its main feed (feed_path), which it makes on every pass under Set_update_every_pass.
inline bool Wait_for_passes(Sample_service &service, const std::string &feed_path, int passes,
                            std::chrono::seconds limit)
{
    int start = Program_requests_for(service, feed_path);
    return Wait_until([&] { return Program_requests_for(service, feed_path) >= start + passes; },
                      limit);
}

inline bool Log_has(const Temp_dir &home, const std::string &line)
{
    std::string log = fs::exists(home.file("test.log")) ? Read_file(home.file("test.log")) : "";
    return log.find(line + "\n") != std::string::npos;
}

// The view number kept in record 3 of a settings file (the record the save at quit writes),
// read and written with the real resource.
inline int Kept_view(const fs::path &setup)
{
    Install_callback_table();
    int panel = LoadPanel(0, "menu.uir", Uir_panel_menu);
    int view = -1;
    if (RecallPanelState(panel, setup.c_str(), Setup_menu) == 0)
        GetCtrlVal(panel, Menu_view_display, &view);
    DiscardPanel(panel);
    return view;
}

inline void Keep_view(const fs::path &setup, int view)
{
    Install_callback_table();
    int panel = LoadPanel(0, "menu.uir", Uir_panel_menu);
    SetCtrlVal(panel, Menu_view_display, view);
    ASSERT_EQ(SavePanelState(panel, setup.c_str(), Setup_menu), 0);
    DiscardPanel(panel);
}

// A sample service, a temporary home with a hosts file pointing at the service, and where
// the program keeps its settings in that home.
class Program_test : public ::testing::Test {
protected:
    Sample_service service;
    Temp_dir home;
    std::string hosts = home.file("hosts.ini");
    fs::path data = home.path() / "home" / "data";
    fs::path setup = data / "setup.bin";

    void SetUp() override
    {
        ASSERT_TRUE(service.running());
        service.write_hosts_file(hosts);
    }
};

}  // namespace e2e
