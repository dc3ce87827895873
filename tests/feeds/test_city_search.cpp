// The city search: how the typed text becomes ZIP and query, the list of candidates and the
// choice of one, cancelling and going home, and whole searches against the sample service
// from the typed text to the new location's stations.
#include "feeds_ui_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/testseam.h"
#include "platform/userint_internal.h"

namespace {

// Candidates as the service lists them, with the cases that matter: a non-US candidate whose
// ZIP comes after its country, one without a state line, and lines of no record.
const char *Candidates =
    "RESULTS=list\n"
    "COUNT=4\n"
    "DB.0.city.underscore=Springfield\n"
    "DB.0.city=Springfield\n"
    "DB.0.state=IL\n"
    "DB.0.country=US\n"
    "DB.0.zip=62701\n"
    "DB.0.wmo=99999\n"
    "DB.1.city.underscore=New_Springfield\n"
    "DB.1.city=New_Springfield\n"
    "DB.1.state=MO\n"
    "DB.1.country=US\n"
    "DB.1.zip=00000\n"
    "DB.1.wmo=72440\n"
    "city=Nowhere\n"
    "DB.2.city.underscore=Springfield\n"
    "DB.2.city=Springfield\n"
    "DB.2.state=ON\n"
    "DB.2.zip=K0K1A0\n"
    "DB.2.country=CA\n"
    "DB.2.wmo=71000\n"
    "DB.3.city.underscore=Springfield\n"
    "DB.3.city=Springfield\n"
    "DB.3.country=NZ\n"
    "DB.3.zip=12345\n"
    "DB.3.wmo=99999\n";

class City_search_test : public Feeds_ui_test {
protected:
    std::vector<std::string> Labels()
    {
        std::vector<std::string> labels;
        int count = 0;
        GetNumListItems(PanelList, List_city_display, &count);
        for (int i = 0; i < count; i++) {
            char label[200] = "";
            GetLabelFromIndexSize(PanelList, List_city_display, i, label, sizeof label);
            labels.push_back(label);
        }
        return labels;
    }
    void Set_home()
    {
        std::snprintf(Local_city, sizeof Local_city, "Phoenix");
        std::snprintf(Local_state, sizeof Local_state, "AZ");
        std::snprintf(Local_zip, sizeof Local_zip, "85048");
        std::snprintf(Local_international, sizeof Local_international, "72278");
        Local_lat = 33.3f;
        Local_lon = -111.9f;
    }
    void Choose(int index)
    {
        SetCtrlIndex(PanelList, List_city_display, index);
        Testseam_Fire_control(PanelList, List_ok_button, EVENT_COMMIT);
    }
};

// No pool can be made here, so the search's download never starts; only the fields count.
TEST_F(City_search_test, typed_text_becomes_zip_and_query)
{
    Threadpool_Test_fail_creation(true, false);
    struct Case {
        const char *typed, *zip, *query;
    } cases[] = {
        {"85048", "85048", "85048"},
        {"  Phoenix, AZ ", "", "Phoenix++AZ"},
        {"10 Downing Street", "10 Downing Street", "10+Downing+Street"},
        // the ZIP field holds 19 characters; the query keeps the whole text
        {"94107 Market Street San Francisco", "94107 Market Street",
         "94107+Market+Street+San+Francisco"},
        {"00000", "", "00000"},
        {"United Kingdom", "", "United+Kingdom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        std::snprintf(City, sizeof City, "Old");
        std::snprintf(State, sizeof State, "ZZ");
        std::snprintf(International, sizeof International, "03772");
        Fav_callback_flag = 3;
        Home_flag = 1;
        Testseam_User_sets_value(PanelLive, Live_search_display, c.typed);
        EXPECT_STREQ(Zip, c.zip);
        EXPECT_STREQ(Search_location, c.query);
        EXPECT_STREQ(City, "");
        EXPECT_STREQ(State, "");
        EXPECT_STREQ(International, "03772");
        EXPECT_EQ(Search_location_flag, 1);
        EXPECT_EQ(Find_location_flag, 1);
        EXPECT_EQ(Home_flag, 0);
        EXPECT_EQ(Fav_callback_flag, 0);
        EXPECT_EQ(Update_metar_flag, 0);
    }
}

// OK searches for the typed text; Cancel (the prompt then holds nothing) leaves the location
// shown, its fields and the search box as they were, and asks the service for nothing.
TEST_F(City_search_test, find_weather_searches_on_ok_and_cancel_changes_nothing)
{
    Set_home();
    Go_home_function();
    Testseam_User_sets_value(PanelLive, Live_search_display, "KPHX");
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    Go_home_function();
    service_->reset();
    Testseam_Clear_popups();

    Testseam_Queue_popup_answer({-1, ""});
    Testseam_Fire_control(PanelLive, Live_find_button, EVENT_COMMIT);
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    auto popups = Testseam_Popups_shown();
    ASSERT_EQ(popups.size(), 1u) << "the prompt and no error";
    EXPECT_EQ(popups[0].title, "Find Weather");
    EXPECT_TRUE(Feed_requests().empty());
    EXPECT_EQ(Search_location_flag, 0);
    EXPECT_EQ(Find_location_flag, 0);
    EXPECT_EQ(Home_flag, 1);
    EXPECT_STREQ(Zip, "85048");
    EXPECT_STREQ(City, "Phoenix");
    EXPECT_STREQ(State, "AZ");
    EXPECT_EQ(Testseam_Ctrl_text(PanelLive, Live_search_display), "KPHX");

    Testseam_Queue_popup_answer({0, "London"});
    Testseam_Fire_control(PanelLive, Live_find_button, EVENT_COMMIT);
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    auto asked = Feed_requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target(), "/cgi-bin/locate/search?brand=velidor&query=London");
    EXPECT_STREQ(City, "London");
    EXPECT_EQ(Home_flag, 0);
}

// Enter in the search box searches for its text also when the text is the one searched last
// (after going home, say); leaving the box without a change searches for nothing.
TEST_F(City_search_test, enter_searches_again_for_the_unchanged_text)
{
    Set_home();
    Testseam_User_sets_value(PanelLive, Live_search_display, "94107");
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    Testseam_Fire_control(PanelLive, Live_home_button, EVENT_COMMIT);
    ASSERT_EQ(Home_flag, 1);

    auto *box = static_cast<QLineEdit *>(Userint_Ctrl_widget(PanelLive, Live_search_display));
    ASSERT_NE(box, nullptr);
    Q_EMIT box->editingFinished();           // focus leaves the box: no change, no search
    EXPECT_EQ(Search_location_flag, 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(Home_flag, 0);
    ASSERT_TRUE(Run_events_until(Jobs_idle));

    auto asked = Feed_requests();
    ASSERT_EQ(asked.size(), 2u);
    for (const Service_request &request : asked)
        EXPECT_EQ(request.target(), "/cgi-bin/locate/search?brand=velidor&query=94107");
    EXPECT_STREQ(City, "San Francisco");
}

// A search whose answer is an error status the service's error texts do not explain, or no
// answer at all, is tried once: one message, the search over, home current again and its
// feed the next thing asked for.
TEST_F(City_search_test, a_failed_search_is_told_once_and_home_comes_back)
{
    struct Case {
        const char *fault, *title;
    } cases[] = {
        {"status404", "City Error"},
        {"status503", "Server Error"},
        {"close", "Server Error"},          // no answer at all, as from a refused connection
    };
    Set_home();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        service_->reset();
        Testseam_Clear_popups();
        service_->set_fault("/cgi-bin/locate/search", c.fault);
        Testseam_User_sets_value(PanelLive, Live_search_display, "London");
        ASSERT_TRUE(Run_events_until(Jobs_idle));
        auto popups = Testseam_Popups_shown();
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups[0].title, c.title);
        EXPECT_EQ(Search_location_flag, 0);
        EXPECT_EQ(Find_location_flag, 0);
        EXPECT_EQ(Home_flag, 1);
        EXPECT_STREQ(Zip, "85048");
        EXPECT_EQ(Metar_err, 1) << "the next tick asks for the home feed";

        Update_metar();                     // that tick
        ASSERT_TRUE(Run_events_until(Jobs_idle));
        auto asked = Feed_requests();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].path, "/cgi-bin/locate/search");
        EXPECT_EQ(asked[1].path, "/auto/velidor/85048");
        EXPECT_EQ(Testseam_Popups_shown().size(), 1u);
    }
}

