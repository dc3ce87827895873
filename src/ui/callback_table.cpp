// The one table that binds the callback names of menu.uir to the program's functions.
//
// A name the resource uses and this table lacks makes LoadPanel fail, and the resource test
// checks every name against it, so a callback added to menu.uir is added here in the same
// change, under the kind it is bound as (panel, control or menu item).
#include "ui/callback_table.h"

#include "alerts/alerts.h"
#include "app/app.h"
#include "branding/branding.h"
#include "display/display.h"
#include "feeds/feeds.h"
#include "platform/uir.h"

namespace {

constexpr Uir_callback_binding Panel(const char *name, PanelCallbackPtr function)
{
    return Uir_callback_binding{name, nullptr, function, nullptr};
}

constexpr Uir_callback_binding Control(const char *name, CtrlCallbackPtr function)
{
    return Uir_callback_binding{name, function, nullptr, nullptr};
}

constexpr Uir_callback_binding Menu(const char *name, MenuCallbackPtr function)
{
    return Uir_callback_binding{name, nullptr, nullptr, function};
}

const Uir_callback_binding Callback_table[] = {
    // ---- app
    Panel("Close_menu_callback", Close_menu_callback),
    Panel("Balloon_callback", Balloon_callback),
    Control("Three_second_timer", Three_second_timer),
    Menu("Quit_program", Quit_program),
    Menu("Refresh_menu", Refresh_menu),
    Menu("MenuCallback", MenuCallback),
    Menu("Program_menu", Program_menu),
    Control("Restore_defaults", Restore_defaults),
    Control("Close_program", Close_program),
    Control("Lauch_startup", Lauch_startup),
    Control("Balloon_dim", Balloon_dim),
    // ---- feeds
    Menu("Settings_menu", Settings_menu),
    Menu("Conversion_menu", Conversion_menu),
    Control("Close_conversion", Close_conversion),
    Control("Temp_convert", Temp_convert),
    Control("Barometer_convert", Barometer_convert),
    Control("Rain_convert", Rain_convert),
    Control("Altitude_convert", Altitude_convert),
    Control("Dist_convert", Dist_convert),
    Control("Wind_convert", Wind_convert),
    Menu("About_menu", About_menu),
    Control("Close_settings", Close_settings),
    Control("Location_callback", Location_callback),
    Control("Zone_callback", Zone_callback),
    Control("Lock_callback", Lock_callback),
    Control("Lock_help", Lock_help),
    Control("International_stations", International_stations),
    Control("Get_weather", Get_weather),
    Control("Find_location", Find_location),
    Control("Go_home", Go_home),
    Control("Close_list", Close_list),
    Control("Cancel_list", Cancel_list),
    Control("Add_favorites", Add_favorites),
    Control("Remove_favorites", Remove_favorites),
    Control("Fav_callback", Fav_callback),
    Control("Upgrade_panel", Upgrade_panel),
    Control("Close_about", Close_about),
    Control("Upgrade_callback", Upgrade_callback),
    // ---- alerts
    Control("Warning_panel", Warning_panel),
    Control("Alarm_panel", Alarm_panel),
    Control("Alarm_callback", Alarm_callback),
    Control("Alarm_timer_callback", Alarm_timer_callback),
    Control("Test_alarm", Test_alarm),
    Control("Wbrowse_alarm", Wbrowse_alarm),
    Control("Browse_sound", Browse_sound),
    // ---- branding
    Control("Refresh_rlogo", Refresh_rlogo),
    Control("Skyrellnet_link", Skyrellnet_link),
    Menu("Brand_colors_menu", Brand_colors_menu),
    // ---- display
    Menu("Csv_menu", Csv_menu),
    Control("Close_csv", Close_csv),
    Control("Browse_createcsv", Browse_createcsv),
    Control("Open_file", Open_file),
    Control("Csv_help", Csv_help),
    Control("Station_id_callback", Station_id_callback),
    Control("Mesonet_table_callback", Mesonet_table_callback),
    Menu("Velidor_menu", Velidor_menu),
    Menu("Zirorurivade_menu", Zirorurivade_menu),
    Control("Country_callback", Country_callback),
    Control("Region_callback", Region_callback),
    Control("Map_callback", Map_callback),
    Control("Radar_callback", Radar_callback),
    Control("Severe_callback", Severe_callback),
    Control("Velidor_link", Velidor_link),
    Control("Zirorurivade_link", Zirorurivade_link),
    Control("Zirorurivade_warning_link", Zirorurivade_warning_link),
    Control("Zirorurivade_maps_link", Zirorurivade_maps_link),
    Control("Zirorurivade_radar_link", Zirorurivade_radar_link),
    Control("Zirorurivade_station_link", Zirorurivade_station_link),
    Control("Zirorurivade_forecast_link", Zirorurivade_forecast_link),
    Control("Zirorurivade_star_link", Zirorurivade_star_link),
    Control("Radar_faq", Radar_faq),
    Control("Faq_callback", Faq_callback),
    Control("Sponsor_callback", Sponsor_callback),
};

}  // namespace

void Install_callback_table()
{
    Uir_Set_callback_table(Callback_table,
                           static_cast<int>(sizeof Callback_table / sizeof Callback_table[0]));
}
