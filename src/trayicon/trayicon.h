// Tray temperature icon: the live temperature drawn into a 32 x 32 icon of 16 colours,
// written as "temp.ico" in the data folder and shown in the tray, alternating with the
// advisory or alarm icon while the tray is told to blink.
//
// The pieces: an icon image model (icon files holding a list of icons, one selected; a
// colour selector; an edit selection that records what a paste set), the temperature
// picture pasted into the selected icon, and the writer of the .ico file.
#pragma once

#include <cstdio>

#include "platform/toolbox.h"
#include "platform/userint.h"

// ======================================================================== icon image model

constexpr int Icon_max_side = 48;           // cells of every icon, whatever its type
constexpr int Icon_transparent = -2;        // colour index of a transparent cell
constexpr int Icon_type_count = 27;         // types 0 to 26; only some are accepted
constexpr int Icon_screen_color = 0xFFFFFF; // what a transparent cell stands for

struct IconCell {
    int colorIndex;             // Icon_transparent, or an index into the icon's colour table
};

// One icon image, owned by the icon file whose list holds it.
struct Icon {
    int numColors;              // 2, 16 or 256
    int bitsPerPixel;           // 1, 4 or 8
    int height;                 // pixels: 16, 32 or 48
    int width;
    int xorBytes;               // colour bitmap: height x xorRowBytes
    int andBytes;               // transparency mask: height x andRowBytes
    int xorRowBytes;            // width x bitsPerPixel / 8, up to a multiple of 4
    int andRowBytes;            // width / 8, up to a multiple of 4
    char typeText[48];          // "32x32, 16 Colors": height, width, colours
    int iconType;               // 0 to 26
    int *colorTable;            // numColors colours 0x00RRGGBB, owned by the icon
    IconCell cells[Icon_max_side][Icon_max_side];   // [x][y], x = 0 left, y = 0 top
};

struct IconFile {
    ListType icons;             // Icon *, positions from 1 in the order added; owned
    Icon *selectedIcon;         // one of icons, or nullptr
    char fileName[260];         // "[Untitled]" until saved
};

struct ColorSelector {
    int screenColor;            // the colour of index Icon_transparent
    Icon *installedIcon;        // whose colour table answers lookups; nullptr for none
};

// What the last paste set: the mask of pasted cells and its outline.
struct EditSelection {
    int hasOutline;             // 1 when the last outline computation marked a cell
    Point origin;               // (0, 0) after every clear
    int width;                  // cells
    int height;
    int content[Icon_max_side][Icon_max_side];          // [x][y] colour indices
    int background[Icon_max_side][Icon_max_side];
    int mask[Icon_max_side][Icon_max_side];             // 0, Sel_pasted, or an outline value
    int previousMask[Icon_max_side][Icon_max_side];     // mask as it was before the outline
};
constexpr int Sel_pasted = 0x40;            // mask: set by a paste
constexpr int Sel_outline = 0x20;           // mask: outlined cell; edges below are drawn
constexpr int Sel_edge_top = 0x02;
constexpr int Sel_edge_left = 0x04;
constexpr int Sel_edge_bottom = 0x08;
constexpr int Sel_edge_right = 0x10;

extern IconFile *gActiveIconFile;           // nullptr at start
extern ColorSelector gColorSelector;
extern EditSelection gEditSelection;

// icon files and icons, in the order a temperature update uses them
IconFile *IconFile_New();
void IconFile_Init(IconFile *file);
Icon *IconFile_AddIcon(IconFile *file);             // one icon of type 0
Icon *Icon_New(IconFile *file, int type);
void Icon_Init(Icon *icon, int type);
int Icon_TypeToDescription(int type, Icon *icon);   // 1, or 0 for a refused type
void GetDefaultColorTable(int *table, int bitsPerPixel, int count);
void Icon_Clear(Icon *icon);                        // every used cell transparent
void IconFile_SetActive(IconFile *file);            // nullptr: no file active
void IconFile_UpdateIconList(IconFile *file);       // the hidden list box of icons
void IconFile_SelectIcon(Icon *icon);               // nullptr: the list box's current item
int IconFile_IconPosition(IconFile *file, Icon *icon);  // from 1; 0 when not in the file
IconFile *ActiveIconFile();
Icon *SelectedIcon();
void ColorSelect_InstallIcon(ColorSelector *selector, Icon *icon);
int ColorSelect_GetIndexColor(ColorSelector *selector, int index);
void Icon_SetPixel(Icon *icon, int x, int y, int colorIndex);
void IconFile_Dispose(IconFile *file);
void Icon_Dispose(Icon *icon);

