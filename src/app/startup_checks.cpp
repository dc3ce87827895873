// What start-up makes sure of before it loads any window: a data folder it can write, one
// running copy per data folder, no leftovers of downloads a killed run left behind, and a
// settings file that can be read.
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "platform/inet.h"
#include "platform/instance.h"
#include "platform/panelstate.h"
#include "platform/userint.h"
#include "platform/utility.h"

// A folder that cannot be written would make every download and every save fail without a
// word; the user is told which folder and why, and the program ends.
bool Check_data_folders()
{
    const char *folders[] = {Data_dir, Directory_data};
    for (const char *folder : folders) {
        char reason[200] = "";
        if (Utility_Prepare_writable_dir(folder, reason, sizeof reason) == 0)
            continue;
        char text[700];
        snprintf(text, sizeof text,
                 "The data folder %s cannot be used: %s.\nSet SKYRELL_HOME to a folder you "
                 "can write to.", folder, reason);
        MessagePopup("Data Folder Error", text);
        return false;
    }
    return true;
}

// A later start of the program on the same data folder lands here in the running copy.
static void Show_on_second_start()
{
    Hide_panels(1);
    Tray_flag = 0;
}

bool Claim_data_folder()
{
    int claim = Instance_Claim(Data_dir, Show_on_second_start);
    if (claim == Instance_first)
        Remove_stale_downloads();
    return claim != Instance_handed_over;
}

// Only for a data folder this copy owns: no other copy can be writing into it. A run killed
// during a download or a settings save leaves its temporary files behind.
void Remove_stale_downloads()
{
    Inet_Remove_stale_temporaries(Directory_data);
    char setup[300];
    Setup_path(setup);
    Panelstate_Remove_stale_temporaries(setup);
    Utility_Remove_files_named(Directory_data, "fav_download", ".txt");
    Utility_Remove_files_named(Directory_data, "metar_error.txt", "");
}

// "setup.bin.damaged-20261217-224205": the moment the damage was found.
static void Damaged_settings_path(const char *setup, char *path, int size)
{
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    GetSystemDate(&month, &day, &year);
    CVI_GetSystemTime(&hour, &minute, &second);
    snprintf(path, static_cast<size_t>(size), "%s.damaged-%04d%02d%02d-%02d%02d%02d", setup,
             year, month, day, hour, minute, second);
}

// A damaged settings file is set aside, never read and never overwritten; the backup that
// every save keeps takes its place, or, without one, the shipped defaults do (the copy of
// the defaults follows this step).
void Recover_damaged_settings()
{
    char setup[300];
    Setup_path(setup);
    if (Panelstate_Check_file(setup) >= 0)
        return;
    char damaged[340];
    Damaged_settings_path(setup, damaged, sizeof damaged);
    if (std::rename(setup, damaged) != 0) {
        std::remove(setup);
        damaged[0] = '\0';
    }
    char backup[320];
    snprintf(backup, sizeof backup, "%s%s", setup, Panelstate_backup_suffix);
    bool restored = Panelstate_Check_file(backup) == 1 && CVI_CopyFile(backup, setup) == 0;

    char text[900];
    const char *kept = damaged[0] != '\0' ? damaged : "(it could not be kept)";
    if (restored)
        snprintf(text, sizeof text,
                 "The settings file was damaged and has been kept as\n%s\nYour settings were "
                 "restored from the backup of the last save.", kept);
    else
        snprintf(text, sizeof text,
                 "The settings file was damaged and has been kept as\n%s\nThere is no usable "
                 "backup, so the default settings are used.", kept);
    MessagePopup("Settings Restored", text);
}
