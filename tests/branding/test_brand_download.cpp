// The brand download over loopback: the request for the sponsor code, whole brand files from
// the sample service, once a run, and the faults that must keep the brand applied so far.
#include "branding_fixture.h"

#include <filesystem>

#include "platform/inet.h"
#include "platform/threadpool.h"
#include "suite_service.h"

namespace {

// The tests call Get_sponsor_code against a sample service on loopback, then compare what the
// service was asked with what ended up in brand.txt, BrandData and the window. SetUp points the
// hosts at the service before it builds the brand links. Download hands over a code and runs
// events until the job is over; tests that look at a job's start call Get_sponsor_code themselves.
// Two program-wide values carry the outcome: Sponsor_update_flag at 1 with PoolSponsor at 0 means
// a finished attempt.
class Brand_download_test : public Suite_service<Branding_test> {
protected:

    void SetUp() override
    {
        Branding_test::SetUp();
        ASSERT_TRUE(Service_ready());
        // The hosts have to be set before the links are built, since the built-in addresses are
        // made from them; the tests below look for Base() at the front of those addresses.
        Set_hosts(service_->base_url(), service_->base_url(), service_->base_url());
        Initialize_brand_links();
        SET_TEXT(Sponsor_code, "velidor\n");
    }

    // Starts the brand download and lets it end.
    void Download(const char *code)
    {
        SET_TEXT(Sponsor_code, code);
        Get_sponsor_code();
        // Both conditions are needed: the flag says the attempt is over, the zero handle that its
        // pool has gone. A failed fetch meets them too, so the fault tests can wait here as well.
        // If the wait runs out, the assertion leaves this helper alone and the calling test goes
        // on to its own checks.
        ASSERT_TRUE(Run_events_until([] { return Sponsor_update_flag == 1 && PoolSponsor == 0; }));
    }

    std::vector<Service_request> Brand_requests()
    {
        std::vector<Service_request> asked;
        for (const Service_request &r : service_->requests())
            if (r.path == "/autoasp/velidor/brandprefs.php")
                asked.push_back(r);
        return asked;
    }