// edit selection
void Sel_ClearSelection(EditSelection *sel, Icon *icon);
void Sel_CopyIconToBackground(EditSelection *sel, Icon *icon);
void Sel_CopyIconToContent(EditSelection *sel, Icon *icon);
void Sel_ExcludeTransparent(EditSelection *sel, Icon *icon);
void Sel_SaveOutline(EditSelection *sel);
int Sel_CalcOutlineAppearance(EditSelection *sel);  // cells marked

// ======================================================================== temperature icon

extern int Tray_blink;                      // blink phase: 1 = the alert icon's turn; 0 at start

// What temp.ico shows as last written: the text and its band. A tick that would draw the same
// puts that file back in the tray instead of drawing and writing it again. Band 0: none yet.
struct Tray_drawn_icon {
    char text[16];
    int band;
};
extern Tray_drawn_icon Tray_drawn;
// 1 when the last paste drew the captured picture into the icon; 0 when the canvas or the
// capture failed and the icon stayed blank (it is not taken as drawn, so the next tick tries
// again).
extern int Tray_pasted;
// 1 while the tooltip tells a write trouble in place of the program's own text (before the
// first station): the own text comes back when the trouble is over.
extern int Tray_tooltip_has_trouble;

// Background and text colour by the temperature in °F: the first band that holds.
constexpr int Tray_band_count = 12;
enum Tray_band_rule { Band_at_or_below, Band_exactly, Band_below, Band_any };
struct Tray_temp_band {
    Tray_band_rule rule;
    float limit;                // °F
    int background;             // 0x00RRGGBB, an entry of the 16-colour default table
    int text;
};
extern const Tray_temp_band Tray_temp_colors[Tray_band_count + 1];  // bands 1..12; 0 unused
int Tray_temp_band_of(float temp_f);        // 1..12
// "--" for a missing value, else the temperature rounded, at least two characters ("05").
void Tray_temp_text(float temp, char *text, int size);

// Once per timer tick: the alert icon on the blink phase, else the temperature; then the
// phase flips.
void Update_tray();
// The tray icon's own tool tip, "Click - " and the application's title: shown until there is
// a station to describe.
void Form_tray_own_tooltip(char *text, int size);
void Paste_callback();                      // draws the temperature into the selected icon
void Sel_PasteFromClipboard(EditSelection *sel, Icon *icon);
void Sel_PasteFromCanvas(EditSelection *sel, Icon *icon, int canvasPanel, int canvasControl);
// The hidden panel and canvas the picture is scaled on, made on first use: 0 when both
// existed, else the result of the last creation (< 0: failed, outputs left unset).
int Clipboard_GetCanvas(int *canvasPanel, int *canvasControl);

// ======================================================================== icon file writer

// Writes the file's first icon as Directory_data/temp.ico (through a temporary file renamed
// into place) and shows it in the tray; when it cannot be written the tray shows the
// program's own icon instead of an older temperature. Returns 1 when written, else 0.
int IconFile_Save(IconFile *file);
void Icon_WriteDirEntry(Icon *icon, std::FILE *stream, int imageSize, int imageOffset);
void Icon_WriteImage(Icon *icon, std::FILE *stream);
int Icon_image_size(const Icon *icon);      // bytes of header, colour table, bitmap and mask

// Everything above back to its start-up values: no icon file, nothing installed, an empty
// selection, the blink phase 0, no icon drawn, and the hidden canvas panel discarded.
void Reset_trayicon_state();
