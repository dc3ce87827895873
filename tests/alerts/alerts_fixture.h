// The advisories and alarms in-process: the shell's panels loaded from the real menu.uir
// (app_fixture.h), the alert state back to its start, the test log catching sounds and
// launched programs, and the sample pages of the bundled service at hand.
#pragma once

#include "app/app_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "alerts/alerts.h"
#include "platform/sound.h"

class Alerts_test : public App_test {
protected:
    void SetUp() override
    {
        App_test::SetUp();
        log_ = home.file("test.log");
        setenv("SKYRELL_TEST_LOG", log_.c_str(), 1);
        Reset_alerts_state();
        CVI_StopCurrentSound();
    }
    void TearDown() override
    {
        CVI_StopCurrentSound();
        unsetenv("SKYRELL_TEST_LOG");
        App_test::TearDown();
    }

    // What the log holds of one kind ("sound", "launch", "beep"), in order.
    std::vector<std::string> Logged(const std::string &kind) const
    {
        return Test_log_lines(log_, kind);
    }
    void Clear_log() { std::filesystem::remove(log_); }

    std::string Warning_text() { return Testseam_Ctrl_text(PanelWarning, Warning_text_display); }
    std::string Status_text(int control) { return Testseam_Ctrl_text(PanelStatus, control); }

    // Writes warning.txt and runs the completion of a download that brought it.
    void Parse_page(const std::string &page)
    {
        Write_file(std::filesystem::path(Directory_data) / "warning.txt", page);
        Process_warning_flag = page.find("WarningType:") != std::string::npos ? 1 : 0;
        Update_warning_data();
    }

    static std::string Sample_page(const char *name)
    {
        return Read_file(Source_dir() / "tools" / "sample-service" / "data" / "advisories" / name);
    }

    static std::string With_crlf(const std::string &text)
    {
        std::string out;
        for (char c : text)
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    }

    std::string Sound_path(const char *name) const
    {
        return std::string(Directory_name) + "/sounds/" + name;
    }

    std::string log_;
};
