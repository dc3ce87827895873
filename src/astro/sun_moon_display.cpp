// The live station's sun-and-moon line: runs the three computations for the live row and
// writes the six controls of the live panel.
#include "astro/astro.h"

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

#include <cstdio>
#include <initializer_list>

char Sunrise[20];
char Sunset[20];
char Moonrise[20];
char Moonset[20];
double Cphase;
double Moonphase;
int M8;
int W8;

void Reset_astro_state()
{
    for (char *text : {Sunrise, Sunset, Moonrise, Moonset})
        text[0] = '\0';
    Cphase = Moonphase = 0;
    M8 = W8 = 0;
}

namespace {

// The position and zone of the live row, used as they stand (zeros before the first parse).
Astro_place Live_place()
{
    const StationData &live = Live_station();
    return Astro_place{live.lat, live.lon, live.tz_hours};
}

}  // namespace

// One body's search over the live station's day; M8 and W8 say which events it found.
static Horizon_events Search_live_day(Horizon_events (*search)(const Astro_place &, int, int, int),
                                      int year, int month, int day)
{
    const Horizon_events events = search(Live_place(), year, month, day);
    M8 = events.rise_found;
    W8 = events.set_found;
    return events;
}

void Calc_sunrise_sunset(int year, int month, int day)
{
    Sun_event_texts(Search_live_day(Search_sun_events, year, month, day), Time_format, Sunrise,
                    Sunset);
}

void Calc_moonrise_moonset(int year, int month, int day)
{
    Moon_event_texts(Search_live_day(Search_moon_events, year, month, day), Time_format,
                     Moonrise, Moonset);
}

void Calc_sun_moon(int year, int month, int day)
{
    Calc_sunrise_sunset(year, month, day);
    Calc_moonrise_moonset(year, month, day);
    Calculate_moon_phase();

    char illuminated[20];
    std::snprintf(illuminated, sizeof illuminated, "%0.0f%%", 100 * Cphase);

    SetCtrlVal(PanelLive, Live_sunrise_display, Sunrise);
    SetCtrlVal(PanelLive, Live_sunset_display, Sunset);
    SetCtrlVal(PanelLive, Live_moonrise_display, Moonrise);
    SetCtrlVal(PanelLive, Live_moonset_display, Moonset);
    SetCtrlVal(PanelLive, Live_moon_age_display, Moon_age_display_days(Moonphase));
    SetCtrlVal(PanelLive, Live_moon_illum_display, illuminated);
}
