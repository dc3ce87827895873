// The sun-and-moon line of the live view: Calc_sun_moon reads the live station row and the
// clock format and writes its six controls.
#include "astro/astro.h"

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

#include <gtest/gtest.h>

#include "utc_moment.h"

#include <ctime>
#include <string>

namespace {

class Live_panel : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_all_state();
        Install_callback_table();
        PanelLive = LoadPanel(0, (Source_dir() / "src/ui/menu.uir").c_str(), Uir_panel_live);
        ASSERT_GT(PanelLive, 0);
        Live_station_no = 3;
        Time_format = 1;
        // 30 January 2010, 06:18 UTC: full moon.
        Utility_Set_clock(Utc_moment(2010, 1, 30, 6, 18));
    }
    void TearDown() override
    {
        Utility_Set_clock(std::nullopt);
        PanelLive = DiscardPanel(PanelLive);
    }

    static void Put_live_station(float lat, float lon, float tz_hours)
    {
        MesoData[Live_station_no].lat = lat;
        MesoData[Live_station_no].lon = lon;
        MesoData[Live_station_no].tz_hours = tz_hours;
    }

    static std::string Text(int control)
    {
        char text[256] = "";
        EXPECT_EQ(GetCtrlVal(PanelLive, control, text), 0) << control;
        return text;
    }

    static int Number(int control)
    {
        int value = -1;
        EXPECT_EQ(GetCtrlVal(PanelLive, control, &value), 0) << control;
        return value;
    }
};

}  // namespace

TEST_F(Live_panel, shows_the_live_stations_sun_and_moon)
{
    Put_live_station(40.71f, -74.01f, 5);   // New York
    Calc_sun_moon(2010, 1, 13);
    EXPECT_EQ(Text(Live_sunrise_display), "7:19");
    EXPECT_EQ(Text(Live_sunset_display), "16:51");
    EXPECT_EQ(Text(Live_moonrise_display), "6:14");
    EXPECT_EQ(Text(Live_moonset_display), "15:25");
    // The phase is that of the present moment, not of the date shown.
    EXPECT_EQ(Number(Live_moon_age_display), 15);
    EXPECT_EQ(Text(Live_moon_illum_display), "100%");
    // The flags are those of the last search, the Moon's: it rose and set that day.
    EXPECT_EQ(M8, 1);
    EXPECT_EQ(W8, 1);

    Time_format = 0;
    Calc_sun_moon(2010, 1, 13);
    EXPECT_EQ(Text(Live_sunrise_display), "7:19 AM");
    EXPECT_EQ(Text(Live_moonset_display), "3:25 PM");
}

// Moving to a place or a date without events replaces every earlier time.
TEST_F(Live_panel, no_text_keeps_an_earlier_time)
{
    Put_live_station(40.71f, -74.01f, 5);
    Calc_sun_moon(2010, 1, 13);
    ASSERT_EQ(Text(Live_sunrise_display), "7:19");

    Put_live_station(78.22f, 15.65f, 23);   // Svalbard in polar night, the Moon below all day
    Calc_sun_moon(2010, 1, 12);
    EXPECT_EQ(Text(Live_sunrise_display), "Down all day");
    EXPECT_EQ(Text(Live_sunset_display), "Down all day");
    EXPECT_EQ(Text(Live_moonrise_display), "None");
    EXPECT_EQ(Text(Live_moonset_display), "None");
    EXPECT_EQ(M8, 0);
    EXPECT_EQ(W8, 0);
}

// Before the first feed the live row holds zeros: the times of latitude 0, longitude 0.
TEST_F(Live_panel, zeros_before_the_first_feed)
{
    Put_live_station(0, 0, 0);
    Calc_sun_moon(2020, 3, 20);
    EXPECT_EQ(Text(Live_sunrise_display).substr(0, 2), "6:");
    EXPECT_EQ(Text(Live_sunset_display).substr(0, 3), "18:");
}
