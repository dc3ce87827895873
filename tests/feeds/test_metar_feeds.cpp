// Whole main feeds through Process_metar_data: location pages, error pages, the candidate
// list, and files that are cut, empty, oversized or not text at all.
#include "feeds_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <vector>

#include "display/display.h"
#include "feeds/feed_reader.h"
#include "platform/inet.h"
#include "platform/userint.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

std::string Fixture(const std::string &name)
{
    return Read_file(Source_dir() / "tests" / "feeds" / "fixtures" / name);
}

// A feed of the sample service with its placeholders filled in as it does when serving.
std::string Sample_feed(const char *name)
{
    // Placeholders with an argument, {{name:argument}}, become one fixed time, and plain {{name}}
    // ones become a server address. The two patterns can't match the same text, since the second
    // allows no colon. The argument may be a number or a word with slashes and underscores.
    std::string text =
        Read_file(Source_dir() / "tools" / "sample-service" / "data" / "feeds" / name);
    text = std::regex_replace(text, std::regex(R"(\{\{[a-z]+:(-?[A-Za-z_/0-9]+)\}\})"), "1262304000");
    return std::regex_replace(text, std::regex(R"(\{\{[a-z]+\}\})"), "http://sample.test");
}

// Adds a loaded live panel to the feed fixture, because the almanac can be checked only through
// the texts that the parser puts on that panel.
class Metar_feed_test : public Feed_test {
protected:
    void SetUp() override
    {
        Feed_test::SetUp();
        Inet_Test_set_connected_state(0);     // the lookup's Update_all starts no download
        Install_callback_table();
        PanelLive = LoadPanel(0, "menu.uir", Uir_panel_live);
        ASSERT_GT(PanelLive, 0);
    }
    // Undoes SetUp before the base tear-down runs. PanelLive takes the result of the discard, so
    // the handle of the discarded panel is not kept.
    void TearDown() override
    {
        PanelLive = DiscardPanel(PanelLive);
        Inet_Test_set_connected_state(-1);
        Feed_test::TearDown();
    }
    std::string Shown(int control) { return Testseam_Ctrl_text(PanelLive, control); }
};

// Station rows count from 1, so row 0 is never searched. The whole identifier must match. The
// result points into MesoData and shows other data after the next parse; it is null for an unknown
// identifier, and the callers below use it without a check.
const StationData *Row_of(const char *id)
{
    for (int row = 1; row <= No_rows; row++)
        if (std::strcmp(MesoData[row].id, id) == 0)
            return &MesoData[row];
    return nullptr;
}

