// What the brand does besides the panes: its colours on the main window's panels, the brand
// icon on the link buttons and in icon.bmp, and the buy button's page.
#include "branding_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bitmaps.h"
#include "platform/userint_internal.h"
#include "platform/widgets.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace {

// Each test gets a freshly loaded set of child panels, fills BrandData through a brand file or
// directly, and then has the colours or the icon applied. Setting a brand value paints nothing by
// itself; Update_colors, or the menu item that leads to it, carries the values to the controls.
// Results are read back through panel and control attributes, and in places from the widgets
// themselves, so a value that is stored but not shown is noticed too. The panel handles are
// program-wide, which is why SetUp and TearDown store back what discarding returns.
class Brand_effects_test : public Branding_test {
protected:
    void SetUp() override
    {
        Branding_test::SetUp();
        int menu = PanelMenu;
        // Load_child_panels fills PanelLive again, so the panel loaded before is discarded first
        // instead of being left behind without a handle.
        PanelLive = Discard_loaded_panel(PanelLive);
        Load_child_panels();
        // The child panels hang on the main window, which must stay the same one; a changed handle
        // here would mean that it had been loaded a second time.
        ASSERT_EQ(PanelMenu, menu);
        ASSERT_GT(PanelAlarm, 0);
    }
    void TearDown() override
    {
        // The addresses of the handles are listed, not their values, so that the loop can
        // overwrite the globals and leave no handle of a discarded panel for the next test.
        int *panels[] = {&PanelStatus, &PanelWebmap, &PanelRadar, &PanelNet, &PanelAlert,
                         &PanelWarning, &PanelAlarm, &PanelMaps, &PanelIcon, &PanelIconselect};
        for (int *panel : panels)
            *panel = Discard_loaded_panel(*panel);
        Branding_test::TearDown();
    }

    static int Panel_colour(int panel)
    {
        // Colours are 0xRRGGBB and so not negative; if the attribute cannot be read, -1 comes back
        // and matches no brand colour.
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

    // The colours are applied through the menu item here, so its link to the colour update is
    // tested along with the painting.
    Testseam_Fire_menu_item(GetPanelMenuBar(PanelMenu), Menu_brand_colors_item);
    for (int panel : {PanelMenu, PanelStatus, PanelAlarm, PanelRadar, PanelNet, PanelAlert,
                      PanelMaps, PanelWarning, PanelWebmap, PanelLive})
        EXPECT_EQ(Panel_colour(panel), 0xD6E3F0) << "panel " << panel;
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_station_display, ATTR_TEXT_BGCOLOR), 0x1F3A5F);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_fav_list_display, ATTR_TEXT_COLOR), 0xFFFFEE);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_temp_display, ATTR_TEXT_COLOR), 0x1B1B1B);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_gust_display, ATTR_LABEL_COLOR), 0x1B1B1B);
    EXPECT_EQ(Ctrl_colour(PanelLive, Live_fav_display[8], ATTR_TEXT_COLOR), 0x1B1B1B);
    // Forecast days count from 1 to 5; the first and the last are checked here, and the table test
    // further down goes through them all.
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

