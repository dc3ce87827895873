// The temperature icon in the tray: the live temperature set on the hidden tray-icon panel
// in its band's colours, the panel captured and scaled to 32 x 32 on a hidden canvas, each
// pixel matched to the icon's 16 colours (white counting as transparent), the icon written
// and shown; on the blink phase the advisory or alarm icon instead.
#include "trayicon/trayicon.h"

#include <cstdio>
#include <cstring>

#include "feeds/feeds.h"
#include "platform/systray.h"
#include "shared/shared_state.h"
#include "ui/menu_numbers.h"

static int Canvas_pixels[Icon_max_side * Icon_max_side];

constexpr int Tray_icon_side = 32;
constexpr int Icon_mark_right = 10;     // the mark's left edge, back from the panel's right
constexpr int Icon_mark_top = 0;        // the ring of the mark whole, the picture's top row free

// Light text is silver, never white: white would turn transparent in the icon.
const Tray_temp_band Tray_temp_colors[Tray_band_count + 1] = {
    {Band_any, 0.0f, 0, 0},                         // no band 0
    {Band_at_or_below, -20.0f, 0x800080, 0xC0C0C0}, // 1  purple; also a missing value
    {Band_exactly, 0.0f, 0xFFFFFF, 0x000000},       // 2  white: the background is transparent
    {Band_below, 10.0f, 0xFF00FF, 0x000000},        // 3  magenta
    {Band_at_or_below, 20.0f, 0x000080, 0xC0C0C0},  // 4  navy
    {Band_at_or_below, 30.0f, 0x0000FF, 0xC0C0C0},  // 5  blue
    {Band_at_or_below, 40.0f, 0x008080, 0xC0C0C0},  // 6  teal
    {Band_at_or_below, 50.0f, 0x00FFFF, 0x000000},  // 7  cyan
    {Band_at_or_below, 60.0f, 0x008000, 0xC0C0C0},  // 8  green
    {Band_at_or_below, 70.0f, 0x00FF00, 0x000000},  // 9  lime
    {Band_at_or_below, 85.0f, 0xFFFF00, 0x000000},  // 10 yellow
    {Band_at_or_below, 100.0f, 0xFF0000, 0x000000}, // 11 red
    {Band_any, 0.0f, 0x800000, 0xC0C0C0},           // 12 maroon
};

int Tray_temp_band_of(float temp_f)
{
    for (int band = 1; band < Tray_band_count; band++) {
        const Tray_temp_band &each = Tray_temp_colors[band];
        bool holds = each.rule == Band_at_or_below ? temp_f <= each.limit
                     : each.rule == Band_exactly   ? temp_f == each.limit
                     : each.rule == Band_below     ? temp_f < each.limit
                                                   : true;
        if (holds)
            return band;
    }
    return Tray_band_count;
}

void Tray_temp_text(float temp, char *text, int size)
{
    if (temp <= Missing_value)
        std::snprintf(text, size, "--");
    else
        std::snprintf(text, size, "%02.0f", temp);
}

// ---------------------------------------------------------------- the paste

void Sel_PasteFromCanvas(EditSelection *sel, Icon *icon, int canvasPanel, int canvasControl)
{
    Sel_CopyIconToBackground(sel, icon);
    CanvasGetPixels(canvasPanel, canvasControl, MakeRect(0, 0, icon->height, icon->width),
                    Canvas_pixels);

    // Entry 0 is the transparent cell's colour (white), ahead of the palette's own white,
    // so white pixels become transparent cells.
    int table[256 + 1];
    table[0] = ColorSelect_GetIndexColor(&gColorSelector, Icon_transparent);
    for (int i = 0; i < icon->numColors; i++)
        table[i + 1] = icon->colorTable[i];

    // Long runs of one colour (the background) reuse the last match.
    int previous_pixel = 0;
    int index = Icon_transparent;
    for (int y = 0; y < icon->height; y++) {
        for (int x = 0; x < icon->width; x++) {
            int pixel = Canvas_pixels[y * icon->width + x];
            if ((x == 0 && y == 0) || pixel != previous_pixel) {
                int nearest = pixel == VAL_TRANSPARENT
                                  ? 0
                                  : FindClosestColorInTable(pixel, table, icon->numColors + 1);
                index = nearest == 0 ? Icon_transparent : nearest - 1;
            }
            previous_pixel = pixel;
            if (index != Icon_transparent) {
                sel->mask[x][y] = Sel_pasted;
                Icon_SetPixel(icon, x, y, index);
            }
        }
    }
    Sel_CopyIconToContent(sel, icon);
    Sel_ExcludeTransparent(sel, icon);
    Sel_CalcOutlineAppearance(sel);
}

