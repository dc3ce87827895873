// The advisory file: the code table in order, the highest level, the description with its
// ",..." marks, the text box line by line, "No Advisories", the tray's request to blink and
// the level sound, over whole pages as the service sends them.
#include "alerts_fixture.h"

namespace {

// Feeds whole advisory pages to the parser and checks what each parse leaves in the description,
// the level, the status and balloon controls, the text box, the tray request and the log. Pages go
// in through Parse_page; one test calls Process_warning_data directly to see the parse without its
// file. The results are globals that survive from one parse to the next, so several tables are
// sequences whose rows depend on the rows before. The sound tests first give each level a file of
// its own and set the interval and the minute before parsing, because the parse itself decides
// whether to sound.
class Advisory_parse : public Alerts_test {
protected:
    // Each level its own copy of the chirp, so the log tells which level sounded.
    std::string Level_sound(int level)
    {
        std::filesystem::path path =
            std::filesystem::path(Directory_data) / ("level" + std::to_string(level) + ".wav");
        // The path is asked for more than once, both when a level is set up and when an expected
        // list is built, and copy_file fails on a target that already exists.
        if (!std::filesystem::exists(path))
            std::filesystem::copy_file(Sound_path("chirp.wav"), path);
        return path.string();
    }
    void Use_level_sound(int level)
    {
        // This writes the setting itself and leaves the panel's control alone, so a later read of
        // the panel's settings would replace it.
        std::snprintf(Alarm_wsoundfile[level], Sound_path_size, "%s", Level_sound(level).c_str());
    }
};

TEST_F(Advisory_parse, whole_service_pages_give_description_level_and_text)
{
    struct Case {
        const char *page;
        bool crlf;
        const char *description;
        int level;
        const char *icon;
    } cases[] = {
        {"springfield_il.txt", false, "Severe Thunderstorm Watch,...", Level_red, "red"},
        {"springfield_il.txt", true, "Severe Thunderstorm Watch,...", Level_red, "red"},
        {"springfield_mo.txt", false, "Tornado Watch", Level_amber, "amber"},
        {"phoenix.txt", false, "Heat Advisory,...", Level_yellow, "yellow"},
        {"springfield_ma.txt", true, "Special Weather Statement", Level_green, "green"},
        {"none.txt", false, "No Advisories", Level_none, "gray"},
    };
    // The balloon shows the same description as the status panel and is read after every page, so
    // it has to be loaded before the first parse.
    PanelBalloon = LoadPanel(0, "menu.uir", Uir_panel_balloon);
    ASSERT_GT(PanelBalloon, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.page) + (c.crlf ? " with CRLF" : ""));
        std::string page = Sample_page(c.page);
        Parse_page(c.crlf ? With_crlf(page) : page);
        EXPECT_STREQ(Warning_description, c.description);
        EXPECT_EQ(Warning_flag, c.level);
        EXPECT_EQ(Status_text(Status_warning_display), c.description);
        EXPECT_EQ(Testseam_Ctrl_text(PanelBalloon, Balloon_warning_display), c.description);
        EXPECT_EQ(Status_icon(Status_warning_icon_display), c.icon);
    }
    // Line ends do not show: both forms of a page fill the text box alike.
    Parse_page(Sample_page("springfield_il.txt"));
    // Kept in a copy because the next parse fills the same text box again.
    std::string lf_text = Warning_text();
    Parse_page(With_crlf(Sample_page("springfield_il.txt")));
    EXPECT_EQ(Warning_text(), lf_text);
    EXPECT_EQ(lf_text.find('\r'), std::string::npos);
    EXPECT_NE(lf_text.find("TAKE COVER NOW! MOVE TO A BASEMENT"), std::string::npos);
    // The page's leading HTML comment must not reach the text box.
    EXPECT_EQ(lf_text.find("<!--"), std::string::npos);

    // The text box still holds the long Springfield text here, so this also shows that a page
    // without advisories replaces it.
    Parse_page(Sample_page("none.txt"));
    EXPECT_EQ(Warning_text(), "No Advisories");
}