// Home pressed while a search is still being answered ends it: the late answer is not taken
// for the location now shown.
TEST_F(City_search_test, home_ends_a_search_under_way)
{
    Set_home();
    Go_home_function();
    service_->set_fault("/cgi-bin/locate/search", "stall_headers", "", 1000);
    Testseam_User_sets_value(PanelLive, Live_search_display, "London");
    ASSERT_EQ(Update_metar_flag, 1);
    Testseam_Fire_control(PanelLive, Live_home_button, EVENT_COMMIT);
    EXPECT_EQ(Search_location_flag, 0);
    EXPECT_EQ(Find_location_flag, 0);
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    EXPECT_TRUE(Testseam_Popups_shown().empty());
    EXPECT_EQ(Home_flag, 1);
    EXPECT_STREQ(City, "Phoenix");
    EXPECT_EQ(Search_location_flag, 0);
    EXPECT_EQ(Metar_err, 1) << "the next tick asks for the home feed";
}

TEST_F(City_search_test, candidate_labels_in_columns_with_carried_over_texts)
{
    Write_file(data_.path() / "metar.txt", Candidates);
    Generate_list_data();
    ASSERT_GT(PanelList, 0);
    std::vector<std::string> expected = {
        "Springfield                   IL US ",
        "New Springfield               MO US ",
        "Springfield                   ON CA ",
        "Springfield                   ON NZ ",     // no state line: the one before stays
    };
    EXPECT_EQ(Labels(), expected);

    Generate_list_data();                           // shown again: the list is not doubled
    EXPECT_EQ(Labels().size(), 4u);
}

