// The advisories and alarms in-process: the shell's panels loaded from the real menu.uir
// (app_fixture.h), the alert state back to its start, the test log catching sounds and
// launched programs, and the sample pages of the bundled service at hand.
#pragma once

#include "app/app_fixture.h"

#include <algorithm>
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

// The colour an icon of the status bar shows, as the user sees it: the mean of its strongly
// coloured pixels (0 when it has none, as the gray icon).
inline int Status_icon_colour(int control)
{
    int top = 0, left = 0;
    GetCtrlAttribute(PanelStatus, control, ATTR_TOP, &top);
    GetCtrlAttribute(PanelStatus, control, ATTR_LEFT, &left);
    int shot = 0;
    if (GetPanelDisplayBitmap(PanelStatus, VAL_FULL_PANEL, MakeRect(top, left, 24, 24), &shot) != 0)
        return -1;
    int width = 0, height = 0;
    GetBitmapData(shot, nullptr, nullptr, &width, &height, nullptr, nullptr, nullptr);
    std::vector<unsigned char> bits(static_cast<std::size_t>(width) * height * 4);
    GetBitmapData(shot, nullptr, nullptr, nullptr, nullptr, nullptr, bits.data(), nullptr);
    DiscardBitmap(shot);
    long r = 0, g = 0, b = 0, n = 0;
    for (std::size_t i = 0; i + 3 < bits.size(); i += 4) {
        int pb = bits[i], pg = bits[i + 1], pr = bits[i + 2];
        int high = std::max({pr, pg, pb}), low = std::min({pr, pg, pb});
        if (high - low < 80)
            continue;
        r += pr, g += pg, b += pb, n++;
    }
    return n < 20 ? 0 : static_cast<int>((r / n) << 16 | (g / n) << 8 | (b / n));
}

// That colour by name: "gray", "green", "yellow", "amber" or "red".
inline std::string Status_icon(int control)
{
    int colour = Status_icon_colour(control);
    int r = colour >> 16 & 0xff, g = colour >> 8 & 0xff;
    if (colour <= 0)
        return colour == 0 ? "gray" : "none";
    if (g > r)
        return "green";
    return g > 170 ? "yellow" : g > 100 ? "amber" : "red";
}