TEST_F(Advisory_parse, code_table_is_searched_in_order_and_the_highest_level_wins)
{
    // In the first row SPE stands before TOR in the table, so the line gives level 1 although TOR
    // alone would give 4. In the second, SPE supplies the text, TOR and FOG add one mark each, and
    // the highest of 1, 4 and 2 is kept. An unknown type adds no mark, so WAT after XYZ gives its
    // plain description.
    struct Case {
        const char *why, *page, *description;
        int level;
    } cases[] = {
        {"the first row in table order counts, not the first code in the line",
         "WarningType:TOR SPE\n", "Special Weather Statement", Level_green},
        {"each further type line adds a mark; the highest level stays",
         "WarningType:SPE\nWarningType:TOR\nWarningType:FOG\n",
         "Special Weather Statement,...,...", Level_red},
        {"the two rows after the searched ones never match",
         "WarningType:PUB\nWarningType:OTH\n", "", Level_none},
        {"an unknown code matches nothing", "WarningType:XYZ\n", "", Level_none},
        {"an unknown type before a known one", "WarningType:XYZ\nWarningType:WAT\n",
         "Flood Watch / Flood Statement", Level_amber},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Nothing is reset between the pages: the empty description and level 0 expected of PUB
        // and OTH also show that the red result of the page before is gone.
        Parse_page(c.page);
        EXPECT_STREQ(Warning_description, c.description);
        EXPECT_EQ(Warning_flag, c.level);
    }
}

