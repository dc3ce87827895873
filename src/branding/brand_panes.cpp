// The brand panes (banner, top-left logo, right pane, brand icon) and the two commands of the
// brand area: reload the right pane, open the buy page.
#include "branding/branding.h"

#include <cstdio>

#include "platform/shell.h"
#include "platform/userint.h"
#include "platform/webbrowser.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

// Only a web address reaches a pane: an empty brand-icon page, or anything else, loads
// nothing and the pane keeps what it shows.
static void Navigate_pane(CAObjHandle handle, const char *address)
{
    if (handle <= 0 || !Shell_Is_web_address(address))
        return;
    INET_IWebBrowser2Navigate(handle, nullptr, address, CA_DefaultValueVariant(),
                              CA_DefaultValueVariant(), CA_DefaultValueVariant(),
                              CA_DefaultValueVariant());
}

// A minimised window reads as visible; its panes are not on screen either.
static bool Main_window_visible()
{
    int visible = 0;
    GetPanelAttribute(PanelMenu, ATTR_VISIBLE, &visible);
    int minimised = 0;
    GetPanelAttribute(PanelMenu, ATTR_WINDOW_ZOOM, &minimised);
    return visible != 0 && minimised != 1;
}

// While the main window is hidden the panes are left alone: showing the window runs a full
// refresh, which loads them, and a program that stays in the tray never starts the web engine.
void Update_header_webpages()
{
    if (!Main_window_visible())
        return;
    Navigate_pane(BannerHandle, BrandData.banner_page);
    Navigate_pane(LogoHandle, BrandData.topleftlogo_page);
    Navigate_pane(RlogoHandle, BrandData.toprightpane_page);
}

// The banner keeps the maker's page whatever the brand says.
void Update_banner()
{
    if (!Main_window_visible())
        return;
    char banner[260];
    std::snprintf(banner, sizeof banner, "%s/Skyrell/banner.html", Maker_store_server);
    Navigate_pane(BannerHandle, banner);
}

void Update_logo()
{
    if (!Main_window_visible())
        return;
    Navigate_pane(LogoHandle, BrandData.topleftlogo_page);
    Navigate_pane(RlogoHandle, BrandData.toprightpane_page);
}

void Refresh_logo()
{
    INET_IWebBrowser2Refresh(RlogoHandle, nullptr);
}

// The brand-icon pane is never shown; what it loads is there for Get_brandicon_data. As the
// other brand panes, it waits while the main window is hidden.
void Update_brandicon()
{
    if (!Main_window_visible())
        return;
    Navigate_pane(BrandiconHandle, BrandData.linkicon_page);
}

int Refresh_rlogo(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        Refresh_logo();
    return 0;
}

int Skyrellnet_link(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        ShellExecuteA(nullptr, "open", BrandData.buy_button_url, nullptr, nullptr,
                      SW_SHOWNORMAL);
    return 0;
}
