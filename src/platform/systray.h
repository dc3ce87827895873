// systray: the program's icon in the desktop's notification area and its popup menu.
//
// Provides:
//   InstallSysTrayIcon, RemoveSysTrayIcon, SetTrayIconAttr (image, tooltip),
//   AttachTrayIconMenu, DetachTrayIconMenu, InsertTrayIconMenuItem,
//   Set/GetTrayIconMenuAttr (may pop up), Set/GetTrayIconMenuItemAttr (dimmed, checked),
//   Systray_Available, and test hooks that click the icon and choose items.
//
// Differences from the original platform:
//   - backed by QSystemTrayIcon and a QMenu. A desktop without a notification area shows no
//     icon and raises no event: Systray_Available() says so, and the program must then keep
//     its main window reachable some other way (minimise instead of hide);
//   - an image of at most 16 colours (the temperature icon) is shown at a smaller tray size
//     by a reduction that keeps hard edges and the picture's own colours, not by blurring;
//   - an icon installed with an empty or unreadable image shows a plain placeholder until an
//     image is set, so that it can be clicked at all;
//   - setting the image file or the tooltip shown already (same bytes, same text) changes
//     nothing: the icon is not redrawn and the tray host not told, so the timer's repeated
//     updates cost no wakeups of their own;
//   - events: 3 left click, 4 double click, 5 right click (event data 0). After a right
//     click's callback returns, the menu pops up at the pointer when its attribute
//     ATTR_VISIBLE is 1; when it closes, the callback gets EVENT_TRAY_MENU_CLOSED with the
//     chosen item's number, 0 when none was chosen. That event always comes from the event
//     loop after the menu has closed, never from inside a menu signal;
//   - a dimmed item cannot be chosen.
#pragma once

#include <string>
#include <vector>

// ---- attributes
constexpr int ATTR_TRAY_ICON_FILE = 5004;     // SetTrayIconAttr: image file (.ico, .png, .bmp)
constexpr int ATTR_TRAY_TOOLTIP = 5005;       // SetTrayIconAttr: tooltip, first 127 characters
constexpr int Tray_tooltip_max = 127;
// The menu's "may pop up" attribute and the item attributes are userint's numbers:
// ATTR_VISIBLE (530) on the menu, ATTR_DIMMED (500) and ATTR_CHECKED (1040) on an item.

// ---- events (besides EVENT_LEFT_CLICK 3, EVENT_LEFT_DOUBLE_CLICK 4, EVENT_RIGHT_CLICK 5)
constexpr int EVENT_TRAY_MENU_CLOSED = 1012;  // event data: the chosen item, 0 for none

// ---- result codes
constexpr int TRAY_no_error = 0;
constexpr int TRAY_invalid_handle = -1;       // unknown icon, no menu attached, unknown item
constexpr int TRAY_invalid_attribute = -2;
constexpr int TRAY_image_not_loaded = -3;     // the old image stays
constexpr int TRAY_bad_argument = -4;         // null pointers, a menu attached twice

using TrayIconCallbackPtr = int (*)(int iconHandle, int event, int eventData);

// 1 when the desktop has a notification area to show the icon in, else 0.
int Systray_Available();

// *iconHandle > 0 on success. imageFile may be empty. The icon is shown at once.
int InstallSysTrayIcon(const char *imageFile, const char *toolTip, TrayIconCallbackPtr callback,
                       int *iconHandle);
int RemoveSysTrayIcon(int iconHandle);
int SetTrayIconAttr(int iconHandle, int attribute, const char *value);

int AttachTrayIconMenu(int iconHandle);
int DetachTrayIconMenu(int iconHandle);
// Appends an item; *itemIndex (may be null) receives its number, 1 for the first.
int InsertTrayIconMenuItem(int iconHandle, const char *itemName, int *itemIndex);
int SetTrayIconMenuAttr(int iconHandle, int attribute, int value);      // ATTR_VISIBLE
int GetTrayIconMenuAttr(int iconHandle, int attribute, int *value);
int SetTrayIconMenuItemAttr(int iconHandle, int item, int attribute, int value);
int GetTrayIconMenuItemAttr(int iconHandle, int item, int attribute, int *value);

// ---- test hooks: act as the user on the icon and read what it shows
// Runs what a click of that kind (EVENT_LEFT_CLICK, EVENT_RIGHT_CLICK, ...) runs.
int Systray_Test_click(int iconHandle, int event);
bool Systray_Test_menu_open(int iconHandle);
// Closes the open menu choosing an item (0: dismissed without a choice). The
// EVENT_TRAY_MENU_CLOSED event follows from the event loop.
int Systray_Test_choose(int iconHandle, int item);
std::string Systray_Test_tooltip(int iconHandle);
std::string Systray_Test_item_text(int iconHandle, int item);
long long Systray_Test_image_key(int iconHandle);   // changes whenever the image does
bool Systray_Test_icon_shown(int iconHandle);       // shown in the notification area
// The image as the tray draws it at size x size pixels, row by row from the top: 0x00RRGGBB,
// or VAL_TRANSPARENT where nothing is drawn.
std::vector<int> Systray_Test_pixels(int iconHandle, int size);
