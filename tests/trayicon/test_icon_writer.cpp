// The icon file writer: the exact bytes of the 766-byte file, a round trip of random cells
// through Qt's own ICO reader at every depth the model has, and a write that fails.
#include "trayicon_fixture.h"

#include <random>

#include "full_disk.h"
#include "platform/log.h"

namespace {

using Icon_writer = Tray_icon_test;

std::string Hex(const std::string &bytes, std::size_t from, std::size_t count)
{
    std::string text;
    char byte[4];
    for (std::size_t i = from; i < from + count && i < bytes.size(); i++) {
        std::snprintf(byte, sizeof byte, "%s%02X", text.empty() ? "" : " ",
                      static_cast<unsigned char>(bytes[i]));
        text += byte;
    }
    return text;
}

// One new file with one icon of the type, made active as the tray update does.
IconFile *New_file(int type = 0)
{
    IconFile *file = IconFile_New();
    Icon_New(file, type);
    IconFile_SetActive(file);
    return file;
}

TEST_F(Icon_writer, header_colour_table_and_size_are_the_fixed_bytes)
{
    IconFile *file = New_file();
    Icon *icon = SelectedIcon();
    icon->cells[0][0].colorIndex = 9;     // top-left
    icon->cells[1][0].colorIndex = 12;
    EXPECT_EQ(IconFile_Save(file), 1);
    EXPECT_EQ(std::string(file->fileName), Temp_ico());
    IconFile_Dispose(file);

    std::string bytes = Read_file(Temp_ico());
    ASSERT_EQ(bytes.size(), 766u);
    EXPECT_EQ(Hex(bytes, 0, 22), "00 00 01 00 01 00 20 20 10 00 00 00 00 00 E8 02 00 00 16 00 00 00");
    EXPECT_EQ(Hex(bytes, 22, 24),
              "28 00 00 00 20 00 00 00 40 00 00 00 01 00 04 00 00 00 00 00 00 02 00 00");
    EXPECT_EQ(Hex(bytes, 46, 16), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(bytes, 62, 64),
              "00 00 00 00 00 00 80 00 00 80 00 00 00 80 80 00 80 00 00 00 80 00 80 00 "
              "80 80 00 00 80 80 80 00 C0 C0 C0 00 00 00 FF 00 00 FF 00 00 00 FF FF 00 "
              "FF 00 00 00 FF 00 FF 00 FF FF 00 00 FF FF FF 00");
    // The top row is stored last: its first byte holds the two left pixels, left one high.
    EXPECT_EQ(static_cast<unsigned char>(bytes[622]), 0x9C);
    EXPECT_EQ(static_cast<unsigned char>(bytes[762]) & 0xC0, 0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[762]) & 0x3F, 0x3F);
    // The bottom-right pixel, transparent: index 0 and its mask bit set.
    EXPECT_EQ(static_cast<unsigned char>(bytes[141]) & 0x0F, 0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[641]) & 0x01, 1);
    // No temporary file is left beside it.
    EXPECT_FALSE(std::filesystem::exists(Temp_ico() + ".part"));
}

TEST_F(Icon_writer, a_transparent_icon_is_all_zero_bitmap_and_all_set_mask)
{
    IconFile *file = New_file();
    Icon_New(file, 2);   // a second icon is never written
    IconFile_Save(file);
    IconFile_Dispose(file);
    std::string bytes = Read_file(Temp_ico());
    ASSERT_EQ(bytes.size(), 766u);
    EXPECT_EQ(bytes.substr(126, 512), std::string(512, '\0'));
    EXPECT_EQ(bytes.substr(638, 128), std::string(128, '\xFF'));
}

