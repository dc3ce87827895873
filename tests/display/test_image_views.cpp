// The maps, radar and severe-weather views over real HTTP: the address each choice requests
// (read back from the sample services' request logs, one service per host setting so the
// host is checked too), the reload of the 5-minute tasks, the hide and show rules of the map
// browser, the meters reaching full, and the pane's own page when an image is missing.
#include "web_view_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <source_location>
#include <thread>
#include <vector>

#include "sample_service.h"

namespace {

// One service per host setting of the images.
Sample_service *Feed_service, *Map_service, *Radar_service, *Icon_service;

std::vector<Sample_service *> Services()
{
    return {Feed_service, Map_service, Radar_service, Icon_service};
}

template <typename Condition> bool Wait_for(Condition condition, int milliseconds = 30000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        ProcessSystemEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The image requests a service got ("path?query"), the browser's own favicon left out.
std::vector<std::string> Images(Sample_service *service)
{
    std::vector<std::string> targets;
    for (const Service_request &r : service->requests())
        if (r.path != "/favicon.ico")
            targets.push_back(r.target());
    return targets;
}

std::string All_images()
{
    std::string all;
    for (Sample_service *service : Services())
        for (const std::string &target : Images(service))
            all += target + " ";
    return all;
}

// The map pane's loads when the services' logs were last cleared: an action that asks for
// no image leaves the count there.
int Loads_at_reset;

void Reset_services()
{
    for (Sample_service *service : Services())
        service->reset();
    Loads_at_reset = Browser_Loads(WebmapHandle);
}

// Waits for the image request the action makes, on the service expected: it is the last
// that service got (a load an earlier choice started may still come in before it), and no
// other host is asked for it.
void Expect_request(Sample_service *service, const std::string &target,
                    std::source_location from = std::source_location::current())
{
    SCOPED_TRACE(testing::Message() << "asked for at line " << from.line());
    auto asked = [&](Sample_service *s) {
        std::vector<std::string> images = Images(s);
        return std::find(images.begin(), images.end(), target) != images.end();
    };
    ASSERT_TRUE(Wait_for([&] { return asked(service); })) << "no request for " << target
                                                          << "; requests: " << All_images();
    EXPECT_EQ(Images(service).back(), target);
    for (Sample_service *other : Services()) {
        if (other != service) {
            EXPECT_FALSE(asked(other)) << "another host was asked for " << target;
        }
    }
}

// None of these images is asked for since the logs were cleared: the map pane was handed no
// load (every load starts in the call that asks for it, so nothing is left to wait for), and
// no service got one. (A load a previous test started may still come in, so only the images
// the action could request are looked for.)
void Expect_no_request(const std::vector<std::string> &images)
{
    EXPECT_EQ(Browser_Loads(WebmapHandle), Loads_at_reset)
        << "the map pane loads " << Browser_Current_url(WebmapHandle);
    for (Sample_service *service : Services())
        for (const std::string &target : Images(service))
            for (const std::string &image : images)
                EXPECT_EQ(target.find(image), std::string::npos) << target;
}

// When the map pane last reported progress and whether that was the end of a load (0 of 0),
// seen by a watch on its handler.
std::chrono::steady_clock::time_point Last_progress;
bool Last_was_end = true;

int Counting_progress(CAObjHandle handle, void *data, int progress, int progressMax)
{
    Last_progress = std::chrono::steady_clock::now();
    Last_was_end = progress == 0 && progressMax == 0;
    return ProgressChange(handle, data, progress, progressMax);
}

class Image_views : public Web_view_test {
protected:
    static void SetUpTestSuite()
    {
        Feed_service = new Sample_service();
        Map_service = new Sample_service();
        Radar_service = new Sample_service();
        Icon_service = new Sample_service();
    }
    static void TearDownTestSuite()
    {
        for (Sample_service *service : Services())
            delete service;
    }

    void SetUp() override
    {
        Web_view_test::SetUp();
        for (Sample_service *service : Services())
            ASSERT_TRUE(service->running());
        snprintf(Feed_server, sizeof Feed_server, "%s", Feed_service->base_url().c_str());
        snprintf(Map_server, sizeof Map_server, "%s", Map_service->base_url().c_str());
        snprintf(Radar_server, sizeof Radar_server, "%s", Radar_service->base_url().c_str());
        snprintf(Icon_server, sizeof Icon_server, "%s", Icon_service->base_url().c_str());
        Reset_services();
        INET_DWebBrwsrEvnts2RegOnProgressChange(WebmapHandle, Counting_progress, nullptr, 1,
                                                nullptr);
        Last_was_end = true;
    }

    // The map of a choice of country, region, map type and animation, as the user makes it.
    void Choose_map(int country_index, const char *region, const char *map, int animate)
    {
        SetCtrlIndex(PanelMaps, Maps_country_display, country_index);
        Testseam_Fire_control(PanelMaps, Maps_country_display, EVENT_COMMIT);
        if (country_index == 0) {
            SetCtrlVal(PanelMaps, Maps_region_display, region);
            Testseam_Fire_control(PanelMaps, Maps_region_display, EVENT_COMMIT);
        }
        Wait_for_pane_at_rest();
        Reset_services();
        SetCtrlVal(PanelMaps, Maps_type_display, map);
        SetCtrlVal(PanelMaps, Maps_animate_display, animate);
        Testseam_Fire_control(PanelMaps, Maps_type_display, EVENT_COMMIT);
    }

    void Choose_radar(int kind, int animate)
    {
        SetCtrlVal(PanelRadar, Radar_type_display, kind);
        SetCtrlVal(PanelRadar, Radar_animate_display, animate);
        Testseam_Fire_control(PanelRadar, Radar_type_display, EVENT_COMMIT);
    }

    // Earlier choices' loads end before a case is counted, so none of theirs is counted.
    void Wait_for_pane_at_rest()
    {
        Last_progress = std::chrono::steady_clock::now();
        Wait_for([] {
            return Last_was_end &&
                   std::chrono::steady_clock::now() - Last_progress > std::chrono::milliseconds(500);
        });
    }
};

struct Map_case {
    int country_index;          // 0 "us", 1 "ca"
    const char *region;
    const char *map;
    int animate;
    const char *target;
    bool refused;               // the animation is refused with a message
};

const Map_case Map_cases[] = {
    {0, "us", "st", 0, "/data/640x480/2xus_st.gif", false},
    {0, "us", "st", 1, "/data/640x480/2xus_st_anim.gif", false},
    {0, "ne", "rd", 0, "/data/640x480/2xne_rd.gif", false},
    {0, "ne", "jt", 1, "/data/640x480/ne_jt_anim.gif", false},
    {0, "us", "jt", 1, "/data/640x480/2xus_jt_anim.gif", false},
    {0, "us", "sf", 1, "/data/640x480/2xus_sf_anim.gif", false},
    {0, "ak", "snow", 1, "/data/640x480/2xak_snow.gif", true},
    {0, "us", "uv", 1, "/data/640x480/2xus_uv.gif", true},
    {1, "", "st", 0, "/data/640x480/2xca_st.gif", false},
    {1, "", "ws", 1, "/data/640x480/2xca_ws_anim.gif", false},
    {1, "", "jt", 1, "/data/640x480/2xca_jt.gif", true},
};

// The choices as the user makes them on the panel, with the window hidden so that nothing
// loads: the animation refused where the map has none, and the address of what was chosen.
// The addresses of every code are the feeds' table (test_page_addresses.cpp); the requests
// themselves go through the web engine in the tests below.
TEST_F(Image_views, each_map_choice_forms_its_address)
{
    HidePanel(PanelMenu);
    for (const Map_case &c : Map_cases) {
        SCOPED_TRACE(c.target);
        Testseam_Clear_popups();
        SetCtrlIndex(PanelMaps, Maps_country_display, c.country_index);
        Testseam_Fire_control(PanelMaps, Maps_country_display, EVENT_COMMIT);
        if (c.country_index == 0) {
            SetCtrlVal(PanelMaps, Maps_region_display, c.region);
            Testseam_Fire_control(PanelMaps, Maps_region_display, EVENT_COMMIT);
        }
        SetCtrlVal(PanelMaps, Maps_type_display, c.map);
        SetCtrlVal(PanelMaps, Maps_animate_display, c.animate);
        Testseam_Fire_control(PanelMaps, Maps_type_display, EVENT_COMMIT);
        char address[1024];
        ASSERT_GE(Form_map_address(Country, Region, Maptype, Animate_maps, address,
                                   sizeof address), 0);
        EXPECT_EQ(std::string(address), Map_service->base_url() + c.target);
        std::vector<Popup_record> popups = Testseam_Popups_shown();
        if (c.refused) {
            ASSERT_EQ(popups.size(), 1u);
            EXPECT_EQ(popups[0].title, "Animation");
            EXPECT_EQ(popups[0].text, "Animation Feature not available");
            int animate = -1;
            GetCtrlVal(PanelMaps, Maps_animate_display, &animate);
            EXPECT_EQ(animate, 0);
            EXPECT_EQ(Animate_maps, 0);
        } else {
            EXPECT_TRUE(popups.empty());
        }
    }
}

TEST_F(Image_views, the_map_type_list_follows_country_and_alaska)
{
    auto items = [] {
        int count = 0;
        GetNumListItems(PanelMaps, Maps_type_display, &count);
        return count;
    };
    auto has_infrared = [] {
        int count = 0;
        GetNumListItems(PanelMaps, Maps_type_display, &count);
        for (int i = 0; i < count; i++) {
            char value[16] = "";
            GetValueFromIndex(PanelMaps, Maps_type_display, i, value);
            if (std::string(value) == "ir")
                return true;
        }
        return false;
    };
    SetCtrlVal(PanelMaps, Maps_region_display, "ak");
    Testseam_Fire_control(PanelMaps, Maps_region_display, EVENT_COMMIT);
    EXPECT_EQ(items(), 11);
    EXPECT_EQ(Alaska_list_flag, 1);
    SetCtrlVal(PanelMaps, Maps_region_display, "ne");
    Testseam_Fire_control(PanelMaps, Maps_region_display, EVENT_COMMIT);
    EXPECT_EQ(items(), 15);
    EXPECT_FALSE(has_infrared());
    EXPECT_EQ(Alaska_list_flag, 0);
    // A third region keeps the list and its choice.
    SetCtrlVal(PanelMaps, Maps_type_display, "dp");
    SetCtrlVal(PanelMaps, Maps_region_display, "se");
    Testseam_Fire_control(PanelMaps, Maps_region_display, EVENT_COMMIT);
    EXPECT_EQ(items(), 15);
    EXPECT_STREQ(Maptype, "dp");
    // A change of country while in Alaska fills the country's list and leaves the flag.
    SetCtrlVal(PanelMaps, Maps_region_display, "ak");
    Testseam_Fire_control(PanelMaps, Maps_region_display, EVENT_COMMIT);
    SetCtrlIndex(PanelMaps, Maps_country_display, 1);
    Testseam_Fire_control(PanelMaps, Maps_country_display, EVENT_COMMIT);
    EXPECT_EQ(items(), 8);
    EXPECT_EQ(Alaska_list_flag, 1);
    int dimmed = -1;
    GetCtrlAttribute(PanelMaps, Maps_region_display, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1);
    SetCtrlIndex(PanelMaps, Maps_country_display, 0);
    Testseam_Fire_control(PanelMaps, Maps_country_display, EVENT_COMMIT);
    EXPECT_EQ(items(), 16);
    EXPECT_TRUE(has_infrared());
    GetCtrlAttribute(PanelMaps, Maps_region_display, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 0);
}

TEST_F(Image_views, a_radar_code_outside_the_feed_alphabet_is_not_requested_and_reported_once)
{
    struct Bad {
        int kind;
        const char *nexrad;
        const char *region;
    };
    // Each of the five kinds of code keeps its own report: a refusal of one does not make
    // another's be reported again.
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; round++)
        for (int kind = 0; kind < Image_code_kinds; kind++)
            EXPECT_FALSE(Image_code_usable(static_cast<Image_code_kind>(kind), "a b"));
    std::string kinds = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), '\n'), Image_code_kinds) << kinds;
    std::memset(Refused_codes, 0, sizeof Refused_codes);

    const Bad bad[] = {{0, "MU X", "sf"}, {0, "../x", "sf"}, {1, "MUX", "s?f"}};
    for (const Bad &b : bad) {
        SCOPED_TRACE(std::string(b.nexrad) + " / " + b.region);
        SetCtrlVal(PanelRadar, Radar_nexrad_display, b.nexrad);
        SetCtrlVal(PanelRadar, Radar_region_display, b.region);
        Reset_services();
        testing::internal::CaptureStderr();
        Choose_radar(b.kind, 0);
        Update_nexrad(1);   // the 5-minute reload meets it again
        Update_nexrad(0);
        std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
        Expect_no_request({"/cgi-bin/radar/nids", "2xradar"});
        // The browser stays hidden: no image of an earlier choice stands in for this one.
        EXPECT_FALSE(Map_browser_visible());
    }
}