// What the icon shows for the live row: its text and the band of its colours. Before the live
// row holds a station its zeros are no reading: "--" as for a missing one.
static Tray_drawn_icon Live_icon_look()
{
    const StationData *live = Live_row();
    Tray_drawn_icon look{};
    Tray_temp_text(live ? live->temp : Missing_value, look.text, sizeof look.text);
    look.band = Tray_temp_band_of(live ? live->temp_f : Missing_value);
    return look;
}

// The temperature text in its band's colours on the tray-icon panel, sized to the text.
static void Set_icon_panel(const Tray_drawn_icon &look)
{
    SetCtrlVal(PanelIcon, Icon_temp_display, look.text);

    const Tray_temp_band &band = Tray_temp_colors[look.band];
    SetCtrlAttribute(PanelIcon, Icon_temp_display, ATTR_TEXT_COLOR, band.text);
    SetCtrlAttribute(PanelIcon, Icon_mark_display, ATTR_TEXT_COLOR, band.text);
    SetPanelAttribute(PanelIcon, ATTR_BACKCOLOR, band.background);

    int width = 0;
    int height = 0;
    GetCtrlAttribute(PanelIcon, Icon_temp_display, ATTR_WIDTH, &width);
    GetCtrlAttribute(PanelIcon, Icon_temp_display, ATTR_HEIGHT, &height);
    width = width < Tray_icon_side ? Tray_icon_side : width;
    height = height < Tray_icon_side ? Tray_icon_side : height;
    SetPanelAttribute(PanelIcon, ATTR_WIDTH, width);
    SetPanelAttribute(PanelIcon, ATTR_HEIGHT, height);
    SetCtrlAttribute(PanelIcon, Icon_mark_display, ATTR_LEFT, width - Icon_mark_right);
    SetCtrlAttribute(PanelIcon, Icon_mark_display, ATTR_TOP, Icon_mark_top);
}

void Sel_PasteFromClipboard(EditSelection *sel, Icon *icon)
{
    Tray_pasted = 0;
    Set_icon_panel(Live_icon_look());
    Sel_ClearSelection(sel, icon);

    int canvas_panel = 0;
    int canvas = 0;
    if (Clipboard_GetCanvas(&canvas_panel, &canvas) < 0)
        return;
    int bitmap = 0;
    GetPanelDisplayBitmap(PanelIcon, VAL_FULL_PANEL, VAL_ENTIRE_OBJECT(), &bitmap);
    if (bitmap <= 0)
        return;
    int width = 0;
    int height = 0;
    GetBitmapData(bitmap, nullptr, nullptr, &width, &height, nullptr, nullptr, nullptr);
    SetCtrlAttribute(canvas_panel, canvas, ATTR_WIDTH, width);
    SetCtrlAttribute(canvas_panel, canvas, ATTR_HEIGHT, height);
    CanvasClear(canvas_panel, canvas, VAL_ENTIRE_OBJECT());
    CanvasDrawBitmap(canvas_panel, canvas, bitmap, VAL_ENTIRE_OBJECT(),
                     MakeRect(0, 0, Tray_icon_side, Tray_icon_side));
    DiscardBitmap(bitmap);
    Sel_PasteFromCanvas(sel, icon, canvas_panel, canvas);
    Tray_pasted = 1;
}

