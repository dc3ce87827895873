// The radar view (station, regional or national radar, still or animated) and the
// severe-weather view (one of five images), both shown in the map pane.
#include "display/display.h"


#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Radar_address_size = 1024;

// The address of the radar kind chosen, or false when there is none to request.
bool Radar_address(char *address, int size)
{
    if (Radar == Station_radar && !Image_code_usable(Code_radar_site, Nexrad))
        return false;
    if (Radar == Regional_radar && !Image_code_usable(Code_radar_region, Radregion))
        return false;
    return Form_radar_address(Radar, Animate_radar, address, size) >= 0;
}

}  // namespace

void Get_radar()
{
    GetCtrlVal(PanelRadar, Radar_type_display, &Radar);
    GetCtrlVal(PanelRadar, Radar_animate_display, &Animate_radar);
    GetCtrlValSize(PanelRadar, Radar_region_display, Radregion, sizeof Radregion);
    GetCtrlValSize(PanelRadar, Radar_nexrad_display, Nexrad, sizeof Nexrad);
}

void Update_nexrad(int reload)
{
    int visible = 0;
    GetPanelAttribute(PanelMenu, ATTR_VISIBLE, &visible);
    if (!visible)
        return;
    Get_radar();
    char address[Radar_address_size];
    // A refused code loads nothing and leaves the browser as it is: hidden after a choice,
    // so that no image of another view or radar kind stands in for this one.
    if (!Radar_address(address, sizeof address))
        return;
    Update_web_image(reload, address);
}

int Radar_callback(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    Set_map_browser_visible(0);
    Update_nexrad(0);
    return 0;
}

void Severe_map_update()
{
    int image = -1;
    GetCtrlVal(PanelAlert, Alert_map_display, &image);
    char address[Radar_address_size];
    if (Form_severe_address(image, address, sizeof address) < 0)
        return;
    Update_web_image(0, address);
}

int Severe_callback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Severe_map_update();
    return 0;
}