// The whole colour table: each brand colour its own value, so that a control given the wrong
// one shows it; every panel, control and attribute of each row is read back, the meters'
// colours from the meter widgets themselves.
TEST_F(Brand_effects_test, every_row_of_the_colour_table_reaches_its_controls)
{
    // This is a reference to the program's own brand settings, so the values assigned below are
    // the ones Update_colors reads. They run from 0xA00001 to 0xA0000B without a repeat, which
    // lets a wrong value in a failure name the field it came from.
    BrandSettings &b = BrandData;
    b.bground_color = 0xA00001;
    b.fground_color = 0xA00002;
    b.dial_color = 0xA00003;
    b.dial_background = 0xA00004;
    b.dropdown_color = 0xA00005;
    b.dropdown_text_color = 0xA00006;
    b.text_color = 0xA00007;
    b.dial_needle_color = 0xA00008;
    b.thermometer_color = 0xA00009;
    b.credits_text_color = 0xA0000A;
    b.title_color = 0xA0000B;
    Update_colors();

    for (int panel : {PanelMenu, PanelStatus, PanelAlarm, PanelRadar, PanelNet, PanelAlert,
                      PanelMaps, PanelWarning, PanelWebmap, PanelLive})
        EXPECT_EQ(Panel_colour(panel), b.bground_color) << "panel " << panel;

    // These 36 control numbers are joined below by three controls for each of five days and by
    // eight favourites, 59 in all, which must show the brand's text colour.
    std::vector<int> live_texts = {90, 85, 84, 60, 62, 61, 67, 59, 54, 95, 14, 9,
                                   6,  55, 94, 18, 19, 17, 16, 15, 48, 47, 44, 41,
                                   43, 42, 86, 46, 45, 40, 39, 22, 21, 20, 87, 81};
    for (int day = 1; day <= 5; day++)
        for (int control : {Live_fdate_display[day], Live_fore_display[day],
                            Live_fhilo_display[day]})
            live_texts.push_back(control);
    for (int i = 1; i <= 8; i++)
        live_texts.push_back(Live_fav_display[i]);
    // A row stands for one brand colour on one attribute of one panel. The same control may appear
    // in several rows: 59 on the live panel has its own fill, scale and text colours, so setting
    // one must not disturb the others.
    const struct {
        const int &colour;
        int panel;
        int attribute;
        std::vector<int> controls;
    } rows[] = {
        {b.bground_color, PanelAlarm, ATTR_TEXT_BGCOLOR, {82, 89, 102}},
        {b.dial_color, PanelLive, ATTR_NEEDLE_COLOR, {57, 56}},
        {b.dial_background, PanelLive, ATTR_SCALE_BACKCOLOR, {6}},
        {b.dial_background, PanelLive, ATTR_FILL_COLOR, {59, 94}},
        {b.dial_needle_color, PanelLive, ATTR_SCALE_COLOR, {59, 94}},
        {b.thermometer_color, PanelLive, ATTR_DIGITAL_COLOR, {6}},
        {b.dropdown_color, PanelLive, ATTR_TEXT_BGCOLOR, {2, 5}},
        {b.dropdown_text_color, PanelLive, ATTR_TEXT_COLOR, {2, 5}},
        {b.fground_color, PanelLive, ATTR_FRAME_COLOR, {4, 89}},
        {b.fground_color, PanelLive, ATTR_FILL_COLOR, {7}},
        {b.fground_color, PanelMaps, ATTR_FILL_COLOR, {5}},
        {b.fground_color, PanelWarning, ATTR_FILL_COLOR, {3}},
        {b.fground_color, PanelAlert, ATTR_FILL_COLOR, {4}},
        {b.fground_color, PanelRadar, ATTR_FILL_COLOR, {5}},
        {b.fground_color, PanelAlarm, ATTR_FILL_COLOR, {66, 107, 76}},
        {b.credits_text_color, PanelLive, ATTR_TEXT_COLOR, {99}},
        {b.title_color, PanelLive, ATTR_TEXT_COLOR, {80, 58, 77, 79}},
        {b.text_color, PanelLive, ATTR_TEXT_COLOR, live_texts},
        {b.text_color, PanelLive, ATTR_LABEL_COLOR,
         {9, 18, 19, 17, 16, 15, 48, 47, 44, 41, 43, 42, 46, 45, 40, 39, 22, 21, 20, 12, 11, 13,
          10, 96}},
        {b.text_color, PanelStatus, ATTR_TEXT_COLOR, {4, 3, 5}},
        {b.text_color, PanelMaps, ATTR_LABEL_COLOR, {2, 3, 4, 6, 7}},
        {b.text_color, PanelMaps, ATTR_TEXT_COLOR, {6}},
        {b.text_color, PanelWarning, ATTR_LABEL_COLOR, {2}},
        {b.text_color, PanelAlert, ATTR_LABEL_COLOR, {3, 2}},
        {b.text_color, PanelRadar, ATTR_LABEL_COLOR, {2, 3, 4, 8}},
        {b.text_color, PanelRadar, ATTR_TEXT_COLOR, {3}},
        {b.text_color, PanelAlarm, ATTR_TEXT_COLOR,
         {82, 89, 102, 77, 78, 79, 80, 81, 83, 90, 91, 97, 96, 95, 94, 93, 92, 88, 84, 87, 86, 98,
          99, 100, 101}},
        {b.text_color, PanelAlarm, ATTR_LABEL_COLOR, {75}},
    };
    for (const auto &row : rows)
        for (int control : row.controls) {
            SCOPED_TRACE("panel " + std::to_string(row.panel) + " control " +
                         std::to_string(control) + " attribute " +
                         std::to_string(row.attribute));
            EXPECT_EQ(Ctrl_colour(row.panel, control, row.attribute), row.colour);
            // The cast gives null for a control that is no meter, and Color declines an attribute
            // the meter does not hold; in both cases the attribute check above stands alone. Where
            // both agree, a colour that was stored but did not reach the meter is caught.
            auto *meter = qobject_cast<Meter_widget *>(Userint_Ctrl_widget(row.panel, control));
            int shown = -1;
            if (meter && meter->Color(row.attribute, &shown)) {
                EXPECT_EQ(shown, row.colour) << "as the meter draws it";
            }
        }
}

