// The program options dialog, the autostart switch and the desktop balloon.
#include <filesystem>

#include "alerts/alerts.h"
#include "app_fixture.h"
#include "platform/registry.h"

namespace {

// Works on the real dialog through the fixture: a test loads it, changes its controls and fires
// their events, then compares the globals, the saved records and the autostart entry.
class Program_options : public App_test {
protected:
    // Blanks the autostart value and switches the balloon off before the base class discards the
    // panels and resets the state. The temporary home still exists at this point, as gtest
    // destroys the fixture after TearDown.
    void TearDown() override
    {
        RegWriteString(HKEY_LOCAL_MACHINE, Run_key_path, Run_value_name, "");
        Balloon_sw = 0;
        App_test::TearDown();
    }

    int Ctrl_int(int panel, int control)
    {
        // Starts at -1, which is neither state of a switch, so a read that stores nothing cannot
        // pass for on or off.
        int value = -1;
        GetCtrlVal(panel, control, &value);
        return value;
    }

    // The user ticks or unticks a switch of the dialog.
    void User_sets(int control, int value)
    {
        // Setting the value runs no callback; the commit event does. Tests that want a changed
        // control without its effect call SetCtrlVal alone.
        SetCtrlVal(PanelProgram, control, value);
        Testseam_Fire_control(PanelProgram, control, EVENT_COMMIT);
    }

