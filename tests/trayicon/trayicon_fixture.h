// The tray icon's tests: the two hidden tray-icon panels loaded from the real menu.uir, a
// data folder of their own, a program folder whose icons are plain colours (so a test can
// tell at a glance which one the tray shows), and a tray icon to show them in.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstring>
#include <string>

#include "alerts/alerts.h"
#include "feeds/feeds.h"
#include "platform/systray.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "test_support.h"
#include "trayicon/trayicon.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

// The colours of the program folder's stand-in icons.
constexpr int Brand_icon_colour = 0x336699;
constexpr int Alert_colours[5] = {0, 0x00C000, 0xE0E000, 0xFF8000, 0xE00000};

// Every pixel of the first image of an .ico file, read by Qt's own ICO reader: 0x00RRGGBB,
// or VAL_TRANSPARENT. Empty when the file cannot be read.
struct Decoded_icon {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;
    int at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
    int count(int colour) const
    {
        int n = 0;
        for (int pixel : pixels)
            n += pixel == colour;
        return n;
    }
};

inline Decoded_icon Decode_ico(const std::string &path)
{
    Decoded_icon decoded;
    QImageReader reader(QString::fromStdString(path), "ico");
    QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return decoded;
    decoded.width = image.width();
    decoded.height = image.height();
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) {
            QRgb pixel = image.pixel(x, y);
            decoded.pixels.push_back(qAlpha(pixel) == 0 ? VAL_TRANSPARENT
                                                        : int(pixel & 0xFFFFFF));
        }
    return decoded;
}

inline void Write_plain_icon(const std::string &path, int colour)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor::fromRgb(QRgb(0xFF000000u | unsigned(colour))));
    image.save(QString::fromStdString(path), "ICO");
}

class Tray_icon_test : public ::testing::Test {
protected:
    Temp_dir data;
    Temp_dir program;

    void SetUp() override
    {
        Reset_all_state();
        Install_callback_table();
        std::snprintf(Directory_data, sizeof Directory_data, "%s", data.path().c_str());
        std::snprintf(Directory_name, sizeof Directory_name, "%s", program.path().c_str());
        MakeDir(program.file("icons").c_str());
        const char *levels[5] = {nullptr, "green", "yellow", "amber", "red"};
        for (int level = 1; level <= 4; level++)
            Write_plain_icon(program.file("icons/alert_" + std::string(levels[level]) + ".ico"),
                             Alert_colours[level]);
        Write_plain_icon(program.file("icons/skyrell.ico"), Brand_icon_colour);
        std::snprintf(Branding_icon, sizeof Branding_icon, "%s/icons/skyrell.ico",
                      Directory_name);

        PanelIconselect = LoadPanel(0, "menu.uir", Uir_panel_iconselect);
        PanelIcon = LoadPanel(PanelIconselect, "menu.uir", Uir_panel_icon);
        ASSERT_GT(PanelIcon, 0);
        InstallSysTrayIcon(Branding_icon, "Click - Skyrell", nullptr, &TrayIconHandle2);
    }

    void TearDown() override
    {
        Reset_trayicon_state();
        RemoveSysTrayIcon(TrayIconHandle2);
        DiscardPanel(PanelIcon);
        DiscardPanel(PanelIconselect);
        ProcessSystemEvents();
        Reset_all_state();
    }

    // The live row holds a station with this temperature (user's unit, then °F).
    static void Set_live(float temp, float temp_f, const char *id = "KPHX")
    {
        StationData &row = MesoData[1];
        std::snprintf(row.id, sizeof row.id, "%s", id);
        row.temp = temp;
        row.temp_f = temp_f;
        No_rows = 1;
        Live_station_no = 1;
    }

    std::string Temp_ico() const { return data.file("temp.ico"); }

    static std::string Icon_text()
    {
        char text[64] = "";
        GetCtrlVal(PanelIcon, Icon_temp_display, text);
        return text;
    }

    // The colour the tray shows in the middle of its image at 32 pixels.
    static int Tray_centre()
    {
        std::vector<int> pixels = Systray_Test_pixels(TrayIconHandle2, 32);
        return pixels.empty() ? -1 : pixels[16 * 32 + 16];
    }
};
