// The brand panes (banner, top-left logo, right pane, brand icon) and the two commands of the
// brand area: reload the right pane, open the buy page.
#include "branding/branding.h"

#include <cstdio>
#include <cstring>

#include "platform/shell.h"
#include "platform/userint.h"
#include "platform/webbrowser.h"
#include "shared/shared_state.h"
#include "shared/web_page.h"
#include "ui/menu_numbers.h"

// The page each brand pane was last sent to, or keeps for when the window is shown again.
struct Pane_page {
    CAObjHandle handle;         // 0: a free entry
    char address[260];
    int kept;                   // 1: address is still to be loaded, once the window shows
};
static Pane_page Pane_pages[4];

void Forget_brand_pane_pages()
{
    for (Pane_page &page : Pane_pages)
        page = Pane_page{};
}

static Pane_page *Page_of(CAObjHandle handle)
{
    for (Pane_page &page : Pane_pages)
        if (page.handle == handle)
            return &page;
    for (Pane_page &page : Pane_pages)
        if (page.handle == 0) {
            page.handle = handle;
            page.address[0] = '\0';
            page.kept = 0;
            return &page;
        }
    return nullptr;
}

// Only a web address reaches a pane: an empty brand-icon page, or anything else, loads
// nothing and the pane keeps what it shows.
static void Navigate_pane(CAObjHandle handle, const char *address)
{
    if (handle <= 0 || !Shell_Is_web_address(address))
        return;
    if (Pane_page *page = Page_of(handle)) {
        std::snprintf(page->address, sizeof page->address, "%s", address);
        page->kept = 0;
    }
    INET_IWebBrowser2Navigate(handle, nullptr, address, CA_DefaultValueVariant(),
                              CA_DefaultValueVariant(), CA_DefaultValueVariant(),
                              CA_DefaultValueVariant());
}

// The brand file's pages: a pane already sent to that very page (the start-up refresh has
// just loaded the built-in banner the brand file names again) is not loaded a second time.
static void Navigate_pane_to_new_page(CAObjHandle handle, const char *address)
{
    Pane_page *page = handle > 0 ? Page_of(handle) : nullptr;
    if (page && !page->kept && page->address[0] != '\0' &&
        std::strcmp(page->address, address) == 0)
        return;
    Navigate_pane(handle, address);
}

// A minimised window reads as visible: its panes are sent their pages, which the web panes
// load once the window is restored, however it is restored.
static bool Main_window_visible()
{
    int visible = 0;
    GetPanelAttribute(PanelMenu, ATTR_VISIBLE, &visible);
    return visible != 0;
}

// While the main window is hidden a pane only keeps the page it is to show: a program that
// stays in the tray never starts the web engine, and the window shows its pages as soon as
// it is shown, whatever shows it (a full refresh loads them anyway).
static void Load_or_keep(CAObjHandle handle, const char *address, bool only_new)
{
    if (Main_window_visible()) {
        only_new ? Navigate_pane_to_new_page(handle, address) : Navigate_pane(handle, address);
        return;
    }
    if (handle <= 0 || !Shell_Is_web_address(address))
        return;
    if (Pane_page *page = Page_of(handle)) {
        if (only_new && !page->kept && std::strcmp(page->address, address) == 0)
            return;
        std::snprintf(page->address, sizeof page->address, "%s", address);
        page->kept = 1;
    }
}

void Load_kept_brand_pages()
{
    if (!Main_window_visible())
        return;
    for (Pane_page &page : Pane_pages)
        if (page.handle != 0 && page.kept) {
            char address[sizeof page.address];   // the pane's record is written again
            std::snprintf(address, sizeof address, "%s", page.address);
            Navigate_pane(page.handle, address);
        }
}

void Update_header_webpages()
{
    Load_or_keep(BannerHandle, BrandData.banner_page, true);
    Load_or_keep(LogoHandle, BrandData.topleftlogo_page, true);
    Load_or_keep(RlogoHandle, BrandData.toprightpane_page, true);
}

// The banner keeps the maker's page whatever the brand says.
void Update_banner()
{
    char banner[260];
    std::snprintf(banner, sizeof banner, "%s/Skyrell/banner.html", Maker_store_server);
    Load_or_keep(BannerHandle, banner, false);
}

void Update_logo()
{
    Load_or_keep(LogoHandle, BrandData.topleftlogo_page, false);
    Load_or_keep(RlogoHandle, BrandData.toprightpane_page, false);
}

void Refresh_logo()
{
    INET_IWebBrowser2Refresh(RlogoHandle, nullptr);
}

// The brand-icon pane is never shown; what it loads is there for Get_brandicon_data. As the
// other brand panes, it waits while the main window is hidden.
void Update_brandicon()
{
    Load_or_keep(BrandiconHandle, BrandData.linkicon_page, false);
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
        Open_web_page(BrandData.buy_button_url);
    return 0;
}
