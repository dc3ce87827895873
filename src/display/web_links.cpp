// The buttons and menu items that open the service's and the maker's pages in the desktop's
// browser. Most pages are the brand's base address followed by a fixed path; every value
// put into an address is percent-encoded, and only web addresses are handed on.
#include "display/display.h"

#include <string>

#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/shell.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "shared/web_page.h"
#include "ui/menu_numbers.h"

namespace {

constexpr int Link_address_size = 2048;   // more than the longest base and values together

// A page under `server`: an address that cannot be built whole is not opened.
void Open_built_page(const char *server, const char *path_format,
                     std::initializer_list<std::string> values = {})
{
    char address[Link_address_size];
    if (Inet_Build_url_into(address, sizeof address, server, path_format, values) >= 0)
        Open_web_page(address);
}

void Open_service_page(const char *path_format, std::initializer_list<std::string> values = {})
{
    Open_built_page(BrandData.url_base, path_format, values);
}

// The severe-weather pages, by the value of the severe-weather ring.
const char *const Severe_pages[] = {"severe.asp", "severetoday.asp", "severetomorrow.asp",
                                    "stormreport.asp", "tropical/"};

}  // namespace

void Open_formed_page(int length, const char *address)
{
    if (length >= 0)
        Open_web_page(address);
}

void Open_velidor_link() { Open_built_page(Maker_home_server, "/"); }

void Velidor_menu(int, int, void *, int) { Open_velidor_link(); }

void Zirorurivade_menu(int, int, void *, int) { Open_web_page(Feed_server); }

int Velidor_link(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Open_velidor_link();
    return 0;
}

int Zirorurivade_link(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Open_service_page("severe.asp");
    return 0;
}

int Zirorurivade_warning_link(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    int page = -1;
    GetCtrlVal(PanelAlert, Alert_map_display, &page);
    if (page >= 0 && page < static_cast<int>(sizeof Severe_pages / sizeof Severe_pages[0]))
        Open_service_page(Severe_pages[page]);
    return 0;
}

int Zirorurivade_maps_link(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Open_service_page(BrandData.url_base_includeus ? "US/Region/US/Temperature.html"
                                                       : "US/Region/Temperature.html");
    return 0;
}

int Zirorurivade_radar_link(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Open_service_page("radar/map.asp");
    return 0;
}

int Radar_faq(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Open_service_page("radar/help.asp");
    return 0;
}

// The live station's history of today: an airport station (four characters) by date, a
// personal station by its id.
int Zirorurivade_station_link(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    const StationData *live = Live_row();
    if (!live)
        return 0;   // no station shown yet
    char address[Link_address_size];
    Open_formed_page(Form_station_history_address(live->id, address, sizeof address), address);
    return 0;
}

// The forecast of the current location: by state and city, else by international station.
int Zirorurivade_forecast_link(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    char address[Link_address_size];
    Open_formed_page(Form_forecast_page_address(address, sizeof address), address);
    return 0;
}

int Zirorurivade_star_link(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    const StationData *live = Live_row();
    if (!live)
        return 0;   // no station shown yet: no position to show the sky of
    char address[Link_address_size];
    Open_formed_page(Form_star_address(*live, address, sizeof address), address);
    return 0;
}

int Faq_callback(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Open_web_page(BrandData.url_faq);
    return 0;
}

// The live station's own page, as the feed gave it; anything but a web address stays shut.
int Sponsor_callback(int, int, int event, void *, int, int)
{
    const StationData *live = Live_row();
    if (event == EVENT_COMMIT && live)
        Open_web_page(live->url);
    return 0;
}
