// The unit model and the units panel: every class and choice as the user reads it, and the
// panel's buttons, record and thermometer range.
#include "feeds_fixture.h"

#include <cstdio>
#include <string>

#include "platform/inet.h"
#include "platform/userint.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace {

// A value of a parameter as a display prints it: converted, with the unit's decimals.
std::string Printed(int param, double raw)
{
    // Joins the three lookups a display needs (converted value, decimals, unit text), so one
    // string comparison covers them together. Param_prec fills the `*` of the format and therefore
    // comes before the value: 10 mph in knots is 8.69, which zero decimals print as "9 kts".
    char text[64];
    std::snprintf(text, sizeof text, "%0.*f %s", Param_prec(param), Convert_value(param, raw),
                  Param_unit_text(param));
    return text;
}

// `unit` is the choice within the parameter's unit class, not the class itself; the class is
// looked up from Param_list when the case runs.
struct Unit_case {
    int param;
    int unit;
    double raw;
    const char *printed;
};

TEST(Units, every_class_and_choice_as_printed)
{
    // The raw values are in the feed's own units: °F, mph, inches of mercury, inches and miles.
    // Wind and distance use different gains, 1.609 and 1.609344, so neither can stand in for the
    // other: 311 mph gives 500.4 with the first and 500.5 with the second.
    const Unit_case cases[] = {
        {Param_temperature, 0, 72.4, "72 °F"},
        {Param_temperature, 1, 32, "0 °C"},
        {Param_temperature, 1, 212, "100 °C"},
        {Param_temperature, 1, -40, "-40 °C"},
        {Param_temperature, 1, 31.5, "-0 °C"},          // -0.28 prints with its sign
        {Param_temperature, 0, 0.5, "0 °F"},            // half-way: to even
        {Param_temperature, 0, 1.5, "2 °F"},
        {Param_dewpoint, 1, 50, "10 °C"},
        {Param_wind_speed, 0, 10, "10 mph"},
        {Param_wind_speed, 1, 10, "9 kts"},
        {Param_wind_speed, 2, 10, "16 km/h"},
        {Param_wind_speed, 3, 10, "4 m/s"},
        {Param_wind_gust, 2, 311, "500 km/h"},          // 1.609: 1.609344 would print 501
        {Param_barometer, 0, 29.92, "29.92 in"},
        {Param_barometer, 1, 29.92, "760 mm"},
        {Param_barometer, 2, 29.92, "1013 mb"},
        {Param_barometer, 3, 29.92, "1013 hPa"},
        {Param_barometer, 2, 30.017, "1017 mb"},        // 33.865307: 33.8639 would print 1016
        {Param_rain_rate, 0, 0.12, "0.12 in/h"},
        {Param_rain_rate, 1, 1.5, "38 mm/h"},
        {Param_distance, 0, 0.898, "0.90 miles"},
        {Param_distance, 1, 10, "16.09 km"},
        {Param_rainfall, 1, 2, "51 mm"},
        {Param_temp_rate, 1, 41, "5.00 °C/h"},
        {Param_humidity, 0, 58, "58 %"},
        {Param_wind_direction, 0, 225, "225 °"},
    };
    for (const Unit_case &c : cases) {
        // Conversions is global, so each case clears the choice the one before it made.
        for (int &unit : Conversions)
            unit = 0;
        // The choice is stored per class, not per parameter: the wind gust case sets the same
        // entry as the wind speed cases.
        Conversions[Param_list[c.param].unit_class] = c.unit;
        EXPECT_EQ(Printed(c.param, c.raw), c.printed)
            << Param_list[c.param].long_name << " unit " << c.unit << " of " << c.raw;
    }
    // Puts the shared choices back to the feed's units, because this plain TEST has no fixture to
    // do it for the tests that follow.
    for (int &unit : Conversions)
        unit = 0;
}

