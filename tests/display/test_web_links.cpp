// The buttons and menu items that open pages in the desktop's browser: which address each
// opens (written to the test log instead of opened), for US and international locations and
// with the brand's "US/" switch on and off.
#include "web_view_fixture.h"
#include "no_browser.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The place and the live station a case starts from.
struct Setting {
    // The defaults describe a US city with an airport station, so a case has to name only what
    // differs from that.
    const char *city = "San Francisco";
    const char *state = "CA";
    // Left empty for a US place. When it is set, the forecast address is built from this code
    // instead of from state and city.
    const char *international = "";
    int include_us = 1;
    const char *station = "KSFO";
    // Both values are exact in binary, so the six decimals in the night sky address come out as
    // 37.500000 and -122.250000.
    float lat = 37.5f, lon = -122.25f;
    const char *station_page = "http://station.example/KSFO";
    // Goes into the alert panel's map selector, whose value decides which severe weather page the
    // link opens.
    int severe_map = 0;
};

struct Link_case {
    const char *what;
    Setting setting;
    // The action is stored, not run, when the list is built. The test calls it after the setting
    // has been applied.
    std::function<void()> press;
    const char *opened;                 // "" when nothing may open
};

// Fires the commit event, the one on which these buttons act; the last case of the list sends a
// click instead and expects nothing.
int Press(int panel, int control) { return Testseam_Fire_control(panel, control, EVENT_COMMIT); }

// The menu bar is looked up at the moment of the call, because the panel is loaded by the fixture
// and not when the list of cases is written.
void Menu(int item) { Testseam_Fire_menu_item(GetPanelMenuBar(PanelMenu), item); }

// Ends in a slash, since the page paths are appended to it directly.
const char *const Base = "http://svc.example/";

