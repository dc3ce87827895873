// The live view: a whole feed from the sample service shown with units, the value texts and
// their "---" and "Calm" cases, wind chill or heat index, the selector and the re-find of the
// live row, the bound on the live row, the alarm schedule, the title and the balloon.
#include "display/display_fixture.h"

#include <cmath>

#include "astro/astro.h"

namespace {

class Live_view_test : public Display_test {
protected:
    // One hand-set station in row 1, shown by the live view.
    StationData &Row_one()
    {
        No_rows = 1;
        StationData &row = MesoData[1];
        std::snprintf(row.id, sizeof row.id, "KTST");
        row.temp = row.temp_f = 50.0f;
        row.dewpoint = row.dewpoint_f = 40.0f;
        row.humidity = row.humidity_raw = 60.0f;
        row.wind = row.wind_mph = 5.0f;
        row.gust = row.gust_mph = 9.0f;
        row.pressure = row.pressure_in = 29.92f;
        row.precip_rate = row.precip_rate_in = 0.0f;
        std::snprintf(row.wind_dir_text, sizeof row.wind_dir_text, "NNE");
        return row;
    }
};

TEST_F(Live_view_test, whole_feed_shows_the_nearest_station_with_units)
{
    Calc_sun_moon(Yyyy, Month, Day);
    std::string sunrise_at_null_island = Text(PanelLive, Live_sunrise_display);
    ASSERT_TRUE(Fetch_san_francisco());
    ASSERT_EQ(No_rows, 24);

    EXPECT_EQ(Live_station_no, 1);
    EXPECT_STREQ(MesoData[1].id, "KCASANFR91") << "the nearest station, not the feed's first";
    EXPECT_EQ(Text(PanelLive, Live_station_id_display), "KCASANFR91");
    EXPECT_EQ(Text(PanelLive, Live_location_display), "San Francisco, CA, US");
    EXPECT_EQ(Text(PanelLive, Live_temp_display), "62.9 \xC2\xB0""F");
    EXPECT_EQ(Text(PanelLive, Live_humidity_display), "56 %");
    EXPECT_EQ(Text(PanelLive, Live_wind_display), "3 mph");
    EXPECT_EQ(Text(PanelLive, Live_gust_display), "7 mph");
    EXPECT_EQ(Text(PanelLive, Live_barom_display), "29.97 in");
    EXPECT_EQ(Text(PanelLive, Live_rain_display), "0.00 in/h");
    EXPECT_EQ(Text(PanelLive, Live_wdir_display), "SW");
    EXPECT_EQ(Text(PanelLive, Live_chill_display), "63 \xC2\xB0""F");
    EXPECT_EQ(Title(), "63\xC2\xB0 56% SW@3");
    EXPECT_EQ(Text(PanelLive, Live_updated_display).rfind("Updated at: ", 0), 0u);

    // the selector: one item per row in distance order, its value the live row
    int items = 0, value = 0;
    GetNumListItems(PanelLive, Live_station_display, &items);
    GetCtrlVal(PanelLive, Live_station_display, &value);
    EXPECT_EQ(items, 24);
    EXPECT_EQ(value, 1);
    char label[300] = "";
    GetLabelFromIndex(PanelLive, Live_station_display, 0, label);
    EXPECT_STREQ(label, "San Francisco: South of Market 0.79 miles (KCASANFR91)");

    // sun and moon of the new location right after its first parse
    std::string sunrise = Text(PanelLive, Live_sunrise_display);
    EXPECT_NE(sunrise, sunrise_at_null_island);
    Calc_sun_moon(Yyyy, Month, Day);
    EXPECT_EQ(Text(PanelLive, Live_sunrise_display), sunrise);
}

TEST_F(Live_view_test, value_texts_and_their_missing_cases)
{
    struct Case {
        const char *what;
        void (*set)(StationData &);
        int control;
        const char *text;
        const char *title;
    };
    const Case cases[] = {
        // one more decimal for the temperature; the title rounds it
        {"temperature", [](StationData &r) { r.temp = r.temp_f = 72.34f; }, Live_temp_display,
         "72.3 \xC2\xB0""F", "72\xC2\xB0 60% NNE@5"},
        {"missing temperature", [](StationData &r) { r.temp = r.temp_f = -999.0f; },
         Live_temp_display, "---", "--\xC2\xB0 60% NNE@5"},
        {"no wind", [](StationData &r) { r.wind = r.wind_mph = 0.0f; }, Live_wind_display,
         "Calm", "50\xC2\xB0 60% NNE@0"},
        {"missing wind", [](StationData &r) { r.wind = r.wind_mph = -999.0f; },
         Live_wind_display, "---", "50\xC2\xB0 60% NNE@--"},
        {"no gust", [](StationData &r) { r.gust = r.gust_mph = 0.0f; }, Live_gust_display,
         "---", nullptr},
        {"no rain", [](StationData &r) { r.precip_rate = r.precip_rate_in = 0.0f; },
         Live_rain_display, "0.00 in/h", nullptr},
        {"missing rain", [](StationData &r) { r.precip_rate = r.precip_rate_in = -999.0f; },
         Live_rain_display, "---", nullptr},
        // humidity 0 is "---" on the panel, yet a number in the title
        {"humidity 0", [](StationData &r) { r.humidity = r.humidity_raw = 0.0f; },
         Live_humidity_display, "---", "50\xC2\xB0 0% NNE@5"},
        {"missing pressure", [](StationData &r) { r.pressure = r.pressure_in = -999.0f; },
         Live_barom_display, "---", nullptr},
        {"missing dew point", [](StationData &r) { r.dewpoint = r.dewpoint_f = -999.0f; },
         Live_dewpoint_display, "---", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.set(Row_one());
        Update_live_display();
        EXPECT_EQ(Text(PanelLive, c.control), c.text);
        if (c.title) {
            EXPECT_EQ(Title(), c.title);
        }
    }
    // the thermometer and the gauge take the numbers as they are
    StationData &row = Row_one();
    row.temp_f = row.temp = -999.0f;
    row.humidity = 0.0f;
    Update_live_display();
    double thermometer = 0, gauge = -1;
    GetCtrlVal(PanelLive, Live_thermometer_display, &thermometer);
    GetCtrlAttribute(PanelLive, Live_humidity_gauge_display, ATTR_CTRL_VAL, &gauge);
    EXPECT_LE(thermometer, -50.0) << "held at the thermometer's scale";
    EXPECT_EQ(gauge, 0.0);
    EXPECT_EQ(Text(PanelLive, Live_chill_display), "---");
}

TEST_F(Live_view_test, wind_chill_below_65_else_heat_index)
{
    char label[100] = "";
    auto Label = [&] {
        GetCtrlAttribute(PanelLive, Live_chill_display, ATTR_LABEL_TEXT, label);
        EXPECT_EQ(Text(PanelLive, Live_chill_caption_display), label);
        return std::string(label);
    };
    // wind chill: cold and windy; windchill written, heat_index kept
    StationData &row = Row_one();
    row.temp = row.temp_f = 30.0f;
    row.wind = row.wind_mph = 20.0f;
    row.heat_index = 123.0f;
    Update_live_display();
    EXPECT_EQ(Label(), "Wind Chill:");
    EXPECT_NEAR(row.windchill, Calc_windchill(30.0f, 20.0f), 1e-4);
    EXPECT_EQ(row.heat_index, 123.0f);

    // 64.9 is still wind chill; exactly 65 takes the heat index
    row.wind = row.wind_mph = 0.0f;       // no wind: the chill is the temperature itself
    row.temp = row.temp_f = 64.9f;
    Update_live_display();
    EXPECT_EQ(Label(), "Wind Chill:");
    row.temp = row.temp_f = 65.0f;
    row.windchill = -5.0f;
    Update_live_display();
    EXPECT_EQ(Label(), "Heat Index:");
    EXPECT_NEAR(row.heat_index, HeatStressCalc(65.0f, 60.0f), 1e-4);
    EXPECT_EQ(row.windchill, -5.0f) << "only the branch shown is written";

    // a missing wind has no wind chill: the heat-index branch
    row.temp = row.temp_f = 40.0f;
    row.wind = row.wind_mph = -999.0f;
    Update_live_display();
    EXPECT_EQ(Label(), "Heat Index:");

    // heat-index branch without humidity: "---", the label of the previous display stays
    row.temp = row.temp_f = 30.0f;
    row.wind = row.wind_mph = 20.0f;
    Update_live_display();
    row.temp = row.temp_f = 90.0f;
    row.wind = row.wind_mph = 0.0f;
    row.humidity_raw = -999.0f;
    Update_live_display();
    EXPECT_EQ(Text(PanelLive, Live_chill_display), "---");
    EXPECT_EQ(Label(), "Wind Chill:");
}

TEST_F(Live_view_test, chosen_station_is_followed_when_the_row_count_changes)
{
    std::string four = Station_block("KAAA", 40.01, -100.0, 50, 50) +
                       Station_block("KBBB", 40.02, -100.0, 51, 51) +
                       Station_block("KCCC", 40.03, -100.0, 52, 52) +
                       Station_block("KDDD", 40.04, -100.0, 53, 53);
    ASSERT_TRUE(Fetch_text(Feed_with(four)));
    SetCtrlVal(PanelLive, Live_station_display, 3);
    Testseam_Fire_control(PanelLive, Live_station_display, EVENT_COMMIT);
    EXPECT_EQ(Live_station_no, 3);
    EXPECT_STREQ(Station_id, "KCCC");
    EXPECT_EQ(Text(PanelLive, Live_temp_display), "52.0 \xC2\xB0""F");
    // the id beside the values is the chosen station's, not the one shown before
    EXPECT_EQ(Text(PanelLive, Live_station_id_display), "KCCC");

    // a nearer station arrives: KCCC moves to row 4 and the view follows it
    std::string five = Station_block("KNEW", 40.0, -100.0, 60, 60) + four;
    ASSERT_TRUE(Fetch_text(Feed_with(five)));
    EXPECT_EQ(Live_station_no, 4);
    EXPECT_EQ(Text(PanelLive, Live_station_id_display), "KCCC");
    EXPECT_EQ(Text(PanelLive, Live_temp_display), "52.0 \xC2\xB0""F");

    // KCCC leaves and only two stations remain: row 4 is no row any more, row 1 is shown
    ASSERT_TRUE(Fetch_text(Feed_with(Station_block("KAAA", 40.01, -100.0, 50, 50) +
                                     Station_block("KBBB", 40.02, -100.0, 51, 51))));
    EXPECT_EQ(Live_station_no, 1);
    EXPECT_EQ(Text(PanelLive, Live_station_id_display), "KAAA");

    // a parse without station rows keeps the row and the re-find count
    int count = No_rows_z1;
    ASSERT_TRUE(Fetch_text("City:Testville\nState:KS\nRADREGION:ks\n"));
    EXPECT_EQ(No_rows_z1, count);
    EXPECT_EQ(Live_station_no, 1);
}

TEST_F(Live_view_test, live_row_outside_the_table_becomes_row_one)
{
    struct Case {
        int rows, row, checked;
    };
    const Case cases[] = {
        {0, 1, 1},   {0, 200, 200}, {0, 201, 1}, {0, 0, 1},  {0, -3, 1},
        {12, 12, 12}, {12, 13, 1},  {12, 7, 7},  {200, 200, 200},
    };
    for (const Case &c : cases) {
        No_rows = c.rows;
        EXPECT_EQ(Checked_live_station_no(c.row), c.checked) << c.rows << " rows, row " << c.row;
    }
    // a saved selector value out of range, as recalled at start-up
    No_rows = 0;
    ClearListCtrl(PanelLive, Live_station_display);
    InsertListItem(PanelLive, Live_station_display, -1, "stale", 999);
    Get_station_id();
    EXPECT_EQ(Live_station_no, 1);
}

TEST_F(Live_view_test, empty_place_takes_the_neighbourhood)
{
    StationData &row = Row_one();
    std::snprintf(row.neighborhood, sizeof row.neighborhood, "Mission");
    row.distance = 1.25f;
    Update_station_list();
    char label[300] = "";
    GetLabelFromIndex(PanelLive, Live_station_display, 0, label);
    EXPECT_STREQ(label, "Mission: Mission 1.25 miles (KTST)");
    EXPECT_STREQ(row.place, "Mission");

    // place and neighbourhood of any length: the label is cut, never overflows
    std::memset(row.place, 'p', sizeof row.place - 1);
    std::memset(row.neighborhood, 'n', sizeof row.neighborhood - 1);
    Update_station_list();
    GetLabelFromIndex(PanelLive, Live_station_display, 0, label);
    EXPECT_EQ(std::strlen(label), 259u);
}

TEST_F(Live_view_test, alarms_are_checked_first_then_when_the_interval_falls_due)
{
    Row_one();
    struct Step {
        int minute, alarm_timer, last_minute;
    };
    // the first display always checks; then minutes on the interval, once per minute
    const Step steps[] = {{7, 5, 7}, {8, 5, 7}, {10, 5, 10}, {10, 5, 10}, {12, 5, 10},
                          {15, 5, 15}, {20, 0, 15}, {0, 60, 0}, {0, 60, 0}};
    for (const Step &s : steps) {
        Minute = s.minute;
        Alarm_timer = s.alarm_timer;
        Update_live_display();
        EXPECT_EQ(Alarm_started, 1);
        EXPECT_EQ(Last_alarm_minute, s.last_minute) << "minute " << s.minute;
    }
}

TEST_F(Live_view_test, balloon_shows_the_live_station_while_loaded)
{
    StationData &row = Row_one();
    std::snprintf(row.time_text, sizeof row.time_text, "10:45:00 AM");
    std::snprintf(City, sizeof City, "Testville");
    std::snprintf(State, sizeof State, "KS");
    std::snprintf(Cconds, sizeof Cconds, "Sunny");
    row.wind = -999.0f;
    Update_live_display();      // no balloon: nothing to write, nothing fails
    PanelBalloon = LoadPanel(0, "menu.uir", Uir_panel_balloon);
    ASSERT_GT(PanelBalloon, 0);
    Update_live_display();
    EXPECT_EQ(Text(PanelBalloon, Balloon_place_display), "Testville, KS...Sunny");
    EXPECT_EQ(Text(PanelBalloon, Balloon_time_display), "10:45:00 AM");
    EXPECT_EQ(Text(PanelBalloon, Balloon_temp_display), "50.0 \xC2\xB0""F");
    EXPECT_EQ(Text(PanelBalloon, Balloon_humidity_display), "60 %");
    EXPECT_EQ(Text(PanelBalloon, Balloon_barom_display), "29.92 in");
    EXPECT_EQ(Text(PanelBalloon, Balloon_rain_display), "0.00 in/h");
    // the wind line prints the number as it is, missing or not
    EXPECT_EQ(Text(PanelBalloon, Balloon_wind_display), "Winds from the NNE @ -999mph");
}

}  // namespace
