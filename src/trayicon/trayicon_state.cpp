// Every global of the tray temperature icon, and Reset_trayicon_state beside them: a global
// added here is reset here. The hidden canvas the picture is scaled on lives here too, made
// on first use and kept for the run.
#include "trayicon/trayicon.h"

IconFile *gActiveIconFile;
ColorSelector gColorSelector = {Icon_screen_color, nullptr};
EditSelection gEditSelection;
int Tray_blink;
Tray_drawn_icon Tray_drawn;
int Tray_pasted;
int Tray_tooltip_has_trouble;

static int Clipboard_panel;             // hidden panel holding the canvas; 0 until made
static int Clipboard_canvas;

int Clipboard_GetCanvas(int *canvasPanel, int *canvasControl)
{
    int result = 0;
    if (Clipboard_panel <= 0) {
        result = NewPanel(0, "Clipboard panel", 0, 0, 100, 100);
        if (result < 0)
            return result;
        Clipboard_panel = result;
        Clipboard_canvas = 0;
    }
    if (Clipboard_canvas <= 0) {
        result = NewCtrl(Clipboard_panel, CTRL_CANVAS, "", 0, 0);
        if (result < 0)
            return result;
        Clipboard_canvas = result;
    }
    *canvasPanel = Clipboard_panel;
    *canvasControl = Clipboard_canvas;
    return result;
}

void Reset_trayicon_state()
{
    if (gActiveIconFile)
        IconFile_Dispose(gActiveIconFile);
    IconFile_UpdateIconList(nullptr);
    gColorSelector = ColorSelector{Icon_screen_color, nullptr};
    gEditSelection = EditSelection{};
    Tray_blink = 0;
    Tray_drawn = Tray_drawn_icon{};
    Tray_pasted = 0;
    Tray_tooltip_has_trouble = 0;
    if (Clipboard_panel > 0)
        DiscardPanel(Clipboard_panel);
    Clipboard_panel = 0;
    Clipboard_canvas = 0;
}
