// The nearby-stations table: the colour scale's worked values, the rebuild from a whole feed
// sorted by distance with the station table reordered to match, a stable and NaN-proof
// order, an empty table, and what a double click opens.
#include "display/display_fixture.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Expected colours are packed by MakeColor too, so the comparisons hold whatever order the
// channels are packed in.
int Rgb(int r, int g, int b) { return MakeColor(r, g, b); }

// Get_temp_color takes a point on a 0 to 100 scale, so the rows apply a column's conversion first.
// For 60 F that is 100 * 80 / 130 = 61.54, between the entries at 60 (0, 255, 0) and 70 (255, 255,
// 0). Red is 0.154 * 255 = 39, and with the lift of 200 added and a cap at 255 the result is (239,
// 255, 200).
TEST(Colour_scale, worked_values)
{
    struct Case {
        const char *what;
        float x;
        // The lift is added to the interpolated channels, which pales the colour. A grey of 1
        // leaves the scale aside: with lift 200 the expected level is 455 - x, held within 200 and
        // 255, so x = 240 gives 215, x = 100 gives 255 and x = 400 gives 200.
        int lift, grey, color;
    };
    // Comparisons with NaN are false, so a lookup that searches the scale by comparing finds no
    // interval for it. The result therefore needs its own rows, with and without lift and in grey
    // mode.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"60 F", 100.0f * (60 + 20) / 130, 200, 0, Rgb(239, 255, 200)},
        {"50 % humidity", 50.0f, 200, 0, Rgb(200, 255, 200)},
        {"10 mph wind", 2.5f * 10, 200, 0, Rgb(255, 200, 255)},
        {"29.92 inHg", 100.0f * (29.92f - 29) / 2, 200, 0, Rgb(200, 255, 255)},
        {"-20 F", 0.0f, 200, 0, Rgb(255, 255, 255)},
        {"missing value", 100.0f * (-999 + 20) / 130, 200, 0, Rgb(255, 255, 255)},
        {"110 F", 100.0f, 200, 0, Rgb(255, 200, 200)},
        {"above the scale", 5000.0f, 200, 0, Rgb(255, 200, 200)},
        {"age 0.25 h", 400 * 0.25f, 200, 1, Rgb(255, 255, 255)},
        {"age 0.6 h", 400 * 0.6f, 200, 1, Rgb(215, 215, 215)},
        {"age 1 h", 400.0f, 200, 1, Rgb(200, 200, 200)},
        {"22 miles", 220.0f, 200, 1, Rgb(235, 235, 235)},
        {"favourites: 32 F with lift 150", 100.0f * (32 + 20) / 130, 150, 0, Rgb(150, 255, 255)},
        {"a point on a row of the scale", 50.0f, 0, 0, Rgb(0, 128, 0)},
        {"NaN on the scale is white", nan, 200, 0, Rgb(255, 255, 255)},
        {"NaN in grey mode is white", nan, 200, 1, Rgb(255, 255, 255)},
        {"NaN without lift is white", nan, 0, 0, Rgb(255, 255, 255)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Get_temp_color(c.x, c.lift, c.grey), c.color) << c.what;
    // The first argument picks the channel: 2 is red, 3 green and 4 blue. Red falls from 255 at 90
    // to 128 at 100, so 95 gives 191.5, which a float holds exactly; the fraction survives here
    // and goes only when the colour is packed.
    EXPECT_EQ(Interp_color(2, 95.0f), 191.5f) << "red halfway from 90 to 100";
}

