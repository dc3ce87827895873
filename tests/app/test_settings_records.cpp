// The settings records of setup.bin: what quitting saves, what start-up recalls, what is lost
// when the program ends another way, and restoring the defaults.
#include <filesystem>

#include "app_fixture.h"
#include "full_disk.h"
#include "platform/log.h"
#include "platform/panelstate.h"

namespace {

class Settings_records : public App_test {
protected:
    std::string Setup_file()
    {
        char path[300];
        Setup_path(path);
        return path;
    }
};

TEST_F(Settings_records, quitting_saves_the_view_panels_and_not_the_dialogs)
{
    Quit_program_callback();
    EXPECT_EQ(Quit, 1);
    EXPECT_FALSE(Panel_visible(PanelMenu));
    struct Expected {
        int resource_panel;
        int record;
        bool saved;
    };
    const Expected records[] = {
        {Uir_panel_menu, Setup_menu, true},         {Uir_panel_maps, Setup_maps, true},
        {Uir_panel_radar, Setup_radar, true},       {Uir_panel_live, Setup_live, true},
        {Uir_panel_alert, Setup_alert, true},       {Uir_panel_warning, Setup_warning, true},
        {Uir_panel_alarm, Setup_alarm, true},       {Uir_panel_icon, Setup_icon, true},
        {Uir_panel_balloon, Setup_balloon, false},  // the balloon is off
        {Uir_panel_settings, Setup_settings, false},
        {Uir_panel_conversion, Setup_conversion, false},
        {Uir_panel_program, Setup_program, false},  {Uir_panel_csv, Setup_csv, false},
    };
    for (const Expected &e : records)
        EXPECT_EQ(Record_recall(e.resource_panel, e.record), e.saved ? 0 : UIE_no_such_record)
            << "record " << e.record;
}

TEST_F(Settings_records, start_up_recalls_what_quitting_saved)
{
    SetCtrlVal(PanelRadar, Radar_nexrad_display, "KMUX");
    Quit_program_callback();

    // A new run: a fresh panel, recalled as start-up recalls it.
    DiscardPanel(PanelRadar);
    PanelRadar = LoadPanel(PanelMenu, "menu.uir", Uir_panel_radar);
    Recall_radar_panel();
    char nexrad[40] = "";
    GetCtrlVal(PanelRadar, Radar_nexrad_display, nexrad);
    EXPECT_STREQ(nexrad, "KMUX");
}

TEST_F(Settings_records, only_a_favourite_is_kept_when_the_program_ends_another_way)
{
    InsertListItem(PanelLive, Live_fav_list_display, -1, "Favourite 1", "KSFO");
    Save_live_panel();                                   // what adding a favourite does
    SetCtrlVal(PanelRadar, Radar_nexrad_display, "KMUX");
    // ... and the program is killed: no Quit_program_callback.
    EXPECT_EQ(Record_recall(Uir_panel_live, Setup_live), 0);
    EXPECT_EQ(Record_recall(Uir_panel_radar, Setup_radar), UIE_no_such_record);
}

// A full disk at the settings save: the file on disk stays whole, each failed save leaves a
// trace line, and the tray's tool tip names the file and the reason until a save works.
TEST_F(Settings_records, a_save_the_disk_refuses_is_traced_and_told_until_a_save_works)
{
    Save_live_panel();
    std::string good = Read_file(Setup_file());
    Log_Test_keep_lines(true);
    Log_Test_take_lines();
    InsertListItem(PanelLive, Live_fav_list_display, -1, "Favourite 1", "KSFO");
    {
        Full_disk disk;
        Save_live_panel();
        Quit_program_callback();
    }
    EXPECT_EQ(Read_file(Setup_file()), good);
    auto lines = Log_Test_take_lines();
    ASSERT_GE(lines.size(), 2u) << "a line for each failed save";
    for (const std::string &line : lines)
        EXPECT_NE(line.find(" skyrell settings: " + Setup_file() + ": File too large"),
                  std::string::npos)
            << line;
    char note[400];
    ASSERT_EQ(Write_trouble_note(note, sizeof note), 1);
    EXPECT_STREQ(note, "Cannot write setup.bin: File too large");

    Save_live_panel();
    EXPECT_EQ(Write_trouble_note(note, sizeof note), 0);
    EXPECT_EQ(Record_recall(Uir_panel_live, Setup_live), 0);
    EXPECT_TRUE(Log_Test_take_lines().empty());
    Log_Test_keep_lines(false);
}

// A run killed during a settings save leaves its temporary files; the next start removes
// them with the leftovers of downloads, and nothing else.
TEST_F(Settings_records, start_up_removes_what_a_killed_save_left)
{
    std::filesystem::path folder = std::filesystem::path(Setup_file()).parent_path();
    const char *stale[] = {"setup.bin.tmp-Ab12Cd", "setup.bin.tmp-zzzzzz",
                           "setup.bin.backup.new"};
    const char *kept[] = {"setup.bin.tmp-short", "other.bin.tmp-Ab12Cd", "setup.bin.backup"};
    for (const char *name : stale)
        Write_file(folder / name, "left by a kill");
    for (const char *name : kept)
        Write_file(folder / name, "keep");
    Remove_stale_downloads();
    for (const char *name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const char *name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

TEST_F(Settings_records, the_thermometer_scale_follows_the_temperature_unit)
{
    int unit_class = Param_list[Param_temperature].unit_class;
    const struct {
        int unit;
        double max, min;
    } cases[] = {{0, 120, -50}, {1, 50, -45}};
    for (const auto &c : cases) {
        Conversions[unit_class] = c.unit;
        Recall_live_panel();
        double max = 0, min = 0;
        GetCtrlAttribute(PanelLive, Live_thermometer_display, ATTR_MAX_VALUE, &max);
        GetCtrlAttribute(PanelLive, Live_thermometer_display, ATTR_MIN_VALUE, &min);
        EXPECT_EQ(max, c.max) << "unit " << c.unit;
        EXPECT_EQ(min, c.min) << "unit " << c.unit;
    }
    Conversions[unit_class] = 0;
}

TEST_F(Settings_records, the_icon_panel_is_recalled_only_when_not_loaded)
{
    // At start-up the panel is loaded already, so record 17 is not read back.
    int icon_before = PanelIcon;
    Recall_icon_panel();
    EXPECT_EQ(PanelIcon, icon_before);
    DiscardPanel(PanelIcon);
    PanelIcon = 0;
    Recall_icon_panel();
    EXPECT_GT(PanelIcon, 0);
}

class Restore_defaults_test : public Settings_records {
protected:
    void SetUp() override
    {
        Settings_records::SetUp();
        Recall_program_panel();
        Save_active_panels();
        ASSERT_TRUE(std::filesystem::exists(Setup_file()));
    }
    int Press_restore()
    {
        return Testseam_Fire_control(PanelProgram, Program_restore_button, EVENT_COMMIT);
    }
};

TEST_F(Restore_defaults_test, yes_deletes_the_settings_and_quits_without_saving)
{
    Testseam_Queue_popup_answer({1, ""});
    Press_restore();
    std::vector<Popup_record> shown = Testseam_Popups_shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Restore Default Settings");
    EXPECT_EQ(shown[0].text, "Are you sure you wish to restore your default settings\n"
                             "(you will lose all of your settings)?");
    EXPECT_EQ(shown[1].title, "Program Shutdown");
    EXPECT_EQ(shown[1].text, "Skyrell will now close.\nPlease restart for changes to take effect");
    EXPECT_EQ(Quit, 1);
    EXPECT_FALSE(std::filesystem::exists(Setup_file()));
}

TEST_F(Restore_defaults_test, no_changes_nothing)
{
    Testseam_Queue_popup_answer({0, ""});
    Press_restore();
    EXPECT_EQ(Testseam_Popups_shown().size(), 1u);
    EXPECT_EQ(Quit, 0);
    EXPECT_TRUE(std::filesystem::exists(Setup_file()));
}

TEST_F(Restore_defaults_test, a_file_already_gone_counts_as_restored)
{
    std::filesystem::remove(Setup_file());
    Testseam_Queue_popup_answer({1, ""});
    Press_restore();
    EXPECT_EQ(Quit, 1);
}

TEST_F(Restore_defaults_test, a_settings_file_that_cannot_be_deleted_keeps_the_program_running)
{
    // A folder in the file's place cannot be deleted as a file, whatever the user's rights.
    std::filesystem::remove(Setup_file());
    std::filesystem::create_directories(Setup_file() + "/inside");
    Testseam_Queue_popup_answer({1, ""});
    Press_restore();
    std::vector<Popup_record> shown = Testseam_Popups_shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "Restore Default Settings");
    EXPECT_NE(shown[1].text.find("could not be deleted"), std::string::npos) << shown[1].text;
    EXPECT_EQ(Quit, 0);
}

}  // namespace
