// The radar view (station, regional or national radar, still or animated) and the
// severe-weather view (one of five images), both shown in the map pane.
#include "display/display.h"

#include <cstdio>
#include <string>

#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Radar_address_size = 1024;
constexpr int Station_radar = 0;
constexpr int Regional_radar = 1;
constexpr int National_radar = 2;

// The still station radar asks for one frame with an empty scale, the animated one for six.
const char *const Station_radar_still =
    "/cgi-bin/radar/nids?station=%s&brand=zr&num=1&delay=15&type=N0R&frame=0&scale="
    "&noclutter=1&lat=%s&lon=%s&label=%s,+%s";
const char *const Station_radar_animated =
    "/cgi-bin/radar/nids?station=%s&brand=zr&num=6&delay=50&type=N0R&frame=0&scale=1"
    "&noclutter=1&lat=%s&lon=%s&label=%s,+%s";

struct Severe_image {
    const char *server;             // one of the host settings
    const char *path;
};

// By the value of the severe-weather ring.
const Severe_image Severe_images[] = {
    {Feed_server, "/data/severe/current_severe_nosponsor.gif"},
    {Map_server, "/data/severe/today_severeforecast.gif"},
    {Map_server, "/data/severe/tomorrow_severeforecast.gif"},
    {Feed_server, "/data/severe/current_REP_nosponsor.gif"},
    {Map_server, "/data/images/tropical.gif"},
};

std::string Degrees(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The address of the radar kind chosen, or false when there is none to request.
bool Radar_address(char *address, int size)
{
    switch (Radar) {
    case Station_radar:
        if (!Image_code_usable(Code_radar_site, Nexrad))
            return false;
        return Inet_Build_url_into(address, size, Radar_server,
                                   Animate_radar ? Station_radar_animated : Station_radar_still,
                                   {Nexrad, Degrees(Lat), Degrees(Lon), City, State}) >= 0;
    case Regional_radar:
        if (!Image_code_usable(Code_radar_region, Radregion))
            return false;
        return Inet_Build_url_into(address, size, Icon_server,
                                   Animate_radar ? "/data/640x480/2xradar%s_anim.gif"
                                                 : "/data/640x480/2xradar%s.gif",
                                   {Radregion}) >= 0;
    case National_radar:
        return Inet_Build_url_into(address, size, Map_server,
                                   Animate_radar ? "/data/640x480/2xus_rd_anim.gif"
                                                 : "/data/640x480/2xus_rd.gif",
                                   {}) >= 0;
    default:
        return false;
    }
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
    GetPanelAttribute(PanelMenu, ATTR_VISIBLE, &VisibleState);
    if (!VisibleState)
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
    if (image < 0 || image >= static_cast<int>(sizeof Severe_images / sizeof Severe_images[0]))
        return;
    char address[Radar_address_size];
    if (Inet_Build_url_into(address, sizeof address, Severe_images[image].server,
                            Severe_images[image].path, {}) < 0)
        return;
    Update_web_image(0, address);
}

int Severe_callback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Severe_map_update();
    return 0;
}