TEST_F(City_search_test, chosen_candidate_becomes_the_location)
{
    struct Case {
        int index;
        const char *city, *state, *zip, *international, *country;
    } cases[] = {
        {0, "Springfield", "IL", "62701", "", "US"},        // wmo 99999 means none
        {1, "New_Springfield", "MO", "", "72440", "US"},    // zip 00000 means none
        {2, "Springfield", "", "", "71000", "CA"},          // non-US clears what came before
        {3, "Springfield", "", "12345", "", "NZ"},          // ... but not a later zip line
    };
    Threadpool_Test_fail_creation(true, false);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        Write_file(data_.path() / "metar.txt", Candidates);
        std::snprintf(State, sizeof State, "XX");
        std::snprintf(International, sizeof International, "00001");
        Search_location_flag = 1;
        Find_location_flag = 0;
        Generate_list_data();
        Choose(c.index);
        EXPECT_EQ(PanelList, 0);
        EXPECT_EQ(Search_location_flag, 0);
        EXPECT_STREQ(City, c.city);
        EXPECT_STREQ(State, c.state);
        EXPECT_STREQ(Zip, c.zip);
        EXPECT_STREQ(International, c.international);
        EXPECT_STREQ(Country, c.country);
        EXPECT_EQ(Find_location_flag, 1);
    }
}

TEST_F(City_search_test, cancel_ends_the_search_and_goes_home)
{
    Set_home();
    Write_file(data_.path() / "metar.txt", Candidates);
    Search_location_flag = Find_location_flag = 1;
    Home_flag = 0;
    Fav_callback_flag = 2;
    std::snprintf(Country, sizeof Country, "UK");
    Generate_list_data();
    SetCtrlIndex(PanelLive, Live_fav_list_display, 0);
    Testseam_Fire_control(PanelList, List_cancel_button, EVENT_COMMIT);
    EXPECT_EQ(PanelList, 0);
    EXPECT_EQ(Search_location_flag, 0);
    EXPECT_EQ(Find_location_flag, 0);
    EXPECT_EQ(Home_flag, 1);
    EXPECT_EQ(Fav_callback_flag, 0);
    EXPECT_STREQ(City, "Phoenix");
    EXPECT_STREQ(Zip, "85048");
    EXPECT_STREQ(Country, "UK");            // going home leaves the country
    EXPECT_FLOAT_EQ(Lat, 33.3f);
    EXPECT_EQ(std::string(Metar_str),
              Url("/auto/velidor/85048?METAR=1&PWS=1&almanac=1&5DayFct=1&client=velidor"));
}

TEST_F(City_search_test, home_button_selects_the_home_entry_and_updates)
{
    Set_home();
    InsertListItem(PanelLive, Live_fav_list_display, 1, "Somewhere", "http://x/auto/velidor/94107");
    SetCtrlIndex(PanelLive, Live_fav_list_display, 1);
    Inet_Test_set_connected_state(1);
    Testseam_Fire_control(PanelLive, Live_home_button, EVENT_COMMIT);
    int index = -1;
    GetCtrlIndex(PanelLive, Live_fav_list_display, &index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Home_flag, 1);
    EXPECT_EQ(Update_metar_flag, 1);        // Update_all started the home feed
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    auto asked = Feed_requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].path, "/auto/velidor/85048");
}

// From the typed text to the chosen city's stations, as the timer would drive it.
TEST_F(City_search_test, ambiguous_search_to_the_chosen_city_end_to_end)
{
    Set_home();
    Testseam_User_sets_value(PanelLive, Live_search_display, "Springfield");
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    ASSERT_GT(PanelList, 0);
    EXPECT_EQ(Labels().size(), 4u);
    EXPECT_EQ(Metar_err, 1);

    Choose(1);                               // Springfield, MO
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_STREQ(State, "MO");
    EXPECT_EQ(Find_location_flag, 0);       // the lookup ended at the feed's header
    EXPECT_EQ(Metar_err, 1);                // so the next tick fetches the stations

    Update_metar();
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(Metar_err, 0);
    EXPECT_GT(No_rows, 0);
    EXPECT_EQ(Search_location_flag, 0);

    auto asked = Feed_requests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].target(), "/cgi-bin/locate/search?brand=velidor&query=Springfield");
    EXPECT_EQ(asked[1].path, "/auto/velidor/65801");
    EXPECT_EQ(asked[2].path, "/auto/velidor/65801");
}

TEST_F(City_search_test, unknown_city_reports_and_goes_home)
{
    Set_home();
    Testseam_User_sets_value(PanelLive, Live_search_display, "Nowhere At All");
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    auto popups = Testseam_Popups_shown();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "City Error");
    EXPECT_EQ(Home_flag, 1);
    EXPECT_STREQ(Zip, "85048");
    EXPECT_EQ(Search_location_flag, 0);
    EXPECT_EQ(Find_location_flag, 0);
}

}  // namespace
