// The main-feed download job over real HTTP: one job at a time, the busy flag until the
// completion has run on the UI thread, metar.txt replaced only by a whole answer, the search
// address while a search is pending, and the failures that must not leave the kind stuck.
#include "feeds_ui_fixture.h"

#include "full_disk.h"
#include "platform/log.h"
#include "platform/testseam.h"

namespace {

class Metar_job_test : public Feeds_ui_test {
protected:
    void SetUp() override
    {
        Feeds_ui_test::SetUp();
        std::snprintf(Metar_str, sizeof Metar_str, "%s",
                      Url("/auto/velidor/94107?METAR=1&PWS=1&almanac=1&5DayFct=1&client=velidor")
                          .c_str());
    }
    int Led() { int on = -1; GetCtrlVal(PanelLive, Live_metar_led_display, &on); return on; }
};

TEST_F(Metar_job_test, second_start_while_job_exists_only_sets_the_flag)
{
    service_->set_fault("/auto/velidor/94107", "stall_headers", {}, 300);
    Update_metar();
    int first_pool = PoolMetar;
    Update_metar();
    EXPECT_EQ(PoolMetar, first_pool);
    EXPECT_EQ(Update_metar_flag, 1);

    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(PoolMetar, 0);
    EXPECT_EQ(Feed_requests().size(), 1u);
    EXPECT_EQ(No_rows, 24);                 // parsed by the completion
    EXPECT_EQ(Metar_err, 0);
    EXPECT_NE(Data_file("metar.txt").find("Station:KSFO"), std::string::npos);

    // the old function id is still in Pool_metar_id, yet a new run starts
    Update_metar();
    EXPECT_GT(PoolMetar, 0);
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(Feed_requests().size(), 2u);
}

TEST_F(Metar_job_test, request_carries_agent_and_the_address_as_built)
{
    Update_metar();
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    auto requests = Feed_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].agent, "skyrell");
    EXPECT_EQ(requests[0].target(),
              "/auto/velidor/94107?METAR=1&PWS=1&almanac=1&5DayFct=1&client=velidor");
}

TEST_F(Metar_job_test, led_is_on_while_the_fetch_runs)
{
    service_->set_fault("/auto/velidor/94107", "stall_headers", {}, 400);
    EXPECT_EQ(Led(), 0);
    Update_metar();
    EXPECT_TRUE(Run_events_until([this] { return Led() == 1; }, 300));
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(Led(), 0);
}

// Only a whole, non-empty 2xx answer that is a feed replaces metar.txt: a cut, an error
// status, an empty answer, one past the size bound and a captive portal's page all leave the
// last good feed, which is parsed again. An error status is still read for the service's
// error texts.
TEST_F(Metar_job_test, only_a_usable_answer_replaces_metar_txt)
{
    const std::string good =
        Read_file(Source_dir() / "tools/sample-service/data/feeds/phoenix.txt");
    struct Case {
        const char *fault;
        long long large_bytes;              // for the size-bound cases
        bool chunked;
        bool server_error_shown;
    } cases[] = {
        {"cut_body", 0, false, false},     {"status503", 0, false, false},
        {"status500", 0, false, true},     {"empty", 0, false, false},
        {"large", 50LL << 20, false, false}, {"large", 400LL << 20, true, false},
        {"captive_portal", 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.chunked ? " chunked" : ""));
        service_->reset();
        Testseam_Clear_popups();
        if (c.large_bytes > 0)
            service_->serve_large("/auto/velidor/94107", c.large_bytes, c.chunked);
        else
            service_->set_fault("/auto/velidor/94107", c.fault);
        Write_file(data_.path() / "metar.txt", good);
        Update_metar();
        ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));

        std::string kept = Data_file("metar.txt");
        EXPECT_TRUE(kept == good) << "metar.txt now holds " << kept.size() << " bytes: "
                                  << kept.substr(0, 80);
        EXPECT_FALSE(Data_file_exists("metar_error.txt"));
        bool server_error = false;
        for (const Popup_record &popup : Testseam_Popups_shown())
            server_error = server_error || popup.title == "Server Error";
        EXPECT_EQ(server_error, c.server_error_shown);
        if (!c.server_error_shown) {
            // the stations keep the last good feed, and the next tick asks again
            EXPECT_EQ(Metar_err, 1);
            EXPECT_STREQ(City, "Phoenix");
            EXPECT_GT(No_rows, 0);
        }
        EXPECT_TRUE(Run_events_until(Jobs_idle, 15000));
    }
}