// A location without a radar site (the feed has no NEXRAD line): after the maps view, the
// radar view asks for the station radar with an empty station, and the pane shows that
// address, not the map of the view before.
TEST_F(Image_views, a_feed_without_a_radar_site_requests_the_station_radar_with_an_empty_site)
{
    snprintf(Metar_str, sizeof Metar_str, "%s",
             Feed_service->url("/auto/velidor/global/stations/03772.html?METAR=1&PWS=1&5DayFct=1")
                 .c_str());
    Update_metar();
    ASSERT_TRUE(Wait_for([] { return Update_metar_flag == 0; }));
    ASSERT_STREQ(Nexrad, "");
    SetCtrlVal(PanelMaps, Maps_type_display, "rh");
    Recall_maps_panel();
    Menu = View_maps;
    Menu_last = -1;
    Menu_callback();
    Expect_request(Map_service, "/data/640x480/2xus_rh.gif");
    ASSERT_TRUE(Wait_for([] { return Map_browser_visible(); }));
    Wait_for_pane_at_rest();

    Reset_services();
    SetCtrlVal(PanelRadar, Radar_type_display, 0);
    SetCtrlVal(PanelRadar, Radar_animate_display, 0);
    Menu = View_radar;
    Menu_callback();
    const std::string station_radar =
        "/cgi-bin/radar/nids?station=&brand=zr&num=1&delay=15&type=N0R&frame=0&scale="
        "&noclutter=1&lat=51.480000&lon=-0.450000&label=London,+";
    Expect_request(Radar_service, station_radar);
    EXPECT_EQ(Browser_Current_url(WebmapHandle), Radar_service->url(station_radar));
    ASSERT_TRUE(Wait_for([] { return Map_browser_visible(); }));
    EXPECT_EQ(Browser_Current_url(WebmapHandle), Radar_service->url(station_radar));
    Wait_for_pane_at_rest();
}

