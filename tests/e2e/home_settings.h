// The settings file an end-to-end run starts with: the shipped defaults plus a home
// location, the ZIP code the user typed in the location settings, and what a test adds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app.h"
#include "platform/panelstate.h"
#include "platform/userint.h"
#include "test_support.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

namespace e2e {

inline void Write_settings_with_home(const std::filesystem::path &setup, const char *zip)
{
    std::filesystem::create_directories(setup.parent_path());
    std::filesystem::copy_file(Build_dir() / "data" / "setup.bin", setup,
                               std::filesystem::copy_options::overwrite_existing);
    Install_callback_table();
    int panel = LoadPanel(0, "menu.uir", Uir_panel_settings);
    ASSERT_GT(panel, 0);
    SetCtrlVal(panel, Settings_zip_display, zip);
    ASSERT_EQ(SavePanelState(panel, setup.c_str(), Setup_settings), 0);
    DiscardPanel(panel);
}

// One control of the program options changed in an existing settings file.
inline void Set_program_option(const std::filesystem::path &setup, int control, int value)
{
    Install_callback_table();
    int panel = LoadPanel(0, "menu.uir", Uir_panel_program);
    ASSERT_GT(panel, 0);
    ASSERT_EQ(RecallPanelState(panel, setup.c_str(), Setup_program), 0);
    SetCtrlVal(panel, control, value);
    ASSERT_EQ(SavePanelState(panel, setup.c_str(), Setup_program), 0);
    DiscardPanel(panel);
}

// "Start with the main window hidden" switched on in an existing settings file.
inline void Set_start_hidden(const std::filesystem::path &setup)
{
    Set_program_option(setup, Program_hidden_display, 1);
}

// The update interval of an existing settings file set to 0 minutes: the program then asks for
// its main feed again on every timer pass once the last answer was handled, so the passes
// show in the service's log (Wait_for_passes).
inline void Set_update_every_pass(const std::filesystem::path &setup)
{
    Set_program_option(setup, Program_timer_display, 0);
}

}  // namespace e2e
