// The CSV data file: data.csv holds one line of the live station's values for other
// programs, rewritten on the updates of the live view that fall on the chosen interval of
// minutes; its dialog keeps the interval and the folder (record Setup_csv of setup.bin).
#include "display/display.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "feeds/feeds.h"
#include "platform/log.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "shared/web_page.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Line_size = 4096;     // 41 fields of at most a few dozen characters each

// The observation's date and time, three fields each ("2012,06,09,00,00,00"); six empty
// fields while the row has had no observation time, so the line always has 41 fields.
int Observation_fields(char *line, const StationData &live)
{
    if (live.obs_month < 1)
        return std::snprintf(line, Line_size, ",,,,,");
    return std::snprintf(line, Line_size, "%i,%02d,%02d,%02d,%02d,%02d", live.obs_year,
                         live.obs_month, live.obs_day, live.obs_hour, live.obs_minute,
                         live.obs_second);
}

// Appends ",%0.*f" of the value with the decimals of the parameter's unit.
int Append_value(char *line, int used, int param, float value)
{
    return used + std::snprintf(line + used, Line_size - used, ",%0.*f", Param_prec(param),
                                static_cast<double>(value));
}

int Append_reserved(char *line, int used, int count)
{
    for (int i = 0; i < count; i++)
        used += std::snprintf(line + used, Line_size - used, ",-999");
    return used;
}

// The 41 fields: version, date (3), time (3), wind, gust, direction, -, humidity, -,
// temperature, pressure, -, -, rain rate, condition number, 9 x -, wind chill, -, heat index,
// dew point, 9 x -.
int Form_line(char *line, const StationData &live)
{
    int used = std::snprintf(line, Line_size, "%0.2f,", 1.01);
    used += Observation_fields(line + used, live);
    used = Append_value(line, used, Param_wind_speed, live.wind);
    used = Append_value(line, used, Param_wind_gust, live.gust);
    used = Append_value(line, used, Param_wind_direction, live.wind_dir * 45.0f);
    used = Append_reserved(line, used, 1);
    used = Append_value(line, used, Param_humidity, live.humidity);
    used = Append_reserved(line, used, 1);
    used = Append_value(line, used, Param_temperature, live.temp);
    used = Append_value(line, used, Param_barometer, live.pressure);
    used = Append_reserved(line, used, 2);
    used = Append_value(line, used, Param_rain_rate, live.precip_rate);
    used += std::snprintf(line + used, Line_size - used, ",%i", Ciconno);
    used = Append_reserved(line, used, 9);
    used = Append_value(line, used, Param_temperature, live.windchill);
    used = Append_reserved(line, used, 1);
    used = Append_value(line, used, Param_temperature, live.heat_index);
    used = Append_value(line, used, Param_temperature, live.dewpoint);
    return Append_reserved(line, used, 9);
}

// Folder joined with "data.csv"; empty when the whole path does not fit, and the folder is
// kept to tell why nothing is written. Another folder is told about afresh when it cannot be
// written either.
void Set_pathname(const char *folder)
{
    char previous[sizeof Create_csv_pathname];
    std::snprintf(previous, sizeof previous, "%s", Create_csv_pathname);
    char previous_long[sizeof Csv_long_folder];
    std::snprintf(previous_long, sizeof previous_long, "%s", Csv_long_folder);
    Csv_long_folder[0] = '\0';
    int length = std::snprintf(Create_csv_pathname, sizeof Create_csv_pathname, "%s/%s", folder,
                               "data.csv");
    if (length < 0 || length >= static_cast<int>(sizeof Create_csv_pathname)) {
        Create_csv_pathname[0] = '\0';
        std::snprintf(Csv_long_folder, sizeof Csv_long_folder, "%s", folder);
    }
    if (std::strcmp(previous, Create_csv_pathname) != 0 ||
        std::strcmp(previous_long, Csv_long_folder) != 0)
        Csv_failure_told = 0;
}

// The path of data.csv in a folder too long for it, for the messages: whole, never cut.
void Long_pathname(char *path, int size)
{
    std::snprintf(path, static_cast<std::size_t>(size), "%s/%s", Csv_long_folder, "data.csv");
}

constexpr const char *Too_long_reason = "its path is longer than 259 characters";

// The reason a write failed, in the words of the folder the user chose.
const char *Write_failure_reason(int error)
{
    switch (error) {
    case ENOENT: return "its folder does not exist";
    case ENOTDIR: return "its folder is a file, not a folder";
    default: return error != 0 ? std::strerror(error) : "it cannot be written";
    }
}

// A failed write leaves a trace line each time; the user, who chose the folder, is told once
// until a write works again.
void Report_csv_failure(const char *path, const char *reason)
{
    Log_Failure("display", path, reason);
    if (Csv_failure_told)
        return;
    Csv_failure_told = 1;
    char text[2 * sizeof Create_csv_pathname + 200];
    std::snprintf(text, sizeof text,
                  "The data file %s cannot be written: %s.\nChoose another folder in the "
                  "data file settings.", path, reason);
    MessagePopup("Data File Error", text);
}