TEST_F(Metar_feed_test, us_location_fills_location_table_almanac_and_forecast)
{
    // The parser's results as these tests use them: 1 for a location page with stations read to
    // its end, 0 when there is nothing usable or another step takes over, and -1 for an error page
    // that was reported.
    ASSERT_EQ(Parse_feed(Fixture("us_location.txt")), 1);
    EXPECT_STREQ(City, "Flagstaff");
    EXPECT_STREQ(State, "AZ");
    EXPECT_STREQ(Ctry, "US");
    EXPECT_STREQ(TZName, "America/Phoenix");
    EXPECT_STREQ(International, "72375");
    EXPECT_STREQ(Nexrad, "FSX");
    EXPECT_STREQ(Radregion, "sw");
    EXPECT_FLOAT_EQ(Lat, 35.1983f);

    // the block without an identifier is taken over by the station after it; the rows are
    // in the order of distance from the location, whatever order the feed gave
    ASSERT_EQ(No_rows, 5);
    // The empty first entry makes the index equal to the row number.
    const char *ids[] = {"", "KAZFLAGS2", "KAZFLAGS7", "KFLG", "KAZBELLE1", "KGCN"};
    for (int row = 1; row <= 5; row++)
        EXPECT_STREQ(MesoData[row].id, ids[row]) << row;

    const StationData &flg = *Row_of("KFLG");
    EXPECT_STREQ(flg.place, "Flagstaff Pulliam");
    EXPECT_EQ(flg.gust_mph, 25.3f);
    EXPECT_EQ(flg.wind_dir, 5.0f);
    EXPECT_EQ(flg.tz_hours, 7.0f);
    EXPECT_STREQ(flg.time_text, "11:30:00 PM");
    EXPECT_STREQ(flg.date_text, "12/31/09");
    EXPECT_NEAR(flg.age_hours, 0.5f, 1e-4);
    EXPECT_NEAR(flg.distance_mi, 4.17f, 0.01f);

    // A station that leaves out several readings. These hold Missing_value and not zero, so that a
    // real zero can be told apart; the rain rate is the exception.
    const StationData &gcn = *Row_of("KGCN");
    EXPECT_EQ(gcn.dewpoint, Missing_value);
    EXPECT_EQ(gcn.humidity_raw, Missing_value);
    EXPECT_EQ(gcn.gust, Missing_value);
    EXPECT_EQ(gcn.pressure_in, Missing_value);
    EXPECT_EQ(gcn.precip_rate_in, 0.0f) << "an airport block starts without rain";

    const StationData &pws = *Row_of("KAZFLAGS2");
    EXPECT_STREQ(pws.neighborhood, "Cheshire");
    EXPECT_STREQ(pws.url_text, "Cheshire weather");
    EXPECT_STREQ(pws.date_text, "01/01/10");
    EXPECT_STREQ(pws.time_text, "11:50:00 PM");
    EXPECT_EQ(pws.pressure_in, 30.05f);

    // This station gives its pressure in millibars only. The value is kept as read, and the field
    // in inches stays missing instead of being converted.
    const StationData &millibars = *Row_of("KAZFLAGS7");
    EXPECT_EQ(millibars.pressure, 1016.2f);
    EXPECT_EQ(millibars.pressure_in, Missing_value);

    EXPECT_STREQ(Cicon, "partlycloudy");
    EXPECT_STREQ(Cconds, "Partly Cloudy");
    EXPECT_EQ(Ciconno, 11);
    EXPECT_STREQ(Fday[5], "Tuesday");
    EXPECT_STREQ(Fhi[2], "48");
    EXPECT_STREQ(Flo[4], "10");
    EXPECT_STREQ(Ficon[3], "chancesnow");
    EXPECT_STREQ(Fconds[3], "Chance Snow");

    // The almanac texts carry their unit. One missing value shows dashes by itself while the
    // others still show, as the precipitation of the year does here.
    EXPECT_EQ(Shown(Live_average_high_display), "43 °F");
    EXPECT_EQ(Shown(Live_record_low_display), "-22 °F");
    EXPECT_EQ(Shown(Live_record_high_year_display), "1997");
    EXPECT_EQ(Shown(Live_month_precip_display), "0.35");
    EXPECT_EQ(Shown(Live_year_precip_display), "---");
}

// The unit is set before the parse because the parse writes the texts. 43 °F is (43 - 32) * 5 / 9
// = 6.1, shown as 6, and -22 °F is exactly -30 °C. The second half shows that the AverageHigh line
// decides for the whole almanac: without it even values present in the feed show dashes.
TEST_F(Metar_feed_test, almanac_shows_in_celsius_and_dashes_without_its_first_line)
{
    Conversions[Unit_temperature] = 1;
    Parse_feed(Fixture("us_location.txt"));
    EXPECT_EQ(Shown(Live_average_high_display), "6 °C");
    EXPECT_EQ(Shown(Live_record_low_display), "-30 °C");

    // no AverageHigh: every almanac text shows dashes, whatever else the feed has
    std::string feed = std::regex_replace(Fixture("us_location.txt"),
                                          std::regex("AverageHigh:43\n"), "");
    Parse_feed(feed);
    for (int control : {Live_average_high_display, Live_average_low_display,
                        Live_record_high_display, Live_record_low_display,
                        Live_record_low_year_display, Live_record_high_year_display,
                        Live_month_precip_display, Live_year_precip_display})
        EXPECT_EQ(Shown(control), "---") << control;
}

