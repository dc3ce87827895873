// The location settings dialog on the real panel: what it reads (trimmed, blanks as '_'),
// the lock and its dimming, the home position rule, the refusal of an empty location, and
// record 1 of setup.bin saved on close and recalled on the next open.
#include "feeds_ui_fixture.h"

#include <vector>

#include "platform/testseam.h"

namespace {

class Location_settings_test : public Feeds_ui_test {
protected:
    void Open_without_record()
    {
        ASSERT_EQ(Settings_menu_callback(), UIE_no_such_record);
        ASSERT_GT(PanelSettings, 0);
    }
    void Type(int control, const char *text) { SetCtrlVal(PanelSettings, control, text); }
    void Type(int control, double value) { SetCtrlVal(PanelSettings, control, value); }
    int Dimmed(int control)
    {
        int dimmed = -1;
        GetCtrlAttribute(PanelSettings, control, ATTR_DIMMED, &dimmed);
        return dimmed;
    }
    double Shown_number(int control)
    {
        double value = -1;
        GetCtrlVal(PanelSettings, control, &value);
        return value;
    }
};

TEST_F(Location_settings_test, entries_are_trimmed_and_copied_into_both_locations)
{
    Open_without_record();
    Type(Settings_city_display, "  San Francisco \t");
    Type(Settings_state_display, " CA ");
    Type(Settings_zip_display, "  ");
    Type(Settings_international_display, " 72494\n");
    Get_location_settings();
    EXPECT_STREQ(Local_city, "San_Francisco");
    EXPECT_STREQ(Local_state, "CA");
    EXPECT_STREQ(Local_zip, "");
    EXPECT_STREQ(Local_international, "72494");
    EXPECT_STREQ(City, "San_Francisco");
    EXPECT_STREQ(State, "CA");
    EXPECT_STREQ(International, "72494");
    EXPECT_EQ(std::string(Metar_str),
              Url("/auto/velidor/CA/San_Francisco.html?METAR=1&PWS=1&almanac=1&5DayFct=1&client=velidor"));
}

TEST_F(Location_settings_test, position_zero_takes_the_current_one_else_gives_it)
{
    Open_without_record();
    Lat = 37.5f;
    Lon = -122.25f;
    Get_location_settings();                // the panel holds 0, 0
    EXPECT_FLOAT_EQ(Local_lat, 37.5f);
    EXPECT_FLOAT_EQ(Local_lon, -122.25f);
    EXPECT_DOUBLE_EQ(Shown_number(Settings_lat_display), 37.5);
    EXPECT_DOUBLE_EQ(Shown_number(Settings_lon_display), -122.25);

    Type(Settings_lat_display, 33.25);
    Type(Settings_lon_display, -112.0);
    Get_location_settings();
    EXPECT_FLOAT_EQ(Lat, 33.25f);
    EXPECT_FLOAT_EQ(Lon, -112.0f);
}

TEST_F(Location_settings_test, lock_dims_the_position_at_once_and_back)
{
    Open_without_record();
    EXPECT_EQ(Dimmed(Settings_lon_display), 0);
    Testseam_User_sets_value(PanelSettings, Settings_lock_display, "1");
    EXPECT_EQ(Lock_lon_lat, 1);
    EXPECT_EQ(Dimmed(Settings_lon_display), 1);
    EXPECT_EQ(Dimmed(Settings_lat_display), 1);
    Testseam_User_sets_value(PanelSettings, Settings_lock_display, "0");
    EXPECT_EQ(Lock_lon_lat, 0);
    EXPECT_EQ(Dimmed(Settings_lat_display), 0);
}

TEST_F(Location_settings_test, close_refuses_an_empty_location_and_saves_nothing)
{
    Open_without_record();
    Type(Settings_state_display, "CA");     // a state alone is no location
    EXPECT_EQ(Testseam_Fire_control(PanelSettings, Settings_close_button, EVENT_COMMIT), -1);
    auto popups = Testseam_Popups_shown();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Home Location");
    EXPECT_EQ(popups[0].text, "Home location not defined. Please enter a location.");
    EXPECT_GT(PanelSettings, 0);
    EXPECT_FALSE(Data_file_exists("setup.bin"));
}

TEST_F(Location_settings_test, record_one_is_saved_on_close_and_recalled_on_open)
{
    Open_without_record();
    Type(Settings_city_display, "Phoenix");  // a city without a state passes
    Type(Settings_zip_display, "85048");
    Testseam_User_sets_value(PanelSettings, Settings_lock_display, "1");
    Type(Settings_lat_display, 33.3);
    Type(Settings_lon_display, -111.9);
    EXPECT_EQ(Testseam_Fire_control(PanelSettings, Settings_close_button, EVENT_COMMIT), 0);
    EXPECT_EQ(PanelSettings, 0);
    EXPECT_TRUE(Testseam_Popups_shown().empty());
    EXPECT_EQ(Service_requests_made(), 0u);  // closing starts no download

    Local_city[0] = Local_zip[0] = '\0';
    Lock_lon_lat = 0;
    EXPECT_EQ(Settings_menu_callback(), 0);
    EXPECT_STREQ(Local_city, "Phoenix");
    EXPECT_STREQ(Local_zip, "85048");
    EXPECT_EQ(Lock_lon_lat, 1);
    EXPECT_EQ(Dimmed(Settings_lat_display), 1);
    EXPECT_NEAR(Local_lat, 33.3f, 1e-5);
    EXPECT_EQ(std::string(Metar_str),
              Url("/auto/velidor/85048?METAR=1&PWS=1&almanac=1&5DayFct=1&client=velidor"));
    EXPECT_EQ(Settings_menu_callback(), 0);  // already open: nothing happens
}

TEST_F(Location_settings_test, changing_the_location_looks_it_up)
{
    Inet_Test_set_connected_state(1);
    Open_without_record();
    Testseam_User_sets_value(PanelSettings, Settings_zip_display, "85048");
    EXPECT_EQ(Home_flag, 0);
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_STREQ(City, "Phoenix");          // the header set the looked-up place
    EXPECT_EQ(Find_location_flag, 0);       // the lookup ended at the header
}

// The home position comes from the user or from a home feed. Looking at the dialog while a
// searched place is shown changes nothing: back home, the stations are as far as before.
TEST_F(Location_settings_test, a_look_at_the_dialog_during_a_search_leaves_the_home_position)
{
    Inet_Test_set_connected_state(1);
    Open_without_record();
    Type(Settings_zip_display, "94107");     // no position: the home feed gives it
    ASSERT_EQ(Testseam_Fire_control(PanelSettings, Settings_close_button, EVENT_COMMIT), 0);
    auto distances = [] {
        std::vector<float> miles;
        for (int row = 1; row <= No_rows; row++)
            miles.push_back(MesoData[row].distance_mi);
        return miles;
    };
    Testseam_Fire_control(PanelLive, Live_home_button, EVENT_COMMIT);
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    ASSERT_EQ(Metar_err, 0);
    const std::vector<float> at_home = distances();
    ASSERT_FALSE(at_home.empty());
    EXPECT_LT(at_home[0], 20.0f);

    Testseam_User_sets_value(PanelLive, Live_search_display, "London");
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    Update_metar();                         // the tick that brings London's stations
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    ASSERT_STREQ(City, "London");

    Settings_menu(0, 0, nullptr, 0);        // File > Your Location, and closed unchanged
    ASSERT_GT(PanelSettings, 0);
    ASSERT_EQ(Testseam_Fire_control(PanelSettings, Settings_close_button, EVENT_COMMIT), 0);

    Testseam_Fire_control(PanelLive, Live_home_button, EVENT_COMMIT);
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    EXPECT_STREQ(City, "San Francisco");
    EXPECT_EQ(distances(), at_home);
}

TEST_F(Location_settings_test, position_change_reparses_the_file_on_disk_without_download)
{
    Open_without_record();
    Write_file(data_.path() / "metar.txt",
               Read_file(Source_dir() / "tools/sample-service/data/feeds/phoenix.txt"));
    Home_flag = 0;
    Testseam_User_sets_value(PanelSettings, Settings_lat_display, "33.3");
    EXPECT_EQ(Home_flag, 1);
    EXPECT_GT(No_rows, 0);
    EXPECT_EQ(Service_requests_made(), 0u);
}

}  // namespace