    std::string Autostart_entry() { return Registry_Autostart_path(); }
};

TEST_F(Program_options, closing_the_dialog_applies_and_saves_the_options)
{
    Testseam_Fire_menu_item(MenuHandle, Menu_program_item);
    ASSERT_GT(PanelProgram, 0);
    EXPECT_TRUE(Panel_visible(PanelProgram));
    EXPECT_EQ(Update_timer, 10) << "the resource's default";
    // Neither control gets a commit, so the new values can reach the globals only through the
    // close button.
    SetCtrlVal(PanelProgram, Program_timer_display, 0);
    SetCtrlVal(PanelProgram, Program_hidden_display, 1);
    Testseam_Fire_control(PanelProgram, Program_close_button, EVENT_COMMIT);
    EXPECT_EQ(PanelProgram, 0);
    EXPECT_EQ(Update_timer, 0);
    EXPECT_EQ(Start_hidden, 1);

    // The next start-up recalls them.
    Update_timer = 10;
    // Both globals are moved away from the saved values, so the 0 and 1 expected below must come
    // from the record.
    Start_hidden = 0;
    Recall_program_panel();
    EXPECT_EQ(Update_timer, 0);
    EXPECT_EQ(Start_hidden, 1);
}

TEST_F(Program_options, the_autostart_entry_is_written_the_moment_the_switch_changes)
{
    // Loads the dialog so that User_sets has a panel to act on. It is not closed in this test, so
    // the entry must come from the switch itself.
    Recall_program_panel();
    User_sets(Program_startup_display, 1);
    EXPECT_EQ(Run_startup, 1);
    std::string entry = Read_file(Autostart_entry());
    EXPECT_NE(entry.find(std::string(Directory_name) + "/skyrell"), std::string::npos) << entry;

    User_sets(Program_startup_display, 0);
    EXPECT_EQ(Run_startup, 0);
    // Switching off removes the file; an emptied one left behind would fail here.
    EXPECT_FALSE(std::filesystem::exists(Autostart_entry()));
}

TEST_F(Program_options, the_switch_shows_the_entry_not_the_record)
{
    Recall_program_panel();
    // Set without a commit, so the record will say on while no autostart entry is written.
    SetCtrlVal(PanelProgram, Program_startup_display, 1);
    Save_program_panel();
    PanelProgram = DiscardPanel(PanelProgram);

    Recall_program_panel();                 // record says on, there is no entry
    EXPECT_EQ(Run_startup, 0);
    EXPECT_EQ(Ctrl_int(PanelProgram, Program_startup_display), 0);

    Save_program_panel();                   // now the record says off
    PanelProgram = DiscardPanel(PanelProgram);
    // Writes the entry past the dialog, giving the opposite disagreement: record off, entry
    // present. The entry wins in both directions, 0 in the first case and 1 in this one.
    RegWriteString(HKEY_LOCAL_MACHINE, Run_key_path, Run_value_name, "/opt/skyrell/skyrell");
    Recall_program_panel();
    EXPECT_EQ(Run_startup, 1);
    EXPECT_EQ(Ctrl_int(PanelProgram, Program_startup_display), 1);
}

TEST_F(Program_options, a_failed_write_shows_the_switch_off)
{
    // A file where the autostart folder should be: the entry cannot be written.
    std::filesystem::path folder = std::filesystem::path(Autostart_entry()).parent_path();
    std::filesystem::create_directories(folder.parent_path());
    // A plain file now holds the folder's name, so no entry can be created below it. Only the
    // parent was made above, leaving that name free.
    Write_file(folder, "not a folder");
    Recall_program_panel();
    User_sets(Program_startup_display, 1);
    // The global and the control must both fall back to 0, or the dialog would show an autostart
    // that does not exist.
    EXPECT_EQ(Run_startup, 0);
    EXPECT_EQ(Ctrl_int(PanelProgram, Program_startup_display), 0);
}

TEST_F(Program_options, a_program_path_too_long_to_read_back_keeps_the_recalled_state)
{
    Recall_program_panel();
    char saved[260];
    snprintf(saved, sizeof saved, "%s", Directory_name);
    // The folder becomes 5 + 90 + 8 = 103 characters long, and the entry adds "/skyrell" to it.
    // Writing that succeeds but reading it back does not, which must not be taken for a failed
    // write as in the test before.
    snprintf(Directory_name, sizeof Directory_name, "/opt/%s/skyrell", std::string(90, 'x').c_str());
    User_sets(Program_startup_display, 1);
    // Put back right after the commit, the one step that needs the long path.
    snprintf(Directory_name, sizeof Directory_name, "%s", saved);
    EXPECT_TRUE(std::filesystem::exists(Autostart_entry())) << "written";
    EXPECT_EQ(Run_startup, 1) << "not read back: the switch as the user set it";
    EXPECT_EQ(Ctrl_int(PanelProgram, Program_startup_display), 1);
}

TEST_F(Program_options, the_balloon_switch_shows_and_discards_the_balloon_and_refreshes)
{
    Recall_program_panel();
    EXPECT_EQ(PanelBalloon, 0);
    int dimmed = -1;
    GetCtrlAttribute(PanelProgram, Program_balloon_top_display, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 1) << "the on-top switch is dimmed while the balloon is off";

    SetCtrlVal(PanelProgram, Program_balloon_top_display, 1);
    User_sets(Program_balloon_display, 1);
    ASSERT_GT(PanelBalloon, 0);
    EXPECT_TRUE(Panel_visible(PanelBalloon));
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_FLOATING), -50);
    GetCtrlAttribute(PanelProgram, Program_balloon_top_display, ATTR_DIMMED, &dimmed);
    EXPECT_EQ(dimmed, 0);
    // SetUp emptied the list and left no favourites, so no "fav" word appears. The order is part
    // of the check: a starter moved within the refresh fails here.
    EXPECT_EQ(Calls_text(), "banner logo metar warning sun brandicon");

    // Differs from the resource's own 120 and 120, so finding 300 and 400 after the balloon is
    // reloaded proves they came from the saved record.
    SetPanelAttribute(PanelBalloon, ATTR_TOP, 300);
    SetPanelAttribute(PanelBalloon, ATTR_LEFT, 400);
    User_sets(Program_balloon_display, 0);
    EXPECT_EQ(PanelBalloon, 0);
    EXPECT_EQ(Record_recall(Uir_panel_balloon, Setup_balloon), 0) << "its position was saved";

    User_sets(Program_balloon_display, 1);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_TOP), 300);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_LEFT), 400);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_FLOATING), -50);
}