// Every entry of the scale, on its own point and without lift, so that each channel shows
// as it stands in the table; the two outer entries hold the colour beyond either end.
TEST(Colour_scale, every_entry_on_its_point)
{
    // The entries at plus and minus 1000000 repeat the colours of 100 and 0. Interpolating between
    // two equal colours gives that colour, which is how a point of 5000 or -753 gets a defined
    // result.
    const struct {
        float x;
        int red, green, blue;
    } entries[] = {
        {-1000000.0f, 255, 255, 255}, {0.0f, 255, 255, 255},  {10.0f, 255, 0, 128},
        {20.0f, 128, 0, 128},         {30.0f, 0, 0, 255},      {40.0f, 0, 128, 255},
        {50.0f, 0, 128, 0},           {60.0f, 0, 255, 0},      {70.0f, 255, 255, 0},
        {80.0f, 255, 128, 0},         {90.0f, 255, 0, 0},      {100.0f, 128, 0, 0},
        {1000000.0f, 128, 0, 0},
    };
    for (const auto &e : entries) {
        SCOPED_TRACE(e.x);
        // Exact equality is sound because on an entry's own point the result is a whole number
        // from 0 to 255, which a float represents without error.
        EXPECT_EQ(Interp_color(2, e.x), static_cast<float>(e.red));
        EXPECT_EQ(Interp_color(3, e.x), static_cast<float>(e.green));
        EXPECT_EQ(Interp_color(4, e.x), static_cast<float>(e.blue));
        EXPECT_EQ(Get_temp_color(e.x, 0, 0), Rgb(e.red, e.green, e.blue));
    }
}

// The helpers read the table control rather than MesoData, so a test can hold one against the
// other. Cells are addressed as a point of column and row, both counted from 1.
class Nearby_table_test : public Display_test {
protected:
    // Starting at -1 keeps a call that wrote nothing from looking like an empty table, whose count
    // is 0.
    int Rows()
    {
        int rows = -1;
        GetNumTableRows(PanelNet, Net_table_display, &rows);
        return rows;
    }
    // For cells that hold text. Column 4, the distance, holds a number and must be read with
    // Number, because GetTableCellVal writes the cell's own type into the buffer it is given.
    std::string Cell(int column, int row)
    {
        char text[300] = "";
        GetTableCellVal(PanelNet, Net_table_display, MakePoint(column, row), text);
        return text;
    }
    double Number(int column, int row)
    {
        double value = 0;
        GetTableCellVal(PanelNet, Net_table_display, MakePoint(column, row), &value);
        return value;
    }
    int Color(int column, int row)
    {
        int color = 0;
        GetTableCellAttribute(PanelNet, Net_table_display, MakePoint(column, row),
                              ATTR_TEXT_BGCOLOR, &color);
        return color;
    }
    // The -1 differs from the values expected below (0, 1 and row counts), so an attribute that
    // was never written fails the comparison.
    int Attribute(int control, int attribute)
    {
        int value = -1;
        GetCtrlAttribute(PanelNet, control, attribute, &value);
        return value;
    }
    // The active cell is set first, then the event is fired. The event carries the row before the
    // column, the reverse of the order in MakePoint.
    void Double_click(int column, int row)
    {
        SetActiveTableCell(PanelNet, Net_table_display, MakePoint(column, row));
        Testseam_Fire_control(PanelNet, Net_table_display, EVENT_LEFT_DOUBLE_CLICK, row, column);
    }
};