// The settings are built by name as variations of the default one, then copied into the cases, so
// no case can change the setting of another.
std::vector<Link_case> Link_cases()
{
    Setting us;
    Setting us_without_prefix;
    us_without_prefix.include_us = 0;
    Setting international;
    international.city = "London";
    international.state = "";
    // The code stays text because its leading zero has to reach the address.
    international.international = "03772";
    international.station = "EGLL";
    Setting nowhere;
    nowhere.city = nowhere.state = nowhere.international = "";
    Setting personal;
    // Any length other than four characters leads to the personal station's history; this
    // identifier is longer and the one below shorter.
    personal.station = "KCASANFR58";
    Setting short_id;
    short_id.station = "KSF";
    Setting odd_id;
    // Four characters, so it is taken for an airport. Its &, = and / must become %26, %3D and %2F,
    // or they would split the path and the query.
    odd_id.station = "A&=/";
    Setting no_station;
    no_station.station = "";
    Setting file_page;
    file_page.station_page = "/home/user/station.html";
    Setting script_page;
    script_page.station_page = "javascript:alert(1)";
    // Returns the default setting with only the severe map changed, for the five map cases.
    auto severe = [](int value) {
        Setting s;
        s.severe_map = value;
        return s;
    };
    // Returns the action for a button of the live panel. The control is captured by value because
    // the action runs long after this call has returned.
    auto live = [](int control) { return [control] { Press(PanelLive, control); }; };
    auto alert_link = [] { Press(PanelAlert, Alert_link_button); };

    // The US/ switch acts at different places: in the maps address it adds a second US/ after
    // Region/, and in the forecast address it puts US/ before the state. Blanks in the city become
    // underscores, so the default setting gives US/CA/San_Francisco.html.
    return {
        {"maker's home page from the menu", us, [] { Menu(Menu_maker_item); },
         "http://maker.example/"},
        {"maker's home page from the About box", us, [] { Press(PanelAbout, About_maker_button); },
         "http://maker.example/"},
        {"service's home page is the feed host itself", us, [] { Menu(Menu_service_item); },
         "http://feed.example"},
        {"severe weather", us, [] { Press(PanelWarning, Warning_severe_link_button); },
         "http://svc.example/severe.asp"},
        {"severe map 0", severe(0), alert_link, "http://svc.example/severe.asp"},
        {"severe map 1", severe(1), alert_link, "http://svc.example/severetoday.asp"},
        {"severe map 2", severe(2), alert_link, "http://svc.example/severetomorrow.asp"},
        {"severe map 3: storm reports", severe(3), alert_link,
         "http://svc.example/stormreport.asp"},
        {"severe map 4: tropical, ending in /", severe(4), alert_link,
         "http://svc.example/tropical/"},
        {"maps with US/", us, [] { Press(PanelMaps, Maps_link_button); },
         "http://svc.example/US/Region/US/Temperature.html"},
        {"maps without US/", us_without_prefix, [] { Press(PanelMaps, Maps_link_button); },
         "http://svc.example/US/Region/Temperature.html"},
        {"radar", us, [] { Press(PanelRadar, Radar_link_button); },
         "http://svc.example/radar/map.asp"},
        {"radar help", us, [] { Press(PanelRadar, Radar_help_button); },
         "http://svc.example/radar/help.asp"},
        {"airport history by today's date, no leading zeros", us,
         live(Live_history_button),
         "http://svc.example/history/airport/KSFO/2009/3/5/DailyHistory.html?FULLALMANAC=KSFO"},
        {"airport id with characters of a query, encoded", odd_id, live(Live_history_button),
         "http://svc.example/history/airport/A%26%3D%2F/2009/3/5/DailyHistory.html"
         "?FULLALMANAC=A%26%3D%2F"},
        {"personal station history", personal, live(Live_history_button),
         "http://svc.example/weatherstation/WXDailyHistory.asp?ID=KCASANFR58"},
        {"a 3-character id is no airport", short_id, live(Live_history_button),
         "http://svc.example/weatherstation/WXDailyHistory.asp?ID=KSF"},
        {"no station shown: no history", no_station, live(Live_history_button), ""},
        {"forecast by state and city, blanks as _, with US/", us, live(Live_forecast_button),
         "http://svc.example/US/CA/San_Francisco.html"},
        {"forecast without US/", us_without_prefix, live(Live_forecast_button),
         "http://svc.example/CA/San_Francisco.html"},
        {"forecast of an international station", international, live(Live_forecast_button),
         "http://svc.example/global/stations/03772.html"},
        {"no location: no forecast", nowhere, live(Live_forecast_button), ""},
        {"night sky of the live station, zone encoded", us, live(Live_sky_button),
         "http://svc.example/sky/ShowSky.asp?TheLat=37.500000&TheLon=-122.250000"
         "&TimeZoneName=America%2FLos_Angeles"},
        {"FAQ is the brand's address whole", us, [] { Press(PanelAbout, About_faq_button); },
         "http://svc.example/faq.asp?x=1"},
        {"the station's own page", us, live(Live_station_page_button),
         "http://station.example/KSFO"},
        {"a station page that is a file stays shut", file_page, live(Live_station_page_button),
         ""},
        {"a station page that is a script stays shut", script_page,
         live(Live_station_page_button), ""},
        {"only a commit opens", us,
         [] { Testseam_Fire_control(PanelLive, Live_forecast_button, EVENT_LEFT_CLICK); }, ""},
    };
}

// Turns the opening of pages into lines of a log file, which the tests read back through Opened.
class Web_links : public Web_view_test {
protected:
    std::string log_path;

