// The advisory download over loopback against the sample service: the address of each form
// of location, the pages it serves, and the faults that must leave the previous advisories
// in place and ask again on the next tick.
#include "alerts_fixture.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <thread>

#include "platform/inet.h"
#include "suite_service.h"

namespace {

class Advisory_download : public Suite_service<Alerts_test> {
protected:
    void SetUp() override
    {
        Alerts_test::SetUp();
        ASSERT_TRUE(Service_ready());
        std::snprintf(Feed_server, sizeof Feed_server, "%s", service_->base_url().c_str());
        Place("", "", "", "");
    }
    void TearDown() override
    {
        EXPECT_TRUE(Run_until_idle()) << "no job of one test may complete inside the next";
        Alerts_test::TearDown();
    }

    static void Place(const char *zip, const char *city, const char *state,
                      const char *international)
    {
        std::snprintf(Zip, sizeof Zip, "%s", zip);
        std::snprintf(City, sizeof City, "%s", city);
        std::snprintf(State, sizeof State, "%s", state);
        std::snprintf(International, sizeof International, "%s", international);
    }

    static bool Run_until_idle()
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (Update_warning_flag != 0 || PoolWarning != 0) {
            ProcessSystemEvents();
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void Fetch()
    {
        Update_warning();
        ASSERT_TRUE(Run_until_idle());
    }

    std::vector<Service_request> Advisory_requests()
    {
        std::vector<Service_request> asked;
        for (const Service_request &r : service_->requests())
            if (r.query.find("Warning=1") != std::string::npos)
                asked.push_back(r);
        return asked;
    }

    std::string File() { return Read_file(std::filesystem::path(Directory_data) / "warning.txt"); }
};

TEST_F(Advisory_download, each_form_of_location_asks_its_own_address)
{
    struct Case {
        const char *zip, *city, *state, *international, *path;
    } cases[] = {
        {"62701", "Springfield", "IL", "72494", "/auto/velidor/62701"},
        {"", "San Francisco", "CA", "72494", "/auto/velidor/CA/San_Francisco.html"},
        {"", "San Francisco", "", "03772", "/auto/velidor/global/stations/03772.html"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        service_->reset();
        Place(c.zip, c.city, c.state, c.international);
        Fetch();
        auto asked = Advisory_requests();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].path, c.path);
        EXPECT_EQ(asked[0].query, "Warning=1");
        EXPECT_EQ(asked[0].agent, "skyrell");
        EXPECT_STREQ(City, c.city) << "the blanks become '_' in the address only";
    }

    // No place at all: nothing is asked, and the timer tries again (no bytes).
    service_->reset();
    Place("", "Paris", "", "");
    Fetch();
    EXPECT_TRUE(Advisory_requests().empty());
    EXPECT_EQ(Warning_bytes, 0);
    EXPECT_EQ(Update_warning_flag, 0);
}

TEST_F(Advisory_download, address_is_built_whole_with_its_values_encoded)
{
    // A city of reserved characters only: each takes three characters once encoded.
    std::string city = "A B" + std::string(sizeof City - 4, '&');
    Place("", city.c_str(), "N#Y", "");
    char address[Feed_address_size];
    int length = Form_warning_address(address, sizeof address);
    std::string encoded = "A_B";
    for (std::size_t i = 3; i < city.size(); i++)
        encoded += "%26";
    EXPECT_EQ(std::string(address),
              service_->base_url() + "/auto/velidor/N%23Y/" + encoded + ".html?Warning=1");
    EXPECT_GT(length, 255) << "never cut at the old limit";
    EXPECT_EQ(length, static_cast<int>(std::strlen(address)));
}

TEST_F(Advisory_download, service_pages_set_level_description_and_text)
{
    struct Case {
        const char *international, *zip, *description;
        int level;
        const char *text_part;
    } cases[] = {
        {"", "62701", "Severe Thunderstorm Watch,...", Level_red, "TAKE COVER NOW!"},
        {"03160", "", "High Wind Advisory,...", Level_red, "WATER OF LEITH"},   // CRLF page
        {"03772", "", "No Advisories", Level_none, "No Advisories"},
        {"", "85048", "Heat Advisory,...", Level_yellow, "RED FLAG WARNING"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zip) + c.international);
        Place(c.zip, "", "", c.international);
        Fetch();
        EXPECT_STREQ(Warning_description, c.description);
        EXPECT_EQ(Warning_flag, c.level);
        EXPECT_GT(Warning_bytes, 0);
        EXPECT_EQ(Status_text(Status_warning_display), c.description);
        EXPECT_NE(Warning_text().find(c.text_part), std::string::npos);
        EXPECT_EQ(Warning_text().find('\r'), std::string::npos);
    }
}