// Checks the control and MesoData side by side after one fetch. Sorting the table without
// reordering the stations, or the reverse, would leave rows that show one station and open
// another.
TEST_F(Nearby_table_test, whole_feed_sorted_by_distance_with_the_station_table)
{
    Menu = View_net;
    ASSERT_TRUE(Fetch_san_francisco());
    // the view is sized to the rebuilt table
    int table_height = 0, panel_height = 0;
    GetCtrlAttribute(PanelNet, Net_table_display, ATTR_HEIGHT, &table_height);
    GetPanelAttribute(PanelNet, ATTR_HEIGHT, &panel_height);
    // A lower bound of 10 pixels for each of the 24 rows, not an exact height, so that font and
    // row size may change.
    EXPECT_GT(table_height, 24 * 10);
    EXPECT_EQ(panel_height, table_height);
    Menu = View_live;
    // An ASSERT, because the loops below use No_rows as their bound and the nearest station's
    // cells are read after them.
    ASSERT_EQ(No_rows, 24);
    EXPECT_EQ(Rows(), 24);
    // As many visible rows as rows in total: the table shows the whole feed without scrolling.
    EXPECT_EQ(Attribute(Net_table_display, ATTR_NUM_VISIBLE_ROWS), 24);
    EXPECT_EQ(Attribute(Net_table_display, ATTR_VISIBLE), 1);
    EXPECT_EQ(Attribute(Net_busy_display, ATTR_VISIBLE), 0);
    int columns = 0;
    GetNumTableColumns(PanelNet, Net_table_display, &columns);
    // A helper column left in place by the rebuild would make this 13.
    EXPECT_EQ(columns, 12) << "the row-number column is gone again";

    for (int r = 1; r <= No_rows; r++) {
        SCOPED_TRACE(r);
        EXPECT_EQ(Cell(1, r), MesoData[r].id) << "table row and station row agree";
        EXPECT_NEAR(Number(4, r), MesoData[r].distance, 1e-3);
        // Row 1 has no predecessor. Equal neighbours are allowed, since two stations may share a
        // place.
        if (r > 1) {
            EXPECT_LE(Number(4, r - 1), Number(4, r));
        }
    }
    EXPECT_EQ(Cell(1, 1), "KCASANFR91");

    // the nearest station's cells, in the user's units without unit texts, on the scale
    const StationData &s = MesoData[1];
    EXPECT_EQ(Cell(5, 1), "62.9");
    // The scale point is taken from temp_f, the Fahrenheit field, while the text shows the
    // temperature in the user's unit. The colour of a station therefore does not change with the
    // unit.
    EXPECT_EQ(Color(5, 1), Get_temp_color(100.0f * (s.temp_f + 20) / 130, 200, 0));
    EXPECT_EQ(Cell(7, 1), "56");
    // A percentage is already a point from 0 to 100 and needs no conversion.
    EXPECT_EQ(Color(7, 1), Get_temp_color(56.0f, 200, 0));
    EXPECT_EQ(Cell(8, 1), "SW");
    // A wind direction has no place on the scale, so its cell keeps a transparent background.
    EXPECT_EQ(Color(8, 1), VAL_TRANSPARENT);
    EXPECT_EQ(Cell(11, 1), "29.97");
    // Distance uses grey mode with ten points per mile: up to 20 miles the cell is white, and from
    // 25.5 miles on it has the darkest grey.
    EXPECT_EQ(Color(4, 1), Get_temp_color(10.0f * s.distance_mi, 200, 1));
    // a station without gust data: "---" on white
    for (int r = 1; r <= No_rows; r++)
        if (MesoData[r].gust_mph <= Missing_value) {
            EXPECT_EQ(Cell(10, r), "---");
            EXPECT_EQ(Color(10, r), VAL_WHITE);
        }
}

