// The temperature icon: the colour bands read back from the written temp.ico by Qt's ICO
// reader, the digits' text, the icon before the first station, the nearest-colour match of
// the paste, the blink with the advisory and alarm icons, and the tooltip.
#include "trayicon_fixture.h"

#include "platform/bitmaps.h"
#include "platform/userint_internal.h"

#include <QLabel>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using Temperature_icon = Tray_icon_test;

TEST_F(Temperature_icon, bands_colour_the_background_and_the_digits)
{
    struct Case {
        float temp_f;
        int band;
        const char *text;
    } cases[] = {
        {-20.0f, 1, "-20"}, {-19.9f, 3, "-20"}, {0.0f, 2, "00"},  {5.4f, 3, "05"},
        {9.9f, 3, "10"},    {10.0f, 4, "10"},   {20.0f, 4, "20"}, {20.1f, 5, "20"},
        {30.0f, 5, "30"},   {40.0f, 6, "40"},   {50.0f, 7, "50"}, {60.0f, 8, "60"},
        {70.0f, 9, "70"},   {72.6f, 10, "73"},  {85.0f, 10, "85"}, {100.0f, 11, "100"},
        {100.1f, 12, "100"},
    };
    // background and text of bands 1 to 12
    const struct {
        int background, text;
    } bands[13] = {
        {0, 0},
        {0x800080, 0xC0C0C0}, {0xFFFFFF, 0x000000}, {0xFF00FF, 0x000000}, {0x000080, 0xC0C0C0},
        {0x0000FF, 0xC0C0C0}, {0x008080, 0xC0C0C0}, {0x00FFFF, 0x000000}, {0x008000, 0xC0C0C0},
        {0x00FF00, 0x000000}, {0xFFFF00, 0x000000}, {0xFF0000, 0x000000}, {0x800000, 0xC0C0C0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(Tray_temp_band_of(c.temp_f), c.band);
        Set_live(c.temp_f, c.temp_f);
        Tray_blink = 0;
        Update_tray();
        EXPECT_EQ(Icon_text(), c.text);

        const auto &band = bands[c.band];
        Decoded_icon icon = Decode_ico(Temp_ico());
        ASSERT_EQ(icon.width, 32);
        // White is the transparent colour: the band at exactly 0 °F has no background.
        int background = band.background == 0xFFFFFF ? VAL_TRANSPARENT : band.background;
        EXPECT_EQ(icon.at(0, 31), background);
        EXPECT_EQ(icon.at(31, 31), background);
        EXPECT_GT(icon.count(background), 400);
        // The digits in the band's text colour: a good part of the icon, not a few pixels.
        EXPECT_GT(icon.count(band.text), 120);
        // Every pixel is the background or the text: hard edges, no blended colours, also
        // for three characters (drawn narrower, not squeezed afterwards).
        EXPECT_EQ(icon.count(background) + icon.count(band.text), 32 * 32);
    }
}

TEST_F(Temperature_icon, the_digits_are_in_the_users_unit_the_colour_follows_fahrenheit)
{
    struct Case {
        float temp, temp_f;
        const char *text;
        int background;
    } cases[] = {
        {22.0f, 71.6f, "22", 0xFFFF00},       // Celsius: yellow band, black digits
        {-3.2f, 26.2f, "-3", 0x0000FF},
        {-12.7f, 9.1f, "-13", 0xFF00FF},
        {-0.3f, 31.5f, "-0", 0x008080},       // printed as the format prints it
        {Missing_value, Missing_value, "--", 0x800080},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Set_live(c.temp, c.temp_f);
        Update_tray();
        Update_tray();   // two calls: with no blink asked for, both draw the temperature
        EXPECT_EQ(Icon_text(), c.text);
        EXPECT_EQ(Decode_ico(Temp_ico()).at(0, 31), c.background);
    }
}

TEST_F(Temperature_icon, before_the_first_station_the_icon_shows_dashes_not_zero)
{
    // The live row is all zeros: a temperature of 0 °F would draw "00" on white.
    Update_tray();
    EXPECT_EQ(Icon_text(), "--");
    Decoded_icon icon = Decode_ico(Temp_ico());
    EXPECT_EQ(icon.at(0, 31), 0x800080);
    EXPECT_GT(icon.count(0xC0C0C0), 20);
    // The tooltip keeps the program's own text until there is a station to describe.
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2), "Click - Skyrell");
}

