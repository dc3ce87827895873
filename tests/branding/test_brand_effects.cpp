// What the brand does besides the panes: its colours on the main window's panels, the brand
// icon on the link buttons and in icon.bmp, and the buy button's page.
#include "branding_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/bitmaps.h"
#include "platform/userint_internal.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace {

class Brand_effects_test : public Branding_test {
protected:
    void SetUp() override
    {
        Branding_test::SetUp();
        int menu = PanelMenu;
        PanelLive = Discard_loaded_panel(PanelLive);
        Load_child_panels();
        ASSERT_EQ(PanelMenu, menu);
        ASSERT_GT(PanelAlarm, 0);
    }
    void TearDown() override
    {
        int *panels[] = {&PanelStatus, &PanelWebmap, &PanelRadar, &PanelNet, &PanelAlert,
                         &PanelWarning, &PanelAlarm, &PanelMaps, &PanelIcon, &PanelIconselect};
        for (int *panel : panels)
            *panel = Discard_loaded_panel(*panel);
        Branding_test::TearDown();
    }

    static int Panel_colour(int panel)
    {
        int colour = -1;
        GetPanelAttribute(panel, ATTR_BACKCOLOR, &colour);
        return colour;
    }
    static int Ctrl_colour(int panel, int control, int attribute)
    {
        int colour = -1;
        GetCtrlAttribute(panel, control, attribute, &colour);
        return colour;
    }
};

TEST_F(Brand_effects_test, colours_of_the_brand_file_paint_the_panels)
{
    Process("Global.color.bgroundcolor=#D6E3F0\nGlobal.font.textcolor=#1B1B1B\n"
            "Global.color.dropdowncolor=#1F3A5F\nGlobal.color.dropdowntext=#FFFFEE\n");
    // nothing is painted until the colours are asked for
    EXPECT_NE(Panel_colour(PanelLive), 0xD6E3F0);

    Testseam_Fire_menu_item(GetPanelMenuBar(PanelMenu), Menu_brand_colors_item);
    for (int panel : {PanelMenu, PanelStatus, PanelAlarm, PanelRadar, PanelNet, PanelAlert,
                      PanelMaps, PanelWarning, PanelWebmap, PanelLive})
        EXPECT_EQ(Panel_colour(panel), 0xD6E3F0) << "panel " << panel;
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_station_display, ATTR_TEXT_BGCOLOR), 0x1F3A5F);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_fav_list_display, ATTR_TEXT_COLOR), 0xFFFFEE);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_temp_display, ATTR_TEXT_COLOR), 0x1B1B1B);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_gust_display, ATTR_LABEL_COLOR), 0x1B1B1B);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_fav_display[8], ATTR_TEXT_COLOR), 0x1B1B1B);
    for (int day : {1, 5}) {
        EXPECT_EQ(Ctrl_colour(PanelLive, Live_fdate_display[day], ATTR_TEXT_COLOR), 0x1B1B1B);
        EXPECT_EQ(Ctrl_colour(PanelLive, Live_fore_display[day], ATTR_TEXT_COLOR), 0x1B1B1B);
        EXPECT_EQ(Ctrl_colour(PanelLive, Live_fhilo_display[day], ATTR_TEXT_COLOR), 0x1B1B1B);
    }
    // the buy button and the search field are not among the brand's texts
    EXPECT_NE(Ctrl_colour(PanelLive, Live_search_display, ATTR_TEXT_COLOR), 0x1B1B1B);
}

TEST_F(Brand_effects_test, without_a_brand_the_colours_are_black_and_the_lists_navy)
{
    Update_colors();
    EXPECT_EQ(Panel_colour(PanelLive), 0x000000);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_temp_display, ATTR_TEXT_COLOR), 0x000000);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_station_display, ATTR_TEXT_BGCOLOR), 0x000080);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_station_display, ATTR_TEXT_COLOR), 0xFFFFFF);
}

// A 16 by 8 picture of two colours, written as the brand icon.
int Two_colour_bitmap()
{
    int panel = NewPanel(0, "icon", 0, 0, 8, 16);
    SetPanelAttribute(panel, ATTR_BACKCOLOR, 0x336699);
    int bitmap = 0;
    GetPanelDisplayBitmap(panel, VAL_FULL_PANEL, VAL_ENTIRE_OBJECT(), &bitmap);
    DiscardPanel(panel);
    return bitmap;
}

