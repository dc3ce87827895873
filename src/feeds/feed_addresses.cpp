// Every feed address the program forms, and beside each form the reader of what the program
// takes back out of it: the main feed's (and the search that stands in for it), a favourite
// station's, the advisory page's, the sponsor's brand file. Every value is percent-encoded on
// its way into an address and decoded on its way out; the '+' and '_' the program puts in
// place of blanks go through as they are.
#include "feeds/feeds.h"
#include "feeds/metar_parse.h"

#include <cstring>
#include <string>

#include "platform/inet.h"
#include "shared/shared_state.h"

// The first length characters of value with each "%XX" back to its byte, cut to the field.
static void Decode_percent(const char *value, std::size_t length, char *text, std::size_t size)
{
    if (size == 0)
        return;
    std::size_t n = 0;
    for (std::size_t i = 0; i < length && value[i] != '\0' && n + 1 < size; i++) {
        bool escaped = value[i] == '%' && i + 2 < length && Hex_digit(value[i + 1]) >= 0 &&
                       Hex_digit(value[i + 2]) >= 0;
        if (escaped) {
            text[n++] = static_cast<char>(Hex_digit(value[i + 1]) * 16 + Hex_digit(value[i + 2]));
            i += 2;
        } else {
            text[n++] = value[i];
        }
    }
    text[n] = '\0';
}

// The sponsor code as it goes into "client=": Sponsor_code keeps its line end as read.
static std::string Client_code()
{
    std::string code = Sponsor_code;
    const char *blanks = " \t\r\n\v\f";
    std::size_t first = code.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    std::size_t last = code.find_last_not_of(blanks);
    return code.substr(first, last - first + 1);
}

void Blanks_to_underscores(char *text)
{
    for (char *c = text; *c; c++)
        if (*c == ' ')
            *c = '_';
}

void Underscores_to_blanks(char *text)
{
    for (char *c = text; *c; c++)
        if (*c == '_')
            *c = ' ';
}

// An address that does not fit leaves the previous one: no address is ever cut.
static void Build_metar_str(const char *path_format, std::initializer_list<std::string> values)
{
    Inet_Build_url_into(Metar_str, sizeof Metar_str, Feed_server, path_format, values);
}

void Get_metar_string()
{
    if (Zip[0] != '\0') {
        Build_metar_str("/auto/velidor/%s?METAR=1&PWS=1&almanac=1&5DayFct=1&client=%s",
                        {Zip, Client_code()});
    } else if (City[0] != '\0' && State[0] != '\0') {
        Blanks_to_underscores(City);
        Build_metar_str("/auto/velidor/%s/%s.html?METAR=1&PWS=1&almanac=1&5DayFct=1&client=%s",
                        {State, City, Client_code()});
    } else if (International[0] != '\0') {
        Build_metar_str("/auto/velidor/global/stations/%s.html?METAR=1&PWS=1&5DayFct=1&client=%s",
                        {International, Client_code()});
    } else if (City[0] != '\0' && Country[0] != '\0') {
        Build_metar_str("/cgi-bin/locate/search?brand=velidor&query=%s,%s", {City, Country});
        New_location_flag = 1;
    }
}

int Form_search_address(const char *search, char *address, int size)
{
    return Inet_Build_url_into(address, size, Feed_server,
                               "/cgi-bin/locate/search?brand=velidor&query=%s", {search});
}

int Form_brand_address(char *address, int size)
{
    std::string code = Client_code();
    if (code.empty())
        return 0;
    return Inet_Build_url_into(address, size, Feed_server,
                               "/autoasp/velidor/brandprefs.php?brand=%s", {code});
}

bool Is_airport_station(const char *station_id) { return std::strlen(station_id) == 4; }