TEST_F(Temperature_icon, before_the_first_station_a_write_trouble_is_told_while_it_lasts)
{
    std::snprintf(BrandData.application_title, sizeof BrandData.application_title, "Skyrell");
    Note_write_trouble(Trouble_settings, "/home/u/data/setup.bin", "No space left on device");
    Update_tray();
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2),
              "Cannot write setup.bin: No space left on device");
    Clear_write_trouble(Trouble_settings);
    Update_tray();
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2), "Click - Skyrell")
        << "the program's own text comes back once the trouble is over";
}

TEST_F(Temperature_icon, the_tray_shows_the_icon_just_written_with_its_tooltip)
{
    Set_live(72.0f, 72.0f);
    std::snprintf(MesoData[1].time_text, sizeof MesoData[1].time_text, "%s", "02:35:10 PM");
    std::snprintf(City, sizeof City, "%s", "Phoenix");
    std::snprintf(State, sizeof State, "%s", "AZ");
    std::snprintf(Cconds, sizeof Cconds, "%s", "Sunny");
    Update_tray();
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2), "02:35:10 PM Phoenix, AZ...Sunny");
    // The tray keeps the first 127 characters of a longer one (a long place name).
    std::snprintf(City, sizeof City, "%s", std::string(79, 'c').c_str());
    std::snprintf(Cconds, sizeof Cconds, "%s", "Thunderstorms");
    Update_tray();
    std::string tooltip = "02:35:10 PM " + std::string(79, 'c') + ", AZ...Thunderstorms";
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2), tooltip.substr(0, 127));
    Decoded_icon icon = Decode_ico(Temp_ico());
    std::vector<int> tray = Systray_Test_pixels(TrayIconHandle2, 32);
    EXPECT_EQ(tray, icon.pixels);
    // Afterwards no icon file is active and nothing is listed or installed.
    EXPECT_EQ(ActiveIconFile(), nullptr);
    EXPECT_EQ(gColorSelector.installedIcon, nullptr);
}

TEST_F(Temperature_icon, blinking_alternates_with_the_advisory_or_alarm_icon)
{
    Set_live(72.0f, 72.0f);
    std::snprintf(Cconds, sizeof Cconds, "%s", "Sunny");
    Tray_flag = 1;
    Warning_flag = Level_yellow;
    std::vector<int> shown;
    for (int call = 0; call < 4; call++) {
        Update_tray();
        shown.push_back(Tray_centre());
    }
    int temperature = Decode_ico(Temp_ico()).at(16, 16);
    EXPECT_EQ(shown, (std::vector<int>{temperature, Alert_colours[2], temperature,
                                       Alert_colours[2]}));

    // A raised alarm shows the red icon whatever the level.
    Alarm_flag = 1;
    Update_tray();
    Update_tray();
    EXPECT_EQ(Tray_centre(), Alert_colours[4]);

    // The alert phase leaves the tooltip alone.
    SetTrayIconAttr(TrayIconHandle2, ATTR_TRAY_TOOLTIP, "kept");
    Update_tray();   // temperature
    std::string tooltip = Systray_Test_tooltip(TrayIconHandle2);
    Update_tray();   // alert
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2), tooltip);

    // Nothing to alert (the alarm has just cleared): that phase keeps the image.
    Warning_flag = Level_none;
    Alarm_flag = 0;
    Update_tray();   // temperature
    long long key = Systray_Test_image_key(TrayIconHandle2);
    Update_tray();   // nothing to show
    EXPECT_EQ(Systray_Test_image_key(TrayIconHandle2), key);
    EXPECT_EQ(Tray_blink, 0);

    // Without blinking every call draws the temperature.
    Tray_flag = 0;
    Warning_flag = Level_red;
    Update_tray();
    Update_tray();
    EXPECT_EQ(Tray_centre(), temperature);
}

