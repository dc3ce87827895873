// The advisory file: its code table, the parse into the description, the level and the
// advisory text box, the level icon and the tray's request to blink.
//
// A page as the service sends it (lines before the first type line are never shown):
//
//   <!-- advisories for Springfield, IL -->
//   WarningType:TOR
//   WarningDesc: Tornado Warning
//   WarningDate: 12:48 PM CDT on June 14
//   WarningSum: Tornado warning for Sangamon County until 1:15 PM CDT
//   WarningMsg:
//   <pre>
//   ...A TORNADO WARNING REMAINS IN EFFECT UNTIL 115 PM CDT FOR
//   </pre>
//   <p></p>
#include "alerts/alerts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/toolbox.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

const Warning_type_entry Warning_data[Warning_type_count] = {
    {"SPE", "Special Weather Statement", Level_green},
    {"WIN", "Winter Weather Statement", Level_green},
    {"TOR", "Tornado Warning", Level_red},
    {"TOW", "Tornado Watch", Level_amber},
    {"SEW", "Severe Thunderstorm Watch", Level_amber},
    {"FLO", "Flood Warning", Level_red},
    {"SVR", "Severe Weather Statement", Level_amber},
    {"REP", "Local Storm Report", Level_green},
    {"THU", "Severe Thunderstorm Warning", Level_red},
    {"HUR", "Local Hurricane Statement", Level_red},
    {"WRN", "Severe Thunderstorm Warning", Level_red},
    {"FOG", "Dense Fog Advisory", Level_yellow},
    {"WND", "High Wind Advisory", Level_yellow},
    {"WAT", "Flood Watch / Flood Statement", Level_amber},
    {"HEA", "Heat Advisory", Level_yellow},
    {"FIR", "Fire Weather Advisory", Level_yellow},
    {"HAI", "Small Hail", Level_yellow},
    {"BIG", "Big Hail", Level_yellow},
    {"LIG", "Lightning", Level_red},
    {"KIL", "Deaths or Injuries", Level_red},
    {"SNO", "Heavy Snow", Level_amber},
    {"TTT", "Tornado", Level_red},
    {"FFF", "Flooding", Level_red},
    {"WWW", "Wind Damage", Level_red},
    {"REC", "Record Report", Level_green},
    // kept in the table but never searched
    {"PUB", "Public Information Statement", Level_green},
    {"OTH", "Other", Level_green},
};

constexpr int Warning_line_size = 260;      // 259 characters and the 0; longer lines come in pieces

static void Show_description()
{
    SetCtrlVal(PanelStatus, Status_warning_display, Warning_description);
    if (PanelBalloon != 0)
        SetCtrlVal(PanelBalloon, Balloon_warning_display, Warning_description);
}

// The description grows by ",..." per further type line while that still fits.
static void Add_type(const Warning_type_entry &type)
{
    if (type.level > Warning_flag)
        Warning_flag = type.level;
    if (Warning_description[0] == '\0') {
        std::snprintf(Warning_description, sizeof Warning_description, "%s", type.description);
    } else if (std::strlen(Warning_description) + 4 < sizeof Warning_description) {
        std::strcat(Warning_description, ",...");
    }
}

// The first row in table order whose code stands anywhere in the line.
static const Warning_type_entry *Match_type(const char *line)
{
    for (int i = 0; i < Warning_types_searched; i++)
        if (std::strstr(line, Warning_data[i].code))
            return &Warning_data[i];
    return nullptr;
}

// A labelled value: the line less its key, untrimmed, when more than a blank and a line end.
static void Show_value(const char *line, int key_length, const char *label, std::string &text)
{
    if (static_cast<int>(std::strlen(line)) <= key_length)
        return;
    const char *value = line + key_length;
    if (std::strlen(value) <= 2)
        return;
    text += label;
    text += value;
}

