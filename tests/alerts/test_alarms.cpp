// The eight threshold alarms over station rows parsed from a real feed of the service: LEDs,
// status text and icon, Alarm_flag, Tray_flag and the sounds played or programs started; the panel's
// settings, its test and browse buttons, and its record in setup.bin.
#include "alerts_fixture.h"

#include <cstring>
#include <regex>

namespace {

// Puts threshold rules into the alarm panel, evaluates them over rows parsed from a service feed,
// and checks the LEDs, the message, the flags and the log of sounds and programs. Rules travel
// from the panel's controls through Get_alarm_settings into the settings that Alarm_update
// compares with the station table. Tests may change rows or the row count between the parse and
// the evaluation to reach a special case. Others drive the panel's own callbacks for committed
// changes, test and browse buttons, or save the records and recall them. The settings, the table
// and the log are shared state, so the tables of cases set or clear what they need before each
// step.
struct Rule {
    int param, scope;
    float min, max;
    const char *sound;      // "" keeps the default chirp
};

class Alarms : public Alerts_test {
protected:
    void SetUp() override
    {
        Alerts_test::SetUp();
        // The parameter lists get their entries here, before Set_rules chooses one of them by its
        // value.
        Initialize_alarm_panel();
        Parse_service_feed("springfield_il.txt");
        // This is a row number, so it can only be looked up once the feed has filled the table.
        Live_station_no = Row_of("KSPI");
    }

    // The service's feed with its placeholders filled as the service would.
    void Parse_service_feed(const char *name)
    {
        std::string feed =
            Read_file(Source_dir() / "tools" / "sample-service" / "data" / "feeds" / name);
        // The placeholders are filled with fixed values, so the rows do not depend on when the
        // test runs.
        feed = std::regex_replace(feed, std::regex(R"(\{\{tzoffset:[^}]*\}\})"), "-5");
        feed = std::regex_replace(feed, std::regex(R"(\{\{(time|date):-?\d+\}\})"), "0");
        feed = std::regex_replace(feed, std::regex(R"(\{\{base\}\})"), "http://127.0.0.1");
        Write_file(std::filesystem::path(Directory_data) / "metar.txt", feed);
        ASSERT_EQ(Process_metar_data(), 1);
        // The expected results in this file are worked out for these four stations.
        ASSERT_EQ(No_rows, 4);
    }

    static int Row_of(const char *id)
    {
        // Rows count from 1, and No_rows is itself a valid row.
        for (int r = 1; r <= No_rows; r++)
            if (std::strcmp(MesoData[r].id, id) == 0)
                return r;
        // The failure is recorded without stopping the test, and row 1 keeps the caller's index
        // inside the table.
        ADD_FAILURE() << id << " not in the table";
        return 1;
    }

    // The rules go in through the panel, as the user sets them, then the evaluation runs.
    void Set_rules(const std::vector<Rule> &rules)
    {
        // Alarms count from 1 and the vector from 0. All eight are written every time: with two
        // rules, alarms 3 to 8 get parameter 0, which is Off, so nothing of an earlier case stays
        // active.
        for (int i = 1; i <= Max_alarms; i++) {
            Rule rule = i <= static_cast<int>(rules.size()) ? rules[i - 1] : Rule{0, 0, 0, 0, ""};
            SetCtrlVal(PanelAlarm, Alarm_parameter_display[i], rule.param);
            SetCtrlVal(PanelAlarm, Alarm_station_display[i], rule.scope);
            SetCtrlVal(PanelAlarm, Alarm_min_display[i], static_cast<double>(rule.min));
            SetCtrlVal(PanelAlarm, Alarm_max_display[i], static_cast<double>(rule.max));
            SetCtrlVal(PanelAlarm, Alarm_soundfile_display[i], rule.sound);
        }
        // Setting the controls alone runs no callback, so without this call the evaluation would
        // still use the former rules. An empty sound also becomes the default chirp here.
        Get_alarm_settings();
    }

