// A clean slate for the feed tests: a data folder of its own, every global of the feeds and
// of the shared state back to its start value, UTC as the local zone, a fixed clock and
// popups answered by the test seam.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "alerts/alerts.h"
#include "feeds/feeds.h"
#include "platform/testseam.h"
#include "platform/utility.h"
#include "shared/shared_state.h"
#include "test_support.h"

// 2010-01-01 00:00:00 UTC
constexpr std::time_t Start_of_2010 = 1262304000;

// The feeds and what they set in other subsystems back to their start values, with the
// year of the fixed clock.
inline void Reset_feed_globals()
{
    Reset_feeds_state();
    Reset_alerts_state();
    Home_flag = 0;
    Yyyy = 2010;
}

class Feed_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        Utility_Set_clock(Start_of_2010);
        Reset_all_state();
        std::snprintf(Directory_data, sizeof Directory_data, "%s", data_.path().c_str());
        Reset_feed_globals();
        Testseam_Answer_popups(true);
        Testseam_Clear_popups();
    }
    void TearDown() override
    {
        Testseam_Answer_popups(false);
        Utility_Set_clock(std::nullopt);
    }

    // Writes metar.txt and parses it.
    int Parse_feed(const std::string &text)
    {
        Write_file(data_.path() / "metar.txt", text);
        return Process_metar_data();
    }

    Temp_dir data_;
};
