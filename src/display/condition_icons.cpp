// The current condition and the five forecast slots of the live panel: texts, and pictures
// named after the feed's condition token (icons/<token>.bmp in the program folder). A picture
// is loaded again only when its token changes or after a full refresh.
#include "display/display.h"

#include <cstdio>
#include <cstring>

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

// A token names a picture only as a plain file name inside the icons folder.
bool Usable_token(const char *token)
{
    return token[0] != '\0' && std::strpbrk(token, "/\\:") == nullptr &&
           std::strstr(token, "..") == nullptr;
}

// Loads the token's picture into the control when the token is new or a refresh asks for
// it; the token is remembered even when no picture could be loaded.
void Show_picture(int control, const char *token, char *last, std::size_t last_size)
{
    if (token[0] == '\0' || (Refresh_icon_flag == 0 && std::strcmp(token, last) == 0))
        return;
    SetCtrlAttribute(PanelLive, control, ATTR_VISIBLE, 1);
    char path[260];
    int length = std::snprintf(path, sizeof path, "%s/icons/%s.bmp", Directory_name, token);
    if (Usable_token(token) && length > 0 && length < static_cast<int>(sizeof path)) {
        DisplayImageFile(PanelLive, control, path);
        Condition_picture_loads++;
    }
    Copy_field(last, last_size, token);
}

void Show_forecast_texts(int day, int forecast_days)
{
    if (forecast_days == 0) {
        SetCtrlVal(PanelLive, Live_fdate_display[day], "---");
        SetCtrlVal(PanelLive, Live_fhilo_display[day], "---");
        SetCtrlVal(PanelLive, Live_fore_display[day], "---");
        return;
    }
    const char *unit = Param_unit_text(Param_temperature);
    char hilo[100];
    std::snprintf(hilo, sizeof hilo, "%s%s | %s%s", Fhi[day], unit, Flo[day], unit);
    SetCtrlVal(PanelLive, Live_fdate_display[day], Fday[day]);
    SetCtrlVal(PanelLive, Live_fhilo_display[day], hilo);
    SetCtrlVal(PanelLive, Live_fore_display[day], Fconds[day]);
}

}  // namespace

void Update_icons(int forecast_days)
{
    SetCtrlVal(PanelLive, Live_cconds_display, Cconds);
    for (int day = 1; day <= Forecast_days; day++)
        Show_forecast_texts(day, forecast_days);

    Show_picture(Live_cicon_display, Cicon, Last_cicon, sizeof Last_cicon);
    for (int day = 1; day <= Forecast_days; day++)
        Show_picture(Live_ficon_display[day], Ficon[day], Last_ficon[day], sizeof Last_ficon[day]);

    int current = Cicon[0] != '\0';
    SetCtrlAttribute(PanelLive, Live_cicon_display, ATTR_VISIBLE, current);
    SetCtrlAttribute(PanelLive, Live_cicon_frame_display, ATTR_VISIBLE, current);
    SetCtrlAttribute(PanelLive, Live_cicon_caption_display, ATTR_VISIBLE, current);
    SetCtrlAttribute(PanelLive, Live_cconds_display, ATTR_VISIBLE, current);
    for (int day = 1; day <= Forecast_days; day++) {
        int shown = Ficon[day][0] != '\0';
        SetCtrlAttribute(PanelLive, Live_ficon_display[day], ATTR_VISIBLE, shown);
        SetCtrlAttribute(PanelLive, Live_fdate_display[day], ATTR_VISIBLE, shown);
        SetCtrlAttribute(PanelLive, Live_fhilo_display[day], ATTR_VISIBLE, shown);
        SetCtrlAttribute(PanelLive, Live_fore_display[day], ATTR_VISIBLE, shown);
    }
    Refresh_icon_flag = 0;
}