// What makes an answer a feed is its structure, not a key somewhere in it: a location header
// that ends with its "RADREGION:" line, a search's candidate list (the main feed only), or a
// favourite's station block. Pages that merely hold such a key are no feed.
TEST_F(Metar_job_test, an_answer_is_a_feed_by_its_structure)
{
    const std::string samples = (Source_dir() / "tools/sample-service/data").string();
    const struct {
        const char *what;
        std::string answer;
        int main_feed;
        int favourite;
    } cases[] = {
        {"a whole feed", Read_file(samples + "/feeds/phoenix.txt"), 1, 1},
        {"an international feed", Read_file(samples + "/feeds/london.txt"), 1, 1},
        {"a header alone, as a lookup reads it", "City:Phoenix\nState:AZ\nRADREGION:sw\n", 1, 1},
        {"a candidate list", Read_file(samples + "/search/springfield_list.txt"), 1, 0},
        {"a favourite's station block", "Station:KPHX\nTZOFFSET:-7\nTempF:104\n", 0, 1},
        {"a personal station block, indented", "  StationID:KCASANFR58\n  TempF:60\n", 0, 1},
        {"a header without its RADREGION line", "City:Phoenix\nState:AZ\nMETAR: KPHX\n", 0, 0},
        {"RADREGION alone", "RADREGION:sw\n", 0, 0},
        {"a station line without values", "Station:KPHX\n", 0, 0},
        {"a sign-in form's city field",
         "<form>\nCity: <input name=\"city\">\nRoom: <input name=\"room\">\n</form>\n", 0, 0},
        {"a link with /Region/", "<a href=\"/Region/EU/index.html\">Europe</a>\n", 0, 0},
        {"a proxy's error page", "<h1>Internal Server Error</h1>\nStation: proxy 3\n", 0, 0},
        {"the city-not-found page", Read_file(samples + "/search/not_found.html"), 0, 0},
        {"a key inside a line", "<p>City: Phoenix</p>\n<p>RADREGION: sw</p>\n", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Write_file(data_.path() / "answer.txt", c.answer);
        std::string path = (data_.path() / "answer.txt").string();
        EXPECT_EQ(Feed_answer_recognised(path.c_str()), c.main_feed);
        EXPECT_EQ(Favourite_answer_recognised(path.c_str()), c.favourite);
    }
}

// In real time a standing server error would reopen its modal popup on every fetch: it is
// told once, and again only after a fetch that brought stations, or for another address.
TEST_F(Metar_job_test, a_standing_server_error_is_told_once)
{
    auto server_errors = [] {
        int count = 0;
        for (const Popup_record &popup : Testseam_Popups_shown())
            count += popup.title == "Server Error" ? 1 : 0;
        return count;
    };
    auto fetch = [] {
        Update_metar();
        return Run_events_until([] { return Update_metar_flag == 0; });
    };
    service_->set_fault("/auto/velidor/94107", "status500");
    for (int tick = 0; tick < 4; tick++)
        ASSERT_TRUE(fetch());
    EXPECT_EQ(server_errors(), 1) << "one popup for four fetches of the same error";

    service_->reset();
    ASSERT_TRUE(fetch());
    EXPECT_EQ(Metar_err, 0);
    service_->set_fault("/auto/velidor/94107", "status500");
    ASSERT_TRUE(fetch());
    ASSERT_TRUE(fetch());
    EXPECT_EQ(server_errors(), 2) << "told again after a fetch that worked";

    service_->set_fault("/auto/velidor/85048", "status500");
    std::snprintf(Metar_str, sizeof Metar_str, "%s",
                  Url("/auto/velidor/85048?METAR=1&PWS=1&almanac=1&5DayFct=1&client=velidor")
                      .c_str());
    ASSERT_TRUE(fetch());
    EXPECT_EQ(server_errors(), 3) << "told again for another place";
}

// A full disk when the feed is written: the last good metar.txt stays and is parsed again,
// the failure leaves a trace line naming the address, and the tray's tool tip says which
// file and why until a download is written again.
TEST_F(Metar_job_test, a_feed_the_disk_refuses_keeps_the_last_one_and_is_told)
{
    const std::string good =
        Read_file(Source_dir() / "tools/sample-service/data/feeds/phoenix.txt");
    Write_file(data_.path() / "metar.txt", good);
    Log_Test_keep_lines(true);
    Log_Test_take_lines();
    {
        Full_disk disk;
        Update_metar();
        ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    }
    EXPECT_EQ(Data_file("metar.txt"), good);
    EXPECT_STREQ(City, "Phoenix") << "the last good feed was parsed again";
    auto lines = Log_Test_take_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" skyrell feeds: " + std::string(Metar_str) + ": cannot write "),
              std::string::npos)
        << lines[0];
    char note[400];
    ASSERT_EQ(Write_trouble_note(note, sizeof note), 1);
    EXPECT_STREQ(note, "Cannot write metar.txt: File too large");

    Update_metar();
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(Write_trouble_note(note, sizeof note), 0) << "written again";
    EXPECT_TRUE(Log_Test_take_lines().empty());
    Log_Test_keep_lines(false);
}

