// Start-up, the polling loop and shut-down.
#include <cstdio>
#include <cstring>
#include <string>

#include "alerts/alerts.h"
#include "app/app.h"
#include "branding/branding.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/systray.h"
#include "platform/toolbar.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

static const char Support_file_error_text[] =
    "The support files can not be found. The executable must reside in the same directory "
    "as the support files. If running this executable from a different location (such as "
    "the start-up folder or desktop), use a shortcut instead. Refer to your Windows Help "
    "for more information on creating a shortcut.";

// Room left in the folder buffers for the names of the files the program keeps there.
constexpr size_t Data_dir_limit = 200;

// The data folder lives in the user's home, not beside the program (an installed program
// folder is read-only). A folder too long for the buffers is refused rather than cut, since
// a cut path would be another folder.
static bool Prepare_folders()
{
    std::string data_dir = Utility_Data_dir();
    if (data_dir.size() > Data_dir_limit) {
        char text[400];
        snprintf(text, sizeof text, "The data folder must be at most %zu characters long. "
                 "Set SKYRELL_HOME to a shorter folder.", Data_dir_limit);
        MessagePopup("Data Folder Error", text);
        return false;
    }
    snprintf(Data_dir, sizeof Data_dir, "%s", data_dir.c_str());
    snprintf(Directory_data, sizeof Directory_data, "%.*s/data", (int)Data_dir_limit, Data_dir);
    snprintf(Directory_csv, sizeof Directory_csv, "%.*s/csv", (int)Data_dir_limit, Data_dir);
    if (!Check_data_folders())
        return false;
    MakeDir(Directory_csv);
    GetProjectDir(Directory_name);
    return true;
}

static void Copy_default_settings()
{
    char setup[300];
    char shipped[300];
    int size = 0;
    Setup_path(setup);
    if (FileExists(setup, &size) == 1)
        return;
    snprintf(shipped, sizeof shipped, "%s/data/setup.bin", Directory_name);
    // The program goes on without it (the first-run question follows), but not untraced.
    if (CVI_CopyFile(shipped, setup) != 0)
        Log_Failure("settings", setup, "cannot copy the default settings");
}

void Load_child_panels()
{
    PanelStatus = LoadPanel(PanelMenu, "menu.uir", Uir_panel_status);
    PanelWebmap = LoadPanel(PanelMenu, "menu.uir", Uir_panel_webmap);
    PanelRadar = LoadPanel(PanelMenu, "menu.uir", Uir_panel_radar);
    PanelLive = LoadPanel(PanelMenu, "menu.uir", Uir_panel_live);
    PanelNet = LoadPanel(PanelMenu, "menu.uir", Uir_panel_net);
    PanelAlert = LoadPanel(PanelMenu, "menu.uir", Uir_panel_alert);
    PanelWarning = LoadPanel(PanelMenu, "menu.uir", Uir_panel_warning);
    PanelAlarm = LoadPanel(PanelMenu, "menu.uir", Uir_panel_alarm);
    PanelMaps = LoadPanel(PanelMenu, "menu.uir", Uir_panel_maps);
    PanelIconselect = LoadPanel(0, "menu.uir", Uir_panel_iconselect);
    PanelIcon = LoadPanel(PanelIconselect, "menu.uir", Uir_panel_icon);
}

void Load_web_pane_panels()
{
    PanelBanner = LoadPanel(PanelMenu, "menu.uir", Uir_panel_banner);
    PanelLogo = LoadPanel(PanelMenu, "menu.uir", Uir_panel_logo);
    PanelRlogo = LoadPanel(PanelMenu, "menu.uir", Uir_panel_rlogo);
    PanelBrandicon = LoadPanel(PanelMenu, "menu.uir", Uir_panel_brandicon);
    Setup_web_panes();
}

// The settings dialogs apply their records and go again; their values live on in globals.
static void Apply_dialog_settings()
{
    Conversion_menu_callback();
    PanelConversion = Discard_loaded_panel(PanelConversion);
    Csv_menu_callback();
    PanelCsv = Discard_loaded_panel(PanelCsv);
    Recall_program_panel();
    PanelProgram = Discard_loaded_panel(PanelProgram);
}

