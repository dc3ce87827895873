// Favourite stations: adding and removing on the live panel, the list kept in record 6,
// downloads over the sample service, a job that follows its favourite when the list shifts,
// the display line of a favourite's feed, and picking a favourite as the current location.
#include "feeds_ui_fixture.h"
#include "app/app.h"

#include "platform/testseam.h"

namespace {

class Favourites_test : public Feeds_ui_test {
protected:
    void Make_live(const char *id, const char *place, const char *neighborhood = "")
    {
        No_rows = 1;
        Live_station_no = 1;
        std::snprintf(MesoData[1].id, sizeof MesoData[1].id, "%s", id);
        std::snprintf(MesoData[1].place, sizeof MesoData[1].place, "%s", place);
        std::snprintf(MesoData[1].neighborhood, sizeof MesoData[1].neighborhood, "%s",
                      neighborhood);
    }
    void Add(const char *id, const char *place)
    {
        Make_live(id, place);
        Testseam_Fire_control(PanelLive, Live_add_fav_button, EVENT_COMMIT);
    }
    int Items()
    {
        int count = 0;
        GetNumListItems(PanelLive, Live_fav_list_display, &count);
        return count;
    }
    std::string Label(int i)
    {
        char label[300] = "";
        GetLabelFromIndexSize(PanelLive, Live_fav_list_display, i, label, sizeof label);
        return label;
    }
    std::string Shown(int control) { return Testseam_Ctrl_text(PanelLive, control); }
    int Background(int control)
    {
        int colour = -1;
        GetCtrlAttribute(PanelLive, control, ATTR_TEXT_BGCOLOR, &colour);
        return colour;
    }
};

TEST_F(Favourites_test, added_station_downloads_and_shows_its_line)
{
    std::snprintf(Zip, sizeof Zip, "94107");
    Make_live("KSFO", "San Francisco International", "");
    Testseam_Fire_control(PanelLive, Live_add_fav_button, EVENT_COMMIT);
    ASSERT_EQ(Items(), 2);
    EXPECT_EQ(Label(1), "San Francisco International");
    EXPECT_EQ(std::string(Fav_url[1]), Url("/auto/velidor/94107?METAR=1&STATION=KSFO"));
    EXPECT_EQ(Shown(Live_fav_display[1]), "San Francisco International");

    ASSERT_TRUE(Run_events_until(Jobs_idle));
    EXPECT_FLOAT_EQ(FavData[1].temp_f, 61.0f);
    EXPECT_STREQ(FavData[1].id, "KSFO");
    EXPECT_GT(Fav_bytes[1], 0);
    EXPECT_EQ(Shown(Live_data_display[1]), "61\u00b0 72% WNW@17");

    // the list was saved at once: a fresh live panel recalls it
    PanelLive = DiscardPanel(PanelLive);
    PanelLive = LoadPanel(0, "menu.uir", Uir_panel_live);
    Fav_url[1][0] = '\0';
    Recall_live_panel();
    EXPECT_EQ(Items(), 2);
    EXPECT_EQ(std::string(Fav_url[1]), Url("/auto/velidor/94107?METAR=1&STATION=KSFO"));
}

// An error page, an empty answer or a page that is no feed (a captive portal's) is no reason
// to lose a favourite's values: its file keeps the last good answer, while the slot counts as
// having brought no data, so it is asked again.
TEST_F(Favourites_test, error_or_empty_answer_keeps_the_last_good_file)
{
    std::snprintf(Zip, sizeof Zip, "94107");
    Add("KSFO", "San Francisco International");
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    const std::string good = Data_file("fav1.txt");
    ASSERT_NE(good.find("KSFO"), std::string::npos);

    for (const char *fault : {"status503", "empty", "cut_body", "captive_portal"}) {
        SCOPED_TRACE(fault);
        service_->reset();
        service_->set_fault("/auto/velidor/94107", fault);
        Download_favorites(1);
        ASSERT_TRUE(Run_events_until(Jobs_idle));
        EXPECT_EQ(Data_file("fav1.txt"), good);
        EXPECT_EQ(Fav_bytes[1], 0);
        EXPECT_EQ(Shown(Live_data_display[1]), "61\u00b0 72% WNW@17");
    }
}

TEST_F(Favourites_test, neighbourhood_titles_a_personal_station)
{
    Threadpool_Test_fail_creation(true, false);
    std::snprintf(City, sizeof City, "San Francisco");
    std::snprintf(State, sizeof State, "CA");
    Make_live("KCASANFR58", "San Francisco", "Mission District");
    Testseam_Fire_control(PanelLive, Live_add_fav_button, EVENT_COMMIT);
    EXPECT_EQ(Label(1), "Mission District");
    EXPECT_EQ(std::string(Fav_url[1]),
              Url("/auto/velidor/CA/San_Francisco.html?PWS=1&PWSSTATION=KCASANFR58"));
}

TEST_F(Favourites_test, ninth_favourite_pushes_out_the_oldest)
{
    Threadpool_Test_fail_creation(true, false);
    std::snprintf(Zip, sizeof Zip, "94107");
    for (int i = 1; i <= 9; i++) {
        char id[8];
        std::snprintf(id, sizeof id, "K%03d", i);
        Add(id, id);
    }
    EXPECT_EQ(Items(), 1 + Max_favorites);
    EXPECT_EQ(Label(1), "K009");
    EXPECT_EQ(Label(8), "K002");
    EXPECT_EQ(std::string(Fav_url[8]), Url("/auto/velidor/94107?METAR=1&STATION=K002"));
}

// Eight favourites added one after the other while the earlier ones still download: every
// slot ends with its own station's values and file, whatever order the answers came in.
TEST_F(Favourites_test, eight_favourites_download_side_by_side_into_their_own_slots)
{
    std::snprintf(Zip, sizeof Zip, "94107");
    service_->set_fault("/auto/velidor/94107", "trickle", {}, 5);
    const char *ids[] = {"KSFO", "KOAK", "KHWD", "KSQL", "KCCR", "KCASANFR58", "KCASANFR34",
                         "KCASANFR12"};
    for (const char *id : ids)
        Add(id, id);
    ASSERT_EQ(Items(), 1 + Max_favorites);
    ASSERT_TRUE(Run_events_until(Jobs_idle, 30000));
    for (int i = 1; i <= Max_favorites; i++) {
        const char *id = ids[Max_favorites - i];        // the newest is favourite 1
        SCOPED_TRACE(id);
        EXPECT_EQ(Label(i), id);
        EXPECT_STREQ(FavData[i].id, id);
        EXPECT_GT(Fav_bytes[i], 0);
        char name[16];
        std::snprintf(name, sizeof name, "fav%d.txt", i);
        EXPECT_NE(Data_file(name).find(id), std::string::npos);
        EXPECT_NE(Shown(Live_data_display[i]), "---");
    }
}

TEST_F(Favourites_test, no_address_adds_nothing_and_says_why)
{
    std::snprintf(City, sizeof City, "London");     // no state, no station, no zip
    Make_live("EGLL", "Heathrow");
    Testseam_Fire_control(PanelLive, Live_add_fav_button, EVENT_COMMIT);
    EXPECT_EQ(Items(), 1);
    ASSERT_EQ(Testseam_Popups_shown().size(), 1u);
    EXPECT_EQ(Testseam_Popups_shown()[0].title, "Add Station");
}

TEST_F(Favourites_test, removal_moves_the_later_favourites_with_their_data)
{
    Threadpool_Test_fail_creation(true, false);
    std::snprintf(Zip, sizeof Zip, "94107");
    Add("KAAA", "A");
    Add("KBBB", "B");
    Add("KCCC", "C");                               // list: C, B, A
    FavData[3].temp_f = FavData[3].temp = 40.0f;    // A's last values
    FavData[3].humidity = 50.0f;
    Fav_bytes[3] = 100;

    Testseam_Fire_control(PanelLive, Live_remove_fav_button, EVENT_COMMIT);
    ASSERT_EQ(Testseam_Popups_shown().size(), 1u);  // the home entry is selected
    EXPECT_EQ(Testseam_Popups_shown()[0].text, "Select station to remove first");
    EXPECT_EQ(Items(), 4);

    SetCtrlIndex(PanelLive, Live_fav_list_display, 2);
    Testseam_Fire_control(PanelLive, Live_remove_fav_button, EVENT_COMMIT);
    EXPECT_EQ(Items(), 3);
    EXPECT_EQ(Label(2), "A");
    EXPECT_FLOAT_EQ(FavData[2].temp_f, 40.0f);
    EXPECT_EQ(Shown(Live_data_display[2]).rfind("40\u00b0 50%", 0), 0u);  // shown until its download
    EXPECT_FLOAT_EQ(FavData[3].temp_f, 0.0f);
    int shown = -1;
    GetCtrlAttribute(PanelLive, Live_data_display[3], ATTR_VISIBLE, &shown);
    EXPECT_EQ(shown, 0);
    int index = -1;
    GetCtrlIndex(PanelLive, Live_fav_list_display, &index);
    EXPECT_EQ(index, 0);

    // a removal is kept only by the save at quit: the saved list still holds B
    Recall_live_panel();
    EXPECT_EQ(Items(), 4);
    EXPECT_EQ(Label(2), "B");
}

// A job follows its favourite when the list shifts; a job whose favourite is gone is dropped.
TEST_F(Favourites_test, running_job_follows_its_favourite_or_is_dropped)
{
    std::snprintf(Zip, sizeof Zip, "94107");
    service_->set_fault("/auto/velidor/94107", "stall_headers", "STATION=KSFO", 400);
    Add("KSFO", "San Francisco International");
    Add("KCASANFR58", "Mission");                   // KSFO's job moves to slot 2
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    EXPECT_STREQ(FavData[2].id, "KSFO");
    EXPECT_FLOAT_EQ(FavData[2].temp_f, 61.0f);
    EXPECT_STREQ(FavData[1].id, "KCASANFR58");
    EXPECT_NE(Data_file("fav2.txt").find("Station:KSFO"), std::string::npos);

    service_->set_fault("/auto/velidor/94107", "stall_headers", "STATION=KSFO", 400);
    Update_fav();
    SetCtrlIndex(PanelLive, Live_fav_list_display, 2);
    Testseam_Fire_control(PanelLive, Live_remove_fav_button, EVENT_COMMIT);
    // the dropped job still runs; wait until its answer has come and gone
    auto downloads_left = [this] {
        for (const auto &entry : std::filesystem::directory_iterator(data_.path()))
            if (entry.path().filename().string().find("fav_download") != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(Run_events_until([&] { return Jobs_idle() && !downloads_left(); }));
    EXPECT_EQ(Items(), 2);
    EXPECT_STREQ(FavData[2].id, "");                // the dropped answer went nowhere
    EXPECT_FALSE(Data_file_exists("fav2.txt"));
}

TEST_F(Favourites_test, feed_values_make_the_display_line)
{
    std::snprintf(Fav_url[1], sizeof Fav_url[1], "%s", Url("/auto/velidor/94107?PWS=1&PWSSTATION=X").c_str());
    struct Case {
        const char *why, *feed, *line;
        bool grey;
    } cases[] = {
        {"blank kept before the direction, rain rate appended",
         "StationID:X\nTempF:72\nHumidity:45\nWindDir: NNE\nWindMPH:5\nPrecipRate:0.12\n",
         "72\u00b0 45%  NNE@5 0.12", false},
        {"zero degrees at zero percent is no data",
         "StationID:X\nTempF:0\nHumidity:0\nWindDir:N\nWindMPH:3\n", "---", true},
        {"missing values show as dashes",
         "StationID:X\nTempF:N/A\nHumidity:NA\nWindDir:SW\nWind:4\n", "---\u00b0 ---% SW@4", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        FavData[1] = StationData{};
        Write_file(data_.path() / "fav1.txt", c.feed);
        Process_fav_data(1);
        EXPECT_EQ(Shown(Live_data_display[1]), c.line);
        EXPECT_EQ(Background(Live_data_display[1]) == 0xA0A0A0, c.grey);
    }
}

// The favourite's own feed and the main feed's hand-over find the same station from the
// same address: either key, an encoded identifier, or no station at all (the last block).
TEST_F(Favourites_test, favourite_and_hand_over_find_the_station_the_address_names)
{
    const char *blocks = "Station:KSFO\nTempF:61\nStation:KSFOX\nTempF:99\n"
                         "StationID:KCA1\nTempF:70\nStationID:KCA2\nTempF:80\n";
    struct Case {
        const char *query;
        float temp_f;           // of the block the favourite takes
        bool handed_over;       // the main feed finds the station in its table
    } cases[] = {
        {"?METAR=1&STATION=KSFO", 61.0f, true},
        {"?PWS=1&PWSSTATION=KCA1", 70.0f, true},
        {"?PWS=1&PWSSTATION=K%43A1", 70.0f, true},
        {"?METAR=1&STATION=%4B%53%46%4F&x=1", 61.0f, true},
        {"?METAR=1", 80.0f, false},
        {"?METAR=1&XSTATION=KSFO", 80.0f, false},
    };
    Write_file(data_.path() / "fav1.txt", blocks);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        std::snprintf(Fav_url[1], sizeof Fav_url[1], "%s",
                      Url(std::string("/auto/velidor/94107") + c.query).c_str());
        FavData[1] = StationData{};
        Process_fav_data(1);
        EXPECT_FLOAT_EQ(FavData[1].temp_f, c.temp_f);

        Fav_callback_flag = 1;
        Parse_feed(std::string("City:X\nState:CA\nRADREGION:sw\nMETAR:\n") + blocks);
        EXPECT_EQ(Fav_callback_flag == 0, c.handed_over);
        Fav_callback_flag = 0;
    }
}

// An airport favourite of an international location shows the airport it names, although the
// location's feed carries several; a feed without that airport's block shows no values.
TEST_F(Favourites_test, an_international_airport_favourite_shows_its_own_station)
{
    std::snprintf(International, sizeof International, "03772");
    Add("EGLL", "London Heathrow");
    EXPECT_EQ(std::string(Fav_url[1]),
              Url("/auto/velidor/global/stations/03772.html?METAR=1&STATION=EGLL"));
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    EXPECT_STREQ(FavData[1].id, "EGLL");
    EXPECT_EQ(Shown(Live_data_display[1]), "66\u00b0 65% WSW@12") << "Heathrow's block";

    Write_file(data_.path() / "fav1.txt", "Station:EGGW\nTempF:63\nHumidity:68\n");
    Process_fav_data(1);
    EXPECT_EQ(Shown(Live_data_display[1]), "---");

    // One saved before its address named the station: its title, the station's place, does.
    std::snprintf(Fav_url[1], sizeof Fav_url[1], "%s",
                  Url("/auto/velidor/global/stations/03772.html?METAR=1").c_str());
    Download_favorites(1);
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    EXPECT_EQ(Shown(Live_data_display[1]), "66\u00b0 65% WSW@12") << "Heathrow's block";
}

// "N/A" makes both halves of a favourite's pair missing, as in the main feed's rows.
TEST_F(Favourites_test, missing_wind_or_gust_is_missing_in_both_halves)
{
    std::snprintf(Fav_url[1], sizeof Fav_url[1], "%s", Url("/auto/velidor/94107?PWS=1&PWSSTATION=X").c_str());
    Write_file(data_.path() / "fav1.txt", "StationID:X\nTempF:50\nWindMPH:5\nWindGustMPH:N/A\n");
    Process_fav_data(1);
    EXPECT_EQ(FavData[1].gust, Missing_value);
    EXPECT_EQ(FavData[1].gust_mph, Missing_value);
    EXPECT_EQ(FavData[1].wind_mph, 5.0f);

    FavData[1] = StationData{};
    Write_file(data_.path() / "fav1.txt", "StationID:X\nTempF:50\nWind:N/A\nWindGustMPH:7\n");
    Process_fav_data(1);
    EXPECT_EQ(FavData[1].wind, Missing_value);
    EXPECT_EQ(FavData[1].wind_mph, Missing_value);
    EXPECT_EQ(FavData[1].gust_mph, 7.0f);
}

TEST_F(Favourites_test, picking_a_favourite_makes_its_location_current)
{
    struct Case {
        const char *address, *city, *state, *zip, *international;
    } cases[] = {
        {"/auto/velidor/CA/San_Francisco.html?METAR=1&STATION=KSFO", "San_Francisco", "CA", "", "00000"},
        {"/auto/velidor/94107?PWS=1&PWSSTATION=KCASANFR58", "", "", "94107", "00000"},
        {"/auto/velidor/global/stations/03772.html?METAR=1", "", "", "", "03772"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        ClearListCtrl(PanelLive, Live_fav_list_display);
        InsertListItem(PanelLive, Live_fav_list_display, -1, "Home", "home");
        InsertListItem(PanelLive, Live_fav_list_display, -1, "Fav", Url(c.address).c_str());
        std::snprintf(City, sizeof City, "Old");
        std::snprintf(International, sizeof International, "00000");
        Home_flag = 1;
        SetCtrlIndex(PanelLive, Live_fav_list_display, 1);
        Testseam_Fire_control(PanelLive, Live_fav_list_display, EVENT_COMMIT);
        EXPECT_EQ(Home_flag, 0);
        EXPECT_STREQ(City, c.city);
        EXPECT_STREQ(State, c.state);
        EXPECT_STREQ(Zip, c.zip);
        EXPECT_STREQ(International, c.international);
        EXPECT_EQ(Fav_callback_flag, 1);
        Fav_callback_flag = 0;
    }
    // the home entry only leaves the home flag cleared
    std::snprintf(City, sizeof City, "Old");
    SetCtrlIndex(PanelLive, Live_fav_list_display, 0);
    Home_flag = 1;
    Testseam_Fire_control(PanelLive, Live_fav_list_display, EVENT_COMMIT);
    EXPECT_EQ(Home_flag, 0);
    EXPECT_STREQ(City, "Old");
    EXPECT_EQ(Fav_callback_flag, 0);
}

}  // namespace