    // The base class goes first, because the home folder that holds the log comes from it. The
    // addresses, the zone and the date are fixed so that the expected links can be written out in
    // full.
    void SetUp() override
    {
        Web_view_test::SetUp();
        PanelAbout = LoadPanel(0, "menu.uir", Uir_panel_about);
        log_path = home.file("test.log");
        // While this variable is set, an address is written to the log instead of being opened on
        // the desktop.
        setenv("SKYRELL_TEST_LOG", log_path.c_str(), 1);
        // Given without a closing slash, and expected that way when the service's page is opened;
        // the maker's address below gets a slash added.
        snprintf(Feed_server, sizeof Feed_server, "%s", "http://feed.example");
        snprintf(Maker_home_server, sizeof Maker_home_server, "%s", "http://maker.example");
        snprintf(BrandData.url_base, sizeof BrandData.url_base, "%s", Base);
        snprintf(BrandData.url_faq, sizeof BrandData.url_faq, "%s", "http://svc.example/faq.asp?x=1");
        snprintf(TZName, sizeof TZName, "%s", "America/Los_Angeles");
        Yyyy = 2009;
        Month = 3;
        Day = 5;
        // Apply writes the station into this row, so the number must be set before a case is
        // applied.
        Live_station_no = 1;
    }

    // The variable belongs to the whole process and would redirect the links of later tests if it
    // stayed set. The panel loaded here is discarded before the base class takes down its own.
    void TearDown() override
    {
        unsetenv("SKYRELL_TEST_LOG");
        PanelAbout = Discard_loaded_panel(PanelAbout);
        Web_view_test::TearDown();
    }

    // Puts a setting into the program's globals, the live station's row and the alert panel. It
    // does not redraw, so a test that looks at the display has to call Update_live_display
    // afterwards.
    void Apply(const Setting &s)
    {
        snprintf(City, sizeof City, "%s", s.city);
        snprintf(State, sizeof State, "%s", s.state);
        snprintf(International, sizeof International, "%s", s.international);
        BrandData.url_base_includeus = s.include_us;
        StationData &row = MesoData[Live_station_no];
        // Resets the whole row first, so that no field of the previous case's station remains.
        row = StationData{};
        snprintf(row.id, sizeof row.id, "%s", s.station);
        snprintf(row.url, sizeof row.url, "%s", s.station_page);
        row.lat = s.lat;
        row.lon = s.lon;
        SetCtrlVal(PanelAlert, Alert_map_display, s.severe_map);
    }

    // Reads the log afresh on each call. If nothing has been opened yet and the file does not
    // exist, the stream yields no lines and the result is empty.
    std::vector<std::string> Opened()
    {
        std::vector<std::string> opened;
        std::ifstream in(log_path);
        std::string line;
        // A line counts when it starts with "open" and a tab; dropping those five characters
        // leaves the address.
        while (std::getline(in, line))
            if (line.rfind("open\t", 0) == 0)
                opened.push_back(line.substr(5));
        return opened;
    }
};

// The log grows over the cases, so each one is judged by how many entries it adds: none when
// nothing may open, otherwise exactly one, compared as the last entry.
TEST_F(Web_links, each_button_and_menu_item_opens_its_page)
{
    for (const Link_case &c : Link_cases()) {
        SCOPED_TRACE(c.what);
        Apply(c.setting);
        std::size_t before = Opened().size();
        c.press();
        std::vector<std::string> opened = Opened();
        if (c.opened[0] == '\0') {
            EXPECT_EQ(opened.size(), before);
        } else {
            // An ASSERT, because calling back on an empty list is undefined.
            ASSERT_EQ(opened.size(), before + 1);
            EXPECT_EQ(opened.back(), c.opened);
        }
    }
}

// The address needs underscores for the blanks, and they must not be written into City itself,
// which the rest of the program goes on using.
TEST_F(Web_links, the_forecast_link_leaves_the_city_as_it_is)
{
    Apply(Setting{});
    Press(PanelLive, Live_forecast_button);
    EXPECT_STREQ(City, "San Francisco");
}

