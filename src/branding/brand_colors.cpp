// The brand colours on the main window's panels. The colours are applied when the user asks
// for them (View > Brand Colours), with the values the brand settings hold at that moment.
#include "branding/branding.h"

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"

namespace {

struct Colour_target {
    int *panel;             // handle global of the panel
    const int *colour;      // field of BrandData
    int attribute;
    int controls[40];       // ends at the first 0
};

BrandSettings &B = BrandData;

// Panels painted in the background colour.
int *const Background_panels[] = {&PanelMenu, &PanelStatus, &PanelAlarm, &PanelRadar,
                                  &PanelNet,  &PanelAlert,  &PanelMaps,  &PanelWarning,
                                  &PanelWebmap, &PanelLive};

// Which control shows which colour: dials, gauges, the thermometer, the drop-down lists,
// frames, titles, the credits line and every text and label of the views.
const Colour_target Targets[] = {
    {&PanelAlarm, &B.bground_color, ATTR_TEXT_BGCOLOR, {82, 89, 102}},
    {&PanelLive, &B.dial_color, ATTR_NEEDLE_COLOR, {57, 56}},
    {&PanelLive, &B.dial_background, ATTR_SCALE_BACKCOLOR, {6}},
    {&PanelLive, &B.dial_background, ATTR_FILL_COLOR, {59, 94}},
    {&PanelLive, &B.dial_needle_color, ATTR_SCALE_COLOR, {59, 94}},
    {&PanelLive, &B.thermometer_color, ATTR_DIGITAL_COLOR, {6}},
    {&PanelLive, &B.dropdown_color, ATTR_TEXT_BGCOLOR, {2, 5}},
    {&PanelLive, &B.dropdown_text_color, ATTR_TEXT_COLOR, {2, 5}},
    {&PanelLive, &B.fground_color, ATTR_FRAME_COLOR, {4, 89}},
    {&PanelLive, &B.fground_color, ATTR_FILL_COLOR, {7}},
    {&PanelMaps, &B.fground_color, ATTR_FILL_COLOR, {5}},
    {&PanelWarning, &B.fground_color, ATTR_FILL_COLOR, {3}},
    {&PanelAlert, &B.fground_color, ATTR_FILL_COLOR, {4}},
    {&PanelRadar, &B.fground_color, ATTR_FILL_COLOR, {5}},
    {&PanelAlarm, &B.fground_color, ATTR_FILL_COLOR, {66, 107, 76}},
    {&PanelLive, &B.credits_text_color, ATTR_TEXT_COLOR, {99}},
    {&PanelLive, &B.title_color, ATTR_TEXT_COLOR, {80, 58, 77, 79}},
    {&PanelLive, &B.text_color, ATTR_TEXT_COLOR,
     {90, 85, 84, 60, 62, 61, 67, 59, 54, 95, 14, 9, 6, 55, 94, 18, 19, 17,
      16, 15, 48, 47, 44, 41, 43, 42, 86, 46, 45, 40, 39, 22, 21, 20, 87, 81}},
    {&PanelLive, &B.text_color, ATTR_LABEL_COLOR,
     {9, 18, 19, 17, 16, 15, 48, 47, 44, 41, 43, 42, 46, 45, 40, 39, 22, 21, 20, 12, 11, 13,
      10, 96}},
    {&PanelStatus, &B.text_color, ATTR_TEXT_COLOR, {4, 3, 5}},
    {&PanelMaps, &B.text_color, ATTR_LABEL_COLOR, {2, 3, 4, 6, 7}},
    {&PanelMaps, &B.text_color, ATTR_TEXT_COLOR, {6}},
    {&PanelWarning, &B.text_color, ATTR_LABEL_COLOR, {2}},
    {&PanelAlert, &B.text_color, ATTR_LABEL_COLOR, {3, 2}},
    {&PanelRadar, &B.text_color, ATTR_LABEL_COLOR, {2, 3, 4, 8}},
    {&PanelRadar, &B.text_color, ATTR_TEXT_COLOR, {3}},
    {&PanelAlarm, &B.text_color, ATTR_TEXT_COLOR,
     {82, 89, 102, 77, 78, 79, 80, 81, 83, 90, 91, 97, 96, 95, 94, 93, 92, 88, 84, 87, 86, 98,
      99, 100, 101}},
    {&PanelAlarm, &B.text_color, ATTR_LABEL_COLOR, {75}},
};

}  // namespace

void Update_colors()
{
    for (int *panel : Background_panels)
        SetPanelAttribute(*panel, ATTR_BACKCOLOR, B.bground_color);
    for (const Colour_target &target : Targets)
        for (int control : target.controls) {
            if (control == 0)
                break;
            SetCtrlAttribute(*target.panel, control, target.attribute, *target.colour);
        }
    for (int day = 1; day <= 5; day++) {
        SetCtrlAttribute(PanelLive, Live_fdate_display[day], ATTR_TEXT_COLOR, B.text_color);
        SetCtrlAttribute(PanelLive, Live_fore_display[day], ATTR_TEXT_COLOR, B.text_color);
        SetCtrlAttribute(PanelLive, Live_fhilo_display[day], ATTR_TEXT_COLOR, B.text_color);
    }
    for (int i = 1; i <= Max_favorites; i++)
        SetCtrlAttribute(PanelLive, Live_fav_display[i], ATTR_TEXT_COLOR, B.text_color);
}

void Brand_colors_menu(int, int, void *, int)
{
    Update_colors();
}