// The ring leaves the map browser as it is; which image each value asks for, from which
// host, is the feeds' table (test_page_addresses.cpp).
TEST_F(Image_views, the_severe_ring_does_not_hide_the_map_browser)
{
    HidePanel(PanelMenu);
    for (int value = 0; value < 5; value++) {
        SCOPED_TRACE(value);
        Set_map_browser_visible(1);
        SetCtrlVal(PanelAlert, Alert_map_display, value);
        Testseam_Fire_control(PanelAlert, Alert_map_display, EVENT_COMMIT);
        EXPECT_TRUE(Map_browser_visible());
    }
}

TEST_F(Image_views, with_the_window_hidden_a_choice_hides_the_map_but_loads_nothing)
{
    HidePanel(PanelMenu);
    Reset_services();
    Set_map_browser_visible(1);
    Choose_map(0, "us", "wc", 0);
    EXPECT_FALSE(Map_browser_visible());
    Set_map_browser_visible(1);
    Choose_radar(2, 0);
    EXPECT_FALSE(Map_browser_visible());
    Expect_no_request({"2xus_wc", "2xus_rd"});
    // Nothing was loaded, so the web engine was not even started for the pane.
    EXPECT_FALSE(Browser_Has_page(WebmapHandle));
    // The severe-weather ring still asks for its map and leaves the browser as it was. A pane
    // that has never been on screen keeps the address until the window is shown.
    SetCtrlVal(PanelAlert, Alert_map_display, 4);
    Testseam_Fire_control(PanelAlert, Alert_map_display, EVENT_COMMIT);
    EXPECT_FALSE(Map_browser_visible());
    Expect_no_request({"tropical"});
    EXPECT_FALSE(Browser_Has_page(WebmapHandle));
    DisplayPanel(PanelMenu);
    Expect_request(Map_service, "/data/images/tropical.gif");
}