// Every searched code alone on its page gives its own description and level.
TEST_F(Advisory_parse, each_code_alone_gives_its_description_and_level)
{
    // Levels are written as numbers, 1 for green up to 4 for red, so that a wrong level in the
    // code table shows up here as a plain difference.
    const struct {
        const char *code, *description;
        int level;
    } rows[] = {
        {"SPE", "Special Weather Statement", 1},
        {"WIN", "Winter Weather Statement", 1},
        {"TOR", "Tornado Warning", 4},
        {"TOW", "Tornado Watch", 3},
        {"SEW", "Severe Thunderstorm Watch", 3},
        {"FLO", "Flood Warning", 4},
        {"SVR", "Severe Weather Statement", 3},
        {"REP", "Local Storm Report", 1},
        {"THU", "Severe Thunderstorm Warning", 4},
        {"HUR", "Local Hurricane Statement", 4},
        {"WRN", "Severe Thunderstorm Warning", 4},
        {"FOG", "Dense Fog Advisory", 2},
        {"WND", "High Wind Advisory", 2},
        {"WAT", "Flood Watch / Flood Statement", 3},
        {"HEA", "Heat Advisory", 2},
        {"FIR", "Fire Weather Advisory", 2},
        {"HAI", "Small Hail", 2},
        {"BIG", "Big Hail", 2},
        {"LIG", "Lightning", 4},
        {"KIL", "Deaths or Injuries", 4},
        {"SNO", "Heavy Snow", 3},
        {"TTT", "Tornado", 4},
        {"FFF", "Flooding", 4},
        {"WWW", "Wind Damage", 4},
        {"REC", "Record Report", 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        Parse_page(std::string("WarningType:") + row.code + "\n");
        EXPECT_STREQ(Warning_description, row.description);
        EXPECT_EQ(Warning_flag, row.level);
    }
}

TEST_F(Advisory_parse, text_box_shows_labelled_values_and_the_message_lines)
{
    // PUB matches no searched code, yet its type line is enough to start the display. The second
    // WarningDesc has no value and gives no line, the text after WarningMsg: is dropped in favour
    // of the label, and the tags, the empty line and the lone x vanish. Message lines lose their
    // outer blanks, and lines after the closing tag are still shown.
    Parse_page("<!-- header -->\n"
               "never shown before the first type line\n"
               "WarningType:PUB\n"
               "WarningDesc: Tornado Warning\n"
               "WarningDesc: \n"
               "WarningDate: 12:48 PM CDT\n"
               "WarningSum: Until 1:15 PM\n"
               "WarningMsg: this text is not shown\n"
               "<pre>\n"
               "   TAKE COVER NOW!   \n"
               "\n"
               "x\n"
               "<p></p>\n"
               "</pre>\n"
               "last line\n");
    // Values keep the blank after the key; a one-character line is too short to show.
    EXPECT_EQ(Warning_text(), "Warning Description:  Tornado Warning\n"
                              "Warning Date:  12:48 PM CDT\n"
                              "Warning Summary:  Until 1:15 PM\n"
                              "Warning Message:\n"
                              "TAKE COVER NOW!\n"
                              "last line\n");
    EXPECT_STREQ(Warning_description, "") << "PUB is no searched type";
    EXPECT_EQ(Status_text(Status_warning_display), "");
}

TEST_F(Advisory_parse, long_lines_come_in_pieces_and_the_description_stops_at_its_capacity)
{
    std::string page;
    // The first line supplies the description and the other 39 each ask for a mark, far more than
    // fit.
    for (int i = 0; i < 40; i++)
        page += "WarningType:TOR\n";
    page += "WarningMsg:\n" + std::string(600, 'A') + "\n";
    Parse_page(page);
    // as many marks as fit in 79 characters: 15 + 16 x 4
    std::string marks;
    for (int i = 0; i < 16; i++)
        marks += ",...";
    // The description has 15 characters, and 16 marks of 4 bring it to exactly 79; a seventeenth
    // would need 83 and is left out whole, not cut.
    EXPECT_EQ(std::string(Warning_description), "Tornado Warning" + marks);
    // The 600 characters come out as 259, 259 and 82, each piece on its own line of the text box.
    EXPECT_EQ(Warning_text(), "Warning Message:\n" + std::string(259, 'A') + "\n" +
                                  std::string(259, 'A') + "\n" + std::string(82, 'A') + "\n");
}

TEST_F(Advisory_parse, an_unreadable_file_keeps_description_level_and_text)
{
    // A red page goes first, so that there is a description, a level and a text to lose.
    Parse_page(Sample_page("springfield_il.txt"));
    std::string text = Warning_text();
    std::filesystem::remove(std::filesystem::path(Directory_data) / "warning.txt");
    // Called directly, since Parse_page would supply a page again.
    Process_warning_data();
    EXPECT_STREQ(Warning_description, "Severe Thunderstorm Watch,...");
    EXPECT_EQ(Warning_flag, Level_red);
    EXPECT_EQ(Warning_text(), text);
}

TEST_F(Advisory_parse, a_change_of_level_asks_the_tray_to_blink_only_while_the_window_is_hidden)
{
    // Each row starts from the level the row before left: 0, then 2, 2, 3 and back to 0. The last
    // row shows that a fall to 0 withdraws the request even while the window is hidden.
    struct Step {
        const char *why, *page;
        int window_visible, tray_before, tray_after;
    } steps[] = {
        {"0 to 2 while hidden", "WarningType:FOG\n", 0, 0, 1},
        {"2 again: untouched", "WarningType:HEA\n", 0, 0, 0},
        {"2 to 3 while shown: withdrawn", "WarningType:TOW\n", 1, 1, 0},
        {"3 to 0 while hidden", "no advisories\n", 0, 1, 0},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.why);
        SetPanelAttribute(PanelMenu, ATTR_VISIBLE, s.window_visible);
        // Set for each step, or the request raised by the first row would still stand in the
        // second, which expects none.
        Tray_flag = s.tray_before;
        Parse_page(s.page);
        EXPECT_EQ(Tray_flag, s.tray_after);
    }
}

