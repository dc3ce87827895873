// The sounds of the settings: the default files, the advisory level's sound, the test and
// browse buttons of the alarm panel.
#include "alerts/alerts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/toolbox.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

void Default_sound_path(char *path, int size)
{
    std::snprintf(path, size, "%s/sounds/chirp.wav", Directory_name);
}

// The ".wav" test is made on a lower-cased copy: "ALARM.WAV" is a sound too, and the path
// itself keeps its case, which names the file on this system.
bool Sound_setting_is_wav(const char *path)
{
    char lower[Sound_path_size];
    std::snprintf(lower, sizeof lower, "%s", path);
    StringLowerCase(lower);
    return std::strstr(lower, ".wav") != nullptr;
}

// A sound file is played, anything else started as a program.
void Play_sound_setting(const char *path)
{
    if (Sound_setting_is_wav(path))
        CVI_PlaySound(path);
    else
        LaunchExecutable(path);
}

void Play_warning(int level)
{
    if (level < Level_green || level > Max_warning_level)
        return;
    if (Alarm_on[level] == 0 || Alarm_wsoundfile[level][0] == '\0')
        return;
    Play_sound_setting(Alarm_wsoundfile[level]);
}

static int Index_of(const int *table, int count, int control)
{
    for (int i = 1; i <= count; i++)
        if (table[i] == control)
            return i;
    return 0;
}

// Sounds the level's file as typed, whether or not the level is switched on.
int Test_alarm(int, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    int level = Index_of(Alarm_test_display, Max_warning_level, control);
    if (level == 0)
        return 0;
    GetCtrlValSize(PanelAlarm, Alarm_wsoundfile_display[level], Alarm_wsoundfile[level],
                   Sound_path_size);
    if (Alarm_wsoundfile[level][0] != '\0')
        Play_sound_setting(Alarm_wsoundfile[level]);
    return 0;
}

// A chosen file goes into the setting and its control; nothing else is read or run again.
static void Choose_sound(int control, char *setting)
{
    char folder[300];
    std::snprintf(folder, sizeof folder, "%s/sounds", Directory_name);
    char chosen[MAX_PATHNAME_LEN] = "";
    if (FileSelectPopup(folder, "*.wav", "*.wav", "wav file", VAL_LOAD_BUTTON, 0, 0, 1, 0,
                        chosen) == VAL_NO_FILE_SELECTED)
        return;
    std::snprintf(setting, Sound_path_size, "%s", chosen);
    SetCtrlVal(PanelAlarm, control, setting);
}

int Wbrowse_alarm(int, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    int level = Index_of(Alarm_wbrowse_display, Max_warning_level, control);
    if (level != 0)
        Choose_sound(Alarm_wsoundfile_display[level], Alarm_wsoundfile[level]);
    return 0;
}

int Browse_sound(int, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    int alarm_no = Index_of(Alarm_browse_display, Max_alarms, control);
    if (alarm_no != 0)
        Choose_sound(Alarm_soundfile_display[alarm_no], Alarm_soundfile[alarm_no]);
    return 0;
}
