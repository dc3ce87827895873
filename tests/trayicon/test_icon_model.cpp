// The icon image model: types and their sizes, default colour tables, icon files and the
// selection of an icon through the hidden list box, the colour selector, and the outline
// of pasted cells.
#include "trayicon_fixture.h"

namespace {

using Icon_model = Tray_icon_test;

TEST(Icon_types, sizes_depths_and_refused_types)
{
    struct Case {
        int type;
        int accepted;
        int height, width, colours, bits, xor_row, and_row;
        const char *text;
    } cases[] = {
        {0, 1, 32, 32, 16, 4, 16, 4, "32x32, 16 Colors"},
        // The first group swaps its first two types: type 1 is the two-colour one.
        {1, 1, 32, 32, 2, 1, 4, 4, "32x32, 2 Colors"},
        {2, 1, 32, 32, 256, 8, 32, 4, "32x32, 256 Colors"},
        // Height comes first in the text.
        {3, 1, 32, 16, 2, 1, 4, 4, "32x16, 2 Colors"},
        {4, 1, 32, 16, 16, 4, 8, 4, "32x16, 16 Colors"},
        {9, 1, 16, 16, 2, 1, 4, 4, "16x16, 2 Colors"},
        {14, 1, 16, 32, 256, 8, 32, 4, "16x32, 256 Colors"},
        {24, 1, 48, 48, 2, 1, 8, 8, "48x48, 2 Colors"},
        {26, 1, 48, 48, 256, 8, 48, 8, "48x48, 256 Colors"},
        // Every non-square size with a side of 48, and types outside 0..26.
        {6, 0, 0, 0, 0, 0, 0, 0, ""}, {8, 0, 0, 0, 0, 0, 0, 0, ""},
        {15, 0, 0, 0, 0, 0, 0, 0, ""}, {18, 0, 0, 0, 0, 0, 0, 0, ""},
        {23, 0, 0, 0, 0, 0, 0, 0, ""}, {-1, 0, 0, 0, 0, 0, 0, 0, ""},
        {27, 0, 0, 0, 0, 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        Icon icon = {};
        icon.height = 777;
        SCOPED_TRACE("type " + std::to_string(c.type));
        ASSERT_EQ(Icon_TypeToDescription(c.type, &icon), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(icon.height, 777);   // left untouched
            continue;
        }
        EXPECT_EQ(icon.height, c.height);
        EXPECT_EQ(icon.width, c.width);
        EXPECT_EQ(icon.numColors, c.colours);
        EXPECT_EQ(icon.bitsPerPixel, c.bits);
        EXPECT_EQ(icon.xorRowBytes, c.xor_row);
        EXPECT_EQ(icon.andRowBytes, c.and_row);
        EXPECT_EQ(icon.xorBytes, c.height * c.xor_row);
        EXPECT_EQ(icon.andBytes, c.height * c.and_row);
        EXPECT_STREQ(icon.typeText, c.text);
    }
}

TEST(Icon_types, default_colour_tables)
{
    int table[256];
    std::fill(std::begin(table), std::end(table), -1);
    GetDefaultColorTable(table, 8, 256);
    const std::pair<int, int> entries[] = {{0, 0x000000}, {1, 0x000033}, {5, 0x0000FF},
                                           {6, 0x003300}, {36, 0x330000}, {215, 0xFFFFFF},
                                           {216, 0x000000}, {217, 0x111111}, {231, 0xFFFFFF},
                                           {232, 0}, {255, 0}};
    for (auto [index, colour] : entries)
        EXPECT_EQ(table[index], colour) << "index " << index;

    int sixteen[17];
    std::fill(std::begin(sixteen), std::end(sixteen), -1);
    GetDefaultColorTable(sixteen, 4, 16);
    const int expected[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                              0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                              0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(sixteen[i], expected[i]) << "index " << i;
    EXPECT_EQ(sixteen[16], -1);   // only count entries are written

    int two[2] = {-1, -1};
    GetDefaultColorTable(two, 1, 2);
    EXPECT_EQ(two[0], 0x000000);
    EXPECT_EQ(two[1], 0xFFFFFF);
    int other[2] = {-1, -1};
    GetDefaultColorTable(other, 2, 2);   // no such depth: nothing written
    EXPECT_EQ(other[0], -1);
}

TEST_F(Icon_model, a_new_icon_is_transparent_with_the_sixteen_colours)
{
    IconFile *file = IconFile_New();
    EXPECT_STREQ(file->fileName, "[Untitled]");
    Icon *icon = IconFile_AddIcon(file);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->iconType, 0);
    EXPECT_STREQ(icon->typeText, "32x32, 16 Colors");
    int transparent = 0;
    for (int x = 0; x < 32; x++)
        for (int y = 0; y < 32; y++)
            transparent += icon->cells[x][y].colorIndex == Icon_transparent;
    EXPECT_EQ(transparent, 1024);
    EXPECT_EQ(icon->colorTable[9], 0xFF0000);
    EXPECT_EQ(icon->colorTable[15], 0xFFFFFF);
    // A refused type makes no icon.
    EXPECT_EQ(Icon_New(file, 6), nullptr);
    EXPECT_EQ(ListNumItems(file->icons), 1);
    IconFile_Dispose(file);
}

TEST_F(Icon_model, activating_selects_through_the_list_box_and_disposing_clears_it)
{
    int count = -1;
    char label[64] = "";

    // Icon first, then active: the icon is selected and installed.
    IconFile *file = IconFile_New();
    Icon *icon = IconFile_AddIcon(file);
    IconFile_SetActive(file);
    EXPECT_EQ(ActiveIconFile(), file);
    EXPECT_EQ(SelectedIcon(), icon);
    EXPECT_EQ(gColorSelector.installedIcon, icon);
    GetNumListItems(PanelIconselect, Iconselect_list_display, &count);
    EXPECT_EQ(count, 1);
    GetLabelFromIndex(PanelIconselect, Iconselect_list_display, 0, label);
    EXPECT_STREQ(label, "32x32, 16 Colors");

    // An icon of another file is not selected, and changes nothing.
    IconFile *other = IconFile_New();
    Icon *stranger = IconFile_AddIcon(other);
    IconFile_SelectIcon(stranger);
    EXPECT_EQ(SelectedIcon(), icon);
    EXPECT_EQ(gColorSelector.installedIcon, icon);
    IconFile_Dispose(other);

    // Disposing the active file leaves nothing active, listed or installed.
    IconFile_Dispose(file);
    EXPECT_EQ(ActiveIconFile(), nullptr);
    EXPECT_EQ(SelectedIcon(), nullptr);
    EXPECT_EQ(gColorSelector.installedIcon, nullptr);
    GetNumListItems(PanelIconselect, Iconselect_list_display, &count);
    EXPECT_EQ(count, 0);

    // Active first, icon afterwards: listed but not selected.
    IconFile *empty_first = IconFile_New();
    IconFile_SetActive(empty_first);
    EXPECT_EQ(SelectedIcon(), nullptr);
    Icon *late = IconFile_AddIcon(empty_first);
    GetNumListItems(PanelIconselect, Iconselect_list_display, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(SelectedIcon(), nullptr);
    // Selecting through the list box (no icon named) takes its current item.
    IconFile_SelectIcon(nullptr);
    EXPECT_EQ(SelectedIcon(), late);
    IconFile_Dispose(empty_first);
}

TEST_F(Icon_model, the_second_icon_selected_by_name_becomes_the_current_item)
{
    IconFile *file = IconFile_New();
    Icon *first = IconFile_AddIcon(file);
    Icon *second = Icon_New(file, 9);
    ASSERT_NE(second, nullptr);
    IconFile_SetActive(file);
    EXPECT_EQ(SelectedIcon(), first);
    EXPECT_EQ(IconFile_IconPosition(file, second), 2);
    IconFile_SelectIcon(second);
    EXPECT_EQ(SelectedIcon(), second);
    int index = -1;
    GetCtrlIndex(PanelIconselect, Iconselect_list_display, &index);
    EXPECT_EQ(index, 1);
    IconFile_Dispose(file);
}

TEST_F(Icon_model, the_transparent_index_answers_white_with_or_without_an_icon)
{
    EXPECT_EQ(gColorSelector.installedIcon, nullptr);
    EXPECT_EQ(ColorSelect_GetIndexColor(&gColorSelector, Icon_transparent), 0xFFFFFF);
    IconFile *file = IconFile_New();
    IconFile_AddIcon(file);
    IconFile_SetActive(file);
    EXPECT_EQ(ColorSelect_GetIndexColor(&gColorSelector, Icon_transparent), 0xFFFFFF);
    EXPECT_EQ(ColorSelect_GetIndexColor(&gColorSelector, 4), 0x000080);
    IconFile_Dispose(file);
}

TEST(Edit_selection, outline_of_pasted_cells)
{
    static EditSelection sel;
    Icon icon = {};
    Icon_TypeToDescription(0, &icon);
    Icon_Clear(&icon);

    // A 2 x 2 block in the top-left corner: each cell keeps the edges that face outside.
    Sel_ClearSelection(&sel, &icon);
    for (int x = 0; x < 2; x++)
        for (int y = 0; y < 2; y++)
            sel.mask[x][y] = Sel_pasted;
    EXPECT_EQ(Sel_CalcOutlineAppearance(&sel), 4);
    EXPECT_EQ(sel.mask[0][0], 0x26);
    EXPECT_EQ(sel.mask[1][0], 0x32);
    EXPECT_EQ(sel.mask[0][1], 0x2C);
    EXPECT_EQ(sel.mask[1][1], 0x38);
    EXPECT_EQ(sel.hasOutline, 1);

    // A single cell has all four edges; nothing pasted marks nothing.
    Sel_ClearSelection(&sel, &icon);
    sel.mask[31][31] = Sel_pasted;
    EXPECT_EQ(Sel_CalcOutlineAppearance(&sel), 1);
    EXPECT_EQ(sel.mask[31][31], 0x3E);
    Sel_ClearSelection(&sel, nullptr);
    EXPECT_EQ(sel.width, 48);
    EXPECT_EQ(Sel_CalcOutlineAppearance(&sel), 0);
    EXPECT_EQ(sel.hasOutline, 0);

    // Transparent cells leave the selection.
    Sel_ClearSelection(&sel, &icon);
    sel.mask[3][4] = sel.mask[5][6] = Sel_pasted;
    icon.cells[5][6].colorIndex = 7;
    Sel_ExcludeTransparent(&sel, &icon);
    EXPECT_EQ(sel.mask[3][4], 0);
    EXPECT_EQ(sel.mask[5][6], Sel_pasted);
}

}  // namespace
