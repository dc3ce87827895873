// The addresses of the service's pages the program opens in the browser and of the images it
// shows in the map pane: built here from the choices and the current location only, so each
// table of choices can be checked without a browser or a web engine. Every value is
// percent-encoded on its way in (Inet_Build_url_into); each answers the address's length, or
// -1 when there is none to form or it cannot be built whole, and then nothing is to be opened.
#include "feeds/feeds.h"

#include <cstdio>
#include <string>

#include "platform/inet.h"
#include "shared/shared_state.h"

namespace {

std::string Decimal(int value) { return std::to_string(value); }

// A position as the service's pages take it: six decimals.
std::string Degrees(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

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

}  // namespace

// ---- pages of the service, under the brand's base address

// An airport station (four characters) by today's date, a personal station by its id.
int Form_station_history_address(const char *station_id, char *address, int size)
{
    if (station_id[0] == '\0')
        return -1;
    if (Is_airport_station(station_id))
        return Inet_Build_url_into(address, size, BrandData.url_base,
                                   "history/airport/%s/%s/%s/%s/DailyHistory.html"
                                   "?FULLALMANAC=%s",
                                   {station_id, Decimal(Yyyy), Decimal(Month), Decimal(Day),
                                    station_id});
    return Inet_Build_url_into(address, size, BrandData.url_base,
                               "weatherstation/WXDailyHistory.asp?ID=%s", {station_id});
}

int Form_street_map_address(const StationData &station, char *address, int size)
{
    char lat[32], lon[32];
    std::snprintf(lat, sizeof lat, "%0.4f", static_cast<double>(station.lat));
    std::snprintf(lon, sizeof lon, "%0.4f", static_cast<double>(station.lon));
    return Inet_Build_url_into(address, size, Street_map_server,
                               "/maps/map.adp?latlongtype=decimal&latitude=%s&longitude=%s",
                               {lat, lon});
}

int Form_star_address(const StationData &station, char *address, int size)
{
    return Inet_Build_url_into(address, size, BrandData.url_base,
                               "sky/ShowSky.asp?TheLat=%s&TheLon=%s&TimeZoneName=%s",
                               {Degrees(station.lat), Degrees(station.lon), TZName});
}

// By state and city (blanks as '_'), else by international station.
int Form_forecast_page_address(char *address, int size)
{
    if (City[0] != '\0' && State[0] != '\0') {
        char city[sizeof City];
        std::snprintf(city, sizeof city, "%s", City);
        Blanks_to_underscores(city);
        return Inet_Build_url_into(address, size, BrandData.url_base,
                                   BrandData.url_base_includeus ? "US/%s/%s.html" : "%s/%s.html",
                                   {State, city});
    }
    if (International[0] != '\0')
        return Inet_Build_url_into(address, size, BrandData.url_base,
                                   "global/stations/%s.html", {International});
    return -1;
}

// ---- images of the map pane

int Form_map_address(const char *country, const char *region, const char *map_type,
                     int animate, char *address, int size)
{
    bool us = std::string(country) == "us";
    const char *place = us ? region : country;
    const char *form = animate ? "/data/640x480/2x%s_%s_anim.gif" : "/data/640x480/2x%s_%s.gif";
    // The jet stream of a region of the first country is animated without the "2x".
    if (us && animate && std::string(map_type) == "jt" && std::string(region) != "us")
        form = "/data/640x480/%s_%s_anim.gif";
    return Inet_Build_url_into(address, size, Map_server, form, {place, map_type});
}

int Form_radar_address(int kind, int animate, char *address, int size)
{
    switch (kind) {
    case Station_radar:
        return Inet_Build_url_into(address, size, Radar_server,
                                   animate ? Station_radar_animated : Station_radar_still,
                                   {Nexrad, Degrees(Lat), Degrees(Lon), City, State});
    case Regional_radar:
        return Inet_Build_url_into(address, size, Icon_server,
                                   animate ? "/data/640x480/2xradar%s_anim.gif"
                                           : "/data/640x480/2xradar%s.gif",
                                   {Radregion});
    case National_radar:
        return Inet_Build_url_into(address, size, Map_server,
                                   animate ? "/data/640x480/2xus_rd_anim.gif"
                                           : "/data/640x480/2xus_rd.gif",
                                   {});
    default:
        return -1;
    }
}

int Form_severe_address(int image, char *address, int size)
{
    if (image < 0 || image >= static_cast<int>(sizeof Severe_images / sizeof Severe_images[0]))
        return -1;
    return Inet_Build_url_into(address, size, Severe_images[image].server,
                               Severe_images[image].path, {});
}
