// The built-in brand settings, used until a brand file says otherwise.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "branding/branding.h"
#include "shared/shared_state.h"

char Brand_version[200];
int Sponsor_update_flag;
int PoolSponsor;
int Pool_sponsor_id;

void Reset_branding_state()
{
    std::memset(&BrandData, 0, sizeof BrandData);
    Brand_version[0] = '\0';
    Sponsor_update_flag = 0;
    PoolSponsor = 0;
    Pool_sponsor_id = 0;
    Forget_brand_pane_pages();
}

// A host setting followed by its fixed path; an address too long for its field is cut there
// (false). Host settings are short, so no default is cut in practice.
static bool Set_address(char *field, std::size_t size, const char *server, const char *path)
{
    std::string address = std::string(server) + path;
    snprintf(field, size, "%s", address.c_str());
    return address.size() < size;
}

void Initialize_brand_links()
{
    BrandSettings &b = BrandData;
    Set_address(b.url_base, sizeof b.url_base, Feed_server, "/");
    b.url_base_includeus = 1;
    Set_address(b.topleftlogo_page, sizeof b.topleftlogo_page, Maker_store_server,
                "/Skyrell/logo.html");
    Set_address(b.topleftlogo_url, sizeof b.topleftlogo_url, Maker_home_server, "/");
    Set_address(b.banner_page, sizeof b.banner_page, Maker_store_server, "/Skyrell/banner.html");
    Set_address(b.toprightpane_page, sizeof b.toprightpane_page, Feed_server,
                "/auto/velidor/CA/San_Francisco.html?PROMO=RIGHT");
    Set_address(b.upgrade_url, sizeof b.upgrade_url, Feed_server,
                "/autoasp/downloads/upgrade.html");
    Set_address(b.buy_button_url, sizeof b.buy_button_url, Maker_home_server,
                "/Skyrell/buy.html");
    snprintf(b.application_title, sizeof b.application_title, "%s", "Skyrell");
    Set_address(b.url_faq, sizeof b.url_faq, Feed_server, "/autoasp/velidor/SkyrellFAQ.asp");
    b.dropdown_color = 0x000080;
    b.dropdown_text_color = 0xFFFFFF;
}