// A balloon switched on shows the alarm and advisory messages already known, not "No Alarms"
// until the next evaluation falls due.
TEST_F(Program_options, a_balloon_loaded_shows_the_current_alarm_and_advisory_at_once)
{
    // Both texts are in place before the balloon exists, and the recorded starters fetch nothing,
    // so the panel can get them only while it is loaded.
    std::snprintf(Alarm_message, sizeof Alarm_message, "Alarms: Temperature");
    std::snprintf(Warning_description, sizeof Warning_description, "Tornado Warning");
    Recall_program_panel();
    User_sets(Program_balloon_display, 1);
    ASSERT_GT(PanelBalloon, 0);
    EXPECT_EQ(Testseam_Ctrl_text(PanelBalloon, Balloon_alarm_display), "Alarms: Temperature");
    EXPECT_EQ(Testseam_Ctrl_text(PanelBalloon, Balloon_warning_display), "Tornado Warning");
}

TEST_F(Program_options, a_balloon_never_saved_opens_where_the_resource_places_it)
{
    // The temporary home is new for each test and holds no balloon record, so the position stays
    // the one in menu.uir.
    Recall_balloon_panel();
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_TOP), 120);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_LEFT), 120);
}

TEST_F(Program_options, the_balloon_title_bar_comes_with_a_click_and_goes_with_the_focus)
{
    Recall_balloon_panel();
    DisplayPanel(PanelBalloon);
    SetPanelAttribute(PanelBalloon, ATTR_TITLEBAR_VISIBLE, 0);
    SetPanelAttribute(PanelBalloon, ATTR_TOP, 200);
    SetPanelAttribute(PanelBalloon, ATTR_LEFT, 250);

    Testseam_Fire_panel(PanelBalloon, EVENT_LEFT_CLICK);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_TITLEBAR_VISIBLE), 1);
    // Showing the title bar moves the top by 16, from 200 to 216. The second click finds the bar
    // already shown and must not add 16 again; losing the focus takes it off, back to 200. The
    // left edge stays at 250.
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_TOP), 216);
    Testseam_Fire_panel(PanelBalloon, EVENT_LEFT_CLICK);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_TOP), 216) << "a second click moves nothing";

    Testseam_Fire_panel(PanelBalloon, EVENT_LOST_FOCUS);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_TITLEBAR_VISIBLE), 0);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_TOP), 200);
    EXPECT_EQ(Ctrl_int(PanelBalloon, Balloon_pos_top_display), 216)
        << "the position saved is the one with the title bar shown";
    EXPECT_EQ(Ctrl_int(PanelBalloon, Balloon_pos_left_display), 250);

    // Closing the balloon both saves its record and discards the panel, leaving the handle 0.
    Testseam_Fire_panel(PanelBalloon, EVENT_CLOSE);
    EXPECT_EQ(PanelBalloon, 0);
    EXPECT_EQ(Record_recall(Uir_panel_balloon, Setup_balloon), 0);
}

TEST_F(Program_options, quitting_saves_the_balloon_at_its_kept_position_not_its_current_one)
{
    Recall_balloon_panel();
    SetPanelAttribute(PanelBalloon, ATTR_TOP, 150);
    SetPanelAttribute(PanelBalloon, ATTR_LEFT, 160);
    // Keeps 150 and 160 as the position to save. The move to 500 comes later without another save,
    // so quitting must not pick it up.
    Save_balloon_panel();
    SetPanelAttribute(PanelBalloon, ATTR_TOP, 500);
    Quit_program_callback();
    DiscardPanel(PanelBalloon);
    // With the handle at 0 the recall loads a fresh panel, whose position comes from the record
    // and not from the old window.
    PanelBalloon = 0;
    Recall_balloon_panel();
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_TOP), 150);
    EXPECT_EQ(Panel_int(PanelBalloon, ATTR_LEFT), 160);
}

}  // namespace