TEST_F(Image_views, a_view_hides_the_map_until_the_image_has_come_and_the_meters_reach_full)
{
    static double status_most, page_most;
    status_most = page_most = 0;
    // The pane's handler, watched: the meters' highest values during the load.
    INET_DWebBrwsrEvnts2RegOnProgressChange(
        WebmapHandle,
        [](CAObjHandle handle, void *data, int progress, int progressMax) {
            int result = Counting_progress(handle, data, progress, progressMax);
            status_most = std::max(status_most, Meter(PanelStatus, Status_progress_display));
            page_most = std::max(page_most, Meter(PanelWebmap, Webmap_progress_display));
            return result;
        },
        nullptr, 1, nullptr);
    SetCtrlVal(PanelMaps, Maps_type_display, "rh");
    Recall_maps_panel();    // as start-up does: the choices read from the panel
    Menu = View_maps;
    Menu_last = -1;
    Menu_callback();
    EXPECT_FALSE(Map_browser_visible());
    Expect_request(Map_service, "/data/640x480/2xus_rh.gif");
    ASSERT_TRUE(Wait_for([] { return Map_browser_visible(); }));
    ASSERT_TRUE(Wait_for([] { return Progress[1] == 0 && Meter(PanelWebmap, Webmap_progress_display) == 0; }));
    EXPECT_EQ(status_most, 1.0);
    EXPECT_EQ(page_most, 1.0);

    // The 5-minute tasks reload the image shown, without hiding it.
    Reset_services();
    Update_5minute_tasks();
    EXPECT_TRUE(Map_browser_visible());
    Expect_request(Map_service, "/data/640x480/2xus_rh.gif");
    Wait_for_pane_at_rest();

    // So does the radar view, and switching to it hides the map again.
    SetCtrlVal(PanelRadar, Radar_region_display, "sf");
    SetCtrlVal(PanelRadar, Radar_type_display, 1);
    Reset_services();
    Menu = View_radar;
    Menu_callback();
    EXPECT_FALSE(Map_browser_visible());
    Expect_request(Icon_service, "/data/640x480/2xradarsf.gif");
    ASSERT_TRUE(Wait_for([] { return Map_browser_visible(); }));
    Wait_for_pane_at_rest();
    Reset_services();
    Update_5minute_tasks();
    Expect_request(Icon_service, "/data/640x480/2xradarsf.gif");
    Wait_for_pane_at_rest();

    // The severe-weather view is not reloaded by them.
    Reset_services();
    Menu = View_alert;
    Menu_callback();
    Expect_request(Feed_service, "/data/severe/current_severe_nosponsor.gif");
    Wait_for_pane_at_rest();
    Reset_services();
    Update_5minute_tasks();
    Expect_no_request({"/data/severe/"});
}

