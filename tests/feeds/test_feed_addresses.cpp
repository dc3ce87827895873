// The feed addresses the current location gives: the main feed's rules in their order, the
// favourite station's table, the encoding of every value, addresses longer than the old
// 260-character limit, and a favourite's address read back into what formed it.
#include "feeds_fixture.h"

#include <string>

namespace {

// Start of every address expected below. SetUp copies it into Feed_server, so the tables need to
// hold only the part after the host.
constexpr const char *Server = "http://feeds.test";

// The order of the fields matters: the tables fill them by position as city, state, zip,
// international, country. An empty string stands for a value that is not given; a null pointer
// must not be used, since Set_location prints each field with %s.
struct Location {
    const char *city, *state, *zip, *international, *country;
};

// Writes all five globals, empty ones included, so nothing of the previous table row is left to
// trigger a different rule.
void Set_location(const Location &at)
{
    std::snprintf(City, sizeof City, "%s", at.city);
    std::snprintf(State, sizeof State, "%s", at.state);
    std::snprintf(Zip, sizeof Zip, "%s", at.zip);
    std::snprintf(International, sizeof International, "%s", at.international);
    std::snprintf(Country, sizeof Country, "%s", at.country);
}

class Feed_address_test : public Feed_test {
protected:
    // The base set-up runs first, so the server and the cleared flag set here are what each test
    // starts from.
    void SetUp() override
    {
        Feed_test::SetUp();
        std::snprintf(Feed_server, sizeof Feed_server, "%s", Server);
        New_location_flag = 0;
    }
};

// Each row fills in more than its rule needs where it can, to show which rule wins: the first has
// a zip, a city with state and a station number, and only the zip reaches the address. The brand
// in the path stays "velidor" even when the sponsor code is "acme&co 1"; only the client value
// follows the code.
TEST_F(Feed_address_test, main_feed_address_follows_the_first_rule_that_applies)
{
    // The query is compared as text, so the order of its parts counts. The station row spells out
    // its own query because it has no almanac part.
    const std::string q = "METAR=1&PWS=1&almanac=1&5DayFct=1&client=";
    struct Case {
        const char *why;
        Location at;
        const char *sponsor;
        std::string address;        // "" keeps the previous address
        int new_location;
    } cases[] = {
        {"zip wins over everything", {"Phoenix", "AZ", "85048", "72278", "US"}, "velidor\n",
         "/auto/velidor/85048?" + q + "velidor", 0},
        {"city with state wins over a station", {"San Francisco", "CA", "", "72494", "US"},
         "velidor", "/auto/velidor/CA/San_Francisco.html?" + q + "velidor", 0},
        {"international station asks for no almanac", {"London", "", "", "03772", "UK"},
         "velidor\r\n", "/auto/velidor/global/stations/03772.html?METAR=1&PWS=1&5DayFct=1&client=velidor", 0},
        {"city and country search carries no client", {"London", "", "", "", "UK"}, "velidor",
         "/cgi-bin/locate/search?brand=velidor&query=London,UK", 1},
        {"nothing to go on keeps the old address", {"London", "", "", "", ""}, "velidor", "", 0},
        {"sponsor code trimmed and encoded", {"", "", "94107", "", ""}, "  acme&co 1\r\n",
         "/auto/velidor/94107?" + q + "acme%26co%201", 0},
        {"values encoded, '_' kept", {"St. John's", "NL", "", "", "CA"}, "velidor",
         "/auto/velidor/NL/St._John%27s.html?" + q + "velidor", 0},
        {"zip typed with words", {"", "", "10 Downing St", "", ""}, "velidor",
         "/auto/velidor/10%20Downing%20St?" + q + "velidor", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A marker that no rule can produce: if it is still there after the call, no address was
        // written, which is what the row with an empty address expects.
        std::snprintf(Metar_str, sizeof Metar_str, "previous");
        // Cleared for each row, because the city and country search raises it and the rows after
        // it expect 0.
        New_location_flag = 0;
        Set_location(c.at);
        std::snprintf(Sponsor_code, sizeof Sponsor_code, "%s", c.sponsor);
        Get_metar_string();
        EXPECT_EQ(Metar_str, c.address.empty() ? std::string("previous") : Server + c.address);
        EXPECT_EQ(New_location_flag, c.new_location);
    }
    EXPECT_STREQ(Sponsor_code, "velidor");  // the global keeps what was read
}

// Get_metar_string changes the global City itself, not just the text it puts in the address.
// Form_favourite_address differs here: it leaves City alone.
TEST_F(Feed_address_test, city_blanks_become_underscores_in_the_city_itself)
{
    Set_location({"San Francisco", "CA", "", "", ""});
    Get_metar_string();
    EXPECT_STREQ(City, "San_Francisco");
}

// Each '%' and '&' takes three characters once encoded, so city and sponsor give 237 each. With 17
// for the server, 17 for "/auto/velidor/ST/" and 47 from ".html?" to "client=", the address has
// 555 characters, and the full comparison shows that none is cut off.
TEST_F(Feed_address_test, long_fields_give_the_whole_address)
{
    std::string city(79, '%');                      // 237 characters once encoded
    std::string sponsor(79, '&');
    Set_location({city.c_str(), "ST", "", "", ""});
    std::snprintf(Sponsor_code, sizeof Sponsor_code, "%s", sponsor.c_str());
    Get_metar_string();
    std::string address = Metar_str;
    EXPECT_GT(address.size(), 500u);
    std::string encoded_city, encoded_sponsor;
    for (int i = 0; i < 79; i++) {
        encoded_city += "%25";
        encoded_sponsor += "%26";
    }
    EXPECT_EQ(address, std::string(Server) + "/auto/velidor/ST/" + encoded_city +
                           ".html?METAR=1&PWS=1&almanac=1&5DayFct=1&client=" + encoded_sponsor);
}

// The location picks the path in the same order as for the main feed: zip, city with state,
// station number. The identifier picks the query, METAR with STATION or PWS with PWSSTATION. A
// city with only a country has no favourite address, although the main feed turns it into a
// search.
TEST_F(Feed_address_test, favourite_address_by_location_and_station_kind)
{
    struct Case {
        Location at;
        const char *id;
        const char *address;        // nullptr: no address can be formed
    } cases[] = {
        {{"Phoenix", "AZ", "85048", "", ""}, "KPHX", "/auto/velidor/85048?METAR=1&STATION=KPHX"},
        {{"Phoenix", "AZ", "85048", "", ""}, "KAZPHOEN12", "/auto/velidor/85048?PWS=1&PWSSTATION=KAZPHOEN12"},
        {{"San Francisco", "CA", "", "72494", ""}, "KSFO", "/auto/velidor/CA/San_Francisco.html?METAR=1&STATION=KSFO"},
        {{"San Francisco", "CA", "", "", ""}, "KCASANFR58", "/auto/velidor/CA/San_Francisco.html?PWS=1&PWSSTATION=KCASANFR58"},
        {{"London", "", "", "03772", "UK"}, "EGLL", "/auto/velidor/global/stations/03772.html?METAR=1&STATION=EGLL"},
        {{"London", "", "", "03772", "UK"}, "ILONDON123", "/auto/velidor/global/stations/03772.html?PWS=1&PWSSTATION=ILONDON123"},
        {{"London", "", "", "", "UK"}, "EGLL", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        Set_location(c.at);
        // Filled beforehand so that a call which returns a length but writes nothing fails the
        // comparison.
        char address[Feed_address_size] = "untouched";
        int length = Form_favourite_address(c.id, address, sizeof address);
        EXPECT_STREQ(City, c.at.city);  // the address takes a copy with '_', City stays
        // A negative length is how the call reports that no address can be formed. The row must
        // stop here, since its expected address is null and can't be joined to a string.
        if (!c.address) {
            EXPECT_LT(length, 0);
            continue;
        }
        EXPECT_EQ(address, std::string(Server) + c.address);
        // The length returned leaves out the terminating null.
        EXPECT_EQ(length, static_cast<int>(std::strlen(address)));
    }
}

// The '+' stays as typed, while the comma becomes %2C, a blank %20, '&' %26, '=' %3D and '%' %25.
// This differs from the search address of the main feed, which keeps the comma between city and
// country. Ten bytes can't even hold the server name, so the last call must return a negative
// value.
TEST_F(Feed_address_test, search_address_encodes_the_typed_text)
{
    char address[Feed_address_size];
    EXPECT_GT(Form_search_address("Saint+Louis,MO & co=1 %", address, sizeof address), 0);
    EXPECT_EQ(std::string(address),
              std::string(Server) + "/cgi-bin/locate/search?brand=velidor&query=Saint+Louis%2CMO%20%26%20co%3D1%20%25");
    EXPECT_LT(Form_search_address("x", address, 10), 0);
}

// Whatever a favourite's address was formed from comes back out of it: the location of each
// form and the station, with blanks, '&', '=', '%', '/' and letters beyond ASCII.
TEST_F(Feed_address_test, favourite_address_reads_back_what_formed_it)
{
    // The city ending in ".html" gives a path ending in "a.html.html", from which only the last
    // suffix may be removed. The signs in the other rows would end a value early if the address
    // were split after decoding instead of before.
    struct Case {
        const char *why;
        Location at;
        const char *id;
        int form;
        const char *city_back;      // the city with '_' for its blanks
        const char *station_back;
    } cases[] = {
        {"zip, airport", {"", "", "85048", "", ""}, "KPHX", Location_zip, "", "KPHX"},
        {"zip with blanks and signs", {"", "", "8 & 5=%", "", ""}, "K&=%", Location_zip, "", "K&=%"},
        {"city and state", {"San Francisco", "CA", "", "", ""}, "KCASANFR58", Location_city,
         "San_Francisco", "KCASANFR58"},
        {"city and state beyond ASCII", {"S\u00e3o Paulo/Centro", "S\u00c3", "", "", ""},
         "K S\u00e3o&x=1%", Location_city, "S\u00e3o_Paulo/Centro", "K S\u00e3o&x=1%"},
        {"city ending in .html", {"a.html", "ST", "", "", ""}, "KABC", Location_city, "a.html", "KABC"},
        {"international, airport", {"", "", "", "03772", ""}, "EGLL", Location_international, "", "EGLL"},
        {"international, personal", {"", "", "", "0 3&=%\u00e9", ""}, "I LONDON&1", Location_international,
         "", "I LONDON&1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Set_location(c.at);
        char address[Feed_address_size];
        // Stops the test on failure, because the checks below read the address.
        ASSERT_GT(Form_favourite_address(c.id, address, sizeof address), 0);
        Favourite_location back;
        EXPECT_EQ(Read_favourite_location(address, back), c.form) << address;
        // Only the fields of the form that was used may be filled: a zip address must give back an
        // empty state, city and station number.
        EXPECT_STREQ(back.zip, c.form == Location_zip ? c.at.zip : "");
        EXPECT_STREQ(back.state, c.form == Location_city ? c.at.state : "");
        // The city has its own expected column because an underscore can't be turned back into a
        // blank with certainty: "San Francisco" returns as "San_Francisco".
        EXPECT_STREQ(back.city, c.city_back);
        EXPECT_STREQ(back.international, c.form == Location_international ? c.at.international : "");
        char station[Feed_address_size];
        Station_of_address(address, station, sizeof station);
        EXPECT_STREQ(station, c.station_back);
    }
}

// Three ways to have no location: no text at all, a path that is not one of the known forms, and a
// station page whose number is empty.
TEST_F(Feed_address_test, addresses_without_a_location_read_as_none)
{
    Favourite_location back;
    for (const char *address : {"", "http://x/other/94107",
                                "http://x/auto/velidor/global/stations/.html"})
        EXPECT_EQ(Read_favourite_location(address, back), Location_none) << address;
}

}  // namespace
