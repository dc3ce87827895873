// The icon image model: icon files holding a list of icons, icon types and their default
// colour tables, the colour selector, and the hidden list box through which an icon is
// selected.
#include "trayicon/trayicon.h"

#include <cstdio>

#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

// The file whose icons the list box shows: an item's value is the icon's position in it.
static IconFile *Listed_file;

// ---------------------------------------------------------------- types and colours

// Height by the group of nine types, width by the group of three, colours by the place in
// the group of three (the first group has its first two swapped: type 0 is 16 colours).
static const int Type_height[3] = {32, 16, 48};
static const int Group_width[9] = {32, 16, 48, 16, 32, 48, 16, 32, 48};
static const bool Group_accepted[9] = {true, true, false, true, true, false, false, false, true};

static int Colours_of_type(int type)
{
    static const int usual[3] = {2, 16, 256};
    static const int first_group[3] = {16, 2, 256};
    return type < 3 ? first_group[type % 3] : usual[type % 3];
}

static int Bits_for_colours(int colours)
{
    return colours == 2 ? 1 : colours == 16 ? 4 : 8;
}

int Icon_TypeToDescription(int type, Icon *icon)
{
    if (type < 0 || type >= Icon_type_count || !Group_accepted[type / 3])
        return 0;
    icon->height = Type_height[type / 9];
    icon->width = Group_width[type / 3];
    icon->numColors = Colours_of_type(type);
    icon->bitsPerPixel = Bits_for_colours(icon->numColors);
    icon->andRowBytes = RoundToNextMultiple(icon->width / 8, 4);
    icon->xorRowBytes = RoundToNextMultiple(icon->width * icon->bitsPerPixel / 8, 4);
    icon->andBytes = icon->height * icon->andRowBytes;
    icon->xorBytes = icon->height * icon->xorRowBytes;
    std::snprintf(icon->typeText, sizeof icon->typeText, "%dx%d, %d Colors", icon->height,
                  icon->width, icon->numColors);
    return 1;
}