TEST_F(Metar_feed_test, what_a_feed_does_not_mention_keeps_its_earlier_value)
{
    Parse_feed(Fixture("us_location.txt"));
    // Rows 0 to 3, so the row just above the smaller table can be compared as well.
    StationData before[4];
    std::memcpy(before, MesoData, sizeof before);
    // With an empty place in the first feed, the check that the place is kept would pass without
    // proving anything.
    ASSERT_NE(before[1].place[0], '\0');
    // a second feed: two stations without positions (so they keep the distances of their
    // rows and their order), no rain line, no condition, no forecast
    std::string smaller = "RADREGION:sw\nMETAR:\n"
                          "StationID:KAZNEW1\nTempF:50\n"
                          "Station:KNEW\nTempF:51\n";
    EXPECT_EQ(Parse_feed(smaller), 1);
    EXPECT_EQ(No_rows, 2);
    EXPECT_STREQ(MesoData[1].id, "KAZNEW1");
    EXPECT_STREQ(MesoData[1].place, before[1].place) << "a personal block clears nothing";
    EXPECT_EQ(MesoData[1].humidity_raw, before[1].humidity_raw);
    EXPECT_STREQ(MesoData[2].id, "KNEW");
    EXPECT_STREQ(MesoData[2].place, "") << "an airport block clears its texts";
    EXPECT_STREQ(MesoData[3].id, before[3].id) << "rows above the table stay as they were";
    // The icon names are cleared by each parse, but the condition text and the day names are not.
    // After a feed without them, an empty icon can therefore stand beside an older text.
    EXPECT_STREQ(Cicon, "");
    EXPECT_STREQ(Cconds, "Partly Cloudy");
    EXPECT_STREQ(Ficon[1], "");
    EXPECT_STREQ(Fday[1], "Friday");
    EXPECT_STREQ(City, "Flagstaff");
}

TEST_F(Metar_feed_test, international_crlf_feed_reads_like_lf)
{
    std::string crlf = Fixture("international.txt");
    // Makes sure the fixture still has its CR LF ends; converted to plain LF, it would make the
    // two parses below identical and the test empty.
    ASSERT_NE(crlf.find("\r\n"), std::string::npos);
    ASSERT_EQ(Parse_feed(crlf), 1);
    StationData crlf_rows[3];
    std::memcpy(crlf_rows, MesoData, sizeof crlf_rows);
    EXPECT_EQ(No_rows, 2);
    EXPECT_STREQ(Ctry, "United_Kingdom");
    EXPECT_STREQ(MesoData[1].id, "EGLL");
    EXPECT_STREQ(MesoData[2].wind_dir_text, "West");
    // The direction is stored as a number for its name and not in degrees: "West" gives 6.
    EXPECT_EQ(MesoData[2].wind_dir, 6.0f);
    EXPECT_EQ(MesoData[1].tz_hours, 0.0f);
    EXPECT_STREQ(Cconds, "Cloudy");
    EXPECT_EQ(Shown(Live_average_high_display), "---");

    // The second parse must not pass on what the first one left behind.
    Reset_feed_globals();
    ASSERT_EQ(Parse_feed(std::regex_replace(crlf, std::regex("\r\n"), "\n")), 1);
    // Compares every byte of the rows, including what lies behind the end of each text, so a stray
    // CR stored anywhere would show.
    EXPECT_EQ(std::memcmp(crlf_rows, MesoData, sizeof crlf_rows), 0);
}

// The same page gives 1 and five rows in a normal parse. With Find_location_flag set, reading
// stops at the RADREGION line that ends the header, and the result is 0. The flags start raised so
// that their clearing can be seen.
TEST_F(Metar_feed_test, lookup_ends_at_the_header_with_the_new_location)
{
    Find_location_flag = 1;
    Search_location_flag = 1;
    Warning_flag = Level_red;
    Alarm_flag = 1;
    EXPECT_EQ(Parse_feed(Fixture("us_location.txt")), 0);
    EXPECT_EQ(No_rows, 0) << "no station is read";
    EXPECT_STREQ(City, "Flagstaff");
    EXPECT_STREQ(Radregion, "sw");
    EXPECT_EQ(Find_location_flag, 0);
    EXPECT_EQ(Search_location_flag, 0);
    EXPECT_EQ(Warning_flag, Level_none);
    EXPECT_EQ(Alarm_flag, 0);
    EXPECT_TRUE(Testseam_Popups_shown().empty());
}