    std::string Base() { return service_->base_url(); }
    std::string Brand_file() { return Read_file(data_.path() / "brand.txt"); }
};

TEST_F(Brand_download_test, the_sponsors_brand_is_fetched_and_applied)
{
    // State and City must be set before the download, because they are put into the right pane's
    // template while the brand file is being applied.
    SET_TEXT(State, "CA");
    SET_TEXT(City, "San_Francisco");
    Download("velidor\n");

    std::vector<Service_request> asked = Brand_requests();
    // This has to be a fatal check: with no request recorded, asked[0] below would read past the
    // end of the vector.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query, "brand=velidor");
    EXPECT_EQ(asked[0].agent, "skyrell");

    EXPECT_EQ(Window_title(), "Skyrell Bay Edition");
    EXPECT_EQ(About_item(), "About Skyrell Bay Edition");
    EXPECT_STREQ(Brand_version, "2.31");
    EXPECT_EQ(std::string(BrandData.url_base), Base() + "/");
    EXPECT_EQ(std::string(BrandData.toprightpane_page),
              Base() + "/auto/velidor/CA/San_Francisco.html?PROMO=RIGHT");
    EXPECT_EQ(std::string(BrandData.linkicon_page), Base() + "/Skyrell/linkicon.html");
    EXPECT_EQ(std::string(BrandData.buy_button_url), Base() + "/Skyrell/buy.html");
    EXPECT_EQ(BrandData.bground_color, 0xD6E3F0);
    EXPECT_EQ(BrandData.dropdown_color, 0x1F3A5F);
    EXPECT_EQ(BrandData.dial_needle_color, 0xB03A2E);
    EXPECT_STREQ(BrandData.title_font, "Sans");
    EXPECT_EQ(Buy_visible(), 1);
    EXPECT_EQ(Buy_label(), "Get Skyrell Plus");
}

// Versions are compared for being the same, not for being newer, so 2.30 is applied on top of
// 2.31.
TEST_F(Brand_download_test, an_older_brand_is_another_brand_and_replaces_the_one_applied)
{
    Download("velidor\n");
    Sponsor_update_flag = 0;          // as in the next run, which starts from brand.txt
    Download("older");
    EXPECT_EQ(Window_title(), "Skyrell Classic");
    EXPECT_STREQ(Brand_version, "2.30");
    EXPECT_EQ(BrandData.bground_color, 0xE9E4D8);
    // keys the older file lacks keep what the newer one set
    EXPECT_EQ(BrandData.dial_needle_color, 0xB03A2E);
}

TEST_F(Brand_download_test, a_hostile_brand_changes_no_address)
{
    Download("hostile");
    EXPECT_EQ(Window_title(), "Skyrell Hostile");
    EXPECT_EQ(std::string(BrandData.url_base), Base() + "/");
    EXPECT_EQ(std::string(BrandData.url_faq), Base() + "/autoasp/velidor/SkyrellFAQ.asp");
    EXPECT_EQ(std::string(BrandData.topleftlogo_page), Base() + "/Skyrell/logo.html");
    EXPECT_EQ(std::string(BrandData.topleftlogo_url), Base() + "/");
    EXPECT_EQ(std::string(BrandData.toprightpane_page),
              Base() + "/auto/velidor/CA/San_Francisco.html?PROMO=RIGHT");
    // The brand-icon page and the icon base have no built-in address to fall back on, so they stay
    // empty where the other addresses keep their defaults.
    EXPECT_STREQ(BrandData.linkicon_page, "");
    EXPECT_EQ(std::string(BrandData.buy_button_url), Base() + "/Skyrell/buy.html");
    EXPECT_STREQ(BrandData.condition_icon_base, "");
    EXPECT_EQ(std::string(BrandData.text_font), std::string(79, 'A'));
    // A line is read in pieces of 199 characters and the key with its '=' takes 35 of them, which
    // leaves 164 for the label.
    EXPECT_EQ(Buy_label(), std::string(199 - 35, 'B'));
    EXPECT_EQ(BrandData.dropdown_color, 0x000080);     // a key the file lacks
}

TEST_F(Brand_download_test, the_code_goes_into_the_address_trimmed_and_encoded)
{
    // The outer blanks and the line end go first, leaving "my code&x=1"; then the blank becomes
    // %20, '&' becomes %26 and '=' becomes %3D, so the code cannot add a second parameter to the
    // query.
    Download(" my code&x=1 \r\n");
    std::vector<Service_request> asked = Brand_requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query, "brand=my%20code%26x%3D1");
    EXPECT_STREQ(Sponsor_code, " my code&x=1 \r\n");       // the code keeps what was read
}

TEST_F(Brand_download_test, no_sponsor_code_asks_for_nothing)
{
    for (const char *code : {"", "\n", "  \r\n"}) {
        SCOPED_TRACE(testing::PrintToString(code));
        SET_TEXT(Sponsor_code, code);
        // No events are run here: the handle and the flag are read straight after the call, which
        // shows that no job was started at all.
        Get_sponsor_code();
        EXPECT_EQ(PoolSponsor, 0);
        EXPECT_EQ(Sponsor_update_flag, 0);
    }
    EXPECT_TRUE(Brand_requests().empty());
}

TEST_F(Brand_download_test, a_running_job_is_not_started_twice)
{
    // The stalled answer keeps the first job alive while the second call is made, so that call
    // meets a non-zero PoolSponsor.
    service_->set_fault("/autoasp/velidor/brandprefs.php", "stall_headers", "", 400);
    Get_sponsor_code();
    Get_sponsor_code();
    EXPECT_NE(PoolSponsor, 0);
    ASSERT_TRUE(Run_events_until([] { return Sponsor_update_flag == 1 && PoolSponsor == 0; }));
    EXPECT_EQ(Brand_requests().size(), 1u);
}