int Form_favourite_address(const char *station_id, char *address, int size)
{
    bool airport = Is_airport_station(station_id);
    if (Zip[0] != '\0') {
        return Inet_Build_url_into(address, size, Feed_server,
                                   airport ? "/auto/velidor/%s?METAR=1&STATION=%s"
                                           : "/auto/velidor/%s?PWS=1&PWSSTATION=%s",
                                   {Zip, station_id});
    }
    if (City[0] != '\0' && State[0] != '\0') {
        char city[sizeof City];
        std::memcpy(city, City, sizeof city);
        Blanks_to_underscores(city);
        return Inet_Build_url_into(address, size, Feed_server,
                                   airport ? "/auto/velidor/%s/%s.html?METAR=1&STATION=%s"
                                           : "/auto/velidor/%s/%s.html?PWS=1&PWSSTATION=%s",
                                   {State, city, station_id});
    }
    if (International[0] != '\0') {
        return Inet_Build_url_into(address, size, Feed_server,
                                   // the station named, as in the other forms: an
                                   // international feed carries several airports
                                   airport ? "/auto/velidor/global/stations/%s.html?METAR=1&STATION=%s"
                                           : "/auto/velidor/global/stations/%s.html?PWS=1&PWSSTATION=%s",
                                   {International, station_id});
    }
    return -1;
}

// The advisory page of the current location; the same three forms as a favourite's.
int Form_warning_address(char *address, int size)
{
    if (Zip[0] != '\0')
        return Inet_Build_url_into(address, size, Feed_server, "/auto/velidor/%s?Warning=1",
                                   {Zip});
    if (City[0] != '\0' && State[0] != '\0') {
        char city[sizeof City];
        std::memcpy(city, City, sizeof city);
        Blanks_to_underscores(city);
        return Inet_Build_url_into(address, size, Feed_server,
                                   "/auto/velidor/%s/%s.html?Warning=1", {State, city});
    }
    if (International[0] != '\0')
        return Inet_Build_url_into(address, size, Feed_server,
                                   "/auto/velidor/global/stations/%s.html?Warning=1",
                                   {International});
    return -1;
}

// ---- a favourite's address read back

void Station_of_address(const char *address, char *station, std::size_t size)
{
    station[0] = '\0';
    const char *key = std::strstr(address, "PWSSTATION=");
    if (key) {
        key += std::strlen("PWSSTATION=");
    } else {
        for (const char *p = std::strstr(address, "STATION="); p; p = std::strstr(p + 1, "STATION=")) {
            if (p > address && (p[-1] == '?' || p[-1] == '&')) {
                key = p + std::strlen("STATION=");
                break;
            }
        }
    }
    if (!key)
        return;
    Decode_percent(key, std::strcspn(key, "&#"), station, size);
}

// One path segment of an address, decoded and cut to the field: up to the next '/', '?',
// '#' or blank, less a ".html" that ends it. The end of the segment.
static const char *Read_segment(const char *text, char *field, std::size_t size)
{
    std::size_t n = std::strcspn(text, "/?# \t\r\n");
    std::size_t length = n;
    if (length >= 5 && std::memcmp(text + length - 5, ".html", 5) == 0)
        length -= 5;
    Decode_percent(text, length, field, size);
    return text + n;
}

// The address is read from "/auto/velidor/" on, so favourites kept under another server
// setting still work. The path segments are read whole and decoded before they are cut to
// their fields, so an escape is never split.
int Read_favourite_location(const char *address, Favourite_location &location)
{
    location = Favourite_location{};
    const char *path = std::strstr(address, "/auto/velidor/");
    if (!path)
        return Location_none;
    path += std::strlen("/auto/velidor/");
    if (std::strstr(address, "global/stations")) {
        const char *station = std::strstr(path, "global/stations/");
        if (!station)
            return Location_none;
        Read_segment(station + std::strlen("global/stations/"), location.international,
                     sizeof location.international);
        return location.international[0] != '\0' ? Location_international : Location_none;
    }
    if (std::strstr(address, ".html")) {
        const char *rest = Read_segment(path, location.state, sizeof location.state);
        if (*rest == '/')
            Read_segment(rest + 1, location.city, sizeof location.city);
        return Location_city;
    }
    Read_segment(path, location.zip, sizeof location.zip);
    return Location_zip;
}