TEST_F(Metar_feed_test, error_pages_show_their_message_and_end_the_search)
{
    // A null title means that no popup may appear. The "city not found" page is listed twice
    // because its effect depends on the lookup flag: an error with a popup during a lookup,
    // silently 0 on a plain update. A server error is reported either way.
    struct Page_case {
        const char *what;
        std::string page;
        int finding;
        int result;
        const char *title;
    } cases[] = {
        {"city not found while looking up", Fixture("city_not_found.html"), 1, -1, "City Error"},
        {"city not found on a plain update", Fixture("city_not_found.html"), 0, 0, nullptr},
        {"region page", "<a href=\"/Region/US/IL.html\">Illinois</a>\n", 1, -1, "Region Error"},
        {"server error, any state", Fixture("server_error.html"), 0, -1, "Server Error"},
        {"server error in the body",
         "RADREGION:sw\nMETAR:\nStation:KFLG\nInternal Server Error\nTempF:50\n", 0, -1,
         "Server Error"},
    };
    for (const Page_case &c : cases) {
        Reset_feed_globals();
        // Popups pile up from row to row, and each row counts its own.
        Testseam_Clear_popups();
        Find_location_flag = c.finding;
        Search_location_flag = 1;
        EXPECT_EQ(Parse_feed(c.page), c.result) << c.what;
        auto shown = Testseam_Popups_shown();
        if (c.title) {
            ASSERT_EQ(shown.size(), 1u) << c.what;
            EXPECT_EQ(shown[0].title, c.title) << c.what;
            EXPECT_EQ(Find_location_flag, 0) << c.what;
        } else {
            EXPECT_TRUE(shown.empty()) << c.what;
        }
        // Every page here ends the search, even the one that is passed over in silence.
        EXPECT_EQ(Search_location_flag, 0) << c.what;
    }
    // Looks at the last row of the table, where TempF:50 follows the error line and must not reach
    // the station.
    EXPECT_EQ(MesoData[1].temp_f, 0.0f) << "nothing after the error line is read";
}

// An empty text on the panel means that the displays were never written. A finished update without
// an almanac would show dashes instead, as the files that hold nothing usable do.
TEST_F(Metar_feed_test, candidate_list_hands_over_without_updating_the_displays)
{
    std::string feed = "RADREGION:sw\nMETAR:\nStation:KFLG\nTempF:50\n" + Fixture("candidates.txt");
    Search_location_flag = 1;
    EXPECT_EQ(Parse_feed(feed), 0);
    EXPECT_EQ(No_rows, 1) << "rows parsed before the list stay";
    EXPECT_EQ(Search_location_flag, 1) << "the search ends when a candidate is chosen";
    EXPECT_EQ(Shown(Live_average_high_display), "") << "no display was updated";
}

TEST_F(Metar_feed_test, files_that_hold_nothing_usable)
{
    // The RADREGION line, not METAR:, opens the station part: without it a station is ignored, and
    // with it a station counts even when METAR: never comes. That last file keeps its row but
    // still gives 0.
    struct Odd_case {
        const char *what;
        std::string text;
        int rows;
    } cases[] = {
        {"empty file", "", 0},
        {"header only", "City:Flagstaff\nRADREGION:sw\n", 0},
        {"no header end", "City:Flagstaff\nMETAR:\nStationID:KAZ1\n", 0},
        {"stations before METAR:", "RADREGION:sw\nStationID:KAZ1\nTempF:50\n", 1},
    };
    for (const Odd_case &c : cases) {
        Reset_feed_globals();
        Search_location_flag = 1;
        EXPECT_EQ(Parse_feed(c.text), 0) << c.what;
        EXPECT_EQ(No_rows, c.rows) << c.what;
        EXPECT_EQ(Search_location_flag, 0) << c.what;
        // Even a file without anything usable updates the displays, so old almanac values don't
        // stay on the panel.
        EXPECT_EQ(Shown(Live_average_high_display), "---") << c.what;
    }
    // Parse_feed works from a text, so the missing file is tested by calling the parser directly.
    // Row count, icon and flag get values first to show which of them change: the first two are
    // cleared, the search goes on.
    std::filesystem::remove(data_.path() / "metar.txt");
    No_rows = 3;
    std::strcpy(Cicon, "sunny");
    Search_location_flag = 1;
    EXPECT_EQ(Process_metar_data(), 0) << "missing file";
    EXPECT_EQ(No_rows, 0);
    EXPECT_STREQ(Cicon, "");
    EXPECT_EQ(Search_location_flag, 1) << "a missing file changes nothing else";
}

TEST_F(Metar_feed_test, long_lines_are_read_in_pieces_of_199_characters)
{
    // the key of the second piece is tested like a key at the start of a line
    std::string padding(199, 'x');
    // The 199 'x' fill one piece, so the next one starts with "TempF:61" and is read as a key. In
    // the second line, 198 'y' and the "H" fill a piece, and the next one starts with
    // "umidity:40", which matches nothing.
    std::string feed = "RADREGION:sw\nMETAR:\nStationID:KAZ1\n" + padding + "TempF:61\n" +
                       std::string(198, 'y') + "Humidity:40\n";
    EXPECT_EQ(Parse_feed(feed), 1);
    EXPECT_EQ(MesoData[1].temp_f, 61.0f);
    EXPECT_EQ(MesoData[1].humidity_raw, 0.0f) << "a key cut by the piece boundary is lost";
}