// A 16 by 8 picture of two colours, written as the brand icon.
int Two_colour_bitmap()
{
    // The height comes before the width in this call, so 8, 16 gives the 16 wide and 8 high
    // picture that the icon test measures.
    int panel = NewPanel(0, "icon", 0, 0, 8, 16);
    SetPanelAttribute(panel, ATTR_BACKCOLOR, 0x336699);
    int bitmap = 0;
    // The picture is taken from the panel and outlives it, so the panel can go at once. The caller
    // owns the returned bitmap and has to discard it.
    GetPanelDisplayBitmap(panel, VAL_FULL_PANEL, VAL_ENTIRE_OBJECT(), &bitmap);
    DiscardPanel(panel);
    return bitmap;
}

// Both sizes are set to 0 before the file is opened, so a missing or unreadable picture gives 0 by
// 0 and not the size measured before.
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
    // The small picture stands in the data folder as if an earlier run had left it there. Its 16
    // by 8 size differs from the pane's 64 by 64, so the sizes below tell which of the two is in
    // the file.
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
    // The pane's panel is loaded by now, so its picture takes the place of the saved one; the new
    // size proves that the file was overwritten.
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
    // The capture starts after the panel and the bitmap are made, so that it holds what the four
    // calls below report and nothing from the preparation. It has to be ended before another one
    // can start.
    testing::internal::CaptureStderr();
    Update_colors();
    Update_brandicon_bitmap(bitmap);
    Load_brandicon_data();
    Get_brandicon_data();
    std::string reported = testing::internal::GetCapturedStderr();
    // Update_brandicon_bitmap leaves the bitmap with its caller, so it is discarded here, after
    // the last call that might use it.
    DiscardBitmap(bitmap);
    EXPECT_EQ(reported.find("has no control"), std::string::npos) << reported;

    // and the report itself is there to see
    testing::internal::CaptureStderr();
    // An empty capture would also pass the check above. This call on a control that does not exist
    // shows that the platform does report and that the report arrives in the capture.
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
    // The widget is drawn into an image because the attribute can be right while the style still
    // paints the face in another colour. The point read below lies left of the middle, away from
    // the arrow at the right end.
    QImage face = selector->grab().toImage();
    // The style shades the face a little; a white face (the fault) is far off.
    QColor middle = face.pixelColor(face.width() / 3, face.height() / 2);
    // The differences of red, green and blue are added up. White against 1F3A5F gives 224 + 197 +
    // 160 = 581, far above the 120 allowed for shading.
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
    // Writing the field directly goes round the parser, which would have refused this address, so
    // the button's own check is what is tested here and with the empty address below.
    SET_TEXT(BrandData.buy_button_url, "javascript:alert(1)");
    Testseam_Fire_control(PanelLive, Live_buy_display, EVENT_COMMIT);
    SET_TEXT(BrandData.buy_button_url, "");
    Testseam_Fire_control(PanelLive, Live_buy_display, EVENT_COMMIT);
    // The variable belongs to the whole process, so it is removed before the next test can write
    // to this log.
    unsetenv("SKYRELL_TEST_LOG");
    // The whole log is compared: three commits leave one line, so the second and third opened
    // nothing.
    EXPECT_EQ(Read_file(log), "open\thttps://b.test/buy.html?http://\n");
}

}  // namespace