TEST_F(Web_links, a_long_base_address_is_opened_whole)
{
    // A base near its limit with the longest history form passes 259 characters; it is
    // opened whole, never cut.
    std::string base = "http://svc.example/" + std::string(179, 'p') + "/";
    // The base has 19 + 179 + 1 = 199 characters and the history part 64, which makes 263. If the
    // base were cut while being stored here, the comparison at the end would fail.
    snprintf(BrandData.url_base, sizeof BrandData.url_base, "%s", base.c_str());
    Setting s;
    s.station = "KSFO";
    Apply(s);
    Press(PanelLive, Live_history_button);
    std::string expected =
        base + "history/airport/KSFO/2009/3/5/DailyHistory.html?FULLALMANAC=KSFO";
    // Guards the test itself: should the expected address become shorter, it would no longer reach
    // the length in question.
    ASSERT_GT(expected.size(), 259u);
    ASSERT_FALSE(Opened().empty());
    EXPECT_EQ(Opened().back(), expected);
}

// A click that cannot open its page says so, naming the address, once per click; an address
// that is not a web page is still not opened, and says nothing.
TEST_F(Web_links, with_no_browser_to_start_a_link_says_so_once_per_click)
{
    unsetenv("SKYRELL_TEST_LOG");   // opened for real
    // Kept in a named variable so that it lasts until the end of the test and covers both presses.
    No_browser desktop;
    Apply(Setting{});
    // Removes popups from the set-up, so the count below comes from the two presses alone.
    Testseam_Clear_popups();
    Press(PanelLive, Live_history_button);
    // The same link a second time: the message must not be held back because it was already shown.
    Press(PanelLive, Live_history_button);
    std::vector<Popup_record> shown = Testseam_Popups_shown();
    ASSERT_EQ(shown.size(), 2u) << "one popup per click";
    for (const Popup_record &popup : shown) {
        EXPECT_EQ(popup.kind, "message");
        EXPECT_EQ(popup.title, "Web Browser Error");
        // Looks for the address inside the text, which leaves the wording around it free to
        // change.
        EXPECT_NE(popup.text.find(
                      "http://svc.example/history/airport/KSFO/2009/3/5/DailyHistory.html"
                      "?FULLALMANAC=KSFO"),
                  std::string::npos)
            << popup.text;
    }

    Setting file_page;
    file_page.station_page = "/home/user/station.html";
    Apply(file_page);
    Testseam_Clear_popups();
    // Calls the callback itself with a commit and control 0, so that its own check of the address
    // is what decides, not the state of a button.
    Sponsor_callback(PanelLive, 0, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_TRUE(Testseam_Popups_shown().empty()) << "a file is not opened, and that is no error";
}

}  // namespace

namespace {

// "Station Page" can act only on a web address: while the live station names none (an
// airport station, or a page that is a file or a script) it is dimmed, and it comes back
// with a station that has one.
TEST_F(Web_links, station_page_is_dimmed_while_the_live_station_has_no_web_page)
{
    // The -1 tells an attribute that was never written from a button that is not dimmed, which
    // reads 0.
    auto dimmed = [] {
        int value = -1;
        GetCtrlAttribute(PanelLive, Live_station_page_button, ATTR_DIMMED, &value);
        return value;
    };
    EXPECT_EQ(dimmed(), 1) << "before any station is shown";
    // The scheme is recognised in capitals and with blanks around the address, so such a page
    // keeps the button usable. An empty page, a path and a script all dim it.
    const struct {
        const char *what, *station, *page;
        int dimmed;
    } cases[] = {
        {"a personal station's page", "KCASANFR58", "http://station.example/KCASANFR58", 0},
        {"an airport station names none", "EGLL", "", 1},
        {"a page in capitals, with blanks around it", "KCASANFR58", " HTTPS://station.example/ ",
         0},
        {"a file", "KCASANFR58", "/home/user/station.html", 1},
        {"a script", "KCASANFR58", "javascript:alert(1)", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Setting s;
        s.station = c.station;
        s.station_page = c.page;
        Apply(s);
        // The live station is in row 1, so the table has to count at least one row before the
        // display is updated.
        No_rows = 1;
        // The cases run on one panel, and the last ones dim the button again after it was
        // released, so both directions of the change are covered.
        Update_live_display();
        EXPECT_EQ(dimmed(), c.dimmed);
    }
}

}  // namespace
