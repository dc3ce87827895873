// A clean slate for the feed tests: a data folder of its own, every global of the station
// table and the location back to its start value, UTC as the local zone, a fixed clock and
// popups answered by the test seam.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "alerts/alerts.h"
#include "shared/shared_state.h"
#include "feeds/feeds.h"
#include "platform/testseam.h"
#include "platform/utility.h"
#include "test_support.h"

// 2010-01-01 00:00:00 UTC
constexpr std::time_t Start_of_2010 = 1262304000;

inline void Reset_feed_globals()
{
    std::memset(MesoData, 0, sizeof MesoData);
    std::memset(FavData, 0, sizeof FavData);
    std::memset(&ClimateData, 0, sizeof ClimateData);
    std::memset(Fday, 0, sizeof Fday);
    std::memset(Fhi, 0, sizeof Fhi);
    std::memset(Flo, 0, sizeof Flo);
    std::memset(Fconds, 0, sizeof Fconds);
    std::memset(Ficon, 0, sizeof Ficon);
    Cicon[0] = Cconds[0] = '\0';
    Ciconno = 0;
    No_rows = 0;
    Live_station_no = 1;
    Station_id[0] = '\0';
    for (char *text : {City, Local_city, TZName})
        text[0] = '\0';
    for (char *text : {State, Zip, International, Ctry, Nexrad, Radregion, Local_state,
                       Local_zip, Local_international, Datestr, Timestr, Csv_datestr,
                       Csv_timestr})
        text[0] = '\0';
    Country[0] = '\0';
    Lat = Lon = Local_lat = Local_lon = 0.0f;
    Lock_lon_lat = 0;
    Home_flag = 0;
    Find_location_flag = 0;
    Search_location_flag = 0;
    Fav_callback_flag = 0;
    std::memset(Fav_url, 0, sizeof Fav_url);
    for (int &unit : Conversions)
        unit = 0;
    Date_format = 0;
    Time_format = 0;
    Warning_flag = 0;
    Alarm_flag = 0;
    Yyyy = 2010;
}

class Feed_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        Utility_Set_clock(Start_of_2010);
        std::snprintf(Directory_data, sizeof Directory_data, "%s", data_.path().c_str());
        Reset_feed_globals();
        Testseam_Answer_popups(true);
        Testseam_Clear_popups();
    }
    void TearDown() override
    {
        Testseam_Answer_popups(false);
        Utility_Set_clock(std::nullopt);
    }

    // Writes metar.txt and parses it.
    int Parse_feed(const std::string &text)
    {
        Write_file(data_.path() / "metar.txt", text);
        return Process_metar_data();
    }

    Temp_dir data_;
};