// Each column's scale point, through the cell colour of a station whose every value lands
// where a channel shows above the lift of 200; and a station with every value missing.
TEST_F(Nearby_table_test, every_column_takes_its_text_and_its_point_on_the_scale)
{
    // The rows are written straight into MesoData, so no feed text has to produce these exact
    // values. Paired fields such as temp and temp_f get the same number, which lets one value
    // serve both the expected text and the expected colour.
    StationData &s = MesoData[1];
    std::snprintf(s.id, sizeof s.id, "KAAA");
    std::snprintf(s.time_text, sizeof s.time_text, "10:00:00 AM");
    std::snprintf(s.place, sizeof s.place, "Here");
    std::snprintf(s.wind_dir_text, sizeof s.wind_dir_text, "SW");
    s.age_hours = 0.6f;                             // grey point 240
    s.distance = s.distance_mi = 22.0f;             // grey point 220
    s.temp = s.temp_f = 60.0f;                      // 61.54
    // The point 60.77 gives red 0.077 * 255 = 19.6 and a cell of 219: the fraction is dropped, not
    // rounded.
    s.dewpoint = s.dewpoint_f = 59.0f;              // 60.77
    s.humidity = 62.0f;                             // 62
    // 24.4 * 2.5 = 61, a tenth of the way from 60 to 70, so red is 25 above the lift. The text has
    // no decimals and reads 24.
    s.wind = s.wind_mph = 24.4f;                    // 61
    // 35.2 * 2.5 = 88 lies between 80 (255, 128, 0) and 90 (255, 0, 0). Green is 128 * 0.2 = 25.6,
    // which gives 225, while red is capped at 255.
    s.gust = s.gust_mph = 35.2f;                    // 88
    s.pressure = s.pressure_in = 30.22f;            // 61
    // 0.122 * 500 = 61, the same point as wind and pressure, so these three columns share one
    // expected colour.
    s.precip_rate = s.precip_rate_in = 0.122f;      // 61

    StationData &m = MesoData[2];
    std::snprintf(m.id, sizeof m.id, "KBBB");
    m.age_hours = 0.0f;
    // 30 is beyond the 22 of the first row, so the sort by distance in the rebuild leaves the two
    // stations where they are.
    m.distance = m.distance_mi = 30.0f;
    m.temp = m.temp_f = m.dewpoint = m.dewpoint_f = Missing_value;
    // Missing values take several forms: Missing_value for temperature, dew point, wind and
    // pressure, 0 for humidity and gust, and -1 for the rain rate. All of them must show as "---"
    // on white.
    m.humidity = 0.0f;
    m.wind = m.wind_mph = m.pressure = m.pressure_in = Missing_value;
    m.gust = m.gust_mph = 0.0f;
    m.precip_rate = m.precip_rate_in = -1.0f;
    // Must be set before the rebuild, which takes No_rows as the number of stations to show.
    No_rows = 2;
    Update_meso_table();

    const int white = Rgb(255, 255, 255);
    // Column 4 is left out because its cell holds a number; it is checked after the loop.
    const struct {
        int column;
        const char *text;
        int color;
        const char *missing_text;
        int missing_color;
    } columns[] = {
        {1, "KAAA", white, "KBBB", white},
        {2, "10:00:00 AM", Rgb(215, 215, 215), "", white},
        {3, "Here", white, "", white},
        {5, "60.0", Rgb(239, 255, 200), "---", white},
        {6, "59", Rgb(219, 255, 200), "---", white},
        {7, "62", Rgb(251, 255, 200), "---", white},
        {8, "SW", VAL_TRANSPARENT, "", VAL_TRANSPARENT},
        {9, "24", Rgb(225, 255, 200), "---", white},
        {10, "35", Rgb(255, 225, 200), "---", white},
        {11, "30.22", Rgb(225, 255, 200), "---", white},
        {12, "0.12", Rgb(225, 255, 200), "---", white},
    };
    for (const auto &c : columns) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(Cell(c.column, 1), c.text);
        EXPECT_EQ(Color(c.column, 1), c.color);
        EXPECT_EQ(Cell(c.column, 2), c.missing_text);
        EXPECT_EQ(Color(c.column, 2), c.missing_color);
    }
    EXPECT_EQ(Number(4, 1), 22.0);
    EXPECT_EQ(Color(4, 1), Rgb(235, 235, 235));
    EXPECT_EQ(Color(4, 2), Rgb(200, 200, 200)) << "30 miles: the darkest grey";
}

// The sort must be stable: KTWA and KTWB stand at the same distance and must keep the order of the
// feed, or equal rows could swap places from one fetch to the next.
TEST_F(Nearby_table_test, equal_distances_keep_the_feed_order_and_nan_sorts_last)
{
    // four stations, two at the same place
    std::string feed = Feed_with(Station_block("KFAR", 40.3, -100.0, 50, 50) +
                                 Station_block("KTWA", 40.1, -100.0, 51, 51) +
                                 Station_block("KTWB", 40.1, -100.0, 52, 52) +
                                 Station_block("KNEA", 40.0, -100.0, 53, 53));
    // The second pass fetches the same feed while MesoData still holds the sorted rows of the
    // first, which shows that the result does not depend on what was there before.
    for (int pass = 0; pass < 2; pass++) {
        ASSERT_TRUE(Fetch_text(feed));
        // Rows count from 1, so the first element only fills place 0.
        const char *order[] = {"", "KNEA", "KTWA", "KTWB", "KFAR"};
        for (int r = 1; r <= 4; r++)
            EXPECT_STREQ(MesoData[r].id, order[r]) << "pass " << pass << ", row " << r;
    }

    // a distance that is no number goes after every number, whatever its row
    MesoData[1].distance = std::numeric_limits<float>::quiet_NaN();
    // Rebuilds from the rows as they stand, without a fetch. KNEA drops from row 1 to row 4 and
    // the others move up by one, so KTWA becomes the first.
    Update_meso_table();
    EXPECT_STREQ(MesoData[4].id, "KNEA");
    EXPECT_STREQ(MesoData[1].id, "KTWA");
}