void Paste_callback()
{
    Icon *icon = SelectedIcon();
    if (icon)
        Sel_PasteFromClipboard(&gEditSelection, icon);
}

// ---------------------------------------------------------------- the tray

// The advisory level's icon, or the red one for a raised alarm; the tray keeps its image
// when there is nothing to alert.
static void Show_alert_icon()
{
    const char *name = Warning_flag >= Level_green && Warning_flag <= Level_red
                           ? Level_icon_file(Warning_flag)
                           : nullptr;
    if (Alarm_flag == 1)
        name = Level_icon_file(Level_red);
    if (!name)
        return;
    char path[400];
    std::snprintf(path, sizeof path, "%s/icons/%s", Directory_name, name);
    SetTrayIconAttr(TrayIconHandle2, ATTR_TRAY_ICON_FILE, path);
}

// Puts temp.ico back in the tray when it already shows this look: the timer asks every three
// seconds for a picture that changes a few times an hour, and drawing it means a capture, a
// scaling and a file written. False when it must be drawn (the file gone included).
static bool Show_drawn_icon_again(const Tray_drawn_icon &look)
{
    if (look.band != Tray_drawn.band || std::strcmp(look.text, Tray_drawn.text) != 0)
        return false;
    char path[sizeof Directory_data + 16];
    std::snprintf(path, sizeof path, "%s/temp.ico", Directory_data);
    return SetTrayIconAttr(TrayIconHandle2, ATTR_TRAY_ICON_FILE, path) >= 0;
}

// A blank icon from a failed capture is still written and shown, but not taken as drawn: the
// next tick draws it again instead of keeping the blank until the temperature changes.
static void Draw_temperature_icon(const Tray_drawn_icon &look)
{
    IconFile *file = IconFile_New();
    IconFile_AddIcon(file);
    IconFile_SetActive(file);       // after the icon is added, so that it is selected
    Tray_pasted = 0;
    Paste_callback();
    int saved = IconFile_Save(file);
    Tray_drawn = saved && Tray_pasted ? look : Tray_drawn_icon{};
    IconFile_Dispose(file);
}

void Form_tray_own_tooltip(char *text, int size)
{
    std::snprintf(text, static_cast<std::size_t>(size), "Click - %s", BrandData.application_title);
}

static void Show_temperature_icon()
{
    Tray_drawn_icon look = Live_icon_look();
    if (!Show_drawn_icon_again(look))
        Draw_temperature_icon(look);

    // Until the first station the tooltip keeps the program's own "Click - ..." text, or
    // tells a trouble in its place while it lasts. A file that cannot be written is told
    // first, so that the tip's limit never cuts it off.
    char note[sizeof Write_trouble + 8];
    bool trouble = Write_trouble_note(note, sizeof note) != 0;
    const StationData *live = Live_row();
    char tooltip[sizeof note + 200];
    if (!live && !trouble) {
        if (!Tray_tooltip_has_trouble)
            return;
        Form_tray_own_tooltip(tooltip, sizeof tooltip);
    } else if (!live) {
        std::snprintf(tooltip, sizeof tooltip, "%s", note);
    } else {
        std::snprintf(tooltip, sizeof tooltip, "%s%s%s %s, %s...%s", note, trouble ? "\n" : "",
                      live->time_text, City, State, Cconds);
    }
    Tray_tooltip_has_trouble = !live && trouble ? 1 : 0;
    SetTrayIconAttr(TrayIconHandle2, ATTR_TRAY_TOOLTIP, tooltip);
}

void Update_tray()
{
    if (Tray_flag && Tray_blink)
        Show_alert_icon();
    else
        Show_temperature_icon();
    Tray_blink = 1 - Tray_blink;
}