TEST_F(Brand_download_test, a_failed_download_keeps_the_brand_and_ends_the_job)
{
    const std::string previous = "File.version=1.0\nFile.application.title=Applied\n";
    for (const char *fault : {"status500", "status404", "cut_body", "close"}) {
        SCOPED_TRACE(fault);
        Reset_branding_state();
        Initialize_brand_links();
        Process(previous);                              // as at start-up
        service_->reset();
        service_->set_fault("/autoasp/velidor/brandprefs.php", fault);
        // The job ends with the flag at 1 although nothing was applied: a failed attempt also
        // counts as this run's download.
        Download("velidor");
        EXPECT_EQ(Brand_file(), previous);
        EXPECT_EQ(Window_title(), "Applied");
        EXPECT_EQ(Brand_version, std::string("1.0"));
    }

    // an answer larger than a brand file can be
    Reset_branding_state();
    Initialize_brand_links();
    Process(previous);
    service_->reset();
    // The answer is 16 bytes over the limit: 15 for the version line and one for the last line
    // end. It starts with a proper key line, so its size is what gets it refused.
    service_->serve("/autoasp/velidor/brandprefs.php",
                    "File.version=9\n" + std::string(Inet_max_brand_file_bytes, '#') + "\n");
    Download("velidor");
    EXPECT_EQ(Brand_file(), previous);

    // the service cannot be reached at all
    Reset_branding_state();
    Initialize_brand_links();
    Process(previous);
    // The links were built with the service's address; the first host alone is then moved to a
    // port where no answer is expected.
    Set_hosts("http://127.0.0.1:9", Base(), Base());
    Download("velidor");
    EXPECT_EQ(Brand_file(), previous);
}

// An empty answer is a failed fetch: the brand file stays, so the next start keeps the brand.
// A brand file is known by its key lines; a page of the network in between is none, so the
// brand applied so far stays for this run and the next.
TEST_F(Brand_download_test, a_brand_file_is_known_by_its_key_lines)
{
    const std::string samples = (Source_dir() / "tools/sample-service/data").string();
    // One key at the start of a line, followed by its '=', is enough to be recognised. The same
    // key after other text in the line, or without the '=', does not count.
    const struct {
        const char *what;
        std::string page;
        int recognised;
    } cases[] = {
        {"the sponsor's brand", Read_file(samples + "/brand/brand.txt"), 1},
        {"a hostile brand, most keys missing", Read_file(samples + "/brand/brand_hostile.txt"), 1},
        {"one colour line", "Global.color.dialcolor=#FF0000\n", 1},
        {"a sign-in page", Read_file(samples + "/errors/sign_in_form.html"), 0},
        {"a key inside a line", "<p>File.version=2</p>\n", 0},
        {"a key without its '='", "Global.url.base http://x/\n", 0},
        {"nothing", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = (data_.path() / "answer.txt").string();
        Write_file(path, c.page);
        EXPECT_EQ(Brand_answer_recognised(path.c_str()), c.recognised);
    }
}

TEST_F(Brand_download_test, an_empty_answer_keeps_the_brand_file)
{
    const std::string previous = "File.version=1.0\nFile.application.title=Applied\n";
    Process(previous);
    service_->set_fault("/autoasp/velidor/brandprefs.php", "empty");
    Download("velidor");
    EXPECT_EQ(Brand_file(), previous);
    EXPECT_EQ(Window_title(), "Applied");
}

TEST_F(Brand_download_test, a_pool_that_cannot_be_made_leaves_no_job_and_tries_again)
{
    Threadpool_Test_fail_creation(true, false);
    Get_sponsor_code();
    // After the failure the flag must still be 0, or the Download below would have no second
    // attempt to make. The single request counted at the end is that second attempt's.
    EXPECT_EQ(PoolSponsor, 0);
    EXPECT_EQ(Sponsor_update_flag, 0);
    Threadpool_Test_fail_creation(false, false);
    Download("velidor");
    EXPECT_EQ(Brand_requests().size(), 1u);
}

}  // namespace
