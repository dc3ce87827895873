// The main window's title: a one-line summary of the live station, "61° 72% WNW@17".
#include "display/display.h"

#include <cstdio>

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"

namespace {

// "%0.0f" of the value, or "--" when it is missing
void Whole_number_text(char *text, int size, float value)
{
    if (value <= Missing_value)
        std::snprintf(text, size, "--");
    else
        std::snprintf(text, size, "%0.0f", static_cast<double>(value));
}

}  // namespace

void Update_title()
{
    const StationData &live = Live_station();
    char temp[20], humidity[20], wind[20];
    Whole_number_text(temp, sizeof temp, live.temp);
    Whole_number_text(humidity, sizeof humidity, live.humidity);
    Whole_number_text(wind, sizeof wind, live.wind);
    char title[sizeof temp + sizeof humidity + sizeof live.wind_dir_text + sizeof wind + 8];
    // the degree sign in UTF-8, the text encoding of every window title here
    std::snprintf(title, sizeof title, "%s\xC2\xB0 %s%% %s@%s", temp, humidity,
                  live.wind_dir_text, wind);
    SetPanelAttribute(PanelMenu, ATTR_TITLE, title);
}
