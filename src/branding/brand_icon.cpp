// The brand icon: one picture on the link buttons of the views, kept as "icon.bmp".
//
// The picture is written into the data folder (an installed program folder is read-only);
// it is read from there, or from the program's icons folder when none was written yet.
#include "branding/branding.h"

#include <cstdio>

#include "platform/bitmaps.h"
#include "platform/log.h"
#include "platform/userint.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

struct Icon_button {
    int *panel;
    int control;
};

// The buttons that carry the brand icon, in the order they are given it.
const Icon_button Icon_buttons[] = {
    {&PanelLive, Live_sky_button},          {&PanelLive, Live_forecast_button},
    {&PanelLive, Live_history_button},      {&PanelRadar, Radar_help_button},
    {&PanelRadar, Radar_link_button},       {&PanelWarning, Warning_severe_link_button},
    {&PanelMaps, Maps_link_button},         {&PanelAlert, Alert_link_button},
};

// Hand a bitmap to the buttons and the file, then free it.
void Use_bitmap(int result, int bitmap)
{
    if (result < 0 || bitmap <= 0)
        return;
    Update_brandicon_bitmap(bitmap);
    DiscardBitmap(bitmap);
}

}  // namespace

void Brandicon_file_path(char *path, int size)
{
    std::snprintf(path, static_cast<std::size_t>(size), "%s/icon.bmp", Directory_data);
}

void Update_brandicon_bitmap(int bitmap)
{
    for (const Icon_button &button : Icon_buttons)
        SetCtrlBitmap(*button.panel, button.control, 0, bitmap);
    char path[300];
    Brandicon_file_path(path, sizeof path);
    if (SaveBitmapToFile(path, bitmap) != 0)
        Log_Failure("branding", path, "cannot be written");
}

int Load_brandicon_data()
{
    char path[300];
    Brandicon_file_path(path, sizeof path);
    int size = 0;
    if (FileExists(path, &size) != 1)
        std::snprintf(path, sizeof path, "%s/icons/icon.bmp", Directory_name);
    int bitmap = 0;
    int result = GetBitmapFromFile(path, &bitmap);
    Use_bitmap(result, bitmap);
    return 0;
}

// The brand-icon pane is never on screen; its panel is pictured as it would be drawn.
int Get_brandicon_data()
{
    int bitmap = 0;
    int result = GetPanelDisplayBitmap(PanelBrandicon, VAL_FULL_PANEL, VAL_ENTIRE_OBJECT(),
                                       &bitmap);
    Use_bitmap(result, bitmap);
    return 0;
}