TEST(Units, exact_points_and_empty_classes)
{
    for (int &unit : Conversions)
        unit = 0;
    Conversions[Unit_temperature] = 1;
    // Compared exactly, since gain times 32 has to cancel the offset completely; a tiny negative
    // remainder would print as "-0 °C". The 212 point gets a tolerance because 5/9 has no exact
    // float.
    EXPECT_EQ(Convert_value(Param_temperature, 32.0), 0.0f);
    EXPECT_NEAR(Convert_value(Param_temperature, 212.0), 100.0f, 1e-4f);
    // humidity is never converted, whatever the settings record says
    for (int unit = 0; unit < Max_units; unit++) {
        // Each choice in turn must return the nearest float to 57.3 unchanged, which a gain other
        // than 1 or an offset would disturb.
        Conversions[Unit_humidity] = unit;
        EXPECT_EQ(Convert_value(Param_humidity, 57.3), 57.3f);
    }
    // classes 10 to 24 are empty
    for (int unit_class = 10; unit_class < Max_unit_classes; unit_class++)
        for (int unit = 0; unit < Max_units; unit++) {
            // An empty class holds gain 0, unlike an unused choice of a class in use, which
            // converts with gain 1. EXPECT_STREQ tells a null pointer from "", so the texts must
            // be real empty strings.
            EXPECT_EQ(Gain_list[unit_class][unit], 0.0f);
            EXPECT_STREQ(Unit_list[unit_class][unit], "");
        }
    // a damaged choice falls back to the feed's unit instead of reading past the tables
    Conversions[Unit_temperature] = 7;
    // Value, decimals and unit text each look up the choice, so all three must fall back together:
    // an unconverted 50, no decimals and °F.
    EXPECT_EQ(Printed(Param_temperature, 50), "50 °F");
    for (int &unit : Conversions)
        unit = 0;
}

// The whole unit table, each choice of each class read back through a parameter of that
// class: its unit text, its decimals, and a value that shows the last digit of its gain and
// of its offset. One mph, inch or mile gives the gain itself; the temperature's gain shows
// at a million degrees, where the offset is small beside it.
TEST(Units, whole_unit_table_shows_each_gain_and_offset_to_its_last_digit)
{
    // Indexed by unit class, with one parameter standing for each, so the order has to follow the
    // class numbers.
    const int class_param[] = {Param_none,        Param_wind_direction, Param_wind_speed,
                               Param_humidity,    Param_temperature,    Param_barometer,
                               Param_rain_rate,   Param_distance,       Param_rainfall,
                               Param_temp_rate};
    // `prec` is the number of decimals the unit table must give, while `decimals` only serves this
    // test's own printing. They differ because a display's precision would hide the gain: 0.869
    // with zero decimals is just "1".
    struct Row {
        int unit_class, unit;
        const char *text;
        int prec;
        double raw;
        int decimals;           // of the shown value below
        const char *shown;
    };
    // Raw 1 shows the gain where there is no offset, and an unused choice shows "1" because it
    // leaves the value alone. Classes with an offset need two rows: raw 0 leaves only the offset,
    // -17.777779, and raw 1e6 brings out the gain. There floats lie 0.0625 apart, so about
    // 555537.78 becomes 555537.8125 and prints as 555537.81.
    const Row rows[] = {
        {0, 0, "", 0, 1, 0, "1"},               {0, 1, "", 0, 1, 0, "1"},
        {0, 2, "", 0, 1, 0, "1"},               {0, 3, "", 0, 1, 0, "1"},
        {1, 0, "°", 0, 1, 0, "1"},              {1, 1, "°", 0, 1, 0, "1"},
        {1, 2, "°", 0, 1, 0, "1"},              {1, 3, "°", 0, 1, 0, "1"},
        {2, 0, "mph", 0, 1, 0, "1"},            {2, 1, "kts", 0, 1, 3, "0.869"},
        {2, 2, "km/h", 0, 1, 3, "1.609"},       {2, 3, "m/s", 0, 1, 4, "0.4469"},
        {3, 0, "%", 0, 1, 0, "1"},              {3, 1, "%", 0, 1, 0, "1"},
        {3, 2, "%", 0, 1, 0, "1"},              {3, 3, "%", 0, 1, 0, "1"},
        {4, 0, "°F", 0, 1, 0, "1"},
        {4, 1, "°C", 0, 0, 6, "-17.777779"},    {4, 1, "°C", 0, 1e6, 2, "555537.81"},
        {4, 2, "", 0, 1, 0, "1"},               {4, 3, "", 0, 1, 0, "1"},
        {5, 0, "in", 2, 1, 0, "1"},             {5, 1, "mm", 0, 1, 1, "25.4"},
        {5, 2, "mb", 0, 1, 6, "33.865307"},     {5, 3, "hPa", 0, 1, 6, "33.865307"},
        {6, 0, "in/h", 2, 1, 0, "1"},           {6, 1, "mm/h", 0, 1, 1, "25.4"},
        {6, 2, "", 0, 1, 0, "1"},               {6, 3, "", 0, 1, 0, "1"},
        {7, 0, "miles", 2, 1, 0, "1"},          {7, 1, "km", 2, 1, 6, "1.609344"},
        {7, 2, "", 2, 1, 0, "1"},               {7, 3, "", 2, 1, 0, "1"},
        {8, 0, "in", 2, 1, 0, "1"},             {8, 1, "mm", 0, 1, 1, "25.4"},
        {8, 2, "", 0, 1, 0, "1"},               {8, 3, "", 0, 1, 0, "1"},
        {9, 0, "°F/h", 2, 1, 0, "1"},
        {9, 1, "°C/h", 2, 0, 6, "-17.777779"},  {9, 1, "°C/h", 2, 1e6, 2, "555537.81"},
        {9, 2, "", 0, 1, 0, "1"},               {9, 3, "", 0, 1, 0, "1"},
    };
    for (const Row &row : rows) {
        // The raw value is part of the trace because two rows can share a class and unit and
        // differ only in it.
        SCOPED_TRACE("class " + std::to_string(row.unit_class) + " unit " +
                     std::to_string(row.unit) + " at " + std::to_string(row.raw));
        for (int &unit : Conversions)
            unit = 0;
        Conversions[row.unit_class] = row.unit;
        int param = class_param[row.unit_class];
        // Stops the test if class_param is out of step with Param_list; otherwise the row would
        // set one class and read another.
        ASSERT_EQ(Param_list[param].unit_class, row.unit_class);
        EXPECT_STREQ(Param_unit_text(param), row.text);
        EXPECT_EQ(Param_prec(param), row.prec);
        char shown[64];
        std::snprintf(shown, sizeof shown, "%.*f", row.decimals,
                      static_cast<double>(Convert_value(param, row.raw)));
        EXPECT_STREQ(shown, row.shown);
    }
    for (int &unit : Conversions)
        unit = 0;
}