// The reader's pieces are what fgets into 200 bytes gives on the same text with its CR LF
// pairs read as LF, less the LF: for lines of every length about the piece size, CR LF and LF
// ends, lone CRs and empty lines, in files of several blocks with and without a last LF.
TEST_F(Metar_feed_test, the_reader_cuts_lines_as_fgets_does)
{
    // A fixed seed gives the same text in every run, so a failure can be repeated.
    std::mt19937 random(11);
    // Lengths around one piece (199) and two pieces (398), where a wrong count by one would show,
    // with some short lines and one of more than three pieces.
    const int lengths[] = {0, 1, 5, 30, 197, 198, 199, 200, 201, 397, 398, 399, 600};
    for (int round = 0; round < 12; round++) {
        std::string text;
        while (text.size() < 40000) {
            int length = lengths[random() % std::size(lengths)];
            if (random() % 3 == 0)
                length = static_cast<int>(random() % 40);
            for (int i = 0; i < length; i++)
                text += random() % 50 == 0 ? '\r' : static_cast<char>('a' + random() % 26);
            text += random() % 2 ? "\r\n" : "\n";
        }
        // Half of the files end without a line feed, so the last piece has to come from the end of
        // the file.
        if (round % 2)
            text += "no line end";
        std::filesystem::path raw = data_.path() / "raw.txt", as_text = data_.path() / "text.txt";
        Write_file(raw, text);
        Write_file(as_text, std::regex_replace(text, std::regex("\r\n"), "\n"));

        std::vector<std::string> expected, read;
        // Opened in binary mode, so that no line ends are converted on the way in and both readers
        // get exactly the bytes written above.
        std::FILE *file = std::fopen(as_text.c_str(), "rb");
        char line[200];
        // A buffer of 200 bytes takes 199 characters and the null. A line of exactly 199 therefore
        // gives two pieces, the text and then the lone LF, which is empty once the LF is removed.
        // The reader has to give that empty piece too.
        while (std::fgets(line, sizeof line, file)) {
            std::string piece = line;
            if (!piece.empty() && piece.back() == '\n')
                piece.pop_back();
            expected.push_back(piece);
        }
        std::fclose(file);
        file = std::fopen(raw.c_str(), "rb");
        {
            // The inner block ends the reader's life before the file it reads from is closed.
            Feed_reader reader(file);
            std::size_t length = 0;
            while (const char *piece = reader.read_line(length)) {
                // The length returned must agree with the terminating null, since callers may rely
                // on either.
                ASSERT_EQ(std::strlen(piece), length);
                read.push_back(piece);
            }
        }
        std::fclose(file);
        // Compared before the loop, which would otherwise index past the end of the shorter list.
        ASSERT_EQ(read.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < read.size(); i++)
            ASSERT_EQ(read[i], expected[i]) << "round " << round << ", piece " << i;
    }
}

TEST_F(Metar_feed_test, a_feed_of_many_blocks_loses_no_line_at_a_block_edge)
{
    // Neighborhood lines of 150 to 220 characters move every later line across the reader's
    // block edges; the lines after them must arrive whole, in LF and in CRLF form alike.
    std::string feed = "RADREGION:sw\nMETAR:\n";
    // The neighborhood length is 150 + (i * 7) % 71, so it changes with every station and block
    // edges fall at different places within the lines.
    for (int i = 1; i <= Max_station_rows; i++)
        feed += "StationID:K" + std::to_string(i) + "\nNeighborhood:" +
                std::string(150 + i * 7 % 71, 'n') + "\nTempF:" + std::to_string(i) +
                "\nHumidity:" + std::to_string(i % 100) + "\n";
    // Keeps the test meaningful: a feed of less than two blocks would hardly cross an edge.
    ASSERT_GT(feed.size(), 2u * 16384u);
    for (const std::string &text : {feed, std::regex_replace(feed, std::regex("\n"), "\r\n")}) {
        Reset_feed_globals();
        ASSERT_EQ(Parse_feed(text), 1);
        ASSERT_EQ(No_rows, Max_station_rows);
        for (int i = 1; i <= Max_station_rows; i++) {
            // "Neighborhood:" takes 13 of the 199 characters of a piece, which leaves 186 for the
            // name. Station 1 has 157 and keeps them all; station 10 has 220 and keeps 186, the
            // rest falling into a piece without a key.
            std::size_t kept = std::min<std::size_t>(150 + i * 7 % 71, 199 - 13);
            ASSERT_STREQ(MesoData[i].id, ("K" + std::to_string(i)).c_str()) << i;
            ASSERT_EQ(MesoData[i].temp_f, static_cast<float>(i)) << i;
            ASSERT_EQ(MesoData[i].humidity_raw, static_cast<float>(i % 100)) << i;
            ASSERT_EQ(std::strlen(MesoData[i].neighborhood), kept) << i;
        }
    }
}