TEST_F(Advisory_parse, level_sound_plays_at_the_first_parse_and_when_the_interval_falls_due)
{
    // Level 0 has no sound of its own, so the loop starts at green.
    for (int level = Level_green; level <= Level_red; level++) {
        Alarm_on[level] = 1;
        Use_level_sound(level);
    }
    // With an interval of 15, minute 16 is not due, while 30 and 45 are multiples of it. An
    // interval of 0 is never due, not even at minute 0, so only the first parse sounds. The
    // repeated minute 30 sounds twice because a minute already used is not remembered.
    struct Step {
        int timer, minute;
        const char *page;
        std::vector<std::string> heard;
    } steps[] = {
        {0, 7, "WarningType:TOR\n", {Level_sound(Level_red)}},     // the first parse
        {0, 0, "WarningType:TOR\n", {}},                              // once a run with 0
        {15, 16, "WarningType:FOG\n", {}},
        {15, 30, "WarningType:FOG\n", {Level_sound(Level_yellow)}},
        {15, 30, "WarningType:SPE\n", {Level_sound(Level_green)}},   // again that minute
        {15, 45, "WarningType:PUB\n", {}},                            // level 0 has no sound
        {15, 45, "no type\n", {}},                                    // "No Advisories"
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::to_string(s.timer) + " " + std::to_string(s.minute) + " " + s.page);
        // The log and any sound still playing are cleared, so that only this step's parse counts.
        Clear_log();
        CVI_StopCurrentSound();
        Alarm_timer = s.timer;
        Minute = s.minute;
        Parse_page(s.page);
        EXPECT_EQ(Logged("sound"), s.heard);
    }
}

TEST_F(Advisory_parse, first_parse_at_level_zero_uses_up_the_first_sound_and_off_levels_stay_quiet)
{
    Alarm_on[Level_red] = 1;
    Use_level_sound(Level_red);
    // Amber has a file although it is switched off, so its silence below comes from the switch and
    // not from an empty path.
    Alarm_on[Level_amber] = 0;
    Use_level_sound(Level_amber);
    Minute = 3;
    // OTH leaves the level at 0, which is silent, but the parse still counts as the first one. The
    // tornado page after it therefore finds that chance used up.
    Parse_page("WarningType:OTH\n");
    EXPECT_EQ(Warning_sound_started, 1);
    Parse_page("WarningType:TOR\n");
    EXPECT_TRUE(Logged("sound").empty());

    // Every minute is a multiple of 1, so minute 3 is now due and only the switch of each level
    // decides.
    Alarm_timer = 1;
    Parse_page("WarningType:TOW\n");
    EXPECT_TRUE(Logged("sound").empty()) << "amber is switched off";
    Parse_page("WarningType:TOR\n");
    // The log was not cleared in this test, so the single entry also confirms that nothing sounded
    // earlier.
    EXPECT_EQ(Logged("sound"), std::vector<std::string>{Level_sound(Level_red)});
}

TEST_F(Advisory_parse, status_icons_and_tray_menu_open_the_advisory_and_alarm_views)
{
    struct Case {
        const char *why;
        void (*act)();
        int view;
    } cases[] = {
        {"advisory icon", [] { Testseam_Fire_control(PanelStatus, Status_warning_icon_display, EVENT_LEFT_CLICK); }, View_warning},
        {"alarm icon", [] { Testseam_Fire_control(PanelStatus, Status_alarm_icon_display, EVENT_LEFT_CLICK); }, View_alarm},
        {"tray: View Local Advisories", [] { TaskbarIconCB(TrayIconHandle2, Tray_menu_item_event, 4); }, View_warning},
        {"tray: View Alarms", [] { TaskbarIconCB(TrayIconHandle2, Tray_menu_item_event, 2); }, View_alarm},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from the live view, so that the view opened by the case before cannot
        // pass for this one's result.
        Menu = View_live;
        Menu_callback();
        c.act();
        EXPECT_EQ(Menu, c.view);
        EXPECT_TRUE(Panel_visible(c.view == View_warning ? PanelWarning : PanelAlarm));
        EXPECT_FALSE(Panel_visible(PanelLive));
    }
    // Only a left click on an icon switches the view.
    Menu = View_live;
    Menu_callback();
    // The advisory icon gets a commit and the alarm icon a right click; neither may leave the live
    // view.
    Testseam_Fire_control(PanelStatus, Status_warning_icon_display, EVENT_COMMIT);
    Testseam_Fire_control(PanelStatus, Status_alarm_icon_display, EVENT_RIGHT_CLICK);
    EXPECT_EQ(Menu, View_live);
}

}  // namespace
