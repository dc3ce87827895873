// The temperature in a real notification area (Debian's trayer on the virtual display): a
// feed fetched from the sample service over loopback and parsed, the live station set as
// the feeds do, then one tray update. The icon is on show with the live temperature, and
// at the smaller tray size it keeps hard edges and the icon's own colours.
#include "trayicon_fixture.h"

#include "sample_service.h"
#include "tray_host.h"

#include <set>

namespace {

class Tray_with_host : public Tray_icon_test {
protected:
    static void SetUpTestSuite() { tray_host_.Start(); }
    static void TearDownTestSuite() { tray_host_.Stop(); }
    void SetUp() override
    {
        Tray_icon_test::SetUp();
        if (!Systray_Available())
            GTEST_SKIP() << "no notification area: trayer did not start under this display";
    }

    static inline Tray_host tray_host_;
};

TEST_F(Tray_with_host, the_tray_shows_the_live_temperature_after_the_first_parse)
{
    Sample_service service;
    ASSERT_TRUE(service.running());
    Download_request request = {};
    std::snprintf(request.url, sizeof request.url, "%s",
                  service.url("/auto/velidor/85048?METAR=1&PWS=1&5DayFct=1").c_str());
    std::snprintf(request.path, sizeof request.path, "%s/metar.txt", Directory_data);
    Fetch_to_file(&request);
    ASSERT_EQ(request.file_replaced, 1);
    ASSERT_EQ(Process_metar_data(), 1);
    ASSERT_GE(No_rows, 1);
    std::snprintf(Station_id, sizeof Station_id, "%s", MesoData[Live_station_no].id);

    Update_tray();
    EXPECT_TRUE(Process_events_until([] { return Systray_Test_icon_shown(TrayIconHandle2); }));

    char expected[16];
    std::snprintf(expected, sizeof expected, "%02.0f", MesoData[Live_station_no].temp);
    EXPECT_EQ(Icon_text(), expected);
    Decoded_icon icon = Decode_ico(Temp_ico());
    EXPECT_EQ(Systray_Test_pixels(TrayIconHandle2, 32), icon.pixels);
    EXPECT_EQ(icon.at(0, 31), Tray_temp_colors[Tray_temp_band_of(MesoData[1].temp_f)].background);

    // Smaller trays: every pixel drawn is one of the icon's own colours, none blended.
    std::set<int> colours(icon.pixels.begin(), icon.pixels.end());
    for (int size : {16, 22, 24}) {
        std::vector<int> small = Systray_Test_pixels(TrayIconHandle2, size);
        ASSERT_EQ(int(small.size()), size * size);
        int foreign = 0;
        for (int pixel : small)
            foreign += !colours.count(pixel);
        EXPECT_EQ(foreign, 0) << size << " pixels";
    }
}

}  // namespace