    std::string Leds()
    {
        std::string leds;
        for (int i = 1; i <= Max_alarms; i++) {
            // A control that could not be read leaves -1, which counts as an unlit LED.
            int on = -1;
            GetCtrlVal(PanelAlarm, Alarm_alarm_display[i], &on);
            leds += on == 1 ? '1' : '0';
        }
        return leds;
    }
};

constexpr int Live = Alarm_scope_live;
constexpr int All = Alarm_scope_all;

// For a rule over all stations one row outside the bounds is enough: a minimum of 83 trips on
// KILSPRIN3 with 82.9, while the same rule on the live station sees 84 and stays quiet. A gust
// limit of 25 is passed by KSPI with 31 and by KILSPRIN14 with 27.5, yet the program starts once.
// The second humidity rule trips on KILCHATH2, whose 61 is below 62.
TEST_F(Alarms, rules_over_the_station_table)
{
    // Springfield IL: KSPI (live) 84 °F, gust 31 mph, humidity 63 %, rain 0.00 in/h;
    // KILSPRIN14 83.4, 27.5, 64, 0.34; KILSPRIN3 82.9, 24.1, 66, 0.12; KILCHATH2 84.1, 21, 61, 0.
    struct Case {
        const char *why;
        std::vector<Rule> rules;
        const char *leds, *message;
        int flag, launches;
    } cases[] = {
        {"inside the bounds", {{Param_temperature, Live, 32, 90, ""}}, "00000000", "No Alarms", 0, 0},
        {"below the minimum at one station", {{Param_temperature, All, 83, 90, ""}}, "10000000", "Alarms: Temperature", 1, 0},
        {"the live station only", {{Param_temperature, Live, 83, 90, ""}}, "00000000", "No Alarms", 0, 0},
        {"a program started once for a rule that trips at two stations",
         {{Param_wind_gust, All, 0, 25, "/usr/bin/notify"}}, "10000000", "Alarms: Wind Gust", 1, 1},
        {"each tripping rule starts its program",
         {{Param_wind_gust, All, 0, 25, "/usr/bin/notify"}, {Param_humidity, All, 0, 65, "/usr/bin/notify"}},
         "11000000", "Alarms: Wind Gust, Humidity", 1, 2},
        {"two rules named in order",
         {{Param_wind_gust, All, 0, 30, ""}, {Param_temperature, Live, 0, 80, ""}},
         "11000000", "Alarms: Wind Gust, Temperature", 1, 0},
        {"alarm 3 alone follows \"Alarms: \" directly",
         {{0, All, 0, 0, ""}, {0, All, 0, 0, ""}, {Param_rain_rate, All, 0, 0.2f, ""}},
         "00100000", "Alarms: Rain Rate", 1, 0},
        {"two rules on one parameter name it twice",
         {{Param_humidity, All, 0, 65, ""}, {Param_humidity, All, 62, 100, ""}},
         "11000000", "Alarms: Humidity, Humidity", 1, 0},
        {"barometer and dew point in range",
         {{Param_barometer, All, 29.5f, 30.0f, ""}, {Param_dewpoint, All, 60, 75, ""}},
         "00000000", "No Alarms", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Clear_log();
        // The chirp of the case before must not be playing when this case's sound is checked.
        CVI_StopCurrentSound();
        Set_rules(c.rules);
        Alarm_update();
        EXPECT_EQ(Leds(), c.leds);
        EXPECT_STREQ(Alarm_message, c.message);
        EXPECT_EQ(Status_text(Status_alarm_display), c.message);
        EXPECT_EQ(Alarm_flag, c.flag);
        EXPECT_EQ(Status_icon(Status_alarm_icon_display), c.flag ? "red" : "gray");
        EXPECT_EQ(Logged("launch").size(), static_cast<std::size_t>(c.launches));
        // A tripped rule with its default sound plays the chirp; another sound waits for it.
        bool wav = c.flag && std::string(c.rules[0].sound).empty();
        // Only the first rule's sound decides what is expected, so a case needs the same kind of
        // sound there as in the rule that trips. Two tripping rules with the default sound still
        // give a single chirp.
        EXPECT_EQ(Logged("sound"),
                  wav ? std::vector<std::string>{Sound_path("chirp.wav")} : std::vector<std::string>{});
    }
}

// A feed of two hundred stations that all trip a rule over every station: its program is
// started once per evaluation, not once per row.
TEST_F(Alarms, a_rule_over_two_hundred_tripping_rows_starts_its_program_once)
{
    // Whichever station is in row 1, its temperature lies between 82.9 and 84.1, so every copy is
    // above the maximum of 50.
    for (int r = 2; r <= 200; r++)
        MesoData[r] = MesoData[1];
    No_rows = 200;
    for (const char *sound : {"/usr/bin/notify", ""}) {
        SCOPED_TRACE(sound);
        Clear_log();
        CVI_StopCurrentSound();
        Set_rules({{Param_temperature, All, 0, 50, sound}});
        // The second evaluation finds the alarm already raised and starts the program again, hence
        // two launches for two calls.
        Alarm_update();
        Alarm_update();
        EXPECT_EQ(Logged("launch").size(), sound[0] ? 2u : 0u) << "once per evaluation";
        EXPECT_EQ(Logged("sound").empty(), sound[0] != '\0') << "a sound plays as before";
    }
}

TEST_F(Alarms, bounds_are_strict_and_a_missing_value_trips_a_minimum_above_it)
{
    // 32 and 90 themselves are still in range; only 31.9 and 90.1 trip. Missing_value is compared
    // like any other number: it lies below a minimum of 0 but not below -1000.
    struct Case {
        int param;
        float min, max, value;
        int flag;
    } cases[] = {
        {Param_temperature, 32, 90, 32.0f, 0},
        {Param_temperature, 32, 90, 90.0f, 0},
        {Param_temperature, 32, 90, 31.9f, 1},
        {Param_temperature, 32, 90, 90.1f, 1},
        {Param_humidity, 0, 100, Missing_value, 1},
        {Param_humidity, -1000, 100, Missing_value, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.param) + " " + std::to_string(c.value));
        // Parsing again undoes the value written by the case before. The other rows are inside
        // every pair of bounds used here, so only the changed row can trip.
        Parse_service_feed("springfield_il.txt");
        int row = Row_of("KILCHATH2");
        (c.param == Param_temperature ? MesoData[row].temp : MesoData[row].humidity) = c.value;
        Set_rules({{c.param, All, c.min, c.max, ""}});
        Alarm_update();
        EXPECT_EQ(Alarm_flag, c.flag);
    }
}

TEST_F(Alarms, wind_chill_and_heat_index_are_the_rows_stored_values)
{
    // Both values are written after the parse, and the evaluation must take them as they stand: 97
    // is above 95 and trips, 84 does not.
    MesoData[Live_station_no].heat_index = 97.0f;
    MesoData[Live_station_no].windchill = 84.0f;
    Set_rules({{Param_heat_index, Live, 0, 95, ""}, {Param_windchill, Live, 0, 95, ""}});
    Alarm_update();
    EXPECT_EQ(Leds(), "10000000");
    EXPECT_STREQ(Alarm_message, "Alarms: Heat Index");
}

TEST_F(Alarms, tray_blinks_when_alarms_rise_or_clear_and_no_rows_trip_nothing)
{
    // Every station is above 80 and below 100, so the maximum alone raises or clears the alarm.
    // The order matters, since a step is judged against the state the step before left: the last
    // one follows a cleared alarm and sees no change.
    struct Step {
        const char *why;
        float max;
        int rows, tray_after;
    } steps[] = {
        {"rising", 80, 4, 1},
        {"still raised: untouched", 80, 4, 0},
        {"clearing", 100, 4, 1},
        {"no rows: nothing trips", 80, 0, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.why);
        // The table keeps its filled rows; with a count of 0 none of them is looked at.
        No_rows = s.rows;
        Set_rules({{Param_temperature, All, 0, s.max, ""}});
        Tray_flag = 0;
        Alarm_update();
        EXPECT_EQ(Tray_flag, s.tray_after);
    }
    EXPECT_STREQ(Alarm_message, "No Alarms");
    EXPECT_EQ(Leds(), "00000000");
}

TEST_F(Alarms, settings_fill_in_default_sounds_and_the_lists_keep_their_choice)
{
    // Only these three controls are set; the sound paths left empty are what the defaults are
    // checked on.
    SetCtrlVal(PanelAlarm, Alarm_parameter_display[4], Param_temperature);
    SetCtrlVal(PanelAlarm, Alarm_timer_display, 15);
    SetCtrlVal(PanelAlarm, Alarm_wsoundfile_display[3], "/sounds/my amber.wav");
    Get_alarm_settings();
    EXPECT_EQ(Alarm_parameter[4], Param_temperature);
    EXPECT_EQ(Alarm_timer, 15);
    EXPECT_EQ(Alarm_soundfile[7], Sound_path("chirp.wav"));
    EXPECT_EQ(Testseam_Ctrl_text(PanelAlarm, Alarm_soundfile_display[7]), Sound_path("chirp.wav"));
    // An empty level sound gets the same default chirp, shown back in its control.
    EXPECT_EQ(Alarm_wsoundfile[1], Sound_path("chirp.wav"));
    EXPECT_EQ(Alarm_wsoundfile[4], Sound_path("chirp.wav"));
    EXPECT_EQ(Testseam_Ctrl_text(PanelAlarm, Alarm_wsoundfile_display[4]), Sound_path("chirp.wav"));
    EXPECT_STREQ(Alarm_wsoundfile[3], "/sounds/my amber.wav");
    EXPECT_EQ(Alarm_on[2], 1) << "level sounds are on by default";

    // Filling the lists a second time must neither double their entries nor lose the parameter
    // chosen above.
    Initialize_alarm_panel();
    int items = 0, chosen = -1;
    GetNumListItems(PanelAlarm, Alarm_parameter_display[4], &items);
    GetCtrlVal(PanelAlarm, Alarm_parameter_display[4], &chosen);
    // Off at index 0 and nine parameters, the last at index 9.
    EXPECT_EQ(items, 10);
    EXPECT_EQ(chosen, Param_temperature);
    char label[40] = "";
    GetLabelFromIndex(PanelAlarm, Alarm_parameter_display[4], 0, label);
    EXPECT_STREQ(label, "Off");
    GetLabelFromIndex(PanelAlarm, Alarm_parameter_display[4], 9, label);
    EXPECT_STREQ(label, "Heat Index");
}

TEST_F(Alarms, a_change_on_the_panel_evaluates_again_and_the_interval_only_is_read)
{
    Set_rules({{Param_temperature, All, 0, 100, ""}});
    Alarm_update();
    ASSERT_EQ(Alarm_flag, 0);
    // Unlike SetCtrlVal, this acts as a committed change and runs the control's callback, which
    // reads the settings and evaluates them.
    Testseam_User_sets_value(PanelAlarm, Alarm_max_display[1], "80");
    EXPECT_EQ(Alarm_flag, 1);
    EXPECT_STREQ(Alarm_message, "Alarms: Temperature");

    Testseam_User_sets_value(PanelAlarm, Alarm_max_display[1], "100");
    // A maximum of 50 would trip every station, so the flag staying 0 below shows that changing
    // the interval evaluates nothing.
    SetCtrlVal(PanelAlarm, Alarm_max_display[1], 50.0);      // not committed
    Testseam_User_sets_value(PanelAlarm, Alarm_timer_display, "30");
    EXPECT_EQ(Alarm_timer, 30);
    EXPECT_EQ(Alarm_flag, 0) << "the interval's callback runs no evaluation";
}

TEST_F(Alarms, test_button_sounds_any_case_of_wav_and_keeps_the_path)
{
    std::string upper = home.file("Storm.WAV");
    std::filesystem::copy_file(Sound_path("chirp.wav"), upper);
    // The test button has to sound a level even while that level is switched off.
    Alarm_on[2] = 0;
    struct Case {
        const char *path;
        const char *kind;       // what the log shows, or "" for nothing
    } cases[] = {
        {upper.c_str(), "sound"},
        {"/usr/bin/notify-send", "launch"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Clear_log();
        CVI_StopCurrentSound();
        SetCtrlVal(PanelAlarm, Alarm_wsoundfile_display[2], c.path);
        Testseam_Fire_control(PanelAlarm, Alarm_test_display[2], EVENT_COMMIT);
        // The path was only put in the control, so the button's callback is what stores it. An
        // empty path stays empty here and is not replaced by the default chirp.
        EXPECT_STREQ(Alarm_wsoundfile[2], c.path) << "the stored path keeps its case";
        EXPECT_EQ(Testseam_Ctrl_text(PanelAlarm, Alarm_wsoundfile_display[2]), c.path);
        for (const char *kind : {"sound", "launch"})
            EXPECT_EQ(Logged(kind).size(), std::string(c.kind) == kind ? 1u : 0u) << kind;
    }
    // The advisory level and the alarms use the same test of the name.
    Clear_log();
    CVI_StopCurrentSound();
    Alarm_on[2] = 1;
    // The last case above left this level's path empty, and the level is switched on, so the
    // silence is due to the path alone.
    Play_warning(2);
    EXPECT_TRUE(Logged("launch").empty());
    EXPECT_TRUE(Logged("sound").empty()) << "empty path: nothing";
    std::snprintf(Alarm_wsoundfile[2], Sound_path_size, "%s", upper.c_str());
    Play_warning(2);
    EXPECT_EQ(Logged("sound"), std::vector<std::string>{upper});
}

TEST_F(Alarms, a_wav_that_cannot_be_played_beeps_instead)
{
    // The name ends in .wav, so it is taken for a sound and not started as a program, although no
    // such file exists.
    std::string missing = home.file("gone.wav");
    Set_rules({{Param_temperature, Live, 0, 50, missing.c_str()}});
    Alarm_update();
    EXPECT_TRUE(Logged("sound").empty());
    EXPECT_EQ(Logged("beep"), std::vector<std::string>{missing});
}

TEST_F(Alarms, browse_buttons_put_the_chosen_file_in_the_row)
{
    // The answer has to wait in the queue before the button is pressed, because the popup opens
    // inside the button's callback. The 1 stands for a chosen file, the 0 further down for a
    // cancelled choice.
    Testseam_Queue_popup_answer({1, "/home/user/sounds/bell.wav"});
    Testseam_Fire_control(PanelAlarm, Alarm_browse_display[3], EVENT_COMMIT);
    EXPECT_STREQ(Alarm_soundfile[3], "/home/user/sounds/bell.wav");
    EXPECT_EQ(Testseam_Ctrl_text(PanelAlarm, Alarm_soundfile_display[3]), "/home/user/sounds/bell.wav");

    Testseam_Queue_popup_answer({1, "/home/user/sounds/siren.wav"});
    Testseam_Fire_control(PanelAlarm, Alarm_wbrowse_display[4], EVENT_COMMIT);
    EXPECT_STREQ(Alarm_wsoundfile[4], "/home/user/sounds/siren.wav");

    Testseam_Queue_popup_answer({0, ""});
    Testseam_Fire_control(PanelAlarm, Alarm_wbrowse_display[4], EVENT_COMMIT);
    EXPECT_STREQ(Alarm_wsoundfile[4], "/home/user/sounds/siren.wav") << "cancelled";

    auto shown = Testseam_Popups_shown();
    // The cancelled popup counts as shown too.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, "file");
    EXPECT_EQ(shown[0].title, "wav file");
}

TEST_F(Alarms, alarm_and_advisory_records_are_saved_and_recalled)
{
    Set_rules({{Param_wind_gust, All, 5, 40, "/x/gust.wav"}});
    SetCtrlVal(PanelAlarm, Alarm_on_display[3], 0);
    SetCtrlVal(PanelAlarm, Alarm_timer_display, 20);
    ResetTextBox(PanelWarning, Warning_text_display, "Warning Message:\nTAKE COVER\n");
    Save_alarm_panel();
    Save_warning_panel();

    // Everything saved is overwritten with other values, so that the checks below cannot pass on
    // what was left in place.
    Set_rules({});
    SetCtrlVal(PanelAlarm, Alarm_on_display[3], 1);
    SetCtrlVal(PanelAlarm, Alarm_timer_display, 0);
    ResetTextBox(PanelWarning, Warning_text_display, "");
    // Set_rules read the settings before the switch and the interval were changed, so they have to
    // be read once more.
    Get_alarm_settings();

    Recall_alarm_panel();
    Recall_warning_panel();
    EXPECT_EQ(Alarm_parameter[1], Param_wind_gust);
    EXPECT_EQ(Alarm_station[1], All);
    EXPECT_FLOAT_EQ(Alarm_min_value[1], 5);
    EXPECT_FLOAT_EQ(Alarm_max_value[1], 40);
    EXPECT_STREQ(Alarm_soundfile[1], "/x/gust.wav");
    EXPECT_EQ(Alarm_on[3], 0);
    EXPECT_EQ(Alarm_timer, 20);
    int items = 0;
    // Recalling the choice must leave the list's entries complete.
    GetNumListItems(PanelAlarm, Alarm_parameter_display[1], &items);
    EXPECT_EQ(items, 10);
    EXPECT_EQ(Warning_text(), "Warning Message:\nTAKE COVER\n");
}

}  // namespace