TEST_F(Image_views, a_missing_image_shows_the_panes_own_page_and_the_next_reload_tries_again)
{
    SetCtrlVal(PanelMaps, Maps_type_display, "vs");
    Map_service->set_fault("/data/640x480/2xus_vs.gif", "status404", {}, 0, 1);
    Testseam_Fire_control(PanelMaps, Maps_type_display, EVENT_COMMIT);
    ASSERT_TRUE(Wait_for([] { return Browser_Showing_fallback(WebmapHandle); }));
    ASSERT_TRUE(Wait_for([] { return Map_browser_visible(); }));
    Wait_for_pane_at_rest();
    Reset_services();
    Menu = View_maps;
    Update_5minute_tasks();
    Expect_request(Map_service, "/data/640x480/2xus_vs.gif");
    ASSERT_TRUE(Wait_for([] { return !Browser_Showing_fallback(WebmapHandle); }));
    EXPECT_NE(Browser_Current_url(WebmapHandle).find("2xus_vs.gif"), std::string::npos);
    Wait_for_pane_at_rest();

    // No answer at all: the same.
    SetCtrlVal(PanelMaps, Maps_type_display, "dp");
    Map_service->set_fault("/data/640x480/2xus_dp.gif", "close");
    Testseam_Fire_control(PanelMaps, Maps_type_display, EVENT_COMMIT);
    ASSERT_TRUE(Wait_for([] { return Browser_Showing_fallback(WebmapHandle); }));
}

}  // namespace
