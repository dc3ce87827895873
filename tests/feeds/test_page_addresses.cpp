// The addresses of the map pane's images and of the service's pages, formed without a browser:
// each radar kind and severe-weather image from its own host, the map codes' forms, the
// encoding of the location's values, and the live row that pages of the live station read.
#include "feeds_fixture.h"

#include <string>

namespace {

// One host per host setting of the images, so the host of each address is checked too.
constexpr const char *Feed_host = "http://feed.test";
constexpr const char *Map_host = "http://map.test";
constexpr const char *Radar_host = "http://radar.test";
constexpr const char *Icon_host = "http://icon.test";

class Page_address_test : public Feed_test {
protected:
    void SetUp() override
    {
        Feed_test::SetUp();
        std::snprintf(Feed_server, sizeof Feed_server, "%s", Feed_host);
        std::snprintf(Map_server, sizeof Map_server, "%s", Map_host);
        std::snprintf(Radar_server, sizeof Radar_server, "%s", Radar_host);
        std::snprintf(Icon_server, sizeof Icon_server, "%s", Icon_host);
    }
};

std::string Formed(int length, const char *address)
{
    return length >= 0 ? std::string(address) : "(none)";
}

TEST_F(Page_address_test, each_map_choice_has_its_address)
{
    struct Case {
        const char *country, *region, *map;
        int animate;
        const char *target;
    };
    const Case cases[] = {
        {"us", "us", "st", 0, "/data/640x480/2xus_st.gif"},
        {"us", "us", "st", 1, "/data/640x480/2xus_st_anim.gif"},
        {"us", "ne", "rd", 0, "/data/640x480/2xne_rd.gif"},
        // the jet stream of a region is animated without the "2x", of the whole country with
        {"us", "ne", "jt", 1, "/data/640x480/ne_jt_anim.gif"},
        {"us", "us", "jt", 1, "/data/640x480/2xus_jt_anim.gif"},
        {"us", "us", "sf", 1, "/data/640x480/2xus_sf_anim.gif"},
        // another country: the region is not used
        {"ca", "ne", "st", 0, "/data/640x480/2xca_st.gif"},
        {"ca", "ne", "ws", 1, "/data/640x480/2xca_ws_anim.gif"},
        {"ca", "ne", "jt", 1, "/data/640x480/2xca_jt_anim.gif"},
        // a code with a character of a query is encoded, never a second parameter
        {"us", "n&e", "st", 0, "/data/640x480/2xn%26e_st.gif"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        char address[1024];
        int length = Form_map_address(c.country, c.region, c.map, c.animate, address,
                                      sizeof address);
        EXPECT_EQ(Formed(length, address), std::string(Map_host) + c.target);
    }
}

TEST_F(Page_address_test, each_radar_kind_comes_from_its_host)
{
    Lat = 37.5f;
    Lon = -122.25f;
    std::snprintf(State, sizeof State, "%s", "CA");
    struct Case {
        int kind, animate;
        const char *nexrad, *region, *city;
        const char *host;
        const char *target;
    };
    const Case cases[] = {
        {Station_radar, 0, "MUX", "sf", "San_Francisco", Radar_host,
         "/cgi-bin/radar/nids?station=MUX&brand=zr&num=1&delay=15&type=N0R&frame=0&scale="
         "&noclutter=1&lat=37.500000&lon=-122.250000&label=San_Francisco,+CA"},
        {Station_radar, 1, "MUX", "sf", "San_Francisco", Radar_host,
         "/cgi-bin/radar/nids?station=MUX&brand=zr&num=6&delay=50&type=N0R&frame=0&scale=1"
         "&noclutter=1&lat=37.500000&lon=-122.250000&label=San_Francisco,+CA"},
        // A city as the feed header gives it, with a blank and an ampersand: encoded.
        {Station_radar, 0, "MUX", "sf", "San Francisco & Bay", Radar_host,
         "/cgi-bin/radar/nids?station=MUX&brand=zr&num=1&delay=15&type=N0R&frame=0&scale="
         "&noclutter=1&lat=37.500000&lon=-122.250000&label=San%20Francisco%20%26%20Bay,+CA"},
        {Regional_radar, 0, "MUX", "sf", "San_Francisco", Icon_host,
         "/data/640x480/2xradarsf.gif"},
        {Regional_radar, 1, "MUX", "sf", "San_Francisco", Icon_host,
         "/data/640x480/2xradarsf_anim.gif"},
        // An empty code is requested with nothing in its place.
        {Station_radar, 0, "", "sf", "San_Francisco", Radar_host,
         "/cgi-bin/radar/nids?station=&brand=zr&num=1&delay=15&type=N0R&frame=0&scale="
         "&noclutter=1&lat=37.500000&lon=-122.250000&label=San_Francisco,+CA"},
        {Regional_radar, 0, "MUX", "", "San_Francisco", Icon_host, "/data/640x480/2xradar.gif"},
        // The national radar ignores the location.
        {National_radar, 0, "", "", "", Map_host, "/data/640x480/2xus_rd.gif"},
        {National_radar, 1, "", "", "", Map_host, "/data/640x480/2xus_rd_anim.gif"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        std::snprintf(Nexrad, sizeof Nexrad, "%s", c.nexrad);
        std::snprintf(Radregion, sizeof Radregion, "%s", c.region);
        std::snprintf(City, sizeof City, "%s", c.city);
        char address[1024];
        int length = Form_radar_address(c.kind, c.animate, address, sizeof address);
        EXPECT_EQ(Formed(length, address), std::string(c.host) + c.target);
    }
    // A kind the ring does not have forms nothing.
    char address[1024];
    EXPECT_EQ(Form_radar_address(3, 0, address, sizeof address), -1);
}

TEST_F(Page_address_test, each_severe_map_comes_from_its_host)
{
    struct Case {
        int value;
        const char *host;
        const char *target;
    };
    const Case cases[] = {
        {0, Feed_host, "/data/severe/current_severe_nosponsor.gif"},
        {1, Map_host, "/data/severe/today_severeforecast.gif"},
        {2, Map_host, "/data/severe/tomorrow_severeforecast.gif"},
        {3, Feed_host, "/data/severe/current_REP_nosponsor.gif"},
        {4, Map_host, "/data/images/tropical.gif"},
        // values outside the ring form nothing
        {-1, "", "(none)"},
        {5, "", "(none)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        char address[1024];
        int length = Form_severe_address(c.value, address, sizeof address);
        EXPECT_EQ(Formed(length, address), std::string(c.host) + c.target);
    }
}

TEST_F(Page_address_test, an_address_that_does_not_fit_is_not_formed)
{
    char address[24];
    EXPECT_EQ(Form_map_address("us", "us", "st", 0, address, sizeof address), -1);
    EXPECT_EQ(Form_severe_address(4, address, sizeof address), -1);
}

TEST_F(Page_address_test, the_live_row_is_none_until_it_holds_a_station)
{
    EXPECT_EQ(Live_row(), nullptr);
    No_rows = 2;
    std::snprintf(MesoData[1].id, sizeof MesoData[1].id, "%s", "KSFO");
    std::snprintf(MesoData[2].id, sizeof MesoData[2].id, "%s", "KOAK");
    Live_station_no = 2;
    ASSERT_NE(Live_row(), nullptr);
    EXPECT_STREQ(Live_row()->id, "KOAK");
    // A row beyond the table falls back to row 1, as every reader of the live row does.
    Live_station_no = 3;
    ASSERT_NE(Live_row(), nullptr);
    EXPECT_STREQ(Live_row()->id, "KSFO");
}

}  // namespace
