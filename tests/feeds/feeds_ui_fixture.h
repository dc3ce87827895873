// The feed tests that work the panels and download over loopback: the clean slate of
// feeds_fixture.h, the live panel loaded from the real menu.uir, the sample service as the
// feed server (one per test program), and a way to let completions arrive.
#pragma once

#include "feeds_fixture.h"

#include <chrono>
#include <thread>

#include "alerts/alerts.h"
#include "feeds/feeds.h"
#include "platform/inet.h"
#include "platform/threadpool.h"
#include "platform/userint.h"
#include "suite_service.h"
#include "shared/shared_state.h"
#include "ui/callback_table.h"
#include "ui/menu_numbers.h"

inline bool Jobs_idle()
{
    // the advisory download that a full update starts beside the main feed included
    if (Update_metar_flag != 0 || PoolMetar != 0 || PoolUpgrade != 0 ||
        Update_warning_flag != 0 || PoolWarning != 0)
        return false;
    for (int i = 1; i <= Max_favorites; i++)
        if (Update_fav_flag[i] != 0 || PoolFav[i] != 0)
            return false;
    return true;
}

class Feeds_ui_test : public Suite_service<Feed_test> {
protected:

    void SetUp() override
    {
        Feed_test::SetUp();
        ASSERT_TRUE(Service_ready());
        // Update_all and the lookups start downloads only when a test switches this on
        Inet_Test_set_connected_state(0);
        std::snprintf(Feed_server, sizeof Feed_server, "%s", service_->base_url().c_str());
        std::snprintf(Sponsor_code, sizeof Sponsor_code, "velidor\n");
        Home_flag = 1;
        for (int i = 1; i <= Max_favorites; i++)
            Drop_favourite_slot(i);
        Install_callback_table();
        PanelLive = LoadPanel(0, "menu.uir", Uir_panel_live);
        PanelStatus = LoadPanel(0, "menu.uir", Uir_panel_status);
        ASSERT_GT(PanelLive, 0);
        ASSERT_GT(PanelStatus, 0);
    }

    void TearDown() override
    {
        // no job of one test may complete inside the next
        EXPECT_TRUE(Run_events_until(Jobs_idle, 15000));
        for (int *panel : {&PanelLive, &PanelStatus, &PanelSettings, &PanelList, &PanelAbout})
            *panel = *panel > 0 ? DiscardPanel(*panel) : 0;
        Threadpool_Test_fail_creation(false, false);
        Inet_Test_set_connected_state(-1);
        Feed_test::TearDown();
    }

    std::string Data_file(const char *name) { return Read_file(data_.path() / name); }
    bool Data_file_exists(const char *name) { return std::filesystem::exists(data_.path() / name); }
    std::string Url(const std::string &target) { return service_->url(target); }
    std::vector<Service_request> Feed_requests()      // what the program asked the service
    {
        std::vector<Service_request> asked;
        for (const Service_request &r : service_->requests())
            if (r.path.rfind("/__", 0) != 0)
                asked.push_back(r);
        return asked;
    }
    std::size_t Service_requests_made() { return Feed_requests().size(); }
};