void Show_main_window_parts()
{
    DisplayPanel(PanelStatus);
    DisplayPanel(PanelWebmap);
    DisplayPanel(PanelBanner);
    DisplayPanel(PanelLogo);
    DisplayPanel(PanelRlogo);
}

static void Recall_view_panels()
{
    Recall_radar_panel();
    Recall_live_panel();
    Recall_alert_panel();
    Recall_warning_panel();
    Recall_alarm_panel();
    Recall_menu_panel();
    Recall_maps_panel();
}

static void Read_version()
{
    PanelAbout = LoadPanel(0, "menu.uir", Uir_panel_about);
    GetCtrlVal(PanelAbout, About_version_display, &Version);
    PanelAbout = Discard_loaded_panel(PanelAbout);
}

static void Ask_for_location_on_first_run()
{
    if (First_time_err == UIE_no_such_record) {
        MessagePopup("Station Location", "Enter your location information");
        DisplayPanel(PanelSettings);
    } else {
        PanelSettings = Discard_loaded_panel(PanelSettings);
    }
}

// What the last run kept stays in view until an answer of this run replaces it: a first
// download that fails must not leave an empty stations table and a grey advisory icon. A
// first run has no place yet, so nothing kept belongs to it.
static void Show_kept_files()
{
    if (First_time_err == UIE_no_such_record)
        return;
    Show_kept_advisories();
    Show_kept_feed();
}

static void Polling_loop()
{
    while (Quit == 0) {
        ProcessSystemEvents();
        Sleep(10);
    }
}

static int Shut_down()
{
    DetachTrayIconMenu(TrayIconHandle2);
    RemoveSysTrayIcon(TrayIconHandle2);
    Toolbar_Discard(ToolbarHandle);
    // Closing the user interface aborts running downloads and joins their threads, so no
    // file is left half written; the completions still due are dropped with it.
    int status = QuitUserInterface(0);
    Discard_unfinished_downloads();
    return status;
}

int Skyrell_main()
{
    // The end of the desktop session (SIGTERM, SIGHUP) or Ctrl+C quits as the Exit command does,
    // settings saved; the request waits until the polling loop runs.
    Runtime_Set_quit_request_handler(Quit_program_callback);
    if (!Prepare_folders()) {
        QuitUserInterface(0);
        return -1;
    }
    // A second start on this data folder hands over to the running copy and ends.
    if (!Claim_data_folder())
        return QuitUserInterface(0);
    Read_host_settings();
    Recover_damaged_settings();
    Copy_default_settings();
    Install_callback_table();

    PanelMenu = LoadPanel(0, "menu.uir", Uir_panel_menu);
    if (PanelMenu < 0) {
        MessagePopup("Support File Error", Support_file_error_text);
        Quit = 1;
        QuitUserInterface(0);
        return -1;
    }
    Load_child_panels();
    Recall_icon_panel();
    Load_web_pane_panels();
    Read_sponsor_code();
    Apply_dialog_settings();
    ConstructToolbar();
    Show_main_window_parts();
    Menu = View_live;
    Menu_callback();

    Home_flag = 1;
    First_time_err = Settings_menu_callback();
    Recall_view_panels();
    Read_version();
    Initialize_alarm_panel();
    GetSystemDate(&Month, &Day, &Yyyy);
    CVI_GetSystemTime(&Hour, &Minute, &Second);
    Initialize_brand_links();
    Process_branding_data();
    Install_tray_icon();
    Ask_for_location_on_first_run();
    Show_kept_files();

    // A quit asked for during start-up (the first-run question open at logout) shows
    // nothing more: the loop runs the quit at once.
    if (!Runtime_Quit_requested())
        Hide_panels(Start_hidden == 0 ? 1 : 0);
    Polling_loop();
    return Shut_down();
}
