// The presentation in-process: the live, stations-table and main-window panels loaded from the
// real menu.uir, the program folder of the build (its condition pictures), the presentation's
// state at start-up values, feeds fetched from the sample service, and the test log catching
// opened addresses and launched programs.
#pragma once

#include "feeds/feeds_ui_fixture.h"

#include <cstdlib>

#include "app/app.h"
#include "branding/branding.h"
#include "display/csv_reader.h"
#include "display/display.h"
#include "platform/testseam.h"

class Display_test : public Feeds_ui_test {
protected:
    void SetUp() override
    {
        Feeds_ui_test::SetUp();     // every subsystem's state reset there
        log_ = data_.file("test.log");
        setenv("SKYRELL_TEST_LOG", log_.c_str(), 1);
        std::snprintf(Directory_name, sizeof Directory_name, "%s", Build_dir().c_str());
        std::snprintf(Directory_csv, sizeof Directory_csv, "%s", csv_.path().c_str());
        std::snprintf(Street_map_server, sizeof Street_map_server, "http://maps.example");
        std::snprintf(BrandData.url_base, sizeof BrandData.url_base, "http://service.example/");
        Alarm_timer = 0;
        Refresh_icon_flag = 0;
        Month = 1, Day = 1, Yyyy = 2010, Minute = 0;
        PanelNet = LoadPanel(0, "menu.uir", Uir_panel_net);
        PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
        ASSERT_GT(PanelNet, 0);
        ASSERT_GT(PanelMenu, 0);
    }

    void TearDown() override
    {
        for (int *panel : {&PanelNet, &PanelMenu, &PanelBalloon, &PanelCsv})
            *panel = *panel > 0 ? DiscardPanel(*panel) : 0;
        unsetenv("SKYRELL_TEST_LOG");
        Feeds_ui_test::TearDown();
    }

    // The main feed from the sample service at target, downloaded and parsed as the program
    // does it; false when no parse finished.
    bool Fetch(const std::string &target)
    {
        std::snprintf(Metar_str, sizeof Metar_str, "%s", Url(target).c_str());
        Update_metar();
        return Run_events_until([] { return Update_metar_flag == 0; });
    }
    bool Fetch_san_francisco() { return Fetch("/auto/velidor/94107?METAR=1&PWS=1&5DayFct=1"); }
    // A feed of the test's own, served by the sample service.
    bool Fetch_text(const std::string &feed)
    {
        service_->serve("/test/feed.txt", feed);
        return Fetch("/test/feed.txt");
    }

    std::string Text(int panel, int control) { return Testseam_Ctrl_text(panel, control); }
    std::string Title()
    {
        char title[256] = "";
        GetPanelAttribute(PanelMenu, ATTR_TITLE, title);
        return title;
    }
    std::string Log() { return std::filesystem::exists(log_) ? Read_file(log_) : ""; }

    std::string log_;
    Temp_dir csv_;
};

// A station block of the main feed: the keys the live view and the table read.
inline std::string Station_block(const std::string &id, double lat, double lon, double temp_f,
                                 double humidity, double wind_mph = 5, double gust_mph = 8,
                                 long long observed = 1262300000)
{
    char block[1024];
    std::snprintf(block, sizeof block,
                  "StationID:%s\nNeighborhood:Hood %s\nCity:Town %s\nTime:%lld\n"
                  "Lat:%.4f\nLon:%.4f\nTempF:%.1f\nDewpointF:40\nHumidity:%.0f\nWindDir:NNE\n"
                  "WindMPH:%.1f\nWindGustMPH:%.1f\nPressureIn:29.92\nPrecipRate:0.00\n",
                  id.c_str(), id.c_str(), id.c_str(), observed, lat, lon, temp_f, humidity,
                  wind_mph, gust_mph);
    return block;
}

// A whole main feed around 40 N 100 W with the given station blocks and forecast days.
inline std::string Feed_with(const std::string &stations, int forecast_days = 5,
                             const char *current_icon = "partlycloudy")
{
    std::string feed = "City:Testville\nState:KS\nCountry:US\nLon:-100.0\nLat:40.0\n"
                       "TZName:America/Chicago\nNEXRAD:DDC\nRADREGION:ks\n"
                       "METAR: KTST 011200Z\n";
    if (current_icon)
        feed += std::string("Icon:") + current_icon + "\n";
    feed += stations + "FORECAST:\n";
    const char *days[] = {"Friday", "Saturday", "Sunday", "Monday", "Tuesday"};
    const char *icons[] = {"rain", "snow", "sunny", "cloudy", "tstorms"};
    for (int d = 0; d < forecast_days; d++)
        feed += std::string("DayFull:") + days[d] + "\nHigh:" + std::to_string(70 + d) +
                "\nLow:" + std::to_string(50 + d) + "\nIcon:" + icons[d] + "\n";
    return feed;
}
