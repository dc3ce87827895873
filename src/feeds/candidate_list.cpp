// The list of candidate cities an ambiguous search brings, and the choice of one of them.
//
// The candidates in metar.txt, numbered from 0 in file order:
//   RESULTS=list
//   DB.0.city.underscore=Springfield
//   DB.0.city=Springfield
//   DB.0.state=IL
//   DB.0.country=US
//   DB.0.zip=62701
//   DB.0.wmo=99999
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {


// "DB.<n>." at the start of line: the record number, or -1 when the line has none. rest
// points after the prefix's dot.
int Record_number(const char *line, const char **rest)
{
    if (std::strncmp(line, "DB.", 3) != 0)
        return -1;
    char *end = nullptr;
    long number = std::strtol(line + 3, &end, 0);
    if (end == line + 3 || *end != '.' || number < 0 || number > 1000000)
        return -1;
    *rest = end + 1;
    return static_cast<int>(number);
}

// The value of "DB.<n>.<key>" (key ends in '='): the word after it, cut to the field. false,
// and the field untouched, when the line is not of that form or has no word there.
bool Record_value(const char *line, const char *key, char *field, std::size_t size)
{
    const char *rest = nullptr;
    if (Record_number(line, &rest) < 0)
        return false;
    std::size_t key_length = std::strlen(key);
    if (std::strncmp(rest, key, key_length) != 0)
        return false;
    const char *word = rest + key_length;
    while (*word && std::isspace(static_cast<unsigned char>(*word)))
        word++;
    std::size_t length = 0;
    while (word[length] && !std::isspace(static_cast<unsigned char>(word[length])))
        length++;
    if (length == 0)
        return false;
    if (length >= size)
        length = size - 1;
    std::memcpy(field, word, length);
    field[length] = '\0';
    return true;
}

void Show_on_settings_panel(int control, const char *text)
{
    SetCtrlVal(PanelSettings, control, text);
}

FILE *Open_metar_file()
{
    char path[sizeof Directory_data + 16];
    std::snprintf(path, sizeof path, "%s/metar.txt", Directory_data);
    return std::fopen(path, "r");
}

}  // namespace

void Generate_list_data()
{
    if (PanelList <= 0)
        PanelList = LoadPanel(0, "menu.uir", Uir_panel_list);
    ClearListCtrl(PanelList, List_city_display);
    DisplayPanel(PanelList);

    FILE *file = Open_metar_file();
    if (!file)
        return;
    // The working texts carry over from candidate to candidate: a candidate without a state
    // line shows the state of the one before it.
    char city[sizeof City] = "";
    char state[sizeof State] = "";
    char country[sizeof Country] = "";
    int k = 0;
    char line[Feed_line_size];
    while (std::fgets(line, sizeof line, file)) {
        if (std::strstr(line, ".city.underscore=")) {
            if (Record_value(line, "city.underscore=", city, sizeof city))
                Underscores_to_blanks(city);
        } else if (std::strstr(line, ".state=")) {
            std::snprintf(state, sizeof state, "--");
            Record_value(line, "state=", state, sizeof state);
        } else if (std::strstr(line, ".country=")) {
            std::snprintf(country, sizeof country, "--");
            Record_value(line, "country=", country, sizeof country);
            char label[sizeof city + sizeof state + sizeof country + 40];
            std::snprintf(label, sizeof label, "%-30s%-3s%-3s", city, state, country);
            InsertListItem(PanelList, List_city_display, -1, label, k);
            k++;
        }
    }
    std::fclose(file);
}

// A field of the chosen candidate: its value, or empty when the line has none or holds the
// service's "none" mark (none may be null); shown on the settings panel when it is loaded.
static void Take_field(const char *line, const char *key, char *field, std::size_t size,
                       const char *none, int control)
{
    field[0] = '\0';
    Record_value(line, key, field, size);
    if (none && std::strncmp(field, none, std::strlen(none)) == 0)
        field[0] = '\0';
    Show_on_settings_panel(control, field);
}

// One line of the chosen candidate. true when it ended the choice (its ".wmo=" line).
static bool Take_candidate_line(const char *line)
{
    if (std::strstr(line, ".city=")) {
        Take_field(line, "city=", City, sizeof City, nullptr, Settings_city_display);
    } else if (std::strstr(line, ".state=")) {
        Take_field(line, "state=", State, sizeof State, nullptr, Settings_state_display);
    } else if (std::strstr(line, ".country=")) {
        Country[0] = '\0';
        Record_value(line, "country=", Country, sizeof Country);
        if (std::strcmp(Country, "US") != 0) {
            Zip[0] = '\0';
            State[0] = '\0';
        }
    } else if (std::strstr(line, ".zip=")) {
        Take_field(line, "zip=", Zip, sizeof Zip, "00000", Settings_zip_display);
    } else if (std::strstr(line, ".wmo=")) {
        Take_field(line, "wmo=", International, sizeof International, "99999",
                   Settings_international_display);
        Find_location_flag = 1;
        Get_metar_string();
        Update_metar();
        return true;
    }
    return false;
}

int Close_list(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Search_location_flag = 0;
    int k = -1;
    GetCtrlIndex(PanelList, List_city_display, &k);
    PanelList = Discard_loaded_panel(PanelList);

    FILE *file = Open_metar_file();
    if (!file)
        return 0;
    char line[Feed_line_size];
    while (std::fgets(line, sizeof line, file)) {
        const char *rest = nullptr;
        if (k < 0 || Record_number(line, &rest) != k)
            continue;
        if (Take_candidate_line(line))
            break;
    }
    std::fclose(file);
    return 0;
}

int Cancel_list(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    PanelList = Discard_loaded_panel(PanelList);
    Find_location_flag = 0;
    Search_location_flag = 0;
    Go_home_function();
    return 0;
}