// The file's inode: each drawing writes a new file and renames it into place.
ino_t Inode(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(Temperature_icon, the_same_look_is_not_drawn_again_a_new_one_or_a_lost_file_is)
{
    Set_live(72.0f, 72.0f);
    Update_tray();
    ino_t drawn = Inode(Temp_ico());
    ASSERT_NE(drawn, 0u);
    // Same digits in the same band: the file stands and stays in the tray.
    Set_live(72.3f, 72.3f);
    Update_tray();
    EXPECT_EQ(Inode(Temp_ico()), drawn);

    // New digits, or the same digits in another band (70.4 °F prints "70" as 70 °F does).
    struct Case {
        float temp_f;
        const char *text;
        int background;
    } cases[] = {{73.0f, "73", 0xFFFF00}, {70.0f, "70", 0x00FF00}, {70.4f, "70", 0xFFFF00}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.temp_f);
        Set_live(c.temp_f, c.temp_f);
        Update_tray();
        EXPECT_NE(Inode(Temp_ico()), drawn);
        drawn = Inode(Temp_ico());
        EXPECT_EQ(Icon_text(), c.text);
        EXPECT_EQ(Decode_ico(Temp_ico()).at(0, 31), c.background);
    }

    // The file removed behind the program's back is drawn again.
    std::remove(Temp_ico().c_str());
    Update_tray();
    EXPECT_NE(Inode(Temp_ico()), 0u);

    // A drawing that cannot be written shows the program's icon, and so does the next tick:
    // the older file left in place is not put back.
    Set_live(40.0f, 40.0f);
    std::filesystem::create_directory(Temp_ico() + ".part");
    std::FILE *in_the_way = std::fopen((Temp_ico() + ".part/kept").c_str(), "w");
    std::fclose(in_the_way);
    Update_tray();
    EXPECT_EQ(Tray_centre(), Brand_icon_colour);
    Update_tray();
    EXPECT_EQ(Tray_centre(), Brand_icon_colour);
}

// A tick whose capture of the tray-icon panel fails shows a blank icon; the next tick draws
// the same temperature again instead of keeping the blank until the temperature changes.
TEST_F(Temperature_icon, a_failed_capture_is_drawn_again_on_the_next_tick)
{
    Set_live(72.0f, 72.0f);
    int panel = PanelIcon;
    PanelIcon = 0;                              // nothing to capture
    Update_tray();
    PanelIcon = panel;
    Decoded_icon blank = Decode_ico(Temp_ico());
    ASSERT_EQ(blank.width, 32);
    EXPECT_EQ(blank.count(VAL_TRANSPARENT), 32 * 32) << "a failed capture leaves it blank";

    Update_tray();
    Decoded_icon drawn = Decode_ico(Temp_ico());
    ASSERT_EQ(drawn.width, 32);
    EXPECT_EQ(drawn.at(0, 31), 0xFFFF00) << "72 on its yellow band";
}