TEST_F(Nearby_table_test, no_rows_leave_an_empty_table)
{
    ASSERT_TRUE(Fetch_san_francisco());
    // Copied before the rebuild, to show afterwards that a count of 0 leaves the station rows
    // untouched instead of clearing them.
    StationData first = MesoData[1];
    No_rows = 0;
    Update_meso_table();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Attribute(Net_table_display, ATTR_NUM_VISIBLE_ROWS), 0);
    EXPECT_EQ(std::memcmp(&first, &MesoData[1], sizeof first), 0) << "MesoData unchanged";
    Double_click(1, 1);
    EXPECT_EQ(Log(), "") << "an empty table opens nothing";
}

// The latitudes 40.0, 40.1 and 40.2 match the order by distance, so the stations stay in rows 1 to
// 3 as listed. A four-character identifier opens the airport history, the longer one the personal
// station's page.
TEST_F(Nearby_table_test, double_click_opens_history_or_street_map)
{
    ASSERT_TRUE(Fetch_text(Feed_with(Station_block("KSFO", 40.0, -100.0, 50, 50) +
                                     Station_block("KCASANFR5", 40.1, -100.0, 50, 50) +
                                     Station_block("K&X1", 40.2, -100.0, 50, 50))));
    // The date goes into the airport address without leading zeros, as 2009/3/5.
    Month = 3, Day = 5, Yyyy = 2009;
    struct Case {
        // row sets the active cell and event_row is what the event reports. They differ in the
        // last case, where a cell is active but the click landed outside the cells.
        int column, row, event_row;
        const char *opened;     // nullptr: nothing
    };
    const Case cases[] = {
        {1, 1, 1, "http://service.example/history/airport/KSFO/2009/3/5/DailyHistory.html"
                  "?FULLALMANAC=KSFO"},
        {1, 2, 2, "http://service.example/weatherstation/WXDailyHistory.asp?ID=KCASANFR5"},
        // the identifier is percent-encoded in the address
        {1, 3, 3, "http://service.example/history/airport/K%26X1/2009/3/5/DailyHistory.html"
                  "?FULLALMANAC=K%26X1"},
        {3, 2, 2, "http://maps.example/maps/map.adp?latlongtype=decimal&latitude=40.1000"
                  "&longitude=-100.0000"},
        {2, 1, 1, nullptr},
        {4, 1, 1, nullptr},
        {12, 1, 1, nullptr},
        {1, 1, 0, nullptr},     // the click hit no cell
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        // The log is removed for each case, so the comparison below covers the whole log and would
        // also catch a second page opened by the same click.
        std::filesystem::remove(log_);
        // Double_click is not used here because it passes one row for both the active cell and the
        // event.
        SetActiveTableCell(PanelNet, Net_table_display, MakePoint(c.column, c.row));
        Testseam_Fire_control(PanelNet, Net_table_display, EVENT_LEFT_DOUBLE_CLICK, c.event_row,
                              c.column);
        EXPECT_EQ(Log(), c.opened ? std::string("open\t") + c.opened + "\n" : "");
    }

    // a single click, a station without a position, or a base address that is no web
    // address opens nothing
    std::filesystem::remove(log_);
    std::snprintf(BrandData.url_base, sizeof BrandData.url_base, "file:///etc/");
    Double_click(1, 1);
    Testseam_Fire_control(PanelNet, Net_table_display, EVENT_LEFT_CLICK, 1, 1);
    // A latitude and longitude that are both 0 count as no position, not as a point on the map.
    MesoData[2].lat = MesoData[2].lon = 0.0f;
    Double_click(3, 2);
    // NaN is not equal to 0, so a test for zero alone would let it through into the map address.
    MesoData[2].lat = std::numeric_limits<float>::quiet_NaN();
    Double_click(3, 2);
    // Read once at the end: the log has to stay empty through all four events above.
    EXPECT_EQ(Log(), "");
}

}  // namespace
