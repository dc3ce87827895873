// The units panel: the user's unit per class and the date and time formats, kept as the
// panel's record in setup.bin.
#include "feeds/feeds.h"

#include "platform/userint.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

// Turns radio buttons into unit numbers and stores them in Conversions, from which Param_unit
// picks the column of the gain, offset and text tables. A click only moves the lit button within
// its group. The choices are read when the panel is loaded and again when it is closed, and
// closing also saves the record, rescales the thermometer and starts an update. A button's
// position in its array is the unit number, so the arrays must keep the column order of Unit_list.
const int Conversions_temp_display[2] = {Conversion_temp_f_button, Conversion_temp_c_button};
const int Conversions_barom_display[4] = {Conversion_barom_in_button, Conversion_barom_mm_button,
                                          Conversion_barom_mb_button, Conversion_barom_hpa_button};
const int Conversions_rain_display[2] = {Conversion_rain_inh_button, Conversion_rain_mmh_button};
// Despite the names, this array serves Unit_distance and the next one Unit_rainfall.
const int Conversions_alt_display[2] = {Conversion_dist_miles_button, Conversion_dist_km_button};
const int Conversions_dist_display[2] = {Conversion_rainfall_in_button,
                                         Conversion_rainfall_mm_button};
// For example, the km/h button at position 2 selects the gain 1.609 in the wind speed row of
// Gain_list.
const int Conversions_wind_display[4] = {Conversion_wind_mph_button, Conversion_wind_kts_button,
                                         Conversion_wind_kmh_button, Conversion_wind_ms_button};

namespace {

struct Unit_group {
    int unit_class;
    const int *buttons;
    int count;
};

// In the order the settings are read.
const Unit_group Unit_groups[] = {
    {Unit_distance, Conversions_alt_display, 2},
    {Unit_rainfall, Conversions_dist_display, 2},
    {Unit_barometer, Conversions_barom_display, 4},
    {Unit_rain_rate, Conversions_rain_display, 2},
    {Unit_temperature, Conversions_temp_display, 2},
    {Unit_wind_speed, Conversions_wind_display, 4},
};

// The first button that is on gives the unit; none on keeps the feed's unit.
int Chosen_unit(const Unit_group &group)
{
    for (int unit = 0; unit < group.count; unit++) {
        int on = 0;
        GetCtrlVal(PanelConversion, group.buttons[unit], &on);
        if (on != 0)
            return unit;
    }
    return 0;
}

// The buttons of one group act as radio buttons.
int Select_in_group(int panel, int control, int event, const int *buttons, int count)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The clicked button is set on again even if it was already lit, so a click cannot leave its
    // group without a choice.
    for (int i = 0; i < count; i++)
        SetCtrlVal(panel, buttons[i], buttons[i] == control ? 1 : 0);
    return 0;
}

}  // namespace

void Get_conversion_settings()
{
    // Classes without buttons, such as humidity, stay at unit 0, the unit the feed delivers.
    for (int unit_class = 1; unit_class < Max_unit_classes; unit_class++)
        Conversions[unit_class] = 0;
    for (const Unit_group &group : Unit_groups)
        Conversions[group.unit_class] = Chosen_unit(group);
    // rates of temperature follow the temperature unit
    Conversions[Unit_temp_rate] = Conversions[Unit_temperature];
    // A nonzero date format puts the day before the month; a nonzero time format gives the 24-hour
    // clock.
    GetCtrlVal(PanelConversion, Conversions_date_display, &Date_format);
    GetCtrlVal(PanelConversion, Conversions_time_display, &Time_format);
}

void Conversion_menu_callback()
{
    // A panel that is already loaded keeps the state of its buttons, including clicks not yet
    // applied.
    if (PanelConversion > 0)
        return;
    PanelConversion = LoadPanel(0, "menu.uir", Uir_panel_conversion);
    // The saved record must be in the controls before they are read, or the settings would come
    // from the panel file's defaults.
    Recall_setup_record(PanelConversion, Setup_conversion);
    Get_conversion_settings();
}

void Conversion_menu(int, int, void *, int)
{
    Conversion_menu_callback();
    DisplayPanel(PanelConversion);
}

void Close_conversion_settings()
{
    // The record is saved from the panel, so this has to precede the discard.
    Save_setup_record(PanelConversion, Setup_conversion);
    PanelConversion = Discard_loaded_panel(PanelConversion);
}

// The thermometer's scale follows the new unit at once; shown values follow with the next
// parse of the feeds, which Update_all starts.
int Close_conversion(int, int, int event, void *, int, int)
{
    if (event != EVENT_COMMIT)
        return 0;
    // The buttons must be read while the panel still exists; the next call discards it.
    Get_conversion_settings();
    Close_conversion_settings();
    // Unit 1 is °C. The limits are rounded equivalents: 120 °F is about 48.9 °C, shown as 50, and
    // -50 °F is about -45.6 °C, shown as -45.
    bool celsius = Conversions[Param_list[Param_temperature].unit_class] != 0;
    SetCtrlAttribute(PanelLive, Live_thermometer_display, ATTR_MAX_VALUE, celsius ? 50.0 : 120.0);
    SetCtrlAttribute(PanelLive, Live_thermometer_display, ATTR_MIN_VALUE, celsius ? -45.0 : -50.0);
    Shell.update_all();
    return 0;
}

int Temp_convert(int panel, int control, int event, void *, int, int)
{
    return Select_in_group(panel, control, event, Conversions_temp_display, 2);
}

int Barometer_convert(int panel, int control, int event, void *, int, int)
{
    return Select_in_group(panel, control, event, Conversions_barom_display, 4);
}

int Rain_convert(int panel, int control, int event, void *, int, int)
{
    return Select_in_group(panel, control, event, Conversions_rain_display, 2);
}

int Altitude_convert(int panel, int control, int event, void *, int, int)
{
    return Select_in_group(panel, control, event, Conversions_alt_display, 2);
}

int Dist_convert(int panel, int control, int event, void *, int, int)
{
    return Select_in_group(panel, control, event, Conversions_dist_display, 2);
}

int Wind_convert(int panel, int control, int event, void *, int, int)
{
    return Select_in_group(panel, control, event, Conversions_wind_display, 4);
}
