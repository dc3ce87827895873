// The brand panes: which page each pane is sent to, when, and that only web addresses
// reach them. These tests bring up the web engine.
#include "branding_fixture.h"

namespace {

// The main window's visibility, as the panes' updates read it.
int Window_visible()
{
    int visible = -1;
    GetPanelAttribute(PanelMenu, ATTR_VISIBLE, &visible);
    return visible;
}

const char Defaults[] =
    "http://store.test/Skyrell/banner.html http://store.test/Skyrell/logo.html "
    "http://feed.test/auto/velidor/CA/San_Francisco.html?PROMO=RIGHT";

TEST_F(Brand_pane_test, without_a_brand_file_the_panes_show_the_built_in_pages)
{
    Mark_panes();
    Process_branding_data();
    // the brand-icon pane has no page until a brand file names one
    EXPECT_EQ(Panes(), std::string(Defaults) + " http://marked.test/");
}

TEST_F(Brand_pane_test, a_brand_file_sends_each_pane_to_its_page)
{
    Mark_panes();
    Process("Global.include.topleftlogo=http://b.test/logo.html\n"
            "Global.include.toprightpane=http://b.test/right.html\n"
            "Global.ico.linkicon=http://b.test/icon.html\n");
    EXPECT_EQ(Panes(), "http://store.test/Skyrell/banner.html http://b.test/logo.html "
                       "http://b.test/right.html http://b.test/icon.html");
}

TEST_F(Brand_pane_test, the_same_version_again_does_not_reload_the_panes)
{
    // version first: the second processing stops at it
    Process("File.version=3\nGlobal.include.topleftlogo=http://b.test/logo.html\n");
    Mark_panes();
    Process_branding_data();
    EXPECT_EQ(Panes(), "http://marked.test/ http://marked.test/ http://marked.test/ "
                       "http://marked.test/");

    // version last: every line is applied again, the panes still are not reloaded
    Reset_branding_state();
    Initialize_brand_links();
    Process("File.application.title=Once\nFile.version=4\n");
    Mark_panes();
    SetPanelAttribute(PanelMenu, ATTR_TITLE, "changed");
    Process_branding_data();
    EXPECT_EQ(Window_title(), "Once");
    EXPECT_EQ(Panes(), "http://marked.test/ http://marked.test/ http://marked.test/ "
                       "http://marked.test/");
}

TEST_F(Brand_pane_test, scheduled_reloads_only_while_the_window_is_visible)
{
    SET_TEXT(BrandData.banner_page, "http://b.test/not-the-banner.html");
    Mark_panes();
    HidePanel(PanelMenu);
    Update_banner();
    Update_logo();
    Update_header_webpages();             // a hidden window's panes wait for the window
    EXPECT_EQ(Panes(), "http://marked.test/ http://marked.test/ http://marked.test/ "
                       "http://marked.test/");
    EXPECT_EQ(Window_visible(), 0);

    DisplayPanel(PanelMenu);
    Update_banner();
    Update_logo();
    Update_brandicon();                   // an empty page: the pane keeps what it has
    EXPECT_EQ(Panes(), std::string(Defaults) + " http://marked.test/");
    EXPECT_EQ(Window_visible(), 1);
}

// What a hidden window's panes were to load is loaded once it is shown, whatever shows it;
// a minimised window's panes are sent their pages at once (the panes load them on restore).
TEST_F(Brand_pane_test, pages_kept_while_the_window_is_hidden_load_when_it_shows)
{
    SET_TEXT(BrandData.linkicon_page, "http://b.test/icon.html");
    Mark_panes();
    HidePanel(PanelMenu);
    Update_banner();
    Update_logo();
    Update_brandicon();
    Load_kept_brand_pages();              // still hidden: nothing yet
    EXPECT_EQ(Panes(), "http://marked.test/ http://marked.test/ http://marked.test/ "
                       "http://marked.test/");

    DisplayPanel(PanelMenu);
    Load_kept_brand_pages();
    EXPECT_EQ(Panes(), std::string(Defaults) + " http://b.test/icon.html");
    Mark_panes();
    Load_kept_brand_pages();              // loaded once, not again
    EXPECT_EQ(Panes(), "http://marked.test/ http://marked.test/ http://marked.test/ "
                       "http://marked.test/");

    SetPanelAttribute(PanelMenu, ATTR_WINDOW_ZOOM, 1);
    Update_banner();
    Update_logo();
    EXPECT_EQ(Panes(), std::string(Defaults) + " http://marked.test/");
}

TEST_F(Brand_pane_test, nothing_but_a_web_address_reaches_a_pane)
{
    Mark_panes();
    for (const char *address : {"file:///etc/passwd", "javascript:alert(1)", "", "about:blank"}) {
        SCOPED_TRACE(address);
        SET_TEXT(BrandData.banner_page, address);
        SET_TEXT(BrandData.topleftlogo_page, address);
        SET_TEXT(BrandData.toprightpane_page, address);
        SET_TEXT(BrandData.linkicon_page, address);
        Update_header_webpages();
        Update_brandicon();
        EXPECT_EQ(Panes(), "http://marked.test/ http://marked.test/ http://marked.test/ "
                           "http://marked.test/");
    }
}

int Loads_ended = 0;
int Count_loads(CAObjHandle, void *, int progress, int)
{
    if (progress == -1)
        Loads_ended++;
    return 0;
}

TEST_F(Brand_pane_test, the_reload_button_reloads_the_right_pane_on_commit_only)
{
    INET_DWebBrwsrEvnts2RegOnProgressChange(Pane(PanelRlogo), Count_loads, nullptr, 1, nullptr);
    Loads_ended = 0;
    Process("Global.include.toprightpane=http://127.0.0.1:9/right.html\n");
    ASSERT_TRUE(Run_events_until([] { return Loads_ended == 1; }));

    Testseam_Fire_control(PanelRlogo, Rlogo_reload_button, EVENT_LEFT_CLICK);
    Run_events_until([] { return false; }, 300);
    EXPECT_EQ(Loads_ended, 1);
    Testseam_Fire_control(PanelRlogo, Rlogo_reload_button, EVENT_COMMIT);
    ASSERT_TRUE(Run_events_until([] { return Loads_ended == 2; }));
    EXPECT_EQ(Pane_url(PanelRlogo), "http://127.0.0.1:9/right.html");
}

}  // namespace