TEST_F(Advisory_download, a_failed_or_error_answer_keeps_the_previous_advisories)
{
    Place("62701", "", "", "");
    Fetch();
    ASSERT_EQ(Warning_flag, Level_red);
    std::string file = File(), text = Warning_text();

    const char *faults[] = {"status500", "status404", "cut_body", "close"};
    for (const char *fault : faults) {
        SCOPED_TRACE(fault);
        service_->reset();
        service_->set_fault("/auto/velidor/62701", fault);
        Fetch();
        EXPECT_EQ(Advisory_requests().size(), 1u);
        EXPECT_EQ(File(), file);
        EXPECT_EQ(Warning_flag, Level_red);
        EXPECT_STREQ(Warning_description, "Severe Thunderstorm Watch,...");
        EXPECT_EQ(Warning_text(), text);
        EXPECT_EQ(Warning_bytes, 0) << "no data: the next tick asks again";
        EXPECT_EQ(Process_warning_flag, 1);
    }

    // A page beyond the advisory page's bound is no data either.
    service_->reset();
    std::string huge = "WarningType:FOG\n" + std::string(Inet_max_advisory_bytes, 'x');
    service_->serve("/auto/velidor/62701", huge);
    Fetch();
    EXPECT_EQ(File(), file);
    EXPECT_EQ(Warning_flag, Level_red);
    EXPECT_EQ(Warning_bytes, 0);

    // The service's own failing address behaves alike.
    service_->reset();
    Place("", "", "", "03334");
    Fetch();
    EXPECT_EQ(File(), file);
    EXPECT_EQ(Warning_flag, Level_red);
    EXPECT_EQ(Warning_bytes, 0);
}

// An empty 200 answer is a failed fetch: an active warning must not turn into "No
// Advisories" because a server answered with nothing. The service's own page without
// "WarningType:" still means no advisories.
TEST_F(Advisory_download, an_empty_answer_keeps_the_advisories_and_asks_again)
{
    Place("62701", "", "", "");
    Fetch();
    ASSERT_EQ(Warning_flag, Level_red);
    std::string file = File(), text = Warning_text();
    service_->set_fault("/auto/velidor/62701", "empty");
    Fetch();
    EXPECT_EQ(File(), file);
    EXPECT_STREQ(Warning_description, "Severe Thunderstorm Watch,...");
    EXPECT_EQ(Warning_text(), text);
    EXPECT_EQ(Warning_flag, Level_red);
    EXPECT_EQ(Warning_bytes, 0) << "no data: the next tick asks again";

    service_->reset();
    service_->serve("/auto/velidor/62701",
                    "<!-- no advisories for this place -->\nWarning=1\nNo active advisories.\n");
    Fetch();
    EXPECT_STREQ(Warning_description, "No Advisories");
    EXPECT_EQ(Warning_flag, Level_none);
    EXPECT_GT(Warning_bytes, 0);
}

