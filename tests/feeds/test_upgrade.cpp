// The upgrade notice: the fields of upgrade.txt, the indicator shown only for a newer
// version while the About panel is closed, a download page taken whole or not at all, the
// check over the sample service, and the click that opens the download page (web addresses
// only) and ends the program once it is open.
#include "feeds_ui_fixture.h"
#include "no_browser.h"

#include <cstdlib>
#include <fstream>

#include "branding/branding.h"
#include "platform/testseam.h"

namespace {

class Upgrade_test : public Feeds_ui_test {
protected:
    void SetUp() override
    {
        Feeds_ui_test::SetUp();
        Version = 1.5;
        Latest = 0;
        Latest_url[0] = '\0';
        Quit = 0;
    }
    void TearDown() override
    {
        Quit = 0;
        Feeds_ui_test::TearDown();
    }
    int Indicator()
    {
        int shown = -1;
        GetCtrlAttribute(PanelStatus, Status_upgrade_display, ATTR_VISIBLE, &shown);
        return shown;
    }
};

TEST_F(Upgrade_test, indicator_only_for_a_newer_version)
{
    const std::string link_79 = "http://x/" + std::string(70, 'a');
    struct Case {
        const char *why;
        std::string file;
        int shown;
        float latest;
        std::string url;
    } cases[] = {
        {"same version", "skyrell,1.5,http://x/d.html\n", 0, 1.5f, "http://x/d.html"},
        {"older version", "skyrell,1.4,http://x/d.html\n", 0, 1.4f, "http://x/d.html"},
        {"blanks after the commas", "skyrell, 1.6, http://x/d.html extra,more\n", 1, 1.6f, "http://x/d.html"},
        {"only the first line counts", "skyrell,1.5,http://x/a\nskyrell,9.0,http://x/b\n", 0, 1.5f, "http://x/a"},
        {"missing fields are empty", "skyrell\n", 0, 0.0f, ""},
        {"no number", "skyrell,new,http://x/d.html\n", 0, 0.0f, "http://x/d.html"},
        // a link is taken whole or not at all, never a shorter address cut from it
        {"a link of 79 characters", "skyrell,1.6," + link_79 + "\n", 1, 1.6f, link_79},
        {"a link of 80 characters", "skyrell,1.6," + link_79 + "b\n", 1, 1.6f, ""},
        {"a link of 100,000 characters", "skyrell,1.6,http://x/" + std::string(100000, 'a') + "\n",
         1, 1.6f, ""},
        {"a link cut by the line's read limit",
         "skyrell" + std::string(180, 'x') + ",1.6,http://x/d.html\n", 1, 1.6f, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        SetCtrlAttribute(PanelStatus, Status_upgrade_display, ATTR_VISIBLE, 0);
        Write_file(data_.path() / "upgrade.txt", c.file);
        Process_upgrade();
        EXPECT_EQ(Indicator(), c.shown);
        EXPECT_FLOAT_EQ(Latest, c.latest);
        EXPECT_EQ(Latest_url, c.url);
    }
}

TEST_F(Upgrade_test, about_panel_open_shows_nothing_but_keeps_the_news)
{
    Testseam_Fire_control(PanelStatus, Status_about_button, EVENT_COMMIT);
    ASSERT_GT(PanelAbout, 0);
    Write_file(data_.path() / "upgrade.txt", "skyrell,9.9,http://x/new.html\n");
    Process_upgrade();
    EXPECT_EQ(Indicator(), 0);
    EXPECT_STREQ(Latest_url, "http://x/new.html");
    Testseam_Fire_control(PanelAbout, About_close_button, EVENT_COMMIT);
    EXPECT_EQ(PanelAbout, 0);
}

// The notice is known by the form of its first line: a name, a version that is a number and
// an address. Any other page (a sign-in page) is no notice and keeps the one before.
TEST_F(Upgrade_test, a_notice_is_known_by_its_first_line)
{
    const struct {
        const char *what;
        std::string text;
        int recognised;
    } cases[] = {
        {"the notice", "skyrell,1.6,http://host/Skyrell/download.html\n", 1},
        {"blanks after the commas", "skyrell, 2.5 , http://host/\n", 1},
        {"more fields", "skyrell,1.6,http://host/,extra\n", 1},
        {"no address", "skyrell,1.6,\n", 0},
        {"a version that is no number", "skyrell,new,http://host/\n", 0},
        {"two fields", "skyrell,1.6\n", 0},
        {"a sign-in page",
         Read_file(Source_dir() / "tools/sample-service/data/errors/captive_portal.html"), 0},
        {"the notice on a second line", "<p>Update</p>\nskyrell,1.6,http://host/\n", 0},
        {"nothing", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = (data_.path() / "answer.txt").string();
        Write_file(path, c.text);
        EXPECT_EQ(Upgrade_answer_recognised(path.c_str()), c.recognised);
    }
}

TEST_F(Upgrade_test, daily_check_fetches_the_notice_and_shows_the_indicator)
{
    std::snprintf(BrandData.upgrade_url, sizeof BrandData.upgrade_url, "%s",
                  Url("/autoasp/downloads/upgrade.html").c_str());
    Inet_Test_set_connected_state(0);
    Get_latest_version();                   // off line: no check
    EXPECT_EQ(PoolUpgrade, 0);

    Inet_Test_set_connected_state(1);
    Get_latest_version();
    ASSERT_TRUE(Run_events_until(Jobs_idle));
    EXPECT_EQ(Indicator(), 1);
    EXPECT_FLOAT_EQ(Latest, 1.6f);
    EXPECT_EQ(std::string(Latest_url), Url("/Skyrell/download.html"));

    // an error answer or an empty one is no notice: the previous file stays
    for (const char *fault : {"status404", "empty"}) {
        SCOPED_TRACE(fault);
        service_->reset();
        service_->set_fault("/autoasp/downloads/upgrade.html", fault);
        Get_latest_version();
        ASSERT_TRUE(Run_events_until(Jobs_idle));
        EXPECT_NE(Data_file("upgrade.txt").find("1.6"), std::string::npos);
    }
}

class Logged_upgrade_test : public Upgrade_test {
protected:
    void SetUp() override
    {
        Upgrade_test::SetUp();
        log_ = data_.file("test.log");
        setenv("SKYRELL_TEST_LOG", log_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SKYRELL_TEST_LOG");
        Upgrade_test::TearDown();
    }
    std::string log_;
};

// The click opens the download page and ends the program; an address that is not a web
// page (or none, as a refused link leaves) opens nothing, and the program stays.
TEST_F(Logged_upgrade_test, click_opens_only_web_addresses_and_quits_only_then)
{
    for (const char *address : {"https://x/download.html", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(address);
        Quit = 0;
        std::remove(log_.c_str());
        std::snprintf(Latest_url, sizeof Latest_url, "%s", address);
        SetCtrlAttribute(PanelStatus, Status_upgrade_display, ATTR_VISIBLE, 1);
        Testseam_Fire_control(PanelStatus, Status_upgrade_display, EVENT_COMMIT);
        EXPECT_EQ(Indicator(), 0);
        bool web = std::string(address).rfind("https", 0) == 0;
        EXPECT_EQ(Quit, web ? 1 : 0);
        EXPECT_EQ(PanelAbout, 0);
        std::string log = std::filesystem::exists(log_) ? Read_file(log_) : "";
        EXPECT_EQ(log.find("open\t") != std::string::npos, web) << log;
    }
}

// Without a browser the popup names the page, and the program does not end: the user keeps
// this version until the new one could be fetched.
TEST_F(Upgrade_test, with_no_browser_the_program_stays)
{
    No_browser desktop;
    std::snprintf(Latest_url, sizeof Latest_url, "%s", "http://x/download.html");
    SetCtrlAttribute(PanelStatus, Status_upgrade_display, ATTR_VISIBLE, 1);
    Testseam_Clear_popups();
    Testseam_Fire_control(PanelStatus, Status_upgrade_display, EVENT_COMMIT);
    std::vector<Popup_record> shown = Testseam_Popups_shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Web Browser Error");
    EXPECT_NE(shown[0].text.find("http://x/download.html"), std::string::npos);
    EXPECT_EQ(Quit, 0);
}

}  // namespace