// Every parameter row: the name the alarms offer and the class its values convert by.
TEST(Units, parameter_rows_name_and_class)
{
    // The rows stand in the order of the parameter numbers. If Param_count grows, the rows not
    // given here are zero-initialised and fail the name check until they are filled in.
    const Parameter_entry rows[Param_count] = {
        {"None", 0},         {"Wind Direction", 1}, {"Wind Speed", 2}, {"Wind Gust", 2},
        {"Humidity", 3},     {"Temperature", 4},    {"Barometer", 5},  {"Rain Rate", 6},
        {"Dewpoint", 4},     {"Wind Chill", 4},     {"Heat Index", 4}, {"Temp Rate", 9},
        {"Distance", 7},     {"Rainfall", 8},
    };
    for (int row = 0; row < Param_count; row++) {
        EXPECT_STREQ(Param_list[row].long_name, rows[row].long_name) << "row " << row;
        EXPECT_EQ(Param_list[row].unit_class, rows[row].unit_class) << "row " << row;
    }
}

// Runs the units panel against a loaded live panel, which is needed because closing the units
// panel sets the range of the live thermometer. Each test opens the units panel itself through
// Conversion_menu_callback.
class Units_panel_test : public Feed_test {
protected:
    void SetUp() override
    {
        Feed_test::SetUp();
        Inet_Test_set_connected_state(0);
        Install_callback_table();
        PanelLive = LoadPanel(0, "menu.uir", Uir_panel_live);
        ASSERT_GT(PanelLive, 0);
    }
    void TearDown() override
    {
        // A test may have closed the panel already, which leaves the handle at 0. Storing
        // DiscardPanel's result clears the handle, so the next test does not take a discarded
        // panel for an open one.
        if (PanelConversion > 0)
            PanelConversion = DiscardPanel(PanelConversion);
        PanelLive = DiscardPanel(PanelLive);
        Inet_Test_set_connected_state(-1);
        Feed_test::TearDown();
    }
    void Press(int button)
    {
        // Goes through the button's callback as a click does. SetCtrlVal changes a value without
        // running the callback, so tests use it for states that clicks cannot produce.
        Testseam_Fire_control(PanelConversion, button, EVENT_COMMIT);
    }
    int Is_on(int button)
    {
        int on = 0;
        GetCtrlVal(PanelConversion, button, &on);
        return on;
    }
    double Thermometer(int attribute)
    {
        // GetCtrlAttribute writes through an untyped pointer, so the variable must have the
        // control's own numeric type, here double.
        double value = 0;
        GetCtrlAttribute(PanelLive, Live_thermometer_display, attribute, &value);
        return value;
    }
};

TEST_F(Units_panel_test, without_a_record_every_class_uses_the_feeds_unit)
{
    // A choice other than 0 beforehand proves that opening the panel resets the classes rather
    // than finding them at 0.
    Conversions[Unit_barometer] = 2;
    Conversion_menu_callback();
    ASSERT_GT(PanelConversion, 0);
    for (int unit_class = 0; unit_class < Max_unit_classes; unit_class++)
        EXPECT_EQ(Conversions[unit_class], 0) << unit_class;
    EXPECT_EQ(Date_format, 0);
    EXPECT_EQ(Time_format, 0);
}

