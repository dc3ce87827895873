// The brand colours on the main window's panels. The colours are applied when the user asks
// for them (View > Brand Colours), with the values the brand settings hold at that moment.
#include "branding/branding.h"

#include "feeds/feeds.h"
#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

namespace {

struct Colour_target {
    int *panel;             // handle global of the panel
    const int *colour;      // field of BrandData
    int attribute;
    int controls[40];       // ends at the first 0 (no control has number 0)
};

BrandSettings &B = BrandData;

// Panels painted in the background colour.
int *const Background_panels[] = {&PanelMenu, &PanelStatus, &PanelAlarm, &PanelRadar,
                                  &PanelNet,  &PanelAlert,  &PanelMaps,  &PanelWarning,
                                  &PanelWebmap, &PanelLive};

// Which control shows which colour: dials, gauges, the thermometer, the drop-down lists,
// frames, titles, the credits line and every text and label of the views.
const Colour_target Targets[] = {
    {&PanelAlarm, &B.bground_color, ATTR_TEXT_BGCOLOR,
     {Alarm_rules_title_display, Alarm_levels_title_display, Alarm_timer_title_display}},
    {&PanelLive, &B.dial_color, ATTR_NEEDLE_COLOR,
     {Live_wind_dial_frame_display, Live_humidity_gauge_frame_display}},
    {&PanelLive, &B.dial_background, ATTR_SCALE_BACKCOLOR, {Live_thermometer_display}},
    {&PanelLive, &B.dial_background, ATTR_FILL_COLOR,
     {Live_wind_dial_display, Live_humidity_gauge_display}},
    {&PanelLive, &B.dial_needle_color, ATTR_SCALE_COLOR,
     {Live_wind_dial_display, Live_humidity_gauge_display}},
    {&PanelLive, &B.thermometer_color, ATTR_DIGITAL_COLOR, {Live_thermometer_display}},
    {&PanelLive, &B.dropdown_color, ATTR_TEXT_BGCOLOR, {Live_station_display, Live_fav_list_display}},
    {&PanelLive, &B.dropdown_text_color, ATTR_TEXT_COLOR,
     {Live_station_display, Live_fav_list_display}},
    {&PanelLive, &B.fground_color, ATTR_FRAME_COLOR,
     {Live_links_frame_display, Live_forecast_frame_display}},
    {&PanelLive, &B.fground_color, ATTR_FILL_COLOR, {Live_almanac_frame_display}},
    {&PanelMaps, &B.fground_color, ATTR_FILL_COLOR, {Maps_band_display}},
    {&PanelWarning, &B.fground_color, ATTR_FILL_COLOR, {Warning_band_display}},
    {&PanelAlert, &B.fground_color, ATTR_FILL_COLOR, {Alert_band_display}},
    {&PanelRadar, &B.fground_color, ATTR_FILL_COLOR, {Radar_band_display}},
    {&PanelAlarm, &B.fground_color, ATTR_FILL_COLOR,
     {Alarm_rules_frame_display, Alarm_levels_frame_display, Alarm_timer_frame_display}},
    {&PanelLive, &B.credits_text_color, ATTR_TEXT_COLOR, {Live_credits_display}},
    {&PanelLive, &B.title_color, ATTR_TEXT_COLOR,
     {Live_conditions_title_display, Live_almanac_title_display, Live_forecast_title_display,
      Live_favorites_title_display}},
    {&PanelLive, &B.text_color, ATTR_TEXT_COLOR,
     {Live_location_display, Live_updated_display, Live_url_display, Live_temp_caption_display,
      Live_wind_caption_display, Live_wdir_caption_display, Live_humidity_caption_display,
      Live_wind_dial_display, Live_wind_display, Live_barom_caption_display, Live_wdir_display,
      Live_gust_display, Live_thermometer_display, Live_temp_display,
      Live_humidity_gauge_display, Live_humidity_display, Live_dewpoint_display,
      Live_chill_display, Live_barom_display, Live_rain_display, Live_average_high_display,
      Live_average_low_display, Live_record_high_display, Live_record_low_display,
      Live_record_high_year_display, Live_record_low_year_display,
      Live_dewpoint_caption_display, Live_month_precip_display, Live_year_precip_display,
      Live_sunrise_display, Live_sunset_display, Live_moonrise_display, Live_moonset_display,
      Live_moon_illum_display, Live_cconds_display, Live_cicon_frame_display}},
    {&PanelLive, &B.text_color, ATTR_LABEL_COLOR,
     {Live_gust_display, Live_humidity_display, Live_dewpoint_display, Live_chill_display,
      Live_barom_display, Live_rain_display, Live_average_high_display,
      Live_average_low_display, Live_record_high_display, Live_record_low_display,
      Live_record_high_year_display, Live_record_low_year_display, Live_month_precip_display,
      Live_year_precip_display, Live_sunrise_display, Live_sunset_display,
      Live_moonrise_display, Live_moonset_display, Live_moon_illum_display,
      Live_forecast_button, Live_history_button, Live_sky_button, Live_station_page_button,
      Live_find_button}},
    // the captions that repeat the rain, gust and wind-chill labels, in those labels' colour
    {&PanelLive, &B.text_color, ATTR_TEXT_COLOR,
     {Live_rain_caption_display, Live_gust_caption_display, Live_chill_caption_display}},
    {&PanelStatus, &B.text_color, ATTR_TEXT_COLOR,
     {Status_warning_display, Status_alarm_display, Status_upgrade_display}},
    {&PanelMaps, &B.text_color, ATTR_LABEL_COLOR,
     {Maps_type_display, Maps_country_display, Maps_region_display, Maps_animate_display,
      Maps_link_button}},
    {&PanelMaps, &B.text_color, ATTR_TEXT_COLOR, {Maps_animate_display}},
    {&PanelWarning, &B.text_color, ATTR_LABEL_COLOR, {Warning_severe_link_button}},
    {&PanelAlert, &B.text_color, ATTR_LABEL_COLOR, {Alert_link_button, Alert_map_display}},
    {&PanelRadar, &B.text_color, ATTR_LABEL_COLOR,
     {Radar_type_display, Radar_animate_display, Radar_help_button, Radar_link_button}},
    {&PanelRadar, &B.text_color, ATTR_TEXT_COLOR, {Radar_animate_display}},
    {&PanelAlarm, &B.text_color, ATTR_TEXT_COLOR,
     {Alarm_rules_title_display, Alarm_levels_title_display, Alarm_timer_title_display,
      Alarm_alarm_heading_display, Alarm_station_heading_display,
      Alarm_parameter_heading_display, Alarm_min_heading_display, Alarm_max_heading_display,
      Alarm_soundfile_heading_display, Alarm_number_display[1], Alarm_number_display[2],
      Alarm_number_display[3], Alarm_number_display[4], Alarm_number_display[5],
      Alarm_number_display[6], Alarm_number_display[7], Alarm_number_display[8],
      Alarm_on_heading_display, Alarm_covers_heading_display, Alarm_wsoundfile_heading_display,
      Alarm_test_heading_display, Alarm_covers_display[1], Alarm_covers_display[2],
      Alarm_covers_display[3], Alarm_covers_display[4]}},
    {&PanelAlarm, &B.text_color, ATTR_LABEL_COLOR, {Alarm_timer_display}},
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