TEST_F(Metar_feed_test, feed_cut_mid_line_keeps_what_was_read)
{
    std::string full = Fixture("us_location.txt");
    // "PressureIn:" has 11 characters, so 13 keeps just "30" of the value. The line has no end,
    // yet it is read as 30.0 and the result is still 1.
    std::string cut = full.substr(0, full.find("PressureIn:30.02") + 13);   // "PressureIn:30"
    EXPECT_EQ(Parse_feed(cut), 1);
    EXPECT_EQ(No_rows, 1);
    EXPECT_EQ(MesoData[1].pressure_in, 30.0f);
}

TEST_F(Metar_feed_test, random_bytes_do_no_harm)
{
    // The seed is fixed so that a failing round can be repeated; sizes grow by 97 bytes a round to
    // vary where the data ends.
    std::mt19937 random(42);
    for (int round = 0; round < 50; round++) {
        std::string junk(4096 + round * 97, '\0');
        for (char &c : junk)
            c = static_cast<char>(random() & 0xFF);
        // some rounds carry real keys among the noise
        if (round % 2)
            junk = "RADREGION:x\nMETAR:\n" + junk + "\nStationID:\n" + junk;
        // Any of the three results will do for noise. What must hold is that the result and the
        // row count stay in their ranges.
        int result = Parse_feed(junk);
        EXPECT_GE(result, -1);
        EXPECT_LE(result, 1);
        EXPECT_GE(No_rows, 0);
        EXPECT_LE(No_rows, Max_station_rows);
    }
}

// Two blocks more than the table holds. If their lines were written to the last row, it would show
// 201 or 202 degrees instead of 200.
TEST_F(Metar_feed_test, table_holds_200_stations_and_ignores_the_rest)
{
    std::string feed = "RADREGION:sw\nMETAR:\n";
    for (int i = 1; i <= 202; i++)
        feed += "StationID:KAZ" + std::to_string(i) + "\nTempF:" + std::to_string(i) + "\n";
    EXPECT_EQ(Parse_feed(feed), 1);
    EXPECT_EQ(No_rows, Max_station_rows);
    EXPECT_STREQ(MesoData[200].id, "KAZ200");
    EXPECT_EQ(MesoData[200].temp_f, 200.0f) << "the dropped blocks leave the last row alone";
}

TEST_F(Metar_feed_test, favourite_hand_over_selects_its_station_exactly)
{
    // Fav_callback_flag holds the number of the favourite whose station is to be selected and goes
    // to 0 once it is found. "KGC" must not match the row KGCN, so that request stays pending, as
    // does one whose address names no station.
    struct Hand_over_case {
        const char *what;
        const char *address;
        int still_pending;
    } cases[] = {
        {"personal station", "http://h/auto/velidor/86001?PWS=1&PWSSTATION=KAZFLAGS7", 0},
        {"airport station", "http://h/auto/velidor/86001?METAR=1&STATION=KGCN", 0},
        {"identifier that is only a prefix", "http://h/auto/velidor/86001?METAR=1&STATION=KGC", 1},
        {"no station in the address", "http://h/auto/velidor/global/stations/72375.html?METAR=1", 1},
    };
    for (const Hand_over_case &c : cases) {
        Reset_feed_globals();
        std::strcpy(Fav_url[2], c.address);
        Fav_callback_flag = 2;
        Parse_feed(Fixture("us_location.txt"));
        EXPECT_EQ(Fav_callback_flag, c.still_pending ? 2 : 0) << c.what;
    }
    // the address carries the identifier percent-encoded
    Reset_feed_globals();
    // %20K%2FB decodes to " K/B". The leading blank belongs to the identifier, and the feed's
    // "Station: K/B" line must keep it for the two to match.
    std::strcpy(Fav_url[3], "http://h/auto/velidor/86001?PWS=1&PWSSTATION=%20K%2FB");
    Fav_callback_flag = 3;
    Parse_feed("RADREGION:sw\nMETAR:\nStation:KFLG\nCity:x\nStation: K/B\nCity:y\n");
    EXPECT_EQ(Fav_callback_flag, 0) << "\" K/B\" is found by its encoded address";
}