TEST_F(Units_panel_test, buttons_of_a_group_act_as_radio_buttons)
{
    Conversion_menu_callback();
    Press(Conversion_wind_kmh_button);
    EXPECT_EQ(Is_on(Conversion_wind_kmh_button), 1);
    EXPECT_EQ(Is_on(Conversion_wind_mph_button), 0);
    EXPECT_EQ(Is_on(Conversion_barom_in_button), 1) << "other groups are left alone";
    Press(Conversion_temp_c_button);
    // Reads the buttons back into Conversions. km/h is choice 2 and °C choice 1; the temperature
    // rate was given no press of its own and takes its choice from the temperature group.
    Get_conversion_settings();
    EXPECT_EQ(Conversions[Unit_wind_speed], 2);
    EXPECT_EQ(Conversions[Unit_temperature], 1);
    EXPECT_EQ(Conversions[Unit_temp_rate], 1) << "the rate of temperature follows";
}

TEST_F(Units_panel_test, first_button_on_wins_when_a_record_holds_two)
{
    Conversion_menu_callback();
    // Sets mb (choice 2) before mm (choice 1), so the expected 1 shows that the order of the
    // choices decides, not the order in which they were switched on.
    SetCtrlVal(PanelConversion, Conversion_barom_in_button, 0);
    SetCtrlVal(PanelConversion, Conversion_barom_mb_button, 1);
    SetCtrlVal(PanelConversion, Conversion_barom_mm_button, 1);
    SetCtrlVal(PanelConversion, Conversion_dist_miles_button, 0);
    Get_conversion_settings();
    EXPECT_EQ(Conversions[Unit_barometer], 1);
    EXPECT_EQ(Conversions[Unit_distance], 0) << "a group with no button on keeps the feed's unit";
}

TEST_F(Units_panel_test, closing_saves_the_record_and_switches_the_thermometer)
{
    Conversion_menu_callback();
    Press(Conversion_temp_c_button);
    Press(Conversion_rain_mmh_button);
    // The date and time settings are only set here, not fired, so the formats checked below must
    // have been read from the controls on closing.
    SetCtrlVal(PanelConversion, Conversions_date_display, 1);
    SetCtrlVal(PanelConversion, Conversions_time_display, 1);
    Testseam_Fire_control(PanelConversion, Conversions_close_button, EVENT_COMMIT);
    EXPECT_EQ(PanelConversion, 0);
    // The Celsius range is close to the Fahrenheit one checked at the end: 120 °F is 48.9 °C and
    // -50 °F is -45.6 °C.
    EXPECT_EQ(Thermometer(ATTR_MAX_VALUE), 50.0);
    EXPECT_EQ(Thermometer(ATTR_MIN_VALUE), -45.0);
    EXPECT_EQ(Date_format, 1);
    EXPECT_EQ(Time_format, 1);

    // the record comes back the next time the panel opens
    for (int &unit : Conversions)
        unit = 0;
    // With the choices and formats cleared in memory, the values expected after reopening can only
    // come from the saved record.
    Date_format = Time_format = 0;
    Conversion_menu_callback();
    EXPECT_EQ(Conversions[Unit_temperature], 1);
    EXPECT_EQ(Conversions[Unit_rain_rate], 1);
    EXPECT_EQ(Date_format, 1);
    EXPECT_EQ(Time_format, 1);

    // Switches back as well, so the thermometer's range is shown to follow the choice in both
    // directions.
    Press(Conversion_temp_f_button);
    Testseam_Fire_control(PanelConversion, Conversions_close_button, EVENT_COMMIT);
    EXPECT_EQ(Thermometer(ATTR_MAX_VALUE), 120.0);
    EXPECT_EQ(Thermometer(ATTR_MIN_VALUE), -50.0);
}

TEST_F(Units_panel_test, opening_an_open_panel_does_not_recall_again)
{
    Conversion_menu_callback();
    Press(Conversion_temp_c_button);
    Close_conversion_settings();                    // record: °C
    Conversion_menu_callback();
    Press(Conversion_temp_f_button);                // changed, not yet closed
    // Record and buttons now disagree, °C against °F. A second recall would bring °C back and lose
    // the user's unsaved change, and an unchanged handle shows that no second panel was loaded.
    int panel = PanelConversion;
    Conversion_menu_callback();
    EXPECT_EQ(PanelConversion, panel);
    EXPECT_EQ(Is_on(Conversion_temp_f_button), 1);
    EXPECT_EQ(Is_on(Conversion_temp_c_button), 0);
}

}  // namespace
