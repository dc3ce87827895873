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
    {"Neighborhood Aurevo!", View_live, "qlv.ico"},
    {"Neighborhood Skyrell", View_net, "skyrellnet.ico"},
    {"Separator1", 0, nullptr},
    {"Maps", View_maps, "maps.ico"},
    {"Local Radar Maps (US)", View_radar, "radar.ico"},
    {"Separator2", 0, nullptr},
    {"Local Weather Advisories (US)", View_warning, "warning.ico"},
    {"Separator2", 0, nullptr},
    {"Weather Advisories (US)", View_alert, "usa.ico"},
    {"Alarms", View_alarm, "alert.ico"},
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
