// The main-feed download job over real HTTP: one job at a time, the busy flag until the
// completion has run on the UI thread, metar.txt replaced only by a whole answer, the search
// address while a search is pending, and the failures that must not leave the kind stuck.
#include "feeds_ui_fixture.h"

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

// Only a whole, non-empty 2xx answer replaces metar.txt: a cut, an error status, an empty
// answer and one past the size bound all leave the last good feed, which is parsed again. An
// error status is still read for the service's error texts.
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
            // the stations keep the last good feed
            EXPECT_EQ(Metar_err, 0);
            EXPECT_STREQ(City, "Phoenix");
            EXPECT_GT(No_rows, 0);
        }
        EXPECT_TRUE(Run_events_until(Jobs_idle, 15000));
    }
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

// A lookup whose answer never came must not take the old place's file for the new place.
TEST_F(Metar_job_test, failed_lookup_skips_the_parse_and_asks_again)
{
    Write_file(data_.path() / "metar.txt",
               Read_file(Source_dir() / "tools/sample-service/data/feeds/phoenix.txt"));
    std::snprintf(Search_location, sizeof Search_location, "Springfield");
    Search_location_flag = 1;
    Find_location_flag = 1;
    service_->set_fault("/cgi-bin/locate/search", "cut_body");
    Update_metar();
    ASSERT_TRUE(Run_events_until([] { return Update_metar_flag == 0; }));
    EXPECT_EQ(Metar_err, 1);
    EXPECT_EQ(No_rows, 0);
    EXPECT_STREQ(City, "");
    EXPECT_EQ(Search_location_flag, 1);     // still pending: the next tick fetches again
    EXPECT_EQ(Find_location_flag, 1);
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