// One line of the file, after the type lines have been seen, added to the box's text.
static void Show_line(char *line, std::string &text)
{
    if (std::strstr(line, "WarningMsg:")) {
        text += "Warning Message:\n";
    } else if (std::strstr(line, "<p></p>")) {
        return;
    } else if (std::strstr(line, "WarningDesc:")) {
        Show_value(line, std::strlen("WarningDesc:"), "Warning Description: ", text);
    } else if (std::strstr(line, "WarningDate:")) {
        Show_value(line, std::strlen("WarningDate:"), "Warning Date: ", text);
    } else if (std::strstr(line, "WarningSum:")) {
        Show_value(line, std::strlen("WarningSum:"), "Warning Summary: ", text);
    } else if (std::strstr(line, "</pre>") || std::strstr(line, "<pre>") ||
               std::strstr(line, "<!--")) {
        return;
    } else {
        RemoveSurroundingWhiteSpace(line);
        text += line;
        text += '\n';
    }
}

// Pages written with CRLF read like LF pages: the text box shows the same lines either way.
static void Drop_carriage_return(char *line)
{
    std::size_t length = std::strlen(line);
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
        line[length - 2] = '\n';
        line[length - 1] = '\0';
    }
}

// The box's whole text is built here and set in one call: a line appended at a time costs
// the window a layout per line, seconds for a page of many thousand lines.
static void Parse_lines(std::FILE *file, std::string &text)
{
    bool type_seen = false;
    char line[Warning_line_size];
    while (std::fgets(line, sizeof line, file)) {
        Drop_carriage_return(line);
        bool type_line = std::strstr(line, "WarningType:") != nullptr;
        if (type_line) {
            if (const Warning_type_entry *type = Match_type(line))
                Add_type(*type);
            type_seen = true;
        }
        if (!type_seen || type_line || std::strlen(line) <= 2)
            continue;
        Show_line(line, text);
    }
}

// The advisory file into the description, the level and the text box; the status bar and
// the balloon show the description. A file that cannot be opened leaves all three as they were.
static void Read_warning_file()
{
    char path[300];
    Warning_file_path(path, sizeof path);
    if (std::FILE *file = std::fopen(path, "r")) {
        Warning_description[0] = '\0';
        Warning_flag = Level_none;
        std::string text;
        Parse_lines(file, text);
        std::fclose(file);
        ResetTextBox(PanelWarning, Warning_text_display, text.c_str());
    }
    Show_description();
}

static void Show_no_advisories()
{
    std::snprintf(Warning_description, sizeof Warning_description, "No Advisories");
    ResetTextBox(PanelWarning, Warning_text_display, Warning_description);
    Show_description();
    Warning_flag = Level_none;
}

void Process_warning_data()
{
    Read_warning_file();
    if (Warning_sound_started == 0 || (Alarm_timer != 0 && Minute % Alarm_timer == 0)) {
        Warning_sound_started = 1;
        Play_warning(Warning_flag);
    }
    Update_warning_led();
}

void Update_warning_data()
{
    if (Process_warning_flag == 1) {
        Process_warning_data();
    } else {
        Show_no_advisories();
        Update_warning_led();
    }
}

void Show_warning_file()
{
    if (Process_warning_flag == 1)
        Read_warning_file();
    else
        Show_no_advisories();
    Update_warning_led();
}

void Update_warning_led()
{
    char path[400];
    std::snprintf(path, sizeof path, "%s/icons/%s", Directory_name, Level_icon_file(Warning_flag));
    DisplayImageFile(PanelStatus, Status_warning_icon_display, path);
    if (Warning_flag != Last_warning_flag) {
        int visible = 0;
        GetPanelAttribute(PanelMenu, ATTR_VISIBLE, &visible);
        Tray_flag = Warning_flag != Level_none && !visible ? 1 : 0;
        Last_warning_flag = Warning_flag;
    }
}

// A left click on a status-bar icon flips the value the icon holds and opens its view.
int Icon_click_opens_view(int panel, int control, int event, int view)
{
    if (event != EVENT_LEFT_CLICK)
        return 0;
    int value = 0;
    GetCtrlVal(panel, control, &value);
    SetCtrlVal(panel, control, !value);
    Menu = view;
    Shell.show_view();
    return 0;
}

int Warning_panel(int panel, int control, int event, void *, int, int)
{
    return Icon_click_opens_view(panel, control, event, View_warning);
}