TEST_F(Temperature_icon, the_paste_maps_pixels_to_the_nearest_colour_white_first)
{
    IconFile *file = IconFile_New();
    Icon *icon = IconFile_AddIcon(file);
    IconFile_SetActive(file);
    int canvas_panel = 0, canvas = 0;
    ASSERT_GE(Clipboard_GetCanvas(&canvas_panel, &canvas), 0);
    EXPECT_EQ(Clipboard_GetCanvas(&canvas_panel, &canvas), 0);   // made once

    struct Case {
        int x;
        unsigned argb;
        int index;
    } cases[] = {
        {0, 0xFFFFFFFF, Icon_transparent},   // white is the transparent entry, ahead of 15
        {1, 0xFFFEFEFE, Icon_transparent},   // nearest to white
        {2, 0x00000000, Icon_transparent},   // nothing drawn
        {3, 0xFFC0C0C0, 8},                  // silver stays opaque
        {4, 0xFF000080, 4},
        {5, 0xFF000080, 4},                  // the same colour again
        {6, 0xFFF00000, 9},                  // near red
        {7, 0xFF7F7F7F, 7},                  // near grey
        {8, 0xFF000000, 0},
    };
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (const Case &c : cases)
        picture.setPixel(c.x, 0, c.argb);
    int bitmap = Bitmaps_Add(picture);
    SetCtrlAttribute(canvas_panel, canvas, ATTR_WIDTH, 32);
    SetCtrlAttribute(canvas_panel, canvas, ATTR_HEIGHT, 32);
    CanvasClear(canvas_panel, canvas, VAL_ENTIRE_OBJECT());
    CanvasDrawBitmap(canvas_panel, canvas, bitmap, VAL_ENTIRE_OBJECT(), MakeRect(0, 0, 32, 32));
    DiscardBitmap(bitmap);

    Sel_ClearSelection(&gEditSelection, icon);
    Sel_PasteFromCanvas(&gEditSelection, icon, canvas_panel, canvas);
    for (const Case &c : cases) {
        EXPECT_EQ(icon->cells[c.x][0].colorIndex, c.index) << "pixel " << c.x;
        EXPECT_EQ(gEditSelection.mask[c.x][0] != 0, c.index != Icon_transparent) << c.x;
    }
    EXPECT_EQ(icon->cells[20][20].colorIndex, Icon_transparent);
    EXPECT_EQ(gEditSelection.hasOutline, 1);
    IconFile_Dispose(file);
}

// The degree mark sits in the icon's top-right corner and is drawn whole: with the digits
// hidden, the icon holds as many pixels of the mark as the same text in the same font shows
// in a label with room all round. After the tray scales the icon to 22 pixels the mark still
// stands out from its background.
TEST_F(Temperature_icon, the_degree_mark_is_whole_inside_the_icon_at_32_and_22_pixels)
{
    auto *mark = qobject_cast<QLabel *>(Userint_Ctrl_widget(PanelIcon, Icon_mark_display));
    ASSERT_NE(mark, nullptr);
    QLabel roomy(mark->text());
    roomy.setFont(mark->font());
    roomy.setAlignment(Qt::AlignCenter);
    roomy.setAutoFillBackground(true);
    QPalette palette = roomy.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    roomy.setPalette(palette);
    roomy.resize(64, 64);
    QImage whole = roomy.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int whole_count = 0;
    for (int y = 0; y < whole.height(); y++)
        for (int x = 0; x < whole.width(); x++)
            whole_count += (whole.pixel(x, y) & 0xFFFFFF) == 0;
    ASSERT_GT(whole_count, 10) << "the mark has pixels of its own";

    // 72 °F: black on yellow.
    const Tray_temp_band &band = Tray_temp_colors[10];
    Set_live(72.0f, 72.0f);
    SetCtrlAttribute(PanelIcon, Icon_temp_display, ATTR_VISIBLE, 0);
    Tray_blink = 0;
    Update_tray();
    Decoded_icon icon = Decode_ico(Temp_ico());
    ASSERT_EQ(icon.width, 32);
    EXPECT_EQ(icon.count(band.text), whole_count) << "the mark is whole inside 32 x 32";
    int left = 32, bottom = 0;
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
            if (icon.at(x, y) == band.text) {
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(left, 16) << "in the right half";
    EXPECT_LT(bottom, 16) << "in the top half";

    // At 22 pixels: some pixels at least half-way from the background to the text colour.
    std::vector<int> small = Systray_Test_pixels(TrayIconHandle2, 22);
    ASSERT_EQ(small.size(), 22u * 22u);
    auto channel = [](int rgb, int shift) { return (rgb >> shift) & 0xFF; };
    int dark = 0;
    for (int pixel : small) {
        if (pixel == VAL_TRANSPARENT)
            continue;
        double along = 0, length = 0;
        for (int shift : {16, 8, 0}) {
            double to_text = channel(band.text, shift) - channel(band.background, shift);
            along += (channel(pixel, shift) - channel(band.background, shift)) * to_text;
            length += to_text * to_text;
        }
        dark += along / length >= 0.5;
    }
    EXPECT_GE(dark, 4) << "the mark still shows at 22 x 22";
    SetCtrlAttribute(PanelIcon, Icon_temp_display, ATTR_VISIBLE, 1);
}

}  // namespace