TEST_F(Icon_writer, random_cells_come_back_pixel_for_pixel_through_a_standard_reader)
{
    std::mt19937 random(16);
    for (int type : {0, 1, 2, 3, 9, 26}) {
        SCOPED_TRACE("type " + std::to_string(type));
        IconFile *file = New_file(type);
        Icon *icon = SelectedIcon();
        ASSERT_NE(icon, nullptr);
        std::uniform_int_distribution<int> index(-1, icon->numColors - 1);
        for (int x = 0; x < icon->width; x++)
            for (int y = 0; y < icon->height; y++) {
                int value = index(random);
                Icon_SetPixel(icon, x, y, value < 0 ? Icon_transparent : value);
            }
        IconFile_Save(file);
        std::string bytes = Read_file(Temp_ico());
        EXPECT_EQ(int(bytes.size()), 22 + Icon_image_size(icon));

        Decoded_icon decoded = Decode_ico(Temp_ico());
        ASSERT_EQ(decoded.width, icon->width);
        ASSERT_EQ(decoded.height, icon->height);
        int wrong = 0;
        for (int x = 0; x < icon->width; x++)
            for (int y = 0; y < icon->height; y++) {
                int cell = icon->cells[x][y].colorIndex;
                int expected = cell == Icon_transparent ? VAL_TRANSPARENT : icon->colorTable[cell];
                wrong += decoded.at(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
        IconFile_Dispose(file);
    }
}

TEST_F(Icon_writer, a_failed_write_keeps_the_old_file_and_shows_the_programs_icon)
{
    IconFile *file = New_file();
    SelectedIcon()->cells[16][16].colorIndex = 9;
    IconFile_Save(file);
    IconFile_Dispose(file);
    std::string good = Read_file(Temp_ico());

    // The temporary name cannot be created: a folder stands in its way.
    std::filesystem::create_directory(Temp_ico() + ".part");
    file = New_file();
    SelectedIcon()->cells[16][16].colorIndex = 12;
    EXPECT_EQ(IconFile_Save(file), 0);
    IconFile_Dispose(file);
    EXPECT_EQ(Read_file(Temp_ico()), good);
    EXPECT_EQ(Tray_centre(), Brand_icon_colour);
}

// A full disk when the icon is written: the old file stays, the program's icon is shown, a
// trace line is written each time, and the tool tip says which file and why until a write
// works again.
TEST_F(Icon_writer, a_full_disk_is_traced_and_told_in_the_tool_tip_until_a_write_works)
{
    IconFile *file = New_file();
    IconFile_Save(file);
    IconFile_Dispose(file);
    std::string good = Read_file(Temp_ico());

    Log_Test_keep_lines(true);
    Log_Test_take_lines();
    for (int tick = 0; tick < 2; tick++) {
        file = New_file();
        SelectedIcon()->cells[16][16].colorIndex = 12;
        {
            Full_disk disk;
            EXPECT_EQ(IconFile_Save(file), 0);
        }
        IconFile_Dispose(file);
    }
    EXPECT_EQ(Read_file(Temp_ico()), good);
    EXPECT_EQ(Tray_centre(), Brand_icon_colour);
    auto lines = Log_Test_take_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(" skyrell trayicon: " + Temp_ico() + ": File too large"),
              std::string::npos)
        << lines[1];
    char note[400];
    ASSERT_EQ(Write_trouble_note(note, sizeof note), 1);
    EXPECT_STREQ(note, "Cannot write temp.ico: File too large");

    // what the tray's tick shows: the trouble first, then the live station
    Set_live(21.0f, 70.0f);
    std::snprintf(City, sizeof City, "Phoenix");
    std::snprintf(State, sizeof State, "AZ");
    {
        Full_disk disk;
        Update_tray();
    }
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2).rfind("Cannot write temp.ico: File too "
                                                          "large\n", 0), 0u)
        << Systray_Test_tooltip(TrayIconHandle2);
    EXPECT_NE(Systray_Test_tooltip(TrayIconHandle2).find("Phoenix, AZ"), std::string::npos);
    Update_tray();
    EXPECT_EQ(Systray_Test_tooltip(TrayIconHandle2).find("Cannot write"), std::string::npos)
        << "gone once the icon is written again";
    Log_Test_take_lines();

    file = New_file();
    EXPECT_EQ(IconFile_Save(file), 1);
    IconFile_Dispose(file);
    EXPECT_EQ(Write_trouble_note(note, sizeof note), 0) << "the write works again";
    EXPECT_TRUE(Log_Test_take_lines().empty());
    Log_Test_keep_lines(false);
}

}  // namespace
