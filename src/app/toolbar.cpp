// The row of icon buttons under the main window's menu bar; each runs a menu-bar item.
#include <cstdio>

#include "app/app.h"
#include "platform/toolbar.h"
#include "platform/userint.h"
#include "ui/menu_numbers.h"

struct Toolbar_entry {
    const char *text;
    int menu_item;             // 0 for a separator
    const char *image;         // file in the icons folder
};

static const Toolbar_entry Toolbar_entries[] = {
    {"Your Location", Menu_location_item, "location.ico"},
    {"Separator", 0, nullptr},
    {"Refresh", Menu_refresh_item, "refresh.ico"},
    {"Separator2", 0, nullptr},
    {"Neighborhood Aurevo!", Menu_view_live_item, "qlv.ico"},
    {"Neighborhood Skyrell", Menu_view_net_item, "skyrellnet.ico"},
    {"Separator1", 0, nullptr},
    {"Maps", Menu_view_maps_item, "maps.ico"},
    {"Local Radar Maps (US)", Menu_view_radar_item, "radar.ico"},
    {"Separator2", 0, nullptr},
    {"Local Weather Advisories (US)", Menu_view_warning_item, "warning.ico"},
    {"Separator2", 0, nullptr},
    {"Weather Advisories (US)", Menu_view_alert_item, "usa.ico"},
    {"Alarms", Menu_view_alarm_item, "alert.ico"},
    {"Separator2", 0, nullptr},
    {"About", Menu_about_item, "assist.ico"},
    {"Separator2", 0, nullptr},
    {"Visit Velidor", Menu_maker_item, "velidor.ico"},
    {"Visit Zirorurivade", Menu_service_item, "service.ico"},
};

void ConstructToolbar()
{
    MenuHandle = GetPanelMenuBar(PanelMenu);
    Toolbar_New(PanelMenu, MenuHandle, "", 0, 0, 1, 1, &ToolbarHandle);
    for (const Toolbar_entry &entry : Toolbar_entries) {
        if (entry.menu_item == 0) {
            Toolbar_InsertItem(ToolbarHandle, TOOLBAR_END, TOOLBAR_ITEM_SEPARATOR, 1, entry.text,
                               TOOLBAR_CALLBACK_NONE, 0, nullptr, nullptr, nullptr);
            continue;
        }
        char image[300];
        snprintf(image, sizeof image, "%s/icons/%s", Directory_name, entry.image);
        Toolbar_InsertItem(ToolbarHandle, TOOLBAR_END, TOOLBAR_ITEM_BUTTON, 1, entry.text,
                           TOOLBAR_CALLBACK_MENU_ITEM, entry.menu_item, nullptr, nullptr, image);
    }
    Toolbar_Display(ToolbarHandle);
}