// The service's advisory page is known by its own lines, with advisories or without; a page
// of the network in between, whatever it holds, is no advisory page.
TEST_F(Advisory_download, the_service_page_is_known_by_its_own_lines)
{
    const std::string samples = (Source_dir() / "tools/sample-service/data").string();
    const struct {
        const char *what;
        std::string page;
        int recognised;
    } cases[] = {
        {"advisories", Read_file(samples + "/advisories/springfield_il.txt"), 1},
        {"advisories, CRLF", Read_file(samples + "/advisories/edinburgh_crlf.txt"), 1},
        {"no advisories", Read_file(samples + "/advisories/none.txt"), 1},
        {"a type line alone", "WarningType:TOR\n", 1},
        {"a sign-in page", Read_file(samples + "/errors/captive_portal.html"), 0},
        {"a proxy's error page", Read_file(samples + "/errors/proxy_error.html"), 0},
        {"the key inside a line", "<p>Warning=1 WarningType:TOR</p>\n", 0},
        {"another value", "Warning=10\n", 0},
        {"nothing", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = (std::filesystem::path(Directory_data) / "answer.txt").string();
        Write_file(path, c.page);
        EXPECT_EQ(Advisory_answer_recognised(path.c_str()), c.recognised);
    }
}

// The largest page the advisory download takes: a real page is a few kilobytes, this one is
// the whole bound in short lines, the shape that cost the most when every line was a call.
std::string Largest_accepted_page()
{
    std::string page = "WarningType:TOR\nWarningDesc: Tornado Warning\nWarningMsg:\n<pre>\n";
    const std::string line = "...TAKE COVER NOW...\n";
    while (page.size() + line.size() + 7 <= static_cast<std::size_t>(Inet_max_advisory_bytes))
        page += line;
    page += "</pre>\n";
    return page;
}

// While the largest accepted page is fetched and shown in the advisory view, the window
// answers: no event waits longer than 100 ms. Measured as the longest gap between the
// firings of a 10 ms timer, which fire only when the user-interface thread is free; the gap
// is counted in the thread's own processor time, so that other programs on a busy machine
// taking the processor away do not count as the window's own stillness (both are printed).
TEST_F(Advisory_download, the_window_answers_while_the_largest_page_is_shown)
{
    Place("62701", "", "", "");
    std::string page = Largest_accepted_page();
    ASSERT_LE(page.size(), static_cast<std::size_t>(Inet_max_advisory_bytes));
    service_->serve("/auto/velidor/62701", page);
    // The advisory panel on screen on its own: the main window would bring up the web engine
    // for its panes, whose start has nothing to do with the page.
    DiscardPanel(PanelWarning);
    PanelWarning = LoadPanel(0, "menu.uir", Uir_panel_warning);
    ASSERT_GT(PanelWarning, 0);
    DisplayPanel(PanelWarning);
    Run_events_until([] { return false; }, 200);

    using Clock = std::chrono::steady_clock;
    auto thread_ms = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    };
    Clock::time_point last = Clock::now();
    double last_cpu = thread_ms();
    double longest_ms = 0, longest_wall_ms = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        Clock::time_point now = Clock::now();
        double cpu = thread_ms();
        longest_wall_ms = std::max(
            longest_wall_ms, std::chrono::duration<double, std::milli>(now - last).count());
        longest_ms = std::max(longest_ms, cpu - last_cpu);
        last = now;
        last_cpu = cpu;
    });
    timer.start(10);
    last = Clock::now();
    last_cpu = thread_ms();
    Fetch();
    // and the pieces and paints that follow the completion
    Run_events_until([] { return false; }, 500);
    timer.stop();

    EXPECT_EQ(Warning_flag, Level_red);
    std::string shown = Warning_text();
    EXPECT_GT(std::count(shown.begin(), shown.end(), '\n'), 40000) << "the whole page is shown";
#if defined(__SANITIZE_ADDRESS__)
    // An AddressSanitizer build runs several times slower: its times say nothing of the
    // program's, and the bound is checked in the normal build only.
    const double bound_ms = 1000.0;
#else
    const double bound_ms = 100.0;
#endif
    EXPECT_LT(longest_ms, bound_ms) << "the window stood still for " << longest_ms << " ms";
    std::printf("longest wait of the window: %.1f ms of its own work (%.1f ms on the clock)\n",
                longest_ms, longest_wall_ms);
    PanelWarning = DiscardPanel(PanelWarning);
}

// One byte at a time: "WarningType:" never arrives in one piece, and still counts.
TEST_F(Advisory_download, a_key_split_across_reads_still_counts)
{
    Place("65801", "", "", "");
    service_->set_fault("/auto/velidor/65801", "trickle", "Warning=1", 1);
    Fetch();
    EXPECT_STREQ(Warning_description, "Tornado Watch");
    EXPECT_EQ(Warning_flag, Level_amber);
}

}  // namespace
