// The city search: the user's text goes to the service's search address, and the home button
// brings the home location back.
#include "feeds/feeds.h"

#include <cstdio>
#include <cstdlib>

#include "platform/toolbox.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

void Update_location_callback()
{
    Home_flag = 0;
    Fav_callback_flag = 0;          // a favourite picked earlier no longer applies
    RemoveSurroundingWhiteSpace(Search_location);

    // A text that begins with a non-zero number is a ZIP code, taken whole before its blanks
    // become '+'. Only the search text goes to the service, so a longer one is cut to the
    // field: the query still carries all of it.
    if (std::strtol(Search_location, nullptr, 10) != 0)
        Copy_field(Zip, sizeof Zip, Search_location);
    else
        Zip[0] = '\0';
    SetCtrlVal(PanelSettings, Settings_zip_display, Zip);

    for (char *c = Search_location; *c; c++)
        if (*c == ' ' || *c == ',')
            *c = '+';

    State[0] = '\0';
    SetCtrlVal(PanelSettings, Settings_state_display, State);
    City[0] = '\0';
    SetCtrlVal(PanelSettings, Settings_city_display, City);

    Find_location_flag = 1;
    Search_location_flag = 1;
    Get_metar_string();
    Update_metar();
}

int Get_weather(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // Cancel leaves everything as it was: the prompt empties its buffer on cancel, and a
    // search for nothing would throw away the location shown.
    char typed[sizeof Search_location] = "";
    if (PromptPopup("Find Weather",
                    "Find the Weather for any\nCity, State or ZIP Code, or\nAirport Code or "
                    "Country\nExamples:\nPhoenix, AZ\n85048\nKPHX\nUnited Kingdom",
                    typed, sizeof typed - 1) < 0)
        return 0;
    std::snprintf(Search_location, sizeof Search_location, "%s", typed);
    Update_location_callback();
    return 0;
}

int Find_location(int panel, int control, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Search_location[0] = '\0';
    GetCtrlValSize(panel, control, Search_location, sizeof Search_location);
    Update_location_callback();
    return 0;
}

void Go_home_function()
{
    SetCtrlIndex(PanelLive, Live_fav_list_display, 0);
    // Going home ends a search or a lookup under way: its answer no longer concerns what is
    // shown, and a pending search would keep asking for its address on every tick.
    Search_location_flag = 0;
    Find_location_flag = 0;
    Home_flag = 1;
    Fav_callback_flag = 0;
    std::snprintf(City, sizeof City, "%s", Local_city);
    std::snprintf(State, sizeof State, "%s", Local_state);
    std::snprintf(Zip, sizeof Zip, "%s", Local_zip);
    std::snprintf(International, sizeof International, "%s", Local_international);
    Lat = Local_lat;
    Lon = Local_lon;
    Get_metar_string();
}

int Go_home(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Go_home_function();
    Shell.update_all();
    return 0;
}