// The line under the temporary name, then renamed over data.csv; 0 when done, else errno.
int Write_line(const char *line, int length)
{
    char temporary[sizeof Create_csv_pathname + 8];
    std::snprintf(temporary, sizeof temporary, "%s.new", Create_csv_pathname);
    errno = 0;
    std::FILE *file = std::fopen(temporary, "w");
    if (!file)
        return errno != 0 ? errno : EIO;
    bool written = std::fwrite(line, 1, length, file) == static_cast<std::size_t>(length);
    int error = written ? 0 : errno;
    bool closed = std::fclose(file) == 0;
    if (written && !closed)
        error = errno;
    if (written && closed && std::rename(temporary, Create_csv_pathname) == 0)
        return 0;
    if (error == 0)
        error = errno != 0 ? errno : EIO;
    std::remove(temporary);
    return error;
}

}  // namespace

// The line is written to a temporary file beside data.csv and renamed over it, so a reader
// finds the old line or the new one, never an empty or half-written file.
void Create_csv_file()
{
    if (Csv_file_timer <= 0 || Minute % Csv_file_timer != 0)
        return;
    if (Create_csv_pathname[0] == '\0') {
        // a folder whose path with data.csv does not fit: a write that cannot happen
        if (Csv_long_folder[0] != '\0') {
            char path[2 * sizeof Csv_long_folder];
            Long_pathname(path, sizeof path);
            Report_csv_failure(path, Too_long_reason);
        }
        return;
    }
    char line[Line_size];
    int length = Form_line(line, Live_station());
    if (length <= 0 || length >= Line_size)
        return;
    int error = Write_line(line, length);
    if (error != 0)
        Report_csv_failure(Create_csv_pathname, Write_failure_reason(error));
    else
        Csv_failure_told = 0;
}

void Get_csv_settings()
{
    GetCtrlVal(PanelCsv, Csv_timer_display, &Csv_file_timer);
    char folder[MAX_PATHNAME_LEN] = "";
    GetCtrlValSize(PanelCsv, Csv_folder_display, folder, sizeof folder);
    if (folder[0] == '\0') {
        Copy_field(folder, sizeof folder, Directory_csv);
        SetCtrlVal(PanelCsv, Csv_folder_display, folder);
    }
    Set_pathname(folder);
}

void Csv_menu_callback()
{
    if (PanelCsv > 0)
        return;
    PanelCsv = LoadPanel(0, "menu.uir", Uir_panel_csv);
    Recall_setup_record(PanelCsv, Setup_csv);
    Get_csv_settings();
}

void Csv_menu(int menuBar, int menuItem, void *callbackData, int panel)
{
    Csv_menu_callback();
    DisplayPanel(PanelCsv);
}

void Close_csv_callback()
{
    Get_csv_settings();
    Save_setup_record(PanelCsv, Setup_csv);
    PanelCsv = Discard_loaded_panel(PanelCsv);
}

int Close_csv(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2)
{
    if (event == EVENT_COMMIT)
        Close_csv_callback();
    return 0;
}

int Browse_createcsv(int panel, int control, int event, void *callbackData, int eventData1,
                     int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    char folder[MAX_PATHNAME_LEN] = "";
    if (DirSelectPopup(Directory_csv, "Save text file to (file path directory)", 1, 1, folder) ==
        0)
        return 0;
    Set_pathname(folder);
    SetCtrlVal(PanelCsv, Csv_folder_display, folder);
    return 0;
}

// Opens data.csv with the desktop's default application for it. The path is one quoted
// argument, a quote in it written as three (the way the command is split). When the folder's
// path is too long for data.csv, or no program can be started for it, a popup says so: a
// click that does nothing would look like success.
int Open_file(int panel, int control, int event, void *callbackData, int eventData1,
              int eventData2)
{
    if (event != EVENT_COMMIT)
        return 0;
    char text[2 * sizeof Create_csv_pathname + 200];
    if (Create_csv_pathname[0] == '\0') {
        if (Csv_long_folder[0] == '\0')
            return 0;
        char path[2 * sizeof Csv_long_folder];
        Long_pathname(path, sizeof path);
        std::snprintf(text, sizeof text,
                      "The data file %s cannot be opened: %s.\nChoose another folder in the "
                      "data file settings.", path, Too_long_reason);
        MessagePopup("Data File Error", text);
        return 0;
    }
    char command[3 * sizeof Create_csv_pathname + 16];   // every character a quote at worst
    int used = std::snprintf(command, sizeof command, "xdg-open \"");
    for (const char *c = Create_csv_pathname;
         *c != '\0' && used <= static_cast<int>(sizeof command) - 5; c++) {
        if (*c == '"') {
            std::memcpy(command + used, "\"\"\"", 3);
            used += 3;
        } else {
            command[used++] = *c;
        }
    }
    command[used++] = '"';
    command[used] = '\0';
    if (LaunchExecutable(command) != 0) {
        std::snprintf(text, sizeof text, "No program could be started to open\n%s",
                      Create_csv_pathname);
        MessagePopup("CSV File Error", text);
    }
    return 0;
}

int Csv_help(int panel, int control, int event, void *callbackData, int eventData1,
             int eventData2)
{
    if (event == EVENT_COMMIT)
        Open_web_page(Csv_help_page);
    return 0;
}