TEST_F(Metar_job_test, unreachable_server_leaves_file_and_parses_it_again)
{
    std::snprintf(Metar_str, sizeof Metar_str, "http://127.0.0.1:1/auto/velidor/94107");
    Write_file(data_.path() / "metar.txt", Read_file(Source_dir() / "tools/sample-service/data/feeds/phoenix.txt"));
    Update_metar();
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_STREQ(City, "Phoenix");          // the previous file was parsed again
    EXPECT_GT(No_rows, 0);
}

TEST_F(Metar_job_test, pending_search_fetches_the_search_address)
{
    std::snprintf(Search_location, sizeof Search_location, "Phoenix++AZ");
    Search_location_flag = 1;
    service_->set_fault("/cgi-bin/locate/search", "stall_headers", {}, 200);
    Update_metar();
    EXPECT_EQ(New_location_flag, 1);
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(New_location_flag, 0);
    auto requests = Feed_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target(), "/cgi-bin/locate/search?brand=velidor&query=Phoenix++AZ");
    EXPECT_STREQ(City, "Phoenix");
}

// A lookup whose answer never came must not take the old place's file for the new place. A
// chosen place is asked for again on the next tick; a typed search ends (its own tests).
TEST_F(Metar_job_test, failed_lookup_skips_the_parse_and_asks_again)
{
    Write_file(data_.path() / "metar.txt",
               Read_file(Source_dir() / "tools/sample-service/data/feeds/phoenix.txt"));
    std::snprintf(Zip, sizeof Zip, "65801");
    Get_metar_string();
    Find_location_flag = 1;
    service_->set_fault("/auto/velidor/65801", "cut_body");
    Update_metar();
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(Metar_err, 1);
    EXPECT_EQ(No_rows, 0);
    EXPECT_STREQ(City, "");
    EXPECT_EQ(Find_location_flag, 1);       // still pending: the next tick fetches again
    EXPECT_TRUE(Testseam_Popups_shown().empty());
}

// A page sent with 200 that is no feed never replaces metar.txt. During a lookup the
// service's own search pages ("city not found", a region's list) are still told as the
// parser tells them; a proxy's "Internal Server Error" page is no word of the service and
// says nothing, whether a lookup runs or not.
TEST_F(Metar_job_test, a_page_that_is_no_feed_is_told_only_when_it_answers_a_lookup)
{
    const std::string good =
        Read_file(Source_dir() / "tools/sample-service/data/feeds/phoenix.txt");
    const struct {
        const char *what;
        const char *search;         // nullptr: the plain feed, no lookup
        const char *fault;          // nullptr: the service's own answer
        const char *popup;          // nullptr: none
    } cases[] = {
        {"city not found", "Nowhere", nullptr, "City Error"},
        {"a region's list", "Europe", nullptr, "Region Error"},
        // A typed search that got no answer of the service ends, told as a failed search.
        {"a proxy's error page in a search", "Phoenix", "proxy_error", "Server Error"},
        {"a proxy's error page", nullptr, "proxy_error", nullptr},
        {"a sign-in form", nullptr, "sign_in_form", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        service_->reset();
        Testseam_Clear_popups();
        Write_file(data_.path() / "metar.txt", good);
        if (c.fault)
            service_->set_fault("*", c.fault);
        if (c.search) {
            std::snprintf(Search_location, sizeof Search_location, "%s", c.search);
            Search_location_flag = 1;
            Find_location_flag = 1;
        }
        Update_metar();
        ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));

        EXPECT_TRUE(Data_file("metar.txt") == good) << Data_file("metar.txt").substr(0, 80);
        EXPECT_FALSE(Data_file_exists("metar_error.txt"));
        std::vector<Popup_record> popups = Testseam_Popups_shown();
        if (c.popup) {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].title, c.popup);
        } else {
            EXPECT_TRUE(popups.empty()) << popups[0].title;
        }
        Search_location_flag = 0;
        Find_location_flag = 0;
        EXPECT_TRUE(Run_events_until(Jobs_idle, 15000));
    }
}

TEST_F(Metar_job_test, pool_that_cannot_be_made_clears_the_busy_flag)
{
    for (bool pools : {true, false}) {
        Threadpool_Test_fail_creation(pools, !pools);
        Update_metar();
        EXPECT_EQ(Update_metar_flag, 0);
        EXPECT_EQ(PoolMetar, 0);
    }
    Threadpool_Test_fail_creation(false, false);
    Update_metar();
    EXPECT_EQ(Update_metar_flag, 1);
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(Feed_requests().size(), 1u);
}

}  // namespace