// The radar codes belong to the location of the last location page: one without a NEXRAD
// (or RADREGION) line leaves that code empty, and the station radar is then asked for without
// a station, not for the previous location's. A file that is no location page keeps both.
TEST_F(Metar_feed_test, radar_codes_follow_the_location_page)
{
    PanelRadar = LoadPanel(0, "menu.uir", Uir_panel_radar);
    ASSERT_GT(PanelRadar, 0);
    const std::string springfield = Sample_feed("springfield_il.txt");
    // The codes expected after the second file. Each row first parses the Springfield feed, which
    // sets ILX and mw, so a code wrongly kept or wrongly cleared would be seen.
    struct Case {
        const char *what;
        std::string second;
        const char *nexrad, *radregion;
    } cases[] = {
        {"London has no NEXRAD line", Sample_feed("london.txt"), "", "eu"},
        {"a header without RADREGION", "City:Nowhere\nLon:1\nLat:2\nNEXRAD:ABC\n", "ABC", ""},
        {"a candidate list", Read_file(Source_dir() / "tools/sample-service/data/search/springfield_list.txt"), "ILX", "mw"},
        {"an empty file", "", "ILX", "mw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Reset_feed_globals();
        Parse_feed(springfield);
        ASSERT_STREQ(Nexrad, "ILX");
        Parse_feed(c.second);
        EXPECT_STREQ(Nexrad, c.nexrad);
        EXPECT_STREQ(Radregion, c.radregion);
        // the radar view reads its codes from its panel
        Get_radar();
        char address[1024] = "";
        ASSERT_GE(Form_radar_address(Station_radar, 0, address, sizeof address), 0);
        // The "&" after the code marks its end: for London the address must contain "station=&",
        // which a leftover ILX would not give.
        EXPECT_NE(std::string(address).find(std::string("station=") + c.nexrad + "&"),
                  std::string::npos) << address;
        ASSERT_GE(Form_radar_address(Regional_radar, 0, address, sizeof address), 0);
        EXPECT_NE(std::string(address).find(std::string("2xradar") + c.radregion + ".gif"),
                  std::string::npos) << address;
    }
    PanelRadar = DiscardPanel(PanelRadar);
    // PanelList may hold a panel after the candidate list, and it must not stay open for the next
    // test.
    if (PanelList > 0)
        PanelList = DiscardPanel(PanelList);
}

// The sample service's own feeds, with its placeholders filled in as it does when serving.
TEST_F(Metar_feed_test, sample_service_feeds_parse_completely)
{
    auto folder = Source_dir() / "tools" / "sample-service" / "data" / "feeds";
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no sample data";
    int feeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        std::string text = Read_file(entry.path());
        text = std::regex_replace(text, std::regex(R"(\{\{[a-z]+:(-?\d+)\}\})"), "1262304000");
        text = std::regex_replace(text, std::regex(R"(\{\{[a-z]+\}\})"), "http://sample.test");
        int stations = 0;
        // Counts what the parser should find: each "Station" in the text adds one only if it
        // continues as "Station:" or "StationID:", so other words that begin the same way add
        // nothing.
        for (std::size_t at = text.find("Station"); at != std::string::npos;
             at = text.find("Station", at + 1))
            stations += text.compare(at, 8, "Station:") == 0 || text.compare(at, 10, "StationID:") == 0;
        Reset_feed_globals();
        EXPECT_EQ(Parse_feed(text), 1) << entry.path();
        EXPECT_EQ(No_rows, stations) << entry.path();
        EXPECT_STRNE(Radregion, "") << entry.path();
        feeds++;
    }
    // An existing but empty folder would otherwise pass without a single feed parsed.
    EXPECT_GT(feeds, 0);
}

}  // namespace
