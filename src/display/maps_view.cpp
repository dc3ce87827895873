// The maps view: one weather map of the service, still or animated, chosen by country,
// region (first country only) and map type; the map-type list follows the country and
// whether the region is Alaska.
#include "display/display.h"

#include <cstring>
#include <string>

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

const Map_type_entry Map_types_us[16] = {
    {"Temperature", "st"}, {"Windchill", "wc"},       {"Heat Index", "hi"},
    {"Humidity", "rh"},    {"Dew Point", "dp"},       {"UV", "uv"},
    {"Wind", "ws"},        {"Jet Stream", "jt"},      {"Radar", "rd"},
    {"Visibility", "vs"},  {"Visibility Sat", "vi"},  {"Infrared Sat", "ir"},
    {"Fronts", "sf"},      {"Snow", "snow"},          {"Air Quality", "ozone"},
    {"Flu", "flu"},
};
const Map_type_entry Map_types_world[8] = {
    {"Temperature", "st"}, {"Windchill", "wc"}, {"Heat Index", "hi"}, {"Humidity", "rh"},
    {"Dew Point", "dp"},   {"Wind", "ws"},      {"Jet Stream", "jt"}, {"Visibility", "vs"},
};
const Map_type_entry Map_types_alaska[11] = {
    {"Temperature", "st"}, {"Windchill", "wc"},  {"Heat Index", "hi"},     {"Humidity", "rh"},
    {"Dew Point", "dp"},   {"UV", "uv"},         {"Wind", "ws"},           {"Jet Stream", "jt"},
    {"Visibility", "vs"},  {"Visibility Sat", "vi"}, {"Snow", "snow"},
};
const Map_type_entry Map_types_us_regions[15] = {
    {"Temperature", "st"}, {"Windchill", "wc"},      {"Heat Index", "hi"},
    {"Humidity", "rh"},    {"Dew Point", "dp"},      {"UV", "uv"},
    {"Wind", "ws"},        {"Jet Stream", "jt"},     {"Radar", "rd"},
    {"Visibility", "vs"},  {"Visibility Sat", "vi"}, {"Fronts", "sf"},
    {"Snow", "snow"},      {"Air Quality", "ozone"}, {"Flu", "flu"},
};

namespace {

constexpr int Map_address_size = 1024;

template <int N> void Fill_map_types(const Map_type_entry (&list)[N])
{
    ClearListCtrl(PanelMaps, Maps_type_display);
    for (const Map_type_entry &entry : list)
        InsertListItem(PanelMaps, Maps_type_display, -1, entry.label, entry.map_code);
}

bool Is(const char *code, const char *wanted) { return std::strcmp(code, wanted) == 0; }

// Some maps exist only as still images: UV and snow everywhere, and the jet stream, fronts
// and air quality outside the first country.
bool Map_has_no_animation()
{
    const char *first_country_only[] = {"jt", "sf", "ozone"};
    if (Is(Maptype, "uv") || Is(Maptype, "snow"))
        return true;
    if (Country_ix != 0)
        for (const char *code : first_country_only)
            if (Is(Maptype, code))
                return true;
    return false;
}

bool Map_codes_usable()
{
    if (!Image_code_usable(Code_map, Maptype))
        return false;
    if (!Is(Country, "us"))
        return Image_code_usable(Code_country, Country);
    return Image_code_usable(Code_region, Region);
}

}  // namespace

void Get_map()
{
    GetCtrlValSize(PanelMaps, Maps_type_display, Maptype, sizeof Maptype);
    GetCtrlValSize(PanelMaps, Maps_region_display, Region, sizeof Region);
    GetCtrlValSize(PanelMaps, Maps_country_display, Country, sizeof Country);
    GetCtrlVal(PanelMaps, Maps_animate_display, &Animate_maps);
    GetCtrlIndex(PanelMaps, Maps_country_display, &Country_ix);
    // Regions belong to the first country only.
    SetCtrlAttribute(PanelMaps, Maps_region_display, ATTR_DIMMED, Country_ix != 0);
}

void Update_map(int reload)
{
    int visible = 0;
    GetPanelAttribute(PanelMenu, ATTR_VISIBLE, &visible);
    if (!visible)
        return;
    // A refused code loads nothing and leaves the browser as it is: hidden after a choice,
    // so that no image of another view stands in for this one.
    if (!Map_codes_usable())
        return;
    char address[Map_address_size];
    if (Form_map_address(Country, Region, Maptype, Animate_maps, address, sizeof address) < 0)
        return;
    Update_web_image(reload, address);
}

int Country_callback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Get_map();
    if (Country_ix == 0)
        Fill_map_types(Map_types_us);
    else
        Fill_map_types(Map_types_world);
    Set_map_browser_visible(0);
    Get_map();
    Update_map(0);
    return 0;
}

int Region_callback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Get_map();
    if (Is(Region, "ak")) {
        Alaska_list_flag = 1;
        Fill_map_types(Map_types_alaska);
        Get_map();
    } else if (Alaska_list_flag == 1) {
        Alaska_list_flag = 0;
        Fill_map_types(Map_types_us_regions);
        Get_map();
    }
    Set_map_browser_visible(0);
    Update_map(0);
    return 0;
}

int Map_callback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Get_map();
    if (Animate_maps && Map_has_no_animation()) {
        MessagePopup("Animation", "Animation Feature not available");
        Animate_maps = 0;
        SetCtrlVal(PanelMaps, Maps_animate_display, 0);
    }
    Set_map_browser_visible(0);
    Update_map(0);
    return 0;
}