void Bitmap_size(const std::string &path, int *width, int *height)
{
    int bitmap = 0;
    *width = *height = 0;
    if (GetBitmapFromFile(path.c_str(), &bitmap) < 0)
        return;
    GetBitmapData(bitmap, nullptr, nullptr, width, height, nullptr, nullptr, nullptr);
    DiscardBitmap(bitmap);
}

TEST_F(Brand_effects_test, brand_icon_goes_into_the_data_folder)
{
    std::string icon = data_.file("icon.bmp");
    Load_brandicon_data();                       // no picture anywhere: nothing happens
    EXPECT_FALSE(std::filesystem::exists(icon));

    int bitmap = Two_colour_bitmap();
    ASSERT_GT(bitmap, 0);
    SaveBitmapToFile(icon.c_str(), bitmap);
    DiscardBitmap(bitmap);
    // dated a day back, so that a write back shows as a newer time whatever the clock's grain
    auto written = std::filesystem::last_write_time(icon) - std::chrono::hours(24);
    std::filesystem::last_write_time(icon, written);
    Load_brandicon_data();                       // the same picture, written back
    int width = 0, height = 0;
    Bitmap_size(icon, &width, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_GT(std::filesystem::last_write_time(icon), written) << "icon.bmp was not written back";

    // a picture of the brand-icon pane's panel replaces it
    PanelBrandicon = LoadPanel(PanelMenu, "menu.uir", Uir_panel_brandicon);
    Get_brandicon_data();
    Bitmap_size(icon, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 64);
}

// Every control the colours and the brand icon address exists on its panel: the platform
// reports a call on a control its panel lacks.
TEST_F(Brand_effects_test, every_control_the_colours_and_the_icon_address_exists)
{
    PanelBrandicon = LoadPanel(PanelMenu, "menu.uir", Uir_panel_brandicon);
    ASSERT_GT(PanelBrandicon, 0);
    int bitmap = Two_colour_bitmap();
    ASSERT_GT(bitmap, 0);
    testing::internal::CaptureStderr();
    Update_colors();
    Update_brandicon_bitmap(bitmap);
    Load_brandicon_data();
    Get_brandicon_data();
    std::string reported = testing::internal::GetCapturedStderr();
    DiscardBitmap(bitmap);
    EXPECT_EQ(reported.find("has no control"), std::string::npos) << reported;

    // and the report itself is there to see
    testing::internal::CaptureStderr();
    SetCtrlAttribute(PanelLive, 999, ATTR_TEXT_COLOR, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("has no control 999"), std::string::npos);
}

// The drop-down colours reach the face of the station selector, not only its open list, so its
// text stays readable; the captions beside the values take their values' label colour.
TEST_F(Brand_effects_test, the_selector_face_and_the_captions_show_the_brand_colours)
{
    Process("Global.color.dropdowncolor=#1F3A5F\nGlobal.color.dropdowntext=#FFFFFF\n"
            "Global.font.textcolor=#20A040\n");
    Update_colors();
    QWidget *selector = Userint_Ctrl_widget(PanelLive, Live_station_display);
    ASSERT_NE(selector, nullptr);
    QImage face = selector->grab().toImage();
    // The style shades the face a little; a white face (the fault) is far off.
    QColor middle = face.pixelColor(face.width() / 3, face.height() / 2);
    EXPECT_LT(std::abs(middle.red() - 0x1F) + std::abs(middle.green() - 0x3A) +
                  std::abs(middle.blue() - 0x5F),
              120)
        << middle.name().toStdString();
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_gust_caption_display, ATTR_TEXT_COLOR), 0x20A040);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_chill_caption_display, ATTR_TEXT_COLOR), 0x20A040);
}

TEST_F(Brand_effects_test, buy_button_opens_only_a_web_address)
{
    std::string log = data_.file("test.log");
    setenv("SKYRELL_TEST_LOG", log.c_str(), 1);
    Process("Global.advertisement.buybuttontext=Buy\n"
            "Global.advertisement.buybuttonurl=https://b.test/buy.html?http://\n");
    Testseam_Fire_control(PanelLive, Live_buy_display, EVENT_COMMIT);
    SET_TEXT(BrandData.buy_button_url, "javascript:alert(1)");
    Testseam_Fire_control(PanelLive, Live_buy_display, EVENT_COMMIT);
    SET_TEXT(BrandData.buy_button_url, "");
    Testseam_Fire_control(PanelLive, Live_buy_display, EVENT_COMMIT);
    unsetenv("SKYRELL_TEST_LOG");
    EXPECT_EQ(Read_file(log), "open\thttps://b.test/buy.html?http://\n");
}

}  // namespace