static const int Default_colors_1bit[2] = {0x000000, 0xFFFFFF};
static const int Default_colors_4bit[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// 216 colours of six levels per channel (blue fastest), 16 greys, then black to the end.
static int Default_color_8bit(int index)
{
    if (index < 216)
        return MakeColor(51 * (index / 36), 51 * (index / 6 % 6), 51 * (index % 6));
    if (index < 232)
        return MakeColor(17 * (index - 216), 17 * (index - 216), 17 * (index - 216));
    return 0;
}

void GetDefaultColorTable(int *table, int bitsPerPixel, int count)
{
    for (int i = 0; i < count; i++) {
        if (bitsPerPixel == 1 && i < 2)
            table[i] = Default_colors_1bit[i];
        else if (bitsPerPixel == 4 && i < 16)
            table[i] = Default_colors_4bit[i];
        else if (bitsPerPixel == 8 && i < 256)
            table[i] = Default_color_8bit(i);
    }
}

// ---------------------------------------------------------------- icons

void Icon_Clear(Icon *icon)
{
    for (int x = 0; x < icon->width; x++)
        for (int y = 0; y < icon->height; y++)
            icon->cells[x][y].colorIndex = Icon_transparent;
}

void Icon_Init(Icon *icon, int type)
{
    Icon_TypeToDescription(type, icon);
    icon->iconType = type;
    icon->colorTable = new int[icon->numColors > 0 ? icon->numColors : 1]();
    GetDefaultColorTable(icon->colorTable, icon->bitsPerPixel, icon->numColors);
    Icon_Clear(icon);
}

// An icon of a refused type is not made: the program only ever asks for type 0, and an
// icon without a size would be written as a file no reader accepts.
Icon *Icon_New(IconFile *file, int type)
{
    Icon probe = {};
    if (!file || !Icon_TypeToDescription(type, &probe))
        return nullptr;
    Icon *icon = new Icon();
    Icon_Init(icon, type);
    ListInsertItem(file->icons, &icon, END_OF_LIST);
    IconFile_UpdateIconList(file);
    return icon;
}

Icon *IconFile_AddIcon(IconFile *file) { return Icon_New(file, 0); }

void Icon_SetPixel(Icon *icon, int x, int y, int colorIndex)
{
    if (x >= 0 && y >= 0 && x < icon->width && y < icon->height)
        icon->cells[x][y].colorIndex = colorIndex;
}

void Icon_Dispose(Icon *icon)
{
    if (!icon)
        return;
    delete[] icon->colorTable;
    delete icon;
}

// ---------------------------------------------------------------- icon files

void IconFile_Init(IconFile *file)
{
    file->icons = ListCreate(sizeof(Icon *));
    file->selectedIcon = nullptr;
    std::snprintf(file->fileName, sizeof file->fileName, "%s", "[Untitled]");
}

IconFile *IconFile_New()
{
    IconFile *file = new IconFile();
    IconFile_Init(file);
    return file;
}

int IconFile_IconPosition(IconFile *file, Icon *icon)
{
    if (!file || !icon)
        return 0;
    return ListFindItem(file->icons, &icon);
}

static Icon *Icon_at(IconFile *file, int position)
{
    Icon *icon = nullptr;
    if (!file || !ListGetItem(file->icons, &icon, position))
        return nullptr;
    return icon;
}

IconFile *ActiveIconFile() { return gActiveIconFile; }

Icon *SelectedIcon() { return gActiveIconFile ? gActiveIconFile->selectedIcon : nullptr; }

void IconFile_UpdateIconList(IconFile *file)
{
    ClearListCtrl(PanelIconselect, Iconselect_list_display);
    Listed_file = file;
    if (!file)
        return;
    int count = ListNumItems(file->icons);
    for (int position = 1; position <= count; position++)
        InsertListItem(PanelIconselect, Iconselect_list_display, -1,
                       Icon_at(file, position)->typeText, position);
    if (count == 0)
        return;
    int current = IconFile_IconPosition(file, file->selectedIcon);
    SetCtrlIndex(PanelIconselect, Iconselect_list_display, current > 0 ? current - 1 : 0);
}

// The icon of the list box's current item; nullptr for an empty list.
static Icon *Listed_current_icon()
{
    int count = 0;
    int position = 0;
    GetNumListItems(PanelIconselect, Iconselect_list_display, &count);
    if (count <= 0 || GetCtrlVal(PanelIconselect, Iconselect_list_display, &position) < 0)
        return nullptr;
    return Icon_at(Listed_file, position);
}

void IconFile_SelectIcon(Icon *icon)
{
    if (!icon)
        icon = Listed_current_icon();
    if (icon == SelectedIcon())
        return;
    int previous_wait = GetWaitCursorState();
    SetWaitCursor(1);
    int position = IconFile_IconPosition(gActiveIconFile, icon);
    if (position > 0) {
        gActiveIconFile->selectedIcon = icon;
        if (Listed_file == gActiveIconFile)
            SetCtrlIndex(PanelIconselect, Iconselect_list_display, position - 1);
        ColorSelect_InstallIcon(&gColorSelector, icon);
    }
    SetWaitCursor(previous_wait);
}

void IconFile_SetActive(IconFile *file)
{
    gActiveIconFile = file;
    IconFile_UpdateIconList(file);
    IconFile_SelectIcon(nullptr);
}

void IconFile_Dispose(IconFile *file)
{
    if (!file)
        return;
    if (file == gActiveIconFile)
        IconFile_SetActive(nullptr);
    // A list box still showing this file's icons would name icons that are gone.
    if (file == Listed_file)
        IconFile_UpdateIconList(nullptr);
    int count = ListNumItems(file->icons);
    for (int position = 1; position <= count; position++) {
        Icon *icon = Icon_at(file, position);
        if (gColorSelector.installedIcon == icon)
            ColorSelect_InstallIcon(&gColorSelector, nullptr);
        Icon_Dispose(icon);
    }
    ListDispose(file->icons);
    delete file;
}

// ---------------------------------------------------------------- colour selector

void ColorSelect_InstallIcon(ColorSelector *selector, Icon *icon)
{
    selector->installedIcon = icon;
}

int ColorSelect_GetIndexColor(ColorSelector *selector, int index)
{
    if (index == Icon_transparent)
        return selector->screenColor;
    DoAssert(selector->installedIcon != nullptr, __LINE__, __FILE__,
             "error can't get color when color selector doesn't have an icon installed");
    return selector->installedIcon->colorTable[index];
}
