// The location settings dialog: the home location the user enters, copied into the current
// location, and kept as record Setup_settings of setup.bin.
#include "feeds/feeds.h"

#include <cstdio>

#include "platform/shell.h"
#include "platform/toolbox.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "shared/web_page.h"
#include "ui/menu_numbers.h"

// A text control into a field: cut to the field, then trimmed.
static void Read_text(int control, char *field, std::size_t size)
{
    field[0] = '\0';
    GetCtrlValSize(PanelSettings, control, field, size);
    RemoveSurroundingWhiteSpace(field);
}

static void Copy_home_into_current()
{
    Copy_field(City, sizeof City, Local_city);
    Copy_field(State, sizeof State, Local_state);
    Copy_field(Zip, sizeof Zip, Local_zip);
    Copy_field(International, sizeof International, Local_international);
    Get_metar_string();
}

void Get_location_settings()
{
    Read_text(Settings_city_display, Local_city, sizeof Local_city);
    Blanks_to_underscores(Local_city);
    Read_text(Settings_state_display, Local_state, sizeof Local_state);
    Read_text(Settings_zip_display, Local_zip, sizeof Local_zip);
    Read_text(Settings_international_display, Local_international, sizeof Local_international);

    GetCtrlVal(PanelSettings, Settings_lock_display, &Lock_lon_lat);
    SetCtrlAttribute(PanelSettings, Settings_lon_display, ATTR_DIMMED, Lock_lon_lat);
    SetCtrlAttribute(PanelSettings, Settings_lat_display, ATTR_DIMMED, Lock_lon_lat);

    GetCtrlVal(PanelSettings, Settings_lon_display, &Local_lon);
    GetCtrlVal(PanelSettings, Settings_lat_display, &Local_lat);
    if (Local_lon == 0.0f && Local_lat == 0.0f) {
        // No position entered: the one the home feed gave becomes the home position. While
        // another place is shown its position is that place's, and the home position stays
        // unset until a home feed gives it.
        if (Home_flag == 0) {
            Copy_home_into_current();
            return;
        }
        Local_lat = Lat;
        Local_lon = Lon;
        SetCtrlVal(PanelSettings, Settings_lon_display, static_cast<double>(Local_lon));
        SetCtrlVal(PanelSettings, Settings_lat_display, static_cast<double>(Local_lat));
    } else {
        Lat = Local_lat;
        Lon = Local_lon;
    }
    Copy_home_into_current();
}

int Settings_menu_callback()
{
    if (PanelSettings > 0)
        return 0;
    PanelSettings = LoadPanel(0, "menu.uir", Uir_panel_settings);
    int result = Recall_setup_record(PanelSettings, Setup_settings);
    Get_location_settings();
    return result;
}

void Settings_menu(int, int, void *, int)
{
    Settings_menu_callback();
    DisplayPanel(PanelSettings);
}

int Close_settings(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Get_location_settings();
    if (City[0] == '\0' && Zip[0] == '\0' && International[0] == '\0') {
        MessagePopup("Home Location", "Home location not defined. Please enter a location.");
        return -1;
    }
    Save_setup_record(PanelSettings, Setup_settings);
    PanelSettings = Discard_loaded_panel(PanelSettings);
    return 0;
}

void Location_update_callback()
{
    Get_location_settings();
    Shell.update_all();
}

int Location_callback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Home_flag = 0;
    Find_location_flag = 1;
    Location_update_callback();
    return 0;
}

int Zone_callback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Home_flag = 1;
    Get_location_settings();
    int month = 0, day = 0, year = 0;
    GetSystemDate(&month, &day, &year);
    Shell.show_sun_moon(year, month, day);
    // the stations' distances follow the new position without a download
    Process_metar_data();
    return 0;
}

int Lock_callback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Get_location_settings();
    return 0;
}

int Lock_help(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    MessagePopup("Lock Long/Lat",
                 "Locking the Longitude and Latitude allows you to enter your exact longitude "
                 "and latitude. Otherwise, the program will calculate it for you.\nEntering a "
                 "zip code provides a more accurate long. and lat. then entering a city and "
                 "state, since cities can contain several zip codes.");
    return 0;
}

int International_stations(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    char address[300];
    std::snprintf(address, sizeof address, "%sabout/faq/international_cities.asp",
                  BrandData.url_base);
    Open_web_page(address);
    return 0;
}
